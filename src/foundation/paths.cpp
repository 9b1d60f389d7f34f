/*
 * Cuts and joins paths as text; only absolute_path looks beyond its arguments, for the current
 * folder. Two helpers find where the last component and its extension begin, and the trimming
 * functions cut there. Both separators count when cutting, but join_path, is_entry_name and
 * is_absolute_path look for "/" alone.
 */
#include "foundation/paths.h"

#include <algorithm>

#include "foundation/ownfiles/locations.h"
#include "foundation/util.h"

namespace zyr {

namespace {

constexpr auto NotFound = std::string_view::npos;

// Without a separator, npos + 1 wraps to 0, so the whole text is the last component.
std::size_t last_component_start(std::string_view path) {
    return path.find_last_of(PathSeparators) + 1;
}

std::size_t extension_dot(std::string_view path) {
    // In "a.b/c" the dot is at 1 and the last component starts at 4, so there is no extension. A
    // missing dot gives npos, which passes the test and is returned as NotFound.
    const std::size_t dot = path.rfind('.');
    return dot > last_component_start(path) ? dot : NotFound;
}

}  // namespace

std::string normalize_path(std::string_view filename) {
    std::string path(filename);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && !path.ends_with('/')) path += '/';
    path += name;
    return path;
}

std::string trimpath(std::string_view filename) {
    if (!filename.empty() && PathSeparators.find(filename.back()) != NotFound) filename.remove_suffix(1);
    return std::string(filename.substr(last_component_start(filename)));
}

std::string trimfilename(std::string_view filename) {
    const std::size_t separator = filename.find_last_of(PathSeparators);
    return separator == NotFound ? "" : normalize_path(filename.substr(0, separator));
}

bool is_entry_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == NotFound;
}

std::string trimextension(std::string_view filename) {
    // NotFound as a length takes the whole name.
    return std::string(filename.substr(0, extension_dot(filename)));
}

std::string justextension(std::string_view filename) {
    const std::size_t dot = extension_dot(filename);
    return dot == NotFound ? "" : std::string(filename.substr(dot + 1));
}

std::string get_driveletter(std::string_view /*pathname*/) {
    return "";
}

bool is_absolute_path(std::string_view path) {
    return path.starts_with('/');
}

std::string absolute_path(std::string_view pathname) {
    return is_absolute_path(pathname) ? std::string(pathname) : join_path(current_folder(), pathname);
}

std::string anycase(std::string_view filename) {
    return to_lower(filename);
}

}  // namespace zyr
