/*
 * Plays the sample game by script and records the keys. The chapter functions first queue steps in
 * a Player, each with an action and perhaps a condition, and nothing is played until the game
 * runs. The screen's script then calls play_tick(), which asks the front step for keys when none
 * are queued, records and sends the keys of one tick, and schedules itself again. Conditions read
 * the live state of the game, so the steps must be queued in playing order. Steps and queued keys
 * outlive a restart of the game, which lets the walkthrough quit and load halfway.
 */
#include "sample/walkthrough.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "foundation/paths.h"
#include "harness/testgame.h"
#include "sample/contents.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/requests.h"
#include "state/sounds.h"
#include "world/mapgeometry.h"
#include "world/textbox.h"
#include "world/vehicles.h"

namespace zyr {
namespace {

using namespace sample;

constexpr std::pair<DirectionCode, Key> Arrows[] = {{DirectionCode::Up, Key::Up},
                                                    {DirectionCode::Right, Key::Right},
                                                    {DirectionCode::Down, Key::Down},
                                                    {DirectionCode::Left, Key::Left}};

// A battle leaves no other trace outside its own loop.
bool in_battle() {
    return state::presentsong == Song::Battle || state::presentsong == Song::Victory;
}

bool party_is_free() {
    return !in_battle() && !state::txt.showing && !suspended(Suspend::Player) && state::needf == 0 &&
           !hero_is_walking(0) && !vehicle_is_animating();
}

bool can_step(XYPair from, DirectionCode direction) {
    // The bounds are checked before anything else looks at the tile. An NPC blocks it only while
    // standing exactly on it, and not at all if it is one to be stepped on.
    const XYPair to = aheadxy(from, direction, 1);
    if (!state::pass.contains(to.x, to.y)) return false;
    Mover mover{from * TileSize, step_toward(direction)};
    return !wrappass(mover, state::vstate.active) && std::ranges::none_of(state::npc, [&](const NPCInst& npc) {
        return npc.visible() && npc.pos() == to * TileSize &&
               state::npcs[npc.definition()].activation != NPCActivationType::StepOn;
    });
}

// The first key of a shortest way, whose last step may be blocked: the leader then turns to what is there.
std::optional<Key> arrow_toward(XYPair goal) {
    // A breadth-first search from the leader; a nonzero tile in `seen` has been queued already. An
    // entry carries the key that began its way: for a goal two free tiles to the right, the tile
    // between is queued with Right, and Right is returned. If the leader already stands on the
    // goal, the way leads off it and back.
    Drawing seen(state::mapsizetiles);
    std::deque<std::pair<XYPair, std::optional<Key>>> frontier = {{leader_tile(), std::nullopt}};
    for (; !frontier.empty(); frontier.pop_front()) {
        const auto [tile, first_key] = frontier.front();
        for (const auto& [direction, key] : Arrows) {
            const XYPair next = aheadxy(tile, direction, 1);
            if (next == goal) return first_key.value_or(key);
            if (seen.at(next) != 0 || !can_step(tile, direction)) continue;
            seen.set(next, 1);
            frontier.emplace_back(next, first_key.value_or(key));
        }
    }
    return std::nullopt;
}

// An NPC with this definition must be on the current map; the first one counts if there are
// several.
XYPair tile_of(int definition) {
    return std::ranges::find(state::npc, definition, &NPCInst::definition)->pos() / TileSize;
}

// Works through a list of steps, and chooses the keys of each tick as the game asks for them.
class Player {
public:
    using Condition = std::function<bool()>;

    void sit_at(TestScreen& screen) {
        screen_ = &screen;
        screen.then([this] { play_tick(); });
    }

    bool finished() const { return steps_.empty(); }
    const KeyRecording& recording() const { return recording_; }

    // Reads whatever is said and fights whatever comes, until the condition holds.
    Player& carry_on_until(std::string name, Condition done) {
        return add(std::move(name), std::move(done), [this] { read_or_fight(); });
    }
    Player& await(const std::string& text) {
        return carry_on_until("see '" + text + "'", [this, text] { return screen_->shows(text); });
    }
    Player& await_freedom() { return carry_on_until("be free to walk", party_is_free); }

    Player& press(const std::vector<Key>& keys) {
        return add("press keys", {}, [this, keys] { queue_presses(keys); });
    }
    Player& hold(const std::vector<Key>& keys, int ticks) {
        return add("hold keys", {}, [=, this] { queued_.insert(queued_.end(), ticks, keys); });
    }

    Player& enter(XYPair door, Map::Id map) {
        return head_for([=] { return door; }, [=] { return state::gam.map.id == map; }).await_freedom();
    }
    Player& step_on(XYPair tile) {
        return head_for([=] { return tile; }, [=] { return leader_tile() == tile && !hero_is_walking(0); });
    }
    // Takes a function, not a tile, because an NPC may walk: the tile is asked for anew whenever
    // the way or the facing is worked out.
    Player& use(const std::function<XYPair()>& tile) {
        const auto facing_it = [=] { return party_is_free() && aheadxy(leader_tile(), state::catd[0], 1) == tile(); };
        return head_for(tile, facing_it).press({Key::Enter});
    }
    Player& talk_to(int npc) {
        return use([=] { return tile_of(npc); });
    }

private:
    // The limit for one step. A step without a condition ends as it queues its keys, so the ticks
    // that play them count against the next step.
    static constexpr int PatienceTicks = 5000;
    static constexpr int TicksBetweenPresses = 6;
    static constexpr int TicksToRead = 8;

    struct Step {
        std::string name;
        Condition done;  // Without one, the step acts once.
        std::function<void()> act;
    };

    Player& add(std::string name, Condition done, std::function<void()> act) {
        steps_.push_back({std::move(name), std::move(done), std::move(act)});
        return *this;
    }

    // Queues one arrow at a time and then searches again, so a battle, a text box or a moved NPC
    // on the way is coped with. If there is no way, nothing is queued and the step waits until its
    // patience runs out.
    Player& head_for(const std::function<XYPair()>& tile, Condition arrived) {
        return add("find the way", std::move(arrived), [=, this] {
            if (!party_is_free()) return read_or_fight();
            if (const std::optional<Key> arrow = arrow_toward(tile())) queued_.push_back({*arrow});
        });
    }

    // The empty ticks before a key release the one before it, so {Enter, Enter} is two presses and
    // not one long one. With the usual pause that takes 6 + 1 + 6 + 1 + 2 = 16 ticks.
    void queue_presses(const std::vector<Key>& keys, int pause = TicksBetweenPresses) {
        for (const Key key : keys) {
            queued_.resize(queued_.size() + pause);
            queued_.push_back({key});
        }
        queued_.resize(queued_.size() + 2);
    }

    void read_or_fight() {
        if (state::presentsong == Song::Battle) return fight();
        if (state::presentsong == Song::Victory || state::txt.fully_shown) queue_presses({Key::Enter}, TicksToRead);
    }

    // Bram opens the fight with the moth by casting his first spell. All else is plain blows.
    void fight() {
        // The counter stands last, so it goes down only when the menu shows and the moth is there.
        if (screen_->shows("Magic") && state::lastformation == Battle::Moth && sparks_left_-- > 0) {
            queue_presses({Key::Down, Key::Enter, Key::Enter, Key::Enter});
        } else {
            queued_.insert(queued_.end(), {{Key::Enter}, {}, {}});
        }
    }

    // Passes over steps whose conditions hold already. A step with a condition stays in front and
    // acts again when its keys are used up; one without is done after a single act().
    void choose_keys() {
        while (!finished() && steps_.front().done && steps_.front().done()) finish_step();
        if (finished()) return;
        steps_.front().act();
        if (!steps_.front().done) finish_step();
    }

    void finish_step() {
        steps_.pop_front();
        ++steps_done_;
        ticks_in_step_ = 0;
    }

    void play_tick() {
        if (queued_.empty()) choose_keys();
        if (++ticks_in_step_ > PatienceTicks) {
            throw std::runtime_error("the walkthrough is stuck at step " + std::to_string(steps_done_) + ": " +
                                     (finished() ? "leave" : steps_.front().name));
        }
        // front() needs an entry, and a tick without keys is recorded too, which keeps the
        // recording in time with the game.
        if (queued_.empty()) queued_.emplace_back();
        recording_.hold(queued_.front(), 1);
        screen_->chord(queued_.front()).then([this] { play_tick(); });
        queued_.pop_front();
    }

    TestScreen* screen_ = nullptr;
    KeyRecording recording_;
    std::deque<Step> steps_;
    std::deque<std::vector<Key>> queued_;  // The keys of the coming ticks.
    int steps_done_ = 0;
    int ticks_in_step_ = 0;
    int sparks_left_ = 3;
};

void prepare_in_the_village(Player& player) {
    using enum Key;
    player.await("Press Enter").press({Enter}).await("Wren!").await_freedom();

    player.talk_to(Villager::Trader).await("Marlo's Stall").press({Enter, Enter}).await("Purchased");
    player.press({Esc, Down, Down, Enter, Enter, Enter, Enter}).await("Boathook").press({Esc, Esc});

    player.enter(InnDoor, Map::Inn).talk_to(InnGuest::Host).await("Save").press({Enter, Enter, Esc});
    player.enter(InnExit, Map::Harbour);
}

// Stops one tile short of LairThreshold, which meet_the_moth() steps on after the game has been
// saved and loaded.
void sail_to_the_cave(Player& player) {
    player.talk_to(Villager::Boat).use([] { return IslandMooring + XYPair{1, 0}; });
    player.enter(CaveMouth, Map::Cave)
        .talk_to(CaveDweller::Chest)
        .step_on(LairThreshold + XYPair{0, 1})
        .await_freedom();
}

// Save and Quit are the last two items of the main menu.
void save_quit_and_load(Player& player) {
    using enum Key;
    constexpr int TicksToWalkToYes = 12;
    // The first Up wraps round to Quit and the second reaches Save. The cursor is still on Save
    // afterwards, so a single Down finds Quit.
    player.press({Esc, Up, Up, Enter, Down, Enter});
    player.press({Down, Enter}).await("Quit Playing?").hold({Left}, TicksToWalkToYes);
    player.await("Press Enter").press({Enter}).await("Glimmer Cave").press({Enter}).await_freedom();
}

void meet_the_moth(Player& player) {
    constexpr int TicksOfMapName = 30;
    constexpr int TicksOfCredits = 30;
    player.hold({}, TicksOfMapName)
        .step_on(LairThreshold)
        .await("T H E   E N D")
        .hold({}, TicksOfCredits)
        .press({Key::Enter});
    player.await("Press Enter").press({Key::Esc});
}

}  // namespace

std::string built_sample_game() {
    return join_path(trimfilename(built_player()), "sample/lantern.rpg");
}

KeyRecording sample_walkthrough(const std::string& game) {
    Player player;
    for (const auto chapter : {prepare_in_the_village, sail_to_the_cave, save_quit_and_load, meet_the_moth}) {
        chapter(player);
    }

    // `player` is declared before `running`, so it outlives the callback that refers to it. When a
    // run ends with steps left, the game starts again and the walkthrough goes on from there.
    RunningGame running(game, [&](TestScreen& screen) { player.sit_at(screen); });
    while (!player.finished()) running.play().restart();
    return player.recording();
}

}  // namespace zyr
