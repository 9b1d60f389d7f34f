// Everything that a built game consists of, and the writing of it. GameBuilder is the short way to fill one.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/attacks.h"
#include "gamedata/binsize.h"
#include "gamedata/enemies.h"
#include "gamedata/formations.h"
#include "gamedata/general.h"
#include "gamedata/heroes.h"
#include "gamedata/items.h"
#include "gamedata/shops.h"
#include "gamedata/textboxes.h"
#include "gamedata/vehicles.h"
#include "gamekit/defaultart.h"
#include "gamekit/gamemap.h"
#include "gamekit/scriptlumps.h"
#include "gamekit/texts.h"
#include "graphics/rgbcolor.h"
#include "graphics/tilemap.h"
#include "graphics/uilook.h"
#include "ui/menus.h"

namespace zyr {

// Changes a record that already holds usable values. It may be empty.
template <typename Record>
using Edit = std::function<void(Record&)>;

// Numbered records without gaps: there is always a record 0, and naming a later one makes those before it.
template <typename Record>
class Numbered {
public:
    using MakeDefault = Record (*)(int id);

    explicit Numbered(MakeDefault make_default = [](int /*id*/) { return Record{}; }) : make_default_(make_default) {
        at(0);
    }

    Record& at(int id) {
        while (last() < id) records_.push_back(make_default_(last() + 1));
        return records_.at(id);
    }
    void edit(int id, const Edit<Record>& change) {
        Record& record = at(id);
        if (change) change(record);
    }

    int last() const { return static_cast<int>(records_.size()) - 1; }

    template <typename Visit>
    void for_each(Visit visit) const {
        for (int id = 0; id <= last(); ++id) visit(records_[id], id);
    }

private:
    MakeDefault make_default_;
    std::vector<Record> records_;
};

struct GameShop {
    ShopDef definition;  // Its `last_stuf` is set from `goods`.
    std::vector<ShopStuf> goods;
};

struct GameMenu {
    std::vector<MenuDefItem> items;
    Edit<MenuDef> edit;
};

struct GameSprites {
    std::vector<Drawing> frames;  // Repeated until the set is full, and stretched to its size. Empty for the default.
    int default_palette = 0;
};

struct GameTileset {
    std::optional<Drawing> sheet;  // Empty for the default.
    TileAnimPatterns animation{};
};

struct GamePalette {
    MasterPalette colors;
    UiColors interface;
};

struct GameSound {
    std::string name;
    std::string extension;  // Empty when the game has no file for this number.
    std::string bytes;
};

struct WordPatch {
    std::string lump;
    int word = 0;
    int value = 0;
};

// "Hero" for hero 0, "Hero1" and so on after it: level 0, 100 HP, 20 MP, 10 attack, aim, magic and speed, no defence.
HeroDef default_hero(int id);
// Item 0 is "Fist", the heroes' default weapon. The others, "Item1" and so on, are worth 10 and do nothing.
ItemData default_item(int id);
// "Attack", "Attack1"...: one hit on one foe that never misses and is not randomised.
AttackData default_attack(int id);
// "Slime", "Slime1"...: 10 HP, 5 attack and speed; uses attack 0 and gives no reward.
EnemyDef default_enemy(int id);
// These enemies in rows on the left of the screen.
Formation formation_of(const std::vector<int>& enemies);

struct GameContent {
    GameContent();

    std::string archinym = "quest";
    std::string title = "Test Quest";
    std::string about;

    // What is set here holds over the counts and the start, which are otherwise worked out.
    std::map<Gen, int> words;
    std::map<GameOption, bool> options = {{GameOption::SkipTitle, true}, {GameOption::SkipLoadMenu, true}};
    GlobalTexts texts;
    std::map<int, std::string> tag_names;

    Numbered<GameMap> maps;
    Numbered<HeroDef> heroes{default_hero};
    Numbered<ItemData> items{default_item};
    Numbered<AttackData> attacks{default_attack};
    Numbered<EnemyDef> enemies{default_enemy};
    Numbered<Formation> formations;
    Numbered<FormationSet> formation_sets;
    Numbered<GameShop> shops;
    Numbered<TextBox> textboxes;
    Numbered<VehicleData> vehicles;
    Numbered<GameMenu> menus;
    GameScripts scripts;

    std::map<SpriteKind, Numbered<GameSprites>> sprites;
    Numbered<SpriteColors> sprite_palettes{default_sprite_colors};
    Numbered<GameTileset> tilesets;
    Numbered<std::optional<Drawing>> backdrops;
    Numbered<GamePalette> palettes;
    std::map<char, Drawing> glyphs;  // In place of the built-in font's.

    Numbered<GameSound> songs;
    Numbered<GameSound> effects;

    // Ways in which the game is older than the current format.
    int version = CurrentFormatVersion;
    std::map<FixBit, bool> fixbits;  // The others are set.
    std::map<BinsizeId, int> record_sizes;

    // Applied last. The lumps are named as for built_lump_path.
    std::map<std::string, std::optional<std::string>> raw_lumps;  // Empty to leave the lump out.
    std::vector<WordPatch> patches;
};

// Makes it a game of format 0, with the first record sizes, no fix bit, and none of the lumps that came later.
void make_oldest_format(GameContent& content);

// The path of a lump in the working folder. A name that begins with a dot gets the archinym in front.
std::string built_lump_path(const std::string& name);

// Both replace what is there, leave the program's globals as they were, and return the absolute path.
std::string write_game_folder(const GameContent& content, const std::string& folder);
std::string write_game_archive(const GameContent& content, const std::string& archive);

// Makes a written folder the game that the readers of game data see: sets the paths and the temporary folder, and
// loads the general data, global texts, master palette and interface colours, and unlumps the scripts.
void open_game_folder(const std::string& folder);

}  // namespace zyr
