// The mass properties zelGetMassProps fills.
#pragma once

#include "kvgepoint.h"

struct ZelMassProps {
    double area = 0.0;
    double volume = 0.0;
    // Equal to the volume for a single solid (density 1).
    double mass = 0.0;
    double radiiGyration[3] = {0.0, 0.0, 0.0};
    double prinMoments[3] = {0.0, 0.0, 0.0};
    KvGePoint3d centroid;
    KvGeVector3d prinAxes[3];
    double momInertia[3] = {0.0, 0.0, 0.0};
    double prodInertia[3] = {0.0, 0.0, 0.0};
};
