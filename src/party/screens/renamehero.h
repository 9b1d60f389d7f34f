// The screen on which a hero's name is typed.
#pragma once

namespace zyr {

// Cancelling brings back the old name, and also leaves the screen if it is `escapable`.
// The controls are left as they are, so the caller can tell which of them ended it.
void renamehero(int slot, bool escapable);

}  // namespace zyr
