#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "foundation/buildinfo.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "gamedata/shops.h"
#include "gamekit/gamebuilder.h"
#include "support/testfiles.h"
#include "support/testscreen.h"
#include "upgrade/checks.h"
#include "upgrade/lumpedits.h"
#include "upgrade/recordcounts.h"

namespace zyr {
namespace {

using testing::HasSubstr;

class Repairs : public testing::Test {
protected:
    Repairs() {
        GameBuilder().install();
        take_log();
    }

    TestScreen screen;
};

TEST_F(Repairs, RecordsGrowBehindTheirHeaderAndAPartOfOneIsDropped) {
    const std::string record(40, 'r');
    const std::string grown = record + std::string(24, '\0');
    make_file("lump", "HEADER." + record + record + record + "stray");
    setbinsize(BinsizeId::Map, 40);

    updaterecordlength("lump", BinsizeId::Map, 7);
    EXPECT_EQ(contents_of("lump"), "HEADER." + grown + grown + grown);
    EXPECT_EQ(getbinsize(BinsizeId::Map), 64);
}

// A lump may be a link to a private file of the user's, whose bytes its new version must not show to anyone else.
TEST_F(Repairs, ALumpThatLeadsToAPrivateFileGrowsIntoAPrivateOne) {
    namespace fs = std::filesystem;
    const std::string record(40, 'r');
    make_file("private/lump", record + record);
    fs::permissions("private/lump", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(fs::absolute("private/lump"), "lump");
    setbinsize(BinsizeId::Map, 40);
    const mode_t mask = umask(022);

    updaterecordlength("lump", BinsizeId::Map);
    umask(mask);
    EXPECT_EQ(contents_of("lump"), record + std::string(24, '\0') + record + std::string(24, '\0'));
    EXPECT_EQ(fs::status("lump").permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(Repairs, ALumpThatCannotBeWrittenIsPutBack) {
    const std::string old_records(40'000, 'r');
    make_file("lump", old_records);
    setbinsize(BinsizeId::Map, 40);
    // The disk fills up in a child process, so that the limit on file sizes ends with it.
    const auto grow_on_a_full_disk = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 50'000;
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            updaterecordlength("lump", BinsizeId::Map);
        } catch (const ProgramExit& exit) {
            std::_Exit(exit.code);
        }
        std::_Exit(EXIT_SUCCESS);
    };

    EXPECT_EXIT(grow_on_a_full_disk(), testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_THAT(log_text(), HasSubstr("Impossible to upgrade game: Could not write lump"));
    EXPECT_EQ(contents_of("lump"), old_records);
    EXPECT_EQ(getbinsize(BinsizeId::Map), 40);
}

// A word counts no more than 32,768 of anything, and a shop has fifty goods, so a longer lump is damaged.
TEST_F(Repairs, ALumpWithMoreRecordsThanItsCountCanHoldIsLeftAsItIs) {
    constexpr std::int64_t MostCounted = 32768;
    const struct {
        BinsizeId kind;
        int record_bytes;
        std::int64_t records;
    } cases[] = {
        {BinsizeId::Map, 40, MostCounted + 1},
        {BinsizeId::ShopStuff, 64, MostCounted * ShopStufCount + 1},
    };
    for (const auto& [kind, record_bytes, records] : cases) {
        SCOPED_TRACE(records);
        make_file("lump");
        std::filesystem::resize_file("lump", records * record_bytes);  // Sparse, where it can be.
        setbinsize(kind, record_bytes);
        EXPECT_THROW(updaterecordlength("lump", kind), ProgramExit);
        EXPECT_EQ(file_length("lump"), records * record_bytes);
    }
}

TEST_F(Repairs, ALumpIsPaddedToWholeRecordsAndCounted) {
    make_file("lump", std::string(130, 'r'));
    int last = 0;
    fix_record_count(last, 0, "lump", "Test");
    fix_record_count(last, 64, "missing", "Test");
    EXPECT_EQ(last, 0);

    fix_record_count(last, 64, "lump", "Test");
    EXPECT_EQ(last, 2);
    EXPECT_EQ(log_text(),
              "fix_record_count mismatch for Test lump, 130 is not evenly divisible by 64 (file long by 66 bytes)\n"
              "Expanded Test lump to 192 bytes\n"
              "rpgfix:Adjusting record count for Test lump, 1 -> 3 (2)\n");
    EXPECT_EQ(file_length("lump"), 192);
}

TEST_F(Repairs, ANewerGameIsWarnedAboutOnceAndAMissingLumpIsShown) {
    setfixbit(static_cast<FixBit>(FixBitCount), true);
    setbinsize(BinsizeId::Item, 500);
    state::gen[Gen::NumElements] = 65;
    safekill(game + ".e00");
    screen.idle(3).then([&] {
        EXPECT_TRUE(screen.shows("Unsupported RPG File"));
        EXPECT_FALSE(screen.shows("version of the"));
        // The sentence is there only when the build was given a web address.
        EXPECT_EQ(screen.shows("Download"), !build::WebAddress.empty());
    });
    screen.press(Key::Shift);

    rpg_sanity_checks();
    EXPECT_EQ(log_text(),
              "getbinsize(12) = 500, but curbinsize = 420\nUnsupported RPG file!\nUnknown fixbit 23 set\n"
              "error: map00 foemap is missing!\n");
    EXPECT_EQ(state::gen[Gen::NumElements], 64);
}

}  // namespace
}  // namespace zyr
