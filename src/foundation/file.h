// Open files. Every file that the program opens by name passes through open_file(), where the editor link can watch.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/littleendian.h"

namespace zyr {

enum class OpenMode {
    Read,       // The file must exist.
    Write,      // Created or emptied.
    ReadWrite,  // Created when missing, never emptied.
    Append,     // Created when missing; every write goes to the end.
    New,        // Created, and only where nothing at all stands under the name yet.
};

// A name that the player gives a file or folder of its own: a working folder, a temporary file, the log, a screenshot.
// It is used exactly as it is spelt, and such a file is never read or written through a link or another name of it, so
// that nothing put in its place or under another spelling is taken for it. Every other name comes from a game or a
// user, and games come from file systems that ignore case: such a name that is not found as written stands for the
// entry of its folder that differs only in case.
class OwnName {
public:
    explicit OwnName(std::string path) : path_(std::move(path)) {}
    // `name` inside `folder`, which may be a game's.
    OwnName(std::string_view folder, std::string_view name);

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class File;
class OwnFolder;

// Only regular files are opened, and nothing is written through a symbolic link (docs/files.md). Gives a closed File,
// with errno set, when the name cannot be opened: nothing is logged for a missing file or a folder, but a link in the
// place of a file to be written, or a pipe, device or socket, is refused with a message that names it. A name inside
// a folder that the player holds (foundation/ownfolder.h) is found through the folder's descriptor.
File open_file(std::string_view name, OpenMode mode = OpenMode::Read);
// The same for a file of the player's own, which is refused also for reading where a link, a file with another name
// or another user's file stands in its place. It is emptied only once it has been seen to be a file of its own.
File open_own_file(const OwnName& name, OpenMode mode = OpenMode::Read);
// The same for the file of that name in a folder of the player's own, opened through the folder's descriptor
// (foundation/ownfolder.h). A name that would lead out of the folder is refused.
File open_file(const OwnFolder& folder, std::string_view name, OpenMode mode = OpenMode::Read);
// The same in any open folder, through its descriptor; `shown` is what the log and the editor link call the file.
File open_own_file_at(int folder, std::string_view name, const std::string& shown, OpenMode mode = OpenMode::Read);

// A file of raw bytes with a position, counted from 0. Small reads are buffered; each write is one system call, so
// gather small ones first. A closed File reads nothing and fails every write.
class File {
public:
    File() = default;
    File(File&& other) noexcept { *this = std::move(other); }
    File& operator=(File&& other) noexcept;
    ~File() { close(); }

    explicit operator bool() const { return descriptor_ >= 0; }
    const std::string& name() const { return name_; }
    int descriptor() const { return descriptor_; }

    std::int64_t size() const;
    std::int64_t tell() const { return position_; }
    // Any position is allowed. Nothing can be read or written before the start; a write past the end leaves zeros.
    void seek(std::int64_t position) { position_ = position; }
    void skip(std::int64_t count) { position_ += count; }
    bool at_end() const;

    // Returns how many bytes the file still had, and advances by as many. The rest of `buffer` is set to zero.
    std::size_t read(std::span<char> buffer);
    std::size_t read(std::span<std::uint8_t> buffer) {
        return read({reinterpret_cast<char*>(buffer.data()), buffer.size()});
    }
    // Up to `count` bytes. It never allocates more than the file holds, so the count may come from the file itself.
    std::string read_string(std::int64_t count);
    // A little-endian number, whose missing bytes count as zero.
    template <typename T>
    T read_le() {
        std::array<char, sizeof(T)> bytes;
        read(bytes);
        return load_le<T>(bytes.data());
    }

    bool write(std::string_view bytes);
    bool write(std::span<const std::uint8_t> bytes) {
        return write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    template <typename T>
    bool write_le(std::type_identity_t<T> value) {
        std::string bytes;
        append_le<T>(bytes, value);
        return write(bytes);
    }

    // Writes up to `count` bytes of `source`, which never enter the program's memory, and returns how many. The system
    // may decline at any point; that is no failure, and leaves the rest to read() and write().
    std::int64_t transfer_from(File& source, std::int64_t count);

    // Waits until what was written is on the disk. False also if any write failed.
    bool sync();
    // False if the file was not open, or if any write, sync or the closing itself failed.
    bool close();
    // The error of the first write, sync or closing that failed, or 0. Where sync() or close() fail for an earlier
    // write, they leave it in errno too, so that the reason given is the call's that failed, not a later one's.
    int error() const { return error_; }

private:
    friend File open_file(std::string_view name, OpenMode mode);
    friend File open_own_file(const OwnName& name, OpenMode mode);
    friend File open_temporary(std::string_view beside);
    friend File open_file(const OwnFolder& folder, std::string_view name, OpenMode mode);
    friend File open_own_file_at(int folder, std::string_view name, const std::string& shown, OpenMode mode);
    // Takes over a descriptor that the open has checked, or stays closed for -1.
    File(std::string_view name, OpenMode mode, int descriptor, bool watched);

    std::string_view buffered() const;
    std::size_t read_some(std::span<char> buffer);
    // Notes the first failure, whose error the later calls then report.
    void fail(int error);

    int descriptor_ = -1;
    std::string name_;
    std::int64_t position_ = 0;
    bool watched_ = false;
    bool failed_ = false;
    int error_ = 0;

    std::string buffer_;
    std::int64_t buffer_position_ = 0;
    std::uint64_t buffered_at_change_ = 0;  // A change to any file, through any File, makes the buffer stale.
};

// How many files this process has closed after a write, a sync or the closing itself failed, whether or not the caller
// looked. Work that must not be kept after any failure compares it before and after.
std::uint64_t failed_file_count();
// Counts from none again, as when the program starts.
void reset_failed_file_count();

// A file that was closed after a write, a sync or the closing itself failed, and the error of the call that failed.
struct FailedWrite {
    std::string file;
    int error = 0;
};
// While it lives, keeps the first failed file of this process, so that work that looks at its failures only once it
// is done still reports the one that came first, and its true reason. Watches may be nested.
class FailedWriteWatch {
public:
    FailedWriteWatch();
    FailedWriteWatch(const FailedWriteWatch&) = delete;
    FailedWriteWatch& operator=(const FailedWriteWatch&) = delete;
    ~FailedWriteWatch();

    const std::optional<FailedWrite>& first() const { return first_; }

private:
    friend class File;
    static void note(const FailedWrite& failed);

    std::optional<FailedWrite> first_;
    FailedWriteWatch* outer_ = nullptr;
};

// The whole file, or nothing if it cannot be opened.
std::optional<std::string> read_file(std::string_view name);
// Replaces the file whole, as replace_file() does (foundation/replacement.h): a crash leaves the old bytes or the new.
bool write_file(std::string_view name, std::string_view bytes);

// The lines of a text file without their ends, which may be LF or CR LF; nothing if it cannot be opened.
std::optional<std::vector<std::string>> read_lines(std::string_view name);
// Replaces the file whole by these lines, each ended by CR LF like those of the editor's text lumps.
bool write_lines(std::string_view name, const std::vector<std::string>& lines);

// The names in a folder, in no particular order and without "." and "..".
std::vector<std::string> folder_entries(std::string_view folder);
// The name under which the file or folder exists, if only the case of its last component is wrong; else `name`.
std::string existing_spelling(std::string_view name);

// Tells the editor, if one is listening, that a file was written.
void send_lump_modified_msg(std::string_view filename);

namespace slots {
// Asked before every open, and so before every copy. The three slots after it hear of the files it accepts.
extern bool (*open_hook)(std::string_view name, bool writable);
extern void (*watched_file_opened)(const File& file);
extern void (*watched_file_written)(const File& file);
extern void (*watched_file_closing)(const File& file);

extern void (*send_lump_modified_msg)(std::string_view filename);
}  // namespace slots

}  // namespace zyr
