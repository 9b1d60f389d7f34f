/*
 * Plays one looping song at a time through SDL_mixer. music_play turns a BAM song into a MIDI file
 * first, frees the old song, wraps the new file in a guarded stream and hands it to the mixer,
 * which reads it while it plays. The song and its stream are kept side by side and go together in
 * music_stop. music_init has to come first: until the mixer is open, music_play returns at once.
 * After music_close, another music_init may open it again.
 */
#include "graphics/audio/music_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/hash.h"
#include "foundation/paths.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "graphics/audio/bam2mid.h"
#include "graphics/audio/rwops.h"
#include "graphics/backends/backends.h"

namespace zyr {
namespace {

constexpr int SampleRate = 22050;
constexpr int Stereo = 2;
constexpr int BufferSamples = 1024;
constexpr int DefaultVolume = MIX_MAX_VOLUME / 2;
constexpr int QueryVolume = -1;
constexpr int LoopForever = -1;

enum class MixerState { Closed, Open, Failed };

MixerState music_on = MixerState::Closed;
int music_vol = 0;
std::optional<int> orig_vol;  // The mixer's music volume before we first changed it.

Mix_Music* music_song = nullptr;
SDL_RWops* music_song_rw = nullptr;

// The MIDI files made from BAM songs, each with the hash of the song that it was made from.
std::map<std::string, std::uint32_t> converted_songs;

// SDL_WasInit(0) gives the mask of all running subsystems. When it is 0, SDL itself has to be
// started; otherwise, say with video running already, audio is only added to it.
bool start_sdl_audio() {
    if (SDL_WasInit(0) == 0) {
        if (SDL_Init(SDL_INIT_AUDIO) == 0) return true;
        debug("Can't start SDL (audio): {}", SDL_GetError());
        return false;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    debug("Can't start SDL audio subsys: {}", SDL_GetError());
    quit_sdl_audio();
    return false;
}

bool open_mixer() {
    if (Mix_OpenAudio(SampleRate, AUDIO_S16SYS, Stereo, BufferSamples) == 0) return true;
    debug("Can't open audio : {}", SDL_GetError());
    quit_sdl_audio();
    return false;
}

std::string version_text(const SDL_version& version) {
    return fmt::format("{}.{}.{}", version.major, version.minor, version.patch);
}

std::string decoder_list(int count, const char* (*decoder_name)(int)) {
    std::string list;
    for (int index = 0; index < count; ++index) list += fmt::format("{}{}", index > 0 ? "," : "", decoder_name(index));
    return list;
}

// A song is converted once. Its name and length may come back with other music, though: from the editor during a
// live preview, or from the next game.
std::string converted_to_midi(const std::string& bam_file) {
    constexpr int LengthMask = 0xFFF;
    // A song of 0x12345 bytes gets a name ending in "-345.bmd". Songs with the same name and the
    // same low 12 bits of length share one file, so the hash has to tell them apart.
    std::string midi_file =
        fmt::format("{}{}-{:x}.bmd", tmpdir, trimpath(bam_file), file_length(bam_file) & LengthMask);
    const std::uint32_t hash = strhash(read_file(bam_file).value_or(""));

    const auto known = converted_songs.find(midi_file);
    // Converts when this name is new, when the song behind it has changed, or when the MIDI file
    // can no longer be opened.
    if (known == converted_songs.end() || known->second != hash || !open_own_file(OwnName(midi_file))) {
        remove_own_file(OwnName(midi_file));
        bam2mid(bam_file, midi_file);
        converted_songs[midi_file] = hash;
    }
    return midi_file;
}

// The song is opened by the file layer, which takes regular files only, and the mixer reads it as it plays.
bool load_song(File file) {
    const std::string songname = file.name();
    if (!file) {
        debug("Could not load song {}: {}", songname, get_sys_err_string());
        return false;
    }
    SDL_RWops* stream = sdl_rwfromfile(std::move(file));
    if (stream == nullptr) {
        debug("Could not load song {} : {}", songname, SDL_GetError());
        return false;
    }
    // Kept even if the load below fails; the next music_stop then closes the stream.
    music_song_rw = safe_rwops(stream);
    music_song = Mix_LoadMUS_RW(music_song_rw);
    if (music_song == nullptr) debug("Could not load song {} : {}", songname, SDL_GetError());
    return music_song != nullptr;
}

}  // namespace

void music_init() {
    if (music_on != MixerState::Closed) return;
    music_on = start_sdl_audio() && open_mixer() ? MixerState::Open : MixerState::Failed;
    if (mixer_is_open()) music_vol = DefaultVolume;
}

void music_close() {
    if (!mixer_is_open()) return;
    // Needs the open mixer, so it comes before Mix_CloseAudio. Without a saved volume above 0 the
    // default of 64 is set.
    Mix_VolumeMusic(orig_vol.value_or(0) > 0 ? *orig_vol : DefaultVolume);
    music_stop();
    Mix_CloseAudio();
    quit_sdl_audio();
    music_on = MixerState::Closed;

    for (const auto& converted : converted_songs) remove_own_file(OwnName(converted.first));
    converted_songs.clear();
}

bool mixer_is_open() {
    return music_on == MixerState::Open;
}

void quit_sdl_audio() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // A graphics back end that still runs SDL video keeps the mask above 0, and SDL stays up for
    // it.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

std::string music_get_info() {
    std::string info = "music_sdl";
    if (gfxbackend != "sdl") info += ", SDL " + version_text(*SDL_Linked_Version());
    info += ", SDL_Mixer " + version_text(*Mix_Linked_Version());
    if (!mixer_is_open()) return info;

    int frequency = 0;
    Mix_QuerySpec(&frequency, nullptr, nullptr);
    return fmt::format("{} ({}Hz, Music decoders:{} Sample decoders:{})", info, frequency,
                       decoder_list(Mix_GetNumMusicDecoders(), Mix_GetMusicDecoder),
                       decoder_list(Mix_GetNumChunkDecoders(), Mix_GetChunkDecoder));
}

MusicFormats music_play(std::string songname, MusicFormats format) {
    if (!mixer_is_open()) return format;
    songname = rtrim(songname);
    const bool converted = format == MusicFormats::Bam;
    if (converted) {
        songname = converted_to_midi(songname);
        format = MusicFormats::Midi;
    }

    // load_song overwrites both pointers, so the old song must be freed first. If the new one
    // fails to load, there is silence.
    music_stop();
    // A converted song is the player's own, in its working folder.
    File song = converted ? open_own_file(OwnName(songname)) : open_file(songname);
    if (!load_song(std::move(song))) return format;
    Mix_PlayMusic(music_song, LoopForever);
    // Asking with -1 changes nothing. This runs once, ahead of the first change, so that
    // music_close can put the volume back.
    if (!orig_vol) orig_vol = Mix_VolumeMusic(QueryVolume);
    Mix_VolumeMusic(music_vol);
    return format;
}

void music_play(const Lump& /*lump*/, MusicFormats /*format*/) {}

void music_pause() {
    if (mixer_is_open() && music_song != nullptr) Mix_HaltMusic();
}

void music_resume() {
    if (mixer_is_open() && music_song != nullptr) Mix_ResumeMusic();
}

void music_stop() {
    // The song goes before the stream it reads from. If the mixer closed that stream itself,
    // safe_rwops_close finds no entry and does nothing.
    if (music_song != nullptr) Mix_FreeMusic(std::exchange(music_song, nullptr));
    if (music_song_rw != nullptr) safe_rwops_close(std::exchange(music_song_rw, nullptr));
}

void music_setvolume(float volume) {
    // The mixer has whole steps from 0 to 128, so 0.3 becomes 38 and music_getvolume then gives
    // about 0.297. The value is kept even without an open mixer.
    music_vol = round_to_int(volume * MIX_MAX_VOLUME);
    if (mixer_is_open()) Mix_VolumeMusic(music_vol);
}

float music_getvolume() {
    return static_cast<float>(music_vol) / MIX_MAX_VOLUME;
}

}  // namespace zyr
