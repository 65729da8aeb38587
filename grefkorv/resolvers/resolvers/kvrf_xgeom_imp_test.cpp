/*
 * Runs the protocol implementation against a resolver that does no real work, to show which
 * resolver method each protocol call ends in and what comes back. The probe notes the name of the
 * method that ran, the quiet argument of updateState and the other object of isEquivalentTo, and
 * it answers one fixed code. The fixture registers the classes and builds their hierarchy before
 * each test. A table then pairs each operation with the name the probe should record, and two
 * further tests cover the arguments that do not go through unchanged: the quiet flag and the other
 * object.
 */
#include "kvrf_xgeom_imp.h"

#include "korvsim.h"
#include "kvdb_geom_res.h"
#include "kvgecurve.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace xgeom_imp_test {

// A resolver that answers every operation with its own code and records which one ran.
class XGeomProbeRes : public KvDbCurveRes {
public:
    // Gives the probe its own runtime class description, which KVDB_DEFINE_MEMBERS below fills in.
    KVDB_DECLARE_MEMBERS(XGeomProbeRes);
    // Holds only the last method that ran; empty in a new probe.
    std::string ran;
    // Starts at -1 so that a 0 found later proves updateState ran and was given 0.
    int quiet = -1;
    // Starts as the probe itself, not null, so that a null found later can only have been stored
    // by isEquivalentTo.
    KvDbGeomRes* other = reinterpret_cast<KvDbGeomRes*>(this);

    // Every override ends here, so the tests need one expected code for all of them. For
    // canSetGeometry, ran becomes "canSetGeometry" and the caller gets 2000; the output arguments
    // stay as they were passed in.
    KvMe::Status seen(const char* name) {
        ran = name;
        return static_cast<KvMe::Status>(2000);
    }
    KvMe::Status removeResolver(int) override { return seen("removeResolver"); }
    KvMe::Status attachReactor(KvRfReactor*, KvRfContext*) override {
        return seen("attachReactor");
    }
    KvMe::Status detachReactor() override { return seen("detachReactor"); }
    KvMe::Status getReactor(KvRfReactor*&) override { return seen("getReactor"); }
    // Takes one argument more than the protocol's updateState: q, after the flag. The protocol's
    // caller has no say in it, so it is kept for the test to read.
    KvMe::Status updateState(int&, const KvDbObject*, int, int q, KvRfContext*) override {
        quiet = q;
        return seen("updateState");
    }
    KvMe::Status isValid(KvRfContext*) override { return seen("isValid"); }
    KvMe::Status objectHasChanged(int&, int, KvRfContext*) override {
        return seen("objectHasChanged");
    }
    KvMe::Status objectWasDeleted(int&, KvRfContext*) override { return seen("objectWasDeleted"); }
    KvMe::Status setChangedState(int) override { return seen("setChangedState"); }
    KvMe::Status targetChangeNotify(const KvDbObject*) override {
        return seen("targetChangeNotify");
    }
    KvMe::Status targetDeletionNotify() override { return seen("targetDeletionNotify"); }
    KvMe::Status attachAdjuster(DbRef__KvRfInsAdjuster&) override { return seen("attachAdjuster"); }
    KvMe::Status getAdjuster(DbRef__KvRfInsAdjuster&) override { return seen("getAdjuster"); }
    KvMe::Status detachAdjuster() override { return seen("detachAdjuster"); }
    KvMe::Status adjusterChangeNotify() override { return seen("adjusterChangeNotify"); }
    KvMe::Status adjusterDeletionNotify() override { return seen("adjusterDeletionNotify"); }
    // The two retarget overloads record different texts, since the method name alone would not
    // show which of them was chosen.
    KvMe::Status retarget(const DbRef__KvDbBlockReference&,
                          const DbRef__KvDbBlockReference&) override {
        return seen("retarget old new");
    }
    KvMe::Status retarget(KvDbBlockReferenceKvMeDbRefSet, int) override {
        return seen("retarget inserts");
    }
    KvMe::Status getInserts(KvDbBlockReferenceKvMeDbRefSet&) override { return seen("getInserts"); }
    KvMe::Status getEntity(DbRef__KvDbEntity&, int&, KvDbFullSubentPath*&, int&) override {
        return seen("getEntity");
    }
    KvMe::Status getDependencies(const KvDbObjectId&, KvDbObjectIdArray&) override {
        return seen("getDependencies");
    }
    KvMe::Status reservedOperation1(void*, void*, void*) override { return seen("reserved 1"); }
    KvMe::Status reservedOperation2(void*) override { return seen("reserved 2"); }
    KvMe::Status reservedOperation3(KvGePoint3d*) override { return seen("reserved 3"); }
    KvMe::Status geomObject(KvGeEntity3d*&, KvRfContext*) override { return seen("geomObject"); }
    KvMe::Status setGeometry(const KvGeEntity3d&, KvRfContext*) override {
        return seen("setGeometry");
    }
    KvMe::Status canSetGeometry(int&) override { return seen("canSetGeometry"); }
    KvMe::Status copyResolver(KvDbObjectId&, KvRfContext*) override { return seen("copyResolver"); }
    // Keeps the pointer as it arrives, which shows what the protocol made of the second object;
    // equivalent is not written.
    KvMe::Status isEquivalentTo(KvDbGeomRes* o, int&, int*) override {
        other = o;
        return seen("isEquivalentTo");
    }
    // KvRfXGeomImp declares no endPoints, so the table of cases has no entry for this one.
    KvMe::Status endPoints(KvGePoint3d&, KvGePoint3d&, const KvDbObject*, KvRfContext*) override {
        return seen("endPoints");
    }
};

// Names KvDbCurveRes as the parent class. The unary plus turns the lambda, which captures nothing,
// into a plain function pointer.
KVDB_DEFINE_MEMBERS(
    XGeomProbeRes, KvDbCurveRes, "KVXGEOMPROBERES",
    +[]() -> KvRxObject* { return new XGeomProbeRes; })

} // namespace xgeom_imp_test

namespace {

using xgeom_imp_test::XGeomProbeRes;

// Prepares the simulated host for each test. The hierarchy is built last because it can only take
// in classes that are already registered; mXGeom is called directly, without looking the protocol
// up through an object.
class XGeomImp : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
    }
    void TearDown() override { kvmesim::reset(); }
    KvRfXGeomImp mXGeom;
};

// Makes three calls per table entry: on a probe, on an object that is not a resolver and on null.
// The first must return the probe's code and leave the expected name; the other two must answer
// eInvalidInput.
TEST_F(XGeomImp, EachOperationReachesTheResolversOwn) {
    KvRfReactor* reactor = nullptr;
    KvRfContext* context = nullptr;
    // Shared by all entries that need an integer, among them getEntity, which gets it for both
    // count and flag. This works because the probe never reads or writes it.
    int n = 0;
    DbRef__KvRfInsAdjuster adjuster;
    DbRef__KvDbBlockReference ref;
    KvDbBlockReferenceKvMeDbRefSet inserts;
    KvDbObjectIdArray ids;
    KvDbObjectId id;
    DbRef__KvDbEntity entity;
    KvDbFullSubentPath* paths = nullptr;
    KvGeEntity3d* geometry = nullptr;
    // A concrete geometry, needed because setGeometry takes a reference and so cannot be given
    // null.
    KvGeLineSeg3d segment;
    struct Case {
        const char* ran;
        std::function<KvMe::Status(KvRfXGeomImp&, KvRxObject*)> call;
    };
    // One entry for each operation KvRfXGeomImp declares, with both retarget overloads; an
    // operation added there needs an entry here and an override in the probe. The lambdas capture
    // the locals above by reference, so they must not outlive this test.
    const std::vector<Case> cases = {
        {"removeResolver", [&](KvRfXGeomImp& x, KvRxObject* o) { return x.removeResolver(o, 0); }},
        {"attachReactor",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.attachReactor(o, reactor, context); }},
        {"getReactor", [&](KvRfXGeomImp& x, KvRxObject* o) { return x.getReactor(o, reactor); }},
        {"detachReactor", [&](KvRfXGeomImp& x, KvRxObject* o) { return x.detachReactor(o); }},
        {"updateState",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.updateState(o, n, nullptr, 1, context); }},
        {"objectHasChanged",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.objectHasChanged(o, n, 1, context); }},
        {"objectWasDeleted",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.objectWasDeleted(o, n, context); }},
        {"retarget inserts",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.retarget(o, inserts, 1); }},
        {"retarget old new",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.retarget(o, ref, ref); }},
        {"getDependencies",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.getDependencies(o, id, ids); }},
        {"getInserts", [&](KvRfXGeomImp& x, KvRxObject* o) { return x.getInserts(o, inserts); }},
        {"getEntity",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.getEntity(o, entity, n, paths, n); }},
        {"reserved 1",
         [&](KvRfXGeomImp& x, KvRxObject* o) {
             return x.reservedOperation1(o, nullptr, nullptr, nullptr);
         }},
        {"reserved 2",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.reservedOperation2(o, nullptr); }},
        {"reserved 3",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.reservedOperation3(o, nullptr); }},
        {"geomObject",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.geomObject(o, geometry, context); }},
        {"setGeometry",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.setGeometry(o, segment, context); }},
        {"canSetGeometry", [&](KvRfXGeomImp& x, KvRxObject* o) { return x.canSetGeometry(o, n); }},
        {"setChangedState",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.setChangedState(o, 1); }},
        {"targetChangeNotify",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.targetChangeNotify(o, nullptr); }},
        {"targetDeletionNotify",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.targetDeletionNotify(o); }},
        {"attachAdjuster",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.attachAdjuster(o, adjuster); }},
        {"getAdjuster", [&](KvRfXGeomImp& x, KvRxObject* o) { return x.getAdjuster(o, adjuster); }},
        {"detachAdjuster", [&](KvRfXGeomImp& x, KvRxObject* o) { return x.detachAdjuster(o); }},
        {"adjusterChangeNotify",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.adjusterChangeNotify(o); }},
        {"adjusterDeletionNotify",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.adjusterDeletionNotify(o); }},
        {"isEquivalentTo",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.isEquivalentTo(o, o, n, nullptr); }},
        {"isValid", [&](KvRfXGeomImp& x, KvRxObject* o) { return x.isValid(o, context); }},
        {"copyResolver",
         [&](KvRfXGeomImp& x, KvRxObject* o) { return x.copyResolver(o, id, context); }},
    };
    // An instance of the base class itself: not null, yet no resolver, so it takes a different way
    // to eInvalidInput than null does.
    KvRxObject notAResolver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ran);
        // A new probe for each entry, so that a name left by the previous entry cannot satisfy the
        // check.
        XGeomProbeRes probe;
        EXPECT_EQ(c.call(mXGeom, &probe), static_cast<KvMe::Status>(2000));
        EXPECT_EQ(probe.ran, c.ran);
        EXPECT_EQ(c.call(mXGeom, &notAResolver), KvMe::eInvalidInput);
        EXPECT_EQ(c.call(mXGeom, nullptr), KvMe::eInvalidInput);
    }
}

// The flag varies while quiet must stay 0. With 1 or 7, an implementation that passed the flag on
// as quiet would leave that number in the probe, and one that never reached the probe would leave
// -1.
TEST_F(XGeomImp, UpdatesThroughTheProtocolAreNeverQuiet) {
    for (int flag : {0, 1, 7}) {
        XGeomProbeRes probe;
        int changed = 0;
        mXGeom.updateState(&probe, changed, nullptr, flag, nullptr);
        EXPECT_EQ(probe.quiet, 0) << flag;
    }
}

// Both calls use one probe: the plain object must arrive as null, then a real resolver must arrive
// as itself. The second half shows that the null came from the object's class and is not passed
// every time.
TEST_F(XGeomImp, AnOtherObjectThatIsNoResolverGoesOnAsNull) {
    XGeomProbeRes probe;
    XGeomProbeRes second;
    KvRxObject plain;
    int equivalent = 0;
    mXGeom.isEquivalentTo(&probe, &plain, equivalent, nullptr);
    EXPECT_EQ(probe.other, nullptr);
    mXGeom.isEquivalentTo(&probe, &second, equivalent, nullptr);
    EXPECT_EQ(probe.other, &second);
}

} // namespace
