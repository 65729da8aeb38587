// Straight curves of the geometry library: the unbounded line.
#pragma once

#include "kvgeentity.h"
#include "kvgematrix.h"

// The root of the straight curves (lines and line segments).
class KvGeLinearEnt3d : public KvGeCurve3d {
protected:
    KvGeLinearEnt3d() = default;
};

// An unbounded line: a point on it and its unit direction. The point at parameter t is
// pointOnLine + t * direction. A zero direction makes a degenerate line, all at its point.
class KvGeLine3d : public KvGeLinearEnt3d {
public:
    KvGe::EntityId type() const override { return KvGe::kLine3d; }
    KvGeEntity3d* copy() const override { return new KvGeLine3d(*this); }
    // Another line through the same points running the same way: directions equal within
    // equalVector and each line's point on the other within equalPoint.
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    // The world x axis.
    KvGeLine3d() = default;
    // The direction is made a unit vector.
    KvGeLine3d(const KvGePoint3d& point, const KvGeVector3d& direction) { set(point, direction); }
    // Through both points, from the first to the second.
    KvGeLine3d(const KvGePoint3d& p1, const KvGePoint3d& p2) { set(p1, p2); }
    KvGeLine3d& set(const KvGePoint3d& point, const KvGeVector3d& direction);
    KvGeLine3d& set(const KvGePoint3d& p1, const KvGePoint3d& p2);

    const KvGePoint3d& pointOnLine() const { return mPoint; }
    const KvGeVector3d& direction() const { return mDirection; }

    // Unbounded on both sides.
    void getInterval(KvGeInterval& range) const override;
    using KvGeCurve3d::getInterval;
    KvGePoint3d evalPoint(double param) const override { return mPoint + mDirection * param; }
    // Never closed.
    bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const override;
    // The parameter of the foot of the perpendicular from p.
    double paramOf(const KvGePoint3d& p) const;
    KvGePoint3d closestPointTo(const KvGePoint3d& p) const { return evalPoint(paramOf(p)); }
    double distanceTo(const KvGePoint3d& p) const { return p.distanceTo(closestPointTo(p)); }
    bool isOn(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    // Directions parallel (either way) within equalVector.
    bool isParallelTo(const KvGeLine3d& other, const KvGeTol& tol = KvGeContext::gTol) const;
    // Both points mapped; the direction follows them and is made a unit vector again.
    KvGeLine3d& transformBy(const KvGeMatrix3d& m) override;
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;

private:
    KvGePoint3d mPoint;
    KvGeVector3d mDirection{1, 0, 0};
};
