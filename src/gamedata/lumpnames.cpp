/*
 * Builds lump paths from the `game` and `workingdir` globals and finds a game's archinym and
 * display name. Both name lookups have a fallback for a file that is missing or holds nothing
 * usable. The archinym is checked before use because it becomes part of paths.
 */
#include "gamedata/lumpnames.h"

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

constexpr int FirstThreeDigitMap = 100;
constexpr int MaxDisplayNameLength = 38;

// The archinym begins the path of every lump, so one that names a folder would lead out of the game.
bool is_plain_name(std::string_view name) {
    return !name.empty() && name.find_first_of(PathSeparators) == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

std::string maplumpname(int map, MapLump lump) {
    const char letter = static_cast<char>(lump);
    if (map < FirstThreeDigitMap) return fmt::format("{}.{}{}", game, letter, filenum(map));
    return fmt::format("{}/{}.{}", workingdir, map, letter);
}

std::string filenum(int number) {
    // Pads but does not cut: 7 gives "07" and 123 gives "123".
    return fmt::format("{:02}", number);
}

std::string readarchinym(const std::string& game_folder, const std::string& source_file) {
    const std::string path = join_path(game_folder, "archinym.lmp");
    if (const auto lines = read_lines(path)) {
        if (!lines->empty() && is_plain_name(lines->front())) return to_lower(lines->front());
        debug("{} does not begin with a usable name", path);
    }
    // Reached for an unusable first line as well as for an unreadable file, so both end with the
    // source file's name without folder or extension.
    debuginfo("{} unreadable", path);
    return to_lower(trimextension(trimpath(source_file)));
}

std::string getdisplayname(std::string_view fallback) {
    const auto words = read_words_at(workingdir + "/browse.txt", 0, 1 + MaxDisplayNameLength / BytesPerWord);
    const std::string name = words ? readbinstring(*words, 0, MaxDisplayNameLength) : "";
    return name.empty() ? std::string(fallback) : name;
}

}  // namespace zyr
