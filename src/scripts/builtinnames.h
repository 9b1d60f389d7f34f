// The names that commands have when the game does not bring its own.
#pragma once

#include <string_view>

namespace zyr {

// Empty for a command that has none.
std::string_view builtin_command_name(int id);

}  // namespace zyr
