#include "scripts/commands/library.h"

namespace zyr {
namespace {

void register_game_commands() {}

void register_slice_commands() {}

}  // namespace

void register_script_commands() {
    register_game_commands();
    register_slice_commands();
}

}  // namespace zyr
