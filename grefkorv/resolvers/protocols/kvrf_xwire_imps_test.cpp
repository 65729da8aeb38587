/*
 * Tests the protocols of wire entities: arc, point, ellipse, spline and both polyline families. A
 * table pairs each protocol call with the one resolver it should accept, and a single loop tries
 * that resolver, a foreign one and null. The values read are checked only after the loop, so they
 * also show that the refused calls left the outputs alone. The remaining polyline operations
 * follow separately.
 */
#include "kvdb_circ_arc_res.h"
#include "kvdb_ellipse_res.h"
#include "kvdb_nurb_curve_res.h"
#include "kvdb_op_polyline_res.h"
#include "kvdb_point_res.h"
#include "kvdb_polyline_res.h"
#include "kvgref_wire_fixture.h"
#include "kvrf_xcirc_arc_imp.h"
#include "kvrf_xellipse_imp.h"
#include "kvrf_xpoint_imp.h"
#include "kvrf_xpolyline_imp.h"
#include "kvrf_xspline_crv_imp.h"

#include <functional>
#include <vector>

namespace {

class WireProtocols : public KvGrefWireFixture {
protected:
    KvRfXCircArcImp mArc;
    KvRfXPointImp mPoint;
    KvRfXEllipseImp mEllipse;
    KvRfXSplineCrvImp mSpline;
    KvRfXPolylineImp mPolyline;
    KvRfXOpPolylineImp mOpPolyline;
};

TEST_F(WireProtocols, EachForwardsToItsResolverAndRefusesOthers) {
    KvRxObject* arc = make<KvDbCircArcRes>(korvsim::makeArc({0, 0, 0}, 2.0, 0.0, 1.0));
    KvRxObject* point = make<KvDbPointRes>(korvsim::makePoint({1, 2, 3}));
    KvRxObject* ellipse =
        make<KvDbEllipseRes>(korvsim::makeEllipse({0, 0, 0}, KvGeVector3d::kZAxis, {3, 0, 0}, 0.5));
    KvRxObject* spline =
        make<KvDbNurbCurveRes>(korvsim::makeSpline(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
    KvRxObject* poly2d = make<KvDbPolylineRes>(korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}}));
    KvRxObject* poly3d = make<KvDbPolylineRes>(korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 1}}));
    KvRxObject* lw =
        make<KvDbOpPolylineRes>(korvsim::makeLwPolyline({{0, 0}, {1, 0}, {1, 1}}, {0, 1, 0}));

    KvGeCircArc3d a;
    KvGePoint3d p;
    KvGeEllipArc3d e;
    KvGeNurbCurve3d n;
    KvGePolyline3d pl;
    KvGeCompositeCurve3d cc;
    struct Case {
        const char* name;
        // The calls write into the locals above through references, which keeps the results
        // available after the loop.
        std::function<KvMe::Status(KvRxObject*)> call;
        KvRxObject* served;
    };
    const std::vector<Case> cases = {
        {"arc", [&](KvRxObject* o) { return mArc.arc(o, a, nullptr); }, arc},
        {"point", [&](KvRxObject* o) { return mPoint.pointAr(o, p, nullptr); }, point},
        {"ellipse", [&](KvRxObject* o) { return mEllipse.ellipse(o, e, nullptr); }, ellipse},
        {"spline", [&](KvRxObject* o) { return mSpline.spline(o, n, nullptr); }, spline},
        {"polyline", [&](KvRxObject* o) { return mPolyline.polylineGe(o, pl, nullptr); }, poly3d},
        {"lightweight polyline",
         [&](KvRxObject* o) { return mOpPolyline.compositeCurveGe(o, cc, nullptr); }, lw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(c.served), KvMe::eOk);
        // The point resolver is the foreign object for every case but its own, where the arc
        // resolver takes its place.
        EXPECT_EQ(c.call(c.served == point ? arc : point), KvMe::eWrongKind);
        EXPECT_EQ(c.call(nullptr), KvMe::eWrongKind);
    }
    EXPECT_EQ(a.radius(), 2.0);
    EXPECT_EQ(p, KvGePoint3d(1, 2, 3));
    // The major axis was given as the vector (3, 0, 0), so its length 3 is the major radius.
    EXPECT_DOUBLE_EQ(e.majorRadius(), 3.0);
    EXPECT_EQ(n.degree(), 2);
    EXPECT_EQ(pl.numFitPoints(), 2);
    // Three vertices of an open polyline make two pieces. The bulges 0 and 1 make the first
    // straight and the second a half circle, as a bulge is the tangent of a quarter of the arc's
    // angle.
    EXPECT_EQ(cc.numCurves(), 2);

    // The polyline protocol's other operations.
    EXPECT_EQ(mPolyline.compositeCurveGe(poly2d, cc, nullptr), KvMe::eNotSupported);
    // Neither 0 nor 1, so an answer that was never written would fail the checks.
    int answer = -1;
    EXPECT_EQ(mPolyline.is3dPolyline(poly3d, answer), KvMe::eOk);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(mPolyline.is3dPolyline(poly2d, answer), KvMe::eOk);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(mOpPolyline.is3dPolyline(lw, answer), KvMe::eOk);
    EXPECT_EQ(answer, 1);
    // A 3-D polyline has the other family's resolver, so it is refused here.
    EXPECT_EQ(mOpPolyline.is3dPolyline(poly3d, answer), KvMe::eWrongKind);
    EXPECT_EQ(mOpPolyline.polylineGe(lw, pl, nullptr), KvMe::eFailure) << "it has an arc";
}

} // namespace
