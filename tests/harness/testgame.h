// Plays a built game inside the test, through the program's own start-up and frame loop, on a TestScreen.
//
//     auto game = TestGame().map({"@.#"}).start();
//     game.hold(Key::Right, 20);
//     EXPECT_EQ(game.leader_tile(), (XYPair{1, 0}));
//
// A screen that opens inside a frame reads its keys before that frame returns, so script them first and then play:
//
//     game.screen.leisurely().press(Key::Esc).press(Key::Enter).then([&] { ... }).press(Key::Esc);
//     game.play();
//
// A screen can also be called directly, once its keys are scripted.
#pragma once

#include <functional>
#include <string>

#include "gamekit/gamebuilder.h"
#include "support/testscreen.h"

namespace zyr {

class RunningGame {
public:
    // Opens the game at `path`, starts playing it and runs the frame that fades in. `before` runs ahead of all that,
    // to script the keys of a title screen or to link to an editor. The random numbers are the same in every run.
    explicit RunningGame(const std::string& path, const std::function<void(TestScreen&)>& before = {});
    // Ends the game as the program does between two games that were picked in the browser.
    ~RunningGame();

    // Runs frames of map mode until the screen's script is finished. They stop early when the game is over.
    RunningGame& play();
    RunningGame& wait(int frames = 1);

    // These add to the script and play it. A press is followed by a frame with no key down.
    RunningGame& press(Key key, int times = 1);
    RunningGame& chord(const std::vector<Key>& keys);
    RunningGame& hold(Key key, int frames);

    // Takes whole steps at the leader's speed, or turns to what is in the way.
    RunningGame& walk(Key arrow, int steps = 1);

    // Waits for the text box to be fully shown, and dismisses it.
    RunningGame& dismiss_box();

    // The party has died or quit. `restart` then goes back to the title, as the program would, and plays again.
    bool over() const { return over_; }
    RunningGame& restart();

    XYPair leader_tile() const;

    // What has been logged since the game started, or since this was last called.
    std::string log();

    TestScreen screen;

private:
    void begin();

    bool playing_ = false;  // Between the start of play and its end, which the title screen may refuse.
    bool over_ = false;
};

// Forgets the open game as the program does between two games that were picked in the browser: it resets the game that
// was `played` and then lets go of it. The game's files must still be there.
void leave_game(bool played = true);

// For tests that install a game and call its rules without playing it: the game is left as above at the end of the
// scope. It must not outlive the test's TestScreen.
struct LeavesGame {
    LeavesGame() = default;
    LeavesGame(const LeavesGame&) = delete;
    ~LeavesGame() { leave_game(); }
};

class TestGame : public GameSteps<TestGame> {
public:
    RunningGame start(const std::function<void(TestScreen&)>& before = {}) const {
        return RunningGame(write_folder(), before);
    }
};

}  // namespace zyr
