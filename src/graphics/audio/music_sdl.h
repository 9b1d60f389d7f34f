// The mixer and the one song that it plays.
#pragma once

#include <string>

#include "graphics/audio/music.h"

namespace zyr {

struct Lump;

// Opens the audio device. A failure is logged and never tried again.
void music_init();
// Also deletes the MIDI files that were made from BAM songs.
void music_close();
bool mixer_is_open();
// Stops SDL's audio, and SDL itself when nothing else uses it.
void quit_sdl_audio();

// The libraries' versions and decoders, for the debug log.
std::string music_get_info();

// Plays the file, looping. Returns the format that the mixer was given, which is MIDI for a BAM song.
MusicFormats music_play(std::string songname, MusicFormats format);
// Songs are not played from inside an archive: this does nothing.
void music_play(const Lump& lump, MusicFormats format);
// Halts the song, but keeps it loaded.
void music_pause();
void music_resume();
// Frees the song and closes its file.
void music_stop();

void music_setvolume(float volume);
float music_getvolume();

}  // namespace zyr
