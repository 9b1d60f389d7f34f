/*
 * Holds the single game record and draws its countdown to the next random battle around 100, with
 * a spread of 60 percent.
 */
#include "state/gamestate.h"

#include "foundation/random.h"

namespace zyr {

GameState state::gam;

void restart_random_battle_countdown() {
    constexpr int UsualCountdown = 100;
    constexpr int SpreadPercent = 60;
    state::gam.random_battle_countdown = range(UsualCountdown, SpreadPercent);
}

}  // namespace zyr
