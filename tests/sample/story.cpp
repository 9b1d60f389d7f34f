// Who stands where, what they say, and the scenes that open and close the game.

#include <sstream>

#include "gamedata/spritepalettes.h"
#include "gamedata/tagstore.h"
#include "sample/contents.h"

namespace zyr::sample {
namespace {

using namespace zs;
using enum DirectionCode;

constexpr int Leader = 0;

using Speaker = std::optional<Portrait::Id>;
constexpr Speaker Wren = Portrait::Wren;
constexpr Speaker Bram = Portrait::Bram;
constexpr Speaker Nan = Portrait::Nan;
constexpr Speaker Moth = Portrait::Moth;
// An empty speaker, for which box() shows no portrait.
constexpr Speaker NoPortrait;

// Breaks the text at white space and fills each line as far as it will go. The space before a word
// counts: a line of 30 and a word of 7 need 38. A word longer than a line gets one to itself and
// is not split, and an empty text gives no lines.
Rows wrapped(const std::string& text) {
    Rows lines;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (!lines.empty() && lines.back().size() + 1 + word.size() <= TextBoxLineLength) {
            lines.back() += ' ' + word;
        } else {
            lines.push_back(word);
        }
    }
    return lines;
}

Edit<TextBox> then_runs(Script::Id script) {
    return [=](TextBox& box) {
        box.after_tag = AlwaysTag;
        // The minus sign marks the number as a script's: script 3 is stored as -3.
        box.after = -script;
    };
}

// The second answer turns the tag on.
Edit<TextBox> asks(const std::string& first, const std::string& second, Tag::Id tag) {
    return [=](TextBox& box) {
        box.choice_enabled = true;
        box.choice = {first, second};
        // The first answer turns the tag off, so the tag holds the latest answer even if it was on
        // before.
        box.choice_tag = {-tag, tag};
    };
}

// A text box can open a shop itself, but would stay on the screen behind it. The wait wipes it from both pages.
Block trade(Shop::Id shop) {
    return {cmd(Cmd::Wait, 1), cmd(Cmd::UseShop, shop)};
}

// Waits until the walk is over. Without that the next step of the scene would begin while the
// person is still on the way.
Node walk_npc(int npc, DirectionCode direction, int steps) {
    return do_({cmd(Cmd::WalkNpc, npc, direction, steps), cmd(Cmd::WaitForNpc, npc)});
}

// The slice is stored in its variable first, since the two commands that place it find it there.
Node appear(const Node& slice, const Node& made, XYPair at) {
    return do_({set(slice, made), cmd(Cmd::SetSliceX, slice, at.x), cmd(Cmd::SetSliceY, slice, at.y)});
}

Node glide(const Node& slice, XYPair to, int ticks) {
    return do_({cmd(Cmd::MoveSliceTo, slice, to.x, to.y, ticks), cmd(Cmd::WaitForSlice, slice)});
}

// Writes the people and scenes into the game. The functions that return a Node only describe what
// a script will do later, but the text boxes in them are made at once, while the script is being
// built, and the script just shows them by number. Scenes are therefore built once each, and their
// order decides the numbers of the boxes.
class Story {
public:
    explicit Story(GameBuilder& game) : game_(game) {}

    // The opening and the finale are each one script joined from several scenes, which therefore
    // share its local variables.
    void tell() {
        people_the_harbour();
        people_the_inn();
        people_the_cave();
        game_.script(Script::Opening, {cmd(Cmd::SuspendPlayer), theft(), errand(), cmd(Cmd::ResumePlayer)}, "opening")
            .script(Script::MoorBoat, {moor_boat()}, "moor boat")
            .script(Script::Finale, {cmd(Cmd::SuspendPlayer), quarrel(), truce(), homecoming()}, "finale")
            .word(Gen::NewGameScript, Script::Opening);
        game_.script(Script::Stall, trade(Shop::Stall), "stall").script(Script::Inn, trade(Shop::Inn), "inn");
        // Runs on entering the harbour, from wherever the party comes.
        game_.content.maps.at(Map::Harbour).record[GMap::AutorunScript] = Script::MoorBoat;
    }

private:
    // Makes a text box at the foot of the screen, and returns its number.
    int box(Speaker speaker, const std::string& text, const Edit<TextBox>& change = {}) {
        constexpr int Room = 192;
        constexpr int OffsetStep = 4;
        // Takes the number after the last box, so nothing has to be numbered by hand.
        const int id = game_.content.textboxes.last() + 1;
        TextBox& made = game_.textbox(id, wrapped(text), change).content.textboxes.at(id);
        made.opaque = true;
        // The offset counts in steps of four pixels. A box 60 high gets (192 - 60) / 4 = 33 steps,
        // which is 132 pixels, and ends at 192. Uneven heights round down, so one of 62 ends at
        // 190, never lower than the room allows. The height is measured only once the text is in.
        made.vertical_offset = (Room - get_text_box_height(made)) / OffsetStep;
        made.portrait_type = speaker ? PortraitType::Fixed : PortraitType::None;
        // Wren merely fills the field when there is no speaker, as the type is then None.
        made.portrait_id = speaker.value_or(Portrait::Wren);
        made.portrait_pos = {0, -52};
        return id;
    }

    Node say(Speaker speaker, const std::string& text, const Edit<TextBox>& change = {}) {
        return do_({cmd(Cmd::ShowTextBox, box(speaker, text, change)), cmd(Cmd::WaitForTextBox)});
    }

    // Adds one person to the map and writes the definition for that id, then returns the
    // definition for further changes. Using an id twice on a map would put a second person there
    // and overwrite the definition of the first.
    NPCType& place(Map::Id map_id, int id, Walker::Id picture, XYPair tile, int textbox = 0) {
        GameMap& map = game_.content.maps.at(map_id);
        map.npcs.push_back({id, tile});
        return map.npc_definitions[id] = {
                   .picture = picture, .palette = DefaultPalette, .speed = 4, .textbox = textbox};
    }

    static void let_wander(NPCType& npc) {
        npc.movetype = NPCMoveType::Wander;
        npc.speed = 2;
        npc.defaultzone = VillageGreenZone;
    }

    void people_the_harbour() {
        place(Map::Harbour, Villager::Nan, Walker::Nan, {16, 9},
              box(Nan, "Forty years I've kept that light, and it never went out till today. Off you go, my ducks."));
        place(Map::Harbour, Villager::Trader, Walker::Trader, {5, 11},
              box(NoPortrait, "MARLO: Moth trouble? You want a boathook. Do equip it, mind. It's no use in the bag.",
                  then_runs(Script::Stall)));
        place(Map::Harbour, Villager::Sailor, Walker::Sailor, {16, 13},
              box(NoPortrait,
                  "OLD FINN: Gull Rock lies north-east. Face the shore and press Enter to land. "
                  "The crabs there can't abide fire."));
        let_wander(place(Map::Harbour, Villager::Child, Walker::Child, {8, 11},
                         box(NoPortrait,
                             "PIP: My dad's out with the boats. You will get the light back before "
                             "bedtime, won't you?")));
        let_wander(place(Map::Harbour, Villager::Cat, Walker::Cat, {10, 13},
                         box(NoPortrait, "The cat saw the whole thing, and did nothing whatever about it.")));

        NPCType& boat = place(Map::Harbour, Villager::Boat, Walker::Boat, HomeMooring);
        boat.vehicle = 1;
        boat.facetype = NPCFaceType::DoNotTurn;
        // Turns the person placed last, so this has to stay right after the boat's place().
        game_.content.maps.at(Map::Harbour).npcs.back().facing = Right;

        // The opening brings him on.
        game_.content.maps.at(Map::Harbour).npc_definitions[Villager::Bram] = {
            .picture = Walker::Bram, .palette = DefaultPalette, .speed = 5};
    }

    void people_the_inn() {
        place(Map::Inn, InnGuest::Host, Walker::Host, {5, 4},
              box(NoPortrait, "MRS PUDDING: Come in, dears! Nobody ever beat a moth without a nap first.",
                  then_runs(Script::Inn)));
        place(Map::Inn, InnGuest::Sailor, Walker::Sailor, {11, 6},
              box(NoPortrait,
                  "BOSUN: I dropped my lucky seaglass in that cave, past the big pool. "
                  "I wasn't running. I was hurrying."));
    }

    void people_the_cave() {
        constexpr XYPair ChestTile{3, 3};
        // The moth waits four tiles above the threshold with the flame one tile behind her. In
        // quarrel() the hero walks up two and she comes down one, which leaves them on
        // neighbouring tiles. Moving anyone here means changing those steps.
        place(Map::Cave, CaveDweller::Moth, Walker::Moth, LairThreshold - XYPair{0, 4}).movetype =
            NPCMoveType::WalkInPlace;
        place(Map::Cave, CaveDweller::Flame, Walker::Flame, LairThreshold - XYPair{0, 5}).movetype =
            NPCMoveType::WalkInPlace;

        // An unseen person on the floor serves as the trigger: stepping on the tile starts the
        // finale.
        NPCType& threshold = place(Map::Cave, CaveDweller::Threshold, Walker::Unseen, LairThreshold);
        threshold.activation = NPCActivationType::StepOn;
        threshold.script = Script::Finale;

        // Two people share the chest's tile, and the tag decides which is there: a negative tag
        // asks for it to be off, a positive one for it to be on. The text box turns it on, so the
        // closed chest gives way to the open one and the seaglass is given only once.
        NPCType& chest = place(
            Map::Cave, CaveDweller::Chest, Walker::Chest, ChestTile,
            box(Bram, "Seaglass! If I equip that, my spells might even go where I point them.", [](TextBox& found) {
                found.settag_tag = AlwaysTag;
                found.settag1 = Tag::ChestOpen;
                found.sound_effect = Sound::Coins + 1;
            }));
        chest.item = Item::SeaGlass + 1;
        chest.tag1 = -Tag::ChestOpen;
        place(Map::Cave, CaveDweller::OpenChest, Walker::OpenChest, ChestTile).tag1 = Tag::ChestOpen;
    }

    // The boat starts at its own pier whenever the harbour is entered, which would strand those who leave the cave.
    static Node moor_boat() {
        // Whoever stands on the cave mouth as the harbour starts has just come out of the cave, so
        // the boat is moved to the island.
        return if_(cmd(Cmd::HeroX, Leader) == CaveMouth.x && cmd(Cmd::HeroY, Leader) == CaveMouth.y,
                   {cmd(Cmd::SetNpcPosition, Villager::Boat, IslandMooring.x, IslandMooring.y)});
    }

    // The flame becomes a child of the moth's slice, and so leaves with her.
    static Node theft() {
        // The moth flies to the flame before it is attached to her. From then on its position
        // counts from hers, and the last glide moves both.
        const Node moth = local(0);
        const Node flame = local(1);
        return do_({
            cmd(Cmd::SetHeroDirection, Leader, Right),
            appear(flame, cmd(Cmd::LoadWalkaboutSprite, Walker::Flame, DefaultPalette), {200, 0}),
            appear(moth, cmd(Cmd::LoadLargeEnemySprite, Foe::Moth, DefaultPalette), {-80, 70}),
            cmd(Cmd::Wait, 12),
            cmd(Cmd::PlaySound, Sound::Flutter, 0, 1),
            glide(moth, {90, 20}, 20),
            glide(moth, {170, -24}, 14),
            cmd(Cmd::SetParent, flame, moth),
            cmd(Cmd::PutSprite, flame, 30, 62),
            cmd(Cmd::PlaySound, Sound::Spark, 0, 1),
            cmd(Cmd::Wait, 8),
            glide(moth, {330, 10}, 22),
            cmd(Cmd::FreeSlice, moth),
        });
    }

    Node errand() {
        // Variables 0 and 1 belong to theft(), which runs in the same script.
        const Node bram = local(2);
        // Bram appears nine tiles left of the start and one above it. Eight steps right and one
        // down bring him to the tile beside Wren, whom he then faces. His figure is removed before
        // he joins as a hero, or there would be two of him.
        return do_({
            walk_npc(Villager::Nan, Left, 2),
            say(Nan, "Wren! Did you see? A moth as big as a mainsail, and it's made off with the lighthouse flame!"),
            say(Wren, "But the boats are still out, Nan. They'll never find the harbour after dark!"),
            set(bram, cmd(Cmd::CreateNpc, Villager::Bram, StartTile.x - 9, StartTile.y - 1, Right)),
            walk_npc(Villager::Bram, Right, 8),
            walk_npc(Villager::Bram, Down, 1),
            cmd(Cmd::SetNpcDirection, bram, Right),
            say(Bram, "It went into the cave on Gull Rock! Take me along. I know two whole spells now."),
            say(Nan, "Well, my ducks? Will you sail over and fetch it home?",
                asks("Of course!", "Is it very big?", Tag::Nervous)),
            if_(cmd(Cmd::CheckTag, Tag::Nervous), {say(Nan, "Enormous. But then, so is my faith in you.")}),
            cmd(Cmd::GetMoney, 50),
            cmd(Cmd::GetItem, Item::Tea, 2),
            cmd(Cmd::PlaySound, Sound::Coins, 0, 1),
            say(Nan,
                "Here's fifty pearls and a flask of tea. See Marlo at the stall, then take my boat from the pier."),
            cmd(Cmd::DestroyNpc, bram),
            cmd(Cmd::AddHero, Hero::Bram),
            say(NoPortrait,
                "Bram joins you! The arrow keys walk. Enter talks, or boards a boat. Esc opens the menu, "
                "where you can save."),
        });
    }

    Node quarrel() {
        return do_({
            cmd(Cmd::WalkHero, Leader, Up, 2),
            cmd(Cmd::WaitForHero, Leader),
            say(Wren, "There it is! Excuse me, that flame belongs to Wick Harbour."),
            cmd(Cmd::PlaySound, Sound::Flutter, 0, 1),
            walk_npc(CaveDweller::Moth, Down, 1),
            say(Moth, "MINE. My own little moon. You shall not put me back in the dark!"),
            cmd(Cmd::FightFormation, Battle::Moth),
        });
    }

    // Picks up after the battle. The flame's step down takes it to the tile where the moth first
    // stood.
    Node truce() {
        return do_({
            cmd(Cmd::Wait, 4),
            say(Moth, "Oh, take it, then. Only... it is so very black in here, and I have never liked the dark."),
            say(Bram, "A moth who's afraid of the dark? That explains a great deal about moths."),
            say(Wren, "Then come and live at the lighthouse! It's lit all night, and Nan could do with the company."),
            say(Moth, "ALL night? Every night? ...Climb on. I shall carry you."),
            cmd(Cmd::PlaySound, Sound::Heal, 0, 1),
            walk_npc(CaveDweller::Flame, Down, 1),
        });
    }

    // Ends the game itself, which is why the finale has no ResumePlayer to match its
    // SuspendPlayer. The backdrop is changed while the screen is dark. The caption passes through
    // string 0: it is set there first and then copied to the text slice, which rises into view.
    Node homecoming() {
        constexpr int AnyKey = 99;
        constexpr int Caption = 0;
        const Node moth = local(0);
        const Node words = local(1);
        return do_({
            cmd(Cmd::FadeScreenOut, 63, 60, 48),
            cmd(Cmd::LoadBackdropSprite, Backdrop::Ending),
            cmd(Cmd::PlaySong, Song::Title),
            cmd(Cmd::Wait, 2),
            cmd(Cmd::FadeScreenIn),
            appear(moth, cmd(Cmd::LoadWalkaboutSprite, Walker::Moth, DefaultPalette), {40, 110}),
            glide(moth, {140, 60}, 24),
            glide(moth, {256, 25}, 24),
            say(NoPortrait, "That night the lantern burned brighter than ever, and one by one the boats came home."),
            say(Nan, "Well done, my ducks. And she dusts the lamp beautifully."),
            set_string(Caption, "T H E   E N D"),
            appear(words, cmd(Cmd::CreateText), {68, 200}),
            cmd(Cmd::SetSliceText, words, Caption),
            cmd(Cmd::SetOutline, words, 1),
            glide(words, {68, 104}, 32),
            cmd(Cmd::WaitForKey, AnyKey),
            cmd(Cmd::GameOver),
        });
    }

    // Borrowed, so the builder must outlive the Story. add_story() uses up its Story within one
    // statement.
    GameBuilder& game_;
};

}  // namespace

void add_story(GameBuilder& game) {
    Story(game).tell();
}

}  // namespace zyr::sample
