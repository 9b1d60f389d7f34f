#include "foundation/debuglog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/ownership.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

std::string log_dir;
bool log_on_standard_error = false;
bool importantdebug = false;
std::string lastlogfile;

namespace {

constexpr std::int64_t LogCap = 2 * 1024 * 1024;
constexpr std::int64_t ArchiveSize = 128 * 1024;
constexpr int LowestImportantLevel = 2;
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view ArchiveSeparator = "\r\n \\....----~~~~````\\\r\n";

// The log that this run writes to, held open from its first report until the log ends or moves, so that a report
// costs one write and a look at the file. It is opened again once its name no longer leads to it.
File held_log;
// The log has reached its cap and says so: later reports are dropped unread, and no file is opened for them.
bool warned_of_cap = false;

OwnName log_path() {
    return OwnName(log_dir + std::string(LogFileName));
}

// The log's folder, opened for one piece of work, such as cutting the log into the archive, so that all of it is done
// in the folder that was looked at. None where another user controls what stands in it, since they may have put a
// file of the user's there under the log's names: then the log goes to standard error alone.
struct LogFolder {
    Location place;
    int descriptor() const { return place.folder; }
    explicit operator bool() const { return static_cast<bool>(place); }
};
bool log_folder_is_shared = false;  // Found so since the log began: its reports go to standard error.
bool log_is_another_users = false;  // What stands under the log's name is; while it does, reports go to standard error.
std::optional<LogFolder> open_log_folder() {
    if (log_on_standard_error) return std::nullopt;
    LogFolder folder{locate_folder(log_dir.empty() ? "." : log_dir)};
    if (!folder) return std::nullopt;
    if (is_shared_folder(folder.descriptor())) {
        log_folder_is_shared = true;
        return std::nullopt;
    }
    return folder;
}

std::string shown(std::string_view name) {
    return log_dir + std::string(name);
}

// Another user's file under an own name, such as a log left writable in a shared folder, is never the player's.
bool belongs_to_another_user(const LogFolder& folder, std::string_view name) {
    struct stat status {};
    return fstatat(folder.descriptor(), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           status.st_uid != geteuid();
}

File open_in(const LogFolder& folder, std::string_view name, OpenMode mode = OpenMode::Read) {
    return open_own_file_at(folder.descriptor(), name, shown(name), mode);
}

void remove_in(const LogFolder& folder, std::string_view name) {
    unlink_unless_folder(folder.descriptor(), std::string(name), shown(name));
}

// Removed by name while it is held, as by the next run or by the user.
bool is_removed(const File& file) {
    struct stat status {};
    return fstat(file.descriptor(), &status) != 0 || status.st_nlink == 0;
}

// The open refuses another user's file, with a line in the log; here it is not even tried, so that each report does
// not try again.
File& current_log() {
    if (held_log && !is_removed(held_log)) return held_log;
    held_log.close();
    const std::optional<LogFolder> folder = open_log_folder();
    log_is_another_users = folder && belongs_to_another_user(*folder, LogFileName);
    if (folder && !log_is_another_users) held_log = open_in(*folder, LogFileName, OpenMode::Append);
    return held_log;
}

// In one write, so that a crash loses no report made before it. It goes around File::write(), which counts a failure
// as one of the program's failed files: a log that cannot be written must fail no work that compares
// failed_file_count() before and after.
void write_report(const File& log, std::string_view report) {
    TEMP_FAILURE_RETRY(::write(log.descriptor(), report.data(), report.size()));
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
bool append_to_archive(const LogFolder& folder, File& log) {
    if (belongs_to_another_user(folder, LogArchiveFileName)) return false;
    File archive = open_in(folder, LogArchiveFileName);
    const std::int64_t log_size = log.size();

    std::string text = tail_from_whole_line(archive, bound<std::int64_t>(ArchiveSize - log_size, 0, archive.size()));
    text += ArchiveSeparator;
    text += log_size > ArchiveSize ? tail_from_whole_line(log, ArchiveSize) : log.read_string(log_size);

    remove_in(folder, LogArchiveFileName);
    File written = open_in(folder, LogArchiveFileName, OpenMode::New);
    return written.write(text) && written.close();
}

void append_to_log(std::string_view line) {
    if (warned_of_cap) return;
    const File& log = current_log();
    if (log_on_standard_error || log_folder_is_shared || log_is_another_users) {
        TEMP_FAILURE_RETRY(::write(STDERR_FILENO, std::string(line).append("\n").data(), line.size() + 1));
        return;
    }
    if (!log) return;
    warned_of_cap = log.size() > LogCap;
    if (warned_of_cap) line = "too much debug() output, not printing any more messages";
    write_report(log, std::string(line).append(LineEnd));
}

}  // namespace

void start_new_debug() {
    held_log.close();
    const OwnName path = log_path();
    if (absolute_path(path.path()) == lastlogfile) {
        importantdebug = true;  // It goes on growing, and still holds what it was kept for.
        return;
    }
    warned_of_cap = false;
    log_folder_is_shared = false;
    log_is_another_users = false;
    const std::optional<LogFolder> folder = open_log_folder();
    // Left as it is: neither read, removed nor written to.
    if (!folder || belongs_to_another_user(*folder, LogFileName)) return;
    File log = open_in(*folder, LogFileName);
    if (!log) {
        // What stands under the log's name, such as a link, is not a log of ours, and is never followed.
        struct stat status {};
        if (fstatat(folder->descriptor(), std::string(LogFileName).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            S_ISDIR(status.st_mode)) {
            return;
        }
        remove_in(*folder, LogFileName);
        debug("Removed {}, which was not a log of this player's", path.path());
        return;
    }
    if (append_to_archive(*folder, log)) {
        remove_in(*folder, LogFileName);
    } else {
        importantdebug = true;  // The log is still the only copy of an earlier run's errors.
    }
}

void end_debug() {
    held_log.close();
    if (importantdebug) {
        lastlogfile = absolute_path(log_path().path());
    } else if (const std::optional<LogFolder> folder = open_log_folder();
               folder && !belongs_to_another_user(*folder, LogFileName)) {
        remove_in(*folder, LogFileName);
    }
    importantdebug = false;
}

bool can_keep_log_in(std::string_view folder) {
    const LogFolder place{locate_folder(folder)};
    return place && !is_shared_folder(place.descriptor()) && !belongs_to_another_user(place, LogFileName) &&
           faccessat(place.descriptor(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

void forget_log() {
    held_log.close();
    log_dir.clear();
    log_on_standard_error = false;
    log_folder_is_shared = false;
    log_is_another_users = false;
    importantdebug = false;
    lastlogfile.clear();
    warned_of_cap = false;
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
