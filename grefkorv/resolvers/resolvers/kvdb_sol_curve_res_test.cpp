/*
 * Checks the edge resolvers against solids built by korvsim: a box with a hole, a tilted cut, a
 * loft and a cylinder inside a block. The tests create a reference of the matching kind, bind a
 * resolver to one edge and then query it directly, or change the solid and look at what the
 * resolver reports. Together they cover geometry, validity, filing, change notification, adjusters
 * and deep cloning. Resolvers are opened in the fixture's transaction, so tests that need them
 * closed end that transaction, keep the object ids and open the resolvers again afterwards.
 */
#include "kvdb_sol_curve_res.h"

#include "korvsim_solid.h"
#include "kvdbidmap.h"
#include "kvgref_solid_fixture.h"
#include "kvmeadjuster.h"
#include "kvmegeomkinds.h"
#include "kvmescope.h"
#include "kvrf_curve_states.h"
#include "kvrf_filter_reactor.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Shared set-up that binds a resolver to a named edge and keeps the reference objects alive for
// the length of a test.
class SolidEdgeResolver : public KvGrefSolidFixture {
protected:
    // A resolver of the edge bound to a new reference of Kind, open for write.
    template <class Res, class Kind> Res* make(const KvDbFullSubentPath& edge) {
        auto* geom = new Kind;
        // The vector takes ownership before Res::make runs, so the reference is freed with the
        // fixture even when making the resolver fails, and callers must not delete it.
        mGeoms.emplace_back(geom);
        const DbRef__KvDbEntity entity(edge.objectIds()[0]);
        // A failed expectation does not stop the function, which is why callers check the returned
        // pointer before using it.
        EXPECT_EQ(Res::make(kvdbCurDwg(), entity, edge, geom), KvMe::eOk);
        return open<Res>(geom->resolver().objectId());
    }
    std::vector<std::unique_ptr<KvRfGeom>> mGeoms;
};

TEST_F(SolidEdgeResolver, AFullCircleHasNoEndPointsButGivesItsCircle) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    auto* res = make<KvDbSolCircArcRes, KvRfCircArc>(path(solid, "edge", "circle"));
    ASSERT_NE(res, nullptr);
    // The odd, differing values are markers: if endPoints wrote to either point before returning
    // eNoEndPoints, the comparisons below would show it.
    KvGePoint3d start(7, 7, 7), end(8, 8, 8);
    EXPECT_EQ(res->endPoints(start, end, nullptr, nullptr), KvMe::eNoEndPoints);
    EXPECT_EQ(start, KvGePoint3d(7, 7, 7));
    EXPECT_EQ(end, KvGePoint3d(8, 8, 8));
    KvGeCircArc3d arc;
    ASSERT_EQ(res->arc(arc, nullptr), KvMe::eOk);
    // The expected circle follows from the default box, whose hole has radius 2 and is centred at
    // x = 5, y = 5.
    EXPECT_NEAR(arc.radius(), 2.0, 1e-9);
    EXPECT_NEAR(arc.center().x, 5.0, 1e-9);
    EXPECT_NEAR(arc.center().y, 5.0, 1e-9);
    KvRfStateObj* state = nullptr;
    ASSERT_EQ(res->getCurrentState(state), KvMe::eOk);
    // The snapshot belongs to the caller, so it is wrapped at once and freed even if a later check
    // fails.
    std::unique_ptr<KvRfStateObj> owned(state);
    EXPECT_EQ(state->isA(), KvRfCircArcState::desc());
}

TEST_F(SolidEdgeResolver, AStraightEdgeGivesItsEndsLineAndOnePath) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    const KvDbFullSubentPath edge = path(solid, "edge", "line");
    auto* res = make<KvDbSolLinEdgRes, KvRfLine>(edge);
    ASSERT_NE(res, nullptr);
    KvGePoint3d s, e;
    ASSERT_EQ(res->endPoints(s, e, nullptr, nullptr), KvMe::eOk);
    EXPECT_NEAR(s.distanceTo(e), 10.0, 1e-9);
    KvGeLine3d line;
    ASSERT_EQ(res->lineAr(line, nullptr), KvMe::eOk);
    // The line is unbounded, so the test asks only that both ends lie on it, not that it starts or
    // stops there.
    EXPECT_TRUE(line.isOn(s));
    EXPECT_TRUE(line.isOn(e));

    DbRef__KvDbEntity entity;
    int count = 0, flag = 0;
    KvDbFullSubentPath* paths = nullptr;
    ASSERT_EQ(res->getEntity(entity, count, paths, flag), KvMe::eOk);
    // The paths come back as an array the caller owns, hence the array form of unique_ptr.
    std::unique_ptr<KvDbFullSubentPath[]> owned(paths);
    EXPECT_EQ(entity.objectId(), solid);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(paths[0] == edge);
}

TEST_F(SolidEdgeResolver, AnEdgeOfAnotherKindOrAnErasedSolidIsNotValid) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    // A line resolver named on a circle.
    auto* wrong = make<KvDbSolLinEdgRes, KvRfLine>(path(solid, "edge", "circle"));
    // Making the resolver succeeds although the edge is a circle; the mismatch shows only when
    // isValid looks the edge up.
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->isValid(nullptr), KvMe::eWrongKind);
    auto* res = make<KvDbSolCircArcRes, KvRfCircArc>(path(solid, "edge", "circle"));
    EXPECT_EQ(res->isValid(nullptr), KvMe::eOk);
    ASSERT_EQ(open<KvDbObject>(solid)->erase(), Korv::eOk);
    // An edge answers eFailure where a face answers eTargetDeleted.
    EXPECT_EQ(res->isValid(nullptr), KvMe::eFailure);
    KvGeCircArc3d arc;
    // Same erased solid, different code: isValid folds a target that will not open into eFailure,
    // while arc passes on the status of the lookup.
    EXPECT_EQ(res->arc(arc, nullptr), KvMe::eTargetDeleted);
}

TEST_F(SolidEdgeResolver, AnEllipseEdgeGivesItsEllipse) {
    KvDbObjectId cut = korvsim::makeTiltedCut();
    auto* ell = make<KvDbSolEllipEdgeRes, KvRfEllipse>(path(cut, "edge", "ellipse"));
    ASSERT_NE(ell, nullptr);
    KvGeEllipArc3d e;
    ASSERT_EQ(ell->ellipse(e, nullptr), KvMe::eOk);
    // The tilted plane leaves the minor radius at the cylinder's 2 and stretches the major one to
    // 2 / cos 30° = 2 / 0.8660, about 2.3094.
    EXPECT_NEAR(e.minorRadius(), 2.0, 1e-7);
    EXPECT_NEAR(e.majorRadius(), 2.0 / std::cos(M_PI / 6), 1e-7);
}

// The loft is a case of its own: the modeller's lofting leaks inside Open CASCADE.
TEST_F(SolidEdgeResolver, ASplineEdgeGivesItsCurve) {
    KvDbObjectId loft = korvsim::makeLoftedSolid();
    auto* sp = make<KvDbSolSplineEdgeRes, KvRfSplineCrv>(path(loft, "edge", "spline"));
    ASSERT_NE(sp, nullptr);
    KvGeNurbCurve3d curve;
    ASSERT_EQ(sp->spline(curve, nullptr), KvMe::eOk);
    EXPECT_GT(curve.numControlPoints(), 0);
    KvGeEntity3d* g = nullptr;
    // geomObject reaches the curve through the library rather than through spline, so the kind is
    // checked separately for this route.
    ASSERT_EQ(sp->geomObject(g, nullptr), KvMe::eOk);
    std::unique_ptr<KvGeEntity3d> owned(g);
    EXPECT_TRUE(g->isKindOf(KvGe::kNurbCurve3d));
}

// Whether the change counter is read: a drawing file of build 1 leaves it, any other filer or a
// build of 2 reads it.
TEST_F(SolidEdgeResolver, TheChangeCounterIsReadByTheTable) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    auto* res = make<KvDbSolLinEdgRes, KvRfLine>(path(solid, "edge", "line"));
    ASSERT_NE(res, nullptr);
    // The counter must not be 0 here, or a counter that was read could not be told from one that
    // was skipped, since the skipped case expects 0.
    ASSERT_GT(res->numChanges(), 0u);
    struct Case {
        int filerType;
        uint16_t build;
        bool read;
    };
    const Case cases[] = {
        {KvDb::kFileFiler, 1, false},
        {KvDb::kFileFiler, 2, true},
        {KvDb::kUndoFiler, 1, true},
        {KvDb::kDeepCloneFiler, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "filer " << c.filerType << " build " << c.build);
        // Set before writing, so the same build is in force when the fields go out and when they
        // come back.
        masterOfBuild(c.build);
        KvDbTapeFiler tape(c.filerType);
        ASSERT_EQ(res->dwgOutFields(&tape), Korv::eOk);
        // The counter is the last item on the tape in each case, even for the drawing file of
        // build 1 that will not read it.
        EXPECT_EQ(tape.itemType(tape.size() - 1), KvDbTapeFiler::Item::kUInt32);
        tape.rewind();
        // A fresh object is filled in, so the values compared below can only have come from the
        // tape.
        std::unique_ptr<KvRxObject> made(KvDbSolLinEdgRes::desc()->create());
        auto* back = KvDbSolLinEdgRes::cast(made.get());
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->dwgInFields(&tape), Korv::eOk);
        EXPECT_EQ(back->subentId(), res->subentId());
        EXPECT_EQ(back->numChanges(), c.read ? res->numChanges() : 0u);
        // A skipped counter leaves the reader one item short of the end: on a tape of 10 items it
        // would stop at 9 instead of 10.
        EXPECT_EQ(tape.readPosition(), c.read ? tape.size() : tape.size() - 1);
    }
}

// The hole moves: the solid's edges around the hole change, the outer ones do not; only a real
// change of its own edge reaches the client.
TEST_F(SolidEdgeResolver, OnlyARealChangeOfTheEdgePassesTheFilter) {
    // The two boxes differ only in the x of the hole, 5 against 3, so giving the first solid the
    // body of the second moves the circle and leaves the chosen straight edge as it was.
    KvDbObjectId solid = korvsim::makeBoxWithHole(5, 5);
    KvDbObjectId moved = korvsim::makeBoxWithHole(3, 5);
    auto* circle = make<KvDbSolCircArcRes, KvRfCircArc>(path(solid, "edge", "circle"));
    auto* line = make<KvDbSolLinEdgRes, KvRfLine>(path(solid, "edge", "line"));
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(line, nullptr);
    KvGrefCountingReactor onCircle, onLine;
    ASSERT_EQ(circle->attachReactor(&onCircle, nullptr), KvMe::eOk);
    ASSERT_EQ(line->attachReactor(&onLine, nullptr), KvMe::eOk);
    ASSERT_NE(circle->filterReactor(), nullptr);
    KvRfReactor* client = nullptr;
    ASSERT_EQ(circle->getReactor(client), KvMe::eOk);
    EXPECT_EQ(client, &onCircle);
    // The filter stands on the solid in the client's place.
    const std::vector<KvRfReactor*> onSolid = KvMeNotificationMgr::manager()->reactors(solid);
    // One reactor for the circle and one for the line, both on the same solid.
    EXPECT_EQ(onSolid.size(), 2u);
    EXPECT_EQ(std::count(onSolid.begin(), onSolid.end(), &onCircle), 0);
    // The pointers belong to the transaction about to be closed, so the ids are saved for opening
    // the resolvers again.
    const KvDbObjectId circleId = circle->objectId(), lineId = line->objectId();
    transactions()->closeTransaction();

    KvDb3dSolid* from = nullptr;
    ASSERT_EQ(kvdbOpenObject(from, moved, KvDb::kForRead), Korv::eOk);
    // The body is copied while its solid is open; the copy is then given to the other solid,
    // leaving the source with its own.
    BODY* copy = from->body()->copy();
    from->close();
    KvDb3dSolid* to = nullptr;
    ASSERT_EQ(kvdbOpenObject(to, solid, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(to->setBody(copy), Korv::eOk);
    to->close();

    // Both resolvers watch the solid that was modified, but only the circle's client hears of it,
    // and just once.
    EXPECT_EQ(onCircle.modifiedCalls, 1);
    EXPECT_EQ(onLine.modifiedCalls, 0);
    EXPECT_EQ(onCircle.deletedCalls + onLine.deletedCalls, 0);
    transactions()->openTransaction();
    circle = open<KvDbSolCircArcRes>(circleId);
    KvGeCircArc3d arc;
    ASSERT_EQ(circle->arc(arc, nullptr), KvMe::eOk);
    EXPECT_NEAR(arc.center().x, 3.0, 1e-9);
    EXPECT_EQ(circle->getState()->getChangedState(), 1);

    ASSERT_EQ(circle->detachReactor(), KvMe::eOk);
    EXPECT_EQ(circle->filterReactor(), nullptr);
    // Loaded with a non-null pointer on purpose, so the null seen afterwards proves that
    // getReactor cleared it.
    client = &onLine;
    circle->getReactor(client);
    EXPECT_EQ(client, nullptr);
    // Detaching a second time is accepted and must not disturb the line's reactor, which is the
    // one still counted on the solid.
    EXPECT_EQ(circle->detachReactor(), KvMe::eOk);
    EXPECT_EQ(KvMeNotificationMgr::manager()->reactors(solid).size(), 1u);
    ASSERT_EQ(open<KvDbSolLinEdgRes>(lineId)->detachReactor(), KvMe::eOk);
    EXPECT_TRUE(KvMeNotificationMgr::manager()->reactors(solid).empty());
}

// Seen through a block reference, the curved edges move with it; the straight edge's ends too.
TEST_F(SolidEdgeResolver, AnAdjusterMovesTheEdges) {
    korvsim::makeBlock("PART");
    KvDbObjectId cylinder = korvsim::makeCylinder({0, 0, 0}, 2, 5, KvGeVector3d::kZAxis, "PART");
    ASSERT_FALSE(cylinder.isNull());
    KvDbObjectId insert = korvsim::makeBlockReference("PART", {10, 0, 0});
    auto* res = make<KvDbSolCircArcRes, KvRfCircArc>(path(cylinder, "edge", "circle"));
    ASSERT_NE(res, nullptr);
    KvGeCircArc3d before;
    // Taken before an adjuster is attached, as the reference position for the move.
    ASSERT_EQ(res->arc(before, nullptr), KvMe::eOk);
    KvDbObjectIdArray inserts;
    inserts.append(insert);
    KvDbObjectId adjuster;
    ASSERT_EQ(KvRfInsAdjusterMgr::activeManager()->addAdjuster(res->objectId(), inserts, adjuster),
              KvMe::eOk);
    DbRef__KvRfInsAdjuster ref(adjuster);
    // The adjuster was created for this resolver's id above; the arc is read again only after it
    // has also been attached.
    ASSERT_EQ(res->attachAdjuster(ref), KvMe::eOk);
    KvGeCircArc3d after;
    ASSERT_EQ(res->arc(after, nullptr), KvMe::eOk);
    // The centre has to shift by exactly the insertion offset (10, 0, 0), while the radius stays
    // at 2 because the reference is only moved.
    EXPECT_TRUE(after.center().isEqualTo(before.center() + KvGeVector3d(10, 0, 0)));
    EXPECT_NEAR(after.radius(), 2.0, 1e-9);
    KvGeEntity3d* g = nullptr;
    ASSERT_EQ(res->geomObject(g, nullptr), KvMe::eOk);
    std::unique_ptr<KvGeEntity3d> owned(g);
    ASSERT_TRUE(g->isKindOf(KvGe::kCircArc3d));
    // geomObject and arc take different routes to the circle, so this guards against the adjuster
    // being applied in one and not the other. The kind check above makes the static_cast valid.
    EXPECT_TRUE(static_cast<KvGeCircArc3d*>(g)->center().isEqualTo(after.center()));
}

TEST_F(SolidEdgeResolver, ADeepCloneNamesTheSameEdge) {
    KvDbObjectId solid = korvsim::makeBoxWithHole();
    auto* res = make<KvDbSolCircArcRes, KvRfCircArc>(path(solid, "edge", "circle"));
    const KvDbObjectId id = res->objectId();
    const KvDbSubentId sub = res->subentId();
    // Cloning runs with the resolver closed, which is why its id and subentity id were copied out
    // first.
    transactions()->closeTransaction();
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcCopy);
    KvDbObjectIdArray ids;
    ids.append(id);
    ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, KvMeScope::scope(), map), Korv::eOk);
    transactions()->openTransaction();
    // The pair starts with a null value; compute looks up the source id in the mapping and fills
    // in the clone's id.
    KvDbIdPair pair(id, KvDbObjectId(), false);
    ASSERT_TRUE(map.compute(pair));
    auto* clone = open<KvDbSolCircArcRes>(pair.value());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->subentId(), sub);
    // Only the resolver was listed for cloning, so the clone still points at the original solid
    // and names the same edge there.
    EXPECT_EQ(clone->target().objectId(), solid);
    EXPECT_EQ(clone->isValid(nullptr), KvMe::eOk);
}

} // namespace
