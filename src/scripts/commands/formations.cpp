// Commands for formations, formation sets and enemies. Changes go to the working copies, which battles read.

#include "gamedata/formations.h"

#include <algorithm>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/records.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/binsize.h"
#include "gamedata/enemies.h"
#include "gamedata/general.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/requests.h"
#include "world/mapentry.h"

namespace zyr {
namespace {

// Kept outside the range of real slots, which start at 0, so a script can tell "no slot" from the
// first slot.
constexpr int NoSlot = -1;
// The largest foot position a script may give an enemy. enemy_standing_at clamps to it before it
// works out the corner.
constexpr XYPair FurthestEnemyFoot{230, 199};
constexpr int MaxBackdropFrames = 50;
constexpr int MaxBackdropTicks = 1000;
constexpr int LowestFormationSong = -2;
constexpr int HighestScriptEnemyWord = 106;

// Both ends count, since the gen word holds the highest ID and not a number of formations. It
// reports nothing, which leaves the caller to choose the answer for a bad ID.
bool is_formation(int id) {
    return in_bound(id, 0, state::gen[Gen::MaxFormation]);
}

bool is_enemy(int id) {
    return in_bound(id, 0, state::gen[Gen::MaxEnemy]);
}

Formation working_formation(int id) {
    return load_formation(id, FormationFile::WorkingCopy);
}

// Loads the whole formation, lets the callback alter it in place and writes all of it back. The
// callback must take its formation by reference, or the change is lost. The save happens even when
// the callback changed nothing. The ID isn't checked here, so callers do that first.
template <typename Change>
void change_formation(int id, Change change) {
    Formation formation = working_formation(id);
    change(formation);
    save_formation(formation, id, FormationFile::WorkingCopy);
}

// Slots.

// Scripts place an enemy by the middle of its picture's bottom edge, and formations by the top left corner.
XYPair corner_to_foot(int enemy) {
    // Gives the distance from the top left corner to the foot, so adding it turns a corner into a
    // foot and subtracting it does the reverse. A picture 50 wide and 60 high gives {25, 60}.
    const EnemySize size = loadenemydata(enemy, EnemyFile::WorkingCopy).size;
    // The size comes from the enemy's record and chooses an entry of sprite_sizes, so a value
    // outside the enum's range must stop here. The zero offset then makes foot and corner the same
    // point.
    if (size < EnemySize::Small || size > EnemySize::Large) return {};
    const XYPair picture = sprite_sizes[enemy_sprite_kind(size)].size;
    return {picture.x / 2, picture.y};
}

// The foot is clamped first and moved to the corner second. With an offset of {25, 60}, a foot at
// x 10 becomes 25 and the corner 0, while a foot at x 300 becomes 230 and the corner 205. The
// lower limit is the offset itself, so a foot too near the edge doesn't give a negative corner.
FormationSlot enemy_standing_at(int enemy, XYPair foot) {
    const XYPair offset = corner_to_foot(enemy);
    return {enemy,
            {bound(foot.x, offset.x, FurthestEnemyFoot.x) - offset.x,
             bound(foot.y, offset.y, FurthestEnemyFoot.y) - offset.y}};
}

// The preferred slot wins if it exists and is empty. Otherwise the lowest empty slot is taken, so
// a preferred slot of -1 simply means the first free one. A full formation gives NoSlot.
int free_slot(const Formation& formation, int preferred) {
    if (has_index(formation.slots, preferred) && !formation.slots[preferred].occupied()) return preferred;
    for (int slot = 0; slot < FormationSlotCount; ++slot) {
        if (!formation.slots[slot].occupied()) return slot;
    }
    return NoSlot;
}

void addenemytoformation(Args args) {
    // Set before the checks, so that a bad formation or enemy ID answers -1 just as a full
    // formation does.
    state::scriptret = NoSlot;
    if (!valid_formation(args[0]) || !is_enemy(args[1])) return;
    change_formation(args[0], [&](Formation& formation) {
        const int slot = free_slot(formation, args[4]);
        if (slot != NoSlot) formation.slots[slot] = enemy_standing_at(args[1], {args[2], args[3]});
        state::scriptret = slot;
    });
}

// Gathers the matching slots in rising order, then answers from that list. If slots 0, 2 and 5
// hold the enemy, copy 0 answers 0, copy 1 answers 2, copy 3 answers -1, and copy -1 answers the
// count, 3.
void findenemyinformation(Args args) {
    constexpr int AnyEnemy = -1;
    constexpr int CountCopies = -1;
    if (!valid_formation(args[0])) return;
    const Formation formation = working_formation(args[0]);
    const int enemy = args[1];
    const int copy = args[2];

    std::vector<int> found;
    for (int slot = 0; slot < FormationSlotCount; ++slot) {
        const FormationSlot& candidate = formation.slots[slot];
        // The test for an occupied slot comes first because AnyEnemy would otherwise take in the
        // empty slots too.
        if (candidate.occupied() && (enemy == AnyEnemy || candidate.enemy == enemy)) found.push_back(slot);
    }
    if (copy == CountCopies) {
        state::scriptret = static_cast<int>(found.size());
    } else {
        state::scriptret = has_index(found, copy) ? found[copy] : NoSlot;
    }
}

void deleteenemyfromformation(Args args) {
    if (!valid_formation_slot(args[0], args[1])) return;
    // Only the enemy is cleared. The slot keeps its position, which get_slot_position then answers
    // as it is stored.
    change_formation(args[0], [&](Formation& formation) { formation.slots[args[1]].enemy = NoEnemy; });
}

void formationslotenemy(Args args) {
    // A bad formation or slot answers the same as an empty slot.
    state::scriptret =
        valid_formation_slot(args[0], args[1]) ? working_formation(args[0]).slots[args[1]].enemy : NoEnemy;
}

// One body serves both coordinates, and the pointer to member picks which. It undoes
// enemy_standing_at: a stored corner x of 205 with an offset of 25 answers 230.
template <int XYPair::*Axis>
void get_slot_position(Args args) {
    if (!valid_formation_slot(args[0], args[1])) return;
    // Copied out, because the formation it comes from is a temporary that ends with this
    // statement.
    const FormationSlot slot = working_formation(args[0]).slots[args[1]];
    const XYPair foot = slot.occupied() ? slot.pos + corner_to_foot(slot.enemy) : slot.pos;
    state::scriptret = foot.*Axis;
}

// Backdrops and songs.

void getformationbackground(Args args) {
    if (valid_formation(args[0])) state::scriptret = working_formation(args[0]).backdrop;
}

void setformationbackground(Args args) {
    // NumBackdrops is a count, unlike the Max words, so the last backdrop is one below it.
    if (!valid_formation(args[0]) || !in_bound(args[1], 0, state::gen[Gen::NumBackdrops] - 1)) return;
    change_formation(args[0], [&](Formation& formation) {
        formation.backdrop = args[1];
        // Scripts give the total number of frames, but the record holds those beyond the first: 4
        // is stored as 3, 0 becomes 1 and is stored as 0, and 80 becomes 50 and is stored as 49.
        formation.extra_backdrop_frames = bound(args[2], 1, MaxBackdropFrames) - 1;
        formation.backdrop_ticks = bound(args[3], 0, MaxBackdropTicks);
    });
}

void getformationsong(Args args) {
    if (is_formation(args[0])) state::scriptret = working_formation(args[0]).song;
}

// Answers one more than getformationsong does, so a song of -1 reads as 0 and song 4 as 5.
void formation_song_word(Args args) {
    if (is_formation(args[0])) state::scriptret = working_formation(args[0]).song + 1;
}

void setformationsong(Args args) {
    if (is_formation(args[0]) && in_bound(args[1], LowestFormationSong, state::gen[Gen::MaxSong])) {
        change_formation(args[0], [&](Formation& formation) { formation.song = args[1]; });
    } else {
        // The return value is set only on refusal. A successful change leaves it as it was.
        state::scriptret = -1;
    }
}

void lastformation(Args) {
    state::scriptret = state::lastformation;
}

// Formation sets, which scripts count from 1.

bool is_formation_set(int number) {
    return in_bound(number, 1, FormationSetCount);
}

void randomformation(Args args) {
    // Scripts' set 1 is set 0 for the loading functions, hence the - 1 here and in the two
    // commands below.
    if (is_formation_set(args[0])) state::scriptret = random_formation(args[0] - 1);
}

void formationsetfrequency(Args args) {
    if (is_formation_set(args[0])) state::scriptret = load_formation_set(args[0] - 1).frequency;
}

// The share is taken among the used entries of the set, not all of them, and a formation listed
// twice counts twice. With 3 entries used and 1 matching, the answer is 33.
void formationprobability(Args args) {
    if (!is_formation_set(args[0])) return;
    const FormationSet set = load_formation_set(args[0] - 1);
    const auto used = FormationSetSize - std::ranges::count(set.formations, NoFormation);
    const auto matching = std::ranges::count(set.formations, args[1]);
    // A set without formations would divide by zero, so it leaves the return value alone.
    if (used > 0) state::scriptret = round_to_int(100.0 * static_cast<double>(matching) / static_cast<double>(used));
}

// The words of enemy records.

// As readshort and writeshort count it.
std::optional<std::int64_t> enemy_word_position(int enemy, int word) {
    if (!is_enemy(enemy) || !in_bound(word, 0, HighestScriptEnemyWord)) return std::nullopt;
    const std::optional<std::int64_t> record = record_offset(BinsizeId::Enemy, enemy);
    if (!record) return std::nullopt;
    // A word takes two bytes and positions count from 1, so word 0 lies at the record's offset
    // plus 1 and word 3 at the offset plus 7. The sum is done in 64 bits.
    return *record + std::int64_t{2} * word + 1;
}

// The working copy is the player's own, so it is used only under its exact name, and never through a link.
File open_enemy_copy(OpenMode mode) {
    return open_own_file(OwnName(enemy_file_path(EnemyFile::WorkingCopy)), mode);
}

void readenemydata(Args args) {
    const auto position = enemy_word_position(args[0], args[1]);
    if (!position) return;
    File copy = open_enemy_copy(OpenMode::Read);
    state::scriptret = readshort(copy, *position);
}

void writeenemydata(Args args) {
    const auto position = enemy_word_position(args[0], args[1]);
    if (!position) return;
    File copy = open_enemy_copy(OpenMode::ReadWrite);
    writeshort(copy, *position, args[2]);
    // Closed by hand rather than at the end of the scope, so that a failure to close can be
    // logged. The first test skips a file that isn't open.
    if (copy && !copy.close()) debug("writeenemydata: could not write to {}", copy.name());
}

constexpr Command FormationCommands[] = {
    {CommandId::AddEnemyToFormation, addenemytoformation},
    {CommandId::FindEnemyInFormation, findenemyinformation},
    {CommandId::DeleteEnemyFromFormation, deleteenemyfromformation},
    {CommandId::FormationSlotEnemy, formationslotenemy},
    {CommandId::FormationSlotX, get_slot_position<&XYPair::x>},
    {CommandId::FormationSlotY, get_slot_position<&XYPair::y>},

    {CommandId::GetFormationBackground, getformationbackground},
    {CommandId::SetFormationBackground, setformationbackground},
    {CommandId::GetFormationSong, getformationsong},
    {CommandId::FormationSongWord, formation_song_word},
    {CommandId::SetFormationSong, setformationsong},
    {CommandId::LastFormation, lastformation},

    {CommandId::RandomFormation, randomformation},
    {CommandId::FormationSetFrequency, formationsetfrequency},
    {CommandId::FormationProbability, formationprobability},

    {CommandId::ReadEnemyData, readenemydata},
    {CommandId::WriteEnemyData, writeenemydata},
};

}  // namespace

std::span<const Command> formation_commands() {
    // The table is a constant that lasts as long as the program, so the span stays good after the
    // call.
    return FormationCommands;
}

}  // namespace zyr
