/*
 * Checks the curve classes through their public interface: which curves count as planar and with
 * which normal, how NURBS data survives a round trip through the arrays, when a curve is closed,
 * and that a composite copies the curves it is given. The planarity tests compare the normal and
 * also sample the curves against the returned plane. Each test builds its own curves, so no state
 * passes between them.
 */
#include "kvge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(Planarity, EachKindAnswersFromWhatDefinesIt) {
    KvGeLineSeg3d seg({0, 0, 0}, {1, 0, 0});
    // World z runs along this segment and so cannot be its normal; y is the next axis tried.
    KvGeLineSeg3d up({0, 0, 0}, {0, 0, 1});
    KvGeCircArc3d arc({0, 0, 5}, {0, 1, 0}, {1, 0, 0}, 2.0, 0.0, 1.0);
    KvGeCircArc3d flat({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, 1.0, 0.0, M_PI);
    KvGePolyline3d square({{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}});
    // The last corner lies 1e-6 off the plane of the other three, which must already be too much
    // for the default tolerance.
    KvGePolyline3d twisted({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1e-6}});
    // The points span (1, 1, 1) x (2, 0, 2) = (2, 0, -2). The sign rule wants a positive z, so the
    // expected normal is (-1, 0, 1) made unit length.
    KvGeNurbCurve3d nurb(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 0}, {1, 1, 1}, {2, 0, 2}});
    KvGeLineSeg3d back({2, 1, 0}, {0, 1, 0});
    KvGeCompositeCurve3d closedHalf({&flat, &back});
    KvGeLineSeg3d lifted({0, 1, 0}, {0, 1, 1});
    KvGeCompositeCurve3d bent({&flat, &lifted});
    // normal is compared only when planar is true, so the other rows leave it empty.
    struct Case {
        const char* name;
        const KvGeCurve3d* curve;
        bool planar;
        KvGeVector3d normal;
    } cases[] = {
        {"segment along x: the world z", &seg, true, {0, 0, 1}},
        {"segment along z: the world y", &up, true, {0, 1, 0}},
        {"arc: its own normal", &arc, true, {0, 1, 0}},
        {"square at z 2", &square, true, {0, 0, 1}},
        {"polyline off its plane", &twisted, false, {}},
        {"nurbs in the plane x = z", &nurb, true, KvGeVector3d(-1, 0, 1).normal()},
        {"composite of arc and chord", &closedHalf, true, {0, 0, 1}},
        {"composite leaving the plane", &bent, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KvGePlane plane;
        // A failed ASSERT leaves the whole test, so later rows are not tried; the trace names the
        // row at fault.
        ASSERT_EQ(c.curve->isPlanar(plane), c.planar);
        if (!c.planar)
            continue;
        EXPECT_TRUE(plane.normal().isEqualTo(c.normal));
        KvGeInterval r;
        c.curve->getInterval(r);
        // Nine even steps from end to end test the curve itself, not just the points that define
        // it.
        for (int i = 0; i <= 8; ++i)
            EXPECT_TRUE(plane.isOn(c.curve->evalPoint(r.lowerBound() + r.length() * i / 8)));
    }
    KvGePlane plane;
    // A composite without curves has nothing to define a plane.
    EXPECT_FALSE(KvGeCompositeCurve3d().isPlanar(plane));
}

TEST(Planarity, CompositeNormalFollowsItsFirstArc) {
    // An arc turning clockwise seen from +z: its normal is -z, and so is the composite's.
    KvGeCircArc3d cw({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, 1.0, 0.0, M_PI / 2);
    // Starts where the arc stops, at (0, -1, 0), and runs to the center, so both pieces lie in z =
    // 0.
    KvGeLineSeg3d seg(cw.endPoint(), {0, 0, 0});
    KvGePlane plane;
    ASSERT_TRUE(KvGeCompositeCurve3d({&cw, &seg}).isPlanar(plane));
    // The sign rule for bare points would give +z here, so -z can only come from the arc.
    EXPECT_TRUE(plane.normal().isEqualTo({0, 0, -1}));
}

TEST(NurbCurve, DefinitionDataRoundTripsThroughTheArrays) {
    KvGePoint3dArray pts;
    pts.append({0, 0, 0});
    pts.append({1, 2, 0});
    pts.append({3, 2, 0});
    pts.append({4, 0, 0});
    KvGeDoubleArray w;
    for (double x : {1.0, 0.5, 0.5, 1.0})
        w.append(x);
    KvGeDoubleArray k;
    for (double x : {0.0, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0, 2.0})
        k.append(x);
    // The knot tolerance 1e-7 differs on purpose from the 1e-9 of the receiving vector below, so
    // the test can tell whose survives.
    KvGeNurbCurve3d c(3, KvGeKnotVector(k, 1e-7), pts, w, true);
    ASSERT_TRUE(c.isValid());

    int degree = 0;
    bool rational = false, periodic = false;
    KvGeKnotVector knots(1e-9);
    KvGePoint3dArray outPts(0, 8);
    KvGeDoubleArray outW(0, 8);
    outPts.append({9, 9, 9}); // replaced
    c.getDefinitionData(degree, rational, periodic, knots, outPts, outW);
    EXPECT_EQ(degree, 3);
    EXPECT_TRUE(rational);
    EXPECT_TRUE(periodic);
    EXPECT_EQ(knots.length(), 8);
    EXPECT_DOUBLE_EQ(knots.tolerance(), 1e-9); // the caller's
    EXPECT_EQ(outPts, pts);
    EXPECT_EQ(outW, w);
    KvGeNurbCurve3d again(degree, knots, outPts, outW, periodic);
    EXPECT_TRUE(again.isEqualTo(c));

    // Not rational: no weights.
    KvGeNurbCurve3d plain(3, KvGeKnotVector(k), pts);
    // outW still holds four weights from the call above, so finding it empty proves that it was
    // cleared.
    plain.getDefinitionData(degree, rational, periodic, knots, outPts, outW);
    EXPECT_FALSE(rational);
    EXPECT_TRUE(outW.isEmpty());
}

TEST(NurbCurve, ClosedWhenItEndsWhereItStarts) {
    // The repeated end knots make the curve start at its first control point and end at its last,
    // so those two points decide whether it is closed.
    KvGeNurbCurve3d loop(2, KvGeKnotVector({0, 0, 0, 1, 2, 2, 2}),
                         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}});
    EXPECT_TRUE(loop.isClosed());
    KvGeNurbCurve3d open(2, KvGeKnotVector({0, 0, 0, 1, 2, 2, 2}),
                         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 1, 0}});
    EXPECT_FALSE(open.isClosed());
    EXPECT_FALSE(KvGeNurbCurve3d().isClosed()); // not valid: over 0 to 0
    // A single point does not make a closed polyline.
    EXPECT_FALSE(KvGePolyline3d({{1, 1, 1}}).isClosed());
}

TEST(CompositeCurve, CurveListsAreCopiedIn) {
    auto* a = new KvGeLineSeg3d({0, 0, 0}, {1, 0, 0});
    auto* b = new KvGeLineSeg3d({1, 0, 0}, {1, 1, 0});
    KvGeVoidPointerArray list;
    list.append(a);
    list.append(b);
    KvGeCompositeCurve3d cc(list);
    // Deleting the originals before the composite is read shows that it holds copies and not these
    // pointers.
    delete a; // the caller's still
    delete b;
    KvGeVoidPointerArray own;
    cc.getCurveList(own);
    ASSERT_EQ(own.length(), 2);
    EXPECT_EQ(static_cast<KvGeCurve3d*>(own[1])->evalPoint(1.0), KvGePoint3d(1, 1, 0));
    // Each segment takes one unit of parameter, so 1.5 is halfway along the second.
    EXPECT_EQ(cc.evalPoint(1.5), KvGePoint3d(1, 0.5, 0));
    KvGePoint3dArray pts;
    pts.append({0, 0, 0});
    pts.append({0, 0, 0});
    // Coincident points are both kept.
    EXPECT_EQ(KvGePolyline3d(pts).numControlPoints(), 2);
}

} // namespace
