// The roots of the geometry library's curves and surfaces, and their kinds.
#pragma once

#include "kvgetol.h"

namespace KvGe {
// The kind of a geometry entity; isKindOf follows the order of derivation.
enum EntityId {
    kEntity3d,
    kCurve3d,
    kLineSeg3d,
    kCircArc3d,
    kEllipArc3d,
    kNurbCurve3d,
    kSurface,
    kPlanarEnt,
    kPlane,
    kCylinder,
    kCone,
    kSphere,
    kTorus,
    kNurbSurface,
    kPolyline3d,
    kAugPolyline3d,
    kCompositeCrv3d,
};
// "kLineSeg3d", ...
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

class KvGeCurve3d : public KvGeEntity3d {
protected:
    KvGeCurve3d() = default;
};

class KvGeSurface : public KvGeEntity3d {
protected:
    KvGeSurface() = default;
};
