/*
 * Checks type codes, unbounded lines, intervals, projections, and how curves and points behave
 * under transforms. Entities are often handled through base pointers: copy returns a new object
 * that a unique_ptr takes over, and the type code tells the kinds apart. The transform test ties
 * the parts together by taking each curve's interval, sampling it, and comparing a moved copy with
 * the moved samples.
 */
#include "kvge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

void expectNear(const KvGePoint3d& a, const KvGePoint3d& b, double tol = 1e-12) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TypeCodes, AreTheHostsAndKindsFollowDerivation) {
    struct Case {
        std::unique_ptr<KvGeEntity3d> entity;
        // Pins the numeric value of the type code, so a renumbered enum fails here even if the
        // names stay the same.
        int code;
        KvGe::EntityId base;
    };
    Case cases[] = {
        {std::make_unique<KvGePosition3d>(1, 2, 3), 5, KvGe::kPointEnt3d},
        {std::make_unique<KvGeCircArc3d>(), 11, KvGe::kCurve3d},
        {std::make_unique<KvGeEllipArc3d>(), 17, KvGe::kCurve3d},
        {std::make_unique<KvGeLine3d>(), 21, KvGe::kLinearEnt3d},
        {std::make_unique<KvGeLineSeg3d>(), 23, KvGe::kLinearEnt3d},
        {std::make_unique<KvGePolyline3d>(), 40, KvGe::kCurve3d},
        {std::make_unique<KvGeNurbCurve3d>(), 42, KvGe::kCurve3d},
        {std::make_unique<KvGeCompositeCurve3d>(), 47, KvGe::kCurve3d},
        {std::make_unique<KvGeExternalCurve3d>(), 54, KvGe::kCurve3d},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.entity->type()), c.code);
        EXPECT_TRUE(c.entity->isKindOf(c.base)) << c.code;
        EXPECT_TRUE(c.entity->isKindOf(KvGe::kEntity3d)) << c.code;
        EXPECT_FALSE(c.entity->isKindOf(KvGe::kSurface)) << c.code;
        // entityName answers "?" for a code it does not know, such as the 3 tried below, so a kind
        // missing from its names is caught here.
        EXPECT_STRNE(KvGe::entityName(c.entity->type()), "?");
    }
    // A line segment is straight but not an unbounded line.
    EXPECT_TRUE(KvGeLineSeg3d().isKindOf(KvGe::kCurve3d));
    EXPECT_FALSE(KvGeLineSeg3d().isKindOf(KvGe::kLine3d));
    EXPECT_STREQ(KvGe::entityName(KvGe::kExternalCurve3d), "kExternalCurve3d");
    EXPECT_STREQ(KvGe::entityName(static_cast<KvGe::EntityId>(3)), "?");
}

TEST(Line3d, EvaluatesAlongItsUnitDirection) {
    // The direction of length 4 is normalised, so parameters are distances: -2.5 from z = 3 gives
    // z = 0.5.
    KvGeLine3d line({1, 2, 3}, KvGeVector3d(0, 0, 4));
    EXPECT_EQ(line.direction(), KvGeVector3d(0, 0, 1));
    expectNear(line.evalPoint(-2.5), {1, 2, 0.5});
    // The offset from the line's point is (4, 0, 4). Its z part is the parameter 4, and the x part
    // left over is the distance 4.
    EXPECT_DOUBLE_EQ(line.paramOf({5, 2, 7}), 4.0);
    expectNear(line.closestPointTo({5, 2, 7}), {1, 2, 7});
    EXPECT_DOUBLE_EQ(line.distanceTo({5, 2, 7}), 4.0);
    EXPECT_TRUE(line.isOn({1, 2, -100}));
    EXPECT_FALSE(line.isOn({1, 2.001, 0}));
    EXPECT_FALSE(line.isClosed());

    // Through two points, from the first to the second.
    KvGeLine3d through({0, 0, 0}, KvGePoint3d(0, 3, 0));
    EXPECT_EQ(through.direction(), KvGeVector3d(0, 1, 0));

    // The range begins bounded and the points hold marker values, so the checks show that
    // getInterval opens the range but leaves both points alone.
    KvGeInterval range(0.0, 1.0);
    KvGePoint3d start(9, 9, 9), end(8, 8, 8);
    line.getInterval(range, start, end);
    EXPECT_TRUE(range.isUnBounded());
    EXPECT_EQ(start, KvGePoint3d(9, 9, 9)); // no bound, no point
    EXPECT_EQ(end, KvGePoint3d(8, 8, 8));
}

TEST(Line3d, EqualityIsTheSamePointsTheSameWay) {
    KvGeLine3d a({0, 0, 0}, KvGeVector3d(1, 1, 0));
    // (5, 5, 0) lies on the first line and (2, 2, 0) normalises to the same direction, so the
    // stored point and the length do not matter.
    EXPECT_TRUE(a.isEqualTo(KvGeLine3d({5, 5, 0}, KvGeVector3d(2, 2, 0))));
    EXPECT_FALSE(a.isEqualTo(KvGeLine3d({5, 5, 0}, KvGeVector3d(-1, -1, 0)))); // reversed
    EXPECT_TRUE(a.isParallelTo(KvGeLine3d({5, 5, 0}, KvGeVector3d(-1, -1, 0))));
    EXPECT_FALSE(a.isEqualTo(KvGeLine3d({0, 1e-6, 0}, KvGeVector3d(1, 1, 0)))); // offset
    EXPECT_FALSE(a.isEqualTo(KvGeLineSeg3d({0, 0, 0}, {1, 1, 0})));             // another kind
    std::unique_ptr<KvGeEntity3d> copy(a.copy());
    EXPECT_TRUE(copy->isEqualTo(a));
}

TEST(Line3d, TransformsItsPointAndDirection) {
    KvGeLine3d line({1, 0, 0}, KvGeVector3d(1, 0, 0));
    // The rightmost factor acts first: (1, 0, 0) is scaled to (3, 0, 0), turned to (0, 3, 0), then
    // moved to (0, 3, 5). The direction is turned too but keeps unit length.
    KvGeMatrix3d m = KvGeMatrix3d::translation({0, 0, 5}) *
                     KvGeMatrix3d::rotation(M_PI / 2, {0, 0, 1}) * KvGeMatrix3d::scaling(3);
    line.transformBy(m);
    expectNear(line.pointOnLine(), {0, 3, 5});
    EXPECT_TRUE(line.direction().isEqualTo({0, 1, 0}));
}

TEST(Interval, BoundsToleranceAndCurvesRanges) {
    KvGeInterval i(3.0, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(i.lowerBound(), 1.0);
    EXPECT_DOUBLE_EQ(i.upperBound(), 3.0);
    EXPECT_DOUBLE_EQ(i.length(), 2.0);
    EXPECT_TRUE(i.contains(3.0 + 1e-13));
    EXPECT_FALSE(i.contains(3.0 + 1e-11));
    EXPECT_DOUBLE_EQ(KvGeInterval().length(), -1.0);
    KvGeInterval below;
    // The upper side is open, so the 0.0 passed for it is ignored and 1e9 is inside, although 0 is
    // less than the lower bound 2.
    below.set(true, false, 2.0, 0.0);
    EXPECT_TRUE(below.contains(1e9));
    EXPECT_FALSE(below.contains(1.0));

    // Each curve kind's range and the points at its bounds.
    KvGeInterval r(1e-12);
    KvGePoint3d s, e;
    KvGeLineSeg3d({1, 1, 1}, {4, 5, 1}).getInterval(r, s, e);
    EXPECT_DOUBLE_EQ(r.lowerBound(), 0.0);
    EXPECT_DOUBLE_EQ(r.upperBound(), 1.0);
    EXPECT_DOUBLE_EQ(r.tolerance(), 1e-12);
    EXPECT_EQ(s, KvGePoint3d(1, 1, 1));
    EXPECT_EQ(e, KvGePoint3d(4, 5, 1));

    KvGeCircArc3d half({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0, 0.0, M_PI);
    half.getInterval(r, s, e);
    EXPECT_DOUBLE_EQ(r.upperBound(), M_PI);
    expectNear(e, {-2, 0, 0});
    EXPECT_FALSE(half.isClosed());

    KvGePolyline3d pl({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    pl.getInterval(r, s, e);
    // Three points make two segments of one parameter unit each, so 1.5 is the middle of the
    // second.
    EXPECT_DOUBLE_EQ(r.upperBound(), 2.0);
    EXPECT_EQ(e, KvGePoint3d(1, 1, 0));
    expectNear(pl.evalPoint(1.5), {1, 0.5, 0});
}

TEST(Projection, AlongADirectionOntoThePlaneThroughTheOrigin) {
    // Along the direction onto the plane whose normal it is: the part along it is dropped.
    KvGeVector3d dir(1, 1, 1);
    KvGeMatrix3d m;
    ASSERT_TRUE(m.setToProjection(KvGePlane(KvGePoint3d::kOrigin, dir), dir));
    // (3, 0, 0) has a part of 3 / 3 = 1 times (1, 1, 1) along the direction; dropping it leaves
    // (2, -1, -1).
    KvGePoint3d p = m * KvGePoint3d(3, 0, 0);
    expectNear(p, {2, -1, -1});
    EXPECT_NEAR((p - KvGePoint3d::kOrigin).dotProduct(dir), 0.0, 1e-12);
    // Points along the direction all land on one point.
    expectNear(m * KvGePoint3d(3 + 7, 7, 7), p);

    // Oblique: along z onto a tilted plane through (0, 0, 1).
    KvGePlane tilted({0, 0, 1}, KvGeVector3d(1, 0, 1));
    ASSERT_TRUE(m.setToProjection(tilted, {0, 0, 1}));
    // The plane is x + z = 1. Moving along z keeps x = 2 and y = 5, so z becomes 1 - 2 = -1.
    KvGePoint3d q = m * KvGePoint3d(2, 5, 0);
    expectNear(q, {2, 5, -1});
    EXPECT_TRUE(tilted.isOn(q));

    // A direction in the plane, or none, projects nothing and leaves the matrix.
    KvGeMatrix3d keep = KvGeMatrix3d::translation({1, 2, 3});
    EXPECT_FALSE(keep.setToProjection(KvGePlane::kXYPlane, {1, 0, 0}));
    EXPECT_FALSE(keep.setToProjection(KvGePlane::kXYPlane, {0, 0, 0}));
    EXPECT_EQ(keep, KvGeMatrix3d::translation({1, 2, 3}));
    // The static form has no status to return and gives the identity for a direction it cannot
    // use.
    EXPECT_TRUE(KvGeMatrix3d::projection(KvGePlane::kXYPlane, {1, 0, 0}).isIdentity());
}

// A transformed curve runs through the transformed points at the same parameters.
TEST(CurveTransform, MapsEveryPointOfEachKind) {
    KvGeCircArc3d arc({1, 2, 3}, {0, 1, 1}, {1, 0, 0}, 2.0, 0.5, 2.5);
    KvGeEllipArc3d ell({1, 0, 0}, {1, 1, 0}, {-1, 1, 0}, 3.0, 1.0, 0.2, 4.0);
    KvGeNurbCurve3d nurb(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 0}, {1, 2, 0}, {2, 0, 1}},
                         {1, 0.5, 1});
    KvGePolyline3d pl({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}});
    KvGeLineSeg3d seg({0, 0, 0}, {1, 1, 1});
    KvGeCompositeCurve3d cc({&seg, &arc});
    KvGeMatrix3d mirror;
    // A mirror reverses orientation, so arcs match at equal parameters only if their sense of
    // turning is mirrored with them.
    mirror(0, 0) = -1; // x to -x
    const KvGeMatrix3d transforms[] = {
        KvGeMatrix3d::translation({1, -2, 3}) * KvGeMatrix3d::rotation(0.7, {1, 2, 3}) *
            KvGeMatrix3d::scaling(2.5),
        KvGeMatrix3d::translation({4, 0, 0}) * mirror,
    };
    const KvGeCurve3d* curves[] = {&arc, &ell, &nurb, &pl, &seg, &cc};
    for (const KvGeCurve3d* c : curves) {
        for (const KvGeMatrix3d& m : transforms) {
            SCOPED_TRACE(KvGe::entityName(c->type()));
            std::unique_ptr<KvGeCurve3d> moved(static_cast<KvGeCurve3d*>(c->copy()));
            // The copy must not share state with its source. If the composite's copy moved the
            // segments of the original, c would move as well and the comparison below would fail.
            moved->transformBy(m);
            KvGeInterval r;
            c->getInterval(r);
            for (int i = 0; i <= 4; ++i) {
                // Five even samples include both ends. These curves have bounded ranges; for an
                // unbounded line length would be -1 and the samples meaningless.
                double t = r.lowerBound() + 0.25 * i * r.length();
                expectNear(moved->evalPoint(t), m * c->evalPoint(t), 1e-9);
            }
        }
    }
}

TEST(Position3d, IsAPointEntity) {
    KvGePosition3d p(1, 2, 3);
    p.transformBy(KvGeMatrix3d::translation({1, 0, 0}));
    EXPECT_EQ(p.point3d(), KvGePoint3d(2, 2, 3));
    // A difference of 1e-11 is within the default tolerance, while 0.1 is not.
    EXPECT_TRUE(p.isEqualTo(KvGePosition3d(2, 2, 3 + 1e-11)));
    EXPECT_FALSE(p.isEqualTo(KvGePosition3d(2, 2, 3.1)));
}

} // namespace
