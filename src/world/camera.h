// The view over the map. Its mode and that mode's arguments are words of the general data: see CameraMode.
#pragma once

#include "foundation/geometry.h"
#include "gamedata/direction.h"
#include "gamedata/general.h"

namespace zyr {

CameraMode camera_mode();
void set_camera_mode(CameraMode mode);

// Places the camera for this frame.
void setmapxy();

// The position kept on the map, as the edge mode has it. Running into an edge ends a pan, or that axis of a glide.
XYPair limitcamera(XYPair position);

// Nudges the view a few pixels.
void setdebugpan(DirectionCode direction);

}  // namespace zyr
