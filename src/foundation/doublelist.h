// An intrusive doubly linked list: each element holds its own links, so the list allocates and owns nothing.
//     struct Entry { DListItem<Entry> links; };
//     DoubleList<Entry, &Entry::links> entries;
#pragma once

#include <type_traits>

namespace zyr {

// Both are null while the element is in no list.
template <typename T>
struct DListItem {
    T* next = nullptr;
    T* prev = nullptr;
};

template <typename T, DListItem<T> T::*Links>
struct DoubleList {
    int numitems = 0;
    T* first = nullptr;
    T* last = nullptr;
};

// Makes the list empty without touching any element.
template <typename T, DListItem<T> T::*Links>
void dlist_construct(DoubleList<T, Links>& list) {
    list = {};
}

// Links `item` in before `before`, or at the end if that is null.
template <typename T, DListItem<T> T::*Links>
void dlist_insertat(DoubleList<T, Links>& list, std::type_identity_t<T*> before, T& item) {
    T*& link_back = before ? (before->*Links).prev : list.last;
    T*& link_forward = link_back ? (link_back->*Links).next : list.first;
    item.*Links = {.next = before, .prev = link_back};
    link_back = &item;
    link_forward = &item;
    ++list.numitems;
}

// An item that is in no list is left alone.
template <typename T, DListItem<T> T::*Links>
void dlist_remove(DoubleList<T, Links>& list, T& item) {
    const auto [next, prev] = item.*Links;
    if (!next && list.last != &item) return;
    (prev ? (prev->*Links).next : list.first) = next;
    (next ? (next->*Links).prev : list.last) = prev;
    item.*Links = {};
    --list.numitems;
}

// Exchanges the places of two items. The lists may be one and the same.
template <typename T, DListItem<T> T::*Links>
void dlist_swap(DoubleList<T, Links>& list1, T& item1, DoubleList<T, Links>& list2, T& item2) {
    if (&item1 == &item2) return;
    T* const after_item1 = (item1.*Links).next;
    dlist_remove(list1, item1);
    if (after_item1 == &item2) {
        dlist_insertat(list1, (item2.*Links).next, item1);
        return;
    }
    dlist_insertat(list2, &item2, item1);
    dlist_remove(list2, item2);
    dlist_insertat(list1, after_item1, item2);
}

// The item's position from 0, or -1.
template <typename T, DListItem<T> T::*Links>
int dlist_find(const DoubleList<T, Links>& list, const T& item) {
    int position = 0;
    for (const T* each = list.first; each; each = (each->*Links).next, ++position) {
        if (each == &item) return position;
    }
    return -1;
}

// The item `steps` after `from` (before it, if negative), or null beyond either end. A null `from` is the first item.
template <typename T, DListItem<T> T::*Links>
T* dlist_walk(const DoubleList<T, Links>& list, std::type_identity_t<T*> from, int steps) {
    T* item = from ? from : list.first;
    for (; item && steps > 0; --steps) item = (item->*Links).next;
    for (; item && steps < 0; ++steps) item = (item->*Links).prev;
    return item;
}

}  // namespace zyr
