// What every curve has.
#include "kvge.h"
#include "planar.h"

#include <cmath>

// On an unbounded side the caller's point is left untouched.
void KvGeCurve3d::getInterval(KvGeInterval& range, KvGePoint3d& start, KvGePoint3d& end) const {
    getInterval(range);
    if (range.isBoundedBelow())
        start = evalPoint(range.lowerBound());
    if (range.isBoundedAbove())
        end = evalPoint(range.upperBound());
}

bool KvGeCurve3d::isClosed(const KvGeTol& tol) const {
    KvGeInterval range;
    getInterval(range);
    // Bounds are evaluated only if both exist. The length test keeps a range such as 0 to 0 from
    // counting as closed by comparing a point with itself.
    return range.isBounded() && range.length() > 0.0 &&
           evalPoint(range.lowerBound()).isEqualTo(evalPoint(range.upperBound()), tol);
}

namespace {

// Gives opposite normals one sign: the first nonzero of z, y, x becomes positive, so (1, 0, -2)
// turns into (-1, 0, 2).
KvGeVector3d upward(KvGeVector3d n) {
    double c[3] = {n.z, n.y, n.x};
    for (double v : c) {
        if (v > 0)
            return n;
        if (v < 0)
            return -n;
    }
    return n;
}

} // namespace

// Takes the point farthest from the first, then the one farthest off the line through both, so
// that rounding affects the normal least. The plane is written only when the result is true.
bool kvgePlaneThrough(const std::vector<KvGePoint3d>& pts, const KvGeTol& tol, KvGePlane& plane) {
    if (pts.empty())
        return false;
    const KvGePoint3d& p0 = pts.front();
    size_t far = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        if (p0.distanceTo(pts[i]) > p0.distanceTo(pts[far]))
            far = i;
    if (p0.distanceTo(pts[far]) <= tol.equalPoint()) {
        plane.set(p0, KvGeVector3d::kZAxis);
        return true;
    }
    KvGeVector3d d = (pts[far] - p0).normal();
    size_t off = 0;
    double offDist = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
        KvGeVector3d v = pts[i] - p0;
        double dist = (v - d * v.dotProduct(d)).length();
        if (dist > offDist) {
            offDist = dist;
            off = i;
        }
    }
    // Points on one line fit many planes, so a world axis perpendicular to the line is preferred
    // as normal: a line along x gets z, one along z gets y.
    if (offDist <= tol.equalPoint()) {
        const KvGeVector3d axes[] = {KvGeVector3d::kZAxis, KvGeVector3d::kYAxis,
                                     KvGeVector3d::kXAxis};
        for (const KvGeVector3d& a : axes)
            if (std::fabs(a.dotProduct(d)) <= tol.equalVector()) {
                plane.set(p0, a);
                return true;
            }
        plane.set(p0, upward(d.perpVector()));
        return true;
    }
    // Three points fix the normal; the others must then lie within equalPoint of that plane.
    KvGeVector3d n = upward(d.crossProduct(pts[off] - p0).normal());
    for (const KvGePoint3d& p : pts)
        if (std::fabs(n.dotProduct(p - p0)) > tol.equalPoint())
            return false;
    plane.set(p0, n);
    return true;
}
