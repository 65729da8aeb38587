// The roots of the geometry library's curves and surfaces, and their kinds.
#pragma once

#include "kvgeinterval.h"
#include "kvgepoint.h"
#include "kvgetol.h"

class KvGeMatrix3d;
class KvGePlane;

namespace KvGe {
// The kind of a geometry entity, by the host's type codes (what type() answers and what files
// hold); isKindOf follows the order of derivation.
enum EntityId {
    kEntity3d = 0,
    kCurve3d = 1,
    kSurface = 2,
    kPointEnt3d = 4,
    kPosition3d = 5,
    kPlanarEnt = 6,
    kPlane = 7,
    kCylinder = 8,
    kCone = 9,
    kSphere = 10,
    kCircArc3d = 11,
    kTorus = 12,
    kNurbSurface = 13,
    kEllipArc3d = 17,
    kLinearEnt3d = 20,
    kLine3d = 21,
    kLineSeg3d = 23,
    kPolyline3d = 40,
    kAugPolyline3d = 41,
    kNurbCurve3d = 42,
    kCompositeCrv3d = 47,
    kExternalCurve3d = 54,
};
// "kLineSeg3d", ...; "?" for a code that is no kind.
const char* entityName(EntityId id);
} // namespace KvGe

class KvGeEntity3d {
public:
    virtual ~KvGeEntity3d();
    virtual KvGe::EntityId type() const = 0;
    // True for the entity's own kind and every kind it derives from.
    bool isKindOf(KvGe::EntityId id) const;
    // A new copy the caller owns.
    virtual KvGeEntity3d* copy() const = 0;
    // The same kind and the same geometry within the tolerance; an entity is always equal to
    // itself. Each kind compares what defines it.
    virtual bool isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol = KvGeContext::gTol) const;
    // isEqualTo within the global tolerance.
    bool operator==(const KvGeEntity3d& other) const { return isEqualTo(other); }
    bool operator!=(const KvGeEntity3d& other) const { return !isEqualTo(other); }

protected:
    KvGeEntity3d() = default;
    KvGeEntity3d(const KvGeEntity3d&) = default;
    KvGeEntity3d& operator=(const KvGeEntity3d&) = default;
};

// A curve: points along a parameter range.
class KvGeCurve3d : public KvGeEntity3d {
public:
    // The parameter range (the curve's own tolerance kept); a side without bound for an
    // unbounded curve.
    virtual void getInterval(KvGeInterval& range) const = 0;
    // The range and the points at its bounds; a side without bound leaves its point as it was.
    void getInterval(KvGeInterval& range, KvGePoint3d& start, KvGePoint3d& end) const;
    // The point at the parameter (clamped into the range where the curve has no points beyond).
    virtual KvGePoint3d evalPoint(double param) const = 0;
    // Bounded over a range longer than none, with its start point equal to its end point.
    virtual bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const;
    virtual KvGeCurve3d& transformBy(const KvGeMatrix3d& m) = 0;
    // The curve lies in a plane (within equalPoint): true with that plane. A straight curve lies
    // in many; it gets the one whose normal is the first of the world z, y and x axes that is
    // perpendicular to it (else the arbitrary-axis rule's). Each kind answers from what defines
    // it (its fit or control points, its circle's plane).
    virtual bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const = 0;

protected:
    KvGeCurve3d() = default;
};

class KvGeSurface : public KvGeEntity3d {
protected:
    KvGeSurface() = default;
};
