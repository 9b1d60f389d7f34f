// The named values of a slice in a tree document.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

namespace reload {
struct Node;
}  // namespace reload

void saveprop(reload::Node* node, std::string_view name, int value);
void saveprop(reload::Node* node, std::string_view name, std::string_view value);
// Stores -1 or 0.
void savepropbool(reload::Node* node, std::string_view name, bool value);

// Keeps the low 32 bits of the stored number.
int loadprop(reload::Node* node, std::string_view name, int fallback = 0);
bool loadpropbool(reload::Node* node, std::string_view name, bool fallback = false);
std::string loadpropstr(reload::Node* node, std::string_view name, std::string_view fallback = {});

}  // namespace zyr
