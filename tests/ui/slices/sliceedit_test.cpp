/*
 * Checks the slice editor by playing scripted keys into it. A test queues key presses and checks
 * first and then opens the editor, which consumes the script in its own loop until an Esc closes
 * it; the checks run in between. Other tests call the property rows, the mover or the name list
 * directly. The collection files, the name list and exports land in the working folder, which the
 * fixture points at the current one.
 */
#include "ui/slices/editor/sliceedit.h"

#include <climits>
#include <functional>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "gamedata/general.h"
#include "ui/slices/editor/collections.h"
#include "ui/slices/editor/detail.h"
#include "ui/slices/editor/preview.h"
#include "ui/slices/editor/stringlist.h"
#include "ui/slices/gridslice.h"
#include "ui/slices/slicefiles.h"
#include "ui/slices/slicefixture.h"
#include "ui/slices/spriteslice.h"

namespace zyr {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::StartsWith;

class SliceEditor : public SliceFixture {
protected:
    SliceEditor() { screen.leisurely(); }

    TestScreen& shift(Key key) { return screen.chord({Key::Shift, key}); }
    TestScreen& ctrl(Key key) { return screen.chord({Key::Ctrl, key}); }
    // The question opens with its cursor one line below the yes.
    TestScreen& answer_yes() { return screen.press(Key::Up).press(Key::Enter); }

    // Queued like a key and run inside the editor's loop, so the text is kept as a bare pointer
    // and has to outlive the script. Literals do.
    void expect_shape(const char* shape) {
        screen.idle().then([this, shape] { EXPECT_EQ(shape_of(*root), shape); });
    }
    void expect_text(const char* text) {
        screen.idle(2).then([this, text] { EXPECT_TRUE(screen.shows(text)) << text; });
    }

    // One tick of keys on the property row that begins with `label`.
    void edit_row(Slice& slice, const std::string& label, const std::vector<Key>& keys) {
        MenuState list;
        const PropertyRows rows = slice_edit_detail_refresh(list, slice, names);
        const auto row = std::ranges::find_if(rows.captions, [&](const auto& text) { return text.starts_with(label); });
        // Without a match the index below would lie past the rules. The assertion leaves only this
        // function, and the test goes on.
        ASSERT_NE(row, rows.captions.end()) << label;
        // An empty tick parts these keys from those of the previous call.
        screen.tick();
        screen.tick(keys);
        // Captions and rules run in parallel, so the place of the caption also finds the rule.
        EXPECT_TRUE(slice_edit_detail_keys(rows.rules[row - rows.captions.begin()], slice, *root, names)) << label;
    }

    std::vector<std::string> captions_of(Slice& slice) {
        MenuState list;
        return slice_edit_detail_refresh(list, slice, names).captions;
    }

    static void save_collection(const std::string& filename, SliceType child_type) {
        const OwnedSlice collection = new_detached_slice(SliceType::Container);
        add(child_type, collection.get());
        slicesavetofile(collection.get(), filename);
    }

    ScopedValue<std::string> folder{workingdir, "."};
    // Entry 0 stands for no lookup code and has to be there, which makes the first new name number
    // 1.
    LookupNames names{""};
};

TEST_F(SliceEditor, ABoxIsAddedEditedNamedAndExported) {
    root->set_pos({3, 4});
    screen.press(Key::KeypadPlus).press(Key::Down).press(Key::Enter);
    screen.press(Key::Enter).press(Key::Home).press(Key::Down, 7).press(Key::Right);
    expect_text("Style: 0");
    // Changing the row below turns the colour away from what style 0 had set, so the slice no
    // longer has a style.
    screen.press(Key::Down).press(Key::Right).press(Key::Up);
    expect_text("Style: None");
    // The "#" is not accepted in a name, so "my box" remains.
    screen.press(Key::Up).press(Key::Enter).type("my #box").press(Key::Enter);
    expect_text("Lookup code: 1 my box");
    screen.press(Key::Esc);
    expect_text("Rectangle 0,0(0x0)");
    // The Esc after F4 does not leave the editor: the list is on the screen again, and it takes
    // another Esc to close it.
    screen.press(Key::F2).type("out").press(Key::Enter).press(Key::F4).press(Key::Esc);
    expect_text("my box");
    screen.press(Key::Esc);
    slice_editor(root);

    EXPECT_TRUE(screen.script_finished());
    EXPECT_EQ(root->pos(), (XYPair{3, 4}));
    // The first line is the empty name of code 0.
    EXPECT_EQ(contents_of("slicelookup.txt"), "\nmy box\n");
    const OwnedSlice loaded = new_detached_slice(SliceType::Container);
    ASSERT_TRUE(sliceloadfromfile(loaded.get(), "out.slice"));
    // Style 0 had set the box fill colour, and the one press to the right raised it by one.
    EXPECT_EQ(getrectangleslicedata(lookupslice(1, loaded.get()))->bgcol, to_int(UiColor::BoxFill) + 1);
}

TEST_F(SliceEditor, KeysMoveCopyAndDeleteSlices) {
    add_named('a', root)->set_pos({30, 40});
    Slice* b = add_named('b', root);
    add_named('c', root);
    add_named('d', root);
    // Row 0 is the root, so two steps down reach b.
    screen.press(Key::Down, 2);
    shift(Key::Right);
    expect_shape("a(b)cd");
    // Its new parent stands at 30,40, so b has to move by as much the other way to stay where it
    // was on the screen.
    screen.then([b] { EXPECT_EQ(b->pos(), (XYPair{-30, -40})); });
    screen.press(Key::Left);
    ctrl(Key::C);
    ctrl(Key::Right);
    shift(Key::Left);
    expect_shape("abdc");
    // Moves b behind d. The copy of a, with the b it had as a child, is then pasted in front of
    // the cursor's slice and becomes the one that Delete removes.
    shift(Key::Down);
    ctrl(Key::V);
    expect_shape("ada(b)bc");
    screen.press(Key::Delete);
    answer_yes();
    expect_shape("adbc");
    screen.press(Key::Esc);
    slice_editor(root);
}

TEST_F(SliceEditor, TheListForgetsWhatANestedEditorDeleted) {
    add_named('b', add_named('a', root));
    screen.press(Key::Down).press(Key::F).press(Key::Down).press(Key::Delete);
    // The outer list was built while b existed. Moving down and drawing after the return must not
    // touch the deleted slice.
    answer_yes().press(Key::Esc).press(Key::Down).idle(2).press(Key::Esc);
    slice_editor(root);
    EXPECT_EQ(shape_of(*root), "a");
}

TEST_F(SliceEditor, TheEnginesSlicesAreNeitherDeletedNorCopied) {
    add_named('a', root)->protect = true;
    // b is an ordinary slice, but deleting it would take its special child along, so it is refused
    // like the other two.
    newsliceoftype(SliceType::Text, add_named('b', root), lookupcode::TextboxText);
    for (int row = 1; row <= 3; ++row) {
        screen.press(Key::Down).press(Key::Delete);
        expect_text("Can't delete special slices!");
        screen.press(Key::Esc);
    }
    ctrl(Key::C);
    expect_text("Can't copy special slices!");
    screen.press(Key::Esc, 2);
    slice_editor(root);
}

TEST_F(SliceEditor, CollectionsAreSavedOnEverySwitch) {
    save_collection("slicetree_0.reld", SliceType::Text);
    save_collection("slicetree_0_1.reld", SliceType::Grid);
    expect_text("Text 0,0");
    // Opening a collection from a file without a collection number leaves that file alone at
    // first; it is replaced by slicetree_0_0.reld when the collection is saved.
    screen.then([] { EXPECT_TRUE(isfile("slicetree_0.reld")); }).press(Key::Down).press(Key::Right);
    expect_text("Grid 0,0");
    screen.press(Key::Down).press(Key::Delete);
    // Collection 1 has become empty, so leaving it removes its file, while collection 2 gets one
    // through its new slice.
    answer_yes().press(Key::Right).press(Key::Equals).press(Key::Enter).press(Key::Esc);
    slice_editor();
    EXPECT_THAT(findfiles(".", "*.reld"), ElementsAre("slicetree_0_0.reld", "slicetree_0_2.reld"));
}

TEST_F(SliceEditor, ARefusedCollectionIsLeftAsItIs) {
    save_collection("slicetree_0_1.reld", SliceType::Map);
    const std::string special = contents_of("slicetree_0_1.reld");
    make_file("slicetree_0_32767.reld", "damaged");
    screen.press(Key::Down).press(Key::Right).press(Key::Esc);
    expect_text("Map 0,0");
    // Esc leads back to collection 0, and Left from there goes round to 32767. As that file cannot
    // be read, the editor stays at 0.
    screen.press(Key::Esc).press(Key::Left);
    expect_text("Couldn't read");
    screen.press(Key::Esc);
    expect_text("Slice Collection 0 ");
    screen.press(Key::Esc);
    slice_editor();
    EXPECT_EQ(contents_of("slicetree_0_1.reld"), special);
    EXPECT_EQ(contents_of("slicetree_0_32767.reld"), "damaged");
}

TEST_F(SliceEditor, AnUnreadableFirstCollectionOpensEmptyAndIsKept) {
    make_file("slicetree_0_0.reld", "damaged");
    save_collection("slicetree_0_1.reld", SliceType::Grid);
    expect_text("Couldn't read");
    screen.press(Key::Esc);
    expect_text("Slice Collection 0 ");
    screen.press(Key::Down).press(Key::Right);
    expect_text("Grid 0,0");
    screen.press(Key::Left);
    expect_text("Couldn't read");
    screen.press(Key::Esc, 2);
    slice_editor();
    EXPECT_TRUE(screen.script_finished());
    // The collection is shown empty, and leaving an empty one normally removes its file. One that
    // could not be read must be neither removed nor overwritten.
    EXPECT_EQ(contents_of("slicetree_0_0.reld"), "damaged");
    EXPECT_TRUE(isfile("slicetree_0_1.reld"));
}

TEST_F(SliceEditor, TheRowsFollowTheSlice) {
    Slice& slice = *add(SliceType::Container, root);
    // An edge without a name is shown as its number.
    slice.alignvert = SliceEdge{-7};
    EXPECT_EQ(captions_of(slice).size(), 22U);
    EXPECT_THAT(captions_of(slice), Contains("Align vert. with: -7"));
    edit_row(slice, "Fill Parent", {Key::Space});
    // A filled slice takes its size from the parent, and four rows go.
    EXPECT_EQ(captions_of(slice).size(), 18U);
    edit_row(slice, "Slice type", {Key::Right});
    edit_row(slice, "Translucency", {Key::Right});
    EXPECT_EQ(captions_of(slice)[12], "Fuzziness: 50%");

    replaceslicetype(&slice, SliceType::Text);
    edit_row(slice, "Text", {Key::Space});
    // One space is one character of 8x10 pixels.
    EXPECT_EQ(slice.size(), (XYPair{8, 10}));

    replaceslicetype(&slice, SliceType::Sprite);
    changespriteslice(&slice, {.record = 5, .frame = 7});
    // Three backdrops mean that the highest is number 2. Changing the type brings record 5 down to
    // that and frame 7 to 0, and a backdrop has no palette row.
    const ScopedValue backdrops(state::gen[sprite_sizes[SpriteKind::Backdrop].genmax], 3);
    edit_row(slice, "Sprite Type", {Key::Left});
    EXPECT_THAT(captions_of(slice), testing::IsSupersetOf({"Sprite Number: 2", "Sprite Frame: 0"}));
    EXPECT_THAT(captions_of(slice), testing::Not(Contains(StartsWith("Sprite Palette"))));
}

TEST_F(SliceEditor, TheMoverFollowsHeldArrows) {
    Slice& slice = *add(SliceType::Container, root);
    // With Shift an arrow moves 10 a tick, without it 1: three ticks give 30, two give -2.
    screen.hold({Key::Shift, Key::Right}, 3).hold(Key::Up, 2).press(Key::Enter);
    slice_editor_xy(slice.width, slice.height, slice, *root);
    EXPECT_EQ(slice.size(), (XYPair{30, -2}));
}

TEST_F(SliceEditor, ThePropertyScreensActOnTheKeysOfTheirFirstFrame) {
    Slice& slice = *add(SliceType::Container, root);
    SliceEditState ses;
    const std::function<void()> screens[] = {
        [&] { slice_edit_detail(&slice, ses, *root, names); },
        [&] { slice_editor_xy(slice.x, slice.y, slice, *root); },
        [&] { EXPECT_EQ(slice_edit_detail_browse_slicetype(SliceType::Text), std::nullopt); },
        [&] { EXPECT_EQ(edit_slice_lookup_codes(names, 0), 0); },
    };
    // Without pauses the Esc comes on the very first tick. The low patience makes a screen that
    // misses it fail soon instead of waiting on.
    screen.leisurely(0).set_patience(3);
    for (const auto& open : screens) {
        const int before = screen.ticks_played();
        screen.press(Key::Esc);
        EXPECT_NO_THROW(open());
        // More than one tick would mean that the screen drew once before it looked at the keys.
        EXPECT_EQ(screen.ticks_played(), before + 1);
    }
}

TEST_F(SliceEditor, NamesAreNotWrittenIntoTheEditorsFolder) {
    const ScopedValue linked(running_as_slave, true);
    screen.type("a").press(Key::Esc);
    // The code handed in, 500, has no name and comes back unchanged.
    EXPECT_EQ(edit_slice_lookup_codes(names, 500), 500);
    EXPECT_THAT(names, ElementsAre("", "a"));
    EXPECT_FALSE(isfile("slicelookup.txt"));
}

TEST_F(SliceEditor, TheAntsMarchOverASliceOfAnySize) {
    Slice* grid = add(SliceType::Grid, root, {0, 0, INT_MAX, INT_MAX});
    // Each column is INT_MAX / (INT_MAX / 10) = 10 pixels wide, so a line runs at x 10 and none at
    // 11. Drawing must stay within the page, as there are over 200 million columns.
    changegridslice(grid, {.cols = INT_MAX / 10});
    std::vector<int> lit_rows;
    for (int frame = 0; frame < 3; ++frame) {
        draw_slice_preview(*root, grid, Page);
        for (int y = 30; y < 33; ++y) {
            if (pixel(10, y) == uilook[UiColor::Text]) lit_rows.push_back(y);
            EXPECT_EQ(pixel(11, y), 0);
        }
    }
    // Each of three frames lights a different row, so the pattern moves by one and repeats after
    // three. The order depends on where it starts.
    EXPECT_THAT(lit_rows, testing::UnorderedElementsAre(30, 31, 32));
}

TEST(StringList, AnyBytesSurvive) {
    // Newlines, backslashes and control bytes must not break the format of one string per line.
    const std::vector<std::string> list{"", "two\nlines\\", "\x07"};
    save_string_list(list, "list.txt");
    EXPECT_EQ(load_string_list("list.txt"), list);
    // A missing file still gives entry 0, the empty string.
    EXPECT_THAT(load_string_list("missing.txt"), ElementsAre(""));
}

}  // namespace
}  // namespace zyr
