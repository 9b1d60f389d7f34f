/*
 * Turns song and sound numbers into files and leaves the playing to the music_ and sound_
 * functions. A song number goes from playsongnum, which finds the file, through loadsong, which
 * adds the format that getmusictype reads from the name, to music_play. setupmusic starts both
 * halves and closemusic ends them.
 */
#include "graphics/audio/music.h"

#include <initializer_list>
#include <string_view>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/parsenumber.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "graphics/audio/music_sdl.h"
#include "graphics/audio/sound_sdl.h"

namespace zyr {
namespace {

struct Extension {
    std::string_view text;
    MusicFormats format;
};

constexpr Extension Extensions[] = {
    {"bam", MusicFormats::Bam}, {"mid", MusicFormats::Midi}, {"xm", MusicFormats::Xm},
    {"it", MusicFormats::It},   {"wav", MusicFormats::Wav},  {"ogg", MusicFormats::Ogg},
    {"mp3", MusicFormats::Mp3}, {"s3m", MusicFormats::S3m},  {"mod", MusicFormats::Mod},
};

// The first file of the working folder with that name and one of the extensions, or "".
std::string find_lump(std::string_view prefix, int number, std::initializer_list<std::string_view> extensions) {
    // The order of the list is the order of preference: if song5.mp3 and song5.bam both exist, a
    // list with mp3 first gives the former.
    for (const std::string_view extension : extensions) {
        std::string file = fmt::format("{}/{}{}.{}", workingdir, prefix, number, extension);
        if (isfile(file)) return file;
    }
    return "";
}

}  // namespace

MusicFormats getmusictype(const std::string& file) {
    // The test for an empty name must come first, as back() needs a character.
    if (file.empty() || PathSeparators.find(file.back()) != std::string_view::npos || isdir(file)) {
        return MusicFormats::None;
    }
    const std::string extension = to_lower(justextension(file));
    // A plain number as extension marks a BAM song, as in the names that playsongnum falls back
    // on. It must be written as std::to_string writes it: "12" matches, "012" does not.
    if (std::to_string(leading_int(extension)) == extension) return MusicFormats::Bam;
    for (const Extension& known : Extensions) {
        if (known.text == extension) return known.format;
    }
    debug("unknown format: {} - {}", file, extension);
    return MusicFormats::None;
}

void setupmusic() {
    music_init();
    sound_init();
    musicbackendinfo = music_get_info();
    debuginfo(musicbackendinfo);
}

void closemusic() {
    music_close();
    sound_close();
}

void loadsong(const std::string& file) {
    music_play(file, getmusictype(file));
}

void playsongnum(int songnum) {
    std::string file = find_lump("song", songnum, {"mp3", "ogg", "mod", "xm", "s3m", "it", "mid", "bam"});
    if (file.empty()) file = fmt::format("{}.{}", game, songnum);
    // With no file under either name nothing is called, so a song that is playing goes on.
    if (isfile(file)) loadsong(file);
}

void pausesong() {
    music_pause();
}

void resumesong() {
    music_resume();
}

float get_music_volume() {
    return music_getvolume();
}

void set_music_volume(float volume) {
    music_setvolume(volume);
}

std::string soundfile(int sfxnum) {
    return find_lump("sfx", sfxnum, {"ogg", "mp3", "wav"});
}

void playsfx(int sfxnum, bool loop) {
    sound_play(sfxnum, loop);
}

void stopsfx(int sfxnum) {
    sound_stop(sfxnum);
}

void pausesfx(int sfxnum) {
    sound_pause(sfxnum);
}

bool sfxisplaying(int sfxnum) {
    return sound_playing(sfxnum);
}

void resetsfx() {
    sound_reset();
}

}  // namespace zyr
