// The inside of a RELOAD document: its private heap, and the table in which each node name is stored once.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string_view>

#include "foundation/file.h"
#include "foundation/reload.h"

namespace zyr::reload {

inline constexpr int FormatVersion = 1;
// Besides the empty name, since a node's name index is 16 bits wide.
inline constexpr int MaxNames = 32767;

struct Heap;

struct StringTableEntry {
    std::string_view str;
    int uses;  // Only ever counted up.
};

using HashFunction = unsigned (*)(std::string_view key);

struct ReloadHashItem {
    std::string_view key;
    int item;
    ReloadHashItem* nxt;
};

struct ReloadHash {
    struct Chain {
        ReloadHashItem* first;
        ReloadHashItem* last;
    };

    Chain* bucket;
    int numbuckets;
    Doc* doc;
    HashFunction hashfunc;
};

struct Doc {
    int version = FormatVersion;
    Node* root = nullptr;
    StringTableEntry* strings = nullptr;  // Entry 0 is the empty name.
    int numstrings = 0;
    int numallocstrings = 0;
    Heap* heap = nullptr;
    ReloadHash* stringhash = nullptr;
    bool delayloading = false;
    File filehandle;  // Open while children may be waiting in it.
};

// The heap. Memory comes zero-filled, and all of it goes at once with the heap.

bool rheapinit(Doc& doc);
void rheapdestroy(Doc& doc);
void* rallocate(std::size_t size, Doc& doc);
// `block` may be null.
void* rreallocate(void* block, Doc& doc, std::size_t new_size);
void rdeallocate(void* block, Doc& doc);

template <typename Record>
Record* rallocate(Doc& doc) {
    return ::new (rallocate(sizeof(Record), doc)) Record{};
}

// The name table. Both give -1 for a name that is not, or cannot be put, in it.

int findstringintable(std::string_view name, const Doc& doc);
int addstringtotable(std::string_view name, Doc& doc);
// Gives the name the next index even when it has one already, as a file's table may demand.
int append_name(std::string_view name, Doc& doc);
// Leaves only the empty name. No node may bear any other.
void clear_names(Doc& doc);
void take_name(Node& node, int index);

// Hash tables in the heap. A key's text is not copied, and a key may be added more than once.

inline constexpr int EveryItem = -1;

unsigned hashzstring(std::string_view text);
ReloadHash* createhashtable(Doc& doc, HashFunction hashfunc, int buckets);
void destroyhashtable(ReloadHash* table);
void additem(ReloadHash& table, std::string_view key, int item);
// The `nth` item with that key, counted from 1; 0 when there is none.
int finditem(const ReloadHash& table, std::string_view key, int nth = 1);
void removekey(ReloadHash& table, std::string_view key, int nth = 1);

// Appends a free-standing node without addchild()'s checks, for code that has just made it.
void link_last_child(Node& parent, Node& node);

}  // namespace zyr::reload
