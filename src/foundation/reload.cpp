// Making, linking and finding nodes. Their values are in reloadvalue.cpp.

#include "foundation/reload.h"

#include "foundation/debuglog.h"
#include "foundation/reloaddoc.h"
#include "foundation/reloadfile.h"

namespace zyr::reload {
namespace {

// Puts a free-standing node among the children of `parent`, before `next`, or last if that is null.
void link_before(Node& parent, Node& node, Node* next) {
    // The pointer that leads back from the place of insertion, held by reference. It must be read
    // into `prevsib` before it is overwritten below. To put B between A and C, it is C's
    // `prevsib`: B takes A from it, and then it is set to B.
    Node*& link_from_next = next ? next->prevsib : parent.lastchild;
    node.parent = &parent;
    node.prevsib = link_from_next;
    node.nextsib = next;
    (node.prevsib ? node.prevsib->nextsib : parent.children) = &node;
    link_from_next = &node;
    ++parent.numchildren;
}

// The lineage test comes first because it also rejects a null node, which the comparison of
// documents would dereference.
bool can_adopt(const Node& parent, const Node* node) {
    return verifynodelineage(node, &parent) && node->doc == parent.doc;
}

// The sibling must have a parent to insert under, and the root can have no siblings. As a node of
// the same family is refused, detaching `node` afterwards cannot change the links around
// `sibling`.
bool can_join_siblings(const Node* sibling, const Node* node) {
    return sibling && sibling->parent && sibling != sibling->doc->root && verifynodesiblings(node, sibling) &&
           can_adopt(*sibling->parent, node);
}

// The first node from `node` on, in the direction `step`, that passes the filter.
Node* first_match(Node* node, Node* Node::*step, NameFilter name) {
    while (node && name && node->name != *name) node = node->*step;
    return node;
}

// Requires a parent. The walk takes time in proportion to the number of siblings.
bool is_listed_by_parent(const Node& node) {
    const Node* child = node.parent->children;
    while (child && child != &node) child = child->nextsib;
    return child != nullptr;
}

// Why the two cannot be swapped, or null.
const char* swap_refusal(const Node* first, const Node* second) {
    if (!first || !second) return "null node";
    if (first == second) return "don't swap with self";
    if (first->parent != second->parent) return "can't swap non-siblings";
    // The parents are known to be equal here, so testing one covers both.
    if (!first->parent) return "null parent";
    if (!is_listed_by_parent(*first) || !is_listed_by_parent(*second)) {
        return "sanity fail, siblings not found in parent's children";
    }
    return nullptr;
}

// `next` must be another child of the same parent, or null for the end. The parent is fetched
// first because removeparent clears the node's link to it.
void move_before(Node& node, Node* next) {
    Node& parent = *node.parent;
    removeparent(&node);
    link_before(parent, node, next);
}

}  // namespace

Node* createnode(Doc* doc, std::string_view name) {
    if (!doc) return nullptr;
    Node* node = rallocate<Node>(*doc);
    // Must precede renamenode, which reaches the name table and the heap through the node's
    // document.
    node->doc = doc;
    renamenode(node, name);
    return node;
}

Node* createnode(Node* same_document_as, std::string_view name) {
    return same_document_as ? createnode(same_document_as->doc, name) : nullptr;
}

void renamenode(Node* node, std::string_view name) {
    if (!node) return;
    if (const int index = addstringtotable(name, *node->doc); index >= 0) return take_name(*node, index);

    // The node can be used but not written. It keeps its own copy of the name, for the writer's complaint.
    auto* text = static_cast<char*>(rallocate(name.size(), *node->doc));
    // copy() fills the new bytes and returns their number, so the view refers to the document's
    // heap and not to the caller's string, which may not last.
    node->name = {text, name.copy(text, name.size())};
    node->namenum = -1;
}

void freenode(Node* node, FreeOptions options) {
    if (!node) return debug("FreeNode ptr already null");
    freechildren(node);
    if (options == FreeOptions::ChildrenOnly) return;
    // Unlinks the node while its links are still valid, so that neither its siblings nor its
    // parent go on pointing at freed memory.
    removeparent(node);
    setcontent(node);
    Doc& doc = *node->doc;
    // Freeing the root leaves a document without one, not one with a dangling pointer.
    if (doc.root == node) doc.root = nullptr;
    rdeallocate(node, doc);
}

void freechildren(Node* node) {
    if (!node) return debug("FreeChildren ptr already null");
    while (node->children) freenode(node->children);
    // Children still in the file were not in the list that the loop emptied. Clearing the flag
    // drops them too, as nothing will then load them.
    node->delayed = false;
    // Each freed child has lowered the count by itself, but delayed children are counted as well:
    // a node with 5 of them would otherwise still claim 5.
    node->numchildren = 0;
}

// Copies the name, the value and, by recursion, the children, loading those that are still in the
// file. The provisional mark is not carried over.
Node* clonenodetree(Node* node) {
    if (!node) return nullptr;
    Node* clone = createnode(node, node->name);
    switch (node->nodetype) {
        case NodeTypes::RltNull: break;
        case NodeTypes::RltInt: setcontent(clone, node->num); break;
        case NodeTypes::RltFloat: setcontent(clone, node->flo); break;
        case NodeTypes::RltString: setcontent(clone, string_bytes(node)); break;
    }
    // A fresh clone is free-standing and in the same document, so it can be linked directly,
    // without the checks of addchild.
    for (Node* child : children_of(node)) link_last_child(*clone, *clonenodetree(child));
    return clone;
}

void markprovisional(Node* node) {
    if (!node) return debug("MarkProvisional null node ptr");
    node->provisional = true;
}

void removeprovisionalnodes(Node* node) {
    if (!node) return;
    // The node is judged before its children, so it stays even if all of them go.
    if (node->provisional && node->numchildren == 0) return freenode(node);
    // A node that survives becomes an ordinary one, so a later call will not drop it even if it
    // has lost its children by then.
    node->provisional = false;
    // Starts from `children` directly, because children_of would load delayed ones from the file
    // just to look at them. The iterator has already fetched the next sibling when a child is
    // freed.
    for (Node* child : ChildIterator(node->children, {})) removeprovisionalnodes(child);
}

// Checks nothing: the caller must pass a free-standing node of the same document.
void link_last_child(Node& parent, Node& node) {
    link_before(parent, node, nullptr);
}

Node* addchild(Node* parent, Node* node) {
    // A refused node is returned still in its old place, so the result does not tell whether the
    // move was made.
    if (parent && !can_adopt(*parent, node)) return node;
    removeparent(node);
    if (parent) {
        // Children still in the file must be in the list before the new one is added, or it would
        // not come after them.
        loadnode(parent);
        link_last_child(*parent, *node);
    }
    return node;
}

Node* addsiblingafter(Node* sibling, Node* node) {
    if (!can_join_siblings(sibling, node)) return node;
    removeparent(node);
    link_before(*sibling->parent, *node, sibling->nextsib);
    return node;
}

Node* addsiblingbefore(Node* sibling, Node* node) {
    if (!can_join_siblings(sibling, node)) return node;
    removeparent(node);
    link_before(*sibling->parent, *node, sibling);
    return node;
}

// The node keeps its own children. Where it was first or last, the parent's own pointer is mended
// in place of a sibling's, so removing an only child leaves both `children` and `lastchild` null.
void removeparent(Node* node) {
    if (!node || !node->parent) return;
    Node& parent = *node->parent;
    (node->prevsib ? node->prevsib->nextsib : parent.children) = node->nextsib;
    (node->nextsib ? node->nextsib->prevsib : parent.lastchild) = node->prevsib;
    --parent.numchildren;
    node->parent = node->prevsib = node->nextsib = nullptr;
}

void swapsiblingnodes(Node* first, Node* second) {
    if (const char* refusal = swap_refusal(first, second)) return debug("SwapSiblingNodes: {}", refusal);
    Node* after_first = first->nextsib;
    // If `second` comes right after `first`, one move is enough. The general way would end by
    // putting `second` before itself.
    if (after_first == second) return move_before(*second, first);
    // Swapping A and C in A B C D: A goes before C, giving B A C D, and then C goes before B,
    // which used to follow A, giving C B A D.
    move_before(*first, second);
    move_before(*second, after_first);
}

bool verifynodelineage(const Node* node, const Node* parent) {
    // A childless node is nobody's ancestor. Without that test, building a deep tree would take quadratic time.
    return node && node != parent && (!node->children || !nodehasancestor(parent, node));
}

// Nodes without a parent are not siblings of each other, so two free-standing nodes pass.
bool verifynodesiblings(const Node* node, const Node* family) {
    return node && node != family && !(family && family->parent && family->parent == node->parent);
}

// The search begins at the parent, so a node is not its own ancestor.
bool nodehasancestor(const Node* node, const Node* ancestor) {
    for (; node && node->parent; node = node->parent) {
        if (node->parent == ancestor) return true;
    }
    return false;
}

NodeTypes nodetype(const Node* node) {
    return node->nodetype;
}

std::string_view nodename(const Node* node) {
    return node->name;
}

Node* nodeparent(const Node* node) {
    return node->parent;
}

// Asking for the count also loads delayed children.
int numchildren(Node* node) {
    loadnode(node);
    return node->numchildren;
}

Node* getchildbyname(Node* node, std::string_view name) {
    return firstchild(node, name);
}

Node* findchildbyname(Node* node, std::string_view name) {
    // A null node ends the search with null by the same return as a match.
    if (!node || node->name == name) return node;
    for (Node* child : children_of(node)) {
        if (Node* found = findchildbyname(child, name)) return found;
    }
    return nullptr;
}

Node* firstchild(Node* node, NameFilter with_name) {
    if (!node) return nullptr;
    // Until it is loaded, a node with delayed children has an empty list and would seem to have
    // none.
    loadnode(node);
    return first_match(node->children, &Node::nextsib, with_name);
}

Node* nextsibling(const Node* node, NameFilter with_name) {
    return node ? first_match(node->nextsib, &Node::nextsib, with_name) : nullptr;
}

Node* prevsibling(const Node* node, NameFilter with_name) {
    return node ? first_match(node->prevsib, &Node::prevsib, with_name) : nullptr;
}

// With a null parent both the search and the append give null, so the result is null too.
Node* find_or_append_child(Node* parent, std::string_view name) {
    Node* child = getchildbyname(parent, name);
    return child ? child : appendchildnode(parent, name);
}

Node* appendchildnode(Node* parent, std::string_view name) {
    // The new node is childless and in the parent's document, so addchild has no reason to refuse
    // it.
    return addchild(parent, createnode(parent, name));
}

}  // namespace zyr::reload
