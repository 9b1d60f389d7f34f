/*
 * Runs a game inside the test process by calling the program's own start-up, frame and clean-up
 * functions. The constructor opens a game and begins play. The step methods add keys to the
 * screen's script and go through play() to wait(), which advances frame by frame and notes in
 * over_ when play has ended. The program keeps its state in globals, so one game must be left
 * before the next is opened.
 */
#include "harness/testgame.h"

#include <utility>

#include "app/game.h"
#include "app/gamechoice.h"
#include "app/gameopening.h"
#include "app/mapframe.h"
#include "app/slots.h"
#include "app/startup.h"
#include "foundation/cmdline.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/random.h"
#include "scripts/runscript.h"
#include "state/caterpillar.h"
#include "state/gamestate.h"
#include "support/testfiles.h"
#include "world/textbox.h"

namespace zyr {

RunningGame::RunningGame(const std::string& path, const std::function<void(TestScreen&)>& before) {
    // The exit handler that throws is put back after fill_slots(), because leave_game() counts on
    // catching ProgramExit.
    const auto throw_instead_of_exit = slots::exitprogram;
    fill_slots();
    slots::exitprogram = throw_instead_of_exit;

    orig_dir = current_folder();
    set_homedir();
    if (!isdir(tmpdir)) tmpdir = acquiretempdir();
    cmdline_args = {"", path};
    seed_random(1);
    if (before) before(screen);

    restore_defaults();
    choose_game();
    open_game();
    // Drops what start-up has logged, so that log() begins with the play itself.
    take_log();
    begin();
}

void leave_game(bool played) {
    try {
        if (played) end_play();
        state::gam.autorungame = false;
        reset_game_final_cleanup();
    } catch (const ProgramExit&) {
        // A game whose files the test has taken away ends in a fatal error here, which the program would end on.
    }
}

RunningGame::~RunningGame() {
    leave_game(playing_);
}

void RunningGame::begin() {
    playing_ = begin_play();
    over_ = !playing_;
    wait();
}

RunningGame& RunningGame::play() {
    while (!over_ && !screen.script_finished()) wait();
    return *this;
}

RunningGame& RunningGame::wait(int frames) {
    for (; frames > 0 && !over_; --frames) over_ = !play_frame();
    return *this;
}

RunningGame& RunningGame::press(Key key, int times) {
    for (; times > 0; --times) chord({key});
    return *this;
}

RunningGame& RunningGame::chord(const std::vector<Key>& keys) {
    // The idle frame releases the keys, so press(key, 2) gives two separate presses and not one
    // long one.
    screen.chord(keys).idle();
    return play();
}

RunningGame& RunningGame::hold(Key key, int frames) {
    screen.hold(key, frames);
    return play();
}

RunningGame& RunningGame::walk(Key arrow, int steps) {
    for (; steps > 0; --steps) {
        // Each step is played to its end before the next press is scripted.
        screen.press(arrow).idle_until([] { return !hero_is_walking(0); });
        play();
    }
    return *this;
}

RunningGame& RunningGame::dismiss_box() {
    screen.idle_until([] { return state::txt.fully_shown; });
    return press(Key::Enter);
}

RunningGame& RunningGame::restart() {
    // playing_ is cleared first, so that the destructor does not end the same play again if
    // end_play() throws.
    if (std::exchange(playing_, false)) end_play();
    begin();
    return *this;
}

XYPair RunningGame::leader_tile() const {
    return zyr::leader_tile();
}

std::string RunningGame::log() {
    return take_log();
}

}  // namespace zyr
