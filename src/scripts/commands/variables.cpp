// Commands for the numbers that a game keeps: tags, global variables and the general data.

#include <fmt/core.h>

#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/tagstore.h"
#include "scripts/commands/library.h"
#include "scripts/evaluator.h"
#include "scripts/scripterr.h"
#include "state/scriptvalues.h"
#include "state/tags.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

using state::gen;

// Scripts read and write tags, global variables and the general data here, each store having its
// own range check. Reads answer through state::scriptret and leave it alone when the number is out
// of range. Setting a tag does more than store a value, since NPCs may depend on it.
void checktag(Args args) {
    state::scriptret = istag(args[0], false);
}

void settag(Args args) {
    constexpr int FirstTag = 2;
    constexpr int LastTag = 1999;
    if (!in_bound(args[0], FirstTag, LastTag)) return;
    // Taken before the tag changes, for the comparison at the end.
    const int npcs_changed = npcs_changed_by_tags();
    // Without the qualifier, the name would find this handler, which hides the outer function.
    zyr::settag(args[0], args[1] != 0);
    tag_updates();
    // It may have shown or hidden every NPC on the map.
    if (npcs_changed_by_tags() != npcs_changed) note_command_time();
}

bool valid_global(int id, std::string_view verb) {
    if (has_index(state::global, id)) return true;
    // The verb fills two places: "read" and 70000 give "readglobal: Cannot read global 70000. Out
    // of range".
    scripterr(fmt::format("{0}global: Cannot {0} global {1}. Out of range", verb, id), ErrorLevel::BadOperation);
    return false;
}

void readglobal(Args args) {
    if (valid_global(args[0], "read")) state::scriptret = state::global[args[0]];
}

void writeglobal(Args args) {
    if (valid_global(args[0], "write")) state::global[args[0]] = args[1];
}

void readgeneral(Args args) {
    // Unlike a bad global, a bad index here is passed over with no error.
    if (has_index(gen, args[0])) state::scriptret = gen[args[0]];
}

void writegeneral(Args args) {
    if (has_index(gen, args[0])) gen[args[0]] = args[1];
}

template <Gen Word>
void read_word(Args) {
    state::scriptret = gen[Word];
}

void setdeathscript(Args args) {
    // A negative script number is raised to 0.
    gen[Gen::GameOverScript] = large(args[0], 0);
}

constexpr Command VariableCommands[] = {
    {CommandId::CheckTag, checktag},
    {CommandId::SetTag, settag},
    {CommandId::ReadGlobal, readglobal},
    {CommandId::WriteGlobal, writeglobal},
    {CommandId::ReadGeneral, readgeneral},
    {CommandId::WriteGeneral, writegeneral},
    {CommandId::DaysOfPlay, read_word<Gen::PlayDays>},
    {CommandId::HoursOfPlay, read_word<Gen::PlayHours>},
    {CommandId::MinutesOfPlay, read_word<Gen::PlayMinutes>},
    {CommandId::SetDeathScript, setdeathscript},
};

}  // namespace

std::span<const Command> variable_commands() {
    return VariableCommands;
}

}  // namespace zyr
