/*
 * Lets the player pick a save slot, to load from or to save to, and returns his choice. picksave()
 * builds a SlotChooser with a card per shown slot, then updates and draws it frame by frame until
 * an update returns a choice. While a question is open, it gets the keys in place of the slot
 * list. Choices from 0 up are slots, and the negative ones are the places of the top row,
 * PickedNewGame and PickedExit.
 */
#include "saves/picksave.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "foundation/textformat.h"
#include "gamedata/globaltext.h"
#include "gamedata/names.h"
#include "gamedata/spritepalettes.h"
#include "graphics/pacing.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "saves/savegame.h"
#include "state/modalscreen.h"
#include "state/requests.h"
#include "state/sounds.h"
#include "ui/boxes.h"
#include "ui/listcursor.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

constexpr int ShownSlots = 4;
constexpr int SlotHeight = 44;
constexpr int LeftCaptionX = 50;
constexpr int RightCaptionX = 270;
constexpr int PlainBox = 15;  // Box styles, as centerbox() counts them.

struct SlotCard {
    bool used = false;
    bool damaged = false;  // Holds no game, but there is something to lose by saving over it.
    std::array<std::string, 4> lines;
    std::array<GraphicPair, ActivePartySlots> heroes;
};

struct ReplaceQuestion {
    std::string text = readglobalstring(TextSlot::ReplaceOldData, "Replace Old Data?", 20);
    std::string yes = readglobalstring(TextSlot::Yes, "Yes");
    std::string no = readglobalstring(TextSlot::No, "No");
    bool agreed = false;
};

struct SlotChooser {
    bool loading = false;
    int cursor = 0;  // A slot, or on the top row what choosing there returns.
    std::string left_caption;
    std::string right_caption;
    std::array<SlotCard, ShownSlots> cards;
    std::optional<ReplaceQuestion> question;
};

SlotCard card_of(int slot) {
    const SaveSlotPreview preview = get_save_slot_preview(slot);
    // `used` stays false, so update_slots() will not load from this slot, but asks before saving
    // to it.
    if (!preview.valid && preview.damaged) return {.damaged = true, .lines = {"Damaged Data"}};
    if (!preview.valid) return {};
    const std::string level = fmt::format("{} {}", readglobalstring(TextSlot::Level, "Level"), preview.leader_lev);
    SlotCard card{.used = true, .lines = {preview.leader_name, level, preview.playtime, getmapname(preview.cur_map)}};
    for (int place = 0; place < ActivePartySlots; ++place) {
        const HeroState& hero = preview.hero[place];
        if (preview.hero_id[place] > 0)
            load_sprite_and_pal(card.heroes[place], SpriteKind::Hero, hero.battle_pic, hero.battle_pal);
    }
    return card;
}

SlotChooser open_chooser(bool loading) {
    // state::lastsaveslot counts from 1: a 3 puts the cursor on slot 2, a 0 on the top row, and a
    // number beyond 4 on slot 3.
    SlotChooser chooser{.loading = loading, .cursor = loading ? 0 : std::clamp(state::lastsaveslot, 0, ShownSlots) - 1};
    chooser.left_caption =
        loading ? readglobalstring(TextSlot::NewGame, "New Game") : readglobalstring(TextSlot::CancelSave, "CANCEL");
    if (loading) chooser.right_caption = readglobalstring(TextSlot::ExitGame, "Exit");
    for (int slot = 0; slot < ShownSlots; ++slot) chooser.cards[slot] = card_of(slot);
    return chooser;
}

// The two places of the top row are one row to the list keys.
void move_cursor(SlotChooser& chooser) {
    usemenusounds();
    // PickedExit lies below PickedNewGame, so max() gives both the same row.
    const int row = std::max(chooser.cursor, PickedNewGame);
    MenuState list{.pt = row, .top = PickedNewGame, .first = PickedNewGame, .last = ShownSlots - 1, .size = ShownSlots};
    usemenu(list);
    // Without this check a cursor on PickedExit would jump to PickedNewGame in the next frame.
    if (list.pt != row) chooser.cursor = list.pt;

    if (!chooser.loading || chooser.cursor >= 0) return;
    if (pressed(ControlSlot::Left)) chooser.cursor = PickedNewGame;
    if (pressed(ControlSlot::Right)) chooser.cursor = PickedExit;
    if (pressed(ControlSlot::Left) || pressed(ControlSlot::Right)) menusound(Gen::CursorSound);
}

int accept(int choice) {
    menusound(choice == PickedExit ? Gen::CancelSound : Gen::AcceptSound);
    // Slot 2 is kept as 3. A choice from the top row leaves the old value.
    if (choice >= 0) state::lastsaveslot = choice + 1;
    return choice;
}

// Each of these two returns the choice, once it has been made.
std::optional<int> update_question(SlotChooser& chooser) {
    // Refers into the question, so it must not be used after the reset() below.
    bool& agreed = chooser.question->agreed;
    if (pressed(ControlSlot::Up) || pressed(ControlSlot::Down)) {
        agreed = !agreed;
        menusound(Gen::CursorSound);
    }
    if (!pressed(ControlSlot::Use) && !pressed(ControlSlot::Cancel)) return std::nullopt;
    // Cancel beats Use when both are pressed. The question opens on No, so a plain Use replaces
    // nothing.
    if (agreed && !pressed(ControlSlot::Cancel)) return accept(chooser.cursor);
    menusound(Gen::CancelSound);
    // With the question gone, the keys go back to update_slots() from the next frame.
    chooser.question.reset();
    return std::nullopt;
}

std::optional<int> update_slots(SlotChooser& chooser) {
    if (pressed(ControlSlot::Cancel)) {
        menusound(Gen::CancelSound);
        // When saving, PickedNewGame stands for not saving: its place on the top row bears the
        // cancel caption.
        return chooser.loading ? PickedExit : PickedNewGame;
    }
    move_cursor(chooser);
    if (!pressed(ControlSlot::Use)) return std::nullopt;
    if (chooser.cursor < 0) return accept(chooser.cursor);

    const SlotCard& card = chooser.cards[chooser.cursor];
    // Loading needs a slot with a game that can be loaded, and saving goes straight ahead just
    // where there is nothing to lose. Otherwise a load is refused with a sound, and a save opens
    // the question.
    if (chooser.loading ? card.used && save_slot_loadable(chooser.cursor) : !card.used && !card.damaged) {
        return accept(chooser.cursor);
    }
    menusound(chooser.loading ? Gen::CancelSound : Gen::AcceptSound);
    if (!chooser.loading) chooser.question.emplace();
    return std::nullopt;
}

int slot_center_y(int slot) {
    // Slots 0 to 3 have their centers at 44, 88, 132 and 176.
    return SlotHeight * (slot + 1);
}

void draw_boxes(const SlotChooser& chooser, int page) {
    centerbox(LeftCaptionX, 11, 80, 14, PlainBox, page);
    if (chooser.loading) centerbox(RightCaptionX, 11, 80, 14, PlainBox, page);
    for (int slot = 0; slot < ShownSlots; ++slot) centerbox(160, slot_center_y(slot), 310, 42, PlainBox, page);

    const int highlight = chooser.loading ? 2 : 1;
    if (chooser.cursor >= 0) {
        // Slightly larger than the plain box and drawn after it, so that it lies on top. The cards
        // and captions must come later still.
        centerbox(160, slot_center_y(chooser.cursor), 312, SlotHeight, highlight, page);
    } else {
        centerbox(chooser.cursor == PickedExit ? RightCaptionX : LeftCaptionX, 11, 82, 16, highlight, page);
    }
}

void draw_card(const SlotCard& card, int top, bool chosen, const ModalScreen& screen) {
    // The heroes of the chosen card change step every two frames: frames 1 and 2 give 1, 3 and 4
    // give 0, 5 and 6 give 1. Those of the other cards stay on step 0.
    const int step = chosen ? (screen.frames() + 1) / 2 % 2 : 0;
    for (int place = 0; place < ActivePartySlots; ++place) {
        const GraphicPair& hero = card.heroes[place];
        // A place without a frame to show is left blank, and the heroes after it keep their own
        // places.
        if (const Frame* frame = hero.sprite.element(step)) {
            frame_draw(frame, hero.pal.get(), 140 + 42 * place, top, 1, true, screen.page());
        }
    }
    for (int line = 0; line < std::ssize(card.lines); ++line) {
        edgeprint(card.lines[line], 14, top + 1 + 9 * line, menu_row_color(chosen, false, screen.tog()), screen.page());
    }
}

void draw_question(const ReplaceQuestion& question, int y, const ModalScreen& screen) {
    const int page = screen.page();
    const int text_width = GlyphSize * static_cast<int>(question.text.size());
    const int answer_width = GlyphSize * static_cast<int>(std::max(question.yes.size(), question.no.size()));
    centerbox(160, y, text_width + 40 + answer_width, 24, 3, page);
    // The text ends at x 200 whatever its length, just before the answers, which start at 216.
    edgeprint(question.text, 200 - text_width, y - 5, uilook[UiColor::Text], page);
    edgeprint(question.yes, 216, y - 9, menu_row_color(question.agreed, false, screen.tog()), page);
    edgeprint(question.no, 216, y, menu_row_color(!question.agreed, false, screen.tog()), page);
}

void draw(const SlotChooser& chooser, const ModalScreen& screen) {
    const auto draw_caption = [&](const std::string& caption, int x, int choice) {
        edgeprint(caption, xstring(caption, x), 6, menu_row_color(chooser.cursor == choice, false, screen.tog()),
                  screen.page());
    };
    draw_boxes(chooser, screen.page());
    for (int slot = 0; slot < ShownSlots; ++slot) {
        draw_card(chooser.cards[slot], slot_center_y(slot) - 20, slot == chooser.cursor, screen);
    }
    draw_caption(chooser.left_caption, LeftCaptionX, PickedNewGame);
    draw_caption(chooser.right_caption, RightCaptionX, PickedExit);
    if (chooser.question) draw_question(*chooser.question, slot_center_y(chooser.cursor) - 30, screen);
}

}  // namespace

int picksave(PickMode mode) {
    constexpr int FadeInFrame = 2;
    const bool blank = mode == PickMode::LoadOnBlankScreen;
    SlotChooser chooser = open_chooser(mode != PickMode::Save);
    // With nothing to load, the screen does not open at all. Damaged cards count as unused here.
    if (chooser.loading && std::ranges::none_of(chooser.cards, &SlotCard::used)) return PickedNewGame;
    if (!blank) menusound(Gen::AcceptSound);

    ModalScreen screen({.backdrop = blank ? ModalScreen::Backdrop::Blank : ModalScreen::Backdrop::Frozen,
                        .play_clock = !chooser.loading});
    while (true) {
        screen.begin_frame();
        if (const auto choice = chooser.question ? update_question(chooser) : update_slots(chooser)) {
            // Cleared so that the press that made the choice does not act again in the caller.
            clear_control(ControlSlot::Use);
            clear_control(ControlSlot::Cancel);
            return *choice;
        }
        draw(chooser, screen);
        screen.show();
        // The blank start is faded in once, at frame 2, after that frame has been drawn and shown.
        if (blank && screen.frames() == FadeInFrame) fadein();
        dowait();
    }
}

void pick_slot_and_save() {
    // A negative choice means that the player backed out, and nothing is saved.
    if (const int slot = picksave(PickMode::Save); slot >= 0) savegame_or_warn(slot);
}

}  // namespace zyr
