// The status screen.
#pragma once

namespace zyr {

void status(int slot);

}  // namespace zyr
