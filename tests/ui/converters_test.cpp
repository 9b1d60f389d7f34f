/*
 * Starts real programs and shell scripts as helpers and compares the message that comes back,
 * where an empty string means success. The waiting screen is driven by the key script, so a helper
 * can also be cancelled halfway.
 */
#include "ui/converters.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <thread>

#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "gamedata/uicolors.h"
#include "support/testfiles.h"
#include "support/testscreen.h"

namespace zyr {
namespace {

using testing::StartsWith;

class Converters : public testing::Test {
protected:
    Converters() {
        defaultuicolors(uilook);
        // The test's clock never sleeps, but a helper needs real time.
        screen.on_show([](const Picture& /*shown*/) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
    }

    TestScreen screen;
};

// A shell script beside the program, for as long as this lives.
class FakeHelper {
public:
    FakeHelper(const std::string& name, const std::string& script) : path_(program_folder() + "/" + name) {
        write_file(path_, "#!/bin/sh\n" + script + "\n");
        // Without the right to execute it, the script could not be started as a program.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
    }
    ~FakeHelper() { safekill(path_); }

private:
    std::string path_;
};

TEST_F(Converters, AHelperIsJudgedByItsExitCode) {
    EXPECT_EQ(spawn_and_wait("/bin/true", {}), "");
    // A failure names only the program, but one that cannot be started is named with its whole
    // path.
    EXPECT_EQ(spawn_and_wait("/bin/false", {}), "false reported failure.");
    EXPECT_EQ(spawn_and_wait("./absent", {}), "Could not run ./absent");
}

TEST_F(Converters, EscCancelsAHelper) {
    screen.idle(3).then([&] { EXPECT_TRUE(screen.shows("Please wait, running sleep..")); }).press(Key::Esc);
    EXPECT_EQ(spawn_and_wait("/bin/sleep", {"20"}), "User cancelled.");
}

TEST_F(Converters, FileNamesReachTheHelperAsTheyAre) {
    if (!in_a_run_beside_its_own_program()) return;
    // Copies the input to the output first and lets grep decide the exit code, so a bad input
    // leaves an output file behind and fails. The converter must then remove that file.
    const FakeHelper helper("madplay", R"(cp "$3" "${2#wave:}" && grep -q good "$3")");
    // A shell would act on the quote, the spaces and $(b), and cp would take the leading dash for
    // options if the name arrived bare.
    const std::string awkward = R"(-a" $(b) c.mp3)";
    write_file(awkward, "good");
    EXPECT_EQ(mp3_to_wav(awkward, "it's.wav"), "");
    EXPECT_EQ(read_file("it's.wav"), "good");

    write_file("bad.mp3", "bad");
    EXPECT_EQ(mp3_to_wav("bad.mp3", "partial.wav"), "madplay reported failure.");
    EXPECT_FALSE(isfile("partial.wav"));
}

TEST_F(Converters, WhatIsMissingIsNamed) {
    EXPECT_EQ(wav_to_ogg("in.wav", "out.ogg", 4), "wav to ogg conversion: in.wav does not exist");
    // Once the input exists, even empty, the missing encoder is what gets reported.
    write_file("in.wav", "");
    EXPECT_FALSE(can_convert_wav());
    EXPECT_THAT(wav_to_ogg("in.wav", "out.ogg", 4),
                StartsWith("Can not convert to OGG: oggenc and oggenc2 are both missing (only one required). "
                           "Check that it is in the support folder.\n"));
}

}  // namespace
}  // namespace zyr
