// The song that the game is playing, the sounds of its menus, and the sound numbers of old scripts.
#pragma once

#include <array>

#include "gamedata/general.h"
#include "graphics/input/scancodes.h"

namespace zyr {

constexpr int NoSong = -1;

namespace state {

inline int presentsong = NoSong;

// Old scripts load effects into eight slots and then name the slots. The first such load switches the mode on.
inline bool backcompat_sound_slot_mode = false;
inline std::array<int, 8> backcompat_sound_slots{};  // Effect + 1.

}  // namespace state

// Starts a song, unless it is the one that is playing.
void wrappedsong(int songnumber);
void stopsong();

// Stops for a negative number.
void play_or_stop_song(int songnumber);

// The effect that a script means by `id`.
int backcompat_sound_id(int id);

// Plays effect `sound` - 1 from its start; 0 is silence.
void menusound(int sound);

// The same for the sound that a word of the general data names: `menusound(Gen::AcceptSound)`.
void menusound(Gen sound);

// Plays the cursor sound if a key that moves a list's cursor is pressed.
void usemenusounds(Key deckey = Key::Up, Key inckey = Key::Down);

}  // namespace zyr
