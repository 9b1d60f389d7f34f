/*
 * Converts battle formations and formation sets between records of integer words and the structs
 * used in play. Loading fetches a whole record and picks the fields out by word position; saving
 * fills a zeroed record and stores it whole. Enemy, song and formation numbers lose one on loading
 * and regain it on saving, so a stored 0 turns into -1, which stands for none. For a formation,
 * the file argument decides both the path and the way the file is opened.
 */
#include "gamedata/formations.h"

#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/records.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

// The 20 formations fill words 1 to 20, so words 21 to 24 of a set's record have no field here and
// are saved as 0.
struct SetWord {
    static constexpr int Frequency = 0;
    static constexpr int FirstFormation = 1;
};
constexpr int SetRecordWords = 25;

std::string formation_path(FormationFile file) {
    return file == FormationFile::Game ? game + ".for" : tmpdir + "for.tmp";
}

std::string formation_set_path() {
    return game + ".efs";
}

// A negative index never reaches the file. The zeros it gives decode to an empty formation or set,
// because every number stored plus one comes out as -1.
std::vector<int> load_or_zeros(const std::string& file, int word_count, int index) {
    return index < 0 ? std::vector<int>(word_count) : load_words(file, word_count, index);
}

// The working copy is the player's own, so it is used only under its exact name, and never through a link.
std::vector<int> load_formation_words(FormationFile file, int index) {
    // A negative index takes this branch for the working copy too, so that file is not opened when
    // there is no record to read.
    if (file == FormationFile::Game || index < 0)
        return load_or_zeros(formation_path(file), FormationRecordWords, index);
    std::vector<int> words(FormationRecordWords);
    File copy = open_own_file(OwnName(formation_path(file)));
    loadrecord(words, copy, FormationRecordWords, index);
    return words;
}

void store_formation_words(std::span<const int> words, FormationFile file, int index) {
    if (file == FormationFile::Game) {
        storerecord(words, formation_path(file), FormationRecordWords, index);
        return;
    }
    File copy = open_own_file(OwnName(formation_path(file)), OpenMode::ReadWrite);
    storerecord(words, copy, FormationRecordWords, index);
}

}  // namespace

Formation load_formation(int index, FormationFile file) {
    const std::vector<int> words = load_formation_words(file, index);
    Formation formation{
        .backdrop = words[FormationWord::Backdrop],
        .song = words[FormationWord::Song] - 1,
        .extra_backdrop_frames = words[FormationWord::ExtraBackdropFrames],
        .backdrop_ticks = words[FormationWord::BackdropTicks],
    };
    for (int slot = 0; slot < FormationSlotCount; ++slot) {
        // Slot 2, for example, has its enemy in word 8, x in word 9 and y in word 10. A stored 0
        // becomes NoEnemy, which leaves the slot unoccupied.
        formation.slots[slot].enemy = words[FormationWord::enemy(slot)] - 1;
        formation.slots[slot].pos = {words[FormationWord::x(slot)], words[FormationWord::y(slot)]};
    }
    return formation;
}

void save_formation(const Formation& formation, int index, FormationFile file) {
    if (index < 0) return;
    // Words without a field, namely the fourth of each slot and those from 36 on, go out as 0.
    std::array<int, FormationRecordWords> words{};
    for (int slot = 0; slot < FormationSlotCount; ++slot) {
        words[FormationWord::enemy(slot)] = formation.slots[slot].enemy + 1;
        words[FormationWord::x(slot)] = formation.slots[slot].pos.x;
        words[FormationWord::y(slot)] = formation.slots[slot].pos.y;
    }
    words[FormationWord::Backdrop] = formation.backdrop;
    words[FormationWord::Song] = formation.song + 1;
    words[FormationWord::ExtraBackdropFrames] = formation.extra_backdrop_frames;
    words[FormationWord::BackdropTicks] = formation.backdrop_ticks;
    store_formation_words(words, file, index);
}

FormationSet load_formation_set(int index) {
    const std::vector<int> words = load_or_zeros(formation_set_path(), SetRecordWords, index);
    FormationSet set{.frequency = words[SetWord::Frequency]};
    // Undoes the shift made on saving: a stored 7 is formation 6, and a stored 0 is NoFormation.
    for (int slot = 0; slot < FormationSetSize; ++slot)
        set.formations[slot] = words[SetWord::FirstFormation + slot] - 1;
    return set;
}

void save_formation_set(const FormationSet& set, int index) {
    if (index < 0) return;
    std::array<int, SetRecordWords> words{};
    words[SetWord::Frequency] = set.frequency;
    for (int slot = 0; slot < FormationSetSize; ++slot)
        words[SetWord::FirstFormation + slot] = set.formations[slot] + 1;
    storerecord(words, formation_set_path(), SetRecordWords, index);
}

}  // namespace zyr
