// Writes the sample game to the archive that its argument names.

#include <fmt/core.h>

#include <cstdlib>
#include <exception>

#include "sample/samplegame.h"

int main(int argc, char** argv) try {
    if (argc != 2) {
        fmt::print(stderr, "usage: write_sample_game FILE.rpg\n");
        return EXIT_FAILURE;
    }
    zyr::write_game_archive(zyr::sample_game(), argv[1]);
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "write_sample_game: {}\n", error.what());
    return EXIT_FAILURE;
}
