/*
 * Tries the file browser in two ways. Tests of what is listed build the listing directly and visit
 * its rows, without a key loop; tests of moving about run the whole screen from a key script. Both
 * work on small files made under "files", with "scratch" for the browser's temporary ones. The
 * folder passed to the screen is also a result: it comes back as the place the user had reached.
 */
#include "ui/browse.h"

#include <gmock/gmock.h>

#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/reloadfile.h"
#include "gamedata/palettes.h"
#include "gamedata/uicolors.h"
#include "gamekit/gamebuilder.h"
#include "graphics/palette.h"
#include "support/sounds.h"
#include "support/testfiles.h"
#include "support/testscreen.h"
#include "ui/browsepreview.h"

namespace zyr {
namespace {

using testing::ElementsAre;

// Headers alone, with no pixels after them: 2 + 28 + 24 = 54 bytes, which is both the file size
// and the pixel offset they state. The 32-bit fields take two words each, low half first.
std::string bitmap_header(int width, int height, int bits) {
    return "BM" + word_bytes({54, 0, 0, 0, 54, 0, 40, 0, width, 0, height, 0, 1, bits}) + std::string(24, '\0');
}

class Browser : public testing::Test {
protected:
    Browser() {
        load_default_master_palette(master);
        defaultuicolors(uilook);
        setpal(master);
        makedir("files");
        makedir("scratch");
        screen.leisurely();
    }

    // Each row below the path as "caption: status line", with a "!" before one that cannot be chosen.
    std::vector<std::string> listing(BrowseKind kind, const std::string& mask = "*") const {
        BrowseMenuState br{.nowdir = files, .tmp = "scratch/", .special = kind, .fmask = mask};
        build_listing(br);
        std::vector<std::string> rows;
        // treesize() is the index of the last row, not the number of rows, hence the <=.
        for (br.treeptr = 0; br.treeptr <= br.treesize(); ++br.treeptr) {
            // This relies on the order of the enum: the kinds before Subfolder are the rows of the
            // path itself.
            if (br.current().kind < BrowseEntryKind::Subfolder) continue;
            // The status line belongs to the row last hovered over, so this must come before alert
            // is read.
            browse_hover(br);
            const bool refused = br.current().kind == BrowseEntryKind::Unselectable;
            rows.push_back((refused ? "!" : "") + br.current().caption + ": " + br.alert);
        }
        // Hovering may have started a preview, which has to end before br goes out of scope.
        stop_browse_preview(br);
        return rows;
    }

    // Returns the chosen file, or an empty string after Esc. In both cases `folder` is left at the
    // folder the user walked to.
    std::string browse_games(std::string& folder, int needf = 0) {
        return browse(BrowseKind::Game, folder, "*.rpg", "scratch/", needf, "browse_rpg");
    }

    TestScreen screen;
    std::string files = current_folder() + "/files/";
};

TEST_F(Browser, ListsSubfoldersThenGamesUnderTheirTitles) {
    GameBuilder().title("a2", "A lumped game").write_archive("files/z.rpg");
    GameBuilder().title("A", "An unlumped game").write_folder("files/x.rpgdir");
    // B.RPG has no title to show, so it goes under its file name. The mask ignores case, but the
    // endings of skipped folders do not: old.tmp is left out while new.TMP is listed.
    for (const char* name : {"B.RPG", "notes.txt", ".hidden.rpg", "zoo/f", "old.tmp/f", "new.TMP/f", "z.saves/f"}) {
        make_file(files + name);
    }
    EXPECT_THAT(listing(BrowseKind::Game, "*.rpg"), ElementsAre("new.TMP: Subdirectory", "zoo: Subdirectory",
                                                                "A: An unlumped game", "a2: A lumped game", "B.RPG: "));
    EXPECT_FALSE(isfile("scratch/browse.txt"));
}

// No picture suits all three purposes: a.bmp serves only as a palette, c.bmp only as a sprite, and
// b.bmp as a palette or a screen. Rows that cannot be chosen come after all the others, which is
// why c.bmp follows e.mas in the first listing.
TEST_F(Browser, JudgesPicturesBySizeAndDepth) {
    make_file("files/a.bmp", bitmap_header(16, 16, 24));
    make_file("files/b.bmp", bitmap_header(320, 200, 8));
    make_file("files/c.bmp", bitmap_header(32, 40, 4));
    make_file("files/d.bmp", "Not a picture");
    make_file("files/e.mas", hex_bytes("FD D9 9E 01 01 07 06"));
    make_file("files/f.mas", "Wrong");
    EXPECT_THAT(
        listing(BrowseKind::MasterPalette),
        ElementsAre("a.bmp: 16*16 pixels, 24-bit color", "b.bmp: 8-bit color BMP", "e.mas: MAS format (alternate)",
                    "!c.bmp: 4-bit color BMP", "!f.mas: Not a valid MAS file"));
    using testing::StartsWith;
    EXPECT_THAT(listing(BrowseKind::SpriteBitmap), ElementsAre(StartsWith("c"), StartsWith("!a"), StartsWith("!b")));
    EXPECT_THAT(listing(BrowseKind::ScreenBitmap), ElementsAre(StartsWith("b"), StartsWith("!a"), StartsWith("!c")));
}

TEST_F(Browser, JudgesMusicByHeaderAndEffectsBySize) {
    make_file("files/a.bam", bam_song({60}));
    make_file("files/b.mid", "Wrong");
    // The limit of 500 kB is 500 * 1024 = 512000 bytes. A file of exactly that size is still a
    // sound effect, one byte more is refused, and as music the larger one can be chosen all the
    // same.
    make_file("files/c.mp3", std::string(512000, 'x'));
    make_file("files/d.mp3", std::string(512001, 'x'));
    make_file("files/e.wav", wav_beep());
    EXPECT_THAT(listing(BrowseKind::Music),
                ElementsAre("a.bam: ", "c.mp3: Cannot preview MP3, try importing", testing::StartsWith("d.mp3"),
                            "!b.mid: Not a valid music file"));
    EXPECT_THAT(listing(BrowseKind::BamMusic, "*.mid"), ElementsAre("!b.mid: b.mid is not a valid BAM file"));
    EXPECT_THAT(listing(BrowseKind::SoundEffect), ElementsAre("c.mp3: Cannot preview MP3, try importing",
                                                              "e.wav: ", "!d.mp3: File is too large (limit 500kB)"));
}

TEST_F(Browser, NamesTreeDocumentsByTheirRoot) {
    // The last document has an empty root, so only its file name can mark it as a slice
    // collection.
    for (const auto& [name, root] : {std::pair{"a.rsav", "rsav"}, {"b.reld", "npcs"}, {"slicetree_0.reld", ""}}) {
        reload::serializebin(files + name, *reload::createdocument(root));
    }
    // The right first four bytes with no document behind them give another message than a wrong
    // header does.
    make_file("files/c.slice", "RELD");
    make_file("files/d.editor", "Wrong");
    EXPECT_THAT(listing(BrowseKind::ReloadDocument),
                ElementsAre("a.rsav: ZYRKANTE Save-game", "b.reld: RELOAD document (npcs)",
                            "slicetree_0.reld: Saved slice collection", "!c.slice: Reload document not loadable.",
                            "!d.editor: Has no RELOAD file header."));
}

TEST_F(Browser, ListsTheRootOnceAboveThePathAndAloneWithoutOne) {
    // Reads the tree itself, because listing() leaves out the rows of the path that matter here.
    const auto rows_of = [](const std::string& folder) {
        BrowseMenuState br{.nowdir = folder, .special = BrowseKind::Any, .fmask = "*"};
        build_listing(br);
        std::vector<std::pair<BrowseEntryKind, std::string>> rows;
        for (const BrowseMenuEntry& row : br.tree) rows.emplace_back(row.kind, row.caption);
        return rows;
    };
    using Row = std::pair<BrowseEntryKind, std::string>;
    const auto files_rows = rows_of(files);
    ASSERT_GE(files_rows.size(), 2U);
    EXPECT_EQ(files_rows.front(), (Row{BrowseEntryKind::Root, "/"}));
    EXPECT_EQ(std::ranges::count(files_rows, "/", &Row::second), 1);
    EXPECT_EQ(rows_of("/").front(), (Row{BrowseEntryKind::Root, "/"}));
    // A folder that does not exist still offers one row, of another kind than Root, from which the
    // user can go on.
    EXPECT_THAT(rows_of("no/such/"), ElementsAre(Row{BrowseEntryKind::Drive, "/"}));
}

TEST_F(Browser, WalksFoldersAndJumpsToAnInitial) {
    make_file("files/My Documents/deep/a.rpg");
    GameBuilder().title("Quest", "All about it").write_archive("files/My Documents/deep/q.rpg");
    // Into "My Documents", into "deep", back up and in again. Then "q" moves from a.rpg to the
    // game titled "Quest", whose description appears in the status line.
    screen.press(Key::Enter).press(Key::Enter).press(Key::Backspace).press(Key::Enter).type("q").idle(2);
    screen.then([&] { EXPECT_TRUE(screen.shows("All about it")); }).press(Key::Enter);
    std::string folder = files;
    EXPECT_EQ(browse_games(folder), files + "My Documents/deep/q.rpg");
    EXPECT_EQ(folder, files + "My Documents/deep/");

    // The row above "deep/" stands for the whole path down to the documents.
    screen.press(Key::Up, 2).press(Key::Enter).press(Key::Esc);
    EXPECT_EQ(browse_games(folder), "");
    // Esc gives up the choice of a file but not the walk: the folder is still the one reached with
    // Enter.
    EXPECT_EQ(folder, files + "My Documents/");

    // Home goes to the row of the root and Enter opens it. Backspace has no parent to go to there,
    // so the folder stays "/".
    screen.press(Key::F5).press(Key::Home).press(Key::Enter).press(Key::Backspace).press(Key::Esc);
    browse_games(folder);
    EXPECT_EQ(folder, "/");
}

// The first browse remembers the folder that it started in until the program ends.
TEST_F(Browser, FadesInShowsHiddenFilesOnRequestAndRemembersItsFolder) {
    // That memory belongs to the process, so a browse in an earlier test would already have
    // settled it.
    if (!in_a_run_of_its_own()) return;
    make_file("files/.secret.rpg");
    std::string no_folder;
    screen.idle(2).press(Key::Enter).press(Key::Esc);
    browse_games(no_folder, 1);
    EXPECT_TRUE(fadestate);

    // Without Ctrl+H a name that begins with a dot is not listed, and Enter could not choose the
    // file.
    screen.chord({Key::Ctrl, Key::H}).press(Key::Enter);
    EXPECT_EQ(browse_games(no_folder), files + ".secret.rpg");
}

}  // namespace
}  // namespace zyr
