// The three numbers that scripts can keep on an NPC or a zone, as "extra" children of its node in a document.
#pragma once

#include <array>
#include <string_view>

#include "foundation/reload.h"

namespace zyr {

using ScriptExtras = std::array<int, 3>;

// Leaves out those that are 0.
void save_script_extras(reload::Node* owner, const ScriptExtras& extras);

// An index out of range is logged after `complaint`.
ScriptExtras load_script_extras(reload::Node* owner, std::string_view complaint);

}  // namespace zyr
