// The names of scripts and commands, for error messages and the debugger.
#pragma once

#include <optional>
#include <string>

namespace zyr {

// The game's name for the command, or the built-in one, or "cmd" and the id.
std::string commandname(int id);

// "[none]" for 0 and "[id 123]" for a script that is not listed. With a trigger table, `id` may be a trigger number.
std::string scriptname(int id, int trigger_table = 0);
// Empties the caches of commandname() and scriptname(), as at the start of the program.
void forget_script_names();

// A record of the list of scripts, or of a trigger table, where id 0 is a script that was never imported.
struct NamedScript {
    int id = 0;
    std::string name;
};

// Nothing when the table has no record for that trigger number. A missing table is logged if `expectfile`.
std::optional<NamedScript> read_trigger(int trigger, int table, bool expectfile);

}  // namespace zyr
