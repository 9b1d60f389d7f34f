/*
 * Loads a sprite together with its palette, and finds the palette a sprite set uses by default,
 * either from a stored table or by going through the game's records. For the second way, each walk
 * over one sort of record reports the sprites it finds to a PaletteGuesses, which keeps those of
 * the wanted kind. A later report for a set replaces an earlier one, so the order of the walks
 * affects the result.
 */
#include "gamedata/spritepalettes.h"

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/util.h"
#include "gamedata/attacks.h"
#include "gamedata/enemies.h"
#include "gamedata/general.h"
#include "gamedata/heroes.h"
#include "gamedata/items.h"
#include "gamedata/lumpnames.h"
#include "gamedata/npcs.h"
#include "gamedata/wordbuffer.h"
#include "graphics/spritecache.h"

namespace zyr {
namespace {

// Hears of every use of a sprite set, and keeps the palettes used with one kind.
struct PaletteGuesses {
    SpriteKind kind;
    std::vector<int> palettes;

    // Uses of other kinds are dropped here, so a walk can report whatever a record holds, as
    // note_heroes does with two kinds.
    void note(SpriteKind used_kind, int set, int palette) {
        if (used_kind == kind) set_word(palettes, set, palette);
    }
};

void note_heroes(PaletteGuesses& guesses) {
    // The entry in state::gen is the highest hero number and not a count, so the loop includes it.
    for (int index = 0; index <= state::gen[Gen::MaxHero]; ++index) {
        const HeroDef hero = loadherodata(index);
        guesses.note(SpriteKind::Hero, hero.sprite, hero.sprite_pal);
        guesses.note(SpriteKind::Walkabout, hero.walk_sprite, hero.walk_sprite_pal);
    }
}

void note_npcs(PaletteGuesses& guesses) {
    for (int map = 0; map <= state::gen[Gen::MaxMap]; ++map) {
        for (const NPCType& npc : loadnpcd(maplumpname(map, MapLump::NpcDefinitions))) {
            guesses.note(SpriteKind::Walkabout, npc.picture, npc.palette);
        }
    }
}

void note_enemies(PaletteGuesses& guesses) {
    for (int index = 0; index <= state::gen[Gen::MaxEnemy]; ++index) {
        const EnemyDef enemy = loadenemydata(index);
        // The kind depends on the enemy's size, so one walk serves all the enemy kinds and note
        // picks out the right ones.
        guesses.note(enemy_sprite_kind(enemy.size), enemy.pic, enemy.pal);
    }
}

void note_weapons(PaletteGuesses& guesses) {
    for (int index = 0; index <= state::gen[Gen::MaxItem]; ++index) {
        const ItemData item = loaditemdata(index);
        if (item.equip_type == EquipType::Weapon) guesses.note(SpriteKind::Weapon, item.weapon_pic, item.weapon_pal);
    }
}

void note_attacks(PaletteGuesses& guesses) {
    for (int index = 0; index <= state::gen[Gen::MaxAttack]; ++index) {
        const AttackData attack = loadattackdata(index);
        guesses.note(SpriteKind::Attack, attack.picture, attack.pal);
    }
}

}  // namespace

void load_sprite_and_pal(GraphicPair& pair, SpriteKind kind, int record, int palette) {
    // Emptied first because a backdrop sets no palette and a bad kind sets nothing, and the pair
    // would otherwise keep parts of the old picture.
    unload_sprite_and_pal(pair);
    if (kind == SpriteKind::Backdrop) {
        pair.sprite = loadmxs(game + ".mxs", record);
    } else if (is_paletted_kind(kind)) {
        pair.sprite = frame_load(kind, record);
        pair.pal = palette16_load(palette, kind, record);
    } else {
        debug("load_sprite_and_pal: bad spritetype {} (index {} pal {})", to_int(kind), record, palette);
    }
}

void unload_sprite_and_pal(GraphicPair& pair) {
    pair = {};
}

int getdefaultpal(SpriteKind kind, int set) {
    const std::string table = fmt::format("{}/defpal{}.bin", workingdir, to_int(kind));
    const auto entry = read_words_at(table, std::int64_t{set} * BytesPerWord, 1);
    return entry ? entry->front() : -1;
}

std::vector<int> guessdefaultpals(SpriteKind kind, int highest_set) {
    // A highest_set of 5 gives six entries, and -1 gives an empty list.
    PaletteGuesses guesses{kind, std::vector<int>(large(highest_set + 1, 0))};
    if (kind == SpriteKind::Hero || kind == SpriteKind::Walkabout) note_heroes(guesses);
    // Runs after the heroes, so where a hero and an NPC share a walkabout set, the NPC's palette
    // stands.
    if (kind == SpriteKind::Walkabout) note_npcs(guesses);
    // Relies on the enemy kinds being consecutive in SpriteKind.
    if (kind >= SpriteKind::SmallEnemy && kind <= SpriteKind::LargeEnemy) note_enemies(guesses);
    if (kind == SpriteKind::Weapon) note_weapons(guesses);
    if (kind == SpriteKind::Attack) note_attacks(guesses);
    return guesses.palettes;
}

}  // namespace zyr
