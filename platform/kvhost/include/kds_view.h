// The host's view setter.
#pragma once

#include "kds.h"

// Sets a viewport's view from a view table: a chain of group items, each at most once, any
// subset:
//   10 point   the view centre relative to the target, in display coordinates (x and y)
//   11 point   the view direction (world vector, from the target towards the viewer)
//   12 point   the target (world point)
//   13 point   the up direction (world vector): the display y axis follows its part across the
//              view direction (VIEWTWIST changes)
//   40 real    the view height
//   41 real    the view width
// Missing items keep what the view has (the target: the present view centre; the centre: on the
// target). The viewport gets VIEWDIR and VIEWCTR in user coordinates; VIEWSIZE becomes the
// height, or the width divided by the viewport's aspect ratio on the drawing view when that is
// larger. vport 0 is the current viewport (CVPORT), any other value a viewport number. Every call
// is recorded (korvsim::setViewCalls). KV_NORM; KV_ERROR with nothing changed for a null view,
// an unknown viewport, another group code or value type, a repeated item, a zero direction, an up
// direction along the view direction and a height or width not above 0.
int kds_setview(const resbuf* view, int vport);
