#include "state/requests.h"

#include "graphics/input/keyboard.h"
#include "graphics/palette.h"

namespace zyr {

void fade_in_when_due() {
    if (state::needf <= 0 || --state::needf > 0) return;
    fadein();
    setkeys();
}

}  // namespace zyr
