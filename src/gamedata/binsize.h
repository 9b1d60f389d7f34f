// How far the game's data has been brought up to date: its record sizes ("binsize.bin") and the one-off fixes
// applied to it ("fixbits.bin"). The upgrade and the editor change both files, so nothing here is cached.
#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/file.h"

namespace zyr {

// The kinds of record that have grown over the format's versions.
enum class BinsizeId {
    Attack,     // "attack.bin"
    ShopStuff,  // ".stf"
    SongData,   // "songdata.bin"
    SfxData,    // "sfxdata.bin"
    Map,        // ".map"
    Menu,       // "menus.bin"
    MenuItem,   // "menuitem.bin"
    UiColors,   // "uicolors.bin"
    TextBox,    // ".say"
    Npc,        // Each map's "n" lump.
    Hero,       // ".dt0"
    Enemy,      // ".dt1"
    Item,       // ".itm"
};

constexpr int BinsizeIdCount = 13;

// Sizes are in bytes, and 0 for an unknown kind.
int defbinsize(BinsizeId id);             // Before the size was recorded; 0 if the lump did not exist then.
int curbinsize(BinsizeId id);             // What this program writes.
int getbinsize(BinsizeId id);             // What the game says, which may be nonsense: see record_words.
bool setbinsize(BinsizeId id, int size);  // A failure is logged.

// The last index of a word buffer that holds a record of either the current or the game's size.
int dimbinsize(BinsizeId id);

// Records are whole words, and have only grown. A size below the one that the kind had when it was first stored would
// make a lump hold many times the records that it does.
bool believable_record_size(BinsizeId id, int size);

// The game's record size, or 0 (no records) when no game could have stored records of that size.
int record_bytes(BinsizeId id);
int record_words(BinsizeId id);

// The current record size in words.
int current_words(BinsizeId id);

// Where a record starts in its lump, in bytes. Nothing for a negative record, or when the kind has no records.
std::optional<std::int64_t> record_offset(BinsizeId id, int record);

// One record, in a buffer of dimbinsize + 1 words. Whatever the game's data lacks reads as 0.
std::vector<int> load_sized_record(const std::string& file, BinsizeId id, int record);
std::vector<int> load_sized_record(File& file, BinsizeId id, int record);

// Writes as many words as the game's records have.
void store_sized_record(std::span<const int> words, const std::string& file, BinsizeId id, int record);
void store_sized_record(std::span<const int> words, File& file, BinsizeId id, int record);

// The upgrade steps that run once. A bit of FixBitCount or above was set by a newer program.
enum class FixBit {
    AttackItems,
    HandPoints,
    StunCancelsTarget,
    DefaultDissolve,
    EnemyDissolve,
    PushNpcCompatibility,
    MaxItem,
    BlankDoorLinks,
    ShopSounds,
    ExtendedNpcs,
    HeroPortraits,
    TextBoxPortraits,
    DamageDisplay = 13,
    LevelCap,
    HeroElementals,
    OldElementalFailure,
    AttackElementFails,
    EnemyElementals,
    ItemElementals,
    NumElements,
    RemoveDamageMp,
    MaxLevel,
};

constexpr int FixBitCount = 23;

bool getfixbit(FixBit bit);

// Fatal when the file cannot be written.
void setfixbit(FixBit bit, bool value);

// The fatal error of an upgrade that cannot write a lump, or a file in a folder, which gives the folder and the reason:
// by default that of the call that has just failed.
[[noreturn]] void stop_for_unwritable(const std::string& lump, int error = errno);

}  // namespace zyr
