// The real program in a real window: on an X server of its own, with keys sent by xdotool.

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/fileutil.h"
#include "foundation/util.h"
#include "harness/program.h"
#include "harness/testgame.h"

namespace zyr {
namespace {

using namespace std::chrono_literals;

constexpr int Zoom = 2;
constexpr XYPair DesktopSize = ScreenPixels * Zoom;

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// It is just large enough for the player's window, and keeps its pixels in a file.
class Desktop {
public:
    Desktop() {
        EXPECT_TRUE(eventually([&] { return !display_number().empty(); })) << server_.output();
    }

    ProgramSetting client(std::string executable, std::string output_file) const {
        return {.executable = std::move(executable),
                .environment = {{"DISPLAY", ":" + display_number()}, {"SDL_VIDEODRIVER", "x11"}},
                .output_file = std::move(output_file)};
    }

    bool hold_until(const std::string& keys, const std::function<bool()>& done) const {
        xdotool({"mousemove", "639", "399", "keydown", keys});
        const bool happened = eventually(done);
        xdotool({"keyup", keys});
        return happened;
    }

    bool shows(const Picture& picture) const {
        constexpr int PixelBytes = 4;
        const std::string dump = contents_of("Xvfb_screen0");
        const std::size_t header = dump.size() - std::size_t{DesktopSize.x} * DesktopSize.y * PixelBytes;
        for (int y = 0; y < DesktopSize.y; ++y) {
            for (int x = 0; x < DesktopSize.x; ++x) {
                const auto pixel = load_le<std::uint32_t>(dump, header + (y * DesktopSize.x + x) * PixelBytes);
                if ((pixel & 0xFFFFFF) != picture.rgb(x / Zoom, y / Zoom)) return false;
            }
        }
        return true;
    }

private:
    std::string display_number() const {
        const std::vector<std::string> lines = split(server_.output());
        const auto number = std::ranges::find_if(lines, is_int);
        return number == lines.end() ? "" : *number;
    }

    void xdotool(const std::vector<std::string>& arguments) const {
        EXPECT_EQ(run_program(arguments, client("xdotool", "xdotool.txt")).exit_code, 0);
    }

    Program server_{
        {"-displayfd", "1", "-screen", "0", "640x400x24", "-fbdir", ".", "-nocursor", "-noreset", "-nolock"},
        {.executable = "Xvfb", .output_file = "server.txt"}};
};

struct Scenes {
    Picture title;
    Picture start;
    Picture at_the_wall;
};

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
    const Desktop desktop;
    Program player({"-gfx", GetParam(), "-recordinput", "keys", archive}, desktop.client(built_player(), "player.txt"));

    ASSERT_TRUE(eventually([&] { return desktop.shows(scenes.title); })) << player.output();
    ASSERT_TRUE(desktop.hold_until("Return", [&] { return desktop.shows(scenes.start); }));
    ASSERT_TRUE(desktop.hold_until("Right", [&] { return desktop.shows(scenes.at_the_wall); }));
    ASSERT_TRUE(desktop.hold_until("F2", [] { return !folder_entries("quest.saves").empty(); }));
    ASSERT_TRUE(desktop.hold_until("Prior+Next+Escape", [&] { return !player.running(); }));
    EXPECT_EQ(player.exit_code(), 0) << player.output();

    std::filesystem::rename("quest.saves", "first.saves");
    EXPECT_EQ(run_program({"-autotest", "-replayinput", "keys", archive}).exit_code, 0);
    EXPECT_TRUE(files_below("quest.saves") == files_below("first.saves"));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, Window, testing::Values("sdl", "rtwin"),
                         [](const auto& test) { return test.param; });

}  // namespace
}  // namespace zyr
