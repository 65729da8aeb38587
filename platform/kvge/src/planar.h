// The plane through points, for the curves' planarity.
#pragma once

#include "kvge.h"

#include <vector>

// The plane through the points within the tolerance's equalPoint, its normal turned so that its
// first non-zero world component (z, then y, then x) is positive; false when they span no plane.
// Points on one line (or one point) take the normal of the first of the world z, y and x axes
// perpendicular to the line, else the line's perpVector.
bool kvgePlaneThrough(const std::vector<KvGePoint3d>& points, const KvGeTol& tol, KvGePlane& plane);
