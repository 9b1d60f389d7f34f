// Writes a GameContent through the program's own record writers.

#include <fmt/core.h>

#include <stdexcept>
#include <utility>

#include "foundation/buildinfo.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/lumpfile.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/removal.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "foundation/records.h"
#include "gamedata/lumpnames.h"
#include "gamedata/palettes.h"
#include "gamedata/spritepalettes.h"
#include "gamedata/uicolors.h"
#include "gamedata/wordbuffer.h"
#include "gamekit/artlumps.h"
#include "gamekit/gamecontent.h"
#include "gamekit/oldformat.h"
#include "graphics/palette.h"
#include "support/testfiles.h"
#include "ui/menufiles.h"

namespace zyr {
namespace {

using state::gen;

// Changes only the general data in memory. The writers that follow add their counts to it, and
// write_general_data saves it near the end.
void set_general_data(const GameContent& content) {
    constexpr int HashedPassword = 257;
    constexpr std::pair<Gen, int> UsualWords[] = {
        {Gen::PasswordVersion, HashedPassword},
        {Gen::NumElements, 16},
        {Gen::ErrorLevel, 5},
        {Gen::LevelCap, 99},
        {Gen::MaxLevel, 99},
        {Gen::DamageDisplayTicks, 7},
        {Gen::DamageDisplayRise, 14},
        {Gen::HeroWeakHpPercent, 20},
        {Gen::EnemyDesperateHpPercent, 20},
    };
    for (const auto& [word, value] : UsualWords) gen[word] = value;
    for (const auto& [which, on] : content.options) set_option(which, on);
}

void write_identity(const GameContent& content) {
    constexpr int LineLength = 38;
    constexpr int LineWords = 20;
    write_lines(built_lump_path("archinym.lmp"), {content.archinym, build::version()});
    // Both lines share one buffer: the title begins at word 0 and the text about the game at word
    // 20.
    std::array<int, 2 * std::size_t{LineWords}> browse{};
    writebinstring(content.title, browse, 0, LineLength);
    writebinstring(content.about, browse, LineWords, LineLength);
    write_file(built_lump_path("browse.txt"), words_to_bytes(browse));
}

// Has to run before any records are written, so that they get the current sizes. The older sizes
// are applied to the finished lumps later, and that step cuts them up by the current size.
void mark_format_as_current() {
    for (int kind = 0; kind < BinsizeIdCount; ++kind) {
        setbinsize(static_cast<BinsizeId>(kind), curbinsize(static_cast<BinsizeId>(kind)));
    }
    for (int bit = 0; bit < FixBitCount; ++bit) setfixbit(static_cast<FixBit>(bit), true);
}

template <typename Record, typename Save>
void write_records(const Numbered<Record>& records, Gen last_record, Save save) {
    // The word holds the highest number, not the count: three records give 2.
    gen[last_record] = records.last();
    records.for_each(save);
}

void write_map_and_start(const GameMap& map, int id) {
    write_map(map, id);
    // Maps are written in ascending order, so if several have a start tile, the highest numbered
    // one holds. If none has, the words stay 0 unless the content sets them.
    if (const std::optional<XYPair> start = find_start(map)) {
        gen[Gen::StartMap] = id;
        gen[Gen::StartX] = start->x;
        gen[Gen::StartY] = start->y;
    }
}

void write_shop(const GameShop& shop, int id) {
    ShopDef definition = shop.definition;
    // The index of the last entry: three goods give 2, and an empty shop gives -1.
    definition.last_stuf = static_cast<int>(shop.goods.size()) - 1;
    save_shop(definition, id);
    ShopStufList entries;
    for (std::size_t entry = 0; entry < shop.goods.size(); ++entry) entries.at(entry) = shop.goods[entry];
    saveshopstuf(entries, id);
}

void write_menu(const GameMenu& menu, int id) {
    MenuDef definition;
    // Appending a blank item makes the place in the list, and the whole item is then assigned over
    // it.
    for (const MenuDefItem& item : menu.items) {
        *definition.itemlist[append_menu_item(definition, "")] = item;
    }
    // Runs after the items are in, so the edit can change them too.
    if (menu.edit) menu.edit(definition);
    savemenudata(working_menu_set(), definition, id);
}

void write_menus(const Numbered<GameMenu>& menus) {
    // The lumps begin as blank records, since the writer looks for free items and skips a menu's reserved word.
    store_sized_record(std::vector<int>(dimbinsize(BinsizeId::MenuItem) + 1), working_menu_set().itemfile,
                       BinsizeId::MenuItem, 0);
    // Stored at the number of the last menu, so that the lump reaches that far before the first
    // real menu is written.
    store_sized_record(std::vector<int>(dimbinsize(BinsizeId::Menu) + 1), working_menu_set().menufile, BinsizeId::Menu,
                       menus.last());
    write_records(menus, Gen::MaxMenu, write_menu);
}

// While these are written the game has every element, so that none of a record's factors is lost.
void write_party_and_battles(const GameContent& content) {
    // The previous count is kept and put back at the end. If a writer throws in between, the
    // scoped general data of write_game_folder restores the caller's values anyway.
    const int elements = std::exchange(gen[Gen::NumElements], MaxElements);
    write_records(content.heroes, Gen::MaxHero, saveherodata);
    write_records(content.items, Gen::MaxItem, [](const ItemData& item, int id) { saveitemdata(item, id); });
    write_records(content.attacks, Gen::MaxAttack,
                  [](const AttackData& attack, int id) { saveattackdata(attack, id); });
    // Takes the enemy by value, so that saveenemydata gets a copy and not the content's own
    // record.
    write_records(content.enemies, Gen::MaxEnemy, [](EnemyDef enemy, int id) { saveenemydata(enemy, id); });
    write_records(content.formations, Gen::MaxFormation,
                  [](const Formation& formation, int id) { save_formation(formation, id, FormationFile::Game); });
    // Formation sets have no count word to fill, so they are visited directly.
    content.formation_sets.for_each(save_formation_set);
    gen[Gen::NumElements] = elements;
}

void write_world(const GameContent& content) {
    write_records(content.maps, Gen::MaxMap, write_map_and_start);
    write_records(content.textboxes, Gen::MaxTextBox, savetextbox);
    write_records(content.shops, Gen::MaxShop, write_shop);
    write_records(content.vehicles, Gen::MaxVehicle,
                  [](const VehicleData& vehicle, int id) { savevehicle(game + ".veh", vehicle, id); });
    write_menus(content.menus);
}

// Each name is stored at its tag's number. The word set at the end comes from the highest named
// tag: 5 gives 7, and no names at all give 1.
void write_tag_names(const std::map<int, std::string>& names) {
    constexpr int NameLength = 20;
    // Makes the lump even when no tag has a name.
    touchfile(game + ".tmn");
    for (const auto& [tag, name] : names) {
        std::array<int, NameLength + 1> words{};
        writebadbinstring(name, words, 0, NameLength);
        storerecord(words, game + ".tmn", words.size(), tag);
    }
    // The upgrade expects one more here than the lump has records.
    gen[Gen::MaxTagName] = (names.empty() ? 0 : names.rbegin()->first + 1) + 1;
}

void write_sounds(const Numbered<GameSound>& sounds, const std::string& prefix, BinsizeId kind, Gen last_record) {
    constexpr int NameLength = 30;
    write_records(sounds, last_record, [&](const GameSound& sound, int id) {
        std::vector<int> words(dimbinsize(kind) + 1);
        writebinstring(sound.name, words, 0, NameLength);
        store_sized_record(words, built_lump_path(prefix + "data.bin"), kind, id);
        // The record with the name is written either way; only the sound file depends on the
        // extension. Song 3 with the extension "ogg" becomes song3.ogg.
        if (sound.extension.empty()) return;
        write_file(built_lump_path(fmt::format("{}{}.{}", prefix, id, sound.extension)), sound.bytes);
    });
}

void write_general_data(const std::map<Gen, int>& words) {
    constexpr int LumpBytes = 1000;
    // These come after the counts, the start and the version, so a word given by the content wins
    // over all of them. Whatever changes the general data later than this is not saved.
    for (const auto& [word, value] : words) gen[word] = value;
    xbsave(game + ".gen", gen, LumpBytes);
}

void apply_raw_changes(const GameContent& content) {
    for (const auto& [name, bytes] : content.raw_lumps) {
        // Removed first, so an entry without bytes leaves the lump out, while one with an empty
        // string writes an empty lump.
        safekill(built_lump_path(name));
        if (bytes) write_file(built_lump_path(name), *bytes);
    }
    // Patches follow the raw lumps, so they can change a word in one of those as well.
    for (const WordPatch& patch : content.patches) {
        // With records of one word, the record number is the index of the word.
        storerecord(std::array{patch.value}, built_lump_path(patch.lump), 1, patch.word);
    }
}

}  // namespace

std::string built_lump_path(const std::string& name) {
    // Depends on the current game: in the folder /tmp/g with the archinym "quest", ".gen" gives
    // /tmp/g/quest.gen and "browse.txt" gives /tmp/g/browse.txt.
    return name.starts_with('.') ? game + name : join_path(workingdir, name);
}

std::string write_game_folder(const GameContent& content, const std::string& folder) {
    std::string path = absolute_path(folder);
    // The record writers work on the current game, so this one stands in for it, even if the test has one running.
    const ScopedValue current_folder(workingdir, path);
    // A path without an extension, to which the writers append theirs. Like the other scoped
    // values, it goes back to the caller's on return and when something throws.
    const ScopedValue current_game(game, join_path(path, content.archinym));
    // Starts from zeros, so nothing of a running game gets into the new one.
    const ScopedValue general_data(gen, {});
    const ScopedValue folder_guard(slots::open_hook, [](std::string_view, bool) { return false; });
    // The old folder goes entirely, or lumps that the new game lacks would remain in it.
    if (isdir(path)) killdir(OwnName(path));
    if (makedir(path) != 0) throw std::runtime_error("cannot make the game's folder " + path);

    write_identity(content);
    mark_format_as_current();
    set_general_data(content);
    write_art_lumps(content);
    write_party_and_battles(content);
    write_world(content);
    write_script_lumps(content.scripts);
    write_file(game + ".stt", global_text_lump(content.texts));
    write_tag_names(content.tag_names);
    write_sounds(content.songs, "song", BinsizeId::SongData, Gen::MaxSong);
    write_sounds(content.effects, "sfx", BinsizeId::SfxData, Gen::MaxSfx);
    // Needs the finished lumps, since it rewrites them, and has to precede the general data, since
    // it sets the version there.
    apply_old_format(content);
    write_general_data(content.words);
    apply_raw_changes(content);
    return path;
}

std::string write_game_archive(const GameContent& content, const std::string& archive) {
    // The lumps pass through a folder beside the archive, game.rpg.lumps for game.rpg, which is
    // removed once they are packed.
    const std::string folder = write_game_folder(content, archive + ".lumps");
    std::vector<std::string> lumps = findfiles(folder);
    fixlumporder(lumps);
    lumpfiles(lumps, archive, folder + "/");
    killdir(OwnName(folder));
    return absolute_path(archive);
}

void open_game_folder(const std::string& folder) {
    // These globals stay set after the return, unlike those of the writing functions.
    sourcerpg = workingdir = absolute_path(folder);
    // Reading the archinym needs the folder, so that is set first.
    game = join_path(workingdir, readarchinym(workingdir, sourcerpg));
    if (!isdir(tmpdir)) tmpdir = acquiretempdir();
    // Comes before the palette and the interface colours, whose number is read from this data.
    xbload(game + ".gen", gen, "general game data missing from " + sourcerpg);
    if (isfile(game + ".zsp")) unlump(game + ".zsp", tmpdir);
    slots::getdefaultpal = getdefaultpal;
    loadglobalstrings();
    loadpalette(master, gen[Gen::MasterPalette]);
    loaduicolors(uilook, gen[Gen::MasterPalette]);
}

}  // namespace zyr
