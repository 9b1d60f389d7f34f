/*
 * Keeps a document's memory and its table of names. Blocks come from a pool owned by the document,
 * and both the name table and its hash table are built from those blocks, so the heap must exist
 * before a name can be added. A new name gets its own text block, an index in the string table and
 * an entry in the hash that leads from text back to index. Nodes then hold that index and a view
 * of the stored text. Destroying the heap takes the names and both tables with it.
 */
#include "foundation/reloaddoc.h"

#include <algorithm>
#include <cstring>
#include <memory_resource>
#include <utility>

#include "foundation/debuglog.h"

namespace zyr::reload {

struct Heap {
    std::pmr::unsynchronized_pool_resource pool;
    // The sum of the sizes asked for, without the block headers.
    std::size_t bytes_in_use = 0;
};

namespace {

constexpr int NameBuckets = 65;

// Stands before each block of the heap.
struct BlockHeader {
    std::size_t size;
};

BlockHeader* header_of(void* block) {
    return static_cast<BlockHeader*>(block) - 1;
}

// The hash is reduced modulo the bucket count, so a table needs at least one bucket.
ReloadHash::Chain& chain_of(const ReloadHash& table, std::string_view key) {
    return table.bucket[table.hashfunc(key) % table.numbuckets];
}

bool make_room_for_name(Doc& doc) {
    if (doc.numstrings > MaxNames) return false;
    if (doc.numstrings == doc.numallocstrings) {
        // The capacity goes 0, 1, 2, 4 and so on; the max() gets it off zero.
        doc.numallocstrings = std::max(1, doc.numallocstrings * 2);
        const std::size_t size = doc.numallocstrings * sizeof(StringTableEntry);
        // Moving the array does not move the name texts, which have blocks of their own, so views
        // held by nodes and hash items stay valid.
        doc.strings = static_cast<StringTableEntry*>(rreallocate(doc.strings, doc, size));
    }
    return true;
}

}  // namespace

bool rheapinit(Doc& doc) {
    doc.heap = new (std::nothrow) Heap;
    return doc.heap != nullptr;
}

void rheapdestroy(Doc& doc) {
    // Leaves the pointer null, so that a second call does nothing and memoryusage() reads 0.
    delete std::exchange(doc.heap, nullptr);
}

void* rallocate(std::size_t size, Doc& doc) {
    // The pool throws when memory runs out, so callers get no null to test for. It also has no
    // locking, so a document's heap must not be used by two threads at once.
    void* memory = doc.heap->pool.allocate(sizeof(BlockHeader) + size, alignof(BlockHeader));
    doc.heap->bytes_in_use += size;
    return std::memset(::new (memory) BlockHeader{size} + 1, 0, size);
}

// Allocates, copies and then releases, so both blocks exist for a moment. When the block grows,
// the bytes past the old size are zero. The old pointer is dead afterwards.
void* rreallocate(void* block, Doc& doc, std::size_t new_size) {
    void* resized = rallocate(new_size, doc);
    if (block) std::memcpy(resized, block, std::min(header_of(block)->size, new_size));
    rdeallocate(block, doc);
    return resized;
}

void rdeallocate(void* block, Doc& doc) {
    if (!block) return;
    const std::size_t size = header_of(block)->size;
    doc.heap->bytes_in_use -= size;
    // The pool must be given the same size and alignment as at allocation, which is why the header
    // records the size.
    doc.heap->pool.deallocate(header_of(block), sizeof(BlockHeader) + size, alignof(BlockHeader));
}

std::int64_t memoryusage(const Doc& doc) {
    return doc.heap ? static_cast<std::int64_t>(doc.heap->bytes_in_use) : 0;
}

DocPtr createdocument() {
    DocPtr doc(new Doc);
    if (!rheapinit(*doc)) {
        debug("Unable to create heap on Document :(");
        return nullptr;
    }
    // On a fresh document this builds the hash table and puts the empty name at index 0.
    clear_names(*doc);
    return doc;
}

DocPtr createdocument(std::string_view root_name) {
    DocPtr doc = createdocument();
    setrootnode(doc.get(), createnode(doc.get(), root_name));
    return doc;
}

void freedocument(Doc* doc) {
    if (!doc) return;
    // The heap must go first, since the pointer to it is in the document.
    rheapdestroy(*doc);
    delete doc;
}

Node* documentroot(const Doc& doc) {
    return doc.root;
}

// Refuses a node that has a parent or belongs to another document. The old root is freed unless it
// now lies below the new one, as when a root gets wrapped in a new parent; freeing it then would
// tear a piece out of the new tree.
void setrootnode(Doc* doc, Node* node) {
    if (!doc || node == doc->root) return;
    if (node && (node->parent || node->doc != doc)) return;
    if (doc->root && !nodehasancestor(doc->root, node)) freenode(doc->root);
    doc->root = node;
}

int findstringintable(std::string_view name, const Doc& doc) {
    // Index 0 has to be answered here, because finditem() uses 0 for "not found" and the last line
    // turns that into -1.
    if (name.empty()) return 0;
    const int index = finditem(*doc.stringhash, name);
    return index != 0 ? index : -1;
}

int addstringtotable(std::string_view name, Doc& doc) {
    const int index = findstringintable(name, doc);
    return index >= 0 ? index : append_name(name, doc);
}

int append_name(std::string_view name, Doc& doc) {
    if (!make_room_for_name(doc)) {
        debug("Error resizing string table");
        return -1;
    }
    // The extra byte stays zero from the allocation and ends the text for code that reads it as a
    // C string.
    auto* text = static_cast<char*>(rallocate(name.size() + 1, doc));
    name.copy(text, name.size());
    const int index = doc.numstrings++;
    doc.strings[index] = {.str = {text, name.size()}};
    // The key views the stored copy and not the caller's text, which may not live as long.
    additem(*doc.stringhash, doc.strings[index].str, index);
    return index;
}

void clear_names(Doc& doc) {
    destroyhashtable(doc.stringhash);
    for (int index = 0; index < doc.numstrings; ++index) {
        rdeallocate(const_cast<char*>(doc.strings[index].str.data()), doc);
    }
    // The array itself is kept with its capacity. With the count back at 0, the empty name added
    // below gets index 0 again.
    doc.numstrings = 0;
    doc.stringhash = createhashtable(doc, hashzstring, NameBuckets);
    append_name("", doc);
}

// The index must lie within the table; nothing is checked here.
void take_name(Node& node, int index) {
    StringTableEntry& entry = node.doc->strings[index];
    node.namenum = static_cast<std::int16_t>(index);
    node.name = entry.str;
    ++entry.uses;
}

// Adds up the bytes, so the order of letters makes no difference: "ab" and "ba" both give 97 + 98
// = 195, which is bucket 0 of 65. The key comparison in finditem() tells them apart.
unsigned hashzstring(std::string_view text) {
    unsigned sum = 0;
    for (const unsigned char byte : text) sum += byte;
    return sum;
}

ReloadHash* createhashtable(Doc& doc, HashFunction hashfunc, int buckets) {
    auto* table = rallocate<ReloadHash>(doc);
    // Zero-filled memory makes each chain start out empty, with both pointers null.
    auto* chains = static_cast<ReloadHash::Chain*>(rallocate(buckets * sizeof(ReloadHash::Chain), doc));
    *table = {.bucket = chains, .numbuckets = buckets, .doc = &doc, .hashfunc = hashfunc};
    return table;
}

void destroyhashtable(ReloadHash* table) {
    if (!table) return;
    Doc& doc = *table->doc;
    for (int bucket = 0; bucket < table->numbuckets; ++bucket) {
        for (ReloadHashItem* item = table->bucket[bucket].first; item;) {
            // The exchange moves on to the next item before the current one is freed.
            rdeallocate(std::exchange(item, item->nxt), doc);
        }
    }
    rdeallocate(table->bucket, doc);
    rdeallocate(table, doc);
}

void additem(ReloadHash& table, std::string_view key, int item) {
    auto* added = rallocate<ReloadHashItem>(*table.doc);
    *added = {.key = key, .item = item};
    // Items go to the end of the chain, so equal keys keep the order in which they were added, and
    // `nth` counts in that order.
    ReloadHash::Chain& chain = chain_of(table, key);
    (chain.last ? chain.last->nxt : chain.first) = added;
    chain.last = added;
}

int finditem(const ReloadHash& table, std::string_view key, int nth) {
    for (const ReloadHashItem* item = chain_of(table, key).first; item; item = item->nxt) {
        // The count goes down on matching keys alone. An `nth` of 0 or less gives the first match.
        if (item->key == key && --nth <= 0) return item->item;
    }
    return 0;
}

void removekey(ReloadHash& table, std::string_view key, int nth) {
    ReloadHash::Chain& chain = chain_of(table, key);
    // The tail is worked out again during the walk: it ends up as the last item kept, or null if
    // the chain is emptied.
    chain.last = nullptr;
    int seen = 0;
    for (ReloadHashItem** link = &chain.first; *link;) {
        ReloadHashItem* item = *link;
        // `seen` rises on matching keys alone. With nth = 2 the first match is kept, the second
        // removed and later ones kept. An `nth` of 0 counts as 1.
        if (item->key == key && (nth == EveryItem || ++seen == std::max(nth, 1))) {
            *link = item->nxt;
            rdeallocate(item, *table.doc);
        } else {
            chain.last = item;
            link = &item->nxt;
        }
    }
}

}  // namespace zyr::reload
