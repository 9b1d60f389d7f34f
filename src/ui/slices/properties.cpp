/*
 * Reads and writes the named values of slices with one rule for a null node: it is logged, a save
 * does nothing and a load gives the fallback.
 */
#include "ui/slices/properties.h"

#include "foundation/reload.h"
#include "ui/slices/reports.h"

namespace zyr {

void saveprop(reload::Node* node, std::string_view name, int value) {
    if (!logged_if_null(node, "SaveProp null node ptr")) reload::setchildnode(node, name, value);
}

void saveprop(reload::Node* node, std::string_view name, std::string_view value) {
    if (!logged_if_null(node, "SaveProp null node ptr")) reload::setchildnode(node, name, value);
}

void savepropbool(reload::Node* node, std::string_view name, bool value) {
    // A bool passed straight to saveprop would be stored as 1, so flags have to go through here.
    // The null check is left to saveprop.
    saveprop(node, name, value ? -1 : 0);
}

int loadprop(reload::Node* node, std::string_view name, int fallback) {
    if (logged_if_null(node, "LoadProp null node ptr")) return fallback;
    // The cast drops the upper bits of a larger number without a report.
    return static_cast<int>(reload::getchildnodeint(node, name, fallback));
}

bool loadpropbool(reload::Node* node, std::string_view name, bool fallback) {
    if (logged_if_null(node, "LoadPropBool null node ptr")) return fallback;
    return reload::getchildnodebool(node, name, fallback) != 0;
}

std::string loadpropstr(reload::Node* node, std::string_view name, std::string_view fallback) {
    // The result is an owned copy, so it does not depend on the life of the fallback's characters.
    if (logged_if_null(node, "LoadPropStr null node ptr")) return std::string(fallback);
    return reload::getchildnodestr(node, name, fallback);
}

}  // namespace zyr
