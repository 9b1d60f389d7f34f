#include "foundation/locations.h"

#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "foundation/datetime.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/rounding.h"

namespace zyr {

namespace {

std::string temporary_folder_name() {
    const DateTime now = local_time();
    return fmt::format("zyrkante{:04}{:02}{:02}{:02}{:02}{:02}.{}.tmp/", now.year, now.month, now.day, now.hour,
                       now.minute, now.second, round_to_int(unseeded_random_fraction() * 1000));
}

// The name is easy to guess, so a folder that is already there may be someone else's and is never used.
std::optional<std::string> make_private_folder_in(std::string_view base) {
    constexpr int Attempts = 1000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::string folder = absolute_path(join_path(base, temporary_folder_name()));
        if (mkdir(folder.c_str(), S_IRWXU) == 0) return folder;
        if (errno != EEXIST) break;
    }
    return std::nullopt;
}

}  // namespace

std::string environment_variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string current_folder() {
    std::array<char, PATH_MAX> path{};
    return getcwd(path.data(), path.size()) ? path.data() : "";
}

bool change_folder(std::string_view folder) {
    return chdir(existing_spelling(folder).c_str()) == 0;
}

std::string program_path() {
    std::array<char, PATH_MAX> path{};
    return realpath("/proc/self/exe", path.data()) ? path.data() : "";
}

std::string program_folder() {
    return trimfilename(program_path());
}

void set_homedir() {
    const std::string home = environment_variable("HOME");
    const std::string documents = existing_spelling(join_path(home, "Documents"));
    homedir = isdir(documents) ? documents : home;
}

std::string acquiretempdir() {
    for (const std::string& base : {environment_variable("TMPDIR"), environment_variable("TEMP"),
                                    environment_variable("TMP"), std::string(P_tmpdir), program_folder()}) {
        if (!diriswriteable(base)) continue;
        if (const auto folder = make_private_folder_in(base)) return *folder;
    }
    fatalerror("Unable to find any writable temp dir");
}

std::string finddatafile(std::string_view filename) {
    for (const std::string& folder : {std::string(), data_dir, program_folder()}) {
        std::string path = join_path(folder, filename);
        if (isfile(path)) return path;
    }
    return "";
}

}  // namespace zyr
