/*
 * Keeps doubly linked lists of item pointers, updating head, tail and count together with the
 * links of the nodes. Nodes come from the pools through alloc_record and go back through
 * free_small, while the list header uses gk_mem_alloc and gk_mem_free. Insertion rests on
 * link_at_tail and gk_list_insert_after, and taking out a single node on unlink. A node passed
 * along with a list must belong to that list, since membership is not checked. Items are compared
 * by address and never dereferenced.
 */
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkInternal.h"

namespace {

GkNode* new_node(void* item)
{
    GkNode* node = gk::alloc_record<GkNode>();
    if (node) {
        node->prev = nullptr;
        node->next = nullptr;
        node->item = item;
    }
    return node;
}

} // namespace

GkNode* gk_list_first(const GkList* list)
{
    return list ? list->head : nullptr;
}

GkNode* gk_node_next(const GkNode* node)
{
    return node ? node->next : nullptr;
}

void* gk_node_data(const GkNode* node)
{
    return node ? node->item : nullptr;
}

// Null can mean an empty list or a first node that holds a null item; gk_list_first tells the two
// apart.
void* gk_list_first_item(const GkList* list)
{
    return list && list->head ? list->head->item : nullptr;
}

void* gk_list_last_item(const GkList* list)
{
    return list && list->tail ? list->tail->item : nullptr;
}

// Linear scan from the head, so of several nodes holding the same item the one nearest the head is
// found.
GkNode* gk_list_find(const GkList* list, const void* item)
{
    for (GkNode* node = gk_list_first(list); node; node = node->next)
        if (node->item == item)
            return node;
    return nullptr;
}

GkList* gk_list_new()
{
    GkList* list = static_cast<GkList*>(gk_mem_alloc(sizeof(GkList)));
    if (list) {
        list->head = nullptr;
        list->tail = nullptr;
        list->count = 0;
    }
    return list;
}

GkNode* gk_list_append(GkList* list, void* item)
{
    if (!list)
        return nullptr;
    // The record is taken raw, without new_node, because link_at_tail overwrites all three fields.
    GkNode* added = gk::alloc_record<GkNode>();
    if (added)
        gk::link_at_tail(list, added, item);
    return added;
}

GkNode* gk_list_insert_after(GkList* list, GkNode* node, void* item)
{
    if (!list)
        return nullptr;
    GkNode* added = new_node(item);
    if (!added)
        return nullptr;
    // Without a node the new one becomes the head, and in an empty list the tail as well.
    if (!node) {
        added->next = list->head;
        if (list->head)
            list->head->prev = added;
        list->head = added;
        if (!list->tail)
            list->tail = added;
    } else {
        added->prev = node;
        added->next = node->next;
        if (node->next)
            node->next->prev = added;
        node->next = added;
        if (list->tail == node)
            list->tail = added;
    }
    ++list->count;
    return added;
}

GkNode* gk_list_insert_before(GkList* list, GkNode* node, void* item)
{
    if (!node)
        return gk_list_append(list, item);
    // The head has a null prev, which gk_list_insert_after reads as "insert at the head", so the
    // first position needs no case of its own.
    return gk_list_insert_after(list, node->prev, item);
}

GkNode* gk_list_add(GkList* list, void* item, bool at_front)
{
    return at_front ? gk_list_insert_after(list, nullptr, item) : gk_list_append(list, item);
}

namespace {

// Unlinks node without freeing it.
void unlink(GkList* list, GkNode* node)
{
    // A node without a neighbour on one side is that end of the list, so the list's own pointer
    // moves instead of a neighbour's link.
    if (node->prev)
        node->prev->next = node->next;
    else
        list->head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        list->tail = node->prev;
    // The old neighbours are lost here; a caller walking the list must read next before the node
    // is unlinked.
    node->prev = nullptr;
    node->next = nullptr;
    --list->count;
}

} // namespace

void gk_list_move_to_tail(GkList* from, GkNode* node, GkList* to)
{
    if (!from || !node || !to)
        return;
    // Unlinking first lets from and to be the same list: the node moves to its tail and the count
    // ends unchanged.
    unlink(from, node);
    gk::link_at_tail(to, node, node->item);
}

void gk_list_move_to_front(GkList* list, GkNode* node)
{
    if (!list || !node || list->head == node)
        return;
    unlink(list, node);
    node->next = list->head;
    if (list->head)
        list->head->prev = node;
    list->head = node;
    if (!list->tail)
        list->tail = node;
    // Makes up for the decrement in unlink, as the node never leaves the list.
    ++list->count;
}

void gk_list_remove_first(GkList* list)
{
    if (!list || !list->head)
        return;
    GkNode* node = list->head;
    unlink(list, node);
    gk::free_small(node);
}

void gk_list_remove_last(GkList* list)
{
    if (!list || !list->tail)
        return;
    GkNode* node = list->tail;
    unlink(list, node);
    gk::free_small(node);
}

void gk_list_remove_node(GkList* list, GkNode* node)
{
    if (!list || !node)
        return;
    unlink(list, node);
    gk::free_small(node);
}

bool gk_list_remove_item(GkList* list, const void* item)
{
    GkNode* node = gk_list_find(list, item);
    if (!node)
        return false;
    gk_list_remove_node(list, node);
    return true;
}

GkList* gk_list_concat(GkList* a, GkList* b)
{
    // Joining a list to itself would link its tail to its own head and then empty it, so that case
    // returns early.
    if (!a || !b || !b->head || a == b)
        return a;
    if (a->tail) {
        a->tail->next = b->head;
        b->head->prev = a->tail;
    } else {
        a->head = b->head;
    }
    a->tail = b->tail;
    a->count += b->count;
    // a holds these nodes now; b must forget them, or freeing b would free them under a.
    b->head = nullptr;
    b->tail = nullptr;
    b->count = 0;
    return a;
}

GkList* gk_list_reverse(GkList* list)
{
    if (!list || list->count < 2)
        return list;
    // Once the links are swapped, prev holds the former next, so stepping by prev still walks
    // towards the old tail. In A, B, C the prev of A becomes B.
    for (GkNode* node = list->head; node; node = node->prev) {
        GkNode* next = node->next;
        node->next = node->prev;
        node->prev = next;
    }
    GkNode* head = list->head;
    list->head = list->tail;
    list->tail = head;
    return list;
}

void gk_list_clear(GkList* list)
{
    if (!list)
        return;
    GkNode* node = list->head;
    while (node) {
        // Read before the node is freed, since its memory may not be touched afterwards.
        GkNode* next = node->next;
        gk::free_small(node);
        node = next;
    }
    list->head = nullptr;
    list->tail = nullptr;
    list->count = 0;
}

// Frees nodes and header but not the items, which become unreachable through the list; free them
// first if they are owned here.
void gk_list_free(GkList* list)
{
    if (!list)
        return;
    gk_list_clear(list);
    gk_mem_free(list);
}
