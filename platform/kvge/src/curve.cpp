// Line segments and circular arcs.
#include "kvge.h"
#include "planar.h"

#include <algorithm>
#include <cmath>

KvGeLineSeg3d& KvGeLineSeg3d::set(const KvGePoint3d& start, const KvGePoint3d& end) {
    mStart = start;
    mEnd = end;
    return *this;
}

KvGePoint3d KvGeLineSeg3d::midPoint() const {
    return mStart + (mEnd - mStart) * 0.5;
}

// Projects p onto the line and clamps the parameter to the segment. From (0, 0, 0) to (10, 0, 0),
// p = (12, 3, 0) gives t = 120 / 100 = 1.2, clamped to 1, hence the end point.
KvGePoint3d KvGeLineSeg3d::closestPointTo(const KvGePoint3d& p, const KvGeTol& tol) const {
    KvGeVector3d d = mEnd - mStart;
    double len2 = d.lengthSqrd();
    // A segment this short has no usable direction, and len2 may be zero in the division below.
    // The root is taken because the tolerance is a length, not a square.
    if (std::sqrt(len2) <= tol.equalPoint())
        return mStart;
    double t = std::clamp((p - mStart).dotProduct(d) / len2, 0.0, 1.0);
    return mStart + d * t;
}

double KvGeLineSeg3d::distanceTo(const KvGePoint3d& p, const KvGeTol& tol) const {
    return p.distanceTo(closestPointTo(p, tol));
}

// Measures to the segment, not to its infinite line, so a point beyond an end counts only within
// equalPoint of that end.
bool KvGeLineSeg3d::isOn(const KvGePoint3d& p, const KvGeTol& tol) const {
    return distanceTo(p, tol) <= tol.equalPoint();
}

KvGeLineSeg3d& KvGeLineSeg3d::transformBy(const KvGeMatrix3d& m) {
    mStart.transformBy(m);
    mEnd.transformBy(m);
    return *this;
}

// A full circle. Angle 0 comes from the arbitrary-axis rule: for the normal (0, 0, 1) it is y
// cross z, the world x axis.
KvGeCircArc3d::KvGeCircArc3d(const KvGePoint3d& center, const KvGeVector3d& normal, double radius) {
    set(center, normal, normal.perpVector(), radius, 0.0, 2.0 * M_PI);
}

KvGeCircArc3d::KvGeCircArc3d(const KvGePoint3d& center, const KvGeVector3d& normal,
                             const KvGeVector3d& refVec, double radius, double startAngle,
                             double endAngle) {
    set(center, normal, refVec, radius, startAngle, endAngle);
}

KvGeCircArc3d& KvGeCircArc3d::set(const KvGePoint3d& center, const KvGeVector3d& normal,
                                  const KvGeVector3d& refVec, double radius, double startAngle,
                                  double endAngle) {
    mCenter = center;
    // Must come first: the projection below is right only for a unit normal. With normal (0, 0, 2)
    // and refVec (3, 0, 4), r becomes (3, 0, 0) and mRef (1, 0, 0).
    mNormal = normal.normal();
    // Only the part of the reference vector in the arc's plane counts.
    KvGeVector3d r = refVec - mNormal * mNormal.dotProduct(refVec);
    // The reference vector was zero or parallel to the normal, so it fixes no direction in the
    // plane; a perpendicular one is chosen instead.
    if (r.isZeroLength())
        r = mNormal.perpVector();
    mRef = r.normal();
    mRadius = radius;
    // The angles are kept as given, neither reduced to one turn nor put in order.
    mStart = startAngle;
    mEnd = endAngle;
    return *this;
}

bool KvGeCircArc3d::isClosed(const KvGeTol& tol) const {
    return startPoint().isEqualTo(endPoint(), tol);
}

// Counter-clockwise about the normal, from mRef. With center at the origin, normal z, mRef x and
// radius 2, pi/2 gives (0, 2, 0).
KvGePoint3d KvGeCircArc3d::pointAtAngle(double angle) const {
    KvGeVector3d v = mNormal.crossProduct(mRef);
    return mCenter + mRef * (mRadius * std::cos(angle)) + v * (mRadius * std::sin(angle));
}

KvGeEllipArc3d::KvGeEllipArc3d(const KvGePoint3d& center, const KvGeVector3d& majorAxis,
                               const KvGeVector3d& minorAxis, double majorRadius,
                               double minorRadius, double startAngle, double endAngle) {
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

// The axes are only normalized, not made perpendicular to each other as the circle's reference
// vector is to its normal.
KvGeEllipArc3d& KvGeEllipArc3d::set(const KvGePoint3d& center, const KvGeVector3d& majorAxis,
                                    const KvGeVector3d& minorAxis, double majorRadius,
                                    double minorRadius, double startAngle, double endAngle) {
    mCenter = center;
    mMajor = majorAxis.normal();
    mMinor = minorAxis.normal();
    mMajorRadius = majorRadius;
    mMinorRadius = minorRadius;
    mStart = startAngle;
    mEnd = endAngle;
    return *this;
}

bool KvGeEllipArc3d::isClosed(const KvGeTol& tol) const {
    return startPoint().isEqualTo(endPoint(), tol);
}

bool KvGeEllipArc3d::isCircular(const KvGeTol& tol) const {
    return std::fabs(mMajorRadius - mMinorRadius) <= tol.equalPoint();
}

// The angle is the ellipse's parameter, not the direction seen from the center: with radii 4 and
// 2, pi/4 gives about 2.83 and 1.41 along the axes, a direction of some 26.6 degrees.
KvGePoint3d KvGeEllipArc3d::pointAtAngle(double angle) const {
    return mCenter + mMajor * (mMajorRadius * std::cos(angle)) +
           mMinor * (mMinorRadius * std::sin(angle));
}

// Equality: the same kind, and what defines it within the tolerance (points and lengths by
// equalPoint, directions and angles by equalVector).
namespace {

bool near(double a, double b, double tol) {
    return std::fabs(a - b) <= tol;
}

} // namespace

// The type test has to precede the cast. Start is compared with start, so the same segment
// reversed is not equal.
bool KvGeLineSeg3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != type())
        return false;
    const auto& o = static_cast<const KvGeLineSeg3d&>(other);
    return mStart.isEqualTo(o.mStart, tol) && mEnd.isEqualTo(o.mEnd, tol);
}

// Compares the definition, not the points covered: 0 to pi and 2 pi to 3 pi differ, as do full
// circles with different reference directions.
bool KvGeCircArc3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != type())
        return false;
    const auto& o = static_cast<const KvGeCircArc3d&>(other);
    return mCenter.isEqualTo(o.mCenter, tol) && mNormal.isEqualTo(o.mNormal, tol) &&
           mRef.isEqualTo(o.mRef, tol) && near(mRadius, o.mRadius, tol.equalPoint()) &&
           near(mStart, o.mStart, tol.equalVector()) && near(mEnd, o.mEnd, tol.equalVector());
}

bool KvGeEllipArc3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != type())
        return false;
    const auto& o = static_cast<const KvGeEllipArc3d&>(other);
    return mCenter.isEqualTo(o.mCenter, tol) && mMajor.isEqualTo(o.mMajor, tol) &&
           mMinor.isEqualTo(o.mMinor, tol) &&
           near(mMajorRadius, o.mMajorRadius, tol.equalPoint()) &&
           near(mMinorRadius, o.mMinorRadius, tol.equalPoint()) &&
           near(mStart, o.mStart, tol.equalVector()) && near(mEnd, o.mEnd, tol.equalVector());
}

void KvGeLineSeg3d::getInterval(KvGeInterval& range) const {
    range.set(0.0, 1.0);
}

// t is not clamped; values outside 0..1 give points on the line beyond the ends.
KvGePoint3d KvGeLineSeg3d::evalPoint(double t) const {
    return mStart + (mEnd - mStart) * t;
}

void KvGeCircArc3d::getInterval(KvGeInterval& range) const {
    range.set(mStart, mEnd);
}

// Maps two perpendicular radius vectors and rebuilds the arc from them, so both are computed
// before any member changes. Mirroring x on an arc with normal z turns the normal to -z, and the
// unchanged angles still trace the mirrored points. The radius is taken from the reference
// direction alone.
KvGeCircArc3d& KvGeCircArc3d::transformBy(const KvGeMatrix3d& m) {
    KvGeVector3d x = m * (mRef * mRadius);
    KvGeVector3d y = m * (mNormal.crossProduct(mRef) * mRadius);
    mCenter.transformBy(m);
    mRadius = x.length();
    // A collapsed radius vector has no direction, so the old normal and reference stay; center and
    // radius are already updated.
    if (x.isZeroLength() || y.isZeroLength())
        return *this;
    mNormal = x.crossProduct(y).normal();
    mRef = x.normal();
    return *this;
}

void KvGeEllipArc3d::getInterval(KvGeInterval& range) const {
    range.set(mStart, mEnd);
}

// Maps each semi-axis by itself. They may end up oblique, or the major one shorter, yet
// pointAtAngle still gives the mapped points because it is linear in both. Swapping them would
// shift the meaning of the angles.
KvGeEllipArc3d& KvGeEllipArc3d::transformBy(const KvGeMatrix3d& m) {
    KvGeVector3d a = m * (mMajor * mMajorRadius);
    KvGeVector3d b = m * (mMinor * mMinorRadius);
    mCenter.transformBy(m);
    mMajorRadius = a.length();
    mMinorRadius = b.length();
    if (!a.isZeroLength())
        mMajor = a.normal();
    if (!b.isZeroLength())
        mMinor = b.normal();
    return *this;
}

bool KvGeLineSeg3d::isPlanar(KvGePlane& plane, const KvGeTol& tol) const {
    return kvgePlaneThrough({mStart, mEnd}, tol, plane);
}

bool KvGeCircArc3d::isPlanar(KvGePlane& plane, const KvGeTol&) const {
    plane.set(mCenter, mNormal);
    return true;
}

bool KvGeEllipArc3d::isPlanar(KvGePlane& plane, const KvGeTol& tol) const {
    KvGeVector3d n = normal();
    // Without a usable normal, as when the axes are parallel, the plane is sought through the
    // center and the axis tips.
    if (n.isZeroLength(tol))
        return kvgePlaneThrough({mCenter, mCenter + mMajor, mCenter + mMinor}, tol, plane);
    plane.set(mCenter, n.normal());
    return true;
}
