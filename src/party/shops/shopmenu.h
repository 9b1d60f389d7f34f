// The menu of a shop's services.
#pragma once

namespace zyr {

// It counts down state::needf, and fades in when that is due.
void shop(int id);

}  // namespace zyr
