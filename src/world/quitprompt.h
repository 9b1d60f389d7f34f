// "Quit Playing?", which the leader answers by walking left for yes or right for no.
#pragma once

namespace zyr {

// Leaves the answer in state::abortg.
void verquit();

}  // namespace zyr
