/*
 * Decodes effect files into a fixed set of slots and plays each slot on the mixer channel of the
 * same number. sound_play finds the effect's slot or loads the file into one, then starts or
 * resumes the channel. When a channel ends, the mixer's thread clears that slot's playing flag,
 * which is how next_free_slot knows what it may take back. sound_init comes first, because it
 * opens the mixer, and without an open mixer nothing is loaded.
 */
#include "graphics/audio/sound_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "foundation/debuglog.h"
#include "foundation/enumarray.h"
#include "foundation/file.h"
#include "graphics/audio/music_sdl.h"
#include "graphics/audio/rwops.h"

namespace zyr {
namespace {

struct FreeChunk {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;

// A slot is in use while buf is set; effectid has a meaning only then. A paused effect keeps
// playing true as well.
struct SoundEffect {
    int effectid = 0;
    bool paused = false;
    std::atomic<bool> playing = false;  // Cleared by the mixer's thread.
    ChunkPtr buf;

    bool used() const { return buf != nullptr; }
};

std::array<SoundEffect, SoundSlotCount> sfx_slots;
// The slot last taken back; the next search starts one after it.
int retake_slot = 0;
bool sound_inited = false;

void sdl_done_playing(int channel) {
    if (has_index(sfx_slots, channel)) sfx_slots[channel].playing = false;
}

// Also takes NoSoundSlot, so callers can pass on the result of getslot unchecked.
bool holds_effect(int slot) {
    return has_index(sfx_slots, slot) && sfx_slots[slot].used();
}

int slot_of(int number, SoundBy by) {
    return by == SoundBy::Slot ? number : getslot(number);
}

void start_channel(int slot, bool loop) {
    SoundEffect& effect = sfx_slots[slot];
    // Marked first, because a very short effect may be over before the mixer returns.
    effect.playing = true;
    if (Mix_PlayChannel(slot, effect.buf.get(), loop ? -1 : 0) < 0) effect.playing = false;
}

// The mixer marks a paused channel with SDL's tick count, and takes a mark of 0 for "not paused". The count reads 0
// in SDL's first millisecond, and again for a millisecond each time it wraps, so the pause waits for it to move on.
void pause_channel(int slot) {
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(slot);
}

}  // namespace

void sound_init() {
    if (sound_inited) return;
    music_init();
    Mix_ChannelFinished(sdl_done_playing);
    sound_inited = true;
}

void sound_reset() {
    if (!sound_inited) return;
    for (int slot = 0; slot < SoundSlotCount; ++slot) unloadsound(slot);
}

void sound_close() {
    // Has to run before sound_inited is cleared, or it would do nothing. The mixer stays open
    // until music_close.
    sound_reset();
    retake_slot = 0;
    sound_inited = false;
}

void sound_play(int number, bool loop, SoundBy by) {
    const int slot = by == SoundBy::Slot ? number : loadsound(number);
    if (!holds_effect(slot)) return;
    SoundEffect& effect = sfx_slots[slot];
    if (effect.paused) {
        Mix_Resume(slot);
        effect.paused = false;
    }
    // A resumed effect still counts as playing, so it goes on from where it was, and the new loop
    // value is ignored.
    if (!effect.playing) start_channel(slot, loop);
}

void sound_pause(int number, SoundBy by) {
    const int slot = slot_of(number, by);
    if (!sound_playing(slot, SoundBy::Slot) || sfx_slots[slot].paused) return;
    sfx_slots[slot].paused = true;
    pause_channel(slot);
}

void sound_stop(int number, SoundBy by) {
    const int slot = slot_of(number, by);
    if (!sound_playing(slot, SoundBy::Slot)) return;
    Mix_HaltChannel(slot);
    sfx_slots[slot].playing = false;
    // Left set, this would make next_free_slot pass the slot over.
    sfx_slots[slot].paused = false;
}

bool sound_playing(int number, SoundBy by) {
    const int slot = slot_of(number, by);
    return holds_effect(slot) && sfx_slots[slot].playing;
}

int getslot(int sfxnum) {
    for (int slot = 0; slot < SoundSlotCount; ++slot) {
        if (holds_effect(slot) && sfx_slots[slot].effectid == sfxnum) return slot;
    }
    return NoSoundSlot;
}

int next_free_slot() {
    for (int slot = 0; slot < SoundSlotCount; ++slot) {
        if (!holds_effect(slot)) return slot;
    }
    for (int tries = 0; tries < SoundSlotCount; ++tries) {
        // Goes round from the last one: after slot 7 comes (7 + 1) % 8 = 0. Slots that play or are
        // paused are passed over, and if all eight are, there is none to give.
        retake_slot = (retake_slot + 1) % SoundSlotCount;
        if (!sfx_slots[retake_slot].playing && !sfx_slots[retake_slot].paused) {
            unloadsound(retake_slot);
            return retake_slot;
        }
    }
    return NoSoundSlot;
}

int loadsound(int sfxnum) {
    const int slot = getslot(sfxnum);
    return slot != NoSoundSlot ? slot : loadsound(soundfile(sfxnum), sfxnum);
}

int loadsound(const std::string& file, int sfxnum) {
    if (!mixer_is_open()) return NoSoundSlot;
    // Opened by the file layer, which takes regular files only; the mixer reads as much as the effect holds.
    File opened = open_file(file);
    if (!opened) return NoSoundSlot;
    // The 1 has the mixer close the stream, whether or not decoding works.
    ChunkPtr chunk(Mix_LoadWAV_RW(sdl_rwfromfile(std::move(opened)), 1));
    if (!chunk) {
        debug("Could not load sound {} : {}", file, Mix_GetError());
        return NoSoundSlot;
    }
    // Asked for only after decoding, so that a file that cannot be decoded costs no idle effect
    // its slot.
    const int slot = next_free_slot();
    if (slot == NoSoundSlot) {
        debug("LoadSound(\"{}\", {}) no more sound slots available", file, sfxnum);
        return NoSoundSlot;
    }
    sfx_slots[slot].effectid = sfxnum;
    sfx_slots[slot].buf = std::move(chunk);
    return slot;
}

int loadsound(const Lump& /*lump*/, int /*sfxnum*/) {
    return NoSoundSlot;
}

void unloadsound(int slot) {
    if (!holds_effect(slot)) return;
    SoundEffect& effect = sfx_slots[slot];
    // Mix_FreeChunk stops a channel that still plays the chunk. The flags follow here, without
    // waiting for the mixer's thread.
    effect.buf.reset();
    effect.effectid = 0;
    effect.playing = false;
    effect.paused = false;
}

}  // namespace zyr
