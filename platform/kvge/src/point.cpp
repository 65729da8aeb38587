// Points, vectors and tolerances.
#include "kvge.h"

#include <algorithm>
#include <cmath>

// One shared tolerance; KvGePoint3d::project reads it directly, as it takes none of its own.
KvGeTol KvGeContext::gTol;

const KvGePoint2d KvGePoint2d::kOrigin(0.0, 0.0);
const KvGePoint3d KvGePoint3d::kOrigin(0.0, 0.0, 0.0);
const KvGeVector3d KvGeVector3d::kIdentity(0.0, 0.0, 0.0);
const KvGeVector3d KvGeVector3d::kXAxis(1.0, 0.0, 0.0);
const KvGeVector3d KvGeVector3d::kYAxis(0.0, 1.0, 0.0);
const KvGeVector3d KvGeVector3d::kZAxis(0.0, 0.0, 1.0);

// hypot avoids the overflow that squaring large differences could cause.
double KvGePoint2d::distanceTo(const KvGePoint2d& p) const {
    return std::hypot(x - p.x, y - p.y);
}

bool KvGePoint2d::isEqualTo(const KvGePoint2d& p, const KvGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}

KvGePoint3d KvGePoint3d::operator+(const KvGeVector3d& v) const {
    return {x + v.x, y + v.y, z + v.z};
}
KvGePoint3d KvGePoint3d::operator-(const KvGeVector3d& v) const {
    return {x - v.x, y - v.y, z - v.z};
}
KvGeVector3d KvGePoint3d::operator-(const KvGePoint3d& p) const {
    return {x - p.x, y - p.y, z - p.z};
}
KvGePoint3d& KvGePoint3d::operator+=(const KvGeVector3d& v) {
    return set(x + v.x, y + v.y, z + v.z);
}
KvGePoint3d& KvGePoint3d::operator-=(const KvGeVector3d& v) {
    return set(x - v.x, y - v.y, z - v.z);
}
double KvGePoint3d::distanceTo(const KvGePoint3d& p) const {
    return (*this - p).length();
}
KvGeVector3d KvGePoint3d::asVector() const {
    return {x, y, z};
}

bool KvGePoint3d::isEqualTo(const KvGePoint3d& p, const KvGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}

KvGePoint3d& KvGePoint3d::transformBy(const KvGeMatrix3d& m) {
    return *this = m * *this;
}

KvGePoint3d KvGePoint3d::orthoProject(const KvGePlanarEnt& plane) const {
    return plane.closestPointTo(*this);
}

// Finds the t at which this point + dir * t meets the plane. From the origin to z = 5 along (0, 0,
// -2), along is -2 and t is 5 / -2 = -2.5, which lands on z = 5.
KvGePoint3d KvGePoint3d::project(const KvGePlanarEnt& plane, const KvGeVector3d& dir) const {
    KvGeVector3d n = plane.normal();
    double along = n.dotProduct(dir);
    // Scaling the tolerance by the length of dir makes this a test of the angle. A direction
    // parallel to the plane, or a zero one, returns the point unchanged.
    if (std::fabs(along) <= KvGeContext::gTol.equalVector() * dir.length())
        return *this;
    double t = n.dotProduct(plane.pointOnPlane() - *this) / along;
    return *this + dir * t;
}

double KvGeVector3d::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

KvGeVector3d KvGeVector3d::normal(const KvGeTol& tol) const {
    KvGeVector3d v = *this;
    return v.normalize(tol);
}

// Drops the flag, so a caller sees failure only by testing the length of the result.
KvGeVector3d& KvGeVector3d::normalize(const KvGeTol& tol) {
    KvGe::ErrorCondition flag;
    return normalize(tol, flag);
}

KvGeVector3d& KvGeVector3d::normalize(const KvGeTol& tol, KvGe::ErrorCondition& flag) {
    double len = length();
    // Too short a vector is left as it is and reported as k0This, which avoids dividing by a
    // length near zero.
    if (len <= tol.equalVector()) {
        flag = KvGe::k0This;
        return *this;
    }
    flag = KvGe::kOk;
    return *this /= len;
}

bool KvGeVector3d::isZeroLength(const KvGeTol& tol) const {
    return length() <= tol.equalVector();
}

bool KvGeVector3d::isUnitLength(const KvGeTol& tol) const {
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool KvGeVector3d::isEqualTo(const KvGeVector3d& v, const KvGeTol& tol) const {
    return (*this - v).length() <= tol.equalVector();
}

// The cross product of unit vectors has the sine of their angle as its length, so opposite vectors
// count as parallel. A zero-length vector is parallel to nothing.
bool KvGeVector3d::isParallelTo(const KvGeVector3d& v, const KvGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
}

// Unlike isParallelTo this tells opposite vectors apart: their unit vectors differ by a length of
// 2.
bool KvGeVector3d::isCodirectionalTo(const KvGeVector3d& v, const KvGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

bool KvGeVector3d::isPerpendicularTo(const KvGeVector3d& v, const KvGeTol& tol) const {
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

// The result is not normalized: (0, 0, 3) gives y x (0, 0, 3) = (3, 0, 0). The limit matches the
// one in kvgeArbitraryAxes, so the direction agrees with the x axis built there; changing one
// alone would break that.
KvGeVector3d KvGeVector3d::perpVector() const {
    const double limit = 1.0 / 64.0;
    double len = length();
    if (len == 0.0)
        return {};
    bool nearZ = std::fabs(x / len) < limit && std::fabs(y / len) < limit;
    const KvGeVector3d& w = nearZ ? kYAxis : kZAxis;
    return w.crossProduct(*this);
}

// Gives 0 to pi without normalizing either vector, and stays accurate near both ends, where an arc
// cosine would lose digits. A zero vector gives 0.
double KvGeVector3d::angleTo(const KvGeVector3d& v) const {
    double c = crossProduct(v).length();
    double d = dotProduct(v);
    if (c == 0.0 && d == 0.0)
        return 0.0;
    return std::atan2(c, d);
}

// Measures the turn from this vector to v counter-clockwise about ref, from 0 up to but not
// including 2 pi. From x to y with ref = -z, the cross product +z opposes ref, so pi / 2 becomes 3
// pi / 2.
double KvGeVector3d::angleTo(const KvGeVector3d& v, const KvGeVector3d& ref) const {
    double a = angleTo(v);
    if (crossProduct(v).dotProduct(ref) < 0.0)
        a = 2.0 * M_PI - a;
    // For a tiny angle the subtraction can round to 2 pi itself, which is brought back to 0.
    return a >= 2.0 * M_PI ? 0.0 : a;
}

KvGeVector3d& KvGeVector3d::transformBy(const KvGeMatrix3d& m) {
    return *this = m * *this;
}

// The center of rotation does not matter, as transforming a vector ignores the translation. An
// axis of zero length leaves the vector unchanged.
KvGeVector3d& KvGeVector3d::rotateBy(double angle, const KvGeVector3d& axis) {
    return transformBy(KvGeMatrix3d::rotation(angle, axis));
}
