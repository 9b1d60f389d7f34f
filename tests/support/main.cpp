// The entry point of every test program: each test runs headless, in an empty folder that is removed afterwards.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class FolderPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override {
        std::string name = base_ / "zyrkante-test-XXXXXX";
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        root_ = name;
        // The home and temporary folders lie beside the current one, so that no test touches the user's own.
        make_folder_for("HOME", "home");
        make_folder_for("TMPDIR", "tmp");
        fs::create_directory(root_ / "work");
        fs::current_path(root_ / "work");
    }

    void OnTestEnd(const testing::TestInfo& /*test*/) override {
        fs::current_path(base_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void make_folder_for(const char* variable, const char* name) const {
        fs::create_directory(root_ / name);
        setenv(variable, (root_ / name).c_str(), 1);
    }

    fs::path base_ = fs::temp_directory_path();
    fs::path root_;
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
    testing::UnitTest::GetInstance()->listeners().Append(new FolderPerTest);  // The list owns its listeners.
    return RUN_ALL_TESTS();
}
