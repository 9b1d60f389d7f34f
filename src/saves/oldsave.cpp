/*
 * Turns a slot of the old save file into the running game, or into a preview of it. OldSlot reads
 * the slot's words into memory, the constants in `at` say where things lie in them, and the load
 * functions copy them block by block into the shared state, converting numbers, text and bits on
 * the way. old_loadgame() checks the version first and runs check_loaded_game() last, when all is
 * in place. The preview shares hero_state_of() with it, which returns a value and leaves the party
 * alone.
 */
#include "saves/oldsave.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "foundation/records.h"
#include "foundation/util.h"
#include "gamedata/tagstore.h"
#include "gamedata/wordbuffer.h"
#include "saves/savechecks.h"
#include "saves/saveformat.h"
#include "saves/savegame.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "state/playclock.h"
#include "state/scriptvalues.h"

namespace zyr {
namespace {

using state::gam;
using state::gen;
using Words = std::span<const int>;

constexpr int SlotCount = 4;
constexpr int RecordWords = 15000;
constexpr int OldestVersion = 2;
constexpr int LastVersion = 3;

// A run of equal entries, by its first word within the slot.
struct Block {
    int start;
    int entry_words = 1;
};

namespace at {

constexpr int Version = 0;
constexpr int Map = 1;
constexpr Block Leader{2, 3};  // x, y, facing
constexpr int BattleCountdown = 5;
constexpr Block Camera{7, 2};
constexpr Block Gold{9, 25};  // Digits.
constexpr int General = 34;
constexpr int Npcs = 535;
constexpr Block Tags{2636, 127};
constexpr int Heroes = 2763;
constexpr Block Stats{3305, 28};  // Twelve stats, level, weapon picture; twelve maxima, levels gained, weapon palette.
constexpr Block BattleMenus{4453, 6};
constexpr Block SpellLists{4699, 25};
constexpr Block LevelMp{8799, 8};
constexpr Block Experience{9127, 26};  // Digits: for each hero what he has, then what he needs.
constexpr Block Names{11259, 17};
constexpr int InventoryMode = 11956;
constexpr Block ByteInventory{11959, 198};  // Count x 256 + item + 1.
constexpr Block Equipment{14595, 5};
constexpr Block FirstStacks{14800, 2};  // Item, count.

// From here on the words lie in the slot's second record.
constexpr Block Stock{RecordWords, 50};
constexpr Block Locks{RecordWords + 5000, 4};
constexpr Block Followers{RecordWords + 5004, 3};
constexpr int GlobalsLow = RecordWords + 5013;
constexpr Block Vehicle{RecordWords + 6038, 22};
constexpr int PicturesMagic = RecordWords + 6060;
constexpr Block Pictures{RecordWords + 6061, 6};
constexpr int GlobalsHigh = RecordWords + 6513;
constexpr Block LaterGlobals{RecordWords + 7538, 2};
constexpr Block LaterStacks{RecordWords + 13680, 2};

}  // namespace at

// One slot's words, held in memory. The spans that it hands out point into words_, and are good
// only while the OldSlot lives.
class OldSlot {
public:
    // Slot 1 starts at word 30000 of the file. A small word_count is enough for a glance at the
    // first words, but then nothing beyond it may be asked for, as operator[] does not check.
    explicit OldSlot(int slot, int word_count = 2 * RecordWords)
        : words_(read_words_at(old_savefile, std::int64_t{slot} * 2 * RecordWords * BytesPerWord, word_count)
                     .value_or(std::vector<int>(word_count))) {}

    int operator[](int word) const { return words_[word]; }
    Words all() const { return words_; }
    Words entry(Block block, int index = 0) const {
        return all().subspan(block.start + index * block.entry_words, block.entry_words);
    }

    // Copies as many words as both sides have. A longer array keeps the rest of its contents, and
    // surplus words of the entry are dropped.
    template <std::size_t Size>
    void copy(Block block, int index, std::array<int, Size>& to) const {
        std::copy_n(entry(block, index).begin(), small<std::size_t>(Size, block.entry_words), to.begin());
    }

private:
    std::vector<int> words_;
};

int version_of(int slot) {
    return OldSlot(slot, at::Version + 1)[at::Version];
}

// One character to a word.
std::string text_of(Words words, int highest_code = 255) {
    std::string text;
    for (const int word : words) {
        // Words outside the range are skipped and do not end the text, so the zeros that pad a
        // name or a number vanish.
        if (in_bound(word, 1, highest_code)) text += static_cast<char>(word);
    }
    return text;
}

// A global is two words, a low and a high half. Ids up to 1024 have their halves in two separate
// tables, later ones side by side: id 1030 is pair 5 of LaterGlobals.
int global_of(const OldSlot& saved, int id) {
    constexpr int FirstLaterGlobal = 1025;
    // The cast keeps the sign of the low half out of the high one: low -1 with high 0 gives 65535,
    // where a plain -1 would set all the upper bits.
    const auto joined = [](int low, int high) { return static_cast<std::uint16_t>(low) | high << BitsPerWord; };
    if (id < FirstLaterGlobal) return joined(saved[at::GlobalsLow + id], saved[at::GlobalsHigh + id]);
    const Words halves = saved.entry(at::LaterGlobals, id - FirstLaterGlobal);
    return joined(halves[0], halves[1]);
}

// Picks the words of `gen` that are taken from the save; the others keep the values that they have
// now. With the option set, the two scripts stay as they are too.
bool is_saved_word(Gen word) {
    if (word == Gen::GameOverScript || word == Gen::LoadGameScript) return !option(GameOption::IgnoreSavedScripts);
    return (word >= Gen::SuspendBits && word <= Gen::PlaySeconds) || word == Gen::TextBoxBackdrop ||
           (word >= Gen::PoisonGlyph && to_int(word) < to_int(Gen::StatCaps) + StatCount) || word == Gen::InventorySize;
}

void load_place(const OldSlot& saved) {
    gam.map.id = saved[at::Map];
    // The offset is in tiles, and TileSize brings it to the scale of the saved positions. Heroes
    // and NPCs are moved by it, the camera is not.
    const XYPair offset = saveformat::load_map_pos_save_offset(gam.map.id) * TileSize;
    for (int rank = 0; rank < ActivePartySlots; ++rank) {
        const Words hero = rank == 0 ? saved.entry(at::Leader) : saved.entry(at::Followers, rank - 1);
        set_trail_pos(trail_entry(rank), XYPair{hero[0], hero[1]} + offset);
        state::catd[trail_entry(rank)] = static_cast<DirectionCode>(hero[2]);
    }
    gam.random_battle_countdown = saved[at::BattleCountdown];
    state::mapx = saved.entry(at::Camera)[0];
    state::mapy = saved.entry(at::Camera)[1];
    int position = at::Npcs;
    desernpcl(state::npc, position, saved.all(), NPCSlotCount, offset);
}

// The 28 words split into two halves of 14 that are laid out alike, so the two words after the
// stats have the indexes 12 and 13 in both.
void load_stats(Words words, HeroState& hero) {
    const Words current = words.first(words.size() / 2);
    const Words maxima = words.last(words.size() / 2);
    std::copy_n(current.begin(), StatCount, hero.stat.cur.begin());
    std::copy_n(maxima.begin(), StatCount, hero.stat.max.begin());
    hero.lev = current[StatCount];
    hero.wep_pic = current[StatCount + 1];
    hero.lev_gain = maxima[StatCount];
    hero.wep_pal = maxima[StatCount + 1];
}

// What the file never held, and the pictures that it did not always hold, come from the hero's definition.
HeroState hero_state_of(const OldSlot& saved, int slot) {
    constexpr int HasPictures = 4444;
    HeroState hero{.exp_cur = str2int(text_of(saved.entry(at::Experience, 2 * slot))),
                   .exp_next = str2int(text_of(saved.entry(at::Experience, 2 * slot + 1)))};
    load_stats(saved.entry(at::Stats, slot), hero);

    std::array<int, 5> looks{};
    // The save counts heroes from 1, with 0 for an empty place. An id that the game does not have
    // leaves `looks` at zero and asks for no definition.
    if (const int id = saved[at::Heroes + slot] - 1; in_bound(id, 0, gen[Gen::MaxHero])) {
        const HeroDef definition = loadherodata(id);
        hero.rename_on_status = definition.has(HeroBit::RenameOnStatus);
        std::copy_n(definition.elementals.begin(), element_count(), hero.elementals.begin());
        // The order must match the Pictures block and the tie below, as both go by position.
        looks = {definition.sprite, definition.sprite_pal, definition.def_weapon + 1, definition.walk_sprite,
                 definition.walk_sprite_pal};
    }
    // Comes second, so that saved pictures replace the definition's. The sixth word of the entry
    // has no place in `looks` and is dropped.
    if (saved[at::PicturesMagic] == HasPictures) saved.copy(at::Pictures, slot, looks);
    std::tie(hero.battle_pic, hero.battle_pal, hero.def_wep, hero.pic, hero.pal) = std::tuple_cat(looks);
    return hero;
}

void load_party_slot(const OldSlot& saved, int slot) {
    state::hero[slot] = saved[at::Heroes + slot];
    state::names[slot] = text_of(saved.entry(at::Names, slot));
    state::hmask[slot] = readbit(saved.entry(at::Locks), 0, slot);
    gam.hero[slot] = hero_state_of(saved, slot);
    saved.copy(at::BattleMenus, slot, state::bmenu[slot]);
    saved.copy(at::LevelMp, slot, state::lmp[slot]);
    saved.copy(at::Equipment, slot, state::eqstuf[slot]);
    // The lists of all heroes lie in one row, so list 1 of slot 2 is entry 2 * SpellListCount + 1.
    for (int list = 0; list < SpellListCount; ++list) {
        saved.copy(at::SpellLists, slot * SpellListCount + list, state::spell[slot][list]);
    }
}

void deserinventory8bit(const OldSlot& saved) {
    const Words stacks = saved.entry(at::ByteInventory);
    for (std::size_t slot = 0; slot < stacks.size(); ++slot) {
        // 773 is 3 * 256 + 5, which means three of item 4. A zero word gives id -1 and an unused
        // slot.
        const int id = (stacks[slot] & 0xFF) - 1;
        state::inventory[slot] = {.used = id >= 0, .id = id, .num = stacks[slot] >> 8};
    }
}

void loadinventory16bit(const OldSlot& saved) {
    // The first block ends with its record: 14800 + 100 * 2 = 15000. Slot 100 is therefore entry 0
    // of LaterStacks. Here the item number is stored without the 1 that the byte format adds.
    constexpr int FirstLaterStack = 100;
    for (int slot = 0; slot < MaxInventorySlots; ++slot) {
        const Words stack = slot < FirstLaterStack ? saved.entry(at::FirstStacks, slot)
                                                   : saved.entry(at::LaterStacks, slot - FirstLaterStack);
        state::inventory[slot] = {.used = stack[1] > 0, .id = stack[0], .num = large(stack[1], 0)};
    }
}

// The vehicle's definition is in the save, but not its number.
void load_vehicle(Words words) {
    // Indexes into the 22 words. Those without a number count on from the one before, so Phases is
    // 6, and Elevation is 21, the last.
    enum Word {
        Active,
        Npc = 5,
        Phases,
        OldSpeed,
        Speed,
        Flags,
        RandomBattles = 11,
        UseButton,
        MenuButton,
        RidingTag,
        OnMount,
        OnDismount,
        OverrideWalls,
        BlockedBy,
        MountFrom,
        DismountTo,
        Elevation
    };
    VehicleState& vehicle = state::vstate;
    // Must come before the flags are read, because the assignment replaces the whole struct. The
    // same goes for `data` below.
    vehicle = {.active = words[Active] != 0, .npc = words[Npc], .old_speed = words[OldSpeed]};
    int bit = 0;
    for (const auto& flag : saveformat::VehicleFlags) vehicle.*flag.target = readbit(words, Phases, bit++);

    VehicleData& data = vehicle.dat;
    data = {.speed = words[Speed],
            .random_battles = words[RandomBattles],
            .use_button = VehicleButton{words[UseButton]},
            .menu_button = VehicleButton{words[MenuButton]},
            .riding_tag = words[RidingTag],
            .on_mount = words[OnMount],
            .on_dismount = words[OnDismount],
            .override_walls = VehicleTileRule{words[OverrideWalls]},
            .blocked_by = VehicleTileRule{words[BlockedBy]},
            .mount_from = VehicleTileRule{words[MountFrom]},
            .dismount_to = VehicleTileRule{words[DismountTo]},
            .elevation = words[Elevation]};
    bit = 0;
    // Listed in the order of the bits: pass_walls is bit 0, disable_flying_shadow bit 8.
    for (bool* flag : {&data.pass_walls, &data.pass_npcs, &data.enable_npc_activation, &data.enable_door_use,
                       &data.do_not_hide_leader, &data.do_not_hide_party, &data.dismount_ahead,
                       &data.pass_walls_while_dismounting, &data.disable_flying_shadow}) {
        *flag = readbit(words, Flags, bit++);
    }
}

}  // namespace

void old_loadgame(int slot) {
    enum InventoryMode { ByteStacks, WordStacks };
    if (!old_slot_holds_game(slot)) return;
    const SlotInUse in_use(slot);
    const OldSlot saved(slot);

    load_place(saved);
    state::gold = str2int(text_of(saved.entry(at::Gold)));
    for (int word = 0; word < GenWordCount; ++word) {
        if (is_saved_word(static_cast<Gen>(word))) gen[word] = saved[at::General + word];
    }
    saved.copy(at::Tags, 0, state::tag);
    for (int id = 0; id < GlobalCount; ++id) state::global[id] = global_of(saved, id);

    for (int party_slot = 0; party_slot < PartySlots; ++party_slot) load_party_slot(saved, party_slot);
    // A mode other than these two leaves the inventory as it was.
    if (saved[at::InventoryMode] == ByteStacks) deserinventory8bit(saved);
    if (saved[at::InventoryMode] == WordStacks) loadinventory16bit(saved);
    for (int shop = 0; shop < MaxShops; ++shop) saved.copy(at::Stock, shop, gam.stock[shop]);
    load_vehicle(saved.entry(at::Vehicle));

    if (saved[at::Version] == OldestVersion) gen[Gen::Version] = LastVersion;
    check_loaded_game();
}

// Both ends are included. The version is not checked, so a slot that the file lacks sets these
// globals to zero.
void old_loadglobalvars(int slot, int first, int last) {
    const OldSlot saved(slot);
    for (int id = first; id <= last; ++id) state::global[id] = global_of(saved, id);
}

bool old_slot_holds_game(int slot) {
    return in_bound(version_of(slot), OldestVersion, LastVersion);
}

bool old_save_slot_used(int slot) {
    return version_of(slot) == LastVersion;
}

int old_count_used_save_slots() {
    int count = 0;
    for (int slot = 0; slot < SlotCount; ++slot) count += old_save_slot_used(slot) ? 1 : 0;
    return count;
}

int old_slot_map(int slot) {
    // The first two words are enough. A slot that the file lacks gives 0, the same as a game on
    // map 0.
    return OldSlot(slot, at::Map + 1)[at::Map];
}

SaveSlotPreview old_get_save_slot_preview(int slot) {
    constexpr int PreviewedNameLength = 16;
    if (!old_save_slot_used(slot)) return {};
    const OldSlot saved(slot);
    const auto general = [&](Gen word) { return saved[at::General + to_int(word)]; };
    SaveSlotPreview preview{
        .valid = true,
        .cur_map = saved[at::Map],
        .playtime = playtime(general(Gen::PlayDays), general(Gen::PlayHours), general(Gen::PlayMinutes))};
    // Runs backwards, so that the foremost hero is the last to write the leader's name and level.
    // With places 1 and 3 filled, what 3 wrote is replaced by 1.
    for (int party_slot = ActivePartySlots - 1; party_slot >= 0; --party_slot) {
        preview.hero_id[party_slot] = saved[at::Heroes + party_slot];
        preview.hero[party_slot] = hero_state_of(saved, party_slot);
        if (preview.hero_id[party_slot] <= 0) continue;
        // Stricter than a load: 16 of the 17 words are read, and code 255 is dropped.
        preview.leader_name = text_of(saved.entry(at::Names, party_slot).first(PreviewedNameLength), 254);
        preview.leader_lev = preview.hero[party_slot].lev;
    }
    return preview;
}

}  // namespace zyr
