// Reading a game's lumps where they lie, in an archive or in an unlumped folder, by name and as streams.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/doublelist.h"
#include "foundation/enumarray.h"
#include "foundation/file.h"

namespace zyr {

enum class LumpType { LtLumped, LtFile, LtNum };

struct LumpIndex;

struct Lump {
    LumpType type;
    std::string lumpname;  // In lower case.
    int length = 0;
    Lump* bucket_chain = nullptr;
    DListItem<Lump> seq;
    LumpIndex* index = nullptr;
    int opencount = 0;
};

// A lump inside the archive of its index.
struct LumpedLump : Lump {
    LumpedLump() : Lump{LumpType::LtLumped} {}

    std::int64_t offset = 0;
};

// A lump that is a file of its own.
struct FileLump : Lump {
    FileLump() : Lump{LumpType::LtFile} {}

    File fhandle;
    std::string filename;
    bool istemp = false;  // The file is a copy that is deleted with the lump.
};

// What each kind of lump can do; null where it has nothing to do. Positions count from 0.
struct LumpVTable {
    void (*destruct)(Lump* lump);
    void (*open)(Lump& lump);
    void (*close)(Lump& lump);
    bool (*writetofile)(Lump& lump, File& file, std::int64_t position);
    void (*writechanges)(Lump& lump);
    int (*read)(Lump& lump, int position, std::span<char> buffer);
};
extern const EnumArray<LumpType, LumpVTable, to_int(LumpType::LtNum)> lumpvtable;

struct LumpDeleter {
    void operator()(Lump* lump) const { lumpvtable[lump->type].destruct(lump); }
};
using LumpPtr = std::unique_ptr<Lump, LumpDeleter>;

// Owns its lumps, which point back at it.
struct LumpIndex {
    static constexpr std::size_t TableSize = 512;

    LumpIndex() = default;
    LumpIndex(const LumpIndex&) = delete;
    LumpIndex& operator=(const LumpIndex&) = delete;
    ~LumpIndex();

    std::vector<Lump*> table = std::vector<Lump*>(TableSize);
    DoubleList<Lump, &Lump::seq> lumps;  // In archive order.
    File fhandle;                        // The archive, if it is kept open.
    std::string archive;
    std::string unlumpeddir;
};

// Makes the index empty.
void construct_lumpindex(LumpIndex& index);
Lump& lumpindex_addlump(LumpIndex& index, LumpPtr lump);
// The first lump of that name in any case, or null.
Lump* lumpindex_findlump(const LumpIndex& index, std::string_view name);

// Null if the archive cannot be read. Of a corrupt one, the lumps before the fault are indexed.
std::unique_ptr<LumpIndex> indexlumpfile(const std::string& archive, bool keep_open = true);
std::unique_ptr<LumpIndex> indexunlumpeddir(const std::string& folder);

// Writes the lump into `folder` under its own name. A failure is logged.
bool lump_unlumpfile(Lump* lump, const std::string& folder);
// Returns the number of bytes read, which stop at the lump's end.
int lump_read(Lump* lump, int position, std::span<char> buffer);

// A stream over one lump, which is held open meanwhile. The lump's index must outlive it.
struct FileWrapper {
    Lump* lump = nullptr;
    int pos = 0;
};

void filewrapper_close(FileWrapper* wrapper);

struct FileWrapperCloser {
    void operator()(FileWrapper* wrapper) const { filewrapper_close(wrapper); }
};
using FileWrapperPtr = std::unique_ptr<FileWrapper, FileWrapperCloser>;

enum class SeekFrom { Start = 0, Current = 1, End = 2 };

FileWrapperPtr filewrapper_open(Lump& lump);
// Returns the new position, which is kept within the lump.
int filewrapper_seek(FileWrapper& wrapper, int offset, SeekFrom whence);
// Reads up to `count` items of `size` bytes, and returns how many it got whole.
int filewrapper_read(FileWrapper& wrapper, void* buffer, int size, int count);

}  // namespace zyr
