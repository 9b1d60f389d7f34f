/*
 * Watches files through the hooks in `slots` and tells the other end of a channel which lumps have
 * changed. Opening a file enters it in `openfiles`, writing marks it dirty, and closing removes it
 * and sends a line such as "M name" if it was dirty. set_open_hook installs the filter and all the
 * callbacks together.
 */
#include "editorlink/filelayer.h"

#include <map>
#include <string>

#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {
namespace {

struct FileInfo {
    std::string name;
    bool dirty = false;
};

std::map<int, FileInfo> openfiles;  // By descriptor.
bool allow_lump_writes = true;
// Not owned: the channel it points to must outlive the hook, or be replaced through set_open_hook
// first.
Channel* lump_updates_channel = nullptr;

void report_written(std::string_view name) {
    if (lump_updates_channel == nullptr || !*lump_updates_channel) return;
    // Without a separator the search gives npos, and adding 1 wraps to 0, so the whole name is
    // kept.
    const std::string_view lump = name.substr(name.find_last_of(PathSeparators) + 1);
    // Once the link is broken, watching stops altogether.
    if (!channel_write_line(*lump_updates_channel, fmt::format("M {}", lump))) clear_open_hook();
}

void lump_file_opener(const File& file) {
    openfiles[file.descriptor()] = {file.name()};
}

void file_wrapper_write(const File& file) {
    openfiles[file.descriptor()].dirty = true;
}

void file_wrapper_close(const File& file) {
    constexpr int BugLevel = 3;
    const auto entry = openfiles.extract(file.descriptor());
    if (!entry || !entry.mapped().dirty) return;
    // A forbidden write is logged, but still reported like any other.
    if (!allow_lump_writes) debug(BugLevel, "ENGINE BUG: illegally wrote to {}", file.name());
    report_written(file.name());
}

}  // namespace

void set_open_hook(LumpFilter filter, bool allow_writes, Channel* updates) {
    allow_lump_writes = allow_writes;
    lump_updates_channel = updates;
    slots::open_hook = filter;
    slots::watched_file_opened = lump_file_opener;
    slots::watched_file_written = file_wrapper_write;
    slots::watched_file_closing = file_wrapper_close;
    slots::send_lump_modified_msg = report_written;
}

void clear_open_hook() {
    set_open_hook([](std::string_view, bool) { return false; }, true, nullptr);
}

bool inworkingdir(std::string_view name, bool writable) {
    if (name.ends_with("_debug.txt") || name.ends_with(".tmp")) return false;
    // The slash is put back after trimming so that "/a/work" does not take in "/a/work2/x".
    const bool inside = name.starts_with(rtrim(workingdir, "/") + '/');
    if (running_as_slave && inside && writable) {
        fatalerror(fmt::format("Engine bug: Illegally tried to write to {}", name));
    }
    return inside;
}

void dump_openfiles() {
    debug("{} open files:", openfiles.size());
    for (const auto& [descriptor, info] : openfiles) debug(" {} ({})", descriptor, info.name);
}

}  // namespace zyr
