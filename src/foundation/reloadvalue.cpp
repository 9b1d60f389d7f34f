// The values of nodes, and the conversions between their types.

#include <fmt/core.h>

#include <cstring>

#include "foundation/enumarray.h"
#include "foundation/parsenumber.h"
#include "foundation/reload.h"
#include "foundation/reloaddoc.h"
#include "foundation/rounding.h"

namespace zyr::reload {
namespace {

// Null counts as "not a string", so the getters below can pass their pointers on unchecked.
bool is_string(const Node* node) {
    return node && node->nodetype == NodeTypes::RltString;
}

// The old type has to be tested before it is replaced, because it alone tells that str holds a
// buffer to free.
void drop_value(Node& node, NodeTypes new_type) {
    if (is_string(&node)) rdeallocate(node.str, *node.doc);
    node.nodetype = new_type;
    node.num = 0;
    node.strsize = 0;
}

}  // namespace

void setcontent(Node* node) {
    if (node) drop_value(*node, NodeTypes::RltNull);
}

void setcontent(Node* node, std::int64_t value) {
    if (!node) return;
    drop_value(*node, NodeTypes::RltInt);
    node->num = value;
}

void setcontent(Node* node, double value) {
    if (!node) return;
    drop_value(*node, NodeTypes::RltFloat);
    node->flo = value;
}

void setcontent(Node* node, std::string_view value) {
    setcontent(node, value.data(), static_cast<int>(value.size()));
}

// A negative size leaves the node as it was, with its old type and value.
void setcontent(Node* node, const char* bytes, int size) {
    if (!node || size < 0) return;
    // Copied first, because the bytes may be the node's own.
    auto* copy = static_cast<char*>(rallocate(std::size_t{1} + size, *node->doc));
    // An empty view may carry a null pointer, which memcpy must not be given even for no bytes.
    if (bytes) std::memcpy(copy, bytes, size);
    // This also sets strsize to 0, so the new buffer and size can only be stored after it.
    drop_value(*node, NodeTypes::RltString);
    node->str = copy;
    node->strsize = size;
}

// Real numbers get at most 16 significant digits, which hides binary noise: 0.1 + 0.2 reads "0.3".
// Text read back may therefore differ slightly from the stored value.
std::string getstring(const Node* node) {
    if (!node) return {};
    switch (node->nodetype) {
        case NodeTypes::RltNull: return {};
        case NodeTypes::RltInt: return std::to_string(node->num);
        case NodeTypes::RltFloat: return fmt::format("{:.16g}", node->flo);
        case NodeTypes::RltString: return std::string(string_bytes(node));
    }
    return fmt::format("Unknown value: {}", to_int(node->nodetype));
}

// A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A null node and a node
// without a value both give 0.
std::int64_t getinteger(const Node* node) {
    if (!node) return 0;
    switch (node->nodetype) {
        case NodeTypes::RltInt: return node->num;
        case NodeTypes::RltFloat: return round_to_int<std::int64_t>(node->flo);
        case NodeTypes::RltString: return leading_int(string_bytes(node));
        default: return 0;
    }
}

double getfloat(const Node* node) {
    if (!node) return 0;
    switch (node->nodetype) {
        // Above 2^53 the low bits can be lost: 9007199254740993 becomes 9007199254740992.
        case NodeTypes::RltInt: return static_cast<double>(node->num);
        case NodeTypes::RltFloat: return node->flo;
        case NodeTypes::RltString: return leading_double(string_bytes(node));
        default: return 0;
    }
}

// This is the node's own buffer, not a copy. Any setcontent() frees it and resizezstring() may
// move it, so fetch the pointer again after either.
char* getzstring(const Node* node) {
    return is_string(node) ? node->str : nullptr;
}

int getzstringsize(const Node* node) {
    return is_string(node) ? node->strsize : 0;
}

// Unlike getstring(), this gives nothing for a number. The view lasts only as long as the node's
// buffer.
std::string_view string_bytes(const Node* node) {
    return is_string(node) ? std::string_view(node->str, node->strsize) : "";
}

// A size of 5 takes 6 bytes, with the terminator at index 5. Bytes gained by growing are not
// filled in here, so the caller has to write them.
char* resizezstring(Node* node, int new_size) {
    if (!is_string(node) || new_size < 0) return nullptr;
    node->str = static_cast<char*>(rreallocate(node->str, *node->doc, std::size_t{1} + new_size));
    node->str[new_size] = '\0';
    node->strsize = new_size;
    return node->str;
}

// The fallback stands in for a missing child only. A child that exists without a value gives 0.
std::int64_t getchildnodeint(Node* parent, std::string_view name, std::int64_t fallback) {
    const Node* child = getchildbyname(parent, name);
    return child ? getinteger(child) : fallback;
}

double getchildnodefloat(Node* parent, std::string_view name, double fallback) {
    const Node* child = getchildbyname(parent, name);
    return child ? getfloat(child) : fallback;
}

std::string getchildnodestr(Node* parent, std::string_view name, std::string_view fallback) {
    const Node* child = getchildbyname(parent, name);
    return child ? getstring(child) : std::string(fallback);
}

// Truth is -1. A fallback used for a missing child is normalised too, so 1 comes back as -1, but
// with a null parent it is returned unchanged.
int getchildnodebool(Node* parent, std::string_view name, int fallback) {
    if (!parent) return fallback;
    return getchildnodeint(parent, name, fallback) != 0 ? -1 : 0;
}

bool getchildnodeexists(Node* parent, std::string_view name) {
    return getchildbyname(parent, name) != nullptr;
}

}  // namespace zyr::reload
