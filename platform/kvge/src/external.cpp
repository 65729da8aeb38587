// External curves: the modeller's curves evaluated, transformed and converted.
#include "kvge.h"
#include "kvge_occ.h"
#include "planar.h"

#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Trsf.hxx>

#include <utility>
#include <vector>

namespace {

KvGePoint3d pt(const gp_Pnt& p) {
    return {p.X(), p.Y(), p.Z()};
}
KvGeVector3d vec(const gp_Dir& d) {
    return {d.X(), d.Y(), d.Z()};
}

// An empty curve or a failure in the modeller counts as GeomAbs_OtherCurve, so the is... queries
// built on this answer false instead of throwing.
GeomAbs_CurveType kindOf(const KvGeExternalCurve3d::Curve* c) {
    if (!c)
        return GeomAbs_OtherCurve;
    try {
        return GeomAdaptor_Curve(c->curve, c->first, c->last).GetType();
    } catch (const Standard_Failure&) {
        return GeomAbs_OtherCurve;
    }
}

// Both ends must be finite. The modeller marks an open end with a huge number, not a
// floating-point infinity, so the test has to go through Precision.
bool bounded(const KvGeExternalCurve3d::Curve& c) {
    return !Precision::IsInfinite(c.first) && !Precision::IsInfinite(c.last);
}

// The spline over the range, non-periodic; null when it cannot be had.
Handle(Geom_BSplineCurve) splineOf(const KvGeExternalCurve3d::Curve& c) {
    if (!bounded(c))
        return nullptr;
    // The cast gives null for anything that isn't itself a B-spline, Bezier curves and trimmed
    // curves included; those take the conversion below.
    Handle(Geom_BSplineCurve) b = Handle(Geom_BSplineCurve)::DownCast(c.curve);
    if (!b) {
        Handle(Geom_Curve) trimmed = new Geom_TrimmedCurve(c.curve, c.first, c.last);
        GeomAbs_CurveType kind = GeomAdaptor_Curve(c.curve).GetType();
        if (kind == GeomAbs_OffsetCurve || kind == GeomAbs_OtherCurve) {
            // No exact form: approximated within 1e-9.
            GeomConvert_ApproxCurve approx(trimmed, 1e-9, GeomAbs_C2, 200, 14);
            if (!approx.HasResult())
                return nullptr;
            return approx.Curve();
        }
        // Lines, conics and Beziers have an exact spline form; a circle's comes out rational, so
        // its weights matter later in nurbOf.
        b = GeomConvert::CurveToBSplineCurve(trimmed);
        if (b && b->IsPeriodic())
            b->SetNotPeriodic();
        return b;
    }
    // SetNotPeriodic and Segment change the spline in place, and the handle may be shared with
    // other copies, so the work is done on a duplicate.
    b = Handle(Geom_BSplineCurve)::DownCast(b->Copy());
    if (b->IsPeriodic())
        b->SetNotPeriodic();
    // Cut only when the range ends inside the spline by more than the parameter tolerance; a range
    // that covers the whole spline keeps its knots as they are.
    if (c.first > b->FirstParameter() + Precision::PConfusion() ||
        c.last < b->LastParameter() - Precision::PConfusion())
        b->Segment(c.first, c.last);
    return b;
}

// Needs a non-periodic spline, as splineOf returns: only then is the flat knot count poles +
// degree + 1. A cubic with 4 poles and end knots 0 and 1 gives 8 values, four 0s and four 1s.
KvGeNurbCurve3d nurbOf(const Handle(Geom_BSplineCurve) & b) {
    TColStd_Array1OfReal flat(1, b->NbPoles() + b->Degree() + 1);
    b->KnotSequence(flat);
    std::vector<double> knots(flat.begin(), flat.end());
    std::vector<KvGePoint3d> pts;
    std::vector<double> w;
    // The modeller numbers poles and weights from 1. For a non-rational spline w stays empty.
    for (int i = 1; i <= b->NbPoles(); ++i) {
        pts.push_back(pt(b->Pole(i)));
        if (b->IsRational())
            w.push_back(b->Weight(i));
    }
    return KvGeNurbCurve3d(b->Degree(), KvGeKnotVector(knots), pts, w);
}

} // namespace

// A null handle gives an empty curve. The ends may come in either order and are stored ascending,
// so swapping them does not reverse the curve; for that the curve itself must be reversed.
KvGeExternalCurve3d kvgeExternalCurve(const Handle(Geom_Curve) & curve, double first, double last) {
    if (curve.IsNull())
        return {};
    auto c = std::make_unique<KvGeExternalCurve3d::Curve>();
    c->curve = curve;
    c->first = std::min(first, last);
    c->last = std::max(first, last);
    return KvGeExternalCurve3d(std::move(c));
}

KvGeExternalCurve3d::KvGeExternalCurve3d() = default;
KvGeExternalCurve3d::KvGeExternalCurve3d(std::unique_ptr<Curve> curve) : mCurve(std::move(curve)) {}
KvGeExternalCurve3d::~KvGeExternalCurve3d() = default;

// The modeller's curve is never changed in place, so copies share it.
KvGeExternalCurve3d::KvGeExternalCurve3d(const KvGeExternalCurve3d& other)
    : KvGeCurve3d(other), mCurve(other.mCurve ? std::make_unique<Curve>(*other.mCurve) : nullptr) {}

// Makes a new record with its own range around the shared modeller curve, so a later transformBy
// on one object leaves the other alone.
KvGeExternalCurve3d& KvGeExternalCurve3d::operator=(const KvGeExternalCurve3d& other) {
    if (this != &other)
        mCurve = other.mCurve ? std::make_unique<Curve>(*other.mCurve) : nullptr;
    return *this;
}

KvGe::ExternalEntityKind KvGeExternalCurve3d::externalCurveKind() const {
    return mCurve ? KvGe::kModellerEntity : KvGe::kExternalEntityUndefined;
}

bool KvGeExternalCurve3d::isLine() const {
    return kindOf(mCurve.get()) == GeomAbs_Line;
}

bool KvGeExternalCurve3d::isCircArc() const {
    return kindOf(mCurve.get()) == GeomAbs_Circle;
}

// A circle counts as an ellipse with equal radii, so circular arcs answer true both here and in
// isCircArc.
bool KvGeExternalCurve3d::isEllipArc() const {
    GeomAbs_CurveType k = kindOf(mCurve.get());
    return k == GeomAbs_Ellipse || k == GeomAbs_Circle;
}

// True only for curves that are splines already. Others can answer false here and still be
// converted by toNurbCurve.
bool KvGeExternalCurve3d::isNurbCurve() const {
    GeomAbs_CurveType k = kindOf(mCurve.get());
    return k == GeomAbs_BSplineCurve || k == GeomAbs_BezierCurve;
}

// On true the caller owns the new object in native and must delete it; on false native is null.
// Offset and other curves have no native form, though toNurbCurve may still approximate them.
bool KvGeExternalCurve3d::isNativeCurve(KvGeCurve3d*& native) const {
    native = nullptr;
    if (!mCurve)
        return false;
    const Curve& c = *mCurve;
    try {
        GeomAdaptor_Curve a(c.curve, c.first, c.last);
        switch (a.GetType()) {
        case GeomAbs_Line:
            // A segment needs two finite ends. With either end infinite the result is the whole
            // line, built from its location and direction.
            if (bounded(c))
                native = new KvGeLineSeg3d(pt(a.Value(c.first)), pt(a.Value(c.last)));
            else
                native = new KvGeLine3d(pt(a.Line().Location()), vec(a.Line().Direction()));
            break;
        case GeomAbs_Circle: {
            gp_Circ circ = a.Circle();
            // The modeller's circle parameter is the angle from the X axis about the axis
            // direction, so the range goes over unchanged as start and end angles.
            native =
                new KvGeCircArc3d(pt(circ.Location()), vec(circ.Axis().Direction()),
                                  vec(circ.XAxis().Direction()), circ.Radius(), c.first, c.last);
            break;
        }
        case GeomAbs_Ellipse: {
            gp_Elips e = a.Ellipse();
            // Both axes are handed over, since the direction of the Y axis decides which way the
            // angles run.
            native = new KvGeEllipArc3d(pt(e.Location()), vec(e.XAxis().Direction()),
                                        vec(e.YAxis().Direction()), e.MajorRadius(),
                                        e.MinorRadius(), c.first, c.last);
            break;
        }
        case GeomAbs_BSplineCurve:
        case GeomAbs_BezierCurve: {
            Handle(Geom_BSplineCurve) b = splineOf(c);
            if (b)
                native = new KvGeNurbCurve3d(nurbOf(b));
            break;
        }
        default:
            break;
        }
    } catch (const Standard_Failure&) {
        delete native;
        native = nullptr;
    }
    return native != nullptr;
}

bool KvGeExternalCurve3d::toNurbCurve(KvGeNurbCurve3d& nurb) const {
    if (!mCurve)
        return false;
    try {
        Handle(Geom_BSplineCurve) b = splineOf(*mCurve);
        if (!b)
            return false;
        // Assigned only once the spline exists, so a false return for an empty, unbounded or
        // inconvertible curve leaves the caller's nurb as it was.
        nurb = nurbOf(b);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

void KvGeExternalCurve3d::getInterval(KvGeInterval& range) const {
    if (!mCurve) {
        range.set(0.0, 0.0);
        return;
    }
    // Each end is flagged on its own, so a half-infinite range keeps its finite end. An empty
    // curve has the range 0 to 0.
    bool below = !Precision::IsInfinite(mCurve->first);
    bool above = !Precision::IsInfinite(mCurve->last);
    range.set(below, above, mCurve->first, mCurve->last);
}

// The parameter is not clamped to the stored range. The origin is returned both for an empty curve
// and when the modeller fails to evaluate.
KvGePoint3d KvGeExternalCurve3d::evalPoint(double param) const {
    if (!mCurve)
        return KvGePoint3d::kOrigin;
    try {
        return pt(mCurve->curve->Value(param));
    } catch (const Standard_Failure&) {
        return KvGePoint3d::kOrigin;
    }
}

KvGeExternalCurve3d& KvGeExternalCurve3d::transformBy(const KvGeMatrix3d& m) {
    if (!mCurve)
        return *this;
    // All changes go to a copy that replaces mCurve at the very end, so any failure on the way
    // leaves the curve untransformed.
    auto next = std::make_unique<Curve>(*mCurve);
    try {
        // gp_Trsf can hold only similarities: rotation, mirroring, translation and uniform scale.
        // Any other matrix has to go through the spline's poles.
        if (m.isUniScaledOrtho()) {
            gp_Trsf t;
            t.SetValues(m(0, 0), m(0, 1), m(0, 2), m(0, 3), m(1, 0), m(1, 1), m(1, 2), m(1, 3),
                        m(2, 0), m(2, 1), m(2, 2), m(2, 3));
            next->curve = Handle(Geom_Curve)::DownCast(mCurve->curve->Transformed(t));
            // Scaling can move parameters. A line is measured by length, so a range of 1 to 3
            // scaled by 2 becomes 2 to 6, while a circle's angles stay the same.
            double a = mCurve->curve->TransformedParameter(mCurve->first, t);
            double b = mCurve->curve->TransformedParameter(mCurve->last, t);
            next->first = std::min(a, b);
            next->last = std::max(a, b);
        } else {
            // An affine map takes a spline's poles and keeps its weights.
            Handle(Geom_BSplineCurve) s = splineOf(*mCurve);
            // An unbounded curve has no spline, so under such a matrix it stays unchanged and no
            // error is reported.
            if (!s)
                return *this;
            // splineOf made this spline for the call, so its poles can be moved in place without
            // touching the curve that copies share.
            for (int i = 1; i <= s->NbPoles(); ++i) {
                KvGePoint3d p = pt(s->Pole(i));
                p.transformBy(m);
                s->SetPole(i, gp_Pnt(p.x, p.y, p.z));
            }
            next->curve = s;
            // The spline's parameters need not be those of the old curve, so the old range no
            // longer applies.
            next->first = s->FirstParameter();
            next->last = s->LastParameter();
        }
    } catch (const Standard_Failure&) {
        return *this;
    }
    mCurve = std::move(next);
    return *this;
}

// Tries the cheap tests first: same kind, then emptiness, then the same modeller curve with the
// same range. Only then are native forms built and compared within tol. Offset curves have none,
// so two of them are equal only by the shared curve.
bool KvGeExternalCurve3d::isEqualTo(const KvGeEntity3d& other, const KvGeTol& tol) const {
    if (other.type() != type())
        return false;
    const auto& o = static_cast<const KvGeExternalCurve3d&>(other);
    if (!mCurve || !o.mCurve)
        return !mCurve && !o.mCurve;
    if (mCurve->curve == o.mCurve->curve && mCurve->first == o.mCurve->first &&
        mCurve->last == o.mCurve->last)
        return true;
    KvGeCurve3d *a = nullptr, *b = nullptr;
    // If the first conversion fails the second is skipped and b stays null; deleting null does
    // nothing.
    bool equal = isNativeCurve(a) && o.isNativeCurve(b) && a->isEqualTo(*b, tol);
    delete a;
    delete b;
    return equal;
}

// The native form answers when there is one. Otherwise a plane is sought through sample points, so
// the answer then rests on those points alone.
bool KvGeExternalCurve3d::isPlanar(KvGePlane& plane, const KvGeTol& tol) const {
    KvGeCurve3d* native = nullptr;
    if (isNativeCurve(native)) {
        bool planar = native->isPlanar(plane, tol);
        delete native;
        return planar;
    }
    if (!mCurve)
        return false;
    // Points along it.
    std::vector<KvGePoint3d> pts;
    // Gives 17 points evenly spaced in parameter, both ends included.
    for (int i = 0; i <= 16; ++i)
        pts.push_back(evalPoint(mCurve->first + (mCurve->last - mCurve->first) * i / 16.0));
    // An unbounded range answers false before the sampled points are used.
    return bounded(*mCurve) && kvgePlaneThrough(pts, tol, plane);
}
