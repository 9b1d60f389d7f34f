// The screen that finds the joystick's thresholds and its use button.
#pragma once

namespace zyr {

// Writes the settings file when the last step is done. Esc leaves earlier, with the joystick still uncalibrated.
void calibrate();

}  // namespace zyr
