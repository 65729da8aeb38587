/*
 * Fetches curves of solids' edges from a simulated drawing and checks how they are told apart,
 * converted and written into an ellipse or through a spline writer. Edges are found by the curve
 * word in the solid's listing, then fetched through one helper that also compares their ends with
 * the edge's vertices. The drawing is reset around each test and its ledger checked, so an entity
 * a test opens must be closed by that test. The spline writer is a static of the library that
 * outlives a test, so teardown takes it out. Expected values follow from the shapes' dimensions,
 * above all a cylinder of radius 2 cut at 30 degrees.
 */
#include "grefsolid.h"
#include "korvsim.h"
#include "kvbr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares axis by axis, so a failure names the coordinate that is off; the tolerance holds for
// each axis, not for the distance.
void expectNear(const KvGePoint3d& a, const KvGePoint3d& b, double tol = 1e-7) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The edges of real solids in a fresh drawing; every object closed at the end.
class EdgeCurves : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    void TearDown() override {
        setNurbCurveResWriter(nullptr);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        // The modeller's cut bodies go before the process ends: a drawing left to the end shows
        // their curves as leaked.
        korvsim::reset();
    }
    // The edges of the solid whose listing names the kind ("line", "circle", "ellipse").
    static std::vector<KvDbSubentId> edgesOf(KvDbObjectId solid, const std::string& kind) {
        std::vector<KvDbSubentId> out;
        for (const std::string& line : korvsim::subentityListing(solid)) {
            char what[16] = {}, curve[16] = {};
            int index = 0;
            // The width 15 leaves room for the terminating null in the 16-character buffers. A
            // line with fewer than three fields is passed over; "edge 3 circle" gives index 3 when
            // the kind asked for is "circle".
            if (std::sscanf(line.c_str(), "%15s %d %15s", what, &index, curve) == 3 &&
                std::string(what) == "edge" && kind == curve)
                out.emplace_back(KvDb::kEdgeSubentType, index);
        }
        return out;
    }
    // The edge's curve in external form.
    std::unique_ptr<KvGeExternalCurve3d> curveOf(KvDbObjectId solid, const KvDbSubentId& id) {
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, solid, KvDb::kForRead), Korv::eOk);
        KvGeExternalCurve3d* c = nullptr;
        EXPECT_EQ(subentExternalCurve(e, id, c), 0);
        KvGePoint3d s, t;
        // An edge that reports no end points skips the comparison below, but its curve is still
        // returned.
        bool ends = subentEndPoints(e, id, s, t) == 0;
        e->close();
        // The entry hands out a new curve, owned here from now on and used after the entity is
        // closed. After a failure it is null, which the callers test for.
        std::unique_ptr<KvGeExternalCurve3d> curve(c);
        // A reversed edge gets a reversed curve over a mirrored range; with that step left out,
        // the two ends would come out swapped here.
        if (curve && ends) { // along the edge: from its start vertex to its end vertex
            KvGeInterval r;
            KvGePoint3d a, b;
            curve->getInterval(r, a, b);
            expectNear(a, s);
            expectNear(b, t);
        }
        return curve;
    }
    // A cylinder of radius 2 along z, cut at z = 5 by a plane tilted 30 degrees about x: one
    // ellipse edge, semi-axes 2 / cos 30 and 2, centred at (0, 0, 5).
    static KvDbObjectId tiltedCut() {
        // The tilted plane meets the side between z = 5 - 2 tan 30 and 5 + 2 tan 30, about 3.85 to
        // 6.15. That lies within the height of 10, so the cut misses both end circles' planes and
        // leaves a whole ellipse.
        std::unique_ptr<BODY> cyl(kvbr::makeCylinder({0, 0, 0}, {0, 0, 1}, 2, 10));
        std::unique_ptr<BODY> box(kvbr::makeBox({-10, -10, 5}, 20, 20, 20));
        std::unique_ptr<BODY> tilted(
            kvbr::transformed(*box, KvGeMatrix3d::rotation(kTilt, {1, 0, 0}, {0, 0, 5})));
        KvDbObjectId id = korvsim::make3dSolid();
        KvDb3dSolid* solid = nullptr;
        EXPECT_EQ(kvdbOpenObject(solid, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(solid->setBody(kvbr::subtract(*cyl, *tilted)), Korv::eOk);
        solid->close();
        return id;
    }
    static constexpr double kTilt = M_PI / 6;
};

TEST_F(EdgeCurves, StraightAndCircularEdgesAreToldApartAndConverted) {
    KvDbObjectId box = korvsim::makeBox({0, 0, 0}, 1, 2, 3);
    std::vector<KvDbSubentId> lines = edgesOf(box, "line");
    ASSERT_EQ(lines.size(), 12u);
    for (const KvDbSubentId& id : lines) {
        auto c = curveOf(box, id);
        ASSERT_TRUE(c);
        EXPECT_EQ(isExternalCurve3dALineSeg(*c), 1);
        EXPECT_EQ(isExternalCurve3dAEllipArc(*c), 0);
        KvGeCurve3d* n = nullptr;
        // The native curve comes out through a raw pointer and is the caller's to delete, hence
        // the owner on the next line.
        ASSERT_EQ(isExternalCurve3dANativeCurve(*c, n), 1);
        std::unique_ptr<KvGeCurve3d> native(n);
        ASSERT_EQ(native->type(), KvGe::kLineSeg3d);
        auto* seg = static_cast<KvGeLineSeg3d*>(native.get());
        KvGeInterval r;
        KvGePoint3d a, b;
        c->getInterval(r, a, b);
        // The segment must run the same way as the external curve, not just cover the same points.
        expectNear(seg->startPoint(), a);
        expectNear(seg->endPoint(), b);
    }

    KvDbObjectId cyl = korvsim::makeCylinder({1, 2, 3}, 2.0, 5.0);
    std::vector<KvDbSubentId> circles = edgesOf(cyl, "circle");
    ASSERT_EQ(circles.size(), 2u);
    for (const KvDbSubentId& id : circles) {
        auto c = curveOf(cyl, id);
        ASSERT_TRUE(c);
        EXPECT_EQ(isExternalCurve3dALineSeg(*c), 0);
        EXPECT_EQ(isExternalCurve3dAEllipArc(*c), 1); // the circular case of an ellipse
        KvGeCurve3d* n = nullptr;
        ASSERT_EQ(isExternalCurve3dANativeCurve(*c, n), 1);
        std::unique_ptr<KvGeCurve3d> native(n);
        ASSERT_EQ(native->type(), KvGe::kCircArc3d);
        auto* arc = static_cast<KvGeCircArc3d*>(native.get());
        EXPECT_NEAR(arc->radius(), 2.0, 1e-12);
        EXPECT_TRUE(arc->isClosed());
        // Reversing a circle turns its normal over, so only the axis is checked and not the sign.
        EXPECT_NEAR(std::fabs(arc->normal().z), 1.0, 1e-12);
    }
    // Faces are no curves; ids past the body name nothing.
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, box, KvDb::kForRead), Korv::eOk);
    KvGeExternalCurve3d* c = nullptr;
    // Face 1 exists but is no edge, which gives 1007; edge 99 finds no entity at all, which gives
    // 1000. The entry nulls its output before either test.
    EXPECT_EQ(subentExternalCurve(e, {KvDb::kFaceSubentType, 1}, c), 1007);
    EXPECT_EQ(subentExternalCurve(e, {KvDb::kEdgeSubentType, 99}, c), 1000);
    EXPECT_EQ(c, nullptr);
    e->close();
}

TEST_F(EdgeCurves, EllipseEdgeWritesAHostEllipseThroughItsPoints) {
    KvDbObjectId cyl = tiltedCut();
    std::vector<KvDbSubentId> ellipses = edgesOf(cyl, "ellipse");
    ASSERT_EQ(ellipses.size(), 1u);
    auto c = curveOf(cyl, ellipses[0]);
    ASSERT_TRUE(c);
    EXPECT_EQ(isExternalCurve3dAEllipArc(*c), 1);
    EXPECT_EQ(isExternalCurve3dALineSeg(*c), 0);

    // Begins as a unit circle at the origin, so the long axis, the ratio and the centre read back
    // below can only come from the write.
    KvDbObjectId id = korvsim::makeEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
    KvDbEllipse* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
    acisToDbEllipse(*c, e);
    KvGePoint3d center;
    KvGeVector3d normal, major;
    double ratio = 0, start = 0, end = 0;
    e->get(center, normal, major, ratio, start, end);
    e->close();
    // The tilt stretches the radius 2 to 2 / cos 30, about 2.309, in one direction and leaves 2 in
    // the other, so the ratio is cos 30, about 0.866.
    EXPECT_NEAR(major.length(), 2 / std::cos(kTilt), 1e-9);
    EXPECT_NEAR(ratio, std::cos(kTilt), 1e-9);
    expectNear(center, {0, 0, 5});
    EXPECT_NEAR(std::fabs(normal.z), std::cos(kTilt), 1e-9);
    // The host ellipse keeps no minor axis. The cross product has the major axis's length, and the
    // ratio brings it down to 2.309 * 0.866 = 2.
    KvGeVector3d minor = normal.crossProduct(major) * ratio;
    KvGeInterval r;
    c->getInterval(r);
    // Both ranges are walked by the same fraction, 0 to 1 in quarters. Angles counted from the
    // wrong axis, or running the other way, would part the two points.
    for (int i = 0; i <= 4; ++i) {
        double t = i / 4.0;
        KvGePoint3d host = center + major * std::cos(start + t * (end - start)) +
                           minor * std::sin(start + t * (end - start));
        expectNear(host, c->evalPoint(r.lowerBound() + t * r.length()));
    }
}

TEST_F(EdgeCurves, EllipseIsWrittenOnlyWhenOpenForWriteAndOnlyFromAnEllipse) {
    KvDbObjectId cyl = tiltedCut();
    auto ell = curveOf(cyl, edgesOf(cyl, "ellipse").at(0));
    auto line = curveOf(cyl, edgesOf(cyl, "line").at(0)); // the seam
    ASSERT_TRUE(ell && line);
    // Centre and major axis differ from those of the cut's ellipse, so a write that got through
    // would show below.
    KvDbObjectId id = korvsim::makeEllipse({5, 5, 5}, {0, 0, 1}, {2, 0, 0}, 0.5);
    KvDbEllipse* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
    acisToDbEllipse(*ell, e); // refused: open for read
    e->close();
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
    // A line and an empty curve are turned away before the ellipse is touched, so neither adds to
    // the fault counted at the end.
    acisToDbEllipse(*line, e);
    acisToDbEllipse(KvGeExternalCurve3d(), e);
    EXPECT_EQ(e->center(), KvGePoint3d(5, 5, 5));
    EXPECT_EQ(e->majorAxis(), KvGeVector3d(2, 0, 0));
    e->close();
    EXPECT_EQ(korvsim::dbFaults().size(), 1u); // the write while open for read
    korvsim::clearDbFaults();
}

// What the reference server's writer received.
struct Written {
    KvDbNurbCurveRes* resolver = nullptr;
    KvGeNurbCurve3d curve;
    int calls = 0;
};
// Global because the writer is a plain function pointer and can carry no state of its own; the
// test must clear it before use.
Written gWritten;

int recordWrite(KvDbNurbCurveRes* r, const KvGeNurbCurve3d& curve, KvRfContext*) {
    gWritten.resolver = r;
    // Copied, since the entry passes a local curve that is gone once it returns.
    gWritten.curve = curve;
    ++gWritten.calls;
    // The entry itself answers only 1000 or 1007 before it reaches the writer, so 1013 can only be
    // the writer's status.
    return 1013; // passed on as it is
}

TEST_F(EdgeCurves, SplineResolverGetsTheEdgeAsANurbCurveThroughTheWriter) {
    gWritten = Written();
    KvDbObjectId cyl = tiltedCut();
    auto c = curveOf(cyl, edgesOf(cyl, "ellipse").at(0));
    ASSERT_TRUE(c);
    auto* resolver = reinterpret_cast<KvDbNurbCurveRes*>(&gWritten); // never looked into
    EXPECT_EQ(nurbCurveResSetGeometry(resolver, *c, nullptr), 1000); // no writer
    setNurbCurveResWriter(recordWrite);
    EXPECT_EQ(nurbCurveResSetGeometry(nullptr, *c, nullptr), 1000);
    // A plain segment fails the type test, while an empty external curve passes it and then has no
    // NURBS form; both end as 1007 without a call to the writer.
    EXPECT_EQ(nurbCurveResSetGeometry(resolver, KvGeLineSeg3d(), nullptr), 1007);
    EXPECT_EQ(nurbCurveResSetGeometry(resolver, KvGeExternalCurve3d(), nullptr), 1007);
    EXPECT_EQ(gWritten.calls, 0);
    EXPECT_EQ(nurbCurveResSetGeometry(resolver, *c, nullptr), 1013);
    ASSERT_EQ(gWritten.calls, 1);
    EXPECT_EQ(gWritten.resolver, resolver);
    const KvGeNurbCurve3d& n = gWritten.curve;
    ASSERT_TRUE(n.isValid());
    // A polynomial spline can't follow an ellipse exactly; weights are needed.
    EXPECT_TRUE(n.isRational());
    EXPECT_TRUE(n.isClosed());
    // Through the edge's points: on the cylinder and on the tilted plane.
    KvGeInterval r;
    n.getInterval(r);
    // The z axis turned by 30 degrees about x: (0, -0.5, 0.866).
    const KvGeVector3d planeNormal(0, -std::sin(kTilt), std::cos(kTilt));
    // Stops at 7/8 of the range, as the end of a closed curve repeats its start.
    for (int i = 0; i < 8; ++i) {
        KvGePoint3d p = n.evalPoint(r.lowerBound() + r.length() * i / 8);
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 4.0, 1e-9);
        EXPECT_NEAR((p - KvGePoint3d(0, 0, 5)).dotProduct(planeNormal), 0.0, 1e-9);
    }
}

} // namespace
