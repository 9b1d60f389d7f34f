// RELOAD documents as XML text, for people to inspect. Children whose names begin with "@" become attributes.
#pragma once

#include <string>
#include <string_view>

#include "foundation/file.h"
#include "foundation/reload.h"

namespace zyr::reload {

// With `debugging`, strings that could be taken for numbers or for no value at all are marked as strings.
// Both tell whether the text was written.
bool serializexml(const Doc& doc, File& file, bool debugging = false);
bool serializexml(Node* node, File& file, bool debugging = false, int indent = 0);

enum class XmlEncoding { Plain, KeepWhitespace, Base64 };
XmlEncoding nodeneedsencoding(const Node* node, bool debugging);
// Whether the node's text reads as a number to its very end.
bool nodecompressible(const Node* node);

// Escapes "&" and "<" only.
std::string escapexmlstring(std::string_view text);
// "" unless the node is a string.
std::string getbase64encodedstring(const Node* node);

}  // namespace zyr::reload
