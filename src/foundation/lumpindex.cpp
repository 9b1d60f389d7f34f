/*
 * Indexes the lumps of an archive or of a folder, so that both are found, read and extracted in
 * the same way. The index owns its lumps and links each one twice, in a hash chain for lookup by
 * name and in a list for destruction. Work on a lump goes through the row of lumpvtable for its
 * type, and the bytes come through a LumpSource. File wrappers add a position and a count of
 * openings, which keeps a folder lump's file open while a wrapper is in use.
 */
#include "foundation/lumpindex.h"

#include <algorithm>
#include <limits>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/hash.h"
#include "foundation/lumpreader.h"
#include "foundation/ownfiles/replacement.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {
namespace {

// Negative lengths become 0 and long ones are cut: 3,000,000,000 becomes 2,147,483,647 by default.
int clamp_length(std::int64_t length, int longest = std::numeric_limits<int>::max()) {
    return static_cast<int>(std::clamp<std::int64_t>(length, 0, longest));
}

// The file that holds a lump, standing at one of the lump's bytes. It is opened for the while if it is not kept open.
class LumpSource {
public:
    LumpSource(File& kept_open, const std::string& filename, std::int64_t position)
        : own_(kept_open ? File() : open_file(filename)), file_(kept_open ? kept_open : own_) {
        // A kept-open file is shared between reads, so its position is set anew for every source.
        file_.seek(position);
    }

    int read(std::span<char> buffer) { return static_cast<int>(file_.read(buffer)); }

    bool copy_to(File& destination, std::int64_t position, int count) {
        destination.seek(position);
        return copy_bytes(file_, destination, count);
    }

private:
    // Must stay declared before `file_`, which may refer to it and is initialised after it. For
    // the same reason a source is built in place by its makers and not moved.
    File own_;
    File& file_;
};

LumpSource in_archive(Lump& lump, int position) {
    return {lump.index->fhandle, lump.index->archive, static_cast<LumpedLump&>(lump).offset + position};
}

void lumpedlump_destruct(Lump* lump) {
    delete static_cast<LumpedLump*>(lump);
}

bool lumpedlump_writetofile(Lump& lump, File& file, std::int64_t position) {
    return in_archive(lump, 0).copy_to(file, position, lump.length);
}

int lumpedlump_read(Lump& lump, int position, std::span<char> buffer) {
    return in_archive(lump, position).read(buffer);
}

FileLump& as_file(Lump& lump) {
    return static_cast<FileLump&>(lump);
}

LumpSource in_own_file(Lump& lump, int position) {
    return {as_file(lump).fhandle, as_file(lump).filename, position};
}

// The object is freed on return, after its file name has served to remove a temporary file.
void filelump_destruct(Lump* lump) {
    const std::unique_ptr<FileLump> owned(&as_file(*lump));
    if (owned->istemp) remove_own_file(OwnName(owned->filename));
}

void filelump_open(Lump& lump) {
    as_file(lump).fhandle = open_file(as_file(lump).filename);
}

void filelump_close(Lump& lump) {
    as_file(lump).fhandle.close();
}

bool filelump_writetofile(Lump& lump, File& file, std::int64_t position) {
    return in_own_file(lump, 0).copy_to(file, position, lump.length);
}

int filelump_read(Lump& lump, int position, std::span<char> buffer) {
    return in_own_file(lump, position).read(buffer);
}

// The name must already be in lower case, or adding and finding would use different buckets.
std::size_t bucket_of(std::string_view name) {
    return strhash(name) % LumpIndex::TableSize;
}

// The lump is already in the index when it is returned; the caller then fills in its offset or
// file name.
template <typename Kind>
Kind& add_new_lump(LumpIndex& index, std::string_view name, std::int64_t length) {
    LumpPtr lump(new Kind);
    lump->lumpname = to_lower(name);
    lump->length = clamp_length(length);
    return static_cast<Kind&>(lumpindex_addlump(index, std::move(lump)));
}

// Leaves the hash table pointing at freed lumps, so it must be refilled before the index is used
// again.
void destruct_lumps(LumpIndex& index) {
    while (Lump* first = index.lumps.first) {
        const LumpPtr doomed(first);
        dlist_remove(index.lumps, *doomed);
    }
}

bool is_present(const Lump* lump) {
    if (!lump) debug("Null lump error");
    return lump != nullptr;
}

}  // namespace

// Rows stand in the order of LumpType. A method left null is one that the type does without, and
// callers test for it where that can happen.
const EnumArray<LumpType, LumpVTable, to_int(LumpType::LtNum)> lumpvtable = {
    LumpVTable{.destruct = lumpedlump_destruct, .writetofile = lumpedlump_writetofile, .read = lumpedlump_read},
    LumpVTable{.destruct = filelump_destruct,
               .open = filelump_open,
               .close = filelump_close,
               .writetofile = filelump_writetofile,
               .read = filelump_read},
};

LumpIndex::~LumpIndex() {
    destruct_lumps(*this);
}

void construct_lumpindex(LumpIndex& index) {
    destruct_lumps(index);
    index.table.assign(LumpIndex::TableSize, nullptr);
    index.fhandle.close();
    index.archive.clear();
    index.unlumpeddir.clear();
}

// Takes ownership. A new lump goes to the end of its chain, so of two with the same name the
// lookup finds the one added first, while both stay in the list. Lumps point back at the index,
// which must therefore stay at its address.
Lump& lumpindex_addlump(LumpIndex& index, LumpPtr lump) {
    Lump** link = &index.table[bucket_of(lump->lumpname)];
    while (*link) link = &(*link)->bucket_chain;
    *link = lump.release();
    (*link)->index = &index;
    dlist_insertat(index.lumps, nullptr, **link);
    return **link;
}

Lump* lumpindex_findlump(const LumpIndex& index, std::string_view name) {
    const std::string wanted = to_lower(name);
    Lump* lump = index.table[bucket_of(wanted)];
    while (lump && lump->lumpname != wanted) lump = lump->bucket_chain;
    return lump;
}

// Null only if the archive cannot be opened; one that ends in garbage is logged and still gives
// the lumps read up to there.
std::unique_ptr<LumpIndex> indexlumpfile(const std::string& archive, bool keep_open) {
    File file = open_file(archive);
    if (!file) {
        debug("indexlumpfile: could not read {}", archive);
        return nullptr;
    }
    auto index = std::make_unique<LumpIndex>();
    // Absolute, so that reopening the archive for a later read still works after the current
    // folder changes.
    index->archive = absolute_path(archive);
    LumpReader reader(file, archive);
    while (const std::optional<LumpEntry> entry = reader.next()) {
        add_new_lump<LumpedLump>(*index, entry->name, entry->size).offset = entry->offset;
    }
    if (reader.ended_after_name()) debug("corrupt lump file {} : garbage", archive);
    // Handed over only once the reader is done with it. Otherwise each read opens the archive
    // again.
    if (keep_open) index->fhandle = std::move(file);
    return index;
}

std::unique_ptr<LumpIndex> indexunlumpeddir(const std::string& folder) {
    auto index = std::make_unique<LumpIndex>();
    index->unlumpeddir = folder;
    for (const std::string& name : findfiles(folder)) {
        const std::string filename = absolute_path(join_path(folder, name));
        add_new_lump<FileLump>(*index, name, file_length(filename)).filename = filename;
    }
    return index;
}

bool lump_unlumpfile(Lump* lump, const std::string& folder) {
    if (!is_present(lump)) return false;
    const auto writetofile = lumpvtable[lump->type].writetofile;
    if (!writetofile) {
        debug("lump writetofile method not supported");
        return false;
    }
    // By way of another name, because the destination may be the lump's own file.
    const std::string destination = join_path(folder, lump->lumpname);
    // Each step runs only if the one before succeeded, and the bytes are synced before the rename,
    // so the destination never names a half-written lump.
    File file = open_temporary(destination);
    if (file && writetofile(*lump, file, 0) && file.sync() && rename_file(OwnName(file.name()), destination) &&
        file.close()) {
        return true;
    }
    // Logged before the temporary file is discarded, as that could change errno.
    debug("Could not unlump to {}: {}", destination,
          is_out_of_space(errno) ? no_space_message(folder) : get_sys_err_string());
    discard_replacement(file);
    return false;
}

int lump_read(Lump* lump, int position, std::span<char> buffer) {
    if (!is_present(lump) || position < 0 || position >= lump->length) return 0;
    // With a length of 10, a position of 8 and a buffer of 5, 2 bytes are asked for.
    const int count = clamp_length(std::ssize(buffer), lump->length - position);
    return lumpvtable[lump->type].read(*lump, position, buffer.first(count));
}

FileWrapperPtr filewrapper_open(Lump& lump) {
    const auto open = lumpvtable[lump.type].open;
    // Only the first wrapper opens the lump; later ones share it until the last is closed.
    if (lump.opencount++ == 0 && open) open(lump);
    return FileWrapperPtr(new FileWrapper{.lump = &lump});
}

void filewrapper_close(FileWrapper* wrapper) {
    if (!wrapper) return;
    Lump& lump = *wrapper->lump;
    const auto close = lumpvtable[lump.type].close;
    if (--lump.opencount == 0 && close) close(lump);
    delete wrapper;
}

int filewrapper_seek(FileWrapper& wrapper, int offset, SeekFrom whence) {
    std::int64_t origin = 0;
    if (whence == SeekFrom::Current) origin = wrapper.pos;
    if (whence == SeekFrom::End) origin = wrapper.lump->length;
    // Kept within 0 and the length: in a lump of 100, -30 from the end gives 70, and then +50 from
    // there gives 100.
    wrapper.pos = clamp_length(origin + offset, wrapper.lump->length);
    return wrapper.pos;
}

int filewrapper_read(FileWrapper& wrapper, void* buffer, int size, int count) {
    if (size < 1 || count < 1) return 0;
    const std::span bytes(static_cast<char*>(buffer), static_cast<std::size_t>(size) * count);
    const int bytes_read = lump_read(wrapper.lump, wrapper.pos, bytes);
    wrapper.pos += bytes_read;
    // Counts whole items, though the position moves by bytes: with 10 bytes left, 3 items of 4
    // advance it by 10 and return 2.
    return bytes_read / size;
}

}  // namespace zyr
