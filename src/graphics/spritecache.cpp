/*
 * Keeps sprite sets and tilesets in memory under numeric keys, so that a repeated load shares one
 * frame. A load looks in the hash table first, and reads the file and adds an entry only on a
 * miss. The cache counts one reference of its own on each frame. Entries handed to
 * `sprite_to_b_cache` wait in an idle list with a limited total cost, from which a fetch takes
 * them back and a shortage of room evicts them. Purging, updating and emptying work on ranges of
 * keys.
 */
#include "graphics/spritecache.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/doublelist.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/hashtable.h"

namespace zyr {

struct SpriteCacheEntry {
    DListItem<SpriteCacheEntry> cacheb;
    HashedItem<SpriteCacheEntry> hashed;  // The hash is the key itself.
    Frame* p = nullptr;                   // One of its references is the cache's.
    // Added to `idle_cost` on entering the idle list and subtracted on leaving it, so it must not
    // change in between.
    int cost = 0;
    bool bcached = false;  // It is in the idle list.
};

namespace {

constexpr unsigned KeysPerKind = 1'000'000;
constexpr unsigned FirstTilesetKey = 100'000'000;
constexpr unsigned LastTilesetKey = FirstTilesetKey + 32767;
constexpr unsigned LastKey = std::numeric_limits<unsigned>::max();

constexpr int PixelsPerCostUnit = 4096;
// In cost units: 256 times 4096 is 1,048,576 pixels.
constexpr int IdleBudget = 256;

// Owns the entries.
struct SpriteCache {
    HashTable<SpriteCacheEntry, &SpriteCacheEntry::hashed> sprcache;
    DoubleList<SpriteCacheEntry, &SpriteCacheEntry::cacheb> sprcacheb;  // The idle list; evicted from its tail.
    int idle_cost = 0;

    // The members still exist while this body runs, so the function can use the global `cache` as
    // usual.
    ~SpriteCache() { sprite_destroy_cache(); }
};

SpriteCache cache;

// Record 35 of kind 2 has key 2,000,035. `read_by_key` undoes this by division and remainder, so a
// record must stay below `KeysPerKind`.
unsigned sprite_key(SpriteKind kind, int record) {
    return to_int(kind) * KeysPerKind + record;
}

// A list of its own, so that the caller may remove entries as it goes.
std::vector<SpriteCacheEntry*> entries_between(unsigned min_key, unsigned max_key) {
    std::vector<SpriteCacheEntry*> entries;
    std::size_t bucket = 0;
    for (SpriteCacheEntry* entry = nullptr; hash_iter(cache.sprcache, bucket, entry) != nullptr;) {
        if (entry->hashed.hash >= min_key && entry->hashed.hash <= max_key) entries.push_back(entry);
    }
    return entries;
}

// A count of 1 is the cache's own reference, so anything else means a holder outside.
bool is_held(const SpriteCacheEntry& entry) {
    return entry.p->refcount != 1;
}

void sprite_from_b_cache(SpriteCacheEntry& entry) {
    if (!entry.bcached) return;
    dlist_remove(cache.sprcacheb, entry);
    entry.bcached = false;
    cache.idle_cost -= entry.cost;
}

// Ends the entry and hands back the cache's reference to its frame, which is now an ordinary one.
FrameRef detach(SpriteCacheEntry* entry) {
    // Both containers link through fields of the entry, so it has to leave them before it is
    // deleted.
    sprite_from_b_cache(*entry);
    hash_remove(cache.sprcache, entry);
    FrameRef frame(entry->p);
    frame->cached = false;
    frame->cacheentry = nullptr;
    delete entry;
    return frame;
}

// Frees the frame, even under its holders.
void sprite_remove_cache(SpriteCacheEntry* entry) {
    if (is_held(*entry)) debug("error: invalidly uncaching sprite {} {}", entry->hashed.hash, frame_describe(entry->p));
    frame_freemem(detach(entry).release());
}

// Evicts until `amount` more fits the budget. False if it never can.
bool sprite_cacheb_shrink(int amount) {
    // With 250 idle and 20 to come, entries go from the tail until at most 236 remains.
    while (amount + cache.idle_cost > IdleBudget && cache.sprcacheb.last != nullptr) {
        sprite_remove_cache(cache.sprcacheb.last);
    }
    return amount <= IdleBudget;
}

FrameRef read_tileset(int number) {
    const FrameRef screen = loadmxs(game + ".til", number);
    return screen ? frame_to_tileset(*screen) : FrameRef();
}

FrameRef read_sprite_set(SpriteKind kind, int record) {
    // A key can name a kind that does not exist, such as 57,000,000 for kind 57, which must not
    // index `sprite_sizes`.
    if (!is_sprite_kind(kind)) return {};
    const SpriteSize& sizes = sprite_sizes[kind];
    return frame_load(fmt::format("{}.pt{}", game, to_int(kind)), record, sizes.frames, sizes.size.x, sizes.size.y);
}

FrameRef read_by_key(unsigned key) {
    if (key >= FirstTilesetKey) return read_tileset(static_cast<int>(key - FirstTilesetKey));
    return read_sprite_set(static_cast<SpriteKind>(key / KeysPerKind), static_cast<int>(key % KeysPerKind));
}

// The lookup comes before the add, which keeps a key from getting two entries. A failed read is
// not remembered, so the next load tries the file again.
FrameRef load_by_key(unsigned key) {
    if (FrameRef cached = sprite_fetch_from_cache(key)) return cached;
    FrameRef frame = read_by_key(key);
    sprite_add_cache(key, frame.get());
    return frame;
}

// No pointer changes, so holders and views all stay valid.
void replace_pixels(Frame* frames, const FrameRef& fresh) {
    // The copy below writes into the old buffers by the fresh frame's size, so both must have the
    // same shape.
    if (fresh->arraylen != frames->arraylen || fresh->size() != frames->size()) {
        fatalerror("sprite_update_cache: wrong number of frames!");
    }
    for (int i = 0; i < frames->arraylen; ++i) {
        for (std::uint8_t* pixels : {frames[i].image, frames[i].mask}) {
            if (pixels != nullptr) std::copy_n(fresh.element(i)->image, fresh->w * fresh->h, pixels);
        }
    }
}

}  // namespace

FrameRef frame_load(SpriteKind kind, int record) {
    // The cast turns a negative record into a huge number, so one comparison rejects both ends.
    // Record 1,000,000 of kind 0 would otherwise share its key with record 0 of kind 1.
    if (to_int(kind) < 0 || !is_sprite_kind(kind) || static_cast<unsigned>(record) >= KeysPerKind) {
        debug("frame_load: invalid ptno={} and rec={}", to_int(kind), record);
        return {};
    }
    return load_by_key(sprite_key(kind, record));
}

FrameRef tileset_load(int number) {
    // A negative number has no key; the reader logs and refuses it.
    return number < 0 ? read_tileset(number) : load_by_key(FirstTilesetKey + number);
}

// The caller keeps its own reference, and the key must not be in the table yet.
void sprite_add_cache(unsigned key, Frame* frame) {
    if (frame == nullptr) return;
    if (cache.sprcache.table.empty()) hash_construct(cache.sprcache);
    // 160 frames of 20 by 20 are 64,000 pixels, which cost 15 + 1 = 16. The added 1 keeps small
    // frames from being free, and the 64-bit product cannot overflow where an int might.
    const auto cost = static_cast<int>(std::int64_t{frame->w} * frame->h * frame->arraylen / PixelsPerCostUnit) + 1;
    frame->cacheentry = new SpriteCacheEntry{.hashed = {.hash = key}, .p = frame, .cost = cost};
    frame->cached = true;
    ++frame->refcount;
    hash_add(cache.sprcache, *frame->cacheentry);
}

FrameRef sprite_fetch_from_cache(unsigned key) {
    SpriteCacheEntry* entry = hash_find(cache.sprcache, key);
    if (entry == nullptr) return {};
    // Leaving the idle list first keeps a later eviction from freeing the frame under its new
    // holder.
    sprite_from_b_cache(*entry);
    return frame_reference(entry->p);
}

void sprite_to_b_cache(SpriteCacheEntry& entry) {
    // An entry already in the list is taken out first, so that it is neither linked nor counted
    // twice, and making room cannot evict the entry itself.
    sprite_from_b_cache(entry);
    if (!sprite_cacheb_shrink(entry.cost)) {
        sprite_remove_cache(&entry);
        return;
    }
    // The dearer the newcomer, the nearer to the tail, and so to eviction, it starts.
    SpriteCacheEntry* place = cache.sprcacheb.first;
    // A newcomer of cost 10 passes entries of cost 4 and 5, and with 1 left stops at the next. One
    // of cost 1 stays at the head, as no entry costs less.
    for (int rest = entry.cost; place != nullptr && rest > place->cost; place = place->cacheb.next) rest -= place->cost;
    dlist_insertat(cache.sprcacheb, place, entry);
    entry.bcached = true;
    cache.idle_cost += entry.cost;
}

int sprcacheb_used() {
    return cache.idle_cost;
}

void sprite_purge_cache(unsigned min_key, unsigned max_key, std::string_view leak_message, bool free_leaks) {
    for (SpriteCacheEntry* entry : entries_between(min_key, max_key)) {
        if (is_held(*entry)) {
            debug("warning: {}{} with {} references", leak_message, entry->hashed.hash, entry->p->refcount);
            // Without `free_leaks`, a held entry is only reported and stays in the cache.
            if (!free_leaks) continue;
        }
        sprite_remove_cache(entry);
    }
}

void sprite_empty_cache() {
    sprite_purge_cache(0, LastKey, "leaked sprite ", false);
    if (cache.idle_cost != 0 || cache.sprcache.numitems != 0) {
        debug("sprite_empty_cache: corruption: sprcacheB_used={} items={}", cache.idle_cost, cache.sprcache.numitems);
    }
    sprite_destroy_cache();  // The next game must not be served this one's pictures.
}

void sprite_destroy_cache() {
    // The returned reference is dropped at once. A frame that is still held lives on as an
    // ordinary one, outside the cache.
    for (SpriteCacheEntry* entry : entries_between(0, LastKey)) detach(entry);
    hash_destruct(cache.sprcache);
}

// Entries without holders are dropped, and the next load reads them afresh. Held ones get new
// pixels in place, or keep the old ones if the read fails.
void sprite_update_cache(unsigned min_key, unsigned max_key) {
    for (SpriteCacheEntry* entry : entries_between(min_key, max_key)) {
        if (!is_held(*entry)) {
            sprite_remove_cache(entry);
        } else if (const FrameRef fresh = read_by_key(entry->hashed.hash)) {
            replace_pixels(entry->p, fresh);
        }
    }
}

void sprite_update_cache_pt(SpriteKind kind) {
    // Both limits are included: kind 2 covers 2,000,000 to 2,999,999.
    sprite_update_cache(sprite_key(kind, 0), sprite_key(kind, KeysPerKind - 1));
}

void sprite_update_cache_tilesets() {
    sprite_update_cache(FirstTilesetKey, LastTilesetKey);
}

}  // namespace zyr
