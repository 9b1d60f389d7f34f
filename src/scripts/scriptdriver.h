// The scripts' share of a map frame.
#pragma once

namespace zyr {

// Runs scripts until they wait or end, then carries out what they asked for (see state/requests.h).
void interpret();

// Starts the map's on-keypress script if there is any input.
void onkeyscript(int script);

// The state bits of any number taken as a key. Unless the game tells them apart, a key's keypad twin counts too.
int script_keyval(int key);

}  // namespace zyr
