/*
 * Checks external curves built straight from modeller geometry against their native and NURBS
 * forms, against transformed copies and against each other. The curves share one axis system and
 * one cubic spline, so expected points can be worked out by hand. Converted curves are compared by
 * position, since their parameter ranges may differ from those of the source. Empty and unbounded
 * curves are covered next to the ordinary ones.
 */
#include "kvge.h"
#include "kvge_occ.h"

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Compares coordinate by coordinate, so tol bounds each difference and not the distance between
// the points.
void expectNear(const KvGePoint3d& a, const KvGePoint3d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Centre (1, 2, 3), normal along Z and X axis along X: a circle of radius 2 on it starts at (3, 2,
// 3) and reaches (1, 4, 3) at a quarter turn.
const gp_Ax2 kAxes(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));

Handle(Geom_BSplineCurve) cubic() {
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(1, 2, 0);
    poles(3) = gp_Pnt(3, 2, 0);
    poles(4) = gp_Pnt(4, 0, 0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    // A multiplicity of degree + 1 at both ends makes the spline start and end on its outer poles,
    // and 8 knots less degree 3 less 1 gives the 4 poles.
    mults(1) = mults(2) = 4;
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

// The native curve of an external one, owned.
std::unique_ptr<KvGeCurve3d> nativeOf(const KvGeExternalCurve3d& c) {
    // Also checks that the return value and the pointer agree, then takes over the object so the
    // tests need not delete it.
    KvGeCurve3d* n = nullptr;
    bool is = c.isNativeCurve(n);
    EXPECT_EQ(is, n != nullptr);
    return std::unique_ptr<KvGeCurve3d>(n);
}

TEST(ExternalCurve, TellsItsKindAndGivesItsNativeCurve) {
    struct Case {
        const char* name;
        KvGeExternalCurve3d curve;
        bool line, circ, ellip, nurb;
        int nativeCode; // 0: none
    };
    // The offset curve shows that a usable curve may have no native form: all four queries are
    // false and the code is 0, just as for the empty curve.
    Case cases[] = {
        {"segment", kvgeExternalCurve(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)), 1, 3), true,
         false, false, false, 23},
        {"arc", kvgeExternalCurve(new Geom_Circle(kAxes, 2), 0, M_PI / 2), false, true, true, false,
         11},
        {"ellipse", kvgeExternalCurve(new Geom_Ellipse(kAxes, 3, 1), 0, 2 * M_PI), false, false,
         true, false, 17},
        {"spline", kvgeExternalCurve(cubic(), 0, 1), false, false, false, true, 42},
        {"offset", kvgeExternalCurve(new Geom_OffsetCurve(cubic(), 0.5, gp_Dir(0, 0, 1)), 0, 1),
         false, false, false, false, 0},
        {"nothing", KvGeExternalCurve3d(), false, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.curve.isLine(), c.line);
        EXPECT_EQ(c.curve.isCircArc(), c.circ);
        EXPECT_EQ(c.curve.isEllipArc(), c.ellip);
        EXPECT_EQ(c.curve.isNurbCurve(), c.nurb);
        auto native = nativeOf(c.curve);
        // The plain numbers pin the values of the kinds, which are also written to files for
        // members of composite curves; renumbering the enum would fail here.
        EXPECT_EQ(native ? static_cast<int>(native->type()) : 0, c.nativeCode);
        if (!native)
            continue;
        // The native curve runs through the same points from the same start.
        KvGeInterval own, ext;
        KvGePoint3d s1, e1, s2, e2;
        native->getInterval(own, s1, e1);
        c.curve.getInterval(ext, s2, e2);
        expectNear(s1, s2);
        expectNear(e1, e2);
        // Each midpoint is taken in the curve's own interval, because the two may be parametrized
        // differently: the segment's external range is 1 to 3.
        expectNear(native->evalPoint(0.5 * (own.lowerBound() + own.upperBound())),
                   c.curve.evalPoint(0.5 * (ext.lowerBound() + ext.upperBound())));
    }
    EXPECT_EQ(KvGeExternalCurve3d().externalCurveKind(), KvGe::kExternalEntityUndefined);
    EXPECT_EQ(cases[0].curve.externalCurveKind(), KvGe::kModellerEntity);
}

// Covers the ways to a spline: exact conversion for line and conics, cutting for part of the
// cubic, and approximation for the offset curve.
TEST(ExternalCurve, EveryBoundedKindBecomesANurbCurve) {
    const KvGeExternalCurve3d curves[] = {
        kvgeExternalCurve(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)), 1, 3),
        kvgeExternalCurve(new Geom_Circle(kAxes, 2), 0.5, 2 * M_PI),
        kvgeExternalCurve(new Geom_Ellipse(kAxes, 3, 1), 1, 4),
        kvgeExternalCurve(cubic(), 0.25, 0.75),
        kvgeExternalCurve(new Geom_OffsetCurve(cubic(), 0.5, gp_Dir(0, 0, 1)), 0, 1),
    };
    for (const auto& c : curves) {
        SCOPED_TRACE(&c - curves);
        KvGeNurbCurve3d n;
        ASSERT_TRUE(c.toNurbCurve(n));
        ASSERT_TRUE(n.isValid());
        EXPECT_FALSE(n.isPeriodic());
        // The same ends; every point of it on the modeller's curve.
        KvGeInterval a, b;
        KvGePoint3d s1, e1, s2, e2;
        c.getInterval(a, s1, e1);
        n.getInterval(b, s2, e2);
        expectNear(s1, s2);
        expectNear(e1, e2);
        // Seven inner points are projected onto the source curve. Evaluating both at the same
        // parameter would not do, since a converted arc is not parametrized by angle. The limit of
        // 1e-6 leaves room for the offset curve's approximation.
        for (int i = 1; i < 8; ++i) {
            KvGePoint3d p = n.evalPoint(b.lowerBound() + i * b.length() / 8);
            GeomAPI_ProjectPointOnCurve on(gp_Pnt(p.x, p.y, p.z), c.curve()->curve);
            ASSERT_GT(on.NbPoints(), 0);
            EXPECT_LT(on.LowerDistance(), 1e-6);
        }
    }
    // Passed to two conversions that must fail, then checked to be still in its default, invalid
    // state.
    KvGeNurbCurve3d untouched;
    EXPECT_FALSE(KvGeExternalCurve3d().toNurbCurve(untouched));
    EXPECT_FALSE(kvgeExternalCurve(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)),
                                   -Precision::Infinite(), Precision::Infinite())
                     .toNurbCurve(untouched));
    EXPECT_FALSE(untouched.isValid());
}

TEST(ExternalCurve, ReversedCurveRunsTheOtherWay) {
    Handle(Geom_Curve) circle = new Geom_Circle(kAxes, 2);
    Handle(Geom_Curve) back = circle->Reversed();
    // On a circle ReversedParameter(u) is 2 pi - u, so the range is 3 pi / 2 to 2 pi. It covers
    // the first quarter of the original circle backwards, from (1, 4, 3) to (3, 2, 3), and the
    // normal turns to -Z.
    KvGeExternalCurve3d c =
        kvgeExternalCurve(back, back->ReversedParameter(M_PI / 2), back->ReversedParameter(0));
    auto native = nativeOf(c);
    ASSERT_TRUE(native);
    auto* arc = static_cast<KvGeCircArc3d*>(native.get());
    expectNear(arc->startPoint(), {1, 4, 3});
    expectNear(arc->endPoint(), {3, 2, 3});
    EXPECT_TRUE(arc->normal().isEqualTo({0, 0, -1}));
}

TEST(ExternalCurve, UnboundedLineGivesAnUnboundedNativeLine) {
    KvGeExternalCurve3d c = kvgeExternalCurve(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)),
                                              -Precision::Infinite(), Precision::Infinite());
    KvGeInterval r;
    c.getInterval(r);
    EXPECT_TRUE(r.isUnBounded());
    auto native = nativeOf(c);
    ASSERT_TRUE(native);
    // With no finite ends a segment can't be built, so the kind must be the line and not
    // kLineSeg3d.
    EXPECT_EQ(native->type(), KvGe::kLine3d);
    EXPECT_FALSE(c.isClosed());
}

TEST(ExternalCurve, TransformsWithoutTouchingItsCopies) {
    KvGeExternalCurve3d c = kvgeExternalCurve(new Geom_Circle(kAxes, 2), 0, M_PI);
    KvGeExternalCurve3d kept(c);
    EXPECT_TRUE(kept.isEqualTo(c));
    // The right factor acts first: the start (3, 2, 3) is scaled to (6, 4, 6), then lifted to (6,
    // 4, 16). Translating first would give a Z of 26.
    c.transformBy(KvGeMatrix3d::translation({0, 0, 10}) * KvGeMatrix3d::scaling(2));
    expectNear(c.evalPoint(0), {6, 4, 16});
    expectNear(kept.evalPoint(0), {3, 2, 3});
    EXPECT_FALSE(kept.isEqualTo(c));
    EXPECT_TRUE(c.isCircArc());

    // Not a similarity: the curve becomes a spline through the mapped points.
    KvGeMatrix3d stretch;
    // The matrix starts as the identity, so only X is stretched: the ends (3, 2, 3) and (-1, 2, 3)
    // go to (9, 2, 3) and (-3, 2, 3).
    stretch(0, 0) = 3;
    KvGePoint3d mid = kept.evalPoint(M_PI / 2);
    KvGeExternalCurve3d s(kept);
    s.transformBy(stretch);
    EXPECT_TRUE(s.isNurbCurve());
    KvGeInterval r;
    KvGePoint3d a, b;
    s.getInterval(r, a, b);
    expectNear(a, {9, 2, 3});
    expectNear(b, {-3, 2, 3});
    KvGePoint3d m = mid;
    m.transformBy(stretch);
    // By the symmetry of a half circle, its spline passes the angle pi / 2 in the middle of its
    // range, so the midpoints can be compared directly.
    expectNear(s.evalPoint(0.5 * (r.lowerBound() + r.upperBound())), m);
}

// Curves a and b hold separate modeller circles, so the handle comparison fails and their native
// arcs decide. Curve c differs only in its end angle.
TEST(ExternalCurve, EqualityByCurveOrNativeForm) {
    KvGeExternalCurve3d a = kvgeExternalCurve(new Geom_Circle(kAxes, 2), 0, 1);
    KvGeExternalCurve3d b = kvgeExternalCurve(new Geom_Circle(kAxes, 2), 0, 1);
    KvGeExternalCurve3d c = kvgeExternalCurve(new Geom_Circle(kAxes, 2), 0, 1.5);
    EXPECT_TRUE(a.isEqualTo(b));
    EXPECT_FALSE(a.isEqualTo(c));
    EXPECT_FALSE(a.isEqualTo(KvGeExternalCurve3d()));
    EXPECT_TRUE(KvGeExternalCurve3d().isEqualTo(KvGeExternalCurve3d()));
    KvGeCurve3d* n = nullptr;
    ASSERT_TRUE(a.isNativeCurve(n));
    std::unique_ptr<KvGeCurve3d> native(n);
    EXPECT_FALSE(a.isEqualTo(*native)); // another kind
}

} // namespace
