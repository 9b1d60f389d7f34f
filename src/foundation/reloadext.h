// What several document formats share: bit sets in string nodes, node paths, key/value pairs and tree comparison.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/reload.h"

namespace zyr::reload {
inline namespace ext {

// Bit n of a bit set is bit n % 8 of byte n / 8 of a string node. Other nodes are left alone and read as all clear.
void createbitset(Node* node);
void setbitset(Node* node, int bit, bool value);
bool getbitset(const Node* node, int bit);
// Fills all of `words` with values 0-65535, with zeros past the node's bytes; a node that is no string changes nothing.
void loadbitsetarray(const Node* node, std::span<int> words);
// Stores the low 16 bits of each word.
void savebitsetarray(Node* node, std::span<const int> words);

// "/party/slot[2]" is the first child "slot" with the value 2 of the first child "party". Null when there is none.
Node* nodebypath(Node* node, std::string_view path);
Node* nodebypath(const Doc& doc, std::string_view path);
// The names from the root down to the node, the root's own included.
std::string getnodepath(const Node* node);

// A pair is a child `key_name` that holds the key and has one child `value_name`, the value node.
Node* setkeyvaluenode(Node* parent, std::string_view key_name, int key, std::int64_t value,
                      std::string_view value_name);
Node* getkeyvaluenode(Node* parent, std::string_view key_name, int key, std::string_view value_name);
std::int64_t readkeyvaluenode(Node* parent, std::string_view key_name, int key, std::int64_t fallback,
                              std::string_view value_name);

// Whether two trees are alike. Logs every difference.
bool comparenodes(Node* first, Node* second);

}  // namespace ext
}  // namespace zyr::reload
