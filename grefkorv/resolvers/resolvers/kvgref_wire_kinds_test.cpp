/*
 * Runs the same two checks over six kinds of whole-entity resolver: a deep clone keeps the class,
 * the target and a snapshot, and geomObject reports a failed allocation. The kinds come from a
 * table whose entries build their resolver on demand through the fixture, so each loop pass works
 * on a new entity and resolver. A new kind is covered by both tests once it has an entry.
 */
#include "kvdb_circ_arc_res.h"
#include "kvdb_ellipse_res.h"
#include "kvdb_nurb_curve_res.h"
#include "kvdb_op_polyline_res.h"
#include "kvdb_point_res.h"
#include "kvdb_polyline_res.h"
#include "kvdbidmap.h"
#include "kvgref_wire_fixture.h"
#include "kvmescope.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace {

// What the resolvers of every whole-entity kind share.
class WireKinds : public KvGrefWireFixture {
protected:
    struct Kind {
        const char* name;
        std::function<KvDbGeomRes*(KvGrefWireFixture&)> make;
        KvRxClass* (*resClass)();
        std::size_t geometrySize; // of the geometry geomObject makes
    };
    std::vector<Kind> kinds() {
        return {
            {"arc",
             [](KvGrefWireFixture& f) {
                 // make is protected in the base fixture, so it is reached through a WireKinds
                 // reference; the cast holds because the tests pass *this, which derives from
                 // WireKinds.
                 return static_cast<WireKinds&>(f).make<KvDbCircArcRes>(
                     korvsim::makeArc({0, 0, 0}, 1.0, 0.0, 1.0));
             },
             &KvDbCircArcRes::desc, sizeof(KvGeCircArc3d)},
            {"point",
             [](KvGrefWireFixture& f) {
                 return static_cast<WireKinds&>(f).make<KvDbPointRes>(
                     korvsim::makePoint({1, 2, 3}));
             },
             &KvDbPointRes::desc, sizeof(KvGePosition3d)},
            {"ellipse",
             [](KvGrefWireFixture& f) {
                 return static_cast<WireKinds&>(f).make<KvDbEllipseRes>(
                     korvsim::makeEllipse({0, 0, 0}, KvGeVector3d::kZAxis, {2, 0, 0}, 0.5));
             },
             &KvDbEllipseRes::desc, sizeof(KvGeEllipArc3d)},
            {"spline",
             [](KvGrefWireFixture& f) {
                 return static_cast<WireKinds&>(f).make<KvDbNurbCurveRes>(
                     korvsim::makeSpline(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
             },
             &KvDbNurbCurveRes::desc, sizeof(KvGeNurbCurve3d)},
            {"polyline",
             [](KvGrefWireFixture& f) {
                 return static_cast<WireKinds&>(f).make<KvDbPolylineRes>(
                     korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 1}}));
             },
             &KvDbPolylineRes::desc, sizeof(KvGePolyline3d)},
            {"lightweight polyline",
             [](KvGrefWireFixture& f) {
                 return static_cast<WireKinds&>(f).make<KvDbOpPolylineRes>(
                     korvsim::makeLwPolyline({{0, 0}, {1, 0}}));
             },
             &KvDbOpPolylineRes::desc, sizeof(KvGePolyline3d)},
        };
    }
};

TEST_F(WireKinds, ADeepCloneIsAResolverOfTheSameKindAndTarget) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        KvDbGeomRes* res = k.make(*this);
        ASSERT_NE(res, nullptr);
        // Both ids are taken while the resolver is open; res is not used once the transaction that
        // holds it closes.
        const KvDbObjectId id = res->objectId();
        const KvDbObjectId target = res->target().objectId();
        // The fixture's transaction holds the resolver for write, so it ends here to release it
        // for the engine's clone; the one opened afterwards serves open and the close in TearDown.
        transactions()->closeTransaction();
        KvDbIdMapping map;
        map.setDeepCloneContext(KvDb::kDcCopy);
        KvDbObjectIdArray ids;
        ids.append(id);
        EXPECT_EQ(kvdbCurDwg()->deepCloneObjects(ids, KvMeScope::scope(), map), Korv::eOk);
        transactions()->openTransaction();
        // Only the key is filled in; compute supplies the clone's id as the value.
        KvDbIdPair pair(id, KvDbObjectId(), false);
        ASSERT_TRUE(map.compute(pair));
        KvDbGeomRes* clone = open<KvDbGeomRes>(pair.value());
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone->objectId(), id);
        EXPECT_EQ(clone->isA(), k.resClass());
        EXPECT_EQ(clone->target().objectId(), target);
        EXPECT_NE(clone->getState(), nullptr);
    }
}

TEST_F(WireKinds, GeomObjectReportsAFailedAllocation) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        KvDbGeomRes* res = k.make(*this);
        ASSERT_NE(res, nullptr);
        KvGeEntity3d* geometry = nullptr;
        // Armed with the exact size of this kind's geometry, so allocations of other sizes on the
        // way do not use up the failure.
        kvgref_test::failNextAllocation(k.geometrySize);
        const KvMe::Status st = res->geomObject(geometry, nullptr);
        // Disarmed before the checks, in case geomObject made no allocation of that size.
        kvgref_test::failNextAllocation(0);
        EXPECT_NE(st, KvMe::eOk);
        EXPECT_EQ(geometry, nullptr);
        // Starts at 0, so the 1 checked below must come from the resolver.
        int can = 0;
        EXPECT_EQ(res->canSetGeometry(can), KvMe::eOk);
        EXPECT_EQ(can, 1);
    }
}

} // namespace
