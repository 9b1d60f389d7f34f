/*
 * Lets the player edit a hero's name in place, one frame at a time. Each frame first takes input
 * and then draws, until update reports the end. The name in the party's table changes as it is
 * typed, and a copy taken at the start serves to undo that.
 */
#include "party/screens/renamehero.h"

#include <algorithm>

#include "graphics/allmodex.h"
#include "graphics/input/keyboard.h"
#include "party/screens/screenparts.h"
#include "state/modalscreen.h"
#include "state/partytables.h"
#include "state/sounds.h"
#include "ui/boxes.h"
#include "ui/entry.h"

namespace zyr {
namespace {

constexpr int DefaultLongestName = 16;

// `name` refers to the entry in the party's table, while `old_name` is a copy that typing does not
// touch.
struct NameEntry {
    std::string& name;
    const std::string old_name;
    const int longest;
    const bool escapable;
};

bool update(NameEntry& entry) {
    // A space can be part of a name, so Use does not end the entry while Space is held.
    if (pressed(ControlSlot::Use) && !key_held(Key::Space)) return false;
    if (pressed(ControlSlot::Cancel)) {
        entry.name = entry.old_name;
        // Without a way out, the old name is back and typing goes on from it in the same frame.
        if (entry.escapable) return false;
    }
    strgrabber(entry.name, entry.longest);
    return true;
}

void draw(const NameEntry& entry, int page) {
    // The old name may be longer than the limit: with a limit of 16 and an old name of 20 letters,
    // the field is 20 wide.
    const std::string field(std::max(entry.longest, static_cast<int>(entry.old_name.size())), ' ');
    const int field_color = uilook[UiColor::Highlight];
    centerbox(ScreenMiddle, 100, 168, 32, 1, page);
    print_centered(readglobalstring(TextSlot::NameTheHero, "Name the Hero", 20), ScreenMiddle, 90, page);
    print_in({field_color, field_color}, field, ScreenMiddle + 1 - line_width(field) / 2, 101, page);
    print_centered(entry.name, ScreenMiddle, 100, uilook[UiColor::MenuItem], page);
}

}  // namespace

void renamehero(int slot, bool escapable) {
    // The party's table holds hero numbers plus one, hence the - 1. A length of 0 in the record
    // means the default of 16.
    const int longest = loadherodata(state::hero[slot] - 1).max_name_len;
    NameEntry entry{state::names[slot], state::names[slot], longest != 0 ? longest : DefaultLongestName, escapable};

    // A screen that was faded out is shown for the entry and faded out again at the end, so the
    // caller gets it back as it was.
    const bool was_faded_out = !fadestate;
    if (was_faded_out) {
        setvispage(vpage);
        fadein();
    }
    ModalScreen screen({.backdrop = ModalScreen::Backdrop::None, .calibration = CalibrationKey::Blocked});
    while (screen.next_frame() && update(entry)) draw(entry, screen.page());

    menusound(Gen::AcceptSound);
    if (was_faded_out) fadeout(0, 0, 0);
}

}  // namespace zyr
