/*
 * Puts the sample game together in memory: one GameBuilder takes the title, options and starting
 * place, is handed to each part in turn, and gives up its finished content.
 */
#include "sample/samplegame.h"

#include "sample/contents.h"
#include "sample/paint.h"

namespace zyr {

GameContent sample_game() {
    using namespace sample;
    GameBuilder game;
    game.title("The Moth and the Lantern", "A five-minute tale of Wick Harbour")
        .archinym("lantern")
        .option(GameOption::SkipTitle, false)
        .option(GameOption::SkipLoadMenu, false)
        .option(GameOption::Caterpillar)
        .option(GameOption::PauseInAllBattleMenus)
        .word(Gen::TitleBackdrop, Backdrop::Title)
        .word(Gen::StartMap, Map::Harbour)
        .word(Gen::StartX, StartTile.x)
        .word(Gen::StartY, StartTile.y);

    // The story comes last, as it puts people on the maps.
    for (const auto add :
         {add_palette, add_figures, add_creatures, add_backdrops, add_music, add_maps, add_rules, add_story}) {
        add(game);
    }
    return game.content;
}

}  // namespace zyr
