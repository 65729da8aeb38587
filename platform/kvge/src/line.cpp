// Unbounded lines.
#include "kvge.h"
#include "planar.h"

KvGeLine3d& KvGeLine3d::set(const KvGePoint3d& point, const KvGeVector3d& direction) {
    mPoint = point;
    // The direction is kept at unit length or, if too short to normalise, at zero.
    mDirection = direction.isZeroLength() ? KvGeVector3d() : direction.normal();
    return *this;
}

KvGeLine3d& KvGeLine3d::set(const KvGePoint3d& p1, const KvGePoint3d& p2) {
    return set(p1, p2 - p1);
}

void KvGeLine3d::getInterval(KvGeInterval& range) const {
    range.set();
}

bool KvGeLine3d::isClosed(const KvGeTol&) const {
    return false;
}

double KvGeLine3d::paramOf(const KvGePoint3d& p) const {
    // This is a signed distance from mPoint because the direction has unit length.
    return (p - mPoint).dotProduct(mDirection);
}

bool KvGeLine3d::isOn(const KvGePoint3d& p, const KvGeTol& tol) const {
    return distanceTo(p) <= tol.equalPoint();
}

bool KvGeLine3d::isParallelTo(const KvGeLine3d& other, const KvGeTol& tol) const {
    return mDirection.isEqualTo(other.mDirection, tol) ||
           mDirection.isEqualTo(-other.mDirection, tol);
}

KvGeLine3d& KvGeLine3d::transformBy(const KvGeMatrix3d& m) {
    // Two moved points define the new line, and set makes its direction a unit vector again. After
    // a scaling by 3, equal parameters therefore no longer name corresponding points.
    KvGePoint3d a = mPoint, b = mPoint + mDirection;
    a.transformBy(m);
    b.transformBy(m);
    return set(a, b);
}

bool KvGeLine3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != type())
        return false;
    const auto& o = static_cast<const KvGeLine3d&>(other);
    // The stored points may differ as long as each lies on the other line; a reversed direction
    // makes the lines unequal, although isParallelTo accepts it.
    return mDirection.isEqualTo(o.mDirection, tol) && isOn(o.mPoint, tol) && o.isOn(mPoint, tol);
}

bool KvGeLine3d::isPlanar(KvGePlane& plane, const KvGeTol& tol) const {
    return kvgePlaneThrough({mPoint, mPoint + mDirection}, tol, plane);
}
