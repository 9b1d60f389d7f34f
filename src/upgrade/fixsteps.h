// The steps that run once for each game. A bit of "fixbits.bin" remembers each, and newer editors set the bits too.
#pragma once

namespace zyr {

// Comes before all other steps, whose readers need the number of elements.
void fix_element_count();

// Some of them run only under "-full-upgrade"; until then, the readers and the battle convert as they go.
void apply_fix_steps();

}  // namespace zyr
