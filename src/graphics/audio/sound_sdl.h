// The eight slots that hold decoded sound effects. Slot i plays on mixer channel i.
#pragma once

#include <string>

namespace zyr {

struct Lump;

constexpr int SoundSlotCount = 8;
constexpr int NoSoundSlot = -1;

// What the number given to a sound_ function means.
enum class SoundBy { Effect, Slot };

void sound_init();
// Frees every slot.
void sound_reset();
// Frees every slot too, and sound set up again takes idle slots back in the same turn as the first time.
void sound_close();

// Loads the effect when it is in no slot yet.
void sound_play(int number, bool loop, SoundBy by = SoundBy::Effect);
void sound_pause(int number, SoundBy by = SoundBy::Effect);
void sound_stop(int number, SoundBy by = SoundBy::Effect);
bool sound_playing(int number, SoundBy by = SoundBy::Effect);

// These give a slot, or NoSoundSlot.
int getslot(int sfxnum);
// When all slots are taken, frees the idle ones in turn.
int next_free_slot();
int loadsound(int sfxnum);
// `sfxnum` labels the slot: -1 for a file that is no effect of the game.
int loadsound(const std::string& file, int sfxnum);
// Effects are not loaded from inside an archive: this always fails.
int loadsound(const Lump& lump, int sfxnum);

void unloadsound(int slot);

}  // namespace zyr
