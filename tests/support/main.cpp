// The entry point of every test program: each test runs headless, in an empty folder that is removed afterwards,
// and begins as it would in a process of its own.

#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/freshstart.h"

namespace {

namespace fs = std::filesystem;

// The folder of the test in progress, and the process that made it. A test that ends the program through exit()
// never reaches the listener's end, so the folder is also removed on the way out; but only by the process that made
// it, since a forked child, such as a death test's, shares its parent's folder and ends while the parent goes on.
struct TestFolder {
    fs::path root;
    pid_t maker = 0;
};

TestFolder current_folder;

void remove_current_folder() {
    if (current_folder.root.empty() || current_folder.maker != getpid()) return;
    std::error_code ignored;
    fs::current_path(current_folder.root.parent_path(), ignored);
    fs::remove_all(current_folder.root, ignored);
    current_folder.root.clear();
}

class FolderPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override {
        std::string name = base_ / "zyrkante-test-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        current_folder = {.root = name, .maker = getpid()};
        // The home and temporary folders lie beside the current one, so that no test touches the user's own.
        make_folder_for("HOME", "home");
        make_folder_for("TMPDIR", "tmp");
        fs::create_directory(current_folder.root / "work");
        fs::current_path(current_folder.root / "work");
    }

    void OnTestEnd(const testing::TestInfo& /*test*/) override { remove_current_folder(); }

    static void make_folder_for(const char* variable, const char* name) {
        fs::create_directory(current_folder.root / name);
        setenv(variable, (current_folder.root / name).c_str(), 1);
    }

    fs::path base_ = fs::temp_directory_path();
};

// After the folder is made, so that a reset that touches files touches only the test's own.
class FreshStartPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override { zyr::start_afresh(); }
};

}  // namespace

// Each time SDL_mixer 1.2 loads a MIDI song it leaks a block the size of the file, which no caller can reach to free.
// Xlib likewise leaks two short texts when SDL opens a real display.
// NOLINTNEXTLINE(bugprone-reserved-identifier, readability-identifier-naming)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL_mixer\nleak:libX11.so\n";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const char* variable : {"DISPLAY", "APPDATA", "XDG_DATA_HOME", "TEMP", "TMP"}) unsetenv(variable);

    testing::InitGoogleMock(&argc, argv);
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new FolderPerTest);  // The list owns its listeners, and calls them in this order.
    listeners.Append(new FreshStartPerTest);
    std::atexit(remove_current_folder);
    return RUN_ALL_TESTS();
}
