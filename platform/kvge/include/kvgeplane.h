// Planes of the geometry library.
#pragma once

#include "kvgeentity.h"
#include "kvgematrix.h"

// A planar entity: an origin and two axes spanning it. The axes are kept as given.
class KvGePlanarEnt : public KvGeSurface {
public:
    ~KvGePlanarEnt() override;
    // The origin and the two axes as the plane was made from them.
    void getCoordSystem(KvGePoint3d& origin, KvGeVector3d& axis1, KvGeVector3d& axis2) const;
    KvGePoint3d pointOnPlane() const { return mOrigin; }
    // The unit normal, axis1 x axis2 (zero for degenerate axes).
    KvGeVector3d normal() const;
    KvGePoint3d closestPointTo(const KvGePoint3d& p) const;
    double distanceTo(const KvGePoint3d& p) const;
    bool isOn(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isParallelTo(const KvGePlanarEnt& other, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isCoplanarTo(const KvGePlanarEnt& other, const KvGeTol& tol = KvGeContext::gTol) const;

protected:
    KvGePlanarEnt() = default;
    KvGePlanarEnt(const KvGePoint3d& origin, const KvGeVector3d& u, const KvGeVector3d& v)
        : mOrigin(origin), mU(u), mV(v) {}
    KvGePoint3d mOrigin;
    KvGeVector3d mU{1, 0, 0};
    KvGeVector3d mV{0, 1, 0};
};

class KvGePlane : public KvGePlanarEnt {
public:
    KvGe::EntityId type() const override { return KvGe::kPlane; }
    KvGeEntity3d* copy() const override { return new KvGePlane(*this); }
    // Another plane through the same points: coplanar within the tolerance.
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    // The world x-y plane.
    KvGePlane() = default;
    // Through origin with that normal; the axes follow the arbitrary-axis rule.
    KvGePlane(const KvGePoint3d& origin, const KvGeVector3d& normal);
    // Through origin, spanned by the two axes.
    KvGePlane(const KvGePoint3d& origin, const KvGeVector3d& uAxis, const KvGeVector3d& vAxis);
    static const KvGePlane kXYPlane;
    static const KvGePlane kYZPlane;
    static const KvGePlane kZXPlane;

    KvGePlane& set(const KvGePoint3d& origin, const KvGeVector3d& normal);
    KvGePlane& set(const KvGePoint3d& origin, const KvGeVector3d& uAxis, const KvGeVector3d& vAxis);
    // Positive on the side the normal points to.
    double signedDistanceTo(const KvGePoint3d& p) const;
};
