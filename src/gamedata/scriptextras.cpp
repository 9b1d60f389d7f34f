/*
 * Keeps a small array of numbers as "extra" child nodes, each holding the index as its own value
 * and the number in an "int" child.
 */
#include "gamedata/scriptextras.h"

#include "foundation/debuglog.h"
#include "foundation/enumarray.h"
#include "foundation/reloadext.h"

namespace zyr {

void save_script_extras(reload::Node* owner, const ScriptExtras& extras) {
    for (int index = 0; index < std::ssize(extras); ++index) {
        if (extras[index] != 0) reload::setkeyvaluenode(owner, "extra", index, extras[index], "int");
    }
}

ScriptExtras load_script_extras(reload::Node* owner, std::string_view complaint) {
    // Starts at zeros because saving skips them, so an index with no node has to read as 0.
    ScriptExtras extras{};
    for (reload::Node* extra : reload::children_of(owner, "extra")) {
        const std::int64_t index = reload::getinteger(extra);
        if (has_index(extras, index)) {
            extras[index] = static_cast<int>(reload::getchildnodeint(extra, "int"));
        } else {
            debug("{} {}", complaint, index);
        }
    }
    return extras;
}

}  // namespace zyr
