#include "foundation/lumpfile.h"

#include <algorithm>
#include <bit>
#include <cerrno>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/lumpreader.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {
namespace {

File open_archive(const std::string& archive) {
    File file = open_file(archive);
    if (!file) debug("unlumpfile: {} not readable", archive);
    return file;
}

std::optional<LumpEntry> next_match(LumpReader& reader, std::string_view lower_case_mask) {
    std::optional<LumpEntry> entry = reader.next();
    while (entry && !matchmask(entry->name, lower_case_mask)) entry = reader.next();
    return entry;
}

// Returns what went wrong, or "". The copy is the player's own, in a folder of its own. Most lumps are new there, and
// a new file needs no emptying and no second look at what it is.
std::string extract(File& archive, const LumpEntry& entry, const std::string& folder, const std::string& destination) {
    File file = open_own_file(OwnName(destination), OpenMode::New);
    if (!file && errno == EEXIST) file = open_own_file(OwnName(destination), OpenMode::Write);
    const bool opened = static_cast<bool>(file);
    if (opened && copy_bytes(archive, file, entry.size) && file.close()) return "";
    const int error = errno;
    if (opened) {
        file.close();
        remove_own_file(OwnName(destination));  // Half a lump would pass for a damaged one.
    }
    errno = error;
    if (is_out_of_space(error)) return no_space_message(folder, error);
    return opened ? "could not be written in full" : "not writeable";
}

// False when the archive cannot be read or is damaged, or, with errno set, when a lump could not be written whole: a
// game must not be played with one missing.
bool extract_matching(const std::string& archive, std::string_view mask, const std::string& folder) {
    File file = open_archive(archive);
    if (!file) return false;
    const std::string lower_case_mask = to_lower(mask);
    const bool exact = !mask.empty() && mask.find_first_of("*?") == std::string_view::npos;
    LumpReader reader(file, archive);
    while (const std::optional<LumpEntry> entry = next_match(reader, lower_case_mask)) {
        const std::string destination = join_path(folder, entry->name);
        if (const std::string fault = extract(file, *entry, folder, destination); !fault.empty()) {
            const int error = errno;
            debug("unlumpfile({}): {} {}", archive, destination, fault);
            errno = error;
            return false;
        }
        if (exact) return true;
    }
    return !reader.damaged();
}

bool matches_one(char character, char pattern) {
    return pattern == '?' || pattern == character;
}

// False only if the archive is spoilt; a lump that has to be left out is just logged.
bool append_lump(File& archive, const std::string& name, const std::string& folder) {
    const std::string stored_name = to_upper(name);
    if (!is_lump_name(name)) {
        debug("lumpfiles: bad lump name '{}'", stored_name);
        return true;
    }
    File source = open_file(join_path(folder, name));
    if (!source) {
        debug("failed to open {} for lumping", join_path(folder, stored_name));
        return true;
    }
    const std::int64_t size = source.size();
    std::string head = stored_name + '\0';
    append_le<std::uint32_t>(head, std::rotl(static_cast<std::uint32_t>(size), 16));
    return archive.write(head) && copy_bytes(source, archive, size);
}

void swap_into_place(std::vector<std::string>& names, std::string_view wanted, std::size_t place) {
    const auto is_wanted = [&](const std::string& name) { return equal_ignoring_case(name, wanted); };
    const auto found = std::find_if(names.begin(), names.end(), is_wanted);
    if (found != names.end() && place < names.size()) std::swap(*found, names[place]);
}

}  // namespace

bool unlump(const std::string& archive, const std::string& folder) {
    return extract_matching(archive, "", folder);
}

void unlumpfile(const std::string& archive, std::string_view mask, const std::string& folder) {
    extract_matching(archive, mask, folder);
}

void copylump(const std::string& package, const std::string& lump, const std::string& folder, bool ignore_missing) {
    if (!isdir(package)) return unlumpfile(package, lump, folder);
    const std::string source = join_path(package, lump);
    if (ignore_missing && !isfile(source)) return;
    writeablecopyfile(source, OwnName(folder, lump));
}

bool islumpfile(const std::string& archive, std::string_view mask) {
    File file = open_archive(archive);
    if (!file) return false;
    LumpReader reader(file, archive);
    return next_match(reader, to_lower(mask)).has_value();
}

bool matchmask(std::string_view name, std::string_view mask) {
    if (mask.empty()) return true;
    std::size_t in_name = 0;
    std::size_t in_mask = 0;
    // Where to go on after a mismatch: behind the last star, which then takes one more character.
    std::size_t retry_name = 0;
    std::size_t retry_mask = 0;
    while (in_name < name.size()) {
        if (in_mask < mask.size() && mask[in_mask] == '*') {
            if (++in_mask == mask.size()) return true;
            retry_mask = in_mask;
            retry_name = ++in_name;
        } else if (in_mask < mask.size() && matches_one(name[in_name], mask[in_mask])) {
            ++in_name;
            ++in_mask;
        } else if (retry_mask > 0) {
            in_mask = retry_mask;
            in_name = ++retry_name;
        } else {
            return false;
        }
    }
    return mask.find_first_not_of('*', in_mask) == std::string_view::npos;
}

void lumpfiles(std::span<const std::string> names, const std::string& archive, const std::string& folder) {
    File file = open_file(archive, OpenMode::Write);
    if (!file) return debug("lumpfiles: Could not open file {}", archive);
    const auto append = [&](const std::string& name) { return append_lump(file, name, folder); };
    if (!std::all_of(names.begin(), names.end(), append) || !file.close()) {
        debug("lumpfiles: Could not write file {}", archive);
    }
}

void fixlumporder(std::vector<std::string>& names) {
    swap_into_place(names, "browse.txt", 0);
    swap_into_place(names, "archinym.lmp", 1);
    std::erase_if(names, [](const std::string& name) { return to_lower(name).ends_with(".tmp"); });
}

}  // namespace zyr
