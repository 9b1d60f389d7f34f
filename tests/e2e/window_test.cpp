// The real program in a real window: on an X server of its own, with keys sent by xdotool.

#include <gmock/gmock.h>

#include <filesystem>

#include "harness/program.h"
#include "harness/testgame.h"
#include "harness/virtualdisplay.h"

namespace zyr {
namespace {

// Each pixel of a picture fills a square of Zoom by Zoom pixels on the screen, so screen column 5
// is compared with picture column 2.
constexpr int Zoom = 2;

class Desktop : public VirtualDisplay {
public:
    // The keys go up even when the wait fails, so that no key is still held when the next step
    // presses its own.
    bool hold_until(const std::string& keys, const std::function<bool()>& done) const {
        key_down(keys);
        const bool happened = wait_until(done);
        key_up(keys);
        return happened;
    }

    // A window of another size counts as not showing the picture yet. That lets wait_until poll
    // this while the window is still opening, and it keeps the lookups inside the picture.
    bool shows(const Picture& picture) const {
        const ScreenImage image = screenshot();
        if (image.size != picture.size * Zoom) return false;
        for (int y = 0; y < image.size.y; ++y) {
            for (int x = 0; x < image.size.x; ++x) {
                if (image.rgb(x, y) != picture.rgb(x / Zoom, y / Zoom)) return false;
            }
        }
        return true;
    }
};

struct Scenes {
    Picture title;
    Picture start;
    Picture at_the_wall;
};

// The expected pictures come from the same archive, played inside the test. The title is taken in
// a queued step, before Enter leaves it; the others are taken once the constructor has brought the
// game to its map.
Scenes scenes_of(const std::string& archive) {
    Scenes scenes;
    RunningGame game(archive, [&](TestScreen& screen) {
        screen.idle(5).then([&] { scenes.title = screen.shown(); }).press(Key::Enter);
    });
    scenes.start = game.wait().screen.shown();
    scenes.at_the_wall = game.hold(Key::Right, 20).screen.shown();
    return scenes;
}

class Window : public testing::TestWithParam<const char*> {};

TEST_P(Window, KeysPlayTheGameAndTheirRecordingPlaysItAgain) {
    const std::string archive = GameBuilder()
                                    .map({"~~~~", "@..#", "^^::"})
                                    .sprites(SpriteKind::Walkabout, 0, {Drawing({1, 1}, 3)})
                                    .option(GameOption::SkipTitle, false)
                                    .write_archive();
    const Scenes scenes = scenes_of(archive);
    Desktop desktop;
    Program player({"-gfx", GetParam(), "-recordinput", "keys", archive}, {.output_file = "player.txt"});
    desktop.focus_window();

    ASSERT_TRUE(wait_until([&] { return desktop.shows(scenes.title); })) << player.output();
    ASSERT_TRUE(desktop.hold_until("Return", [&] { return desktop.shows(scenes.start); }));
    ASSERT_TRUE(desktop.hold_until("Right", [&] { return desktop.shows(scenes.at_the_wall); }));
    ASSERT_TRUE(desktop.hold_until("F2", [] { return !folder_entries("quest.saves").empty(); }));
    ASSERT_TRUE(desktop.hold_until("Prior+Next+Escape", [&] { return !player.running(); }));
    EXPECT_EQ(player.exit_code(), 0) << player.output();

    // The replay writes its own quest.saves. Without the rename the first run's saves would be in
    // its way, and there would be nothing separate to compare.
    std::filesystem::rename("quest.saves", "first.saves");
    const ProgramRun replayed = run_program({"-autotest", "-replayinput", "keys", archive});
    EXPECT_EQ(replayed.exit_code, 0) << replayed.output;
    EXPECT_TRUE(files_below("quest.saves") == files_below("first.saves"));
}

// The name generator puts the back end in the test's name, so a failure tells which one it was.
INSTANTIATE_TEST_SUITE_P(BackEnds, Window, testing::Values("sdl", "rtwin"),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace zyr
