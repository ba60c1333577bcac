#pragma once

// The kernel's one container: a doubly linked list of item pointers. A list
// never owns its items; free them with gk_list_free_with and the item type's
// free function.

#include "kernel/curves/GkTypes.h"

struct GkNode {
    GkNode* prev;
    GkNode* next;
    void* item;
};

struct GkList {
    GkNode* head;
    GkNode* tail;
    int32_t count;
};

namespace gk {
// Links node, holding item, at the list's tail (gk_list_append without
// taking a node; inline for callers that append whole chains of edges).
inline void link_at_tail(GkList* list, GkNode* node, void* item)
{
    *node = GkNode{list->tail, nullptr, item};
    (list->tail ? list->tail->next : list->head) = node;
    list->tail = node;
    ++list->count;
}
} // namespace gk

// Accessors; each accepts null and then returns null.
GkNode* gk_list_first(const GkList* list);
GkNode* gk_node_next(const GkNode* node);
void* gk_node_data(const GkNode* node);
void* gk_list_first_item(const GkList* list);
void* gk_list_last_item(const GkList* list);
GkNode* gk_list_find(const GkList* list, const void* item);

GkList* gk_list_new();
// A new node at the tail, or null (list unchanged) when none can be allocated.
GkNode* gk_list_append(GkList* list, void* item);
// After node; a null node inserts at the head.
GkNode* gk_list_insert_after(GkList* list, GkNode* node, void* item);
// Before node; a null node appends at the tail.
GkNode* gk_list_insert_before(GkList* list, GkNode* node, void* item);
GkNode* gk_list_add(GkList* list, void* item, bool at_front);
void gk_list_move_to_front(GkList* list, GkNode* node);
// Moves node from list from to the tail of list to, without allocating.
void gk_list_move_to_tail(GkList* from, GkNode* node, GkList* to);
void gk_list_remove_first(GkList* list);
void gk_list_remove_last(GkList* list);
void gk_list_remove_node(GkList* list, GkNode* node);
// Removes the first node holding item.
bool gk_list_remove_item(GkList* list, const void* item);
// Moves every node of b to the tail of a; b stays allocated and empty.
GkList* gk_list_concat(GkList* a, GkList* b);
GkList* gk_list_reverse(GkList* list);
// Frees every node (items untouched).
void gk_list_clear(GkList* list);
void gk_list_free(GkList* list);

// Calls fn on every item from head to tail. fn takes the item type's pointer
// (gk_curve_free, gk_free ...; any result is ignored) or, for any other
// callable, a void*.
template <class R, class T> void gk_list_for_each(GkList* list, R (*fn)(T*))
{
    for (GkNode* node = list ? list->head : nullptr; node; node = node->next)
        fn(static_cast<T*>(node->item));
}

template <class Fn> void gk_list_for_each(GkList* list, Fn fn)
{
    for (GkNode* node = list ? list->head : nullptr; node; node = node->next)
        fn(node->item);
}

// Calls the destructor on every item in order, then frees the list.
template <class Fn> void gk_list_free_with(GkList* list, Fn destroy)
{
    if (!list)
        return;
    gk_list_for_each(list, destroy);
    gk_list_free(list);
}

// Bubble sort of the items (nodes stay): each pass swaps neighbouring items
// for which in_order(a, b) is false, at most count - 1 passes, stopping after
// a pass without a swap. in_order takes two void* (or two item pointers).
template <class InOrder> GkList* gk_list_sort(GkList* list, InOrder in_order)
{
    if (!list)
        return list;
    for (int32_t pass = 0; pass + 1 < list->count; ++pass) {
        bool swapped = false;
        for (GkNode* node = list->head; node && node->next; node = node->next) {
            if (!in_order(node->item, node->next->item)) {
                void* item = node->item;
                node->item = node->next->item;
                node->next->item = item;
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
    return list;
}

template <class T> GkList* gk_list_sort(GkList* list, bool (*in_order)(const T*, const T*))
{
    return gk_list_sort(list, [in_order](void* a, void* b) {
        return in_order(static_cast<const T*>(a), static_cast<const T*>(b));
    });
}

// A new list holding copy(item) for every item in order; null for a null
// list or when a node cannot be allocated.
template <class R, class T> GkList* gk_list_copy(const GkList* list, R* (*copy)(T*))
{
    if (!list)
        return nullptr;
    GkList* out = gk_list_new();
    if (!out)
        return nullptr;
    for (GkNode* node = list->head; node; node = node->next) {
        if (!gk_list_append(out,
                            const_cast<void*>(static_cast<const void*>(copy(static_cast<T*>(node->item)))))) {
            gk_list_free(out);
            return nullptr;
        }
    }
    return out;
}
