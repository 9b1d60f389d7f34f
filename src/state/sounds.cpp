/*
 * Remembers the number of the current song, so that asking for it again resumes it instead of
 * starting it over.
 */
#include "state/sounds.h"

#include <algorithm>

#include "graphics/audio/music.h"
#include "graphics/input/keyboard.h"

namespace zyr {

void wrappedsong(int songnumber) {
    if (songnumber == state::presentsong) {
        resumesong();
        return;
    }
    playsongnum(songnumber);
    state::presentsong = songnumber;
}

void stopsong() {
    // With the number forgotten, the next request for the same song starts it through
    // playsongnum().
    state::presentsong = NoSong;
    pausesong();
}

void play_or_stop_song(int songnumber) {
    if (songnumber >= 0) {
        wrappedsong(songnumber);
    } else {
        stopsong();
    }
}

int backcompat_sound_id(int id) {
    if (!state::backcompat_sound_slot_mode) return id;
    // Slots hold effect + 1: a slot with 5 gives effect 4, an empty one gives -1, and an id that
    // is no slot gives 0.
    return has_index(state::backcompat_sound_slots, id) ? state::backcompat_sound_slots[id] - 1 : 0;
}

void menusound(int sound) {
    if (sound == 0) return;
    stopsfx(sound - 1);
    playsfx(sound - 1);
}

void menusound(Gen sound) {
    menusound(state::gen[sound]);
}

void usemenusounds(Key deckey, Key inckey) {
    const Key cursor_keys[] = {deckey, inckey, Key::PageUp, Key::PageDown, Key::Home, Key::End};
    if (std::ranges::any_of(cursor_keys, key_pressed)) menusound(Gen::CursorSound);
}

}  // namespace zyr
