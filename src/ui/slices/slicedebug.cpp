/*
 * Logs slice trees with one line per slice, indented by depth. The outer loop takes the later
 * siblings, because a SliceWalk stays within the subtree of its top.
 */
#include "ui/slices/slicedebug.h"

#include "foundation/debuglog.h"

namespace zyr {

void slicedebugdumptree(Slice* slice, int indent) {
    for (; slice; slice = slice->nextsibling) {
        for (SliceWalk walk{slice}; walk; walk.next()) {
            debug("{:{}}{}{} lookup:{} handle:{} pos:{},{} size:{}x{}", "", indent + walk.depth(),
                  slicetypename(walk->slicetype), walk->protect ? " (P)" : "", slicelookupcodename(walk->lookup),
                  walk->tableslot, walk->x, walk->y, walk->width, walk->height);
        }
    }
}

bool slicedebugcheck(const Slice* /*slice*/) {
    debug("SliceDebugCheck not enabled");
    return false;
}

}  // namespace zyr
