// The equipment screen.
#pragma once

namespace zyr {

void equip(int slot);

}  // namespace zyr
