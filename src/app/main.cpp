#include <new>
#include <span>

#include "app/game.h"
#include "app/gamechoice.h"
#include "app/gameopening.h"
#include "app/startup.h"
#include "foundation/errors.h"

// The program ends in exitprogram(): with a game that was named at the start, or when the browser is cancelled.
int main(int argc, char** argv) {
    try {
        zyr::start_up(std::span(argv, argc).subspan(argc > 0 ? 1 : 0));
        while (true) {
            zyr::restore_defaults();
            zyr::choose_game();
            zyr::open_game();
            zyr::play_game();
            zyr::reset_game_final_cleanup();
        }
    } catch (const std::bad_alloc&) {
        zyr::out_of_memory();
    }
}
