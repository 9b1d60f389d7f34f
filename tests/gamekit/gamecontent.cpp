/*
 * Supplies the records that a game has before a test changes anything. The default functions take
 * a record's number and use it to vary names and pictures, and the GameContent constructor hands
 * some of them to its numbered lists, which call them for new records. make_oldest_format then
 * turns such content into that of the earliest format by changing its version, fix bits, record
 * sizes, lumps and words.
 */
#include "gamekit/gamecontent.h"

#include "gamedata/palettes.h"
#include "gamedata/uicolors.h"

namespace zyr {
namespace {

// The constructor makes this many sprite sets for each kind and as many sprite palettes. Records
// take their picture number modulo this, so that any id finds a set that exists.
constexpr int DefaultSetsPerKind = 4;

// Number 0 keeps the plain name: "Slime", then "Slime1".
std::string numbered_name(const std::string& name, int id) {
    return id == 0 ? name : name + std::to_string(id);
}

TextBox default_textbox(int /*id*/) {
    TextBox box;
    cleartextbox(box);
    return box;
}

GamePalette default_palette(int /*id*/) {
    GamePalette palette{};
    load_default_master_palette(palette.colors);
    defaultuicolors(palette.interface);
    return palette;
}

GameMenu main_menu() {
    using enum SpecialMenuType;
    GameMenu menu;
    for (const SpecialMenuType screen : {Items, Spells, Status, Equip, OrderOrTeam, Map, Save, Quit}) {
        menu.items.push_back({.t = MenuItemType::Special, .sub_t = to_int(screen)});
    }
    return menu;
}

}  // namespace

HeroDef default_hero(int id) {
    HeroDef hero{
        .name = numbered_name("Hero", id),
        .sprite = id % DefaultSetsPerKind,
        .sprite_pal = DefaultPalette,
        .walk_sprite = id % DefaultSetsPerKind,
        .walk_sprite_pal = DefaultPalette,
        .portrait = -1,
        .portrait_pal = DefaultPalette,
        .elementals = neutral_factors(),
        .hand_a_x = 24,
        .hand_a_y = 22,
        .hand_b_x = 8,
        .hand_b_y = 24,
    };
    hero.lev0[Stat::Hp] = 100;
    hero.lev0[Stat::Mp] = 20;
    for (const Stat stat : {Stat::Str, Stat::Acc, Stat::Mag, Stat::Spd}) hero.lev0[stat] = 10;
    // Must follow the lines that set lev0, as it multiplies them: 100 Hp becomes 900 and 20 Mp
    // becomes 180.
    for (int stat = 0; stat < StatCount; ++stat) hero.levmax[stat] = hero.lev0[stat] * 9;
    return hero;
}

// Item 0 is unlike the rest: a weapon called Fist with value 0, where the others have value 10 and
// no equip type.
ItemData default_item(int id) {
    ItemData item{
        .weapon_pal = DefaultPalette, .handle_points = {{{2, 21}, {21, 21}}}, .elementals = neutral_factors()};
    item.name = id == 0 ? "Fist" : numbered_name("Item", id);
    item.value = id == 0 ? 0 : 10;
    item.equip_type = id == 0 ? EquipType::Weapon : EquipType::None;
    item.equippable.fill(true);
    return item;
}

// With aim that never misses, one hit and no randomizing, an attack gives repeatable results until
// a test edits these.
AttackData default_attack(int id) {
    return {
        .id = id,
        .name = numbered_name("Attack", id),
        .pal = DefaultPalette,
        .aim_math = AimMath::NeverMisses,
        .hits = 1,
        .do_not_randomize = true,
    };
}

EnemyDef default_enemy(int id) {
    EnemyDef enemy{
        .name = numbered_name("Slime", id),
        .steal = {.thievability = -1},
        .pic = id % DefaultSetsPerKind,
        .pal = DefaultPalette,
        .elementals = neutral_factors(),
        .regular_ai = {1},
    };
    enemy.stat[Stat::Hp] = 10;
    enemy.stat[Stat::Str] = 5;
    enemy.stat[Stat::Spd] = 5;
    return enemy;
}

Formation formation_of(const std::vector<int>& enemies) {
    constexpr int Rows = 2;
    Formation formation;
    for (int slot = 0; slot < std::ssize(enemies); ++slot) {
        // Fills columns of two, each 40 pixels to the left of the one before: slot 3 is at x = 140
        // - 40 = 100, y = 70 + 40 = 110.
        formation.slots.at(slot) = {enemies[slot], {140 - slot / Rows * 40, 70 + slot % Rows * 40}};
    }
    return formation;
}

GameContent::GameContent()
    : formations([](int /*id*/) { return formation_of({0}); }), textboxes(default_textbox), palettes(default_palette) {
    menus.at(0) = main_menu();
    // Naming the last palette is enough to make those before it too.
    sprite_palettes.at(DefaultSetsPerKind - 1);
    // Steps through the enum's values from Hero and stops at the first kind without palettes, so
    // the paletted kinds must stay consecutive.
    for (auto kind = SpriteKind::Hero; is_paletted_kind(kind); kind = static_cast<SpriteKind>(to_int(kind) + 1)) {
        // Leaves the frames empty, which makes write_sprites use the default pictures. Set 5 gets
        // palette 1.
        const auto default_set = [](int id) { return GameSprites{.default_palette = id % DefaultSetsPerKind}; };
        sprites.try_emplace(kind, default_set).first->second.at(DefaultSetsPerKind - 1);
    }
}

void make_oldest_format(GameContent& content) {
    content.version = 0;
    // Fix bits and record sizes set earlier are overwritten here, so a test that wants others must
    // set them after this call.
    for (int bit = 0; bit < FixBitCount; ++bit) content.fixbits[static_cast<FixBit>(bit)] = false;
    for (int kind = 0; kind < BinsizeIdCount; ++kind) {
        content.record_sizes[static_cast<BinsizeId>(kind)] = defbinsize(static_cast<BinsizeId>(kind));
    }
    // An entry without a value leaves the lump out of the game, as without_lump does.
    for (const char* lump : {"binsize.bin", "fixbits.bin", "palettes.bin"}) content.raw_lumps[lump] = std::nullopt;
    for (const Gen word : {Gen::PasswordVersion, Gen::MaxTextBox, Gen::MaxFormation, Gen::MaxItem, Gen::MaxMenuItem,
                           Gen::NumElements, Gen::ErrorLevel, Gen::LevelCap, Gen::MaxLevel, Gen::DamageDisplayTicks,
                           Gen::DamageDisplayRise, Gen::HeroWeakHpPercent, Gen::EnemyDesperateHpPercent}) {
        // try_emplace keeps a word that the test has already set, and a later call of word still
        // replaces the 0.
        content.words.try_emplace(word, 0);
    }
}

}  // namespace zyr
