// Battle formations, and the formation sets from which random battles are drawn.
// The lumps store enemy, song and formation numbers plus one; these records hold the numbers themselves.
#pragma once

#include <array>

#include "foundation/geometry.h"

namespace zyr {

constexpr int NoEnemy = -1;
constexpr int NoFormation = -1;

constexpr int FormationSlotCount = 8;
constexpr int FormationRecordWords = 40;

// A formation begins with its slots, each an enemy, x, y and an unused word.
struct FormationWord {
    static constexpr int enemy(int slot) { return 4 * slot; }
    static constexpr int x(int slot) { return 4 * slot + 1; }
    static constexpr int y(int slot) { return 4 * slot + 2; }
    static constexpr int Backdrop = 32;
    static constexpr int Song = 33;
    static constexpr int ExtraBackdropFrames = 34;
    static constexpr int BackdropTicks = 35;
};

struct FormationSlot {
    int enemy = NoEnemy;
    XYPair pos;  // Of the picture's top left corner.

    friend bool operator==(const FormationSlot&, const FormationSlot&) = default;
    constexpr bool occupied() const { return enemy >= 0; }
};

struct Formation {
    std::array<FormationSlot, FormationSlotCount> slots;
    int backdrop = 0;
    int song = -1;  // Negative keeps the music that is playing.
    int extra_backdrop_frames = 0;
    int backdrop_ticks = 0;  // Between two frames of the backdrop.

    friend bool operator==(const Formation&, const Formation&) = default;
};

// Battles and scripts use the working copy, "for.tmp" in the temporary folder, so that the game's lump never changes.
enum class FormationFile { Game, WorkingCopy };

// A formation that the file lacks has no enemies.
Formation load_formation(int index, FormationFile file);
void save_formation(const Formation& formation, int index, FormationFile file);

constexpr int FormationSetCount = 255;
constexpr int FormationSetSize = 20;

struct FormationSet {
    using Formations = std::array<int, FormationSetSize>;

    static constexpr Formations no_formations() {
        Formations none{};
        none.fill(NoFormation);
        return none;
    }

    int frequency = 0;
    Formations formations = no_formations();

    friend bool operator==(const FormationSet&, const FormationSet&) = default;
};

// `index` counts from 0, whereas foe maps and scripts count sets from 1. A set that the lump lacks is empty.
FormationSet load_formation_set(int index);
void save_formation_set(const FormationSet& set, int index);

}  // namespace zyr
