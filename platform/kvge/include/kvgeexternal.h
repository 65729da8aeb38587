// Curves held in the solid modeller's own form.
#pragma once

#include "kvgeentity.h"
#include "kvgematrix.h"
#include "kvgenurbs.h"

#include <memory>

namespace KvGe {
// Whose form an external entity is held in.
enum ExternalEntityKind {
    kModellerEntity = 0,          // the solid modeller's
    kExternalEntityUndefined = 1, // none: the entity holds nothing
};
} // namespace KvGe

// A curve of a solid's edge held in the modeller's form (its curve and parameter range, along
// the edge's direction). The library evaluates and transforms it and tells what kind of curve it
// is; isNativeCurve gives it as a curve of the library's own kinds where there is one. A default
// external curve holds nothing: it evaluates to the origin over 0 to 0 and is no kind of curve.
class KvGeExternalCurve3d : public KvGeCurve3d {
public:
    KvGe::EntityId type() const override { return KvGe::kExternalCurve3d; }
    KvGeEntity3d* copy() const override { return new KvGeExternalCurve3d(*this); }
    // Another external curve: both holding nothing; or the same modeller curve over the same
    // range; or both with native forms equal within the tolerance.
    bool isEqualTo(const KvGeEntity3d& other,
                   const KvGeTol& tol = KvGeContext::gTol) const override;
    KvGeExternalCurve3d();
    KvGeExternalCurve3d(const KvGeExternalCurve3d& other);
    KvGeExternalCurve3d& operator=(const KvGeExternalCurve3d& other);
    ~KvGeExternalCurve3d() override;

    KvGe::ExternalEntityKind externalCurveKind() const;
    bool isDefined() const { return mCurve != nullptr; }
    // The kind of the modeller's curve: straight; circular; elliptical (circles included, the
    // circular case of an ellipse); a spline (B-spline or Bezier).
    bool isLine() const;
    bool isCircArc() const;
    bool isEllipArc() const;
    bool isNurbCurve() const;
    // A new curve of the library's kinds for it, owned by the caller: a line segment (an
    // unbounded line when the range is), a circular arc, an ellipse arc (not circular) or a
    // NURBS curve (a spline, non-periodic, over the range). False with native null for a curve
    // of another kind or none.
    bool isNativeCurve(KvGeCurve3d*& native) const;
    // Any bounded curve as a NURBS curve over its range, non-periodic: splines exactly, circles
    // and ellipses as rational ones, lines of degree 1,
    // other kinds approximated within 1e-9. False (the curve untouched) for an
    // unbounded curve or none.
    bool toNurbCurve(KvGeNurbCurve3d& nurb) const;

    void getInterval(KvGeInterval& range) const override;

    using KvGeCurve3d::getInterval;
    KvGePoint3d evalPoint(double param) const override;
    // The modeller's curve mapped; a transform that is not a similarity makes it a spline.
    KvGeExternalCurve3d& transformBy(const KvGeMatrix3d& m) override;
    bool isPlanar(KvGePlane& plane, const KvGeTol& tol = KvGeContext::gTol) const override;

    // The modeller's side (the library's own sources).
    struct Curve;
    explicit KvGeExternalCurve3d(std::unique_ptr<Curve> curve);
    const Curve* curve() const { return mCurve.get(); }

private:
    std::unique_ptr<Curve> mCurve;
};
