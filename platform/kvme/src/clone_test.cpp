/*
 * Exercises cloning, the engine's scope, notifications, adjusters, block writes and undo against
 * the simulated host. Holder stands for an engine object with a part that has to be cloned along,
 * and the Engine fixture gives each test a fresh drawing and checks the host's ledger afterwards.
 * Objects opened in a test must therefore be closed in it. The second half adds an editor reactor
 * that reads the deep-clone context while a clone is being translated.
 */
#include "korvsim.h"
#include "korvsim_db.h"
#include "kved.h"
#include "kvmeadjuster.h"
#include "kvmeclone.h"
#include "kvmereactor.h"
#include "kvmescope.h"
#include "kvmeservice.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine_clone_test {

// An engine object holding a value and, by hard pointer, a part that its clones take along
// the way resolvers take their adjusters.
class Holder : public KvMeObject {
public:
    KVDB_DECLARE_MEMBERS(Holder);
    int32_t value = 0;
    // Filed as a soft pointer, which does not pull the part into a clone; the two clone overrides
    // below do that.
    KvDbObjectId part;

    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override {
        if (Korv::ErrorStatus es = KvMeObject::dwgOutFields(filer))
            return es;
        filer->writeInt32(value);
        filer->writeSoftPointerId(part);
        return filer->filerStatus();
    }
    // Reads in the order dwgOutFields writes: the base fields, the value, then the part.
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override {
        if (Korv::ErrorStatus es = KvMeObject::dwgInFields(filer))
            return es;
        filer->readInt32(&value);
        filer->readSoftPointerId(&part);
        return filer->filerStatus();
    }
    // Clones the holder first and then its part, as a non-primary object. The null owner lets the
    // part's clone follow the part's own owner, and a null part is simply skipped.
    Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                bool isPrimary) const override {
        if (Korv::ErrorStatus es = DbUtil::deepCloneSelf(this, owner, clone, map, isPrimary))
            return es;
        return DbUtil::deepCloneReferencedObject(part, nullptr, map, false);
    }
    Korv::ErrorStatus wblockClone(KvRxObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                  bool isPrimary) const override {
        if (Korv::ErrorStatus es = DbUtil::wblockCloneSelf(this, owner, clone, map, isPrimary))
            return es;
        return DbUtil::wblockCloneReferencedObject(part, nullptr, map, false);
    }
};

KVDB_DEFINE_MEMBERS(
    Holder, KvMeObject, "KVHOLDER", +[]() -> KvRxObject* { return new Holder; })

} // namespace engine_clone_test

namespace {

using engine_clone_test::Holder;

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        // The host goes first, because the engine's reset then works on the host's new state.
        korvsim::reset();
        kvmesim::reset();
    }
    // The ledger is checked before the engine is reset, so it is judged as the test left it.
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    // A holder owned by the drawing's scope.
    static KvDbObjectId addHolder(int32_t value, KvDbObjectId part = KvDbObjectId()) {
        auto* h = new Holder;
        h->value = value;
        h->part = part;
        EXPECT_EQ(h->addToDatabase(0), h);
        // Adding to the database alone gives no owner. The scope's ownership does, and both
        // deepCopyObject and the owner lookup for parts depend on one.
        KvMeScope* scope = nullptr;
        EXPECT_EQ(kvdbOpenObject(scope, KvMeScope::scope(), KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(scope->addOwned(h->objectId()), KvMe::eOk);
        scope->close();
        return h->objectId();
    }
    // Gives the clone's id, or a null id when the map has no pair for the key.
    static KvDbObjectId valueOf(const KvDbIdMapping& map, KvDbObjectId key) {
        KvDbIdPair pair(key, KvDbObjectId(), false);
        return map.compute(pair) ? pair.value() : KvDbObjectId();
    }
    // Hands the object over open; the test has to close it.
    static Holder* open(KvDbObjectId id, KvDb::OpenMode mode = KvDb::kForRead) {
        Holder* h = nullptr;
        EXPECT_EQ(kvdbOpenObject(h, id, mode), Korv::eOk);
        return h;
    }
};

TEST_F(Engine, DeepCloneTakesTheReferencedObjectAlongAndKeepsTheMapConsistent) {
    KvDbObjectId scope = KvMeScope::scope();
    KvDbObjectId part = addHolder(2);
    KvDbObjectId holder = addHolder(1, part);
    KvDbObjectIdArray ids;
    // Only the holder is listed. The part gets into the map through Holder::deepClone, which is
    // why its pair comes second and is not primary.
    ids.append(holder);
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcObjects);
    ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, scope, map), Korv::eOk);
    ASSERT_EQ(map.pairs().size(), 2u);
    EXPECT_TRUE(map.pairs()[0].isPrimary());
    EXPECT_FALSE(map.pairs()[1].isPrimary());
    EXPECT_EQ(KvMeDeepCloneContext(map).context(), KvMeDeepCloneContext::kObjects);

    Holder* clone = open(valueOf(map, holder));
    EXPECT_EQ(clone->value, 1);
    EXPECT_EQ(clone->part, valueOf(map, part)); // translated to the part's clone
    EXPECT_EQ(clone->ownerId(), scope);
    clone->close();
    Holder* partClone = open(valueOf(map, part));
    EXPECT_EQ(partClone->value, 2);
    EXPECT_EQ(partClone->ownerId(), scope); // the clone of the part's owner: the scope itself
    partClone->close();

    // A second clone with the same map clones nothing again.
    ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, scope, map), Korv::eOk);
    EXPECT_EQ(map.pairs().size(), 2u);
}

TEST_F(Engine, BlockWriteCloneBringsTheReferencedObjectIntoTheTarget) {
    KvDbObjectId part = addHolder(2);
    KvDbObjectId holder = addHolder(1, part);
    // A second drawing as the target, owned by the test. It is deleted at the end, after the
    // objects in it are closed.
    auto* dest = new KvDbDatabase;
    KvDbObjectIdArray ids;
    ids.append(holder);
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcWblock);
    ASSERT_EQ(kvdbCurDwg()->wblockCloneObjects(ids, KvMeScope::scope(dest), map, KvDb::kDrcIgnore),
              Korv::eOk);
    KvDbObjectId holderClone = valueOf(map, holder);
    ASSERT_EQ(holderClone.database(), dest);
    Holder* h = open(holderClone);
    EXPECT_EQ(h->part, valueOf(map, part));
    // The part was cloned with a null owner, for which the target database stands in, so its clone
    // must lie there too.
    EXPECT_EQ(h->part.database(), dest);
    h->close();
    EXPECT_TRUE(KvMeDeepCloneContext(map).isBlockWrite());
    delete dest;
}

TEST_F(Engine, DeepCopyNeedsAnOwnerAndLeavesTheSourceAsItWas) {
    auto* loose = new Holder;
    loose->value = 4;
    // Unlike in addHolder, the object stays open after being added, which is why this test closes
    // it itself.
    ASSERT_EQ(loose->addToDatabase(1), loose);
    KvDbObjectId copy;
    // Without an owner the copy is refused before anything is cloned.
    EXPECT_EQ(DbUtil::deepCopyObject(loose, copy, kvdbCurDwg()), KvMe::eFailure);
    EXPECT_TRUE(copy.isNull());
    // Lent the scope as owner for the copy, as a resolver without owner is.
    KvDbObjectId scope = KvMeScope::scope();
    ASSERT_EQ(loose->setOwnerId(scope), Korv::eOk);
    ASSERT_EQ(DbUtil::deepCopyObject(loose, copy, kvdbCurDwg()), KvMe::eOk);
    // The lent owner is taken back before the source is closed, so the source ends with no owner,
    // as it began.
    loose->setOwnerId(KvDbObjectId());
    loose->close();
    Holder* h = open(copy);
    EXPECT_EQ(h->value, 4);
    EXPECT_EQ(h->ownerId(), scope);
    h->close();
}

TEST_F(Engine, ContextsInTheHostsNumbers) {
    struct Row {
        KvDb::DeepCloneType type;
        bool known;
    } rows[] = {
        {KvDb::kDcCopy, true},       {KvDb::kDcExplode, true},        {KvDb::kDcBlock, true},
        {KvDb::kDcXrefBind, true},   {KvDb::kDcSymTableMerge, false}, {KvDb::kDcInsert, true},
        {KvDb::kDcWblock, true},     {KvDb::kDcObjects, true},        {KvDb::kDcXrefInsert, false},
        {KvDb::kDcInsertCopy, true}, {KvDb::kDcWblkObjects, false}};
    // The context number is passed on even for the three kinds the engine does not know; isKnown
    // is what tells them apart.
    for (const Row& r : rows) {
        KvDbIdMapping map;
        map.setDeepCloneContext(r.type);
        KvMeDeepCloneContext ctx(map);
        EXPECT_EQ(ctx.context(), static_cast<int>(r.type));
        EXPECT_EQ(ctx.isKnown(), r.known) << r.type;
    }
}

TEST_F(Engine, TheScopeIsMadeOnceAndNamesEntriesIgnoringCase) {
    KvDbObjectId scope = KvMeScope::scope();
    ASSERT_FALSE(scope.isNull());
    EXPECT_EQ(KvMeScope::scope(kvdbCurDwg()), scope);
    KvDbObjectId holder = addHolder(1);
    KvMeScope* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, scope, KvDb::kForWrite), Korv::eOk);
    // Stored in mixed case and looked up in capitals further down, to show that case does not
    // count.
    EXPECT_EQ(s->setAt("GeneralManager", holder), KvMe::eOk);
    EXPECT_EQ(s->setAt("", holder), KvMe::eFailure);
    EXPECT_EQ(s->addOwned(holder), KvMe::eFailure); // owned already
    // Files the scope to a tape and reads it into a second one that is in no drawing, so both the
    // names and the owned ids must survive the trip.
    KvDbTapeFiler tape;
    ASSERT_EQ(s->dwgOutFields(&tape), Korv::eOk);
    s->close();
    KvMeScope copy;
    tape.rewind();
    ASSERT_EQ(copy.dwgInFields(&tape), Korv::eOk);
    KvDbObjectId found;
    EXPECT_EQ(copy.getAt("GENERALMANAGER", found), KvMe::eOk);
    EXPECT_EQ(found, holder);
    EXPECT_EQ(copy.getAt("other", found), KvMe::eFailure);
    ASSERT_EQ(copy.owned().length(), 1);
    EXPECT_EQ(copy.owned()[0], holder);
    EXPECT_EQ(KvMeScope::scope(nullptr), scope);
    // With no drawing open there is no scope to find or make. The drawing is opened again before
    // the fixture's checks run.
    korvsim::setDrawingOpen(false);
    EXPECT_TRUE(KvMeScope::scope().isNull());
    korvsim::setDrawingOpen(true);
}

// What a reference's client hears.
class Client : public KvRfReactor {
public:
    std::vector<std::string> heard;
    void referencedObjectChanged(KvRfGeom*, const KvDbObject*) override {
        heard.push_back("changed");
    }
    void referencedObjectDeleted(KvRfGeom*, const KvDbObject*) override {
        heard.push_back("deleted");
    }
    // Counted apart from the other notices, because a close follows each opening, even one for
    // read, and would drown the rest in the list.
    void objectClosed(KvDbObjectId) override { ++closes; }
    void copied(const KvDbObject*, const KvDbObject*) override { heard.push_back("copied"); }
    int closes = 0;
};

TEST_F(Engine, TheNotificationManagerPassesChangesWhileActive) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvMeNotificationMgr* mgr = KvMeNotificationMgr::manager();
    Client client, quiet;
    // Only this client is made active; the other stays as built, to show which notices depend on
    // it.
    client.enableActiveNotification();
    ASSERT_EQ(mgr->registerReactor(line, &client), KvMe::eOk);
    // Registering the same client again succeeds but must not list it twice, or it would hear each
    // notice double.
    ASSERT_EQ(mgr->registerReactor(line, &client), KvMe::eOk);
    ASSERT_EQ(mgr->registerReactor(line, &quiet), KvMe::eOk);
    EXPECT_EQ(mgr->reactors(line), (std::vector<KvRfReactor*>{&client, &quiet}));
    EXPECT_EQ(mgr->registerReactor(KvDbObjectId(), &client), KvMe::eFailure);
    EXPECT_EQ(mgr->registerReactor(line, nullptr), KvMe::eFailure);

    KvDbLine* l = nullptr;
    ASSERT_EQ(kvdbOpenObject(l, line, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(l->setEndPoint({2, 0, 0}), Korv::eOk);
    l->close();
    ASSERT_EQ(kvdbOpenObject(l, line, KvDb::kForRead), Korv::eOk);
    l->close(); // a read changes nothing
    KvDbObjectIdArray ids;
    ids.append(line);
    KvDbIdMapping map;
    // Cloning opens and closes the source line as well. That is the fourth close counted below,
    // beside the three made by the test itself.
    ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, kvdbCurDwg()->currentSpaceId(), map), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(l, line, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(l->erase(), Korv::eOk);
    l->close();
    // One edit, one clone, then the erase, which is heard as "deleted" followed by "changed". The
    // opening for read adds nothing.
    EXPECT_EQ(client.heard, (std::vector<std::string>{"changed", "copied", "deleted", "changed"}));
    EXPECT_EQ(client.closes, 4);
    EXPECT_EQ(quiet.heard, std::vector<std::string>{"copied"}); // told whether active or not
    EXPECT_EQ(quiet.closes, 4);

    EXPECT_EQ(mgr->unregisterReactor(line, &client), KvMe::eOk);
    EXPECT_EQ(mgr->unregisterReactor(line, &client), KvMe::eFailure);
    EXPECT_EQ(mgr->unregisterReactor(line, &quiet), KvMe::eOk);
    EXPECT_EQ(mgr->registerReactor(line, &client), KvMe::eFailure); // erased
    // The last argument lets an erased object be opened. The line must carry no reactor once its
    // last client has gone.
    KvDbObject* o = nullptr;
    ASSERT_EQ(kvdbOpenObject(o, line, KvDb::kForRead, true), Korv::eOk);
    EXPECT_TRUE(o->reactors().empty());
    o->close();
}

TEST_F(Engine, AdjustersAreSharedByPathAndGoWithTheirLastResolver) {
    korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "INNER");
    // This insert of INNER lies inside the block OUTER, which the next one inserts, so the path
    // inner, outer is valid.
    KvDbObjectId inner = korvsim::makeBlockReference("INNER", {5, 0, 0}, KvGeScale3d(), 0.0,
                                                     KvGeVector3d::kZAxis, "OUTER");
    KvDbObjectId outer = korvsim::makeBlockReference("OUTER", {0, 5, 0});
    KvDbObjectId r1 = addHolder(1), r2 = addHolder(2);
    KvRfInsAdjusterMgr* mgr = KvRfInsAdjusterMgr::activeManager();
    ASSERT_NE(mgr, nullptr);
    KvDbObjectIdArray path;
    path.append(inner);
    path.append(outer);
    KvDbObjectId a1, a2;
    ASSERT_EQ(mgr->addAdjuster(r1, path, a1), KvMe::eOk);
    // The same path again: the existing adjuster takes the second resolver and no new one is made.
    ASSERT_EQ(mgr->addAdjuster(r2, path, a2), KvMe::eOk);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(mgr->findAdjuster(path), a1);
    EXPECT_EQ(mgr->addAdjuster(r1, KvDbObjectIdArray(), a2), KvMe::eInvalidInput);

    KvRfInsAdjuster* adj = nullptr;
    ASSERT_EQ(kvdbOpenObject(adj, a1, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(adj->validate(), KvMe::eOk);
    EXPECT_EQ(adj->resolvers().length(), 2);
    EXPECT_EQ(adj->targetChanged(r1), KvMe::eOk);
    adj->close();
    EXPECT_EQ(kvmesim::adjusterNotices(),
              std::vector<std::string>{"changed " + korvsim::handleText(r1)});

    // The path must run outwards: the reversed one is not valid.
    auto* reversed = new KvRfInsAdjuster;
    KvDbObjectIdArray back;
    back.append(outer);
    back.append(inner);
    // Outer lies in the current space and not in the block INNER that the next insert refers to,
    // so the very first link fails.
    reversed->setInserts(back);
    EXPECT_FALSE(reversed->isValid());
    delete reversed;

    KvDbEntity* ref = nullptr;
    ASSERT_EQ(kvdbOpenObject(ref, outer, KvDb::kForWrite), Korv::eOk);
    // Erasing an insert makes the path invalid but leaves the adjuster, whose resolvers can still
    // be removed one by one.
    ref->erase();
    ref->close();
    ASSERT_EQ(kvdbOpenObject(adj, a1, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(adj->validate(), KvMe::eFailure);
    adj->close();

    EXPECT_EQ(mgr->removeAdjuster(r1, a1), KvMe::eOk);
    EXPECT_FALSE(a1.isErased());
    // r1 has gone from the list already; the refused removal must not erase an adjuster that r2
    // still uses.
    EXPECT_EQ(mgr->removeAdjuster(r1, a1), KvMe::eFailure);
    EXPECT_EQ(mgr->removeAdjuster(r2, a1), KvMe::eOk);
    EXPECT_TRUE(a1.isErased());
}

TEST_F(Engine, AdjusterTransformRunsFromTheInnermostInsertOutwards) {
    korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "INNER");
    KvDbObjectId inner = korvsim::makeBlockReference("INNER", {5, 0, 0}, KvGeScale3d(), 0.0,
                                                     KvGeVector3d::kZAxis, "OUTER");
    KvDbObjectId outer =
        korvsim::makeBlockReference("OUTER", {0, 0, 0}, KvGeScale3d(), 1.5707963267948966);
    auto* adj = new KvRfInsAdjuster;
    // A recognisable value, to show that a failed call leaves the caller's matrix alone.
    KvGeMatrix3d xform = KvGeMatrix3d::scaling(7);
    EXPECT_EQ(adj->getXform(xform), KvMe::eFailure) << "an empty path";
    EXPECT_TRUE(xform.isEqualTo(KvGeMatrix3d::scaling(7)));
    KvDbObjectIdArray path;
    path.append(inner);
    path.append(outer);
    adj->setInserts(path);
    ASSERT_EQ(adj->getXform(xform), KvMe::eOk);
    // The inner block's origin lands at (5, 0, 0) in OUTER, which the outer insert turns.
    EXPECT_TRUE((xform * KvGePoint3d::kOrigin).isEqualTo({0, 5, 0}));

    KvDbEntity* ref = nullptr;
    ASSERT_EQ(kvdbOpenObject(ref, outer, KvDb::kForWrite), Korv::eOk);
    // With one insert of the path erased there is no transform to give, even though the inner
    // insert is still there.
    ref->erase();
    ref->close();
    EXPECT_EQ(adj->getXform(xform), KvMe::eFailure);
    delete adj;
}

TEST_F(Engine, EngineReactorsHearEachBlockWriteForm) {
    KvDbObjectId block = korvsim::makeBlock("B");
    korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "B");
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvMeEditorReactor reactor;
    kvedEditor()->addReactor(&reactor);
    KvDbDatabase* out = nullptr;
    KvDbObjectIdArray ids;
    ids.append(line);
    // Each call makes a new drawing, which the test deletes before it reuses the pointer.
    ASSERT_EQ(kvdbCurDwg()->wblock(out, ids, KvGePoint3d::kOrigin), Korv::eOk);
    delete out;
    ASSERT_EQ(kvdbCurDwg()->wblock(out, block), Korv::eOk);
    delete out;
    ASSERT_EQ(kvdbCurDwg()->wblock(out), Korv::eOk);
    delete out;
    // The reactor is a local, so it must leave the editor before the test returns.
    kvedEditor()->removeReactor(&reactor);
    EXPECT_EQ(kvmesim::wblockNotices(),
              (std::vector<std::string>{"beginWblock entities", "endWblock",
                                        "beginWblock block " + korvsim::handleText(block),
                                        "endWblock", "beginWblock drawing", "endWblock"}));
}

TEST_F(Engine, UndoReplaysTheBackupOfAnEngineObject) {
    KvDbObjectId holder = addHolder(1);
    // Set after the holder is added, so that undo takes back the change of value and not the
    // adding.
    korvsim::undoMark();
    Holder* h = open(holder, KvDb::kForWrite);
    ASSERT_EQ(h->backup(), Korv::eOk);
    h->value = 5;
    // The value is 5 by now, but only the first backup of an opening is recorded, so undo returns
    // to 1. Both calls are counted all the same.
    ASSERT_EQ(h->backup(), Korv::eOk); // recorded once for the open
    h->value = 6;
    h->close();
    EXPECT_EQ(kvmesim::backups(), 2);
    EXPECT_EQ(korvsim::undo(), 1);
    h = open(holder);
    EXPECT_EQ(h->value, 1);
    h->close();
    h = open(holder);
    EXPECT_EQ(h->backup(), Korv::eNotOpenForWrite); // a backup needs write
    h->close();
    // Clears what the refused backup left with the host, so that it does not count against the
    // test in TearDown.
    korvsim::clearDbFaults();
}

} // namespace

namespace {

// An editor reactor that records what the engine's deep-clone context says while the clone
// translates, and may fail the clone.
class CloneWatch : public KvEditorReactor {
public:
    std::vector<std::string> heard;
    // eOk means that the reactor lets the clone go on; another value is handed to the host as the
    // clone's status.
    Korv::ErrorStatus failWith = Korv::eOk;
    std::vector<KvDbDatabase*> from;
    KvDbDatabase* to = nullptr;
    // Stays -1 until a translation is heard.
    int type = -1;

    void beginDeepCloneXlation(KvDbIdMapping&, Korv::ErrorStatus* status) override {
        heard.push_back("xlation");
        KvMeDeepCloneContext* ctx = KvMeDeepCloneContext::getCurrent();
        // In a callback this ends the callback and not the test; the values it would have set then
        // fail the comparisons in the test.
        ASSERT_NE(ctx, nullptr);
        type = ctx->getType();
        to = ctx->getToDb();
        from.clear();
        // The context is shared and keeps its position, so the walk over the sources is started
        // anew. It gives the one source and then null.
        ctx->resetNextFromDb();
        while (KvDbDatabase* db = ctx->getNextFromDb())
            from.push_back(db);
        if (failWith != Korv::eOk)
            *status = failWith;
    }
    void endDeepClone(KvDbIdMapping&) override { heard.push_back("end"); }
    void endWblock(KvDbDatabase*) override { heard.push_back("endWblock"); }
};

class CloneNotices : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        kvedEditor()->addReactor(&watch);
    }
    void TearDown() override {
        // Taken off the editor before the base class resets the engine, and well before the member
        // itself is destroyed.
        kvedEditor()->removeReactor(&watch);
        Engine::TearDown();
    }
    CloneWatch watch;
};

TEST_F(CloneNotices, ClonesFromAnotherDrawingNameTheirContextAndSource) {
    struct Case {
        const char* what;
        int context;
    };
    for (const Case& c : {Case{"insert as a block", 6}, Case{"insert copy", 10}, Case{"bind", 3}}) {
        SCOPED_TRACE(c.what);
        // A new drawing for each case, so that the block name PART is free again.
        korvsim::newDrawing();
        auto source = std::make_unique<KvDbDatabase>();
        // One line in the source's model space, so that there is something to clone.
        auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        KvDbBlockTableRecord* ms = nullptr;
        KvDbBlockTable* table = nullptr;
        ASSERT_EQ(source->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        ASSERT_EQ(table->getAt("*MODEL_SPACE", ms, KvDb::kForWrite), Korv::eOk);
        // The table can be closed as soon as the model space record is open.
        table->close();
        KvDbObjectId lineId;
        ASSERT_EQ(ms->appendKvDbEntity(lineId, line), Korv::eOk);
        line->close();
        ms->close();

        watch.heard.clear();
        KvDbObjectId block;
        // The case's context number picks the host call, and the same number must come back as the
        // type that the reactor reads.
        Korv::ErrorStatus es = c.context == 6 ? kvdbCurDwg()->insert(block, "PART", source.get())
                               : c.context == 10
                                   ? kvdbCurDwg()->insert(source.get())
                                   : korvsim::bindExternal(block, "PART", source.get());
        ASSERT_EQ(es, Korv::eOk);
        EXPECT_EQ(watch.heard, (std::vector<std::string>{"xlation", "end"}));
        EXPECT_EQ(watch.type, c.context);
        EXPECT_EQ(watch.to, kvdbCurDwg());
        EXPECT_EQ(watch.from, (std::vector<KvDbDatabase*>{source.get()}));
        EXPECT_EQ(KvMeDeepCloneContext::getCurrent(), nullptr); // the clone is over
        // An insert copy merges into the drawing without making a block, so only in that case does
        // the id stay null.
        EXPECT_EQ(c.context == 10, block.isNull());
    }
}

TEST_F(CloneNotices, AReactorFailingTheTranslationStopsTheCloneBeforeItsEnd) {
    auto source = std::make_unique<KvDbDatabase>();
    watch.failWith = Korv::eInvalidInput;
    KvDbObjectId block;
    EXPECT_EQ(kvdbCurDwg()->insert(block, "PART", source.get()), Korv::eInvalidInput);
    // The translation was heard, so the clone had begun, but the missing "end" shows that it
    // stopped there. No block is reported either.
    EXPECT_EQ(watch.heard, (std::vector<std::string>{"xlation"}));
    EXPECT_TRUE(block.isNull());
    // An empty block name and a drawing inserted into itself are both refused.
    EXPECT_EQ(kvdbCurDwg()->insert(block, "", source.get()), Korv::eInvalidSymbolTableName);
    EXPECT_EQ(kvdbCurDwg()->insert(kvdbCurDwg()), Korv::eInvalidInput);
}

TEST_F(CloneNotices, ABlockWriteTranslatesBeforeItsEndIsHeard) {
    addHolder(1);
    KvDbDatabase* out = nullptr;
    ASSERT_EQ(kvdbCurDwg()->wblock(out), Korv::eOk);
    // Takes over the written drawing, so it is deleted when the test ends, on a failed check as
    // well.
    std::unique_ptr<KvDbDatabase> written(out);
    EXPECT_EQ(watch.heard, (std::vector<std::string>{"xlation", "end", "endWblock"}));
    EXPECT_EQ(watch.type, KvMeDeepCloneContext::kBlockWrite);
    // The new drawing is known as the target during translation, before the caller gets it.
    EXPECT_EQ(watch.to, out);
}

} // namespace
