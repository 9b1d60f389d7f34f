/*
 * Goes through a fixed table of keys on each call and runs the action of every entry whose key and
 * Ctrl state match at that moment. Some actions do their work on the spot, such as saving or
 * dumping the slice tree. Others only change shared state, such as the camera mode, the debug
 * flags or the request to load a game, and leave the effect to the code that reads it. Those that
 * would disturb an open text box do nothing while one is showing.
 */
#include "app/debugkeys.h"

#include <string>
#include <utility>

#include "editorlink/previewmenu.h"
#include "foundation/debuglog.h"
#include "foundation/util.h"
#include "graphics/input/keyboard.h"
#include "graphics/pacing.h"
#include "saves/savegame.h"
#include "scripts/scriptwatch.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/requests.h"
#include "state/scriptvalues.h"
#include "ui/errorscreen.h"
#include "ui/slices/editor/sliceedit.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/slicedebug.h"
#include "world/camera.h"
#include "world/debugtools.h"
#include "world/heroes.h"
#include "world/mapentry.h"
#include "world/minimap.h"
#include "world/teleporttool.h"
#include "world/textbox.h"

namespace zyr {
namespace {

using state::gam;

void toggle(bool& flag) {
    flag = !flag;
}

void quick_save() {
    if (!state::txt.showing) savegame_or_warn(QuickSaveSlot);
}

// Nothing is loaded here: the request holds the slot number plus one, so whoever reads it has to
// take the one off again.
void quick_load() {
    if (!state::txt.showing) state::wantloadgame = QuickSaveSlot + 1;
}

void follow_next_hero() {
    int& entry = state::gen[Gen::CameraArg1];
    // The mode must be read before the next line sets it, or the first press could not start at
    // the leader's entry, 0. Further presses go to TrailSpacing, then twice that, until the entry
    // has reached TrailLength - 1 and the next press returns to 0.
    entry = camera_mode() == CameraMode::FollowHero && entry < TrailLength - 1 ? entry + TrailSpacing : 0;
    set_camera_mode(CameraMode::FollowHero);
}

void snap_leader_to_tile() {
    set_hero_mover(0, {leader_tile() * TileSize});
}

void pan_with_arrows() {
    constexpr std::pair<Key, DirectionCode> Arrows[] = {{Key::Up, DirectionCode::Up},
                                                        {Key::Right, DirectionCode::Right},
                                                        {Key::Down, DirectionCode::Down},
                                                        {Key::Left, DirectionCode::Left}};
    // Tested once, before the loop, so two arrows held together both reach setdebugpan(), in the
    // order of the table.
    if (camera_mode() == CameraMode::Pan) return;
    for (const auto& [key, direction] : Arrows) {
        if (key_held(key)) setdebugpan(direction);
    }
}

void watch_scripts() {
    cycle_script_watcher();
    gam.debug_showtags = false;
}

// The tag display and the script watcher exclude each other: this clears the watcher even when it
// turns the tags off, and watch_scripts() clears the tags.
void watch_tags() {
    toggle(gam.debug_showtags);
    state::scrwatch = {};
}

void teleport() {
    if (!state::txt.showing && teleporttool()) prepare_map();
}

void show_minimap() {
    if (!state::txt.showing) minimap(leader_pos());
}

// The tag overlay uses the same keys.
template <int Milliseconds>
void lengthen_frames() {
    if (gam.debug_showtags) return;
    // A frame time of 55 becomes 54 with -1, so plus speeds the game up; at 10 or 160 a further
    // step changes nothing.
    speedcontrol = bound(speedcontrol + Milliseconds, 10, 160);
    state::scriptout = std::to_string(speedcontrol);
}

void toggle_level_up_bonus() {
    set_option(GameOption::LevelUpRepeatsEquipBonus, !option(GameOption::LevelUpRepeatsEquipBonus));
}

void dump_slices() {
    debug("----------------Slice Tree Dump---------------");
    slicedebugdumptree(state::slicetable.root);
    notification("Dumped entire slice tree to g_debug.txt");
}

enum class When { Pressed, PressedAlone, PressedWithCtrl, Held };

struct DebugKey {
    Key key;
    When when;
    void (*action)();

    bool is_struck() const {
        if (when == When::Held) return key_held(key);
        // For PressedAlone the right-hand comparison is false, so Ctrl must be up; for
        // PressedWithCtrl it is true, so Ctrl must be down. Pressed ignores Ctrl, as Held does.
        return key_pressed(key) && (when == When::Pressed || key_held(Key::Ctrl) == (when == When::PressedWithCtrl));
    }
};

// A key with two uses needs one PressedAlone and one PressedWithCtrl entry, since a Pressed entry
// would fire along with either. Actions are plain function pointers, so a lambda here cannot
// capture anything.
constexpr DebugKey DebugKeys[] = {
    {Key::F2, When::Pressed, quick_save},
    {Key::F3, When::Pressed, quick_load},
    {Key::F7, When::PressedAlone, follow_next_hero},
    {Key::F7, When::PressedWithCtrl, snap_leader_to_tile},
    {Key::F6, When::Held, pan_with_arrows},
    {Key::F10, When::Pressed, watch_scripts},
    {Key::F1, When::PressedWithCtrl, teleport},
    {Key::KeypadPlus, When::PressedWithCtrl, lengthen_frames<-1>},
    {Key::Equals, When::PressedWithCtrl, lengthen_frames<-1>},
    {Key::KeypadMinus, When::PressedWithCtrl, lengthen_frames<1>},
    {Key::Minus, When::PressedWithCtrl, lengthen_frames<1>},
    {Key::F4, When::PressedWithCtrl, [] { slice_editor(state::slicetable.root); }},
    {Key::F5, When::PressedWithCtrl, toggle_level_up_bonus},
    {Key::F8, When::PressedWithCtrl, dump_slices},
    {Key::F11, When::PressedWithCtrl, [] { toggle(gam.debug_npc_info); }},
    {Key::F1, When::PressedAlone, show_minimap},
    {Key::F4, When::PressedAlone, watch_tags},
    {Key::F5, When::PressedAlone, live_preview_menu},
    {Key::F8, When::PressedAlone, [] { patcharray(state::gen, "gen"); }},
    {Key::F9, When::PressedAlone, [] { patcharray(state::gmap, "gmap"); }},
    {Key::F11, When::PressedAlone, [] { toggle(gam.walk_through_walls); }},
};

}  // namespace

void handle_debug_keys() {
    for (const DebugKey& entry : DebugKeys) {
        if (entry.is_struck()) entry.action();
    }
}

}  // namespace zyr
