// The numbers of the game: heroes, attacks, items, shops and foes.

#include "sample/contents.h"

namespace zyr::sample {
namespace {

// clang-format off
struct Attack { enum Id { Strike, Spark, Mend, Tea, Salts, Nip, Spores, Buffet, Dust }; };
// clang-format on

constexpr int Fire = 0;  // The game's only element.

// Fields left out stay 0, so a hero or foe names only what it has. Designated initializers must
// follow the order of these fields.
struct Build {
    int hp = 0;
    int mp = 0;
    int attack = 0;
    int defence = 0;
    int magic = 0;
    int speed = 0;
};

// Defence counts twice, as Def against blows and as Wil against magic. Accuracy and dodge are the
// same for heroes and foes, so a Build cannot change them.
Stats stats_of(const Build& build) {
    Stats stats{};
    stats[Stat::Hp] = build.hp;
    stats[Stat::Mp] = build.mp;
    stats[Stat::Str] = build.attack;
    stats[Stat::Def] = stats[Stat::Wil] = build.defence;
    stats[Stat::Mag] = build.magic;
    stats[Stat::Spd] = build.speed;
    stats[Stat::Acc] = 40;
    stats[Stat::Dog] = 10;
    return stats;
}

// Fills the hero's slot and returns it for further changes. The id doubles as the portrait number,
// so the two enumerations have to agree. Stats at the last level are 25 times those of level 0: 48
// HP become 1200, and a stat of 0 stays 0.
HeroDef& add_hero(GameBuilder& game, Hero::Id id, std::string name, Item::Id weapon, const Build& build) {
    constexpr int GrowthByLastLevel = 25;
    HeroDef& hero = game.content.heroes.at(id);
    hero.name = std::move(name);
    hero.portrait = id;
    hero.def_weapon = weapon;
    hero.def_level = 1;
    hero.lev0 = stats_of(build);
    for (int stat = 0; stat < StatCount; ++stat) hero.levmax[stat] = hero.lev0[stat] * GrowthByLastLevel;
    // Has to follow the loop, whose 25-fold growth it replaces: Wren's speed of 38 ends at 76
    // instead of 950.
    hero.levmax[Stat::Spd] = 2 * build.speed;
    hero.hand_a_x = 25;
    hero.hand_a_y = 24;
    hero.hand_b_x = 5;
    hero.hand_b_y = 28;
    return hero;
}

void add_heroes(GameBuilder& game) {
    add_hero(game, Hero::Wren, "Wren", Item::Pole, {.hp = 48, .attack = 9, .defence = 4, .speed = 38});
    HeroDef& bram = add_hero(game, Hero::Bram, "Bram", Item::Wand,
                             {.hp = 38, .mp = 18, .attack = 6, .defence = 3, .magic = 12, .speed = 33});
    bram.list_name[0] = "Magic";
    // Attacks are referred to by id + 1 here and in the items and foes below: Spark is 1 and is
    // stored as 2. The ids themselves start at 0 with Strike.
    bram.spell_lists[0][0] = {.attack = Attack::Spark + 1, .learned = 1};
    bram.spell_lists[0][1] = {.attack = Attack::Mend + 1, .learned = 1};
}

// Sets what attacks have in common. The more special helpers call this first and then overwrite
// what differs, so their assignments must stay after the call.
AttackData& add_attack(GameBuilder& game, Attack::Id id, std::string name, Effect::Id picture, Sound::Id sound) {
    AttackData& attack = game.content.attacks.at(id);
    attack.name = std::move(name);
    attack.picture = picture;
    attack.sound_effect = sound + 1;
    attack.do_not_randomize = false;
    return attack;
}

AttackData& add_spell(GameBuilder& game, Attack::Id id, std::string name, Effect::Id picture, Sound::Id sound) {
    AttackData& spell = add_attack(game, id, std::move(name), picture, sound);
    spell.base_atk_stat = BaseAttack::Magic;
    spell.attacker_anim = AttackerAnim::Cast;
    // Copied from the attack because `name` has been moved from by now.
    spell.caption = spell.name;
    return spell;
}

// Heals a fixed amount. The base is always 100, so the extra has to be the difference: 25 HP needs
// -75, and 100 - 75 = 25. This replaces the magic base that add_spell() chose and turns off the
// randomness that add_attack() left on.
AttackData& add_cure(GameBuilder& game, Attack::Id id, std::string name, int hp) {
    AttackData& cure = add_spell(game, id, std::move(name), Effect::Sparkle, Sound::Heal);
    cure.targ_class = TargetClass::Ally;
    cure.base_atk_stat = BaseAttack::Hundred;
    cure.damage_math = DamageMath::Pure;
    cure.extra_damage = hp - 100;
    cure.cure_instead_of_harm = cure.useable_outside_battle = cure.do_not_randomize = true;
    return cure;
}

void add_attacks(GameBuilder& game) {
    add_attack(game, Attack::Strike, "Strike", Effect::Slash, Sound::Hit);
    add_attack(game, Attack::Nip, "Nip", Effect::Slash, Sound::Hit).attacker_anim = AttackerAnim::DashIn;
    add_attack(game, Attack::Buffet, "Wing Buffet", Effect::Slash, Sound::Hit).caption = "Wing Buffet";
    add_spell(game, Attack::Spores, "Spores", Effect::Dust, Sound::Flutter).attack_anim = AttackAnim::Projectile;
    add_spell(game, Attack::Dust, "Moon Dust", Effect::Dust, Sound::Flutter).targ_set = TargetSet::Spread;

    AttackData& spark = add_spell(game, Attack::Spark, "Spark", Effect::Flame, Sound::Spark);
    spark.description = "A small, keen ball of fire";
    spark.attack_anim = AttackAnim::Projectile;
    spark.mp_cost = 3;
    spark.extra_damage = 80;
    spark.elemental_damage[Fire] = true;

    AttackData& mend = add_cure(game, Attack::Mend, "Mend", 25);
    mend.description = "Restores 25 HP";
    mend.mp_cost = 3;

    add_cure(game, Attack::Tea, "Hot Tea", 40);
    // The wider target class replaces Ally, so that the salts can be used on a hero who has
    // fainted.
    add_cure(game, Attack::Salts, "Smelling Salts", 20).targ_class = TargetClass::AllyIncludingDead;
}

ItemData& add_item(GameBuilder& game, Item::Id id, std::string name, std::string description, int price) {
    ItemData& item = game.content.items.at(id);
    item.name = std::move(name);
    item.description = std::move(description);
    item.value = price;
    return item;
}

// A weapon's strength lies in its Str bonus alone. The attack behind it is Strike for all three
// weapons, so changing Strike changes them all.
void make_weapon(ItemData& item, Weapon::Id picture, int attack) {
    item.equip_type = EquipType::Weapon;
    item.weapon_pic = picture;
    item.weapon_attack = Attack::Strike + 1;
    item.stat_bonus[Stat::Str] = attack;
    item.handle_points = {{{21, 21}, {2, 21}}};
}

void make_armor(ItemData& item, EquipType slot, Stat stat, int bonus) {
    item.equip_type = slot;
    item.stat_bonus[stat] = bonus;
}

// One attack serves both in battle and from the menu, which is why it should come from add_cure():
// that marks it as usable outside battle.
void make_remedy(ItemData& item, Attack::Id cure) {
    item.battle_attack = item.field_use = cure + 1;
    item.use_mode = ItemUseMode::Consumed;
}

void add_items(GameBuilder& game) {
    make_weapon(add_item(game, Item::Pole, "Pole", "For lighting lamps", 0), Weapon::Pole, 2);
    make_weapon(add_item(game, Item::Wand, "Wand", "Driftwood, mostly", 0), Weapon::Wand, 1);
    make_weapon(add_item(game, Item::Boathook, "Boathook", "Persuades boats, and other things", 35), Weapon::Boathook,
                8);
    make_armor(add_item(game, Item::Oilskin, "Oilskin", "Keeps off rain and claws", 20), EquipType::Armor1, Stat::Def,
               5);
    make_armor(add_item(game, Item::SeaGlass, "Seaglass", "A charm that brightens spells", 30), EquipType::Armor2,
               Stat::Mag, 5);
    make_remedy(add_item(game, Item::Tea, "Hot Tea", "Restores 40 HP", 6), Attack::Tea);
    make_remedy(add_item(game, Item::Salts, "Salts", "Wakes a friend who has fainted", 10), Attack::Salts);
}

// Names and prices are read back from the items, so add_items() must have run, or the goods would
// lack both.
void add_shops(GameBuilder& game) {
    std::vector<ShopStuf> goods;
    for (const Item::Id id : {Item::Boathook, Item::Oilskin, Item::Tea, Item::Salts}) {
        const ItemData& item = game.content.items.at(id);
        // The shop buys at half price, rounded down: 35 for the boathook gives 17, and 6 for the
        // tea gives 3. Unlike attacks, the item's id is stored as it is.
        goods.push_back(
            {.name = item.name, .id = id, .stock = UnlimitedStock, .price = item.value, .sell_price = item.value / 2});
    }
    using enum ShopService;
    game.shop(Shop::Stall, {Buy, Sell, Equip}, goods, [](ShopDef& shop) { shop.name = "Marlo's Stall"; });
    game.shop(Shop::Inn, {Inn, Save}, {}, [](ShopDef& shop) {
        shop.name = "The Sleepy Gull";
        shop.inn_price = 4;
    });
}

// The foe fights with the same attacks in all three of its moods. Its reward grows with its HP: a
// crab of 26 HP yields 26 / 4 = 6 pearls and 26 experience. The id is also the picture number.
EnemyDef& add_foe(GameBuilder& game, Foe::Id id, std::string name, const Build& build, EnemyAttackList attacks) {
    EnemyDef& foe = game.content.enemies.at(id);
    foe.name = std::move(name);
    foe.pic = id;
    foe.stat = stats_of(build);
    foe.regular_ai = foe.desperation_ai = foe.alone_ai = attacks;
    foe.reward = {.gold = build.hp / 4, .exper = build.hp, .item = Item::Tea, .item_rate = 20};
    return foe;
}

void add_foes(GameBuilder& game) {
    add_foe(game, Foe::Bat, "Flitter", {.hp = 14, .attack = 7, .speed = 22}, {Attack::Nip + 1});
    add_foe(game, Foe::Glowcap, "Glowcap", {.hp = 18, .magic = 7, .speed = 16}, {Attack::Spores + 1});
    add_foe(game, Foe::Crab, "Grumpy Crab", {.hp = 26, .attack = 10, .defence = 6, .speed = 14}, {Attack::Nip + 1})
        .elementals[Fire] = 2;

    EnemyDef& moth =
        add_foe(game, Foe::Moth, "Great Moth", {.hp = 150, .attack = 12, .defence = 2, .magic = 7, .speed = 24},
                {Attack::Buffet + 1, Attack::Dust + 1});
    moth.size = EnemySize::Large;
    // Replaces the whole reward, not just the experience, so the pearls and the tea worked out
    // from her HP are gone as well.
    moth.reward = {.exper = 120};
    // She flees when beaten, which lets the finale go on talking to her after the fight.
    moth.is_boss = moth.unescapable = moth.flee_instead_of_die = true;
}

void add_battles(GameBuilder& game) {
    constexpr int Frequency = 10;  // A battle every dozen steps or so.
    const auto add = [&](Battle::Id id, const std::vector<FormationSlot>& foes) {
        // The slot is reset before the foes are copied in, and slots beyond the list keep their
        // defaults. The copy does not check its length, so a battle must not list more foes than a
        // formation has slots.
        Formation& formation = game.content.formations.at(id) = {.backdrop = Backdrop::Cave, .song = Song::Battle};
        std::ranges::copy(foes, formation.slots.begin());
    };
    add(Battle::Bats, {{Foe::Bat, {90, 76}}, {Foe::Bat, {56, 116}}});
    add(Battle::CrabAndBat, {{Foe::Crab, {96, 122}}, {Foe::Bat, {56, 84}}});
    add(Battle::Glowcaps, {{Foe::Glowcap, {96, 88}}, {Foe::Glowcap, {64, 126}}});
    add(Battle::Moth, {{Foe::Moth, {48, 68}}});
    // The moth's battle is left out because the finale starts it.
    game.formation_set(0, Frequency, {Battle::Bats, Battle::CrabAndBat, Battle::Glowcaps});
}

void add_names(GameBuilder& game) {
    game.text(TextSlot::Money, "Pearls").word(Gen::NumElements, 1).text(element_name_slot(Fire), "Fire");
    game.text(TextSlot::Atk, "Attack").text(TextSlot::Def, "Defence").text(TextSlot::Dodge, "Dodge");
    game.text(TextSlot::Mag, "Magic").text(TextSlot::Will, "Will").text(TextSlot::ExtraHits, "Extra hits");
    // The four names go into consecutive text slots, so their order is that of the armour slots:
    // the oilskin is worn as Armor1, the coat, and the seaglass as Armor2, the charm.
    int slot = to_int(TextSlot::ArmorSlots);
    for (const char* name : {"Coat", "Charm", "Hat", "Boots"}) game.text(static_cast<TextSlot>(slot++), name);
}

}  // namespace

void add_rules(GameBuilder& game) {
    // The shops must come after the items they copy from. The other parts refer to one another
    // only by id.
    for (const auto add : {add_heroes, add_attacks, add_items, add_shops, add_foes, add_battles, add_names}) add(game);
    game.word(Gen::StartMoney, 12).word(Gen::DamageDisplayTicks, 12);
}

}  // namespace zyr::sample
