/*
 * Brings an older game's lumps up to the current storage format by adding missing lumps with
 * default contents and lengthening the records of existing ones. upgrade_storage() runs the steps
 * in a fixed order, and they share the game's general data, the table of record sizes and the
 * paths in `game` and `workingdir`. A step that adds a lump first looks at what is there, so a
 * second run does not replace it. The song name parser and the default menu can also be called
 * from outside.
 */
#include "upgrade/storagesteps.h"

#include <algorithm>

#include "foundation/buildinfo.h"
#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/lumpfile.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "gamedata/enemies.h"
#include "gamedata/general.h"
#include "gamedata/lumpnames.h"
#include "gamedata/palettes.h"
#include "gamedata/uicolors.h"
#include "gamedata/wordbuffer.h"
#include "ui/menufiles.h"
#include "ui/menus.h"
#include "upgrade/lumpedits.h"
#include "upgrade/progress.h"
#include "upgrade/versionsteps.h"

namespace zyr {
namespace {

constexpr int OldSongCount = 100;

// The path is built at each call and must not be kept, because an upgrade can start again with
// `workingdir` moved to a copy of the folder.
std::string named_lump(std::string_view name) {
    return join_path(workingdir, name);
}

void add_archinym() {
    const std::string lump = named_lump("archinym.lmp");
    if (isfile(lump)) return;
    upgrade_message("generate default archinym.lmp");
    if (!write_lines(lump, {trimpath(game), build::version() + "(previous)"})) debug("Could not write {}", lump);
}

void add_font(std::span<int> font) {
    if (isfile(game + ".fnt")) return;
    debug("{}.fnt missing (which should never happen)", game);
    write_default_font(font);
}

// They come from the editor's template for new games, if that is installed.
void add_vehicles() {
    constexpr int TemplateVehicles = 3;
    if (isfile(game + ".veh")) return;
    upgrade_message("add vehicle data");
    const std::string new_game_template = finddatafile("zyrkante.new");
    if (new_game_template.empty()) return;

    const std::string extracted = tmpdir + "zyrkante.veh";
    unlumpfile(new_game_template, "zyrkante.veh", tmpdir);
    // MaxVehicle holds the last number, not the count, so three vehicles give 2. It changes only
    // once the lump is in place; otherwise it would promise records that no file holds.
    if (copyfile(extracted, game + ".veh")) state::gen[Gen::MaxVehicle] = TemplateVehicles - 1;
    remove_own_file(OwnName(extracted));
}

// In order, because a kind beyond the end of the table has its first size, but a gap in the table would read as 0.
void record_every_size() {
    for (int number = 0; number < BinsizeIdCount; ++number) {
        const auto kind = static_cast<BinsizeId>(number);
        // A failed write passes for a kind already at its current size or above; it stops the
        // upgrade only while the kind is below that size.
        const int size = getbinsize(kind);
        // Records that grew without the table saying so would be misread ever after.
        if (!setbinsize(kind, size) && size < curbinsize(kind)) stop_for_unwritable(named_lump("binsize.bin"));
    }
}

void add_extended_attack_data() {
    const std::string lump = named_lump("attack.bin");
    if (isfile(lump)) return;
    upgrade_message("Init extended attack data...");
    // The lump doesn't exist yet, so there are no shorter records to respect and the table can go
    // straight to the current size before the first record is stored.
    setbinsize(BinsizeId::Attack, curbinsize(BinsizeId::Attack));
    for (int attack = 0; attack <= state::gen[Gen::MaxAttack]; ++attack) {
        store_sized_record({}, lump, BinsizeId::Attack, attack);
    }

    upgrade_message("Re-init recycled enemy data...");
    // This runs only when attack.bin was missing, thanks to the return above. On a game already
    // upgraded it would wipe enemy data in use.
    patch_records(game + ".dt1", BinsizeId::Enemy, state::gen[Gen::MaxEnemy],
                  [](std::span<int> enemy) { clear_words(enemy, EnemyWord::Steal, EnemyWord::Pic - 1); });
}

bool song_file_exists(int song) {
    return isfile(fmt::format("{}.{}", game, song)) || isfile(named_lump(fmt::format("song{}.mid", song)));
}

void add_song_names() {
    constexpr int LongestName = 30;
    const std::string lump = named_lump("songdata.bin");
    if (isfile(lump)) return;
    upgrade_message("Upgrading Song Name format...");
    std::vector<std::string> names = parse_song_names(read_file(game + ".sng").value_or(""));
    // A missing or short list is filled up with empty names, so that every index from 0 to 99 is
    // valid below.
    names.resize(OldSongCount);

    for (int song = 1; song < OldSongCount; ++song) {
        // The last match wins: a name at 3 and a song file for 12 give 12. Without a match MaxSong
        // keeps its value.
        if (!names[song].empty() || song_file_exists(song)) state::gen[Gen::MaxSong] = song;
    }
    setbinsize(BinsizeId::SongData, curbinsize(BinsizeId::SongData));
    for (int song = 0; song <= state::gen[Gen::MaxSong]; ++song) {
        std::vector<int> record(current_words(BinsizeId::SongData));
        // MaxSong may already have been 100 or more, past the end of `names`; such records stay
        // all zero.
        if (song < OldSongCount) writebinstring(names[song], record, 0, LongestName);
        store_sized_record(record, lump, BinsizeId::SongData, song);
    }
}

void add_master_palettes() {
    if (isfile(named_lump("palettes.bin"))) return;
    upgrade_message("Upgrading Master Palette format...");
    MasterPalette palette{};
    if (isfile(game + ".mas")) {
        loadpalette(palette, 0);
    } else {
        debug("Warning: {}.mas does not exist (which should never happen)", game);
        load_default_master_palette(palette);
    }
    savepalette(palette, 0);
}

void set_default_weak_percentages() {
    constexpr int DefaultPercent = 20;
    for (const Gen word : {Gen::HeroWeakHpPercent, Gen::EnemyDesperateHpPercent}) {
        // Zero counts as unset, so 0 becomes 20 while 35 stays.
        if (state::gen[word] == 0) state::gen[word] = DefaultPercent;
    }
}

void add_main_menu() {
    if (isfile(named_lump("menuitem.bin"))) return;
    upgrade_message("Creating default menu file...");
    MenuDef menu;
    create_default_menu(menu);
    savemenudata(working_menu_set(), menu, 0);
}

void lengthen_npc_definitions() {
    for (int map = 0; map <= state::gen[Gen::MaxMap]; ++map) {
        updaterecordlength(maplumpname(map, MapLump::NpcDefinitions), BinsizeId::Npc, LumpHeaderBytes, true);
    }
    // A newer game's longer records were left alone, and must keep their size.
    setbinsize(BinsizeId::Npc, large(getbinsize(BinsizeId::Npc), curbinsize(BinsizeId::Npc)));
}

void add_interface_colors() {
    // The division counts whole records, so the lump must have been lengthened to the table's size
    // before this. With 2 records stored and a highest palette of 4, colors are added for 2, 3 and
    // 4.
    const std::int64_t stored = file_length(named_lump("uicolors.bin")) / getbinsize(BinsizeId::UiColors);
    if (stored > state::gen[Gen::MaxMasterPalette]) return;
    upgrade_message("Adding default UI colors...");
    UiColors colors{};
    olddefaultuicolors(colors);
    for (auto palette = static_cast<int>(stored); palette <= state::gen[Gen::MaxMasterPalette]; ++palette) {
        saveuicolors(colors, palette);
    }
}

// Takes one name, and the separator after it, off the front of `text`.
std::string take_song_name(std::string_view& text) {
    // Leaves the ending character in `text`; if none is found, it takes all that remains.
    const auto take_until = [&](std::string_view ends) {
        const std::string_view taken = text.substr(0, text.find_first_of(ends));
        text.remove_prefix(taken.size());
        return std::string(taken);
    };
    const auto skip = [&](char character) {
        const bool found = text.starts_with(character);
        if (found) text.remove_prefix(1);
        return found;
    };

    // With nothing but spaces left the search gives npos, and removing more than the size would be
    // undefined, hence the limit.
    text.remove_prefix(small(text.find_first_not_of(' '), text.size()));
    const bool quoted = skip('"');
    std::string name = take_until(quoted ? "\"\r\n" : ",\r\n");
    // Drops the closing quote and any stray text up to the separator: `"A, B" x,C` yields `A, B`
    // and leaves `C`.
    if (quoted) take_until(",\r\n");
    // A carriage return and line feed together count as one separator, so they make no empty name
    // between them.
    if (!skip(',')) {
        skip('\r');
        skip('\n');
    }
    return name;
}

}  // namespace

void upgrade_storage(std::span<int> font) {
    add_archinym();
    add_font(font);
    add_vehicles();
    record_every_size();
    add_extended_attack_data();
    add_song_names();
    // The palette added next is saved as number 0, so a negative choice is raised to it.
    state::gen[Gen::MasterPalette] = large(state::gen[Gen::MasterPalette], 0);
    add_master_palettes();
    unconvertpalette();
    set_default_weak_percentages();
    if (!isfile(game + ".stf")) touchfile(game + ".stf");

    updaterecordlength(named_lump("attack.bin"), BinsizeId::Attack);
    updaterecordlength(game + ".stf", BinsizeId::ShopStuff);
    updaterecordlength(named_lump("songdata.bin"), BinsizeId::SongData);
    updaterecordlength(named_lump("sfxdata.bin"), BinsizeId::SfxData);
    updaterecordlength(game + ".map", BinsizeId::Map);
    updaterecordlength(named_lump("menus.bin"), BinsizeId::Menu);
    updaterecordlength(named_lump("menuitem.bin"), BinsizeId::MenuItem);
    add_main_menu();

    updaterecordlength(game + ".say", BinsizeId::TextBox);
    updaterecordlength(game + ".dt0", BinsizeId::Hero);
    updaterecordlength(game + ".dt1", BinsizeId::Enemy);
    updaterecordlength(game + ".itm", BinsizeId::Item);
    lengthen_npc_definitions();
    updaterecordlength(named_lump("uicolors.bin"), BinsizeId::UiColors);
    add_interface_colors();
}

void create_default_menu(MenuDef& menu) {
    using enum SpecialMenuType;
    // Clearing first means that a menu used before ends up with just these nine entries.
    clearmenudata(menu);
    for (const auto screen : {Items, Spells, Status, Equip, OrderOrTeam, MapIfAllowed, SaveIfAllowed, Quit, Volume}) {
        const int place = append_menu_item(menu, "", MenuItemType::Special, to_int(screen));
        menu.itemlist[place]->hide_if_disabled = screen == MapIfAllowed || screen == SaveIfAllowed;
    }
    menu.translucent = true;
    menu.min_chars = 14;
}

// Each pass takes at least one character, so the loop ends. Empty names keep their place, as in
// `A,,B`, because the position is the song number; text after the hundredth name is ignored.
std::vector<std::string> parse_song_names(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty() && names.size() < OldSongCount) names.push_back(take_song_name(text));
    return names;
}

}  // namespace zyr
