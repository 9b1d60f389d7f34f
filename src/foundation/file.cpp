#include "foundation/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/replacement.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

namespace slots {
bool (*open_hook)(std::string_view, bool) = [](std::string_view, bool) { return false; };
void (*watched_file_opened)(const File&) = [](const File&) {};
void (*watched_file_written)(const File&) = [](const File&) {};
void (*watched_file_closing)(const File&) = [](const File&) {};
void (*send_lump_modified_msg)(std::string_view) = [](std::string_view) {};
}  // namespace slots

namespace {

constexpr std::int64_t BufferSize = 4096;

std::uint64_t change_count = 0;
std::uint64_t failure_count = 0;
FailedWriteWatch* innermost_watch = nullptr;

enum class NameKind { Given, Own };

int open_flags(OpenMode mode) {
    switch (mode) {
        case OpenMode::Write: return O_WRONLY | O_CREAT | O_TRUNC;
        case OpenMode::ReadWrite: return O_RDWR | O_CREAT;
        case OpenMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
        case OpenMode::New: return O_WRONLY | O_CREAT | O_EXCL;
        case OpenMode::Read: break;
    }
    return O_RDONLY;
}

// A special file never blocks the open, and a link in the place of a file that is written is refused there. A file of
// the player's own is never opened through a link, and is emptied only after the open has checked it. A new file can
// be nothing but a new regular file, so it needs neither.
int open_flags_for(OpenMode mode, NameKind kind) {
    if (mode == OpenMode::New) return open_flags(mode) | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    const int flags = open_flags(mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (kind == NameKind::Own) return (flags | O_NOFOLLOW) & ~O_TRUNC;
    return mode == OpenMode::Read ? flags : flags | O_NOFOLLOW;
}

// A name in a folder that is open, or in the current folder; and the name that is shown for it. Inside a folder that
// the player holds, the name is found through the folder's descriptor.
struct Place {
    Location location;
    std::string_view shown;

    int folder() const { return location.folder; }
    const std::string& name() const { return location.name; }
};

// The name as spelt; a game's name in another case is looked for only where this one is missing.
Place place_of(std::string_view name) {
    return {.location = locate(name), .shown = name};
}

int open_descriptor(const Place& place, OpenMode mode, NameKind kind) {
    if (!place.location) {
        errno = place.location.error;
        return -1;
    }
    const int flags = open_flags_for(mode, kind);
    const std::string& name = place.name();
    if (kind == NameKind::Own || mode == OpenMode::New) {
        return openat(place.folder(), name.c_str(), flags, NewFilePermissions);
    }
    const int existing = openat(place.folder(), name.c_str(), flags & ~O_CREAT);
    if (existing >= 0 || errno != ENOENT) return existing;
    const Location spelt = locate(place.shown, Spelling::AnyCase);
    if (!spelt) {
        errno = spelt.error;
        return -1;
    }
    return openat(spelt.folder, spelt.name.c_str(), flags, NewFilePermissions);
}

std::string_view kind_of_file(mode_t type) {
    if (S_ISDIR(type)) return "a folder";
    if (S_ISFIFO(type)) return "a named pipe";
    if (S_ISSOCK(type)) return "a socket";
    if (S_ISCHR(type) || S_ISBLK(type)) return "a device";
    return "not a regular file";
}

// A pipe without a reader, or a socket, is refused by the open itself.
std::string_view kind_of_file_named(const Place& place) {
    struct stat status {};
    return fstatat(place.folder(), place.name().c_str(), &status, 0) == 0 ? kind_of_file(status.st_mode)
                                                                          : "not a regular file";
}

// The log is itself a file, so a refusal to open the log is not logged again.
void report_refusal(std::string_view name, std::string_view why) {
    static bool reporting = false;
    if (std::exchange(reporting, true)) return;
    debug("Refused to open {}: {}", name, why);
    reporting = false;
}

void report_failed_open(const Place& place, OpenMode mode, NameKind kind) {
    const int error = errno;
    if (error == ELOOP && kind == NameKind::Own) {
        report_refusal(place.shown, "it is a symbolic link, and the player's own files are never used through one");
    } else if (error == ELOOP && mode != OpenMode::Read) {
        report_refusal(place.shown, "it is a symbolic link, and nothing is written through one");
    }
    if (error == ENXIO) report_refusal(place.shown, kind_of_file_named(place));
    errno = error;
}

// Whether the descriptor is a regular file. Anything else is refused with a message, except that a folder, which
// callers often try by name, is only told by errno.
bool is_regular_file(int descriptor, std::string_view name) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return false;
    if (S_ISREG(status.st_mode)) return true;
    if (!S_ISDIR(status.st_mode)) report_refusal(name, kind_of_file(status.st_mode));
    errno = S_ISDIR(status.st_mode) ? EISDIR : ENXIO;
    return false;
}

// A file of the player's own has this one name, since a second one may lead to anyone's file; or none, if it has just
// been removed. It belongs to this user. It is emptied only once that is known.
bool is_own_file(int descriptor, std::string_view name, OpenMode mode) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return false;
    if (status.st_nlink > 1) {
        report_refusal(name, "it has other names, and a file of the player's own has one");
        errno = EMLINK;
        return false;
    }
    if (status.st_uid != geteuid()) {
        report_refusal(name, "it belongs to another user, and a file of the player's own is this user's");
        errno = EACCES;
        return false;
    }
    return mode != OpenMode::Write || status.st_size == 0 || ftruncate(descriptor, 0) == 0;
}

bool clear_nonblocking(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    return flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Returns the number of bytes read: 0 at the end of the file and on any error.
std::size_t read_at(int descriptor, std::int64_t position, std::span<char> buffer) {
    const ssize_t count = TEMP_FAILURE_RETRY(pread(descriptor, buffer.data(), buffer.size(), position));
    return std::max<ssize_t>(count, 0);
}

// A descriptor that may be read or written as `mode` says, or -1 with errno set.
int checked_descriptor(const Place& place, OpenMode mode, NameKind kind) {
    const int descriptor = open_descriptor(place, mode, kind);
    if (descriptor < 0) {
        report_failed_open(place, mode, kind);
        return -1;
    }
    if (mode == OpenMode::New) return descriptor;
    if (!is_regular_file(descriptor, place.shown) ||
        (kind == NameKind::Own && !is_own_file(descriptor, place.shown, mode)) || !clear_nonblocking(descriptor)) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    return descriptor;
}

}  // namespace

OwnName::OwnName(std::string_view folder, std::string_view name) : path_(join_path(folder, name)) {}

File open_file(std::string_view name, OpenMode mode) {
    const bool watched = slots::open_hook(name, mode != OpenMode::Read);
    return {name, mode, checked_descriptor(place_of(name), mode, NameKind::Given), watched};
}

File open_own_file(const OwnName& name, OpenMode mode) {
    const bool watched = slots::open_hook(name.path(), mode != OpenMode::Read);
    return {name.path(), mode, checked_descriptor(place_of(name.path()), mode, NameKind::Own), watched};
}

File open_file(const OwnFolder& folder, std::string_view name, OpenMode mode) {
    return open_own_file_at(folder.descriptor(), name, join_path(folder.path(), name), mode);
}

File open_own_file_at(int folder, std::string_view name, const std::string& shown, OpenMode mode) {
    const bool watched = slots::open_hook(shown, mode != OpenMode::Read);
    if (!is_entry_name(name)) {
        errno = EINVAL;
        return {shown, mode, -1, watched};
    }
    const Place place{.location = {.folder = folder, .name = std::string(name)}, .shown = shown};
    return {shown, mode, checked_descriptor(place, mode, NameKind::Own), watched};
}

File::File(std::string_view name, OpenMode mode, int descriptor, bool watched) : descriptor_(descriptor), name_(name) {
    if (!*this) return;
    if (mode == OpenMode::Write || mode == OpenMode::New) ++change_count;
    if (mode == OpenMode::Append) seek(size());
    watched_ = watched;
    if (watched) slots::watched_file_opened(*this);
}

File& File::operator=(File&& other) noexcept {
    if (this == &other) return *this;
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    name_ = std::move(other.name_);
    position_ = other.position_;
    watched_ = other.watched_;
    failed_ = other.failed_;
    error_ = other.error_;
    other.buffer_.clear();
    return *this;
}

std::int64_t File::size() const {
    struct stat status {};
    return fstat(descriptor_, &status) == 0 ? status.st_size : 0;
}

bool File::at_end() const {
    return buffered().empty() && position_ >= size();
}

// What has been read ahead from the current position.
std::string_view File::buffered() const {
    const std::int64_t offset = position_ - buffer_position_;
    if (buffered_at_change_ != change_count || offset < 0 || offset >= std::ssize(buffer_)) return {};
    return std::string_view(buffer_).substr(offset);
}

std::size_t File::read_some(std::span<char> buffer) {
    if (buffered().empty()) {
        if (std::ssize(buffer) >= BufferSize) return read_at(descriptor_, position_, buffer);
        buffer_.resize(BufferSize);
        buffer_.resize(read_at(descriptor_, position_, buffer_));
        buffer_position_ = position_;
        buffered_at_change_ = change_count;
    }
    return buffered().copy(buffer.data(), buffer.size());
}

std::size_t File::read(std::span<char> buffer) {
    std::span<char> unfilled = buffer;
    while (!unfilled.empty()) {
        const std::size_t count = read_some(unfilled);
        if (count == 0) break;
        position_ += static_cast<std::int64_t>(count);
        unfilled = unfilled.subspan(count);
    }
    std::fill(unfilled.begin(), unfilled.end(), '\0');
    return buffer.size() - unfilled.size();
}

std::string File::read_string(std::int64_t count) {
    if (count > BufferSize) count = std::min(count, size() - position_);
    if (count <= 0 || position_ < 0) return {};
    std::string bytes(count, '\0');
    bytes.resize(read(bytes));
    return bytes;
}

bool File::write(std::string_view bytes) {
    if (!*this) return false;
    if (watched_) slots::watched_file_written(*this);
    ++change_count;
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(pwrite(descriptor_, bytes.data(), bytes.size(), position_));
        if (count <= 0) {
            fail(count < 0 ? errno : EIO);
            return false;
        }
        position_ += count;
        bytes.remove_prefix(count);
    }
    return true;
}

std::int64_t File::transfer_from(File& source, std::int64_t count) {
    if (watched_) slots::watched_file_written(*this);
    ++change_count;
    const ssize_t copied = copy_file_range(source.descriptor_, &source.position_, descriptor_, &position_, count, 0);
    return std::max<ssize_t>(copied, 0);
}

bool File::sync() {
    if (fsync(descriptor_) != 0) fail(errno);
    if (failed_) errno = error_;
    return !failed_;
}

bool File::close() {
    if (!*this) return false;
    if (watched_) slots::watched_file_closing(*this);
    buffer_.clear();
    if (::close(std::exchange(descriptor_, -1)) != 0) fail(errno);
    if (!failed_) return true;
    ++failure_count;
    FailedWriteWatch::note({.file = name_, .error = error_});
    errno = error_;
    return false;
}

void File::fail(int error) {
    if (!failed_) error_ = error;
    failed_ = true;
}

std::uint64_t failed_file_count() {
    return failure_count;
}

void reset_failed_file_count() {
    failure_count = 0;
}

FailedWriteWatch::FailedWriteWatch() : outer_(std::exchange(innermost_watch, this)) {}

FailedWriteWatch::~FailedWriteWatch() {
    innermost_watch = outer_;
}

void FailedWriteWatch::note(const FailedWrite& failed) {
    for (FailedWriteWatch* watch = innermost_watch; watch; watch = watch->outer_) {
        if (!watch->first_) watch->first_ = failed;
    }
}

std::optional<std::string> read_file(std::string_view name) {
    File file = open_file(name);
    if (!file) return std::nullopt;
    return file.read_string(file.size());
}

bool write_file(std::string_view name, std::string_view bytes) {
    // The editor link hears of it as of any file that it watches.
    return replace_whole(name, bytes, slots::open_hook(name, true));
}

std::optional<std::vector<std::string>> read_lines(std::string_view name) {
    const std::optional<std::string> text = read_file(name);
    if (!text) return std::nullopt;
    std::vector<std::string> lines = split(*text);
    if (lines.back().empty()) lines.pop_back();
    for (std::string& line : lines) {
        if (line.ends_with('\r')) line.pop_back();
    }
    return lines;
}

bool write_lines(std::string_view name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return write_file(name, text);
}

std::vector<std::string> folder_entries(std::string_view folder) {
    const Location opened = locate_folder(folder);
    return opened ? list_open_folder(opened.folder) : std::vector<std::string>();
}

std::string existing_spelling(std::string_view name) {
    std::string path(name);
    // Inside a held folder the name is looked at through its descriptor, like everything else there.
    const Location place = locate(path);
    if (place && faccessat(place.folder, place.name.c_str(), F_OK, 0) == 0) return path;

    const std::string folder = path.substr(0, path.rfind('/') + 1);
    const std::string_view wanted = name.substr(folder.size());
    std::string match;
    for (const std::string& entry : folder_entries(folder.empty() ? "." : folder)) {
        // Of several spellings, the same one wins on every machine.
        if (equal_ignoring_case(entry, wanted) && entry > match) match = entry;
    }
    return match.empty() ? path : folder + match;
}

void send_lump_modified_msg(std::string_view filename) {
    slots::send_lump_modified_msg(filename);
}

}  // namespace zyr
