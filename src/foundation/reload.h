// RELOAD documents in memory: trees of named nodes that hold nothing, an integer, a float or a string of bytes.
// A node pointer may be null unless a comment says otherwise: the call then does nothing and gives a neutral result,
// so that a reader can descend through parts that a file leaves out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zyr::reload {

struct Doc;  // See reloaddoc.h.

enum class NodeTypes : std::uint8_t { RltNull, RltInt, RltFloat, RltString };

// Nodes live in their document's heap and end with it. Change them only through the functions below.
struct Node {
    std::string_view name;
    std::int16_t namenum;  // Index in the document's name table; -1 when the table had no room.
    NodeTypes nodetype;
    bool delayed;      // The children are still in the file, between `fileloc` and `fileend`.
    bool provisional;  // See markprovisional().
    int numchildren;   // Counts delayed children too.
    union {
        std::int64_t num;
        double flo;
        char* str;  // `strsize` bytes and a zero.
    };
    int strsize;
    std::uint32_t fileloc;
    std::uint32_t fileend;
    Doc* doc;
    Node* parent;
    Node* children;
    Node* lastchild;
    Node* nextsib;
    Node* prevsib;
};

// Documents

void freedocument(Doc* doc);

struct DocDeleter {
    void operator()(Doc* doc) const { freedocument(doc); }
};
using DocPtr = std::unique_ptr<Doc, DocDeleter>;

// An empty document without a root, or null when there is no memory for one.
DocPtr createdocument();
// A document whose root is an empty node of that name.
DocPtr createdocument(std::string_view root_name);
Node* documentroot(const Doc& doc);
// Frees the old root. A node that has a parent is refused.
void setrootnode(Doc* doc, Node* node);
// The bytes in use in the document's heap.
std::int64_t memoryusage(const Doc& doc);

// Nodes

// A new node stands free until it is made the root or a child.
Node* createnode(Doc* doc, std::string_view name);
Node* createnode(Node* same_document_as, std::string_view name);
void renamenode(Node* node, std::string_view name);
enum class FreeOptions { NodeAndChildren, ChildrenOnly };
void freenode(Node* node, FreeOptions options = FreeOptions::NodeAndChildren);
void freechildren(Node* node);
// A free-standing deep copy in the same document.
Node* clonenodetree(Node* node);
// A provisional node is dropped before the document is written, unless it has children by then.
void markprovisional(Node* node);
void removeprovisionalnodes(Node* node);

// Structure. A move that would make a cycle or join two documents is refused silently.

// Moves `node` to the end of the children of `parent` and returns it. A null parent only detaches it.
Node* addchild(Node* parent, Node* node);
// These two also refuse a node that is among the siblings already.
Node* addsiblingafter(Node* sibling, Node* node);
Node* addsiblingbefore(Node* sibling, Node* node);
void removeparent(Node* node);
void swapsiblingnodes(Node* first, Node* second);
// Whether `node` is neither `parent` nor one of its ancestors.
bool verifynodelineage(const Node* node, const Node* parent);
// Whether `node` is neither `family` nor one of its siblings.
bool verifynodesiblings(const Node* node, const Node* family);
bool nodehasancestor(const Node* node, const Node* ancestor);

// Values

void setcontent(Node* node);
void setcontent(Node* node, std::int64_t value);
inline void setcontent(Node* node, int value) {
    setcontent(node, std::int64_t{value});
}
void setcontent(Node* node, double value);
void setcontent(Node* node, std::string_view value);
// With null `bytes` the string is `size` zeros.
void setcontent(Node* node, const char* bytes, int size);

// These convert between the types: floats round half to even, and a string gives the number it begins with.
std::string getstring(const Node* node);
std::int64_t getinteger(const Node* node);
double getfloat(const Node* node);

// The bytes of a string node, in place; null, 0 or empty for any other node.
char* getzstring(const Node* node);
int getzstringsize(const Node* node);
std::string_view string_bytes(const Node* node);
// New bytes are zero. Returns the bytes' new place, or null when the node is no string.
char* resizezstring(Node* node, int new_size);

// These four require a node.
NodeTypes nodetype(const Node* node);
std::string_view nodename(const Node* node);
Node* nodeparent(const Node* node);
int numchildren(Node* node);

// Navigation. Names are case-sensitive.

using NameFilter = std::optional<std::string_view>;

Node* getchildbyname(Node* node, std::string_view name);
// Searches the node itself and then all its descendants, depth first.
Node* findchildbyname(Node* node, std::string_view name);
Node* firstchild(Node* node, NameFilter with_name = {});
Node* nextsibling(const Node* node, NameFilter with_name = {});
Node* prevsibling(const Node* node, NameFilter with_name = {});

// Walks siblings one step ahead of the loop, so that the loop may free the node it stands on.
class ChildIterator {
public:
    ChildIterator(Node* node, NameFilter name) : node_(node), next_(nextsibling(node, name)), name_(name) {}

    Node* operator*() const { return node_; }
    ChildIterator& operator++() { return *this = {next_, name_}; }
    bool operator==(std::nullptr_t) const { return node_ == nullptr; }
    ChildIterator begin() const { return *this; }
    static std::nullptr_t end() { return nullptr; }

private:
    Node* node_;
    Node* next_;
    NameFilter name_;
};

// for (Node* npc : children_of(root, "npc")) ...
inline ChildIterator children_of(Node* parent, NameFilter with_name = {}) {
    return {firstchild(parent, with_name), with_name};
}

// The first child of a name. The fallback is the result when there is none.

std::int64_t getchildnodeint(Node* parent, std::string_view name, std::int64_t fallback = 0);
double getchildnodefloat(Node* parent, std::string_view name, double fallback = 0);
std::string getchildnodestr(Node* parent, std::string_view name, std::string_view fallback = {});
// -1 or 0, except that a null parent gives the fallback as it is.
int getchildnodebool(Node* parent, std::string_view name, int fallback = 0);
bool getchildnodeexists(Node* parent, std::string_view name);

// Appends an empty child if there is none; an existing one keeps its value.
Node* find_or_append_child(Node* parent, std::string_view name);

// Gives the first child of that name the value (none, a number or a string), appending the child if there is none.
template <typename... Value>
Node* setchildnode(Node* parent, std::string_view name, const Value&... value) {
    Node* child = find_or_append_child(parent, name);
    setcontent(child, value...);
    return child;
}

// Appends a child even when there is one of that name already.
Node* appendchildnode(Node* parent, std::string_view name);

template <typename Value>
Node* appendchildnode(Node* parent, std::string_view name, const Value& value) {
    Node* child = appendchildnode(parent, name);
    setcontent(child, value);
    return child;
}

}  // namespace zyr::reload
