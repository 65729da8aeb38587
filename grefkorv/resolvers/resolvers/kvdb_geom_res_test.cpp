/*
 * Exercises the resolver base against a simulated host and engine, with a tiny line resolver
 * supplying the snapshot and entity answers that the base leaves pure virtual. The basic fixture
 * resets the simulators, registers classes, protocols and the service, then keeps one transaction
 * open for the whole case, so resolvers fetched through it stay open until teardown. A derived
 * fixture puts the line inside two nested blocks and attaches an adjuster, which the insert-path
 * and retarget cases build on. The static subentity switch and the deletion counter are shared
 * between cases and are reset before they are used.
 */
#include "kvdb_geom_res.h"
#include "kvgref_main.h"

#include "korvsim.h"
#include "kvdb.h"
#include "kvdbfiler.h"
#include "kvgref_editor_reactor.h"
#include "kvgref_master.h"
#include "kvgref_opened.h"
#include "kvmeadjuster.h"
#include "kvmegeomprotocol.h"
#include "kvmescope.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvrf_curve_states.h"
#include "kvrf_filter_reactor.h"
#include "kvrf_xgeom_imp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace engine_res_test {

// A small resolver of a line: its snapshot is the line's two points.
class TestRes : public KvDbCurveRes {
public:
    KVDB_DECLARE_MEMBERS(TestRes);
    TestRes() = default;
    explicit TestRes(KvDbObjectId line) : KvDbCurveRes(DbRef__KvDbEntity(line)) {}

    // getEntity answers "no subentity" (as a resolver of a closed curve would) while set.
    static bool sNoSubentity;

    // Builds a line snapshot from the points and leaves the comparing, the keeping and the changed
    // flag to takeState. The flag and context arguments are ignored. When the resolver cannot be
    // made writable or the target does not open, the old snapshot stays as it was.
    KvMe::Status updateState(int& changed, const KvDbObject* object, int, int quiet,
                             KvRfContext*) override {
        // Comes first because takeState modifies the resolver, which may be held only for read.
        if (KvMe::Status st = writable())
            return st;
        // The changed object itself when it is the target (it may be closing).
        const KvDbLine* given = KvDbLine::cast(object);
        // The id comparison keeps another line from being taken for the target. A null object,
        // which the cases below pass, goes on to opening the target by its id.
        if (given && given->objectId() == target().objectId()) {
            takeState(new KvRfLineState(given->startPoint(), given->endPoint()), changed, quiet);
            return KvMe::eOk;
        }
        KvGrefOpened<KvDbLine> line(target().objectId());
        if (!line)
            return KvMe::eFailure;
        takeState(new KvRfLineState(line->startPoint(), line->endPoint()), changed, quiet);
        return KvMe::eOk;
    }
    // Makes the protected setter reachable, so a case can hand over a client reactor without
    // registering it on the target; the case registers a filter reactor there instead.
    void useReactor(KvRfReactor* reactor) { setReactor(reactor); }
    // Fills the outputs even while sNoSubentity is set, so eNoEndPoints arrives together with a
    // usable path. When isValid fails, the outputs are untouched. The array is the caller's to
    // free with delete[].
    KvMe::Status getEntity(DbRef__KvDbEntity& entity, int& count, KvDbFullSubentPath*& paths,
                           int& flag) override {
        if (KvMe::Status st = isValid(nullptr))
            return st;
        entity = target();
        count = flag = 1;
        paths = new KvDbFullSubentPath[1];
        paths[0] = KvDbFullSubentPath(target().objectId(), KvDbSubentId());
        return sNoSubentity ? KvMe::eNoEndPoints : KvMe::eOk;
    }
    // This and endPoints are pure virtual in the bases and must be defined before the class can be
    // instantiated.
    KvMe::Status geomObject(KvGeEntity3d*&, KvRfContext*) override { return KvMe::eNotSupported; }
    KvMe::Status endPoints(KvGePoint3d&, KvGePoint3d&, const KvDbObject*, KvRfContext*) override {
        return KvMe::eNotSupported;
    }
};
bool TestRes::sNoSubentity = false;

KVDB_DEFINE_MEMBERS(
    TestRes, KvDbCurveRes, "KVTESTRES", +[]() -> KvRxObject* { return new TestRes; })

// The pick protocol of lines: a new reference bound to a new test resolver of the picked line,
// made in the current drawing.
class TestLinePick : public KvRfXPick {
public:
    // The resolver goes into the drawing before it is bound, because the reference is given its
    // object id rather than a pointer. The picked entity may belong to another drawing; the
    // resolver still lands in the current one.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type,
                        KvRfGeom*& geom) const override {
        type = kRfLine;
        geom = new KvRfGeom;
        auto* res = new TestRes(pick.entity().objectId());
        // A null result means the drawing did not take the resolver, so it is still owned here and
        // has to be deleted.
        if (!res->addToDatabase(0, kvdbCurDwg())) {
            delete res;
            return KvMe::eFailure;
        }
        return geom->setResolver(DbRef(res->objectId()));
    }
};

// A client's reactor counting what it hears.
class CountingReactor : public KvRfReactor {
public:
    int modifiedCalls = 0;
    int deletedCalls = 0;
    void modified(const KvDbObject*) override { ++modifiedCalls; }
    void referencedObjectDeleted(KvRfGeom*, const KvDbObject*) override { ++deletedCalls; }
};

// A snapshot that counts its deletions.
int gFreed = 0;
class CountedState : public KvRfLineState {
public:
    // The base destructor is virtual, so a deletion through a KvRfStateObj pointer, as the
    // resolver holds it, is counted too.
    ~CountedState() override { ++gFreed; }
};

} // namespace engine_res_test

namespace {

using engine_res_test::CountedState;
using engine_res_test::CountingReactor;
using engine_res_test::TestLinePick;
using engine_res_test::TestRes;

// Runs each case inside one open transaction. The geometry protocol and the editor reactor are
// members registered by address, so teardown has to unregister them before the fixture is
// destroyed.
class Resolver : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        // Registration and the class hierarchy come before the desc() calls below, which attach
        // protocols to the registered classes.
        kvgref::registerClasses();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
        TestRes::sNoSubentity = false;
        // addX hands back the extension it displaced, if there was one; deleting null does
        // nothing.
        delete KvDbGeomRes::desc()->addX(KvRfXGeom::desc(), &mXGeom);
        ASSERT_NE(KvMeService::service()->serviceRegistry()->registerService(
                      kKvGrefServiceName, nullptr, 0, "grefkorv", "1", &mEditor, nullptr, nullptr,
                      nullptr, ""),
                  nullptr);
        transactions()->openTransaction();
    }
    void TearDown() override {
        // Closed first, so that everything held through open() is released before the ledger is
        // checked.
        transactions()->closeTransaction();
        // The removed extension is a fixture member and must not be deleted, unlike the service
        // object that removeService returns below.
        KvDbGeomRes::desc()->delX(KvRfXGeom::desc());
        KvDbLine::desc()->delX(KvRfXPick::desc());
        delete KvMeService::service()->serviceRegistry()->removeService(kKvGrefServiceName);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    static KvMeTransactionMgr* transactions() { return KvMeService::service()->transactionMgr(); }

    // A resolver of the line in the current drawing, without owner and closed; with a snapshot
    // of the line as it is unless told otherwise.
    static KvDbObjectId addResolver(KvDbObjectId line, bool snapshot = true) {
        auto* res = new TestRes(line);
        if (snapshot) {
            int changed = 0;
            // Quiet is 1 so that taking the first snapshot does not set the changed flag;
            // otherwise the first objectHasChanged of a case would report a change nobody made.
            EXPECT_EQ(res->updateState(changed, nullptr, 0, 1, nullptr), KvMe::eOk);
        }
        EXPECT_EQ(res->addToDatabase(0), res);
        return res->objectId();
    }
    // Leaves the line closed, so the resolver can open it afterwards. A failed assertion here ends
    // only this helper, and the calling case goes on.
    static void moveEnd(KvDbObjectId line, const KvGePoint3d& end) {
        KvDbLine* l = nullptr;
        ASSERT_EQ(kvdbOpenObject(l, line, KvDb::kForWrite), Korv::eOk);
        l->setEndPoint(end);
        l->close();
    }
    // The resolver open for write for the rest of the case (held by the fixture's transaction).
    static TestRes* open(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbCurDwg()->transactionManager()->getObject(obj, id, KvDb::kForWrite, true),
                  Korv::eOk);
        // The cast is unchecked, so the id must be that of a TestRes.
        return static_cast<TestRes*>(obj);
    }
    static KvDbObjectId line() { return korvsim::makeLine({0, 0, 0}, {1, 0, 0}); }

    KvRfXGeomImp mXGeom;
    KvGrefEditorReactor mEditor;
};

TEST_F(Resolver, AChangeStaysReportedUntilAskedWithUpdate) {
    KvDbObjectId l = line();
    KvDbObjectId id = addResolver(l);
    TestRes* res = open(id);
    int changed = -1;
    ASSERT_EQ(res->objectHasChanged(changed, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 0);
    moveEnd(l, {2, 0, 0});
    // The first pass compares an end at x = 1 with one at x = 2, keeps the new geometry and sets
    // the flag. In the later passes a bare comparison would find 2 equal to 2, so the 1 they
    // report can come only from the flag.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(res->objectHasChanged(changed, 0, nullptr), KvMe::eOk);
        EXPECT_EQ(changed, 1) << "call " << i;
    }
    ASSERT_EQ(res->objectHasChanged(changed, 1, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(res->objectHasChanged(changed, 0, nullptr), KvMe::eOk);
    EXPECT_EQ(changed, 0) << "cleared by the call with update";
}

TEST_F(Resolver, WithoutSnapshotTheFreshOneIsTakenAndCountsAsAChange) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer.
        KvMe::Status (*run)(TestRes*, int&);
        int changed; // -1: not an output of the call
    };
    const std::vector<Case> cases = {
        {"objectHasChanged", [](TestRes* r, int& c) { return r->objectHasChanged(c, 0, nullptr); },
         1},
        {"objectHasChanged with update",
         [](TestRes* r, int& c) { return r->objectHasChanged(c, 1, nullptr); }, 1},
        {"updateState",
         [](TestRes* r, int& c) { return r->updateState(c, nullptr, 0, 0, nullptr); }, 1},
        {"setChangedState", [](TestRes* r, int&) { return r->setChangedState(1); }, -1},
    };
    KvDbObjectId l = line();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own resolver, since the call under test leaves a snapshot behind.
        TestRes* res = open(addResolver(l, false));
        ASSERT_EQ(res->getState(), nullptr);
        int changed = -1;
        ASSERT_EQ(c.run(res, changed), KvMe::eOk);
        if (c.changed >= 0) {
            EXPECT_EQ(changed, c.changed);
        }
        ASSERT_NE(res->getState(), nullptr);
        EXPECT_EQ(res->getState()->isA(), KvRfLineState::desc());
    }
    TestRes* bare = open(addResolver(l, false));
    KvDbTapeFiler filer;
    // The KvMe status travels through the host's status type, hence the cast.
    EXPECT_EQ(bare->dwgOutFields(&filer), static_cast<Korv::ErrorStatus>(KvMe::eFailure));
}

// The resolver owns its snapshot. Replacing first by second frees first, which makes the count 1.
// Setting second again must not free it, or the resolver would hold a dangling pointer, so the
// count stays 1.
TEST_F(Resolver, SetStateReleasesTheSnapshotItReplaces) {
    TestRes* res = open(addResolver(line(), false));
    engine_res_test::gFreed = 0;
    auto* first = new CountedState;
    auto* second = new CountedState;
    ASSERT_EQ(res->setState(first), KvMe::eOk);
    ASSERT_EQ(res->setState(second), KvMe::eOk);
    EXPECT_EQ(engine_res_test::gFreed, 1);
    ASSERT_EQ(res->setState(second), KvMe::eOk);
    EXPECT_EQ(engine_res_test::gFreed, 1) << "the same snapshot again is kept";
    EXPECT_EQ(res->getState(), second);
}

TEST_F(Resolver, CloneFilersSetTheClonedFlagAndOtherFilersDoNot) {
    KvDbObjectId l = line();
    const TestRes* res = open(addResolver(l));
    struct Case {
        int type;
        int cloned;
    };
    for (const Case c : {Case{KvDb::kFileFiler, 0}, Case{KvDb::kCopyFiler, 0},
                         Case{KvDb::kUndoFiler, 0}, Case{KvDb::kIdXlateFiler, 0},
                         Case{KvDb::kDeepCloneFiler, 1}, Case{KvDb::kWblockCloneFiler, 1}}) {
        SCOPED_TRACE(c.type);
        // The flag is static and would otherwise carry over from one row to the next.
        KvGrefEditorReactor::setResolverCloned(0);
        KvDbTapeFiler filer(c.type);
        ASSERT_EQ(res->dwgOutFields(&filer), Korv::eOk);
        EXPECT_EQ(KvGrefEditorReactor::resolverCloned(), c.cloned);
        // Read back into another resolver: the same target and snapshot.
        filer.rewind();
        // Never added to a drawing, so the case owns this resolver and frees it.
        auto back = std::make_unique<TestRes>();
        ASSERT_EQ(back->dwgInFields(&filer), Korv::eOk);
        EXPECT_TRUE(back->target().isEqualTo(res->target()));
        ASSERT_NE(back->getState(), nullptr);
        // getState is not declared const while res is, hence the const_cast.
        EXPECT_TRUE(back->getState()->isEqual(*const_cast<TestRes*>(res)->getState()));
    }
}

// No reactor is registered here, so isValid has to find the erasure by looking at the target
// itself instead of being told of it.
TEST_F(Resolver, ADeletedTargetMakesTheResolverInvalid) {
    KvDbObjectId l = line();
    TestRes* res = open(addResolver(l));
    EXPECT_EQ(res->isValid(nullptr), KvMe::eOk);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, l, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    obj->close();
    EXPECT_EQ(res->isValid(nullptr), KvMe::eTargetDeleted);
}

// A change travels from the line through the notification manager to the filter, which lets the
// resolver update its snapshot and calls the client only when the geometry differs. Moving the end
// from x = 1 to x = 2 gives one call; writing x = 2 again adds none.
TEST_F(Resolver, TheFilterPassesOnlyRealChangesOfTheTarget) {
    KvDbObjectId l = line();
    KvDbObjectId id = addResolver(l);
    CountingReactor client;
    client.enableActiveNotification();
    open(id)->useReactor(&client);
    KvRfFilterReactor filter;
    EXPECT_TRUE(filter.isActiveNotificationEnabled());
    filter.setResolver(id);
    ASSERT_EQ(KvMeNotificationMgr::manager()->registerReactor(l, &filter), KvMe::eOk);

    moveEnd(l, {2, 0, 0});
    EXPECT_EQ(client.modifiedCalls, 1);
    moveEnd(l, {2, 0, 0}); // written, the same geometry
    EXPECT_EQ(client.modifiedCalls, 1);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, l, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    obj->close();
    EXPECT_EQ(client.modifiedCalls, 1) << "an erased object's change is ignored";
    EXPECT_EQ(client.deletedCalls, 1);
    // The filter is a local registered by address, so it has to be unregistered before it goes out
    // of scope.
    KvMeNotificationMgr::manager()->unregisterReactor(l, &filter);
}

// The resolver held for read by the transaction already (a reference opened it): the filter's
// update of its state gets the hold raised.
TEST_F(Resolver, TheFilterUpdatesAResolverTheTransactionHoldsForRead) {
    KvDbObjectId l = line();
    KvDbObjectId id = addResolver(l);
    CountingReactor client;
    client.enableActiveNotification();
    // Opened through the reference and not with open(), which would hold the resolver for write
    // and leave no hold to raise.
    TestRes* res = TestRes::cast(DbRef(id).object());
    ASSERT_NE(res, nullptr);
    res->useReactor(&client);
    KvRfFilterReactor filter;
    filter.setResolver(id);
    ASSERT_EQ(KvMeNotificationMgr::manager()->registerReactor(l, &filter), KvMe::eOk);
    moveEnd(l, {2, 0, 0});
    EXPECT_EQ(client.modifiedCalls, 1);
    EXPECT_EQ(client.deletedCalls, 0);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(korvsim::dbFaults().empty()) << korvsim::dbFaults().front();
    KvMeNotificationMgr::manager()->unregisterReactor(l, &filter);
}

// Puts the line in INNER, INNER in OUTER, and OUTER in the drawing, with one resolver on an
// adjuster for that path. mRes stays open for write for the whole case.
class NestedResolver : public Resolver {
protected:
    void SetUp() override {
        Resolver::SetUp();
        // The blocks are made first because the line and the inner reference are placed in them by
        // name.
        korvsim::makeBlock("INNER");
        korvsim::makeBlock("OUTER");
        mLine = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "INNER");
        mInner = korvsim::makeBlockReference("INNER", {5, 0, 0}, KvGeScale3d(), 0.0,
                                             KvGeVector3d::kZAxis, "OUTER");
        mOuter = korvsim::makeBlockReference("OUTER", {9, 0, 0});
        mId = addResolver(mLine);
        KvDbObjectIdArray path;
        // Insert paths run from the innermost reference outwards, so the order of these two
        // appends matters.
        path.append(mInner);
        path.append(mOuter);
        KvDbObjectId adjuster;
        // The link has two sides: addAdjuster enters the resolver in the adjuster's list, and
        // attachAdjuster below makes the resolver refer to the adjuster.
        ASSERT_EQ(KvRfInsAdjusterMgr::activeManager()->addAdjuster(mId, path, adjuster), KvMe::eOk);
        mRes = open(mId);
        DbRef__KvRfInsAdjuster ref(adjuster);
        ASSERT_EQ(mRes->attachAdjuster(ref), KvMe::eOk);
    }
    // Keeps the order of the ids and does not check that they are block references; one case
    // passes the line's id to get a path that is too long.
    static KvDbBlockReferenceKvMeDbRefSet set(std::vector<KvDbObjectId> ids) {
        KvDbBlockReferenceKvMeDbRefSet out;
        for (KvDbObjectId id : ids)
            out.append(DbRef__KvDbBlockReference(id));
        return out;
    }
    KvDbObjectIdArray inserts() const {
        KvDbBlockReferenceKvMeDbRefSet now;
        EXPECT_EQ(mRes->getInserts(now), KvMe::eOk);
        return now.ids();
    }
    KvDbObjectId mLine, mInner, mOuter, mId;
    TestRes* mRes = nullptr;
};

// With replace 0 a one-member set is compared with the outer end of [mInner, mOuter], which is
// mOuter, so mInner fails. Three members cannot match a path of two.
TEST_F(NestedResolver, RetargetWithAMismatchingPathChangesNothing) {
    DbRef__KvRfInsAdjuster before;
    mRes->getAdjuster(before);
    const KvDbObjectIdArray path = inserts();
    EXPECT_EQ(mRes->retarget(set({mInner}), 0), KvMe::eFailure) << "not the outer end";
    EXPECT_EQ(mRes->retarget(set({mLine, mInner, mOuter}), 0), KvMe::eFailure) << "longer";
    DbRef__KvRfInsAdjuster after;
    mRes->getAdjuster(after);
    EXPECT_TRUE(after.isEqualTo(before));
    EXPECT_EQ(inserts(), path);
    KvGrefOpened<KvRfInsAdjuster> adj(before.objectId());
    ASSERT_TRUE(adj);
    // The refused calls must not have taken the resolver off its adjuster halfway.
    EXPECT_EQ(adj->resolvers().length(), 1);
}

// The transaction holding the adjuster for read already (a reference opened it) does not keep
// the resolver on it.
TEST_F(NestedResolver, RetargetDropsTheResolverFromAnAdjusterTheTransactionHolds) {
    DbRef__KvRfInsAdjuster before;
    mRes->getAdjuster(before);
    // The call matters for its effect as well: it makes the transaction hold the adjuster for read
    // before retarget needs to change it.
    ASSERT_NE(before.object(), nullptr);
    ASSERT_EQ(mRes->retarget(set({mOuter}), 0), KvMe::eOk);
    EXPECT_EQ(before.object()->resolvers().length(), 0);
    EXPECT_TRUE(korvsim::dbFaults().empty()) << korvsim::dbFaults().front();
}

// The path goes from [mInner, mOuter] to [mInner] when the outer end is taken off, to [mOuter]
// when the member is replaced, and to empty at the end.
TEST_F(NestedResolver, RetargetTakesTheOuterEndOffOrReplacesAMember) {
    ASSERT_EQ(mRes->retarget(set({mOuter}), 0), KvMe::eOk);
    KvDbObjectIdArray expect;
    expect.append(mInner);
    EXPECT_EQ(inserts(), expect);
    ASSERT_EQ(mRes->retarget(DbRef__KvDbBlockReference(mInner), DbRef__KvDbBlockReference(mOuter)),
              KvMe::eOk);
    expect[0] = mOuter;
    EXPECT_EQ(inserts(), expect);
    ASSERT_EQ(mRes->retarget(set({mOuter}), 0), KvMe::eOk);
    DbRef__KvRfInsAdjuster none;
    mRes->getAdjuster(none);
    EXPECT_TRUE(none.isNull()) << "an empty path leaves the adjuster";
}

TEST_F(NestedResolver, ErasingLeavesTheAdjusterExceptUnderUndo) {
    // The undo pass has to come first: it leaves the adjuster alive for the second pass, which
    // then erases it.
    for (bool undoing : {true, false}) {
        SCOPED_TRACE(undoing);
        DbRef__KvRfInsAdjuster adjuster;
        mRes->getAdjuster(adjuster);
        kvmesim::setUndoing(undoing);
        ASSERT_EQ(mRes->erase(), Korv::eOk);
        // Switched back before the checks, because the setting belongs to the simulator and not to
        // this resolver.
        kvmesim::setUndoing(false);
        EXPECT_EQ(adjuster.objectId().isErased(), !undoing)
            << "an adjuster left without resolvers goes";
        // Brings the resolver back, so that the next pass can erase it again.
        ASSERT_EQ(mRes->erase(false), Korv::eOk);
    }
}

TEST_F(Resolver, ADeepCloneBringsTheAdjusterOrInTheObjectsContextHandsItTheClone) {
    korvsim::makeBlock("INNER");
    KvDbObjectId l = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "INNER");
    KvDbObjectIdArray path;
    path.append(korvsim::makeBlockReference("INNER", {5, 0, 0}));
    for (int context : {KvDb::kDcCopy, KvDb::kDcObjects}) {
        SCOPED_TRACE(context);
        KvDbObjectId id = addResolver(l);
        KvDbObjectId adjuster;
        ASSERT_EQ(KvRfInsAdjusterMgr::activeManager()->addAdjuster(id, path, adjuster), KvMe::eOk);
        {
            // The inner scope closes the resolver before the clone below reads it.
            KvGrefOpened<TestRes> res(id);
            ASSERT_TRUE(res);
            DbRef__KvRfInsAdjuster ref(adjuster);
            ASSERT_EQ(res->attachAdjuster(ref), KvMe::eOk);
        }
        KvDbIdMapping map;
        map.setDeepCloneContext(static_cast<KvDb::DeepCloneType>(context));
        KvDbObjectIdArray ids;
        ids.append(id);
        ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, KvMeScope::scope(), map), Korv::eOk);
        // The pair is a lookup key: compute fills in the clone's id and returns whether the map
        // has the source.
        KvDbIdPair clone(id, KvDbObjectId(), false);
        ASSERT_TRUE(map.compute(clone));
        KvDbIdPair adjusterClone(adjuster, KvDbObjectId(), false);
        // In the copy context the adjuster is cloned along and appears in the map. In the objects
        // context it is not cloned; it receives a notice carrying the clone's handle in
        // hexadecimal.
        EXPECT_EQ(map.compute(adjusterClone), context != KvDb::kDcObjects);
        if (context == KvDb::kDcObjects) {
            char notice[32];
            std::snprintf(notice, sizeof notice, "clone %X", clone.value().handle());
            EXPECT_EQ(kvmesim::adjusterNotices().back(), notice);
        }
    }
}

// The resolver itself answers with the line alone. The protocol puts the inserts in front in
// reverse, outermost first, giving [mOuter, mInner, mLine], whereas a pick's inserts stay
// innermost first.
TEST_F(NestedResolver, TheEntityQueryCompletesPathsWithTheInserts) {
    for (bool noSubentity : {false, true}) {
        SCOPED_TRACE(noSubentity);
        TestRes::sNoSubentity = noSubentity;
        DbRef__KvDbEntity entity;
        int count = 0, flag = 0;
        KvDbFullSubentPath* paths = nullptr;
        KvMe::Status st = mXGeom.getEntity(mRes, entity, count, paths, flag);
        // Takes the array at once, so a failed assertion further down cannot leak it.
        std::unique_ptr<KvDbFullSubentPath[]> owned(paths);
        EXPECT_EQ(st, noSubentity ? KvMe::eNoEndPoints : KvMe::eOk);
        ASSERT_EQ(count, 1);
        const KvDbObjectIdArray& ids = paths[0].objectIds();
        ASSERT_EQ(ids.length(), 3);
        EXPECT_EQ(ids[0], mOuter);
        EXPECT_EQ(ids[1], mInner);
        EXPECT_EQ(ids[2], mLine);
    }
    KvRfPickObj* built = nullptr;
    // The last loop pass left the switch on.
    TestRes::sNoSubentity = false;
    ASSERT_EQ(buildPickObject(mRes, built), KvMe::eOk);
    std::unique_ptr<KvRfPickObj> pick(built);
    EXPECT_EQ(pick->entity().objectId(), mLine);
    ASSERT_EQ(pick->inserts().length(), 2);
    EXPECT_EQ(pick->inserts().at(0).objectId(), mInner);
    EXPECT_EQ(pick->inserts().at(1).objectId(), mOuter);
}

// The resolver gives the same eNoEndPoints as in the nested case, but with no inserts to add, the
// protocol turns it into eOk.
TEST_F(Resolver, WithoutInsertsAResolverWithoutSubentityGivesTheEntityAlone) {
    KvDbObjectId l = line();
    TestRes* res = open(addResolver(l));
    TestRes::sNoSubentity = true;
    DbRef__KvDbEntity entity;
    int count = 0, flag = 0;
    KvDbFullSubentPath* paths = nullptr;
    EXPECT_EQ(mXGeom.getEntity(res, entity, count, paths, flag), KvMe::eOk);
    std::unique_ptr<KvDbFullSubentPath[]> owned(paths);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(paths[0], KvDbFullSubentPath(l, KvDbSubentId()));
}

TEST_F(Resolver, ABlockWriteCloningOneResolverAddsOneMasterWithTheSourcesVersions) {
    // The source drawing needs a master of its own, whose versions the written drawing is compared
    // with below.
    KvDbObjectId master = KvGrefMaster::make(kvdbCurDwg());
    ASSERT_FALSE(master.isNull());
    KvDbObjectId l = line();
    KvDbObjectId id = addResolver(l);
    // No resolver in the block write: no master.
    KvDbObjectIdArray lineOnly;
    lineOnly.append(l);
    KvDbDatabase* out = nullptr;
    ASSERT_EQ(kvdbCurDwg()->wblock(out, lineOnly, KvGePoint3d::kOrigin), Korv::eOk);
    std::unique_ptr<KvDbDatabase> plain(out);
    EXPECT_TRUE(KvGrefMaster::master(plain.get()).isNull());
    EXPECT_EQ(KvGrefEditorReactor::resolverCloned(), 0);

    // The resolver in it: the resolver and its target come along, and one master.
    KvDbObjectIdArray withResolver;
    withResolver.append(id);
    // Reusing out loses nothing, since plain already owns the first drawing.
    ASSERT_EQ(kvdbCurDwg()->wblock(out, withResolver, KvGePoint3d::kOrigin), Korv::eOk);
    std::unique_ptr<KvDbDatabase> written(out);
    EXPECT_EQ(KvGrefEditorReactor::resolverCloned(), 1);
    KvDbObjectId copied = KvGrefMaster::master(written.get());
    ASSERT_FALSE(copied.isNull());
    EXPECT_NE(copied, master);
    EXPECT_EQ(KvGrefMaster::databaseVersion(written.get()),
              KvGrefMaster::databaseVersion(kvdbCurDwg()));
    EXPECT_EQ(KvGrefMaster::gelibDatabaseVersion(written.get()),
              KvGrefMaster::gelibDatabaseVersion(kvdbCurDwg()));
}

TEST_F(Resolver, AResolverOfAnotherDrawingIsCopiedThroughThePickProtocol) {
    KvDbDatabase other;
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(other.getBlockTable(table, KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(table->getAt("*MODEL_SPACE", space, KvDb::kForWrite), Korv::eOk);
    table->close();
    KvDbObjectId otherLine;
    auto* lineObj = new KvDbLine({0, 0, 0}, {3, 0, 0});
    ASSERT_EQ(space->appendKvDbEntity(otherLine, lineObj), Korv::eOk);
    // Closed so that updateState below can open the line by its id.
    lineObj->close();
    space->close();

    auto* res = new TestRes(otherLine);
    int changed = 0;
    ASSERT_EQ(res->updateState(changed, nullptr, 0, 1, nullptr), KvMe::eOk);
    KvDbObjectId extId;
    // The resolver stays open after being added and is used through this pointer until its close
    // below.
    ASSERT_EQ(other.addKvDbObject(extId, res), Korv::eOk);

    KvDbObjectId copy;
    // Lines have no pick protocol yet, so the copy is refused; the same call succeeds once the
    // protocol is attached.
    EXPECT_EQ(res->copyResolver(copy, nullptr), KvMe::eNoPickProtocol);
    delete KvDbLine::desc()->addX(KvRfXPick::desc(), new TestLinePick);
    ASSERT_EQ(res->copyResolver(copy, nullptr), KvMe::eOk);
    res->close();
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(copy.database(), kvdbCurDwg());
    TestRes* made = open(copy);
    // Only the resolver moves to the current drawing; its target remains the line in the other
    // one.
    EXPECT_EQ(made->target().objectId(), otherLine);
    // This extension was allocated by the case, so the pointer delX returns is deleted here.
    delete KvDbLine::desc()->delX(KvRfXPick::desc());

    // Never added to a drawing, so a plain delete releases it.
    auto* targetless = new TestRes;
    EXPECT_EQ(targetless->copyExtResolver(copy), KvMe::eWrongKind);
    delete targetless;
}

} // namespace
