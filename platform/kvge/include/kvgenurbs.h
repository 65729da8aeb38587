// Knot vectors and NURBS curves of the geometry library.
#pragma once

#include "kvgearrays.h"
#include "kvgeentity.h"
#include "kvgepoint.h"

#include <vector>

// A non-decreasing sequence of knots and the tolerance within which two knots are one.
class KvGeKnotVector {
public:
    KvGeKnotVector() = default;
    explicit KvGeKnotVector(double tolerance) : mTol(tolerance) {}
    explicit KvGeKnotVector(const std::vector<double>& knots, double tolerance = 1e-9)
        : mKnots(knots), mTol(tolerance) {}
    KvGeKnotVector(const KvGeDoubleArray& knots, double tolerance = 1e-9);
    // The knots replaced; the tolerance kept.
    KvGeKnotVector& set(const std::vector<double>& knots);
    KvGeKnotVector& append(double knot);
    void setTolerance(double tolerance) { mTol = tolerance; }
    int length() const { return static_cast<int>(mKnots.size()); }
    double operator[](int i) const { return mKnots[i]; }
    double tolerance() const { return mTol; }
    const std::vector<double>& asVector() const { return mKnots; }
    double startParam() const { return mKnots.empty() ? 0.0 : mKnots.front(); }
    double endParam() const { return mKnots.empty() ? 0.0 : mKnots.back(); }
    // Same length, each knot within the larger tolerance.
    bool isEqualTo(const KvGeKnotVector& other) const;
    // Non-decreasing.
    bool isValid() const;

private:
    std::vector<double> mKnots;
    double mTol = 1e-9;
};

// A NURBS curve: degree, knots, control points and, when rational, one weight per control point.
// A curve whose counts do not agree (knots = control points + degree + 1, weights none or one per
// point, degree at least 1) is not valid: isValid gives false and it evaluates nothing.
class KvGeNurbCurve3d : public KvGeCurve3d {
public:
    KvGe::EntityId type() const override { return KvGe::kNurbCurve3d; }
    KvGeEntity3d* copy() const override { return new KvGeNurbCurve3d(*this); }
    // Another NURBS curve of the same degree, knots, control points and weights.
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeNurbCurve3d() = default;
    KvGeNurbCurve3d(int degree, const KvGeKnotVector& knots,
                    const std::vector<KvGePoint3d>& controlPoints, bool isPeriodic = false);
    KvGeNurbCurve3d(int degree, const KvGeKnotVector& knots,
                    const std::vector<KvGePoint3d>& controlPoints,
                    const std::vector<double>& weights, bool isPeriodic = false);
    // Rational when weights are given (an empty array: not rational).
    KvGeNurbCurve3d(int degree, const KvGeKnotVector& knots, const KvGePoint3dArray& controlPoints,
                    const KvGeDoubleArray& weights, bool isPeriodic = false);
    KvGeNurbCurve3d(int degree, const KvGeKnotVector& knots, const KvGePoint3dArray& controlPoints,
                    bool isPeriodic = false);

    // The definition: the knots go into the knot vector given (its tolerance kept), the arrays
    // are replaced; weights stay empty for a curve that is not rational.
    void getDefinitionData(int& degree, bool& rational, bool& periodic, KvGeKnotVector& knots,
                           KvGePoint3dArray& controlPoints, KvGeDoubleArray& weights) const;

    bool isValid() const;
    int degree() const { return mDegree; }
    bool isRational() const { return !mWeights.empty(); }
    bool isPeriodic() const { return mPeriodic; }
    int numControlPoints() const { return static_cast<int>(mPoints.size()); }
    KvGePoint3d controlPointAt(int i) const { return mPoints.at(i); }
    // 1 for a curve that is not rational.
    double weightAt(int i) const { return mWeights.empty() ? 1.0 : mWeights.at(i); }
    const KvGeKnotVector& knots() const { return mKnots; }
    const std::vector<KvGePoint3d>& controlPoints() const { return mPoints; }
    const std::vector<double>& weights() const { return mWeights; }
    // The point at the parameter, clamped to the knots' range (de Boor); the origin for a curve
    // that is not valid.
    KvGePoint3d evalPoint(double param) const override;
    // knots[degree] to knots[number of control points]; 0 to 0 for a curve that is not valid.
    void getInterval(KvGeInterval& range) const override;
    using KvGeCurve3d::getInterval;
    // The control points mapped (a NURBS curve maps exactly under an affine transform).
    KvGeNurbCurve3d& transformBy(const KvGeMatrix3d& m) override;
    // Its control points in one plane.
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGePoint3d startPoint() const;
    KvGePoint3d endPoint() const;
    bool isEqualTo(const KvGeNurbCurve3d& other, const KvGeTol& tol = KvGeContext::gTol) const;

private:
    int mDegree = 0;
    KvGeKnotVector mKnots;
    std::vector<KvGePoint3d> mPoints;
    std::vector<double> mWeights;
    bool mPeriodic = false;
};
