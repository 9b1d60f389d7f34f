// Songs and sound effects as the game asks for them: by number, from the files of the working folder.
// One song plays at a time, looping. When the audio device could not be opened, nothing plays.
#pragma once

#include <string>

namespace zyr {

// A file's format, or a set of acceptable formats.
enum class MusicFormats {
    None = 0,
    Bam = 1,
    Midi = 2,
    Mod = 4,
    Ogg = 8,
    Mp3 = 16,
    Xm = 32,
    It = 64,
    S3m = 128,
    Wav = 256,
};

constexpr MusicFormats operator|(MusicFormats a, MusicFormats b) {
    return static_cast<MusicFormats>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool has_format(MusicFormats set, MusicFormats format) {
    return (static_cast<int>(set) & static_cast<int>(format)) != 0;
}

// Judges by the extension alone. A number for an extension marks an old song lump, which is BAM.
MusicFormats getmusictype(const std::string& file);

// The mixer's versions and decoders, for the log. Set by setupmusic.
inline std::string musicbackendinfo;

void setupmusic();
void closemusic();

// Replaces the current song with that file.
void loadsong(const std::string& file);
// Does nothing, so that the current song plays on, when the game has no such song.
void playsongnum(int songnum);
// Halts the song for good: resumesong does not bring it back.
void pausesong();
void resumesong();

// From 0.0 to 1.0.
float get_music_volume();
void set_music_volume(float volume);

// The file of an effect, or "" when the game has none.
std::string soundfile(int sfxnum);

// Resumes a paused effect, and does not restart one that is playing.
void playsfx(int sfxnum, bool loop = false);
void stopsfx(int sfxnum);
void pausesfx(int sfxnum);
// A paused effect counts as playing.
bool sfxisplaying(int sfxnum);
// Stops and frees every effect.
void resetsfx();

}  // namespace zyr
