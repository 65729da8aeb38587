// An unbounded line of the geometry library: a point on it and its direction.
#pragma once

#include "kvgepoint.h"

class KvGeLine3d {
public:
    KvGeLine3d() : mDirection(1.0, 0.0, 0.0) {}
    KvGeLine3d(const KvGePoint3d& point, const KvGeVector3d& direction)
        : mPoint(point), mDirection(direction) {}

    const KvGePoint3d& pointOnLine() const { return mPoint; }
    const KvGeVector3d& direction() const { return mDirection; }

private:
    KvGePoint3d mPoint;
    KvGeVector3d mDirection;
};
