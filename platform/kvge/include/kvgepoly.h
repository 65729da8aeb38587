// Polylines, augmented polylines and composite curves of the geometry library.
#pragma once

#include "kvgearrays.h"
#include "kvgeentity.h"
#include "kvgepoint.h"

#include <memory>
#include <vector>

// A polyline through its fit points, in order; the empty polyline has none.
class KvGePolyline3d : public KvGeCurve3d {
public:
    KvGe::EntityId type() const override { return KvGe::kPolyline3d; }
    KvGeEntity3d* copy() const override { return new KvGePolyline3d(*this); }
    KvGePolyline3d() = default;
    explicit KvGePolyline3d(const std::vector<KvGePoint3d>& points) : mPoints(points) {}
    explicit KvGePolyline3d(const KvGePoint3dArray& points);

    int numFitPoints() const { return static_cast<int>(mPoints.size()); }
    KvGePoint3d fitPointAt(int i) const { return mPoints.at(i); }
    // A polyline's control points are its fit points.
    int numControlPoints() const { return numFitPoints(); }
    KvGePoint3d controlPointAt(int i) const { return fitPointAt(i); }
    const std::vector<KvGePoint3d>& fitPoints() const { return mPoints; }
    void setFitPoints(const std::vector<KvGePoint3d>& points) { mPoints = points; }
    // The same number of fit points, each equal within the tolerance.
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    // Fit point i at parameter i, straight between them: 0 to the number of points less one
    // (0 to 0 for the empty polyline, whose every point is the origin).
    void getInterval(KvGeInterval& range) const override;
    using KvGeCurve3d::getInterval;
    KvGePoint3d evalPoint(double param) const override;
    KvGePolyline3d& transformBy(const KvGeMatrix3d& m) override;
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;

protected:
    std::vector<KvGePoint3d> mPoints;
};

// A polyline whose fit points each carry a vector (the curve's derivative there).
class KvGeAugPolyline3d : public KvGePolyline3d {
public:
    KvGe::EntityId type() const override { return KvGe::kAugPolyline3d; }
    KvGeEntity3d* copy() const override { return new KvGeAugPolyline3d(*this); }
    KvGeAugPolyline3d() = default;
    // One vector per point: missing vectors are zero, extra ones are dropped.
    KvGeAugPolyline3d(const std::vector<KvGePoint3d>& points,
                      const std::vector<KvGeVector3d>& vectors);

    KvGeVector3d vectorAt(int i) const { return mVectors.at(i); }
    const std::vector<KvGeVector3d>& vectors() const { return mVectors; }
    // Points and vectors equal within the tolerance.
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    // The points and the vectors mapped.
    KvGeAugPolyline3d& transformBy(const KvGeMatrix3d& m) override;

private:
    std::vector<KvGeVector3d> mVectors;
};

// A curve made of other curves, end to end; it owns copies of them. The empty composite curve
// has none.
class KvGeCompositeCurve3d : public KvGeCurve3d {
public:
    KvGe::EntityId type() const override { return KvGe::kCompositeCrv3d; }
    KvGeEntity3d* copy() const override { return new KvGeCompositeCurve3d(*this); }
    KvGeCompositeCurve3d() = default;
    // Copies of the curves given (null entries are skipped).
    explicit KvGeCompositeCurve3d(const std::vector<const KvGeCurve3d*>& curves);
    // The same from an array of KvGeCurve3d pointers; the curves stay the caller's.
    explicit KvGeCompositeCurve3d(const KvGeVoidPointerArray& curves);
    KvGeCompositeCurve3d(const KvGeCompositeCurve3d& other);
    KvGeCompositeCurve3d& operator=(const KvGeCompositeCurve3d& other);
    ~KvGeCompositeCurve3d() override;

    int numCurves() const { return static_cast<int>(mCurves.size()); }
    // The curve at i, owned by the composite; null outside the range.
    const KvGeCurve3d* curveAt(int i) const;
    // Replaces the curves by copies of the ones given.
    void setCurveList(const std::vector<const KvGeCurve3d*>& curves);
    void setCurveList(const KvGeVoidPointerArray& curves);
    // The composite's own curves (KvGeCurve3d pointers it keeps owning), in order.
    void getCurveList(KvGeVoidPointerArray& curves) const;
    // The same number of curves, each equal to its counterpart within the tolerance.
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    // Curve i over the parameters i to i + 1, mapped onto its own range: 0 to the number of
    // curves (0 to 0 for the empty composite curve, whose every point is the origin).
    void getInterval(KvGeInterval& range) const override;
    using KvGeCurve3d::getInterval;
    KvGePoint3d evalPoint(double param) const override;
    KvGeCompositeCurve3d& transformBy(const KvGeMatrix3d& m) override;
    // Every curve planar, all in one plane; the empty composite curve is not planar.
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;

private:
    std::vector<std::unique_ptr<KvGeCurve3d>> mCurves;
};
