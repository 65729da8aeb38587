// Planes.
#include "kvge.h"

#include <cmath>

// The axis order fixes the normal of each constant: x x y gives +z here, y x z gives +x and z x x
// gives +y below.
const KvGePlane KvGePlane::kXYPlane(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis,
                                    KvGeVector3d::kYAxis);
const KvGePlane KvGePlane::kYZPlane(KvGePoint3d::kOrigin, KvGeVector3d::kYAxis,
                                    KvGeVector3d::kZAxis);
const KvGePlane KvGePlane::kZXPlane(KvGePoint3d::kOrigin, KvGeVector3d::kZAxis,
                                    KvGeVector3d::kXAxis);

KvGePlanarEnt::~KvGePlanarEnt() = default;

// Returns the axes as stored; they need not be unit length or perpendicular.
void KvGePlanarEnt::getCoordSystem(KvGePoint3d& origin, KvGeVector3d& axis1,
                                   KvGeVector3d& axis2) const {
    origin = mOrigin;
    axis1 = mU;
    axis2 = mV;
}

// Only the direction of u x v matters: axes (2, 0, 0) and (0, 3, 0) give (0, 0, 6) and then (0, 0,
// 1). Parallel or zero axes give the zero vector, which setToProjection tests for.
KvGeVector3d KvGePlanarEnt::normal() const {
    KvGeVector3d n = mU.crossProduct(mV);
    double len = n.length();
    return len > 0.0 ? n / len : KvGeVector3d();
}

// Steps back along the unit normal by the signed distance. For the plane z = 5 and p = (1, 2, 8)
// that distance is 3, giving (1, 2, 5).
KvGePoint3d KvGePlanarEnt::closestPointTo(const KvGePoint3d& p) const {
    KvGeVector3d n = normal();
    return p - n * n.dotProduct(p - mOrigin);
}

double KvGePlanarEnt::distanceTo(const KvGePoint3d& p) const {
    return std::fabs(normal().dotProduct(p - mOrigin));
}

bool KvGePlanarEnt::isOn(const KvGePoint3d& p, const KvGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}

bool KvGePlanarEnt::isParallelTo(const KvGePlanarEnt& other, const KvGeTol& tol) const {
    return normal().isParallelTo(other.normal(), tol);
}

// Parallel planes that share one point coincide, so testing the other origin is enough. Opposite
// normals count as parallel.
bool KvGePlanarEnt::isCoplanarTo(const KvGePlanarEnt& other, const KvGeTol& tol) const {
    return isParallelTo(other, tol) && isOn(other.mOrigin, tol);
}

KvGePlane::KvGePlane(const KvGePoint3d& origin, const KvGeVector3d& normal) {
    set(origin, normal);
}

KvGePlane::KvGePlane(const KvGePoint3d& origin, const KvGeVector3d& uAxis,
                     const KvGeVector3d& vAxis)
    : KvGePlanarEnt(origin, uAxis, vAxis) {}

KvGePlane& KvGePlane::set(const KvGePoint3d& origin, const KvGeVector3d& normal) {
    mOrigin = origin;
    KvGeVector3d z;
    // On failure the axes are left untouched, so they are cleared here; otherwise a reused plane
    // would keep its old direction. normal() then returns the zero vector.
    if (!kvgeArbitraryAxes(normal, mU, mV, z)) {
        mU = KvGeVector3d();
        mV = KvGeVector3d();
    }
    return *this;
}

KvGePlane& KvGePlane::set(const KvGePoint3d& origin, const KvGeVector3d& uAxis,
                          const KvGeVector3d& vAxis) {
    mOrigin = origin;
    mU = uAxis;
    mV = vAxis;
    return *this;
}

// Positive on the side the normal points to, negative on the other.
double KvGePlane::signedDistanceTo(const KvGePoint3d& p) const {
    return normal().dotProduct(p - mOrigin);
}

// Two planes are equal when they cover the same points, whatever their origins, axes or normal
// directions.
bool KvGePlane::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    return other.type() == type() && isCoplanarTo(static_cast<const KvGePlane&>(other), tol);
}
