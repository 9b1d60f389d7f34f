// The screen on which a hero's name is typed.
#pragma once

namespace zyr {

// Cancelling brings back the old name, and also leaves the screen if it is `escapable`.
void renamehero(int slot, bool escapable);

}  // namespace zyr
