// The sample game, played from its title to its ending by the real program.

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "harness/program.h"
#include "sample/walkthrough.h"
#include "saves/savegame.h"
#include "scripts/evaluator.h"

namespace zyr {
namespace {

using testing::IsEmpty;

// In the order in which they must be seen. The title and load screens take no checkpoints, but the cave shows its
// name again once the saved game is loaded.
constexpr std::string_view Milestones[] = {
    "Is it very big?", "Purchased Boathook", "THE INN COSTS", "Glimmer Cave", "Gained",
    "Quit Playing?",   "Glimmer Cave",       "Spark",         "Every night?", "T H E   E N D",
};

struct Outcome {
    std::vector<Picture> pictures;
    std::map<std::string, std::string> saves;
};

std::string install(const std::string& folder) {
    std::string game = folder + "/lantern.rpg";
    make_file(game, contents_of(built_sample_game()));
    return game;
}

Outcome replay(const KeyRecording& keys, const std::string& folder) {
    const std::string game = install(folder);
    make_file("leaks.txt", "leak:libSDL_mixer\n");  // It leaks a block with every MIDI song: see support/main.cpp.
    const ProgramSetting setting{.environment = {{"LSAN_OPTIONS", "suppressions=" + absolute_path("leaks.txt")}}};
    const ProgramRun run = autotest(keys, {"-autosnap", "5", game}, setting);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_THAT(temporary_leftovers(), IsEmpty());
    EXPECT_TRUE(contents_of(game) == contents_of(built_sample_game()));
    // Any warning would have kept the log.
    EXPECT_EQ(log_text() + read_file(folder + "/g_debug.txt").value_or(""), "");

    Outcome outcome{checkpoints(), files_below(folder + "/lantern.saves")};
    for (const std::string& picture : findfiles(".", "checkpoint*.bmp")) safekill(picture);
    return outcome;
}

void expect_milestones(const std::vector<Picture>& pictures) {
    auto picture = pictures.begin();
    for (const std::string_view text : Milestones) {
        picture = std::find_if(picture, pictures.end(), [&](const Picture& shown) { return shown.find_text(text); });
        ASSERT_TRUE(picture != pictures.end()) << "never shown: " << text;
    }
}

bool same_picture(const Picture& first, const Picture& second) {
    return first.pixels == second.pixels && first.palette == second.palette;
}

TEST(PlayThrough, RecordedKeysReachTheEndingTheSameWayEveryTime) {
    const KeyRecording keys = sample_walkthrough(install("rehearsal"));
    // The rehearsal ran in this process, which does not tidy up as the program does.
    take_log();
    std::filesystem::remove_all(tmpdir);

    const Outcome first = replay(keys, "first");
    expect_milestones(first.pictures);
    EXPECT_EQ(first.saves.size(), 1);

    const Outcome second = replay(keys, "second");
    EXPECT_TRUE(std::ranges::equal(first.pictures, second.pictures, same_picture));
    EXPECT_TRUE(first.saves == second.saves);
}

// The walkthrough finds its way by what it sees, so it would take other keys if a script did anything differently.
TEST(PlayThrough, StepwiseScriptsPlayTheGameAsNativeOnesDo) {
    const auto rehearse = [](bool natively, const std::string& folder) {
        const KeyRecording keys = [&] {
            const ScopedValue evaluated_natively(evaluate_trees_natively, natively);
            return sample_walkthrough(install(folder));
        }();
        take_log();
        std::filesystem::remove_all(tmpdir);
        return std::pair{keys, files_below(savedir)};
    };
    const auto native = rehearse(true, "native");
    const auto stepped = rehearse(false, "stepped");
    ASSERT_TRUE(native.first.presses_any_key() && stepped.first.presses_any_key());
    EXPECT_TRUE(native.first == stepped.first);
    EXPECT_TRUE(native.second == stepped.second);
    EXPECT_EQ(stepped.second.size(), 1);
}

}  // namespace
}  // namespace zyr
