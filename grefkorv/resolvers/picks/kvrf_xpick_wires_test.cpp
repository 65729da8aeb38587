/*
 * Runs the pick protocols of six entity families against simulated host entities. A table pairs
 * each protocol with an entity maker and the classes expected from a pick, and two tests walk it:
 * one for new references under each requested type, one for the two-pick form, re-pointing and a
 * failed allocation. A third test works without the table and checks the points read through
 * subentity paths, including the refusals.
 */
#include "kvdb_circ_arc_res.h"
#include "kvdb_ellipse_res.h"
#include "kvdb_nurb_curve_res.h"
#include "kvdb_op_polyline_res.h"
#include "kvdb_point_res.h"
#include "kvdb_polyline_res.h"
#include "kvgref_wire_fixture.h"
#include "kvmegeomkinds.h"
#include "kvrf_xpick_circ_arc.h"
#include "kvrf_xpick_ellipse.h"
#include "kvrf_xpick_op_polyline.h"
#include "kvrf_xpick_point.h"
#include "kvrf_xpick_polyline.h"
#include "kvrf_xpick_spline.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// Holds one instance of each protocol; the table rows point at these members, so rows must not
// outlive the fixture.
class WirePicks : public KvGrefWireFixture {
protected:
    // The requested type defaults to kRfAny; tests pass another one to show that it does not
    // change the outcome.
    static KvRfPickObj pickOn(KvDbObjectId entity, KvRfRefType type = kRfAny) {
        KvRfPickObj pick;
        pick.entity() = DbRef(entity);
        pick.setRefType(type);
        return pick;
    }
    // A row of the pick table: the protocol, an entity it serves, the kind it makes, the
    // engine reference class and the resolver class it binds (and that class's size).
    struct Row {
        const char* name;
        const KvRfXPick* xpick;
        // A maker rather than an id, so the entity is created only when a test calls it, after the
        // fixture is set up.
        std::function<KvDbObjectId()> entity;
        KvRfRefType kind;
        // Kept as a pointer to the static desc function, so the class descriptor is looked up when
        // the test compares it, not when the table is built.
        KvRxClass* (*refClass)();
        KvRxClass* (*resClass)();
        std::size_t resSize;
    };
    // Circle and arc share one protocol, as do the 2-D and 3-D polylines, so eight rows cover six
    // protocols. The three polyline rows expect the same kind and reference class and are told
    // apart by the resolver class.
    std::vector<Row> rows() const {
        return {
            {"circle", &mArcPick,
             [] {
                 return korvsim::makeCircle({0, 0, 0}, 1.0);
             },
             kRfArc, &KvRfCircArc::desc, &KvDbCircArcRes::desc, sizeof(KvDbCircArcRes)},
            {"arc", &mArcPick,
             [] {
                 return korvsim::makeArc({0, 0, 0}, 1.0, 0.0, 1.0);
             },
             kRfArc, &KvRfCircArc::desc, &KvDbCircArcRes::desc, sizeof(KvDbCircArcRes)},
            {"point", &mPointPick,
             [] {
                 return korvsim::makePoint({1, 2, 3});
             },
             kRfPoint, &KvRfPoint::desc, &KvDbPointRes::desc, sizeof(KvDbPointRes)},
            {"ellipse", &mEllipsePick,
             [] {
                 return korvsim::makeEllipse({0, 0, 0}, KvGeVector3d::kZAxis, {2, 0, 0}, 0.5);
             },
             kRfEllipse, &KvRfEllipse::desc, &KvDbEllipseRes::desc, sizeof(KvDbEllipseRes)},
            {"spline", &mSplinePick,
             [] {
                 return korvsim::makeSpline(3, {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}});
             },
             kRfSplineCurve, &KvRfSplineCrv::desc, &KvDbNurbCurveRes::desc,
             sizeof(KvDbNurbCurveRes)},
            {"2d polyline", &mPolylinePick,
             [] {
                 return korvsim::make2dPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
             },
             kRfPolyline, &KvRfPolyline::desc, &KvDbPolylineRes::desc, sizeof(KvDbPolylineRes)},
            {"3d polyline", &mPolylinePick,
             [] {
                 return korvsim::make3dPolyline({{0, 0, 0}, {1, 0, 1}, {1, 1, 2}});
             },
             kRfPolyline, &KvRfPolyline::desc, &KvDbPolylineRes::desc, sizeof(KvDbPolylineRes)},
            {"lightweight polyline", &mOpPolylinePick,
             [] {
                 return korvsim::makeLwPolyline({{0, 0}, {1, 0}, {1, 1}}, {0, 1, 0});
             },
             kRfPolyline, &KvRfPolyline::desc, &KvDbOpPolylineRes::desc, sizeof(KvDbOpPolylineRes)},
        };
    }
    static uint32_t nextHandle() { return korvsim::makePoint({0, 0, 0}).handle() + 1; }

    KvRfXPickCircArc mArcPick;
    KvRfXPickPoint mPointPick;
    KvRfXPickEllipse mEllipsePick;
    KvRfXPickSpline mSplinePick;
    KvRfXPickPolyline mPolylinePick;
    KvRfXPickOpPolyline mOpPolylinePick;
};

TEST_F(WirePicks, APickMakesAReferenceOfItsKindWhateverTheRequestedType) {
    for (const Row& row : rows()) {
        // One entity serves the whole inner loop, so each pass picks the same object and differs
        // only in the requested type.
        const KvDbObjectId entity = row.entity();
        for (int t = kRfAny; t <= kRfVector; ++t) {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(t));
            // No row makes a kRfTorus, so a setRef that forgot to write the type would fail the
            // comparison below.
            KvRfRefType type = kRfTorus;
            KvRfGeom* made = nullptr;
            const KvMe::Status st =
                row.xpick->setRef(pickOn(entity, static_cast<KvRfRefType>(t)), type, made);
            // Ownership is taken before the first assertion, because ASSERT_EQ leaves the test at
            // once and the reference is the caller's even on failure.
            std::unique_ptr<KvRfGeom> geom(made);
            ASSERT_EQ(st, KvMe::eOk);
            EXPECT_EQ(type, row.kind);
            ASSERT_NE(geom, nullptr);
            // isA gives the exact class, so a reference of a base class such as a plain KvRfGeom
            // would not pass.
            EXPECT_EQ(geom->isA(), row.refClass());
            KvDbObject* res = geom->resolver().object();
            ASSERT_NE(res, nullptr);
            EXPECT_EQ(res->isA(), row.resClass());
            // The resolver must point back at the picked entity, not merely be of the right class.
            EXPECT_EQ(KvDbGeomRes::cast(res)->target().objectId(), entity);
        }
    }
}

TEST_F(WirePicks, TheOtherFormsOfEveryProtocol) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        const KvDbObjectId entity = row.entity();
        KvRfRefType type = kRfTorus;
        KvRfGeom* untouched = nullptr;
        // The outputs start at kRfTorus and null, so the two checks that follow show that the
        // refused call wrote neither.
        EXPECT_EQ(row.xpick->setRef(pickOn(entity), pickOn(entity), type, untouched),
                  KvMe::eNotSupported);
        EXPECT_EQ(type, kRfTorus);
        EXPECT_EQ(untouched, nullptr);

        // Re-pointing binds the caller's reference, whatever was requested.
        KvRfGeom geom;
        // The plain KvRfGeom has no kind of its own, and a torus is requested from entities that
        // are not one; the resolver class still follows the entity.
        ASSERT_EQ(row.xpick->setRef(pickOn(entity, kRfTorus), &geom), KvMe::eOk);
        ASSERT_NE(geom.resolver().object(), nullptr);
        EXPECT_EQ(geom.resolver().object()->isA(), row.resClass());

        // A failed make leaves the new reference with the caller, unbound.
        kvgref_test::failNextAllocation(
            row.resClass() == KvDbPointRes::desc() ? sizeof(KvDbPointRes) : sizeof(KvDbCircArcRes));
        KvRfGeom* made = nullptr;
        EXPECT_EQ(row.xpick->setRef(pickOn(entity), type, made), KvMe::eOutOfMemory);
        std::unique_ptr<KvRfGeom> unbound(made);
        // newReference returns eOutOfMemory both when the reference cannot be allocated and when
        // make reports it. The non-null pointer shows that this is the second case.
        ASSERT_NE(unbound, nullptr);
        EXPECT_FALSE(unbound->isBound());
    }
}

TEST_F(WirePicks, APointOnTheInnermostEntityOfAPath) {
    korvsim::makeBlock("PART");
    const KvDbObjectId circle = korvsim::makeCircle({1, 0, 0}, 2.0, KvGeVector3d::kZAxis, "PART");
    const KvDbObjectId arc =
        korvsim::makeArc({0, 0, 0}, 1.0, 1.5707963267948966, 3.0, KvGeVector3d::kZAxis);
    const KvDbObjectId point = korvsim::makePoint({1, 2, 3});
    const KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    const KvDbObjectId insert = korvsim::makeBlockReference("PART", {10, 0, 0});
    // The path runs from the outside in, the block reference first and the circle last, and
    // PathEntity opens only the last id.
    KvDbObjectIdArray throughInsert;
    throughInsert.append(insert);
    throughInsert.append(circle);

    KvGePoint3d p(7, 7, 7);
    ASSERT_EQ(mArcPick.getPointOnEntity(KvDbFullSubentPath(throughInsert, KvDbSubentId()), p),
              KvMe::eOk);
    // Centre (1, 0, 0) plus radius 2 along x gives (3, 0, 0). The insert's offset of 10 is not
    // added; with it the point would be (13, 0, 0).
    EXPECT_TRUE(kvgrefNear(p, {3, 0, 0})) << "the circle's own start point, in its block";
    ASSERT_EQ(mArcPick.getPointOnEntity(KvDbFullSubentPath(arc, KvDbSubentId()), p), KvMe::eOk);
    // The arc starts at a quarter turn, 1.5708 radians, so with radius 1 about the origin its
    // start is (0, 1, 0).
    EXPECT_TRUE(kvgrefNear(p, {0, 1, 0}));
    ASSERT_EQ(mPointPick.getPointOnEntity(KvDbFullSubentPath(point, KvDbSubentId()), p), KvMe::eOk);
    EXPECT_EQ(p, KvGePoint3d(1, 2, 3));
    const KvDbObjectId ellipse =
        korvsim::makeEllipse({1, 0, 0}, KvGeVector3d::kZAxis, {0, 2, 0}, 0.5);
    ASSERT_EQ(mEllipsePick.getPointOnEntity(KvDbFullSubentPath(ellipse, KvDbSubentId()), p),
              KvMe::eOk);
    // The start lies at the end of the major axis: centre (1, 0, 0) plus (0, 2, 0).
    EXPECT_TRUE(kvgrefNear(p, {1, 2, 0}));
    const KvDbObjectId spline = korvsim::makeSpline(2, {{5, 0, 0}, {6, 1, 0}, {7, 0, 0}});
    ASSERT_EQ(mSplinePick.getPointOnEntity(KvDbFullSubentPath(spline, KvDbSubentId()), p),
              KvMe::eOk);
    EXPECT_TRUE(kvgrefNear(p, {5, 0, 0}));
    EXPECT_EQ(mSplinePick.getPointOnEntity(KvDbFullSubentPath(ellipse, KvDbSubentId()), p),
              KvMe::eWrongKind);
    for (KvDbObjectId polyline : {korvsim::make2dPolyline({{4, 4, 0}, {5, 4, 0}}, {}, true),
                                  korvsim::make3dPolyline({{4, 4, 4}, {5, 4, 0}})}) {
        ASSERT_EQ(mPolylinePick.getPointOnEntity(KvDbFullSubentPath(polyline, KvDbSubentId()), p),
                  KvMe::eOk);
        // Passing p.z as the expected z leaves only x and y compared, since the two polylines are
        // given different heights, 0 and 4, for their first vertex.
        EXPECT_TRUE(kvgrefNear(p, {4, 4, p.z}));
    }
    EXPECT_EQ(mPolylinePick.getPointOnEntity(KvDbFullSubentPath(spline, KvDbSubentId()), p),
              KvMe::eWrongKind);
    const KvDbObjectId lw = korvsim::makeLwPolyline({{3, 1}, {4, 1}, {4, 2}}, {}, true, 2.0);
    ASSERT_EQ(mOpPolylinePick.getPointOnEntity(KvDbFullSubentPath(lw, KvDbSubentId()), p),
              KvMe::eOk);
    // The expected z of 2 comes from the last argument of makeLwPolyline, as its vertices carry
    // only x and y.
    EXPECT_TRUE(kvgrefNear(p, {3, 1, 2})) << "vertex 0 of a closed one";
    EXPECT_EQ(mPolylinePick.getPointOnEntity(KvDbFullSubentPath(lw, KvDbSubentId()), p),
              KvMe::eWrongKind);

    // Reset to a value that none of these entities would give, so the comparison after the two
    // refusals shows that neither wrote to the point.
    p = KvGePoint3d(7, 7, 7);
    EXPECT_EQ(mArcPick.getPointOnEntity(KvDbFullSubentPath(line, KvDbSubentId()), p),
              KvMe::eWrongKind);
    EXPECT_EQ(mPointPick.getPointOnEntity(KvDbFullSubentPath(circle, KvDbSubentId()), p),
              KvMe::eWrongKind);
    EXPECT_EQ(p, KvGePoint3d(7, 7, 7));
    // With no ids, lastId returns a default KvDbObjectId, which opens nothing, so the status is
    // eFailure before any cast is tried.
    EXPECT_EQ(mPointPick.getPointOnEntity(KvDbFullSubentPath(), p), KvMe::eFailure);
}

} // namespace
