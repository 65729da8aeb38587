#include "kvdb_point_res.h"

#include "kvgref_wire_fixture.h"
#include "kvrf_curve_states.h"

#include <memory>
#include <vector>

namespace {

class PointResolver : public KvGrefWireFixture {
protected:
    static KvGePoint3d held(KvDbPointRes* res) {
        return static_cast<const KvRfPointState*>(res->getState())->point();
    }
};

TEST_F(PointResolver, APointInsideAMovedBlockReferenceIsReadPlaced) {
    korvsim::makeBlock("PART");
    KvDbObjectId p = korvsim::makePoint({1, 2, 3}, "PART");
    KvDbPointRes* res = make<KvDbPointRes>(p);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(held(res), KvGePoint3d::kOrigin) << "the first snapshot is at the origin";
    placeThrough(res, korvsim::makeBlockReference("PART", {10, 0, 0}));
    KvGePoint3d point;
    ASSERT_EQ(res->pointAr(point, nullptr), KvMe::eOk);
    EXPECT_TRUE(kvgrefNear(point, {11, 2, 3}));
    KvGeEntity3d* geometry = nullptr;
    ASSERT_EQ(res->geomObject(geometry, nullptr), KvMe::eOk);
    std::unique_ptr<KvGeEntity3d> owned(geometry);
    ASSERT_EQ(geometry->type(), KvGe::kPosition3d);
    EXPECT_TRUE(kvgrefNear(static_cast<KvGePosition3d*>(geometry)->point3d(), {11, 2, 3}));
    EXPECT_EQ(update(res), 1);
    EXPECT_TRUE(kvgrefNear(held(res), {11, 2, 3}));
    EXPECT_EQ(update(res), 0);

    DbRef__KvDbEntity entity;
    int count = 0, flag = 0;
    KvDbFullSubentPath* paths = nullptr;
    ASSERT_EQ(res->getEntity(entity, count, paths, flag), KvMe::eOk);
    std::unique_ptr<KvDbFullSubentPath[]> ownedPaths(paths);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(paths[0], KvDbFullSubentPath(p, KvDbSubentId()));
}

TEST_F(PointResolver, SetGeometryTakesOnlyPositions) {
    KvDbObjectId p = korvsim::makePoint({1, 1, 1});
    KvDbPointRes* res = make<KvDbPointRes>(p);
    update(res, 1);
    EXPECT_EQ(res->setGeometry(KvGeLineSeg3d({0, 0, 0}, {1, 0, 0}), nullptr), KvMe::eWrongKind);
    EXPECT_EQ(open<KvDbPoint>(p)->position(), KvGePoint3d(1, 1, 1));
    EXPECT_EQ(res->getState()->getChangedState(), 0);
    ASSERT_EQ(res->setGeometry(KvGePosition3d(4, 5, 6), nullptr), KvMe::eOk);
    EXPECT_EQ(open<KvDbPoint>(p)->position(), KvGePoint3d(4, 5, 6));
    EXPECT_EQ(res->getState()->getChangedState(), 1);
    int can = 0;
    EXPECT_EQ(res->canSetGeometry(can), KvMe::eOk);
    EXPECT_EQ(can, 1);

    KvDbPointRes* onLine = make<KvDbPointRes>(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    KvGePoint3d point;
    EXPECT_EQ(onLine->pointAr(point, nullptr), KvMe::eInvalidInput);
    EXPECT_EQ(onLine->setGeometry(KvGePosition3d(1, 0, 0), nullptr), KvMe::eFailure);
}

TEST_F(PointResolver, ReadBackOnlyAPointAtTheOriginIsUnchanged) {
    // Point snapshots file no coordinates: read back, the snapshot is at the origin.
    struct Case {
        KvGePoint3d at;
        int changed;
    };
    const std::vector<Case> cases = {{{3, 4, 0}, 1}, {{0, 0, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        KvDbPointRes* res = make<KvDbPointRes>(korvsim::makePoint(c.at));
        update(res, 1);
        KvDbPointRes* back = refiled(res);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(held(back), KvGePoint3d::kOrigin);
        const int changed = update(back);
        EXPECT_EQ(changed, c.changed);
    }
    EXPECT_EQ(KvDbPointRes::desc()->dxfName(), std::string("KVDBPOINTRES"));
}

TEST_F(PointResolver, AnErasedTargetGivesTargetDeleted) {
    KvDbObjectId p = korvsim::makePoint({1, 1, 1});
    KvDbPointRes* res = make<KvDbPointRes>(p);
    ASSERT_EQ(open<KvDbPoint>(p)->erase(), Korv::eOk);
    KvGePoint3d point;
    KvGeEntity3d* geometry = nullptr;
    DbRef__KvDbEntity entity;
    int count = 0, flag = 0;
    KvDbFullSubentPath* paths = nullptr;
    EXPECT_EQ(res->pointAr(point, nullptr), KvMe::eTargetDeleted);
    EXPECT_EQ(res->geomObject(geometry, nullptr), KvMe::eTargetDeleted);
    EXPECT_EQ(res->getEntity(entity, count, paths, flag), KvMe::eTargetDeleted);
    EXPECT_EQ(paths, nullptr);
}

} // namespace
