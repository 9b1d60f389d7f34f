// The joystick's last reading and its settings, which "joyset.ini" beside the program keeps from run to run.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/enumarray.h"

namespace zyr {

enum class Joy {
    X,
    Y,
    Button1,  // 0 while it is down, else -1.
    Button2,
    UpThreshold = 9,
    DownThreshold,
    LeftThreshold,
    RightThreshold,
    UseButton,  // Which of the first four entries serves as that button.
    MenuButton,
};

constexpr int JoystickCount = 2;

namespace state {

inline EnumArray<Joy, int, 15> joy{};
inline std::array<bool, JoystickCount> gotj{};  // The joysticks that the controls listen to.

}  // namespace state

// Reads one joystick into state::joy, which stays as it is if the joystick does not answer.
bool poll_joystick(int number);

// Finds out which joysticks answer.
void detect_joysticks();

// Reads the first joystick that was detected, dropping it if it no longer answers. False when there was none.
bool poll_first_joystick();

bool joy_button_down(Joy button);
bool assigned_button_down(Joy use_or_menu_button);
void release_joy_buttons();

// Until it has been calibrated, or its settings have been read, a joystick works no control.
bool joystick_calibrated();

void set_default_thresholds();

// Does nothing when there is no settings file.
void readjoysettings();
void writejoysettings();

// The value of a "KEY=value" line, trimmed and in upper case; nothing when the line sets another key.
std::optional<std::string> settingstring(std::string_view line, std::string_view key);

}  // namespace zyr
