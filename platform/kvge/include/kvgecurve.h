// Line segments, circular and elliptical arcs of the geometry library.
#pragma once

#include "kvgeentity.h"
#include "kvgeline.h"
#include "kvgematrix.h"

// A bounded straight curve from its start to its end point, over the parameters 0 to 1.
class KvGeLineSeg3d : public KvGeLinearEnt3d {
public:
    KvGe::EntityId type() const override { return KvGe::kLineSeg3d; }
    KvGeEntity3d* copy() const override { return new KvGeLineSeg3d(*this); }
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeLineSeg3d() = default;
    KvGeLineSeg3d(const KvGePoint3d& start, const KvGePoint3d& end) : mStart(start), mEnd(end) {}
    KvGeLineSeg3d& set(const KvGePoint3d& start, const KvGePoint3d& end);

    KvGePoint3d startPoint() const { return mStart; }
    KvGePoint3d endPoint() const { return mEnd; }
    KvGePoint3d midPoint() const;
    // end - start
    KvGeVector3d direction() const { return mEnd - mStart; }
    double length() const { return mStart.distanceTo(mEnd); }
    // The point of the segment nearest to p; the start point when the segment is not longer
    // than the tolerance's equalPoint.
    KvGePoint3d closestPointTo(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    double distanceTo(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isOn(const KvGePoint3d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    void getInterval(KvGeInterval& range) const override;
    using KvGeCurve3d::getInterval;
    KvGePoint3d evalPoint(double param) const override;
    KvGeLineSeg3d& transformBy(const KvGeMatrix3d& m) override;
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;

private:
    KvGePoint3d mStart;
    KvGePoint3d mEnd{1, 0, 0};
};

// A circular arc: centre, unit normal, unit reference vector in the arc's plane (angle 0), radius
// and the start and end angles, counter-clockwise about the normal.
class KvGeCircArc3d : public KvGeCurve3d {
public:
    KvGe::EntityId type() const override { return KvGe::kCircArc3d; }
    KvGeEntity3d* copy() const override { return new KvGeCircArc3d(*this); }
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    // The unit circle in the world x-y plane.
    KvGeCircArc3d() = default;
    // A full circle; the reference vector follows the arbitrary-axis rule.
    KvGeCircArc3d(const KvGePoint3d& center, const KvGeVector3d& normal, double radius);
    // The reference vector is made perpendicular to the normal and a unit vector.
    KvGeCircArc3d(const KvGePoint3d& center, const KvGeVector3d& normal, const KvGeVector3d& refVec,
                  double radius, double startAngle, double endAngle);
    KvGeCircArc3d& set(const KvGePoint3d& center, const KvGeVector3d& normal,
                       const KvGeVector3d& refVec, double radius, double startAngle,
                       double endAngle);

    KvGePoint3d center() const { return mCenter; }
    KvGeVector3d normal() const { return mNormal; }
    KvGeVector3d refVec() const { return mRef; }
    double radius() const { return mRadius; }
    double startAng() const { return mStart; }
    double endAng() const { return mEnd; }
    bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const override;
    // The point at an angle from the reference vector.
    KvGePoint3d pointAtAngle(double angle) const;
    KvGePoint3d startPoint() const { return pointAtAngle(mStart); }
    KvGePoint3d endPoint() const { return pointAtAngle(mEnd); }
    // The parameter is the angle: start angle to end angle.
    void getInterval(KvGeInterval& range) const override;
    using KvGeCurve3d::getInterval;
    KvGePoint3d evalPoint(double param) const override { return pointAtAngle(param); }
    // Centre, axes and radius mapped (the radius by the length the reference vector takes); a
    // reflection turns the normal so the arc keeps its points.
    KvGeCircArc3d& transformBy(const KvGeMatrix3d& m) override;
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;

private:
    KvGePoint3d mCenter;
    KvGeVector3d mNormal{0, 0, 1};
    KvGeVector3d mRef{1, 0, 0};
    double mRadius = 1.0;
    double mStart = 0.0;
    double mEnd = 6.283185307179586;
};

// An elliptical arc: centre, unit major and minor axes (perpendicular), their radii and the start
// and end angles of the ellipse's parameter, counter-clockwise from the major axis to the minor.
class KvGeEllipArc3d : public KvGeCurve3d {
public:
    KvGe::EntityId type() const override { return KvGe::kEllipArc3d; }
    KvGeEntity3d* copy() const override { return new KvGeEllipArc3d(*this); }
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    // The unit circle in the world x-y plane.
    KvGeEllipArc3d() = default;
    KvGeEllipArc3d(const KvGePoint3d& center, const KvGeVector3d& majorAxis,
                   const KvGeVector3d& minorAxis, double majorRadius, double minorRadius,
                   double startAngle = 0.0, double endAngle = 6.283185307179586);
    // The axes are made unit vectors.
    KvGeEllipArc3d& set(const KvGePoint3d& center, const KvGeVector3d& majorAxis,
                        const KvGeVector3d& minorAxis, double majorRadius, double minorRadius,
                        double startAngle = 0.0, double endAngle = 6.283185307179586);

    KvGePoint3d center() const { return mCenter; }
    KvGeVector3d majorAxis() const { return mMajor; }
    KvGeVector3d minorAxis() const { return mMinor; }
    double majorRadius() const { return mMajorRadius; }
    double minorRadius() const { return mMinorRadius; }
    double startAng() const { return mStart; }
    double endAng() const { return mEnd; }
    // major x minor
    KvGeVector3d normal() const { return mMajor.crossProduct(mMinor); }
    bool isClosed(const KvGeTol& tol = KvGeContext::gTol) const override;
    bool isCircular(const KvGeTol& tol = KvGeContext::gTol) const;
    KvGePoint3d pointAtAngle(double angle) const;
    KvGePoint3d startPoint() const { return pointAtAngle(mStart); }
    KvGePoint3d endPoint() const { return pointAtAngle(mEnd); }
    // The parameter is the angle: start angle to end angle.
    void getInterval(KvGeInterval& range) const override;
    using KvGeCurve3d::getInterval;
    KvGePoint3d evalPoint(double param) const override { return pointAtAngle(param); }
    // Centre and both axes mapped; each radius scales by the length its axis takes.
    KvGeEllipArc3d& transformBy(const KvGeMatrix3d& m) override;
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;

private:
    KvGePoint3d mCenter;
    KvGeVector3d mMajor{1, 0, 0};
    KvGeVector3d mMinor{0, 1, 0};
    double mMajorRadius = 1.0;
    double mMinorRadius = 1.0;
    double mStart = 0.0;
    double mEnd = 6.283185307179586;
};
