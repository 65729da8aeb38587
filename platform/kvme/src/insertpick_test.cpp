#include "korvsim.h"
#include "kvdb.h"
#include "kvmeadjuster.h"
#include "kvmegeom.h"
#include "kvmeinsertpick.h"
#include "kvmeresobject.h"
#include "kvmeservice.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine_insert_pick_test {

// A resolver that keeps the adjuster it is given and counts the refreshes asked of it.
class InsertPickRes : public KvDbResObject {
public:
    KVDB_DECLARE_MEMBERS(InsertPickRes);
    DbRef__KvRfInsAdjuster adjuster;
    int refreshed = 0;
};

KVDB_DEFINE_MEMBERS(
    InsertPickRes, KvDbResObject, "KVINSERTPICKRES",
    +[]() -> KvRxObject* { return new InsertPickRes; })

// Its resolver protocol; attachAdjuster answers refuse while set.
class InsertPickXGeom : public KvRfXGeom {
public:
    KvMe::Status refuse = KvMe::eOk;
    KvMe::Status attachAdjuster(KvRxObject* obj, DbRef__KvRfInsAdjuster& adjuster) override {
        if (refuse != KvMe::eOk)
            return refuse;
        static_cast<InsertPickRes*>(obj)->adjuster = adjuster;
        return KvMe::eOk;
    }
    KvMe::Status objectHasChanged(KvRxObject* obj, int& changed, int, KvRfContext*) override {
        ++static_cast<InsertPickRes*>(obj)->refreshed;
        changed = 0;
        return KvMe::eOk;
    }
    KvMe::Status removeResolver(KvRxObject* obj, int) override {
        return static_cast<KvMe::Status>(static_cast<InsertPickRes*>(obj)->erase());
    }
};

// The pick protocol of lines: a new reference bound to a new resolver, and a fixed point.
class InsertPickLine : public KvRfXPick {
public:
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type,
                        KvRfGeom*& geom) const override {
        type = kRfLine;
        geom = new KvRfGeom;
        return setRef(pick, geom);
    }
    KvMe::Status setRef(const KvRfPickObj&, KvRfGeom* geom) const override {
        auto* res = new InsertPickRes;
        if (!res->addToDatabase(0)) {
            delete res;
            return KvMe::eFailure;
        }
        return geom->setResolver(DbRef(res->objectId()));
    }
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath&, KvGePoint3d& point) const override {
        point.set(1, 2, 3);
        return KvMe::eOk;
    }
};

} // namespace engine_insert_pick_test

namespace {

using engine_insert_pick_test::InsertPickLine;
using engine_insert_pick_test::InsertPickRes;
using engine_insert_pick_test::InsertPickXGeom;

class InsertPick : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        delete InsertPickRes::desc()->addX(KvRfXGeom::desc(), &mXGeom);
        delete KvDbLine::desc()->addX(KvRfXPick::desc(), &mLinePick);
        korvsim::makeBlock("INNER");
        korvsim::makeBlock("OUTER");
        mLine = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "INNER");
        mInner = korvsim::makeBlockReference("INNER", {5, 0, 0}, KvGeScale3d(), 0.0,
                                             KvGeVector3d::kZAxis, "OUTER");
        mOuter = korvsim::makeBlockReference("OUTER", {9, 0, 0});
        mPick.entity() = DbRef(mLine);
        mPick.inserts().append(DbRef(mInner));
        mPick.inserts().append(DbRef(mOuter));
    }
    void TearDown() override {
        InsertPickRes::desc()->delX(KvRfXGeom::desc());
        KvDbLine::desc()->delX(KvRfXPick::desc());
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    static const KvRfXPick* protocol() {
        return static_cast<const KvRfXPick*>(KvDbBlockReference::desc()->queryX(KvRfXPick::desc()));
    }

    InsertPickXGeom mXGeom;
    InsertPickLine mLinePick;
    KvDbObjectId mLine, mInner, mOuter;
    KvRfPickObj mPick;
};

TEST_F(InsertPick, TheEngineCarriesItsOwnProtocolOnBlockReferences) {
    ASSERT_NE(protocol(), nullptr);
    EXPECT_EQ(protocol(), KvRfXPickInsert::instance());
    korvsim::fullReset();
    kvmesim::reset();
    EXPECT_EQ(protocol(), KvRfXPickInsert::instance()) << "again on the class made anew";
}

TEST_F(InsertPick, TheEntitysProtocolMakesTheReferenceAndTheResolverIsPlaced) {
    KvRfRefType type = kRfAny;
    KvRfGeom* made = nullptr;
    ASSERT_EQ(protocol()->setRef(mPick, type, made), KvMe::eOk);
    std::unique_ptr<KvRfGeom> geom(made);
    EXPECT_EQ(type, kRfLine);
    ASSERT_TRUE(geom->isBound());
    InsertPickRes* res = nullptr;
    ASSERT_EQ(kvdbOpenObject(res, geom->resolver().objectId(), KvDb::kForRead), Korv::eOk);
    DbRef__KvRfInsAdjuster adjuster = res->adjuster;
    EXPECT_EQ(res->refreshed, 1) << "the snapshot is taken again as placed";
    res->close();
    KvRfInsAdjuster* adj = nullptr;
    ASSERT_EQ(kvdbOpenObject(adj, adjuster.objectId(), KvDb::kForRead), Korv::eOk);
    KvDbObjectIdArray path;
    path.append(mInner);
    path.append(mOuter);
    EXPECT_EQ(adj->inserts(), path);
    ASSERT_EQ(adj->resolvers().length(), 1);
    EXPECT_EQ(adj->resolvers()[0], geom->resolver().objectId());
    adj->close();

    // The re-pointing form places the reference's new resolver too.
    KvRfGeom again;
    ASSERT_EQ(protocol()->setRef(mPick, &again), KvMe::eOk);
    ASSERT_NE(again.resolver(), geom->resolver());
    ASSERT_EQ(kvdbOpenObject(res, again.resolver().objectId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(res->adjuster, adjuster) << "the same path shares the adjuster";
    res->close();
}

TEST_F(InsertPick, PicksThatDoNotLeadToTheEntityAreRefused) {
    struct Case {
        const char* name;
        void (*change)(KvRfPickObj& pick, KvDbObjectId inner, KvDbObjectId outer);
        KvMe::Status expected;
    };
    const Case cases[] = {
        {"no inserts", [](KvRfPickObj& p, KvDbObjectId, KvDbObjectId) { p.inserts() = {}; },
         KvMe::eWrongKind},
        {"outer first",
         [](KvRfPickObj& p, KvDbObjectId inner, KvDbObjectId outer) {
             p.inserts() = {};
             p.inserts().append(DbRef(outer));
             p.inserts().append(DbRef(inner));
         },
         KvMe::eInvalidInput},
        {"the line as an insert",
         [](KvRfPickObj& p, KvDbObjectId, KvDbObjectId) { p.inserts().append(p.entity()); },
         KvMe::eInvalidInput},
        {"a block reference picked as the entity",
         [](KvRfPickObj& p, KvDbObjectId inner, KvDbObjectId outer) {
             p.entity() = DbRef(inner);
             p.inserts() = {};
             p.inserts().append(DbRef(outer));
         },
         KvMe::eWrongKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvRfPickObj pick = mPick;
        c.change(pick, mInner, mOuter);
        KvRfRefType type = kRfAny;
        KvRfGeom* geom = nullptr;
        EXPECT_EQ(protocol()->setRef(pick, type, geom), c.expected);
        EXPECT_EQ(geom, nullptr);
    }
    KvDbObjectIdArray path;
    path.append(mInner);
    path.append(mOuter);
    EXPECT_TRUE(KvRfInsAdjusterMgr::activeManager()->findAdjuster(path).isNull());

    // A circle in the block: its class has no pick protocol.
    KvRfPickObj circle = mPick;
    circle.entity() = DbRef(korvsim::makeCircle({0, 0, 0}, 1.0, KvGeVector3d::kZAxis, "INNER"));
    KvRfRefType type = kRfAny;
    KvRfGeom* geom = nullptr;
    EXPECT_EQ(protocol()->setRef(circle, type, geom), KvMe::eNoPickProtocol);
}

TEST_F(InsertPick, AResolverThatRefusesItsAdjusterIsRemoved) {
    mXGeom.refuse = KvMe::eFailure;
    KvRfRefType type = kRfAny;
    KvRfGeom* made = nullptr;
    EXPECT_EQ(protocol()->setRef(mPick, type, made), KvMe::eFailure);
    std::unique_ptr<KvRfGeom> geom(made);
    ASSERT_NE(geom, nullptr) << "the reference is the caller's whatever the status";
    EXPECT_TRUE(geom->resolver().objectId().isErased());
    KvDbObjectIdArray path;
    path.append(mInner);
    path.append(mOuter);
    KvDbObjectId adjuster = KvRfInsAdjusterMgr::activeManager()->findAdjuster(path);
    EXPECT_TRUE(adjuster.isNull() || adjuster.isErased()) << "no adjuster left for it";
}

TEST_F(InsertPick, APointOnTheEntityComesFromItsOwnProtocol) {
    KvDbObjectIdArray ids;
    ids.append(mOuter);
    ids.append(mInner);
    ids.append(mLine);
    KvGePoint3d point;
    ASSERT_EQ(protocol()->getPointOnEntity(KvDbFullSubentPath(ids, KvDbSubentId()), point),
              KvMe::eOk);
    EXPECT_EQ(point, KvGePoint3d(1, 2, 3));
    EXPECT_EQ(protocol()->getPointOnEntity(KvDbFullSubentPath(), point), KvMe::eFailure);
}

} // namespace

namespace {

TEST_F(InsertPick, AdjustersAndInsertsHeldByATransactionAreStillReached) {
    KvRfRefType type = kRfAny;
    KvRfGeom* made = nullptr;
    ASSERT_EQ(protocol()->setRef(mPick, type, made), KvMe::eOk);
    std::unique_ptr<KvRfGeom> geom(made);
    KvDbObjectId resolver = geom->resolver().objectId();
    KvMeTransactionMgr* transactions = KvMeService::service()->transactionMgr();
    transactions->openTransaction();
    {
        auto* res = static_cast<InsertPickRes*>(geom->resolver().object());
        ASSERT_NE(res, nullptr);
        KvRfInsAdjuster* adj = res->adjuster.object();
        ASSERT_NE(adj, nullptr);
        // The inner insert is being changed in the same transaction.
        KvDbObject* inner = DbRef(mInner).object();
        ASSERT_NE(inner, nullptr);
        ASSERT_EQ(inner->assertWriteEnabled(true, true), Korv::eOk);
        EXPECT_TRUE(adj->isValid());
        KvGeMatrix3d xform;
        EXPECT_EQ(adj->getXform(xform), KvMe::eOk);
        EXPECT_EQ(KvRfInsAdjusterMgr::activeManager()->removeAdjuster(resolver, adj->objectId()),
                  KvMe::eOk);
        EXPECT_TRUE(adj->isErased()) << "left without resolvers";
    }
    transactions->closeTransaction();
}

} // namespace
