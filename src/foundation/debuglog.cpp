#include "foundation/debuglog.h"

#include <cerrno>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

std::string log_dir;
bool importantdebug = false;
std::string lastlogfile;

namespace {

constexpr std::int64_t LogCap = 2 * 1024 * 1024;
constexpr std::int64_t ArchiveSize = 128 * 1024;
constexpr int LowestImportantLevel = 2;
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view ArchiveSeparator = "\r\n \\....----~~~~````\\\r\n";

bool warned_of_cap = false;

OwnName log_path() {
    return OwnName(log_dir + std::string(LogFileName));
}

// The file's last `count` bytes, less the line in which they begin.
std::string tail_from_whole_line(File& file, std::int64_t count) {
    file.seek(file.size() - count);
    const std::string tail = file.read_string(count);
    const std::size_t line_end = tail.find('\n');
    return line_end == std::string::npos ? "" : tail.substr(line_end + 1);
}

// Only a file of the player's own is read into the archive, so that nothing put in the place of the log or of the
// archive, such as a link to a private file, is copied into it.
bool append_to_archive(File& log) {
    const OwnName archive_path(log_dir + std::string(LogArchiveFileName));
    File archive = open_own_file(archive_path);
    const std::int64_t log_size = log.size();

    std::string text = tail_from_whole_line(archive, bound<std::int64_t>(ArchiveSize - log_size, 0, archive.size()));
    text += ArchiveSeparator;
    text += log_size > ArchiveSize ? tail_from_whole_line(log, ArchiveSize) : log.read_string(log_size);

    remove_own_file(archive_path);
    File written = open_own_file(archive_path, OpenMode::New);
    return written.write(text) && written.close();
}

void append_to_log(std::string_view line) {
    File log = open_own_file(log_path(), OpenMode::Append);
    if (!log) return;
    const bool over_cap = log.size() > LogCap;
    if (over_cap && warned_of_cap) return;
    warned_of_cap = over_cap;
    if (over_cap) line = "too much debug() output, not printing any more messages";
    log.write(std::string(line).append(LineEnd));
}

}  // namespace

void start_new_debug() {
    const OwnName path = log_path();
    if (absolute_path(path.path()) == lastlogfile) {
        importantdebug = true;  // It goes on growing, and still holds what it was kept for.
        return;
    }
    File log = open_own_file(path);
    if (!log) {
        // What stands under the log's name, such as a link, is not a log of ours, and is never followed.
        if (!is_taken(path) || is_own_folder(path)) return;
        remove_own_file(path);
        debug("Removed {}, which was not a log of this player's", path.path());
        return;
    }
    if (append_to_archive(log)) {
        remove_own_file(path);
    } else {
        importantdebug = true;  // The log is still the only copy of an earlier run's errors.
    }
}

void end_debug() {
    if (importantdebug) {
        lastlogfile = absolute_path(log_path().path());
    } else {
        remove_own_file(log_path());
    }
    importantdebug = false;
}

void debug(std::string_view line) {
    importantdebug = true;
    debuginfo(line);
}

void debuginfo(std::string_view line) {
    const int error_being_reported = errno;
    append_to_log(line);
    errno = error_being_reported;
}

void debugc(std::string_view line, int errorlevel) {
    if (errorlevel >= LowestImportantLevel) importantdebug = true;
    debuginfo(line);
}

}  // namespace zyr
