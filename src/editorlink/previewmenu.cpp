/*
 * Runs the live preview menu in a frame loop and rebuilds its items on each update, so that
 * captions and tips follow lump_reloading as messages come in. One table supplies the items that
 * set a reload mode, which appear only while the player is linked to the editor, and another
 * supplies the reloads by hand. Each item has a Row at the same index, and the row under the
 * cursor tells the update what to do and the drawing which tip to show.
 */
#include "editorlink/previewmenu.h"

#include <fmt/core.h>

#include <string>
#include <vector>

#include "editorlink/lumpreload.h"
#include "editorlink/mapreload.h"
#include "foundation/globals.h"
#include "graphics/input/keyboard.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "scripts/scriptcache.h"
#include "state/controls.h"
#include "state/gamestate.h"
#include "ui/entry.h"
#include "ui/frameloop.h"
#include "ui/menudraw.h"
#include "ui/popups.h"
#include "world/mapdisplay.h"
#include "world/mapentry.h"
#include "world/mapload.h"
#include "world/mapstate.h"

namespace zyr {
namespace {

using state::lump_reloading;
using enum LumpReloadMode;

struct ModeItem {
    std::string_view what;
    LumpReloadState& status;
    // The two bounds are compared as numbers, so an item offers each mode whose enum value lies
    // between them. Renumbering LumpReloadMode would change what the menu offers.
    LumpReloadMode lowest;
    LumpReloadMode highest;
};

constexpr ModeItem ModeItems[] = {
    {"gen. map data", lump_reloading.gmap, Never, IfUnchanged},
    {"tilemap", lump_reloading.maptiles, Merge, IfUnchanged},
    {"wallmap", lump_reloading.passmap, Merge, IfUnchanged},
    {"foemap", lump_reloading.foemap, Never, Always},
    {"zonemap", lump_reloading.zonemap, Never, IfUnchanged},
    {"npc locations", lump_reloading.npcl, Merge, Always},
    {"npc defs.", lump_reloading.npcd, Never, IfUnchanged},
};

struct ForceItem {
    std::string_view what;
    const LumpReloadState& status;
    // Takes no argument, so where a reload could also merge, the table wraps it to ask for a full
    // one. By hand, the scripts' changes are always given up.
    void (*reload)();
    // Keeps scripts out of the tip. It is set for NPC locations, where their changes are not
    // tracked.
    bool ignore_dirtiness = false;
    std::string_view advice;
};

void reload_changed_scripts() {
    reload_scripts();
    // The arrival of the lump only sets this flag, so it has to be cleared here once the scripts
    // have been read again.
    lump_reloading.zsp.changed = false;
}

constexpr ForceItem ForceItems[] = {
    {"general map data", lump_reloading.gmap, reloadmap_gmap_no_tilesets},
    {"tiles", lump_reloading.maptiles, [] { reloadmap_tilemap_and_tilesets(Reload::Full); }},
    {"wallmap", lump_reloading.passmap, [] { reloadmap_passmap(Reload::Full); }},
    {"foemap", lump_reloading.foemap, reloadmap_foemap},
    {"zones", lump_reloading.zonemap, reloadmap_zonemap},
    {"npc locations", lump_reloading.npcl, [] { reloadmap_npcl(Reload::Full); }, true},
    {"npc definitions", lump_reloading.npcd, reloadmap_npcd},
    {"scripts", lump_reloading.zsp, reload_changed_scripts, false, " (Read Help file!)"},
};

// What goes with an item of the menu. A row with neither action is the one that leaves.
struct Row {
    std::string tip;
    const ModeItem* mode = nullptr;
    void (*use)() = nullptr;
};

struct PreviewMenu {
    MenuDef menu{.record = -1, .boxstyle = 3, .translucent = true, .align = MenuAlignStart, .min_chars = 38};
    MenuState cursor{.active = true};
    std::vector<Row> rows;
};

std::string_view lump_reload_mode_to_string(LumpReloadMode mode) {
    switch (mode) {
        case Never: return "Never";
        case Always: return "Always";
        case IfUnchanged: return "If no in-game changes";
        case Merge: return "Merge in-game changes";
    }
    return "";
}

std::string who_modified(const ForceItem& item) {
    const LumpReloadState& status = item.status;
    if (!status.changed && !status.dirty) return "No changes";
    std::string tip = "Modified by";
    // For an item that tracks dirtiness, both flags give "Modified by scripts, by Dravik", and a
    // single one gives "Modified by scripts" or "Modified by Dravik".
    if (status.dirty && !item.ignore_dirtiness) tip += status.changed ? " scripts, by" : " scripts";
    if (status.changed) tip += " Dravik";
    return tip;
}

// With no last map, entering this one does not first save the state that has just been deleted.
void reload_whole_map() {
    // The saved state has to be gone before prepare_map runs, or the map would be entered with the
    // old data again.
    deletemapstate(state::gam.map.id, MapDataMask::All, MapStatePrefix);
    state::gam.map.lastmap = -1;
    prepare_map(Arrival::AfterLoad);
}

// Adds the row and the menu item together, which keeps their indices equal. An item added in any
// other way would shift the actions and tips of those after it. The reference returned lasts only
// until the items are next deleted.
MenuDefItem& append(PreviewMenu& screen, std::string_view caption, Row row) {
    screen.rows.push_back(std::move(row));
    return *screen.menu.itemlist[append_menu_item(screen.menu, caption)];
}

void lpm_append_reload_mode_item(PreviewMenu& screen, const ModeItem& item) {
    append(screen, fmt::format("Reload {}: {}", item.what, lump_reload_mode_to_string(item.status.mode)),
           {.mode = &item});
}

// One that looks disabled still works.
void lpm_append_force_reload_item(PreviewMenu& screen, const ForceItem& item) {
    const Row row{.tip = who_modified(item).append(item.advice), .use = item.reload};
    // This affects only how the item looks, since update goes by the row's action alone.
    append(screen, fmt::format("Force reload of {}", item.what), row).disabled =
        !item.status.changed && !item.status.dirty;
}

void lpm_update(PreviewMenu& screen) {
    // Items and rows are cleared together, because the cursor's position indexes both.
    deletemenuitems(screen.menu);
    screen.rows.clear();
    append(screen, "Exit", {});
    append(screen, "Reload map", {.use = reload_whole_map});
    if (running_as_slave) {
        for (const ModeItem& item : ModeItems) lpm_append_reload_mode_item(screen, item);
    }
    for (const ForceItem& item : ForceItems) lpm_append_force_reload_item(screen, item);
    init_menu_state(screen.cursor, screen.menu);
}

// The keys stop at the ends of the range, and do not wrap.
void edit_mode(const ModeItem& item) {
    // At an end of the range the key is replaced by none. With the tilemap at Merge, its lowest
    // mode, Left does nothing and Right still raises it.
    const Key lower = item.status.mode > item.lowest ? Key::Left : Key::None;
    const Key raise = item.status.mode < item.highest ? Key::Right : Key::None;
    int mode = to_int(item.status.mode);
    intgrabber(mode, to_int(item.lowest), to_int(item.highest), lower, raise);
    item.status.mode = static_cast<LumpReloadMode>(mode);
}

bool update(PreviewMenu& screen) {
    control();
    // Messages are taken in before the items are rebuilt, so that a change reported now already
    // shows in this update's captions.
    if (running_as_slave) try_to_reload_files_onmap();
    if (key_pressed(Key::Esc)) return false;
    if (key_pressed(Key::F1)) show_help("game_live_preview_menu");
    // The rebuild has to come before usemenu and the lookup of the row, which both need the
    // finished list.
    lpm_update(screen);
    usemenu(screen.cursor);

    // This refers into screen.rows, so nothing below may rebuild the menu while it is in use.
    const Row& row = screen.rows[screen.cursor.pt];
    if (row.mode != nullptr) {
        edit_mode(*row.mode);
    } else if (pressed(ControlSlot::Use)) {
        // Only "Exit" has neither a mode nor an action, so choosing it ends the loop.
        if (row.use == nullptr) return false;
        row.use();
    }
    return true;
}

void draw(PreviewMenu& screen, int page) {
    // Drawn from back to front: the map, the menu, then a strip over y 188 to 199 that keeps the
    // tip at y 190 readable.
    displayall();
    draw_menu(screen.menu, screen.cursor, page);
    rectangle(0, 188, ScreenWidth, 12, uilook[UiColor::Background], page);
    edgeprint(screen.rows[screen.cursor.pt].tip, 0, 190, uilook[UiColor::Text], page);
}

}  // namespace

void live_preview_menu() {
    PreviewMenu screen;
    FrameLoop().run([&] { return update(screen); }, [&](int page) { draw(screen, page); });
}

}  // namespace zyr
