/*
 * Turns the numbers of commands, scripts and triggers into names to show to people, and keeps the
 * names it finds in two caches. commandname and scriptname ask their cache first and go to the
 * files of the game only on a miss. Both fall back to a text made from the number when no name is
 * found. read_trigger goes past the caches and reads its record each time.
 */
#include "scripts/scriptnames.h"

#include <fmt/core.h>

#include <array>

#include "foundation/containers.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "gamedata/wordbuffer.h"
#include "scripts/builtinnames.h"
#include "scripts/runscript.h"

namespace zyr {
namespace {

// The id, and then the name.
constexpr int ScriptRecordWords = 20;
using ScriptRecord = std::array<int, ScriptRecordWords>;

NamedScript parse_script_record(const ScriptRecord& record) {
    constexpr int LongestName = 36;
    return {record[0], readbinstring(record, 1, LongestName)};
}

// "commands.bin" begins with the offset of its table, its version and the table's length. The table holds the offset of
// each command's record: a word that is not ours, the length of the name, and the name. A game may name a command
// with nothing at all.
std::optional<std::string> games_command_name(int id) {
    constexpr int LongestName = 50;
    File file = open_file(tmpdir + "commands.bin");
    const int table = file.read_le<std::uint16_t>();
    const int version = file.read_le<std::int16_t>();
    const int count = file.read_le<std::int16_t>();
    if (version > 0 || id < 0 || id >= count) return std::nullopt;

    file.seek(table + id * BytesPerWord);
    const int record = file.read_le<std::uint16_t>();
    // An offset of 0 falls back to the built-in name, whereas a record with an empty name is a
    // result that look_up_command keeps.
    if (record == 0) return std::nullopt;
    file.seek(record + BytesPerWord);
    return file.read_string(bound<int>(file.read_le<std::int16_t>(), 0, LongestName));
}

std::string look_up_command(int id) {
    if (std::optional<std::string> name = games_command_name(id)) return *name;
    const std::string_view name = builtin_command_name(id);
    return name.empty() ? fmt::format("cmd{}", id) : std::string(name);
}

std::string look_up_trigger(int trigger, int table) {
    const std::optional<NamedScript> script = read_trigger(trigger, table, false);
    if (!script) return std::to_string(trigger);
    return script->id != 0 ? script->name : "[" + script->name + "]";
}

std::string look_up_script(int id) {
    if (id == 0) return "[none]";
    File list = open_file(join_path(workingdir, "plotscr.lst"));
    // Reads the list from the start until the id matches. A list that could not be opened skips
    // the loop, and the id itself is given.
    for (ScriptRecord record{}; list && loadrecord(record, list, ScriptRecordWords);) {
        if (record[0] == id) return parse_script_record(record).name;
    }
    return fmt::format("[id {}]", id);
}

template <typename LookUp>
std::string cached_name(std::span<IntStrPair> cache, int id, LookUp look_up) {
    std::string name = search_string_cache(cache, id);
    // An empty string stands for a miss, so a command that the game named with nothing is looked
    // up again at each call.
    if (name.empty()) {
        name = look_up();
        add_string_cache(cache, id, name);
    }
    return name;
}

}  // namespace

namespace {

std::array<IntStrPair, 33> command_names;
std::array<IntStrPair, 25> script_names;

}  // namespace

std::string commandname(int id) {
    return cached_name(command_names, id, [&] { return look_up_command(id); });
}

std::string scriptname(int id, int trigger_table) {
    const bool is_trigger = id >= FirstTriggerNumber && trigger_table > 0;
    return cached_name(script_names, id,
                       [&] { return is_trigger ? look_up_trigger(id, trigger_table) : look_up_script(id); });
}

std::optional<NamedScript> read_trigger(int trigger, int table, bool expectfile) {
    ScriptRecord record{};
    const std::string file = join_path(workingdir, fmt::format("lookup{}.bin", table));
    // Records are counted from 0, so FirstTriggerNumber itself is the first record.
    if (!loadrecord(record, file, ScriptRecordWords, trigger - FirstTriggerNumber, expectfile)) return std::nullopt;
    return parse_script_record(record);
}

// The caches are keyed by number, so names from one game would show up in the next unless they are
// emptied in between.
void forget_script_names() {
    command_names = {};
    script_names = {};
}

}  // namespace zyr
