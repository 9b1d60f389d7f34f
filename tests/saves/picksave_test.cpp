/*
 * Drives the slot chooser with scripted keys and checks the choice it returns and the pictures it
 * shows on the way. The keys must be queued before picksave() is called, since it does not return
 * until a choice is made. What is on the screen meanwhile is therefore looked at from inside the
 * script.
 */
#include "saves/picksave.h"

#include "saves/savedgame.h"

namespace zyr {
namespace {

int pick(RunningGame& game, PickMode mode, const std::vector<Key>& keys) {
    game.screen.leisurely();
    for (const Key key : keys) game.screen.press(key);
    const int choice = picksave(mode);
    // A key left over would mean that the chooser closed too early.
    EXPECT_TRUE(game.screen.script_finished());
    return choice;
}

TEST(SlotChooser, IsNotShownWithNothingToLoad) {
    auto game = two_map_game().start();
    savegame(QuickSaveSlot);
    const int pages = game.screen.pages_shown();
    EXPECT_EQ(picksave(PickMode::Load), PickedNewGame);
    EXPECT_EQ(game.screen.pages_shown(), pages);
}

TEST(SlotChooser, LoadsOnlyAUsedSlot) {
    using enum Key;
    auto game = two_map_game().start();
    savegame(3);
    // Slot 0 is empty, so Enter there does nothing; the first Up reaches the row above the slots,
    // and the second wraps to slot 3.
    EXPECT_EQ(pick(game, PickMode::Load, {Enter, Up, Up, Enter}), 3);
    EXPECT_EQ(pick(game, PickMode::Load, {Esc}), PickedExit);
    EXPECT_EQ(pick(game, PickMode::Load, {Up, Right, Enter}), PickedExit);
    EXPECT_EQ(pick(game, PickMode::Load, {Up, Right, Left, Enter}), PickedNewGame);
    EXPECT_EQ(pick(game, PickMode::Load, {Up, Right, Up, Enter}), 3);
}

TEST(SlotChooser, ShowsWhatEachSlotHolds) {
    auto game = two_map_game().start();
    state::names[0] = "Ada";
    gam.hero[0].lev = 12;
    savegame(1);
    Picture picture;
    game.screen.leisurely().press(Key::Down).press(Key::Down).press(Key::Enter).idle(2);
    // The first Esc closes the question, the second the chooser.
    game.screen.then([&] { picture = game.screen.shown(); }).press(Key::Esc).press(Key::Esc);
    picksave(PickMode::Save);

    // The letters stand one pixel inside their outline.
    EXPECT_EQ(picture.find_text("Level 12").value().position, (XYPair{15, 79}));
    EXPECT_EQ(picture.find_text("Meadow").value().position, (XYPair{15, 97}));
    EXPECT_EQ(picture.find_text("Replace Old Data?").value().position, (XYPair{65, 54}));
}

TEST(SlotChooser, ShowsADamagedSlotAndAsksBeforeSavingOverIt) {
    using enum Key;
    auto game = two_map_game().start();
    make_file(slot_path(1), "not a saved game");
    Picture picture;
    game.screen.leisurely().press(Down).press(Down).press(Enter).idle(2);
    game.screen.then([&] { picture = game.screen.shown(); }).press(Esc).press(Esc);
    EXPECT_EQ(picksave(PickMode::Save), PickedNewGame);
    EXPECT_TRUE(picture.find_text("Damaged Data"));
    EXPECT_TRUE(picture.find_text("Replace Old Data?"));
    // The question opens on No, so Down is needed before Enter.
    EXPECT_EQ(pick(game, PickMode::Save, {Down, Down, Enter, Down, Enter}), 1);
    EXPECT_EQ(picksave(PickMode::Load), PickedNewGame);  // There is no game in it to load.
}

TEST(SlotChooser, StandsInForTheTitleScreen) {
    auto game = two_map_game().option(GameOption::SkipLoadMenu, false).start();
    game.walk(Key::Right);
    savegame(0);

    bool visible = false;
    game.screen.idle(5).then([&] {
        const auto caption = game.screen.shown().find_text("New Game");
        // A caption whose colour is black in the current palette would mean a screen still faded
        // out.
        visible = caption && game.screen.shown().palette.at(caption->colour) != 0;
    });
    game.screen.press(Key::Enter);
    game.restart();
    EXPECT_TRUE(visible);
    // A new game starts at (0, 0), so this place can only come from slot 0.
    EXPECT_EQ(game.leader_tile(), (XYPair{1, 0}));
}

}  // namespace
}  // namespace zyr
