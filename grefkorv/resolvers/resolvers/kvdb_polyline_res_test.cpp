#include "kvdb_polyline_res.h"

#include "kvgref_wire_fixture.h"
#include "kvrf_curve_states.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

class PolylineResolver : public KvGrefWireFixture {
protected:
    static std::vector<KvGePoint3d> square() {
        return {{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 2, 1}};
    }
    // The positions of the polyline's live vertices, in order.
    static std::vector<KvGePoint3d> positions(KvDbObjectId polyline) {
        KvGePoint3dArray points;
        const KvDbEntity* e = DbRef__KvDbEntity(polyline).object();
        if (const KvDb3dPolyline* p3 = KvDb3dPolyline::cast(e))
            EXPECT_EQ(collect3dPolylineVertices(p3, points), KvMe::eOk);
        else
            EXPECT_EQ(collect2dPolylineVertices(KvDb2dPolyline::cast(e), points), KvMe::eOk);
        std::vector<KvGePoint3d> out;
        for (int i = 0; i < points.length(); ++i)
            out.push_back(points[i]);
        if (KvDbCurve::cast(e)->isClosed() && !out.empty())
            out.pop_back();
        return out;
    }
    static std::vector<KvDbObjectId> vertexIds(KvDbObjectId polyline, bool erasedToo) {
        const auto* p = static_cast<const KvDbVertexPolyline*>(
            KvDbCurve::cast(DbRef__KvDbEntity(polyline).object()));
        std::unique_ptr<KvDbObjectIterator> it(p->vertexIterator());
        std::vector<KvDbObjectId> ids;
        for (it->start(false, !erasedToo); !it->done(); it->step(false, !erasedToo))
            ids.push_back(it->objectId());
        return ids;
    }
};

TEST_F(PolylineResolver, AClosedPolylineOfFourVerticesGivesFivePoints) {
    for (bool threeD : {true, false}) {
        SCOPED_TRACE(threeD ? "3d" : "2d");
        KvDbObjectId p = threeD ? korvsim::make3dPolyline(square(), true)
                                : korvsim::make2dPolyline(square(), {}, true);
        KvDbPolylineRes* res = make<KvDbPolylineRes>(p);
        ASSERT_NE(res, nullptr);
        KvGePolyline3d polyline;
        ASSERT_EQ(res->polylineGe(polyline, nullptr), KvMe::eOk);
        ASSERT_EQ(polyline.numFitPoints(), 5);
        EXPECT_EQ(polyline.fitPointAt(4), polyline.fitPointAt(0));
        KvGePoint3d s, e;
        ASSERT_EQ(res->endPoints(s, e, nullptr, nullptr), KvMe::eOk);
        EXPECT_EQ(s, polyline.fitPointAt(0));
        EXPECT_EQ(e, polyline.fitPointAt(0));
        EXPECT_EQ(update(res), 1) << "the snapshot starts empty";
        EXPECT_EQ(update(res), 0);
    }
}

TEST_F(PolylineResolver, TheEndOfAnOpenPolylineIsItsLastLiveVertex) {
    KvDbObjectId p = korvsim::make3dPolyline(square());
    KvDbPolylineRes* res = make<KvDbPolylineRes>(p);
    KvGePoint3d s, e;
    ASSERT_EQ(res->endPoints(s, e, nullptr, nullptr), KvMe::eOk);
    EXPECT_EQ(s, KvGePoint3d(0, 0, 0));
    EXPECT_EQ(e, KvGePoint3d(0, 2, 1));
    ASSERT_EQ(open<KvDbEntity>(vertexIds(p, false).back())->erase(), Korv::eOk);
    ASSERT_EQ(res->endPoints(s, e, nullptr, nullptr), KvMe::eOk);
    EXPECT_EQ(e, KvGePoint3d(2, 2, 1));
}

TEST_F(PolylineResolver, ThroughAMovedBlockReference) {
    korvsim::makeBlock("PART");
    KvDbObjectId p = korvsim::make3dPolyline(square(), false, KvDb::k3dSimplePoly, "PART");
    KvDbPolylineRes* res = make<KvDbPolylineRes>(p);
    placeThrough(res, korvsim::makeBlockReference("PART", {0, 0, 5}));
    KvGeEntity3d* geometry = nullptr;
    ASSERT_EQ(res->geomObject(geometry, nullptr), KvMe::eOk);
    std::unique_ptr<KvGeEntity3d> owned(geometry);
    ASSERT_EQ(geometry->type(), KvGe::kPolyline3d);
    EXPECT_TRUE(kvgrefNear(static_cast<KvGePolyline3d*>(geometry)->fitPointAt(3), {0, 2, 6}));
    KvGePoint3d s, e;
    ASSERT_EQ(res->endPoints(s, e, nullptr, nullptr), KvMe::eOk);
    EXPECT_TRUE(kvgrefNear(s, {0, 0, 5}));
    // Written back without the transform.
    ASSERT_EQ(
        res->setGeometry(KvGePolyline3d(std::vector<KvGePoint3d>{{0, 0, 0}, {1, 0, 0}}), nullptr),
        KvMe::eOk);
    EXPECT_EQ(positions(p), (std::vector<KvGePoint3d>{{0, 0, 0}, {1, 0, 0}}));
}

TEST_F(PolylineResolver, WriteBackMovesErasesAndAppendsVertices) {
    korvsim::makeLayer("PARTS");
    struct Case {
        const char* name;
        int vertices;
        bool threeD;
        int points;
        bool closed;
    };
    const std::vector<Case> cases = {
        {"closed 5 into 6", 6, true, 5, true},
        {"open 7 into 5", 5, true, 7, false},
        {"open 7 into 5, 2d", 5, false, 7, false},
        {"open 3 into 3", 3, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KvGePoint3d> old;
        for (int i = 0; i < c.vertices; ++i)
            old.emplace_back(i, 0, 0);
        KvDbObjectId p = c.threeD ? korvsim::make3dPolyline(old) : korvsim::make2dPolyline(old);
        KvDbEntity* host = open<KvDbEntity>(p);
        ASSERT_EQ(host->setLayer("PARTS"), Korv::eOk);
        ASSERT_EQ(host->setColorIndex(3), Korv::eOk);
        ASSERT_EQ(host->setLinetype("CONTINUOUS"), Korv::eOk);
        const std::vector<KvDbObjectId> before = vertexIds(p, false);
        KvDbPolylineRes* res = make<KvDbPolylineRes>(p);
        std::vector<KvGePoint3d> points;
        for (int i = 0; i < c.points; ++i)
            points.emplace_back(i, 5, 0);
        if (c.closed)
            points.back() = points.front();
        ASSERT_EQ(res->setGeometry(KvGePolyline3d(points), nullptr), KvMe::eOk);

        if (c.closed)
            points.pop_back();
        EXPECT_EQ(positions(p), points);
        EXPECT_EQ(KvDbCurve::cast(DbRef__KvDbEntity(p).object())->isClosed(), c.closed);
        const std::vector<KvDbObjectId> after = vertexIds(p, false);
        const std::size_t kept = std::min(before.size(), points.size());
        for (std::size_t i = 0; i < kept; ++i)
            EXPECT_EQ(after[i], before[i]) << "vertex " << i << " moved, not replaced";
        EXPECT_EQ(vertexIds(p, true).size(), std::max(before.size(), points.size()))
            << "the extra ones erased";
        for (std::size_t i = kept; i < after.size(); ++i) {
            const KvDbEntity* v = DbRef__KvDbEntity(after[i]).object();
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->layer(), "PARTS");
            EXPECT_EQ(v->colorIndex(), 3);
            EXPECT_EQ(v->linetype(), "CONTINUOUS");
        }
        EXPECT_EQ(res->getState()->getChangedState(), 1);
    }
}

TEST_F(PolylineResolver, ARefusedPointLeavesThePolylineAsItWas) {
    KvDbObjectId p = korvsim::make3dPolyline(square());
    KvDbPolylineRes* res = make<KvDbPolylineRes>(p);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<KvGePoint3d> points = {
        {5, 5, 5}, {6, 5, 5}, {nan, 0, 0}, {7, 7, 7}, {8, 8, 8}};
    EXPECT_NE(res->setGeometry(KvGePolyline3d(points), nullptr), KvMe::eOk);
    EXPECT_EQ(positions(p), square());
    EXPECT_EQ(vertexIds(p, true).size(), 4u);
}

TEST_F(PolylineResolver, OnlySimplePolylinesWithoutBulgesAreResolvable) {
    KvDbObjectId bulged = korvsim::make2dPolyline(square(), {0, 0.5, 0, 0});
    EXPECT_EQ(make<KvDbPolylineRes>(bulged, KvMe::eFailure), nullptr);
    KvDbObjectId fit = korvsim::make3dPolyline(square(), false, KvDb::k3dCubicSplinePoly);
    EXPECT_EQ(make<KvDbPolylineRes>(fit, KvMe::eFailure), nullptr);

    // A bulge added later makes the resolver's polyline unresolvable.
    KvDbObjectId p = korvsim::make2dPolyline(square());
    KvDbPolylineRes* res = make<KvDbPolylineRes>(p);
    EXPECT_EQ(res->isValid(nullptr), KvMe::eOk);
    ASSERT_EQ(open<KvDb2dVertex>(vertexIds(p, false)[1])->setBulge(0.25), Korv::eOk);
    EXPECT_EQ(res->isValid(nullptr), KvMe::eFailure);
    KvGePolyline3d polyline;
    EXPECT_EQ(res->polylineGe(polyline, nullptr), KvMe::eFailure);
}

TEST_F(PolylineResolver, SetGeometryTakesOnlyPolylinesOfTwoPointsOrMore) {
    KvDbPolylineRes* res = make<KvDbPolylineRes>(korvsim::make3dPolyline(square()));
    EXPECT_EQ(res->setGeometry(KvGeLineSeg3d({0, 0, 0}, {1, 0, 0}), nullptr),
              KvMe::eGeomNotAccepted);
    EXPECT_EQ(res->setGeometry(KvGePolyline3d(std::vector<KvGePoint3d>{{0, 0, 0}}), nullptr),
              KvMe::eWrongKind);
    int can = 0;
    EXPECT_EQ(res->canSetGeometry(can), KvMe::eOk);
    EXPECT_EQ(can, 1);
}

TEST_F(PolylineResolver, ARoundTripOnTheFilerTapeKeepsTheSnapshot) {
    KvDbPolylineRes* res = make<KvDbPolylineRes>(korvsim::make2dPolyline(square(), {}, true));
    ASSERT_EQ(update(res), 1);
    KvDbPolylineRes* back = refiled(res);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getState(), nullptr);
    EXPECT_EQ(back->getState()->isA(), KvRfPolylineState::desc());
    EXPECT_TRUE(back->getState()->isEqual(*res->getState()));
    EXPECT_EQ(update(back), 0);
    EXPECT_EQ(KvDbPolylineRes::desc()->dxfName(), std::string("KVDBPOLYLINERES"));
}

} // namespace
