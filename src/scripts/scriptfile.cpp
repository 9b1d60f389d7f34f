/*
 * Finds the file of a compiled script, checks it and turns it into a ScriptData whose code is a
 * plain vector of ints. Control runs from read_script_file through open_script_file and
 * read_script, where the header gives the word size that the later sizes and offsets depend on,
 * and ends with a walk over the decoded nodes. Each check that fails goes through refuse(), so a
 * caller who gets nothing knows that the error has been reported.
 */
#include "scripts/scriptfile.h"

#include <fmt/core.h>

#include <new>

#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "scripts/scripterr.h"
#include "scripts/scriptnames.h"
#include "scripts/scripttree.h"

namespace zyr {
namespace {

constexpr int ShortestFile = 10;
constexpr int ShortestHeader = 4;
constexpr int LongestKnownHeader = 12;
constexpr int NewestVersion = 2;
constexpr int MaxVariables = 256;

// The header has grown over the years, and begins with its own length.
struct Header {
    int length = 0;
    int vars = 0;
    int args = UndeclaredArgs;
    int version = 0;
    int string_table = 0;  // In bytes from the start of the file; 0 for none.

    // Versions 1 and 2 use 32-bit words; version 0, which headers shorter than 8 bytes also get,
    // uses 16-bit ones.
    int word_bytes() const { return version >= 1 ? 4 : 2; }
};

Header parse_header(std::string_view bytes) {
    const auto word = [&](int offset) -> int { return load_le<std::int16_t>(bytes, offset); };
    Header header{.length = word(0), .vars = bound(word(2), 0, MaxVariables)};
    if (header.length >= 6) header.args = bound(word(4), 0, header.vars);
    if (header.length >= 8) header.version = word(6);
    if (header.length == 10) header.string_table = word(8);
    if (header.length >= 12) header.string_table = load_le<std::int32_t>(bytes, 8);
    return header;
}

std::vector<int> decode_words(std::string_view bytes, int word_bytes) {
    std::vector<int> words(bytes.size() / word_bytes);
    for (std::size_t index = 0; index < words.size(); ++index) {
        const char* word = &bytes[index * word_bytes];
        words[index] = word_bytes == 2 ? load_le<std::int16_t>(word) : load_le<std::int32_t>(word);
    }
    return words;
}

File open_script_file(int id) {
    const std::string stem = std::to_string(static_cast<unsigned>(id));
    for (const std::string& name :
         {tmpdir + stem + ".zsz", tmpdir + stem + ".zsx", join_path(workingdir, stem + ".zsx")}) {
        if (File file = open_file(name)) return file;
    }
    return {};
}

std::nullopt_t refuse(std::string_view message) {
    scripterr(message, ErrorLevel::Corrupt);
    return std::nullopt;
}

std::optional<ScriptData> read_script(File& file, int id) {
    const std::int64_t length = file.size();
    if (length < ShortestFile) return refuse(fmt::format("script {} corrupt ({} bytes)", id, length));

    const Header header = parse_header(file.read_string(LongestKnownHeader));
    // The length is a signed word, so this turns away negative ones too. Past this point the code
    // cannot have a negative size.
    if (header.length < ShortestHeader || header.length > length) {
        return refuse(fmt::format("script {} is corrupt (header length {})", id, header.length));
    }
    if (header.version > NewestVersion) return refuse(fmt::format("script {} is in an unsupported format", id));

    // Turns a byte offset in the file into a word index in the code, counted from the end of the
    // header: with a 12-byte header and 4-byte words, byte 52 is word 10. Bytes left over at the
    // end that fill no word are dropped.
    const auto word_at_byte = [&](std::int64_t offset) { return (offset - header.length) / header.word_bytes(); };
    const std::int64_t size = word_at_byte(length);
    if (size > ScriptMemoryBudget) {
        // The quotient is rounded down, so 99 is taken off instead of 100: a script barely too
        // large is reported as 1% over and not 0%, and one of 1.5 times the budget as 51%.
        return refuse(fmt::format("Script {} exceeds maximum size by {}%", id, size * 100 / ScriptMemoryBudget - 99));
    }
    const std::int64_t strtable = header.string_table == 0 ? 0 : word_at_byte(header.string_table);
    // An offset equal to the size is allowed and means an empty table.
    if (strtable < 0 || strtable > size) return refuse(fmt::format("Script {} corrupt; bad string table offset", id));

    file.seek(header.length);
    const std::string bytes = file.read_string(size * header.word_bytes());
    if (std::ssize(bytes) < size * header.word_bytes()) {
        return refuse(fmt::format("script {} corrupt ({} bytes)", id, file.tell()));
    }
    // The checksum covers the code but not the header; the word size is added because the same
    // bytes decode differently at the other width.
    return ScriptData{.id = id,
                      .code = decode_words(bytes, header.word_bytes()),
                      .vars = header.vars,
                      .args = header.args,
                      .strtable = static_cast<int>(strtable),
                      .checksum = std::hash<std::string>{}(bytes) + header.word_bytes()};
}

// A node that contains itself would nest without end as it runs. A branch that two parents share is no such loop, and
// is left to run: the evaluators count the nodes that they enter, so that even code whose branches double at every
// level lets the window be looked at.
std::optional<ScriptData> refuse_unless_tree(std::optional<ScriptData> script) {
    if (!script) return script;
    const std::optional<int> loop = node_inside_itself(script->code);
    if (!loop) return script;
    return refuse(fmt::format("script {} corrupt: node {} lies inside itself", scriptname(script->id), *loop));
}

}  // namespace

std::optional<ScriptData> read_script_file(int id) {
    File file = open_script_file(id);
    if (!file) return refuse(fmt::format("script id {} does not exist", id));
    try {
        return refuse_unless_tree(read_script(file, id));
    } catch (const std::bad_alloc&) {
        return refuse("Could not allocate memory to load script");
    }
}

}  // namespace zyr
