/*
 * Turns scripts and triggers into the lumps of a game. Scripts are compiled one to a file in a
 * temporary folder, which is packed into a single lump and then deleted. Names go into fixed-size
 * records of two further lumps, through one shared record writer.
 */
#include "gamekit/scriptlumps.h"

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/lumpfile.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/paths.h"
#include "gamedata/wordbuffer.h"
#include "scripts/runscript.h"

namespace zyr {
namespace {

void store_named_script(const std::string& lump, int record, int id, const std::string& name) {
    constexpr int NameLength = 36;
    std::array<int, 20> words{id};
    writebinstring(name, words, 1, NameLength);
    storerecord(words, join_path(workingdir, lump), words.size(), record);
}

std::string command_name_table(const std::map<CommandId, std::string>& names) {
    constexpr int HeaderWords = 3;
    // The table reaches up to the highest id: ids 0 and 2 give count 3, table words 3 to 5 and a
    // first record at word 6, while id 1 keeps offset 0. The map must not be empty, since the last
    // entry is read here.
    const int count = to_int(names.rbegin()->first) + 1;
    std::vector<int> words = {HeaderWords * BytesPerWord, 0, count};
    words.resize(HeaderWords + count);
    for (const auto& [id, name] : names) {
        const int record = static_cast<int>(words.size());
        const int length = static_cast<int>(name.size());
        words[HeaderWords + to_int(id)] = record * BytesPerWord;
        // The first word of a record stays 0, and the string starts at the one after it.
        words.resize(record + 2 + (length + 1) / BytesPerWord);
        writebinstring(name, words, record + 1, length);
    }
    return words_to_bytes(words);
}

void write_compiled_scripts(const GameScripts& scripts) {
    const std::string folder = workingdir + ".scripts/";
    makedir(folder);
    for (const auto& [id, script] : scripts.by_id) write_file(folder + std::to_string(id) + ".zsz", compile(script));
    if (!scripts.command_names.empty()) write_file(folder + "commands.bin", command_name_table(scripts.command_names));
    lumpfiles(findfiles(folder), game + ".zsp", folder);
    killdir(OwnName(folder));
}

}  // namespace

void write_script_lumps(const GameScripts& scripts) {
    if (!scripts.by_id.empty() || !scripts.command_names.empty()) write_compiled_scripts(scripts);
    int listed = 0;
    for (const auto& [id, script] : scripts.by_id) {
        // Only a named script uses up a record, so the list has no gaps.
        if (!script.name.empty()) store_named_script("plotscr.lst", listed++, id, script.name);
    }
    for (const auto& [number, trigger] : scripts.triggers) {
        store_named_script("lookup1.bin", number - FirstTriggerNumber, trigger.script, trigger.name);
    }
}

}  // namespace zyr
