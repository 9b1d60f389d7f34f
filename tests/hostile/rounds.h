// Plays numbered, seeded cases that try to break the player, each in a process of its own.
//
// A test run plays a short round. ZYRKANTE_CASES=1000-4999 chooses other cases, and ZYRKANTE_CASES=1234 repeats one.
#pragma once

#include <functional>
#include <iterator>
#include <random>

#include "harness/testgame.h"

namespace zyr {

class Dice {
public:
    explicit Dice(int seed) : engine_(seed) {}

    int below(std::size_t limit) { return limit == 0 ? 0 : static_cast<int>(engine_() % limit); }
    bool one_in(int chances) { return below(chances) == 0; }

    template <typename List>
    const auto& pick(const List& list) {
        return std::data(list)[below(std::size(list))];
    }

private:
    std::mt19937 engine_;
};

enum class EndlessLoops { Fail, Allowed };

// Each case gets an empty current folder. It may end in a fatal error, but fails the test by a crash, by a sanitizer's
// report, by taking too long or too much memory, or by writing outside its folders.
void play_cases(int short_round, const std::function<void(Dice& dice, int number)>& play,
                EndlessLoops endless_loops = EndlessLoops::Fail);

// Presses random keys on whichever screen is open, and ends the case after so many ticks.
void mash_keys(TestScreen& screen, Dice& dice, int ticks);

// Runs frames, and starts the game again whenever it ends.
void play_on(RunningGame& game, int frames);

}  // namespace zyr
