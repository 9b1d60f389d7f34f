// Connects the layers: every call that goes upward goes through a slot, and they are all filled here.
#pragma once

namespace zyr {

void fill_slots();

}  // namespace zyr
