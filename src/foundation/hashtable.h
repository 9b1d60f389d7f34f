// An intrusive chained hash table: each element holds its own links, so the table owns none of them.
//     struct Entry { HashedItem<Entry> hashed; };
//     HashTable<Entry, &Entry::hashed> entries;
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace zyr {

template <typename T>
struct HashedItem {
    std::uint32_t hash = 0;  // Set by the owner before the element is added.
    T* next = nullptr;
    T** prevp = nullptr;  // The pointer that leads to this element, so that removal needs no search.
};

template <typename T, HashedItem<T> T::*Links, typename Key = void>
struct HashTable {
    int numitems = 0;
    std::vector<T*> table;  // The head of each bucket's chain.
    // Tells elements of equal hash apart. Without it, the hash is the key.
    bool (*comparefunc)(const T& item, const Key* key) = nullptr;
};

// Must come before the first hash_add().
template <typename T, HashedItem<T> T::*Links, typename Key>
void hash_construct(HashTable<T, Links, Key>& self, std::size_t tablesize = 256) {
    self = {.table = std::vector<T*>(tablesize)};
}

// Frees the buckets, never the elements.
template <typename T, HashedItem<T> T::*Links, typename Key>
void hash_destruct(HashTable<T, Links, Key>& self) {
    self = {};
}

// Duplicates are allowed, and the newest is found first.
template <typename T, HashedItem<T> T::*Links, typename Key>
void hash_add(HashTable<T, Links, Key>& self, T& item) {
    HashedItem<T>& links = item.*Links;
    T*& head = self.table[links.hash % self.table.size()];
    links.next = head;
    links.prevp = &head;
    if (head) (head->*Links).prevp = &links.next;
    head = &item;
    ++self.numitems;
}

// Ignores null, and an item that is in no table.
template <typename T, HashedItem<T> T::*Links, typename Key>
void hash_remove(HashTable<T, Links, Key>& self, std::type_identity_t<T*> item) {
    if (!item || !(item->*Links).prevp) return;
    HashedItem<T>& links = item->*Links;
    *links.prevp = links.next;
    if (links.next) (links.next->*Links).prevp = links.prevp;
    links = {.hash = links.hash};
    --self.numitems;
}

// Without a key, any element of that hash will do. Null if there is none.
template <typename T, HashedItem<T> T::*Links, typename Key>
T* hash_find(const HashTable<T, Links, Key>& self, std::uint32_t hash, std::type_identity_t<const Key*> key = nullptr) {
    if (self.table.empty()) return nullptr;
    for (T* item = self.table[hash % self.table.size()]; item; item = (item->*Links).next) {
        if ((item->*Links).hash != hash) continue;
        if (!key || !self.comparefunc || self.comparefunc(*item, key)) return item;
    }
    return nullptr;
}

// Steps `item` to the next element and returns it, or returns null at the end. Begin with `state` 0 and `item` null.
// Removing `item` before the next step skips the rest of its chain.
template <typename T, HashedItem<T> T::*Links, typename Key>
T* hash_iter(const HashTable<T, Links, Key>& self, std::size_t& state, T*& item) {
    T* next = item ? (item->*Links).next : nullptr;
    while (!next && state < self.table.size()) next = self.table[state++];
    if (next) item = next;
    return next;
}

}  // namespace zyr
