// Writes a complete game for a test in a few lines:
//
//     GameBuilder()
//         .map({"@.0#"})
//         .npc(0, {.textbox = 1})
//         .textbox(1, {"Good morning."})
//         .hero(0, [](HeroDef& hero) { hero.lev0[Stat::Hp] = 7; })
//         .write_folder();
//
// With nothing said, the game is in the current format, skips its title screen, and has one of everything (see
// gamecontent.h) and visible pictures (see defaultart.h). Naming record n makes the records before it, and the general
// data counts them. Records are the program's own: where one stores a number + 1, so must the test.
#pragma once

#include <utility>

#include "gamekit/gamecontent.h"

namespace zyr {

// Every step returns the derived class, so that a builder with steps of its own can chain them in any order:
//
//     class TestGame : public GameSteps<TestGame> { public: RunningGame start(); };
template <typename Self>
class GameSteps {
public:
    GameContent content;

    // General data and texts.

    Self& title(std::string name, std::string about = "") {
        content.title = std::move(name);
        return set(content.about, std::move(about));
    }
    Self& archinym(std::string prefix) { return set(content.archinym, std::move(prefix)); }
    Self& word(Gen which, int value) { return set(content.words[which], value); }
    Self& option(GameOption which, bool on = true) { return set(content.options[which], on); }
    Self& text(TextSlot slot, std::string text) { return set(content.texts[slot], std::move(text)); }
    Self& tag_name(int tag, std::string name) { return set(content.tag_names[tag], std::move(name)); }

    // Maps, drawn in the characters of default_terrain. The steps after `map` add to the map that it last named.

    // Gives a character a meaning in the maps that are drawn from here on.
    Self& terrain(char symbol, const Terrain& meaning) { return set(terrain_[symbol], meaning); }
    Self& map(Rows rows) { return map(0, std::move(rows)); }
    Self& map(int id, Rows rows) {
        map_ = id;
        current_map().terrain = terrain_;
        return set(current_map().rows, std::move(rows));
    }
    Self& map_name(std::string name) { return set(current_map().name, std::move(name)); }
    Self& map_size(XYPair tiles) { return set(current_map().least_size, tiles); }
    Self& map_word(GMap which, int value) { return set(current_map().record[which], value); }
    template <typename Enum>
    Self& map_word(GMap which, Enum value) {
        return map_word(which, to_int(value));
    }
    // These three are drawn in hexadecimal digits or the legend's characters, over what `map` drew.
    Self& layer(int number, const Rows& tiles, const Legend& legend = {}) {
        return set(current_map().layers[number], Drawing(tiles, legend));
    }
    Self& walls(const Rows& bits, const Legend& legend = {}) { return set(current_map().walls, Drawing(bits, legend)); }
    Self& foes(const Rows& sets, const Legend& legend = {}) { return set(current_map().foes, Drawing(sets, legend)); }
    Self& zone(int id, Rows rows, std::string name = "", std::array<int, 3> extra = {}) {
        return add(current_map().zones, ZoneDrawing{id, std::move(rows), std::move(name), extra});
    }
    Self& door(int id, XYPair tile) { return set(current_map().doors[id], tile); }
    Self& link(const DoorLink& link) { return add(current_map().links, link); }
    // A definition exactly as given, in which speed 0 never moves; or an edit of default_npc.
    Self& npc(int id, NPCType definition) { return set(current_map().npc_definitions[id], std::move(definition)); }
    Self& npc(int id, const Edit<NPCType>& change) {
        change(current_map().npc_definitions.try_emplace(id, default_npc()).first->second);
        return self();
    }
    Self& place_npc(int definition, XYPair tile, DirectionCode facing = DirectionCode::Down) {
        return add(current_map().npcs, NpcPlacement{definition, tile, facing});
    }

    // The party and its battles.

    Self& hero(int id, const Edit<HeroDef>& change = {}) { return edit(content.heroes, id, change); }
    Self& item(int id, const Edit<ItemData>& change = {}) { return edit(content.items, id, change); }
    Self& attack(int id, const Edit<AttackData>& change = {}) { return edit(content.attacks, id, change); }
    Self& enemy(int id, const Edit<EnemyDef>& change = {}) { return edit(content.enemies, id, change); }
    Self& formation(int id, const std::vector<int>& enemies, const Edit<Formation>& change = {}) {
        content.formations.at(id) = formation_of(enemies);
        return edit(content.formations, id, change);
    }
    // Foe maps and scripts call this set `index` + 1.
    Self& formation_set(int index, int frequency, const std::vector<int>& formations) {
        FormationSet made{.frequency = frequency};
        for (std::size_t slot = 0; slot < formations.size(); ++slot) made.formations.at(slot) = formations[slot];
        return set(content.formation_sets.at(index), made);
    }

    // Shops, text boxes, vehicles and menus.

    Self& shop(int id, const std::vector<ShopService>& services, std::vector<ShopStuf> goods = {},
               const Edit<ShopDef>& change = {}) {
        GameShop made{.definition = {.name = "Shop"}, .goods = std::move(goods)};
        for (const ShopService service : services) made.definition.services[service] = true;
        if (change) change(made.definition);
        return set(content.shops.at(id), std::move(made));
    }
    Self& textbox(int id, const Rows& lines, const Edit<TextBox>& change = {}) {
        auto& text = content.textboxes.at(id).text = {};
        for (std::size_t line = 0; line < lines.size(); ++line) text.at(line) = lines[line];
        return edit(content.textboxes, id, change);
    }
    Self& vehicle(int id, VehicleData vehicle) { return set(content.vehicles.at(id), std::move(vehicle)); }
    // Menu 0 is at first a main menu: Items, Spells, Status, Equip, Order, Map, Save, Quit.
    Self& menu(int id, std::vector<MenuDefItem> items, Edit<MenuDef> change = {}) {
        return set(content.menus.at(id), GameMenu{std::move(items), std::move(change)});
    }

    // Plot scripts, written as in script.h.

    Self& script(int id, zs::Block body, std::string name = "", int version = 2) {
        return set(content.scripts.by_id[id], zs::Script{std::move(body), std::move(name), version});
    }
    // `number` is FirstTriggerNumber or above.
    Self& trigger(int number, int script, std::string name = "") {
        return set(content.scripts.triggers[number], GameTrigger{script, std::move(name)});
    }
    Self& command_name(CommandId id, std::string name) {
        return set(content.scripts.command_names[id], std::move(name));
    }

    // Pictures. Each drawing is stretched to the size that it needs.

    // The frames are repeated until the set is full. Each kind has four sets at first, in palettes 0 to 3.
    Self& sprites(SpriteKind kind, int id, std::vector<Drawing> frames, int default_palette = 0) {
        return set(content.sprites.at(kind).at(id), GameSprites{std::move(frames), default_palette});
    }
    Self& sprite_palette(int id, const SpriteColors& colors) { return set(content.sprite_palettes.at(id), colors); }
    Self& tileset(int id, const std::vector<Drawing>& tiles) {
        return set(content.tilesets.at(id).sheet, tile_sheet(tiles));
    }
    Self& tile_animation(int tileset, int pattern, const TileAnimPattern& animation) {
        return set(content.tilesets.at(tileset).animation.at(pattern), animation);
    }
    Self& backdrop(int id, Drawing picture) { return set(content.backdrops.at(id), std::move(picture)); }
    Self& master_palette(int id, const Edit<GamePalette>& change = {}) { return edit(content.palettes, id, change); }
    Self& glyph(char character, const Rows& pixels) {
        return set(content.glyphs[character], Drawing(pixels, {{'#', 1}}));
    }

    // Sound. support/sounds.h makes the bytes of such files.

    Self& song(int id, std::string bytes, std::string extension = "bam", std::string name = "") {
        return set(content.songs.at(id), GameSound{std::move(name), std::move(extension), std::move(bytes)});
    }
    Self& effect(int id, std::string bytes, std::string extension = "wav", std::string name = "") {
        return set(content.effects.at(id), GameSound{std::move(name), std::move(extension), std::move(bytes)});
    }

    // Older formats and raw data. A lump is named as "menus.bin", or as ".dt0" when it has the archinym in front.

    // Below 5 the sprite palettes, and below 2 the doors, are written as they were then.
    Self& version(int number) { return set(content.version, number); }
    Self& fixbit(FixBit bit, bool on) { return set(content.fixbits[bit], on); }
    // Cuts or pads the records of that kind; 0 leaves their lump out.
    Self& record_size(BinsizeId kind, int bytes) { return set(content.record_sizes[kind], bytes); }
    Self& oldest_format() { return with(make_oldest_format); }
    Self& lump(const std::string& name, std::string bytes) { return set(content.raw_lumps[name], std::move(bytes)); }
    Self& without_lump(const std::string& name) { return set(content.raw_lumps[name], std::nullopt); }
    // `word` counts from the start of the lump.
    Self& patch(std::string lump, int word, int value) {
        return add(content.patches, WordPatch{std::move(lump), word, value});
    }

    // For what has no step, and for parts of a game that several tests share.
    Self& with(const Edit<GameContent>& change) {
        change(content);
        return self();
    }

    // These three return the absolute path of the game.

    std::string write_folder(const std::string& folder = "quest.rpgdir") const {
        return write_game_folder(content, folder);
    }
    std::string write_archive(const std::string& archive = "quest.rpg") const {
        return write_game_archive(content, archive);
    }
    // Writes the folder and opens it (see open_game_folder), for tests that do not start the whole program.
    std::string install(const std::string& folder = "quest.rpgdir") const {
        std::string path = write_folder(folder);
        open_game_folder(path);
        return path;
    }

protected:
    Self& self() { return static_cast<Self&>(*this); }

private:
    GameMap& current_map() { return content.maps.at(map_); }

    template <typename Field, typename Value>
    Self& set(Field& field, Value&& value) {
        field = std::forward<Value>(value);
        return self();
    }
    template <typename Entry>
    Self& add(std::vector<Entry>& list, Entry entry) {
        list.push_back(std::move(entry));
        return self();
    }
    template <typename Record>
    Self& edit(Numbered<Record>& records, int id, const Edit<Record>& change) {
        records.edit(id, change);
        return self();
    }

    TerrainLegend terrain_ = default_terrain();
    int map_ = 0;
};

class GameBuilder : public GameSteps<GameBuilder> {};

}  // namespace zyr
