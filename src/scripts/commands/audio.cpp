// Commands for the music and for sound effects.

#include "foundation/rounding.h"
#include "foundation/util.h"
#include "graphics/audio/music.h"
#include "scripts/commands/library.h"
#include "state/sounds.h"

namespace zyr {
namespace {

// Scripts count the volume from 0 to 255, while the music functions take a fraction from 0 to 1.
constexpr int FullVolume = 255;
constexpr int SoundTrue = -1;  // Games compare the sound commands' results with -1.

void playsong(Args args) {
    wrappedsong(args[0]);
}

void stopsong(Args) {
    // The qualifier is needed, because the command of the same name hides the function it calls.
    zyr::stopsong();
}

void getmusicvolume(Args) {
    // Rounded, because a fraction such as 77 / 255 need not give exactly 77 when it is multiplied
    // again, and cutting it off could return 76.
    state::scriptret = round_to_int(get_music_volume() * FullVolume);
}

void setmusicvolume(Args args) {
    set_music_volume(static_cast<float>(bound(args[0], 0, FullVolume)) / FullVolume);
}

void currentsong(Args) {
    state::scriptret = state::presentsong;
}

void suspendmapmusic(Args) {
    set_suspended(Suspend::AmbientMusic, true);
}

void resumemapmusic(Args) {
    set_suspended(Suspend::AmbientMusic, false);
}

bool is_effect(int effect) {
    return in_bound(effect, 0, state::gen[Gen::MaxSfx]);
}

void playsound(Args args) {
    const int effect = backcompat_sound_id(args[0]);
    const bool loop = args[1] != 0;
    const bool restart = args[2] != 0;
    // A bad number leaves the script's result as it was.
    if (!is_effect(effect)) return;
    // This has to come before playsfx, or it would cut off the sound that was just started.
    if (restart) stopsfx(effect);
    playsfx(effect, loop);
    state::scriptret = SoundTrue;
}

void soundisplaying(Args args) {
    const int effect = backcompat_sound_id(args[0]);
    if (is_effect(effect) && sfxisplaying(effect)) state::scriptret = SoundTrue;
}

// Pausing and stopping take the effect's own number, even from a script that uses the old slots.
template <void (*Silence)(int effect)>
void silence_sound(Args args) {
    if (!is_effect(args[0])) return;
    Silence(args[0]);
    // The result says that the number was valid, not that the effect was playing.
    state::scriptret = SoundTrue;
}

void load_sound_slot(Args args) {
    if (!has_index(state::backcompat_sound_slots, args[0])) return;
    // The first load into a valid slot switches the old slots on, and freeing a slot does not
    // switch them off again.
    state::backcompat_sound_slot_mode = true;
    // Stored as the number + 1, so that 0 can mean an empty slot: effect 0 is kept as 1.
    state::backcompat_sound_slots[args[0]] = args[1] + 1;
}

void free_sound_slot(Args args) {
    if (has_index(state::backcompat_sound_slots, args[0])) state::backcompat_sound_slots[args[0]] = 0;
}

void sound_slot_count(Args) {
    // Without the old slots in use, the result is left alone.
    if (state::backcompat_sound_slot_mode) state::scriptret = static_cast<int>(state::backcompat_sound_slots.size());
}

constexpr Command AudioCommands[] = {
    {CommandId::PlaySong, playsong},
    {CommandId::StopSong, stopsong},
    {CommandId::GetMusicVolume, getmusicvolume},
    {CommandId::SetMusicVolume, setmusicvolume},
    {CommandId::CurrentSong, currentsong},
    {CommandId::SuspendMapMusic, suspendmapmusic},
    {CommandId::ResumeMapMusic, resumemapmusic},

    {CommandId::PlaySound, playsound},
    {CommandId::SoundIsPlaying, soundisplaying},
    {CommandId::PauseSound, silence_sound<pausesfx>},
    {CommandId::StopSound, silence_sound<stopsfx>},

    {CommandId::LoadSoundSlot, load_sound_slot},
    {CommandId::FreeSoundSlot, free_sound_slot},
    {CommandId::SoundSlotCount, sound_slot_count},
};

}  // namespace

// The table has static storage, so the span stays valid for as long as the program runs.
std::span<const Command> audio_commands() {
    return AudioCommands;
}

}  // namespace zyr
