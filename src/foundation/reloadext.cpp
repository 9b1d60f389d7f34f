/*
 * Helpers built on the basic node functions. Bit sets are packed into the bytes of a string node
 * and can be moved to and from arrays of 16-bit words. Paths are followed one segment at a time,
 * by name or by name and value, and the key/value functions use the same search by name and value
 * to find their key node. The comparison walks two trees in step and carries on after a
 * difference, so that the log shows more than the first one.
 */
#include "foundation/reloadext.h"

#include <fmt/core.h>

#include <bit>
#include <optional>

#include "foundation/debuglog.h"
#include "foundation/enumarray.h"
#include "foundation/littleendian.h"
#include "foundation/parsenumber.h"

namespace zyr::reload {
inline namespace ext {
namespace {

constexpr int BitsPerByte = 8;
constexpr std::size_t BytesPerWord = 2;

// With several matches the first child wins, so a duplicate key further on is not seen by the
// functions that search through here.
Node* child_with_value(Node* parent, std::string_view name, std::int64_t value) {
    for (Node* child : children_of(parent, name)) {
        if (getinteger(child) == value) return child;
    }
    return nullptr;
}

// The number in "[12]". It must be written just as it would be printed.
std::optional<int> parse_index(std::string_view brackets) {
    const int index = leading_int(brackets.substr(1));
    // Printing the number again and comparing catches whatever else was in the brackets: "[012]"
    // and "[12" both differ from "[12]" and are refused.
    if (brackets != fmt::format("[{}]", index)) return std::nullopt;
    return index;
}

Node* follow_segment(Node* node, std::string_view segment) {
    const std::size_t bracket = segment.find('[');
    if (bracket == std::string_view::npos) return getchildbyname(node, segment);
    const std::optional<int> index = parse_index(segment.substr(bracket));
    // "slot[2]" looks for a child "slot" whose value is 2, not for the third "slot".
    if (index) return child_with_value(node, segment.substr(0, bracket), *index);
    debug("malformed path index {}", segment);
    return nullptr;
}

// The nodes are of one type. Floats are compared by their bits, so that NaN survives a round trip.
bool same_value(const Node& first, const Node& second) {
    // Other types are compared through their text form. For floats, the bits also tell 0.0 from
    // -0.0.
    if (first.nodetype != NodeTypes::RltFloat) return getstring(&first) == getstring(&second);
    return std::bit_cast<std::uint64_t>(first.flo) == std::bit_cast<std::uint64_t>(second.flo);
}

}  // namespace

void createbitset(Node* node) {
    // Empty text makes this a string node with no bytes, which setbitset() requires.
    setcontent(node, "");
}

void setbitset(Node* node, int bit, bool value) {
    if (!getzstring(node) || bit < 0) return;
    const int index = bit / BitsPerByte;
    // Bit 10 is in byte 1, so the node needs 2 bytes. Clearing a bit past the end grows the node
    // too.
    if (index >= getzstringsize(node)) resizezstring(node, index + 1);
    // Fetched after the resize, which may have moved the bytes.
    char& byte = getzstring(node)[index];
    // For bit 10 the mask is 1 << 2, that is 4.
    const int mask = 1 << bit % BitsPerByte;
    byte = static_cast<char>(value ? byte | mask : byte & ~mask);
}

bool getbitset(const Node* node, int bit) {
    // The sign is tested first, as a negative bit would give a negative offset and shift.
    return bit >= 0 && (load_le<std::uint8_t>(string_bytes(node), bit / BitsPerByte) >> bit % BitsPerByte & 1);
}

void loadbitsetarray(const Node* node, std::span<int> words) {
    if (!getzstring(node)) return;
    for (std::size_t index = 0; index < words.size(); ++index) {
        // Little-endian words match the layout of single bits: bit 20 is bit 4 of byte 2, and so
        // bit 4 of word 1.
        words[index] = load_le<std::uint16_t>(string_bytes(node), index * BytesPerWord);
    }
}

void savebitsetarray(Node* node, std::span<const int> words) {
    std::string bytes;
    // A word of -1 is stored as two 0xFF bytes and loads again as 65535.
    for (const int word : words) append_le<std::uint16_t>(bytes, word);
    // Replaces the old content, so bits past the last word are dropped.
    setcontent(node, bytes);
}

// Handles the first segment and calls itself for the rest. From "/party/slot[2]" it follows
// "party" and passes on "/slot[2]", keeping the slash that each call expects. A segment that is
// not found passes on null, which ends the search.
Node* nodebypath(Node* node, std::string_view path) {
    if (!node || path.empty()) return nullptr;
    if (!path.starts_with('/')) {
        debug("malformed path segment {}", path);
        return nullptr;
    }
    path.remove_prefix(1);
    const std::size_t rest = path.find('/');
    Node* found = follow_segment(node, path.substr(0, rest));
    return rest == std::string_view::npos ? found : nodebypath(found, path.substr(rest));
}

// The search starts among the root's children, so the root's own name must not be in the path,
// unlike in the result of getnodepath().
Node* nodebypath(const Doc& doc, std::string_view path) {
    return nodebypath(documentroot(doc), path);
}

std::string getnodepath(const Node* node) {
    // The null above the root gives the empty text that ends the recursion, so a root "game"
    // yields "/game".
    return node ? fmt::format("{}/{}", getnodepath(node->parent), node->name) : "";
}

Node* setkeyvaluenode(Node* parent, std::string_view key_name, int key, std::int64_t value,
                      std::string_view value_name) {
    if (!parent) {
        debug("SetKeyValueNode: NULL node ptr");
        return nullptr;
    }
    Node* key_node = child_with_value(parent, key_name, key);
    if (!key_node) key_node = appendchildnode(parent, key_name, key);
    // An existing key node keeps its place among its siblings, but whatever it held is dropped, so
    // the new value is its one child.
    freechildren(key_node);
    return appendchildnode(key_node, value_name, value);
}

Node* getkeyvaluenode(Node* parent, std::string_view key_name, int key, std::string_view value_name) {
    if (!parent) debug("GetKeyValueNode: NULL node ptr");
    Node* key_node = child_with_value(parent, key_name, key);
    // A missing key is an ordinary result and is not logged, whereas a key without the wanted
    // value is.
    if (!key_node) return nullptr;
    Node* value_node = getchildbyname(key_node, value_name);
    if (!value_node)
        debug("GetKeyValueNode({}, {}, {}): no '{}' child!", key_node->parent->name, key_name, key, value_name);
    return value_node;
}

std::int64_t readkeyvaluenode(Node* parent, std::string_view key_name, int key, std::int64_t fallback,
                              std::string_view value_name) {
    const Node* value_node = getkeyvaluenode(parent, key_name, key, value_name);
    // The fallback covers a missing key and a missing value node alike.
    return value_node ? getinteger(value_node) : fallback;
}

bool comparenodes(Node* first, Node* second) {
    // Two nulls are alike; a null and a node are not.
    if (!first || !second) return first == second;
    bool alike = true;
    const auto differ = [&](std::string_view what, const auto& ours, const auto& theirs) {
        debug("{} {} differ! '{}' vs '{}'", what, getnodepath(first), ours, theirs);
        alike = false;
    };

    if (first->name != second->name) {
        debug("Names of nodes differ! '{}' vs '{}'", first->name, second->name);
        alike = false;
    }
    if (first->nodetype != second->nodetype) {
        // Values are compared only if the types match, since same_value() picks its method by the
        // first node's type.
        differ("Types of node", to_int(first->nodetype), to_int(second->nodetype));
    } else if (!same_value(*first, *second)) {
        differ("Value of node", getstring(first), getstring(second));
    }
    if (numchildren(first) != numchildren(second)) {
        differ("Number of children on node", first->numchildren, second->numchildren);
    }
    Node* ours = firstchild(first);
    // Children are paired by position, so one inserted at the front makes the later pairs differ
    // as well. Children without a partner are not visited; the count above has reported them.
    for (Node* theirs = firstchild(second); ours && theirs; ours = ours->nextsib, theirs = theirs->nextsib) {
        if (!comparenodes(ours, theirs)) alike = false;
    }
    return alike;
}

}  // namespace ext
}  // namespace zyr::reload
