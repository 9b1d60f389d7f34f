// The inn: its screen and the rest that it sells.
#pragma once

namespace zyr {

// Draws over the picture on page `holdscreen`. True when the party has paid.
bool useinn(int price, int holdscreen);

void innrestore();

// Fades to dark blue, and has the screen fade in again after the next frame.
void fade_to_night();

}  // namespace zyr
