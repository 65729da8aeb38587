// Analytic and NURBS surfaces of the geometry library, as far as solids' faces are described.
#pragma once

#include "kvgeentity.h"
#include "kvgenurbs.h"
#include "kvgepoint.h"

// Axis, origin on the axis and the reference direction (angle 0) are kept as unit vectors.
class KvGeCylinder : public KvGeSurface {
public:
    KvGe::EntityId type() const override { return KvGe::kCylinder; }
    // Allocates the copy with new and returns the raw pointer; nothing here keeps hold of it, so
    // deleting it falls to the caller.
    KvGeEntity3d* copy() const override { return new KvGeCylinder(*this); }
    KvGeCylinder() = default;
    // The axis may have any length: (0, 0, 5) is kept as (0, 0, 1). One no longer than the default
    // equalVector is stored unchanged, so mAxis is not a unit vector then. The radius is stored
    // unchecked.
    KvGeCylinder(double radius, const KvGePoint3d& origin, const KvGeVector3d& axis)
        : mRadius(radius), mOrigin(origin), mAxis(axis.normal()) {}
    double radius() const { return mRadius; }
    KvGePoint3d origin() const { return mOrigin; }
    KvGeVector3d axisOfSymmetry() const { return mAxis; }

private:
    double mRadius = 1.0;
    KvGePoint3d mOrigin;
    KvGeVector3d mAxis{0, 0, 1};
};

// The radius at the base origin and the half angle of the opening.
class KvGeCone : public KvGeSurface {
public:
    KvGe::EntityId type() const override { return KvGe::kCone; }
    KvGeEntity3d* copy() const override { return new KvGeCone(*this); }
    KvGeCone() = default;
    // Angle first, then radius: both are doubles, so swapped arguments still compile. The axis is
    // normalized as for the cylinder.
    KvGeCone(double halfAngle, double baseRadius, const KvGePoint3d& baseOrigin,
             const KvGeVector3d& axis)
        : mHalfAngle(halfAngle), mRadius(baseRadius), mOrigin(baseOrigin), mAxis(axis.normal()) {}
    double halfAngle() const { return mHalfAngle; }
    double baseRadius() const { return mRadius; }
    KvGePoint3d baseCenter() const { return mOrigin; }
    KvGeVector3d axisOfSymmetry() const { return mAxis; }

private:
    // In radians, pi/4: the default cone opens at 45 degrees to its axis.
    double mHalfAngle = 0.7853981633974483;
    double mRadius = 1.0;
    KvGePoint3d mOrigin;
    KvGeVector3d mAxis{0, 0, 1};
};

// Center and radius define it completely; there is no axis or reference direction, so nothing
// needs normalizing.
class KvGeSphere : public KvGeSurface {
public:
    KvGe::EntityId type() const override { return KvGe::kSphere; }
    KvGeEntity3d* copy() const override { return new KvGeSphere(*this); }
    KvGeSphere() = default;
    KvGeSphere(double radius, const KvGePoint3d& center) : mRadius(radius), mCenter(center) {}
    double radius() const { return mRadius; }
    KvGePoint3d center() const { return mCenter; }

private:
    double mRadius = 1.0;
    KvGePoint3d mCenter;
};

// The major radius runs from the center to the middle of the tube, the minor one is the tube's
// own. With the defaults 2 and 1 the surface lies between 1 and 3 from the axis.
class KvGeTorus : public KvGeSurface {
public:
    KvGe::EntityId type() const override { return KvGe::kTorus; }
    KvGeEntity3d* copy() const override { return new KvGeTorus(*this); }
    KvGeTorus() = default;
    KvGeTorus(double majorRadius, double minorRadius, const KvGePoint3d& center,
              const KvGeVector3d& axis)
        : mMajor(majorRadius), mMinor(minorRadius), mCenter(center), mAxis(axis.normal()) {}
    double majorRadius() const { return mMajor; }
    double minorRadius() const { return mMinor; }
    KvGePoint3d center() const { return mCenter; }
    KvGeVector3d axisOfSymmetry() const { return mAxis; }

private:
    double mMajor = 2.0;
    double mMinor = 1.0;
    KvGePoint3d mCenter;
    KvGeVector3d mAxis{0, 0, 1};
};

// Degrees and knots in u and v, control points row by row (v runs fastest), weights when rational.
class KvGeNurbSurface : public KvGeSurface {
public:
    KvGe::EntityId type() const override { return KvGe::kNurbSurface; }
    KvGeEntity3d* copy() const override { return new KvGeNurbSurface(*this); }
    KvGeNurbSurface() = default;
    // Stores everything as given, without comparing the counts with the lists: the caller has to
    // pass numU * numV points and, for a rational surface, a weight for each.
    KvGeNurbSurface(int degreeU, int degreeV, const KvGeKnotVector& knotsU,
                    const KvGeKnotVector& knotsV, int numU, int numV,
                    const std::vector<KvGePoint3d>& controlPoints,
                    const std::vector<double>& weights = {})
        : mDegreeU(degreeU), mDegreeV(degreeV), mKnotsU(knotsU), mKnotsV(knotsV), mNumU(numU),
          mNumV(numV), mPoints(controlPoints), mWeights(weights) {}
    int degreeInU() const { return mDegreeU; }
    int degreeInV() const { return mDegreeV; }
    int numControlPointsInU() const { return mNumU; }
    int numControlPointsInV() const { return mNumV; }
    const KvGeKnotVector& knotsInU() const { return mKnotsU; }
    const KvGeKnotVector& knotsInV() const { return mKnotsV; }
    // Point (i, j) is at index i * numControlPointsInV() + j: with 4 points in v, i = 2 and j = 1
    // give 9.
    const std::vector<KvGePoint3d>& controlPoints() const { return mPoints; }
    // Goes by the presence of weights, not their values: a list of equal weights still counts as
    // rational.
    bool isRational() const { return !mWeights.empty(); }

private:
    int mDegreeU = 0, mDegreeV = 0;
    KvGeKnotVector mKnotsU, mKnotsV;
    int mNumU = 0, mNumV = 0;
    std::vector<KvGePoint3d> mPoints;
    std::vector<double> mWeights;
};
