/*
 * Reads joysticks into the shared table state::joy and keeps the thresholds and button choices of
 * that table in a text file. Polling overwrites the first four entries only, so the settings
 * further up survive each reading. The button tests look at the last reading and do not poll, so a
 * poll has to come first in the frame. Loading a settings file also marks the joystick as
 * calibrated.
 */
#include "state/joystick.h"

#include <algorithm>
#include <span>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "graphics/input/mouse.h"
#include "graphics/pacing.h"

namespace zyr {
namespace {

constexpr int ButtonUp = -1;

struct Setting {
    std::string_view key;
    Joy entry;

    // Relies on the order of Joy: the thresholds come before UseButton, and only the two button
    // choices come from there on.
    bool is_button() const { return entry >= Joy::UseButton; }
};

constexpr Setting Settings[] = {
    {"UPTHRESH", Joy::UpThreshold},       {"DOWNTHRESH", Joy::DownThreshold}, {"LEFTTHRESH", Joy::LeftThreshold},
    {"RIGHTTHRESH", Joy::RightThreshold}, {"USEBUTTON", Joy::UseButton},      {"MENUBUTTON", Joy::MenuButton},
};

std::string settings_file() {
    return join_path(program_folder(), "joyset.ini");
}

// The file numbers the buttons from 0.
void apply_setting(const Setting& setting, int value) {
    // The table stores an index into itself, so button 0 in the file becomes 2 and button 1
    // becomes 3. The bounds keep a bad number within the four polled entries: 7 becomes 3, and -5
    // becomes 0.
    if (setting.is_button()) value = bound(value + to_int(Joy::Button1), 0, to_int(Joy::Button2));
    state::joy[setting.entry] = value;
}

int stored_value(const Setting& setting) {
    // Undoes the shift made on loading, so that an index of 3 is written as 1 and reads back as 3.
    return state::joy[setting.entry] - (setting.is_button() ? to_int(Joy::Button1) : 0);
}

}  // namespace

bool poll_joystick(int number) {
    return readjoy(std::span(state::joy).first<4>(), number);
}

void detect_joysticks() {
    for (int number = 0; number < JoystickCount; ++number) state::gotj[number] = poll_joystick(number);
}

bool poll_first_joystick() {
    for (int number = 0; number < JoystickCount; ++number) {
        if (!state::gotj[number]) continue;
        // A joystick that fails here still yields true for this call, with the old reading left in
        // place. The next call passes over it and tries the one after.
        state::gotj[number] = poll_joystick(number);
        return true;
    }
    return false;
}

bool joy_button_down(Joy button) {
    return state::joy[button] == 0;
}

bool assigned_button_down(Joy use_or_menu_button) {
    // Two lookups: the setting gives the index of an entry, and that entry is then tested for 0.
    // The index is not checked here.
    return joy_button_down(static_cast<Joy>(state::joy[use_or_menu_button]));
}

void release_joy_buttons() {
    state::joy[Joy::Button1] = state::joy[Joy::Button2] = ButtonUp;
}

bool joystick_calibrated() {
    return state::gen[Gen::JoystickCalibrated] != 0;
}

void set_default_thresholds() {
    constexpr int Low = 150;
    constexpr int High = 650;
    state::joy[Joy::UpThreshold] = state::joy[Joy::LeftThreshold] = Low;
    state::joy[Joy::DownThreshold] = state::joy[Joy::RightThreshold] = High;
}

void readjoysettings() {
    constexpr std::size_t MostLines = 100;
    auto lines = read_lines(settings_file());
    // Leaves early, so without a file the calibrated mark and the present settings stay as they
    // were.
    if (!lines) return;
    // Takes the smaller size, since resizing to the limit alone would pad a short file with empty
    // lines.
    lines->resize(std::min(lines->size(), MostLines));
    for (const std::string& line : *lines) {
        for (const Setting& setting : Settings) {
            // A key that is set twice keeps its last value, and one that is absent keeps what the
            // table already held.
            if (const auto value = settingstring(line, setting.key)) apply_setting(setting, str2int(*value));
        }
    }
    setwait(speedcontrol);
    dowait();
    state::gen[Gen::JoystickCalibrated] = 1;
}

void writejoysettings() {
    std::string text = "#Joystick/gamepad configuration\n";
    for (const Setting& setting : Settings) text += fmt::format("{}={}\n", setting.key, stored_value(setting));
    const std::string file = settings_file();
    if (!write_file(file, text)) debug("writejoysettings: could not write {}: {}", file, get_sys_err_string());
}

std::optional<std::string> settingstring(std::string_view line, std::string_view key) {
    constexpr std::size_t LongestValue = 32;
    const std::string prefix = std::string(key) + '=';
    const std::string upper = to_upper(line);
    // Only the line is put in upper case, so the key must be passed that way. With the '=' in the
    // prefix, "usebutton= 1" matches USEBUTTON and gives "1", while a line for a longer key that
    // starts alike does not match.
    if (!upper.starts_with(prefix)) return std::nullopt;
    return trim(upper.substr(prefix.size(), LongestValue));
}

}  // namespace zyr
