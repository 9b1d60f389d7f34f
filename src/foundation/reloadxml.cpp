/*
 * Builds indented XML from a node tree and writes it out. append_element() gathers the whole tree
 * in one string, calling itself for child elements one tab deeper, and only then does
 * serializexml() write it. For an element with a value or children, nodeneedsencoding() chooses
 * how the value is shown. The opening tag and the text both follow that one choice, so the marker
 * and the content agree.
 */
#include "foundation/reloadxml.h"

#include <fmt/core.h>

#include <algorithm>

#include "foundation/base64.h"
#include "foundation/buildinfo.h"
#include "foundation/parsenumber.h"
#include "foundation/util.h"

namespace zyr::reload {
namespace {

// The encoding named here covers bytes above 127, which are written unconverted.
constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\n";

bool is_whitespace(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// Without the cast, bytes above 127 would be negative where char is signed, and would count as
// control characters.
bool is_forbidden_in_xml(char character) {
    return static_cast<unsigned char>(character) < ' ' && !is_whitespace(character);
}

bool is_attribute(const Node& node) {
    return node.name.starts_with('@');
}

std::string attribute(std::string_view name, std::string_view value) {
    std::string escaped = escapexmlstring(value);
    // Must follow escapexmlstring(), which would otherwise escape the ampersand of the new entity
    // again.
    replacestr(escaped, "\"", "&quot;");
    return fmt::format(" {}=\"{}\"", name, escaped);
}

std::string attributes(Node& node, XmlEncoding encoding, int indent) {
    std::string text;
    for (const Node* child : children_of(&node)) {
        if (is_attribute(*child)) text += attribute(child->name.substr(1), getstring(child));
    }
    // Declared on the outermost element only, for the "r:" names used anywhere below it. Output
    // begun at another indent lacks the declaration.
    if (indent == 0) text += attribute("xmlns:r", build::XmlNamespace);
    if (encoding == XmlEncoding::Base64) text += attribute("r:encoding", "base64");
    return text;
}

std::string value_text(const Node& node, XmlEncoding encoding) {
    if (encoding == XmlEncoding::Base64) return getbase64encodedstring(&node);
    const std::string text = escapexmlstring(getstring(&node));
    return encoding == XmlEncoding::KeepWhitespace ? fmt::format("<r:ws>{}</r:ws>", text) : text;
}

void append_element(std::string& xml, Node& node, bool debugging, int indent) {
    // A negative count would turn into a huge unsigned length, hence the lower limit.
    const std::string tabs(std::max(indent, 0), '\t');
    const std::string_view tag = node.name.empty() ? "r:_" : node.name;
    // Attribute children count as well, so a node without a value but with an "@id" child takes
    // the long form below, which is where attributes are written.
    const bool has_children = numchildren(&node) > 0;
    if (node.nodetype == NodeTypes::RltNull && !has_children) {
        xml += fmt::format("{}<{} />\n", tabs, tag);
        return;
    }

    const XmlEncoding encoding = nodeneedsencoding(&node, debugging);
    xml += fmt::format("{}<{}{}>{}", tabs, tag, attributes(node, encoding, indent), value_text(node, encoding));
    if (has_children) {
        xml += '\n';
        for (Node* child : children_of(&node)) {
            if (!is_attribute(*child)) append_element(xml, *child, debugging, indent + 1);
        }
        xml += tabs;
    }
    xml += fmt::format("</{}>\n", tag);
}

}  // namespace

bool serializexml(const Doc& doc, File& file, bool debugging) {
    // If the declaration cannot be written, the tree is not attempted.
    return file.write(Declaration) && serializexml(documentroot(doc), file, debugging);
}

bool serializexml(Node* node, File& file, bool debugging, int indent) {
    std::string xml;
    if (node) append_element(xml, *node, debugging, indent);
    return file.write(xml);
}

// The order matters: a control character forces Base64 even in padded text, because keeping
// whitespace would not make that character legal. Numbers are Plain in either mode.
XmlEncoding nodeneedsencoding(const Node* node, bool debugging) {
    if (!getzstring(node)) return XmlEncoding::Plain;
    const std::string_view text = string_bytes(node);
    if (std::any_of(text.begin(), text.end(), is_forbidden_in_xml)) return XmlEncoding::Base64;
    const bool padded = !text.empty() && (is_whitespace(text.front()) || is_whitespace(text.back()));
    const bool ambiguous = debugging && (text.empty() || nodecompressible(node));
    return padded || ambiguous ? XmlEncoding::KeepWhitespace : XmlEncoding::Plain;
}

// "12" passes, because "121" reads as another number. "12a" fails, because "12a1" still reads as
// 12. "0" needs its own test, as a parsed 0 also means that no number was found.
bool nodecompressible(const Node* node) {
    const std::string text = getstring(node);
    // A number reaches the end of the text if one more digit changes it.
    const auto fills_text = [&](auto parse) { return parse(text) != 0 && parse(text + '1') != parse(text); };
    return text == "0" || fills_text(leading_int64) || fills_text(leading_double);
}

std::string escapexmlstring(std::string_view text) {
    std::string escaped(text);
    // Ampersands go first, or those brought in by the next replacement would be escaped too.
    replacestr(escaped, "&", "&amp;");
    replacestr(escaped, "<", "&lt;");
    return escaped;
}

std::string getbase64encodedstring(const Node* node) {
    return base64_encode_alloc(string_bytes(node));
}

}  // namespace zyr::reload
