/*
 * Exercises the managers that tie attributes to geometry, running them against a simulated
 * drawing. Small stub classes stand in for an attribute, a geometry reference and a face resolver,
 * and three protocol objects attached to class descriptors let the managers count uses, find the
 * carrying object and judge whether it still lives. A typical test gets a geometry or object
 * manager from the general manager, attaches attributes, runs a sweep, read, clone, block write or
 * insert, then checks lists, counts and erased flags. The active manager, clone, protocol and
 * holder caches outlive a single test, so the fixture clears them before and after. Work runs
 * inside a transaction that has to be closed before a drawing is deleted or replaced. A second
 * fixture adds the editor reactor for the command, copy, block write and insert tests.
 */
#include "korvsim.h"
#include "korvsim_db.h"
#include "kvdb.h"
#include "kvgref_master.h"
#include "kvmeclass.h"
#include "kvmegeomkinds.h"
#include "kvmeresobject.h"
#include "kvmescope.h"
#include "kvmesim.h"
#include "kvrf_att_general_mgr.h"
#include "kvrf_att_holder.h"
#include "kvrf_att_protocol.h"
#include "kvrf_attr_reactor.h"
#include "kvrf_group_held.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace att_managers_test {

// An attribute object: its use count and held flag, reached through TestAttX.
class TestAtt : public KvMeObject {
public:
    KVDB_DECLARE_MEMBERS(TestAtt);
    // Neither value is filed, since the class overrides no filing method. An object read back
    // starts with 0 in both until the managers set them again.
    int32_t count = 0;
    int held = 0;
};

// The factory lets the class be created by its descriptor. The plus sign turns the captureless
// lambda into a plain function pointer.
KVDB_DEFINE_MEMBERS(
    TestAtt, KvMeObject, "KVTESTATT", +[]() -> KvRxObject* { return new TestAtt; })

class TestAttX : public KvRfORVOAPIAttXProtocol {
public:
    // Gives null when the reference does not lead to a TestAtt. The methods below then change
    // nothing and still answer eOk, or 0 for the two queries.
    static TestAtt* att(const DbRef& ref) { return TestAtt::cast(ref.object()); }
    KvMe::Status incRef(const DbRef& a) override { return change(a, +1); }
    KvMe::Status decRef(const DbRef& a) override { return change(a, -1); }
    // Writes an absolute value, where incRef and decRef move the present one by a step.
    KvMe::Status setRefCount(const DbRef& a, int32_t n) override {
        if (TestAtt* t = att(a))
            t->count = n;
        return KvMe::eOk;
    }
    int32_t refCount(const DbRef& a) override { return att(a) ? att(a)->count : 0; }
    int isHeld(const DbRef& a) override { return att(a) ? att(a)->held : 0; }
    // Sets the flag but has no counterpart that clears it, so a test that wants it off writes the
    // field itself.
    KvMe::Status setHeld(const DbRef& a) override {
        if (TestAtt* t = att(a))
            t->held = 1;
        return KvMe::eOk;
    }

private:
    // Moves the count and does nothing else, even when it reaches 0. A test that sees a held
    // attribute erased at 0 is therefore seeing the work of the managers, not of this stub.
    static KvMe::Status change(const DbRef& a, int by) {
        if (TestAtt* t = att(a))
            t->count += by;
        return KvMe::eOk;
    }
};

// A geometry reference naming an entity, whole (basic) or as a subentity.
class TestGeom : public KvRfGeom {
public:
    KVRX_DECLARE_MEMBERS(TestGeom);
    // The carrier of the reference. Together with sub it forms the identity that checkFit
    // compares.
    KvDbObjectId entity;
    // 0 means the whole entity; other values name different subentities. References with sub 1 and
    // sub 2 on one entity thus get two separate managers.
    int sub = 0;
    // Back link to the geometry manager, written by setGroupManager. A test reads it to see that
    // the geometry was told about its manager.
    DbRef manager;
    // Used by usesResolver alone when matching; it plays no part in checkFit, so two references
    // that differ just here still share a manager.
    KvDbObjectId resolverId;
};

KVRX_DEFINE_MEMBERS(TestGeom, KvRfGeom)

class TestGeomX : public KvRfAttHolderXProtocol {
public:
    // An unchecked cast. It holds because the fixture attaches this protocol to the descriptor of
    // TestGeom, so the geometries passed in must be of that class.
    static const TestGeom* g(const KvRxObject* o) { return static_cast<const TestGeom*>(o); }
    // Reports the carrier and whether the reference names part of it. A nonzero isSub makes the
    // general manager add an object manager for the carrier; with 0 the geometry manager stands
    // alone.
    KvMe::Status getHolder(const KvRxObject* geom, int& isSub, DbRef& holder) override {
        isSub = g(geom)->sub;
        holder = DbRef(g(geom)->entity);
        return KvMe::eOk;
    }
    KvMe::Status setGroupManager(KvRxObject* geom, DbRef manager) override {
        static_cast<TestGeom*>(geom)->manager = manager;
        return KvMe::eOk;
    }
    // Decides when an existing manager is reused. Two separate objects made by lineGeom(line) fit,
    // while lineGeom(line) and lineGeom(line, 1) do not because sub is 0 in one and 1 in the
    // other.
    KvMe::Status checkFit(const KvRxObject* geom, const KvRxObject* other, int& fits) override {
        fits = g(geom)->entity == g(other)->entity && g(geom)->sub == g(other)->sub;
        return KvMe::eOk;
    }
    // Leaves manager out of the copy on purpose of identity: the copy starts with a null back link
    // until setGroupManager is called on it.
    KvMe::Status copyGeom(const KvRxObject* geom, KvRxObject*& copy) override {
        auto* c = new TestGeom;
        c->entity = g(geom)->entity;
        c->sub = g(geom)->sub;
        c->resolverId = g(geom)->resolverId;
        copy = c;
        return KvMe::eOk;
    }
    KvMe::Status releaseGeom(KvRxObject*) override { return KvMe::eOk; }
    KvMe::Status eraseGeom(KvRxObject*) override { return KvMe::eOk; }
    // The erased check is needed besides the null check, because a reference still answers with an
    // object after it was erased. The sweep tests depend on this: erasing the line turns the
    // answer into eTargetDeleted.
    KvMe::Status isValid(const KvRxObject* geom, KvRfContext*) override {
        KvDbObject* obj = DbRef(g(geom)->entity).object();
        return obj && !obj->isErased() ? KvMe::eOk : KvMe::eTargetDeleted;
    }
    KvMe::Status usesResolver(const KvRxObject* geom, KvDbObjectId id, int& uses) override {
        uses = g(geom)->resolverId == id ? 1 : 0;
        return KvMe::eOk;
    }
    KvMe::Status dwgOutGeom(KvDbDwgFiler* filer, KvRfContext*, const KvRxObject* geom) override {
        filer->writeSoftPointerId(g(geom)->entity);
        return KvMe::eOk;
    }
    // Looks the entity up as a key in the clone's id map and moves the reference to its copy. An
    // entity that was not cloned has no pair, and the reference then stays on the original.
    KvMe::Status refocusToClone(KvRxObject* geom, KvDbIdMapping& map,
                                KvDb::DeepCloneType) override {
        KvDbIdPair pair(g(geom)->entity, KvDbObjectId(), false);
        if (map.compute(pair))
            static_cast<TestGeom*>(geom)->entity = pair.value();
        return KvMe::eOk;
    }
    KvMe::Status mapToAttHolder(KvRxObject*) override { return KvMe::eOk; }
    KvMe::Status unmapFromAttHolder(KvRxObject*) override { return KvMe::eOk; }
};

// A face resolver: the solid it names (a soft pointer) and the face.
class TestFaceRes : public KvDbResObject {
public:
    KVDB_DECLARE_MEMBERS(TestFaceRes);
    KvDbObjectId solid;
    // Part of the identity of a face: FaceGeomX::checkFit needs both the solid and this number to
    // agree.
    int32_t face = 0;
    // The order is base part, solid, face, and dwgInFields has to follow it exactly. An error from
    // the base part ends the filing before the own fields are touched.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override {
        if (Korv::ErrorStatus es = KvDbResObject::dwgOutFields(filer))
            return es;
        // Filed as a pointer rather than as plain data, so that id translation can lead a copied
        // resolver to the copied solid. FaceGeomX::refocusToClone does nothing, which leaves this
        // as the route to the new solid.
        filer->writeSoftPointerId(solid);
        return filer->writeInt32(face);
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override {
        if (Korv::ErrorStatus es = KvDbResObject::dwgInFields(filer))
            return es;
        filer->readSoftPointerId(&solid);
        return filer->readInt32(&face);
    }
};

KVDB_DEFINE_MEMBERS(
    TestFaceRes, KvDbResObject, "KVTESTFACERES", +[]() -> KvRxObject* { return new TestFaceRes; })

// The holder protocol of surface references bound to a TestFaceRes: filed with the engine's
// reference filing, so a cloned manager carries the reference's resolver along.
class FaceGeomX : public KvRfAttHolderXProtocol {
public:
    static const KvRfGeom* g(const KvRxObject* o) { return static_cast<const KvRfGeom*>(o); }
    // Null when the reference has no resolver or one of another class, so callers test the result
    // before using it.
    static TestFaceRes* res(const KvRxObject* o) {
        return TestFaceRes::cast(g(o)->resolver().object());
    }
    // A face is part of a solid, hence isSub is fixed at 1. Without a resolver the call still
    // succeeds, but the holder comes back as a null reference.
    KvMe::Status getHolder(const KvRxObject* geom, int& isSub, DbRef& holder) override {
        isSub = 1;
        TestFaceRes* r = res(geom);
        holder = r ? DbRef(r->solid) : DbRef();
        return KvMe::eOk;
    }
    // Stores the back link in the engine's own geometry class, so it can be read later through
    // groupManager().
    KvMe::Status setGroupManager(KvRxObject* geom, DbRef manager) override {
        static_cast<KvRfGeom*>(geom)->setGroupManager(manager);
        return KvMe::eOk;
    }
    // Two references fit when their resolvers name the same face of the same solid, even if the
    // resolvers are different objects. If either resolver is absent the answer is 0, also when
    // both are.
    KvMe::Status checkFit(const KvRxObject* geom, const KvRxObject* other, int& fits) override {
        TestFaceRes* a = res(geom);
        TestFaceRes* b = res(other);
        fits = a && b && a->solid == b->solid && a->face == b->face;
        return KvMe::eOk;
    }
    KvMe::Status copyGeom(const KvRxObject* geom, KvRxObject*& copy) override {
        copy = g(geom)->clone();
        return copy ? KvMe::eOk : KvMe::eOutOfMemory;
    }
    KvMe::Status releaseGeom(KvRxObject*) override { return KvMe::eOk; }
    KvMe::Status eraseGeom(KvRxObject*) override { return KvMe::eOk; }
    // Validity has two links: the resolver must exist and not be erased, and so must the solid it
    // names. Breaking either one makes the reference count as dead.
    KvMe::Status isValid(const KvRxObject* geom, KvRfContext*) override {
        TestFaceRes* r = res(geom);
        KvDbObject* solid = r && !r->isErased() ? DbRef(r->solid).object() : nullptr;
        return solid && !solid->isErased() ? KvMe::eOk : KvMe::eTargetDeleted;
    }
    KvMe::Status usesResolver(const KvRxObject* geom, KvDbObjectId id, int& uses) override {
        uses = g(geom)->resolver().objectId() == id ? 1 : 0;
        return KvMe::eOk;
    }
    // Reads into the object that geom already points to. Nothing is allocated here, so the caller
    // has to supply a live geometry of the right class.
    KvMe::Status dwgInGeom(KvDbDwgFiler* filer, KvRfContext* context, KvRxObject*& geom) override {
        return static_cast<KvMe::Status>(static_cast<KvRfGeom*>(geom)->dwgInFields(filer, context));
    }
    KvMe::Status dwgOutGeom(KvDbDwgFiler* filer, KvRfContext* context,
                            const KvRxObject* geom) override {
        // The base class writes its part ahead of the geometry's own fields. If it fails, the
        // fields are not written and the error goes back to the caller.
        if (KvMe::Status st = KvRfAttHolderXProtocol::dwgOut(filer, context, geom))
            return st;
        return static_cast<KvMe::Status>(g(geom)->dwgOutFields(filer, context));
    }
    // The solid lies in a block without a block reference: nothing to refocus.
    KvMe::Status refocusToClone(KvRxObject*, KvDbIdMapping&, KvDb::DeepCloneType) override {
        return KvMe::eOk;
    }
    KvMe::Status mapToAttHolder(KvRxObject*) override { return KvMe::eOk; }
    KvMe::Status unmapFromAttHolder(KvRxObject*) override { return KvMe::eOk; }
};

} // namespace att_managers_test

namespace {

using namespace att_managers_test;

// Gives each test a fresh simulated drawing with the stub protocols in place and a transaction
// open. The class descriptors hold pointers to the three protocol members below, so TearDown must
// detach them before the fixture object is destroyed.
class AttManagers : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        // The classes are registered before the protocols are attached, because addX needs their
        // descriptors.
        initKvMeClasses(kKvGrefClassGroup);
        KvRfAttrReactor::rxInit();
        KvGrefAttrEditorReactor::rxInit();
        TestAtt::desc()->addX(KvRfORVOAPIAttXProtocol::desc(), &attX);
        TestGeom::desc()->addX(KvRfAttHolderXProtocol::desc(), &geomX);
        KvRfSurface::desc()->addX(KvRfAttHolderXProtocol::desc(), &faceX);
        // Caches may still hold objects from an earlier test, whose fixture and drawing no longer
        // exist. They are emptied before the first manager is asked for.
        KvRfAttProtocolCache::drop();
        KvRfAttGeneralMgr::clearActiveManager();
        KvRfAttGeneralMgr::clearManagerClone();
        KvRfORVOAPIAttHolder::clearHolderCaches();
        // The master gives the drawing its current build. A drawing without one is read as build
        // 3, which the test for older builds makes use of.
        KvGrefMaster::make(kvdbCurDwg());
        tm()->openTransaction();
    }
    void TearDown() override {
        // A loop rather than one call, since an ASSERT that fails leaves the test body early and
        // the number of open transactions is then not known.
        while (tm()->numActiveTransactions() > 0)
            tm()->closeTransaction();
        TestAtt::desc()->delX(KvRfORVOAPIAttXProtocol::desc());
        TestGeom::desc()->delX(KvRfAttHolderXProtocol::desc());
        KvRfSurface::desc()->delX(KvRfAttHolderXProtocol::desc());
        KvRfAttProtocolCache::drop();
        KvRfAttGeneralMgr::clearActiveManager();
        KvRfAttGeneralMgr::clearManagerClone();
        KvRfORVOAPIAttHolder::clearHolderCaches();
        // Replacing the drawing disposes of the objects the test made, so the ledger check after
        // it sees what was left unbalanced. The classes are removed later, when that drawing is
        // gone.
        korvsim::newDrawing();
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        removeKvMeClasses(kKvGrefClassGroup);
        kvmesim::reset();
    }
    static KvMeTransactionMgr* tm() { return KvMeService::service()->transactionMgr(); }

    // The flag is set before the attribute enters the drawing, so managers see it from the first
    // attachment on. Callers keep the reference, not the pointer.
    static DbRef makeAtt(int held = 0) {
        auto* a = new TestAtt;
        a->held = held;
        a->addToDatabase(0);
        return DbRef(a->objectId());
    }
    // Finds the active manager of the current drawing, or makes one, and fills the cache on the
    // way. Call it again after a change of drawing or transaction instead of keeping the pointer.
    static KvRfAttGeneralMgr* general() {
        DbRef__KvRfAttGeneralMgr ref;
        EXPECT_EQ(KvRfAttGeneralMgr::getActiveManager(ref), KvMe::eOk);
        return ref.object();
    }
    static TestGeom lineGeom(KvDbObjectId line, int sub = 0) {
        TestGeom g;
        g.entity = line;
        g.sub = sub;
        return g;
    }
    // The geometry manager of the reference, made when asked.
    static KvRfGeomAttGroupMgr* managerOf(TestGeom& geom, int create = 1) {
        DbRef mgr;
        // Null is returned when the request fails and also when the reference leads to no geometry
        // manager. On success the manager has been written back into geom.
        if (general()->managePtrRef(&geom, mgr, create) != KvMe::eOk)
            return nullptr;
        return KvRfGeomAttGroupMgr::cast(mgr.object());
    }
    // Has no null check, so att must name a TestAtt. It also works on an erased attribute, which
    // the tests use to see a count of 0 after the erase.
    static int32_t count(const DbRef& att) { return TestAttX::att(att)->count; }

    TestAttX attX;
    TestGeomX geomX;
    FaceGeomX faceX;
};

TEST_F(AttManagers, ASecondAttachToTheSameGeometryReusesItsManagerAndCountsOneUse) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    DbRef att = makeAtt(1);
    TestGeom geom = lineGeom(line);
    KvRfGeomAttGroupMgr* first = managerOf(geom);
    ASSERT_NE(first, nullptr);
    first->addAttribute(att);
    // The same attribute a second time is a duplicate: the list stays at length 1 and the use
    // count at 1, not 2.
    first->addAttribute(att);
    EXPECT_EQ(first->getAttrAttachments().length(), 1);
    EXPECT_EQ(count(att), 1);
    EXPECT_EQ(geom.manager.objectId(), first->objectId()); // the geometry knows its manager

    // A different object with the same entity and sub. The manager is found through checkFit, not
    // by comparing addresses.
    TestGeom again = lineGeom(line);
    EXPECT_EQ(managerOf(again), first);
    EXPECT_EQ(general()->numGeomGroupMgrs(), 1);
    // A basic geometry carries the reactor itself; no object manager.
    EXPECT_EQ(general()->numObjGroupMgrs(), 0);
    ASSERT_NE(first->attrReactor(), nullptr);

    // A face of a solid gets a geometry manager linked into the solid's object manager.
    TestGeom face = lineGeom(line, 1);
    KvRfGeomAttGroupMgr* faceMgr = managerOf(face);
    ASSERT_NE(faceMgr, first);
    ASSERT_EQ(general()->numObjGroupMgrs(), 1);
    auto* objMgr = KvRfObjAttGroupMgr::cast(general()->objGroupMgr(0).object());
    ASSERT_NE(objMgr, nullptr);
    EXPECT_EQ(objMgr->numGeomGrpMgrs(), 1);
    EXPECT_EQ((*objMgr)[0].objectId(), faceMgr->objectId());
    // The reactor belongs to the manager that watches the whole object. For a face that is the
    // object manager, so the face's own manager has none.
    EXPECT_EQ(faceMgr->attrReactor(), nullptr);

    // The one use counted above is taken away, 1 to 0, and this attribute was made as held.
    first->removeAttribute(att);
    EXPECT_EQ(count(att), 0);
    EXPECT_TRUE(TestAttX::att(att)->isErased()); // a held attribute at 0 goes
}

TEST_F(AttManagers, AManagerWhoseGeometryCannotBeStoredIsNotLeftInTheDrawing) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // The fixture attaches holder protocols to TestGeom and KvRfSurface, not to their base class,
    // so this geometry has no way to name a carrier.
    KvRfGeom plain; // no holder protocol
    DbRef mgr;
    EXPECT_EQ(general()->managePtrRef(&plain, mgr, 1), KvMe::eFailure);
    EXPECT_TRUE(mgr.isNull());
    EXPECT_EQ(general()->numGeomGroupMgrs(), 0);
    // Walks the drawing's scope itself. The general manager's list would not show a manager that
    // was created, failed to be stored and was then left behind unlisted.
    int live = 0;
    KvMeScope* scope = nullptr;
    ASSERT_EQ(kvdbOpenObject(scope, KvMeScope::scope(), KvDb::kForRead), Korv::eOk);
    for (KvMeScopeIterator it(scope); !it.done(); it.next()) {
        KvDbObject* obj = DbRef(it.objectId()).object();
        if (KvRfGeomAttGroupMgr::cast(obj) && !obj->isErased())
            ++live;
    }
    scope->close();
    EXPECT_EQ(live, 0);
    (void)line;
}

TEST_F(AttManagers, TheSaveTimeSweepErasesDeadManagersAndThenTheGeneralManager) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    TestGeom geom = lineGeom(line);
    KvRfGeomAttGroupMgr* mgr = managerOf(geom);
    // The attachment and the live line together give the first sweep a reason to keep this
    // manager.
    mgr->addAttribute(makeAtt());
    KvRfAttGeneralMgr* gen = general();
    gen->preSave();
    EXPECT_EQ(gen->numGeomGroupMgrs(), 1); // alive: kept
    EXPECT_FALSE(gen->isErased());

    KvDbObject* l = DbRef(line).object();
    // The object must be writable before it can be erased.
    l->assertWriteEnabled(true, true);
    l->erase();
    // One call has a chain of effects: the geometry is no longer valid, its manager is erased and
    // unlisted, and the general manager, now with empty lists, erases itself.
    gen->preSave();
    EXPECT_EQ(gen->numGeomGroupMgrs(), 0);
    EXPECT_TRUE(mgr->isErased());
    EXPECT_TRUE(gen->isErased());
}

TEST_F(AttManagers, AnObjectManagerLosesTwoDeadGeometryManagersInARowInOneSweep) {
    KvDbObjectId solid = korvsim::makeLine({0, 0, 0}, {0, 1, 0});
    // Two subentities of one carrier, so one object manager lists both geometry managers next to
    // each other.
    TestGeom f1 = lineGeom(solid, 1), f2 = lineGeom(solid, 2);
    KvRfGeomAttGroupMgr* m1 = managerOf(f1);
    KvRfGeomAttGroupMgr* m2 = managerOf(f2);
    m1->addAttribute(makeAtt());
    m2->addAttribute(makeAtt());
    KvRfAttGeneralMgr* gen = general();
    ASSERT_EQ(gen->numObjGroupMgrs(), 1);
    auto* objMgr = KvRfObjAttGroupMgr::cast(gen->objGroupMgr(0).object());
    ASSERT_EQ(objMgr->numGeomGrpMgrs(), 2);
    // Both entries die before the sweep. A loop that removed entry 0 and then stepped on would
    // skip the one that moved into its place, leaving 1 instead of 0.
    for (KvRfGeomAttGroupMgr* m : {m1, m2}) {
        m->assertWriteEnabled(true, true);
        m->erase();
    }
    gen->preSave();
    EXPECT_EQ(objMgr->numGeomGrpMgrs(), 0);
    EXPECT_EQ(gen->numObjGroupMgrs(), 0); // nothing left on the solid: erased too
    EXPECT_TRUE(objMgr->isErased());
}

TEST_F(AttManagers, ACachedManagerOfAGoneDrawingIsNotAnswered) {
    KvRfAttGeneralMgr* first = general();
    // The id is kept because the pointer may not be used once the drawing is replaced.
    KvDbObjectId firstId = first->objectId();
    // The transaction refers to objects of the old drawing, so it ends before that drawing goes
    // and a new one starts afterwards.
    tm()->closeTransaction();
    korvsim::newDrawing(); // the cached manager's drawing is gone
    tm()->openTransaction();
    KvRfAttGeneralMgr* second = general();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->objectId(), firstId);
    EXPECT_EQ(second->database(), kvdbCurDwg());
}

TEST_F(AttManagers, MakeCloneReportsAFailedCloningOfItsAttachments) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    DbRef att = makeAtt();
    DbRef__KvRfObjAttGroupMgr objMgr;
    // The null geometry manager reference asks for a manager of the whole object, with no face
    // linked into it.
    ASSERT_EQ(
        general()->manageObjRef(DbRef(line), DbRef__KvRfGeomAttGroupMgr(), objMgr, 1, nullptr),
        KvMe::eOk);
    KvRfObjAttGroupMgr* mgr = objMgr.object();
    mgr->addAttribute(att);
    KvDbObject* a = nullptr; // open elsewhere for write: it does not open for the clone
    // The attribute cannot be opened for write while the transaction has it, so the transaction is
    // closed first. A new one follows, and mgr is fetched again because the old pointer belonged
    // to the closed one.
    tm()->closeTransaction();
    ASSERT_EQ(kvdbOpenObject(a, att.objectId(), KvDb::kForWrite), Korv::eOk);
    tm()->openTransaction();
    mgr = objMgr.object();

    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcCopy);
    map.setOrigDb(kvdbCurDwg());
    map.setDestDb(kvdbCurDwg());
    KvDbObject* clone = nullptr;
    // The failure of a single attachment fails the whole clone: the caller gets an error and a
    // null pointer, not a manager that lacks an attribute.
    EXPECT_EQ(mgr->makeClone(clone, map, kvdbCurDwg(), nullptr, 1), KvMe::eFailure);
    EXPECT_EQ(clone, nullptr);
    // Ends the deliberate write open, so that TearDown can dispose of the drawing normally.
    a->close();
}

TEST_F(AttManagers, TheCloneContextDecidesWhatIsClonedAndWhichAttachmentsStay) {
    struct Case {
        int context;
        // False does not mean an error. For those contexts makeClone still answers eOk, and the
        // missing pair in the id map shows that nothing was cloned.
        bool cloned;
        int attachmentsInClone; // a travelling one and one dropped for that event
    };
    const Case cases[] = {
        {KvDb::kDcCopy, true, 1},        {KvDb::kDcObjects, true, 1},
        {KvDb::kDcBlock, true, 1},       {KvDb::kDcInsert, true, 1},
        {KvDb::kDcWblock, true, 1},      {KvDb::kDcSymTableMerge, false, 0},
        {KvDb::kDcXrefInsert, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
        DbRef__KvRfObjAttGroupMgr objMgr;
        ASSERT_EQ(
            general()->manageObjRef(DbRef(line), DbRef__KvRfGeomAttGroupMgr(), objMgr, 1, nullptr),
            KvMe::eOk);
        KvRfObjAttGroupMgr* mgr = objMgr.object();
        // One attachment of each kind: the travelling one is expected in the clone and the dropped
        // one is not, which gives 1 of 2 in the cases that clone.
        mgr->addAttribute(makeAtt(), KvRfAssociativity(KvRfAssociativity::kAssocTravel));
        mgr->addAttribute(makeAtt(), KvRfAssociativity(KvRfAssociativity::kAssocDrop));
        std::unique_ptr<KvDbDatabase> other;
        KvDbIdMapping map;
        map.setDeepCloneContext(static_cast<KvDb::DeepCloneType>(c.context));
        map.setOrigDb(kvdbCurDwg());
        KvDbDatabase* dest = kvdbCurDwg();
        // A block write goes into another drawing; the remaining contexts here clone within the
        // current one.
        if (c.context == KvDb::kDcWblock) {
            other = std::make_unique<KvDbDatabase>();
            dest = other.get();
        }
        map.setDestDb(dest);
        {
            // The inner braces end this bracket before the destination drawing is deleted further
            // down.
            KvRfDbBracket bracket(dest);
            KvDbObject* clone = nullptr;
            ASSERT_EQ(mgr->makeClone(clone, map, dest, nullptr, 1), KvMe::eOk);
            KvDbIdPair pair(mgr->objectId(), KvDbObjectId(), false);
            ASSERT_EQ(map.compute(pair), c.cloned);
            if (c.cloned) {
                auto* made = KvRfObjAttGroupMgr::cast(DbRef(pair.value()).object());
                ASSERT_NE(made, nullptr);
                EXPECT_EQ(made->getAttrAttachments().length(), c.attachmentsInClone);
                EXPECT_EQ(made->database(), dest);
            }
        }
        if (other) {
            // Objects of the other drawing were reached in this transaction, so it is closed
            // before the drawing is deleted and opened again for the next case.
            tm()->closeTransaction();
            other.reset();
            tm()->openTransaction();
        }
    }
}

TEST_F(AttManagers, UseCountsAndHeldFlagsAreRebuiltAfterARead) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    DbRef held = makeAtt(1), plain = makeAtt(0);
    TestGeom geom = lineGeom(line);
    KvRfGeomAttGroupMgr* mgr = managerOf(geom);
    mgr->addAttribute(held);
    mgr->addAttribute(plain);
    ASSERT_EQ(count(held), 1);
    // As read from a file: counts and flags are not filed.
    TestAttX::att(held)->count = 0;
    TestAttX::att(held)->held = 0;
    TestAttX::att(plain)->count = 0;
    // With the cache empty, general() has to find the stored manager again, as it would after
    // opening a drawing.
    KvRfAttGeneralMgr::clearActiveManager();
    KvRfAttGeneralMgr* gen = general();
    // Recounts from the attachments: the held attribute has one, so its count goes from 0 to 1.
    // The plain one is attached as well but stays at 0.
    gen->postRestore();
    EXPECT_EQ(count(held), 1);
    EXPECT_EQ(TestAttX::att(held)->held, 1);
    EXPECT_EQ(count(plain), 0); // not in the holder: its count is its own
    EXPECT_EQ(KvRfAttGeneralMgr::activeManagerCache().objectId(), gen->objectId());
}

TEST_F(AttManagers, ASaveAndReadRoundTripIsByteIdenticalOnTheTape) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    TestGeom geom = lineGeom(line);
    KvRfGeomAttGroupMgr* gmgr = managerOf(geom);
    KvRfAssociativity assoc(KvRfAssociativity::kAssocDefault);
    // One event differs from the default, so the tape carries a mixed set of types and an event
    // filed in the wrong place would show.
    assoc.setAssocType(KvRfAssociativity::kExternalPush, KvRfAssociativity::kAssocDrop);
    gmgr->addAttribute(makeAtt(1), assoc);
    gmgr->addAttribute(makeAtt(0));
    DbRef__KvRfObjAttGroupMgr objMgr;
    // Passing the geometry manager links it into the line's object manager, which is why the copy
    // read later reports one geometry manager.
    general()->manageObjRef(DbRef(line), DbRef__KvRfGeomAttGroupMgr(DbRef(gmgr->objectId())),
                            objMgr, 1, nullptr);
    objMgr.object()->addAttribute(makeAtt(0));

    // The fresh objects lie in the drawing, so they read by its build.
    auto roundTrip = [](const KvDbObject* src, KvMeObject* fresh) {
        ASSERT_EQ(fresh->addToDatabase(1), fresh);
        KvDbTapeFiler out(KvDb::kFileFiler, kvdbCurDwg());
        // First leg: write the source, rewind, read into the fresh object. The read position must
        // end at the size of the tape, so a field left over or read twice is caught.
        EXPECT_EQ(src->dwgOutFields(&out), Korv::eOk);
        out.rewind();
        EXPECT_EQ(fresh->dwgInFields(&out), Korv::eOk);
        EXPECT_EQ(out.readPosition(), out.size()); // the reader read what the writer wrote
        // Second leg: the fresh object is written again and the two listings compared. This finds
        // values that were read in the right amount but stored wrongly.
        KvDbTapeFiler again(KvDb::kFileFiler, kvdbCurDwg());
        EXPECT_EQ(fresh->dwgOutFields(&again), Korv::eOk);
        EXPECT_EQ(again.listing(), out.listing());
        fresh->close();
    };
    auto* genCopy = new KvRfAttGeneralMgr;
    roundTrip(general(), genCopy);
    // Reading the counts after close() works because the drawing still holds the copy.
    EXPECT_EQ(genCopy->numGeomGroupMgrs(), 1);
    EXPECT_EQ(genCopy->numObjGroupMgrs(), 1);
    auto* objCopy = new KvRfObjAttGroupMgr;
    roundTrip(objMgr.object(), objCopy);
    EXPECT_EQ(objCopy->numGeomGrpMgrs(), 1);
    EXPECT_EQ(objCopy->getAttrAttachments().length(), 1);
}

TEST_F(AttManagers, TheGroupHeldAnswerOfTheResolversComesFromTheManagers) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId resolver = korvsim::makeLine({0, 0, 0}, {2, 0, 0});
    TestGeom geom = lineGeom(line);
    geom.resolverId = resolver;
    managerOf(geom)->addAttribute(makeAtt());
    // The answer travels through TestGeomX::usesResolver: the resolver's id matches the reference.
    // The line is the carrier of that same reference but not its resolver, so it gives 0.
    EXPECT_EQ(kvrfResolverInGroupManager(resolver), 1);
    EXPECT_EQ(kvrfResolverInGroupManager(line), 0);
}

TEST_F(AttManagers, ClearOnWblockEndWorksWithoutACachedProtocolObject) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    DbRef att = makeAtt(1);
    DbRef__KvRfObjAttGroupMgr objMgr;
    ASSERT_EQ(
        general()->manageObjRef(DbRef(line), DbRef__KvRfGeomAttGroupMgr(), objMgr, 1, nullptr),
        KvMe::eOk);
    objMgr.object()->addAttribute(att);
    KvDbObject* l = DbRef(line).object();
    l->assertWriteEnabled(true, true);
    l->erase(); // the carrier is gone: the manager holds nothing valid
    // Dropped at the last moment, so that the cleanup has to look the protocol up again to release
    // the attachments.
    KvRfAttProtocolCache::drop();
    KvRfAttGeneralMgr* gen = general();
    EXPECT_EQ(gen->clearOnWblockEnd(0), KvMe::eOk);
    EXPECT_TRUE(objMgr.object()->isErased());
    EXPECT_EQ(gen->numObjGroupMgrs(), 1); // the source drawing keeps the entry until its save
    // Erasing the manager released its attachment, taking the count from 1 to 0.
    EXPECT_EQ(count(att), 0);
}

TEST_F(AttManagers, ABlockWriteWithoutManagersLeavesListsAndCachesAlone) {
    KvRfAttGeneralMgr* gen = general();
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcWblock);
    auto dest = std::make_unique<KvDbDatabase>();
    map.setDestDb(dest.get());
    EXPECT_EQ(gen->wblockMgrs(map, dest.get()), KvMe::eOk);
    // With no managers to carry over, the block write must not clone even the general manager: no
    // id pair, no cached clone.
    EXPECT_TRUE(map.pairs().empty());
    EXPECT_TRUE(KvRfAttGeneralMgr::managerCloneCache().isNull());
    EXPECT_EQ(gen->numGeomGroupMgrs(), 0);
}

TEST_F(AttManagers, AttributesReadFromAnOlderBuildBecomeAttachmentsAfterTheRead) {
    DbRef a1 = makeAtt(), a2 = makeAtt();
    // What a manager of a build below 4 filed: the engine object's part, then a set.
    auto* legacy = new KvRfAttGroupMgr;
    ASSERT_EQ(legacy->addToDatabase(1), legacy);
    legacy->addAttribute(a1);
    legacy->addAttribute(a2);
    KvDbTapeFiler tape(KvDb::kFileFiler, kvdbCurDwg());
    legacy->dwgOutFields(&tape);
    legacy->close();

    auto older = std::make_unique<KvDbDatabase>(); // no master: build 3
    {
        // Brings the older drawing into effect while the manager is added and read, so the reader
        // goes by build 3 and not by the current drawing's build.
        KvRfDbBracket bracket(older.get());
        auto* mgr = new KvRfObjAttGroupMgr;
        ASSERT_EQ(mgr->addToDatabase(1, older.get()), mgr);
        tape.rewind();
        mgr->dwgInFields(&tape);
        // The read just collects the old set. Turning it into attachments waits for postRestore,
        // so the list is still empty here.
        EXPECT_EQ(mgr->getAttrAttachments().length(), 0);
        mgr->postRestore();
        ASSERT_EQ(mgr->getAttrAttachments().length(), 2);
        // The old form had no associativity to read, so each of the four events must come out as
        // dropped.
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(mgr->getAttrAttachments().at(0).associativity().getAssocType(
                          static_cast<KvRfAssociativity::AssocEvents>(e)),
                      KvRfAssociativity::kAssocDrop);
        // The order of the old set is kept: a1 at index 0, a2 at index 1.
        EXPECT_EQ(mgr->getAttrAttachments().at(1).getAttribute(), a2);
        mgr->close();
    }
    tm()->closeTransaction();
    older.reset();
    tm()->openTransaction();
}

// Adds an installed editor reactor, through which commands and the drawing's own clone, block
// write and insert operations reach the managers.
class AttEditorReactor : public AttManagers {
protected:
    void SetUp() override {
        AttManagers::SetUp();
        reactor = new KvGrefAttrEditorReactor;
        KvGrefAttrEditorReactor::installMe(reactor);
    }
    void TearDown() override {
        // The reactor is taken out first, because the base TearDown replaces the drawing and
        // removes the classes the reactor works with.
        reactor->removeMe();
        AttManagers::TearDown();
    }
    KvGrefAttrEditorReactor* reactor = nullptr;
};

TEST_F(AttEditorReactor, OnlyTheExactOpenAndNewNamesResetTheCaches) {
    struct Case {
        const char* command;
        bool resets;
    };
    // Matching is by whole name and case, with or without the leading underscore: _NEW resets,
    // while _NEWS and Open do not.
    const Case cases[] = {{"OPEN", true},   {"_OPEN", true},  {"NEW", true},
                          {"_NEW", true},   {"open", false},  {"Open", false},
                          {"OPENX", false}, {"_NEWS", false}, {"QSAVE", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Fills the cache again in each round, since the case before may have emptied it and the
        // check would then prove nothing.
        general();
        ASSERT_FALSE(KvRfAttGeneralMgr::activeManagerCache().isNull());
        reactor->commandWillStart(c.command);
        EXPECT_EQ(KvRfAttGeneralMgr::activeManagerCache().isNull(), c.resets);
    }
}

TEST_F(AttEditorReactor, TheAssemblyDependencyIsRegisteredOnceItsServiceAppears) {
    KvMeServiceRegistry* registry = KvMeService::service()->serviceRegistry();
    EXPECT_NE(registry->service(kKvGrefAttrServiceName), nullptr);
    korvsim::runCommand("NOSUCH");
    reactor->commandWillStart("LINE");
    // The command before this found no assemblies service, so the registration was put off and not
    // marked as done.
    EXPECT_EQ(reactor->dependencyRegistered(), 0);
    ASSERT_NE(registry->registerService(kKvFathomAssembliesService, nullptr, 1, "FA", "1", nullptr,
                                        nullptr, nullptr, nullptr, nullptr),
              nullptr);
    reactor->commandWillStart("LINE");
    EXPECT_EQ(reactor->dependencyRegistered(), 1);
    reactor->commandWillStart("LINE"); // once
    EXPECT_EQ(reactor->dependencyRegistered(), 1);
    // removeService hands the entry back, and the caller deletes it.
    delete registry->removeService(kKvFathomAssembliesService);
}

TEST_F(AttEditorReactor, ACopiedLineTakesItsAttachmentsAlong) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    DbRef att = makeAtt(1);
    DbRef__KvRfObjAttGroupMgr objMgr;
    ASSERT_EQ(
        general()->manageObjRef(DbRef(line), DbRef__KvRfGeomAttGroupMgr(), objMgr, 1, nullptr),
        KvMe::eOk);
    KvRfObjAttGroupMgr* mgr = objMgr.object();
    ASSERT_NE(mgr->attrReactor(), nullptr);
    mgr->addAttribute(att, KvRfAssociativity(KvRfAssociativity::kAssocTravel));
    // The id outlives the transaction that is closed next, and the clone is looked up by it in the
    // map.
    KvDbObjectId mgrId = mgr->objectId();
    tm()->closeTransaction();

    KvDbObjectIdArray ids;
    ids.append(line);
    KvDbIdMapping map;
    map.setDeepCloneContext(KvDb::kDcCopy);
    // Runs without an open transaction. The managers are not in ids; they come along through the
    // reactor, which the pair for mgrId proves.
    ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, kvdbCurDwg()->currentSpaceId(), map), Korv::eOk);
    tm()->openTransaction();
    KvDbIdPair linePair(line, KvDbObjectId(), false);
    ASSERT_TRUE(map.compute(linePair));
    KvDbIdPair mgrPair(mgrId, KvDbObjectId(), false);
    ASSERT_TRUE(map.compute(mgrPair));
    auto* clone = KvRfObjAttGroupMgr::cast(DbRef(mgrPair.value()).object());
    ASSERT_NE(clone, nullptr);
    // Refocused on the copied line, with a reactor of its own, and listed.
    EXPECT_EQ(clone->objectDbRef().objectId(), linePair.value());
    EXPECT_NE(clone->attrReactor(), nullptr);
    KvRfAttGeneralMgr* gen = general();
    EXPECT_EQ(gen->numObjGroupMgrs(), 2);
    // The list of waiting managers is a work list for the clone operation and has to be empty once
    // it ends.
    EXPECT_EQ(gen->numToBeCopiedObjGroupMgrs(), 0);
    // The held attribute travelled: a clone of it is attached to the copy, held, counted.
    ASSERT_EQ(clone->getAttrAttachments().length(), 1);
    DbRef attClone = clone->getAttrAttachments().at(0).getAttribute();
    EXPECT_NE(attClone, att);
    ASSERT_NE(TestAttX::att(attClone), nullptr);
    EXPECT_EQ(TestAttX::att(attClone)->held, 1);
}

// A held attribute on two lines: the clone counts the cloned attachments that use it, not the
// source's uses.
TEST_F(AttEditorReactor, ACopiedAttributeCountsTheCopiesThatUseIt) {
    KvDbObjectId a = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    KvDbObjectId b = korvsim::makeLine({0, 1, 0}, {1, 1, 0});
    DbRef att = makeAtt(1);
    for (KvDbObjectId line : {a, b}) {
        DbRef__KvRfObjAttGroupMgr mgr;
        ASSERT_EQ(
            general()->manageObjRef(DbRef(line), DbRef__KvRfGeomAttGroupMgr(), mgr, 1, nullptr),
            KvMe::eOk);
        mgr.object()->addAttribute(att, KvRfAssociativity(KvRfAssociativity::kAssocTravel));
    }
    // Two lines with one attachment each give 2, the number the clone must not simply inherit.
    ASSERT_EQ(count(att), 2);
    tm()->closeTransaction();

    struct Case {
        std::vector<KvDbObjectId> copied;
        int32_t uses;
    };
    // Copying just a leaves one cloned attachment, so the copy counts 1. Copying both gives 2, and
    // both copied lines share the one cloned attribute.
    const Case cases[] = {{{a}, 1}, {{a, b}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied.size());
        KvDbObjectIdArray ids;
        for (KvDbObjectId id : c.copied)
            ids.append(id);
        // A fresh map per case. Pairs from the first copy would otherwise answer for the second.
        KvDbIdMapping map;
        map.setDeepCloneContext(KvDb::kDcCopy);
        ASSERT_EQ(kvdbCurDwg()->deepCloneObjects(ids, kvdbCurDwg()->currentSpaceId(), map),
                  Korv::eOk);
        tm()->openTransaction();
        KvDbIdPair pair(att.objectId(), KvDbObjectId(), false);
        ASSERT_TRUE(map.compute(pair));
        EXPECT_EQ(count(DbRef(pair.value())), c.uses);
        EXPECT_EQ(count(att), 2); // the source keeps its own uses
        tm()->closeTransaction();
    }
    tm()->openTransaction();
}

TEST_F(AttEditorReactor, ABlockWriteCarriesTheManagersIntoTheWrittenDrawing) {
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    DbRef__KvRfObjAttGroupMgr objMgr;
    ASSERT_EQ(
        general()->manageObjRef(DbRef(line), DbRef__KvRfGeomAttGroupMgr(), objMgr, 1, nullptr),
        KvMe::eOk);
    objMgr.object()->addAttribute(makeAtt(0));
    tm()->closeTransaction();
    KvDbDatabase* out = nullptr;
    KvDbObjectIdArray ids;
    ids.append(line);
    ASSERT_EQ(kvdbCurDwg()->wblock(out, ids, KvGePoint3d::kOrigin), Korv::eOk);
    // wblock made the drawing, and from here the test owns it. It is deleted below after the
    // transaction is closed.
    std::unique_ptr<KvDbDatabase> written(out);
    EXPECT_TRUE(KvRfAttGeneralMgr::managerCloneCache().isNull()); // cleaned by endWblock
    {
        KvRfDbBracket bracket(out);
        KvMeScope* scope = nullptr;
        ASSERT_EQ(kvdbOpenObject(scope, KvMeScope::scope(out), KvDb::kForRead), Korv::eOk);
        // Looks in the written drawing's scope instead of asking for the active manager, so
        // nothing is created if the block write left none.
        KvRfAttGeneralMgr* copy = KvRfAttGeneralMgr::getManagerFromScope(scope);
        scope->close();
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->numObjGroupMgrs(), 1);
        auto* mgr = KvRfObjAttGroupMgr::cast(copy->objGroupMgr(0).object());
        ASSERT_NE(mgr, nullptr);
        EXPECT_EQ(mgr->database(), out);
        EXPECT_EQ(mgr->getAttrAttachments().length(), 1);
    }
    tm()->openTransaction();
    // The source had one manager before the block write and must not have lost or doubled it.
    EXPECT_EQ(general()->numObjGroupMgrs(), 1); // the source keeps its own
    tm()->closeTransaction();
    written.reset();
    tm()->openTransaction();
}

TEST_F(AttEditorReactor, AnInsertFromAnotherDrawingBringsItsManagersAlong) {
    auto source = std::make_unique<KvDbDatabase>();
    // Without a master the source would be treated as an older build.
    KvGrefMaster::make(source.get());
    KvDbObjectId line;
    {
        // The content is built by hand while the source is in effect, because general() works on
        // the current drawing. The general manager must list the object manager, or the insert
        // would not find it by that path.
        KvRfDbBracket bracket(source.get());
        KvDbBlockTable* table = nullptr;
        ASSERT_EQ(source->getBlockTable(table, KvDb::kForRead), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(table->getAt("*MODEL_SPACE", ms, KvDb::kForWrite), Korv::eOk);
        table->close();
        auto* l = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        ASSERT_EQ(ms->appendKvDbEntity(line, l), Korv::eOk);
        l->close();
        ms->close();
        auto* gen = new KvRfAttGeneralMgr;
        ASSERT_EQ(gen->addToDatabase(1, source.get()), gen);
        auto* mgr = new KvRfObjAttGroupMgr(DbRef(line));
        ASSERT_EQ(mgr->addToDatabase(1, source.get()), mgr);
        gen->addObjGroupManager(DbRef(mgr->objectId()));
        mgr->close();
        gen->close();
    }
    tm()->closeTransaction();
    KvDbObjectId block;
    ASSERT_EQ(kvdbCurDwg()->insert(block, "PART", source.get()), Korv::eOk);
    tm()->openTransaction();
    KvRfAttGeneralMgr* gen = general();
    // This drawing had no managers of its own, so the one listed must be the one brought by the
    // insert.
    ASSERT_EQ(gen->numObjGroupMgrs(), 1);
    auto* taken = KvRfObjAttGroupMgr::cast(gen->objGroupMgr(0).object());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->database(), kvdbCurDwg());
    KvDbObject* target = taken->objectDbRef().object();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->database(), kvdbCurDwg()); // refocused on the inserted line
    EXPECT_EQ(target->ownerId(), block);
    // Nothing may be left waiting, or a later clone would take up managers of a drawing that is
    // gone.
    EXPECT_EQ(gen->numToBeCopiedObjGroupMgrs(), 0);
    tm()->closeTransaction();
    source.reset();
    tm()->openTransaction();
}

// The whole drawing, with a face of a solid and a line carrying one held attribute, written out
// and read back in as a block; then the written drawing goes. What was read in must live in this
// drawing.
TEST_F(AttEditorReactor, AFaceAttachmentReadBackFromAWrittenDrawingOutlivesThatDrawing) {
    KvDbObjectId solid = korvsim::make3dSolid();
    auto* res = new TestFaceRes;
    res->solid = solid;
    res->face = 3;
    ASSERT_EQ(res->addToDatabase(1), res);
    const KvDbObjectId resId = res->objectId();
    res->close();
    KvRfSurface face;
    // The surface reaches its solid through the resolver, so FaceGeomX answers for it rather than
    // TestGeomX.
    ASSERT_EQ(face.setResolver(DbRef(resId)), KvMe::eOk);
    DbRef mgrRef;
    ASSERT_EQ(general()->managePtrRef(&face, mgrRef, 1), KvMe::eOk);
    auto* mgr = KvRfGeomAttGroupMgr::cast(mgrRef.object());
    ASSERT_NE(mgr, nullptr);
    DbRef att = makeAtt(1);
    mgr->addAttribute(att, KvRfAssociativity(KvRfAssociativity::kAssocTravel));
    // A line carries it too.
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    DbRef__KvRfObjAttGroupMgr lineMgr;
    ASSERT_EQ(
        general()->manageObjRef(DbRef(line), DbRef__KvRfGeomAttGroupMgr(), lineMgr, 1, nullptr),
        KvMe::eOk);
    lineMgr.object()->addAttribute(att, KvRfAssociativity(KvRfAssociativity::kAssocTravel));
    // One object manager for the solid, made because the face is a subentity, and one for the
    // line.
    ASSERT_EQ(general()->numObjGroupMgrs(), 2);
    ASSERT_EQ(count(att), 2);
    tm()->closeTransaction();

    KvDbDatabase* out = nullptr;
    // Without a list of ids this writes the whole drawing, and the insert then brings that content
    // back as a block.
    ASSERT_EQ(kvdbCurDwg()->wblock(out), Korv::eOk);
    std::unique_ptr<KvDbDatabase> written(out);
    KvDbObjectId block;
    ASSERT_EQ(kvdbCurDwg()->insert(block, "SAVED", out), Korv::eOk);
    // Deleted before anything is checked, so a reference that still leads into the written drawing
    // shows up as null or as a wrong database below.
    written.reset();

    tm()->openTransaction();
    KvRfAttGeneralMgr* gen = general();
    // Each list holds the originals and the ones read in: 1 + 1 face managers, and 2 + 2 object
    // managers.
    ASSERT_EQ(gen->numGeomGroupMgrs(), 2);
    ASSERT_EQ(gen->numObjGroupMgrs(), 4);
    EXPECT_EQ(gen->numToBeCopiedGeomGroupMgrs(), 0);
    // Managers read in are appended, so index 0 is the original face manager and index 1 the new
    // one.
    auto* inserted = KvRfGeomAttGroupMgr::cast(gen->geomGroupMgr(1).object());
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->database(), kvdbCurDwg());
    const auto* geom = dynamic_cast<const KvRfGeom*>(inserted->geometry());
    ASSERT_NE(geom, nullptr);
    EXPECT_EQ(geom->groupManager().objectId(), inserted->objectId());
    KvDbObject* resolver = geom->resolver().object();
    ASSERT_NE(resolver, nullptr) << "the read face names a resolver of the gone drawing";
    EXPECT_EQ(resolver->database(), kvdbCurDwg());
    int sub = 0;
    DbRef holder;
    faceX.getHolder(geom, sub, holder);
    KvDbObject* solidRead = holder.object();
    ASSERT_NE(solidRead, nullptr);
    // The holder must be the solid inside the block, not the original, although both lie in this
    // drawing.
    EXPECT_NE(holder.objectId(), solid);
    EXPECT_EQ(solidRead->ownerId(), block);
    EXPECT_EQ(inserted->holderIsValid(), 1);

    // The read solid's manager names it and lists the read face's manager; the read line's
    // manager names the read line.
    KvRfObjAttGroupMgr* solidMgr = nullptr;
    KvRfObjAttGroupMgr* lineRead = nullptr;
    // Indexes 0 and 1 are the original managers. The order of the two new ones is not assumed: the
    // carrier tells whether an entry belongs to the solid or to the line.
    for (int i = 2; i < 4; ++i) {
        auto* m = KvRfObjAttGroupMgr::cast(gen->objGroupMgr(i).object());
        ASSERT_NE(m, nullptr);
        KvDbObject* carrier = m->objectDbRef().object();
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier->ownerId(), block);
        (m->objectDbRef().objectId() == holder.objectId() ? solidMgr : lineRead) = m;
    }
    ASSERT_NE(solidMgr, nullptr);
    ASSERT_NE(lineRead, nullptr);
    ASSERT_EQ(solidMgr->numGeomGrpMgrs(), 1);
    EXPECT_EQ((*solidMgr)[0].objectId(), inserted->objectId());

    // The face and the line use one read attribute, held by this drawing's holder.
    ASSERT_EQ(inserted->getAttrAttachments().length(), 1);
    DbRef attRead = inserted->getAttrAttachments().at(0).getAttribute();
    ASSERT_NE(TestAttX::att(attRead), nullptr);
    EXPECT_EQ(attRead.objectId().database(), kvdbCurDwg());
    EXPECT_NE(attRead, att);
    ASSERT_EQ(lineRead->getAttrAttachments().length(), 1);
    EXPECT_EQ(lineRead->getAttrAttachments().at(0).getAttribute(), attRead);
    // Two cloned attachments share the one read attribute, giving 2, while the original keeps its
    // own 2. Adding them up to 4 on either side would mean the copies were mixed.
    EXPECT_EQ(count(attRead), 2);
    EXPECT_EQ(count(att), 2);
    DbRef holderRef;
    ASSERT_EQ(KvRfORVOAPIAttHolder::getActiveHolder(holderRef), KvMe::eOk);
    auto* attHolder = KvRfORVOAPIAttHolder::cast(holderRef.object());
    ASSERT_NE(attHolder, nullptr);
    EXPECT_TRUE(attHolder->holds(attRead));

    // The save-time sweep keeps both faces and both lines.
    gen->preSave();
    EXPECT_EQ(gen->numGeomGroupMgrs(), 2);
    EXPECT_EQ(gen->numObjGroupMgrs(), 4);
    EXPECT_FALSE(inserted->isErased());
}

} // namespace
