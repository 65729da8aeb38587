/*
 * Tests the geometry-key functions by calling the public zel functions and looking at what reaches
 * the doubles beneath them. The first fixture registers one test application, whose free functions
 * log their calls in gSeen, and checks when a refocus goes on to a retarget. The second works
 * through the engine front doubles: mUtil records attach, detach and retarget calls and supplies
 * the attributes and holders that a test has set. The third puts its own resolver protocol under a
 * line key and checks geometry, change, erase and notification answers. State set on a double
 * stays until the test changes it, so the order of steps inside a test matters.
 */
#include "korvsim.h"
#include "kvdb.h"
#include "kvgecurve.h"
#include "kvmeclass.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_attribute.h"
#include "zel_engine_front_double.h"
#include "zel_fieldless_attribute_testkit.h"
#include "zel_functable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Implementation objects of the test's own application: what a key names.
struct Names : KvRxObject {
    // No class descriptor is needed here, because names() and dbIds() tell the implementation
    // objects apart with dynamic_cast.
    KvRxClass* isA() const override { return nullptr; }
    KvDbFullSubentPath path;
    KvDbObjectId part; // the id of the part the entity lies in, null for none
};
struct PartImp : KvRxObject {
    KvRxClass* isA() const override { return nullptr; }
    KvDbObjectId id;
};

// What the test application's implementations saw.
struct Seen {
    // The registered answers are plain functions without a context argument, so what they see has
    // to go into globals. SetUp replaces the whole struct, and the table tests do so again for
    // each case, so one case can't pass on the calls of the one before.
    std::vector<std::string> calls;
    KvDbFullSubentPath retargetPath;
    // Starts at -1, which subentPath never hands out, so the expected 1 proves that retarget ran
    // and received the flag.
    int retargetFlag = -1;
    Zel::Status pathStatus = Zel::eOk;
};
Seen gSeen;
long gApp = -1;
// Owns the part objects that containingPart creates. The part keys hold only a raw pointer to them
// and releaseKey deletes nothing, so they stay here until the next SetUp or TearDown clears the
// vector.
std::vector<std::unique_ptr<PartImp>> gParts;

// Null when the key holds something other than a Names, such as the PartImp of a part key, or
// holds nothing.
Names* names(ZelObjectKey* key) {
    return dynamic_cast<Names*>(key->imp());
}

Zel::Status subentPath(ZelObjectKey* key, KvDbFullSubentPath*& path, int& flag) {
    gSeen.calls.push_back("path");
    // The call is logged before this test, so a refused path query still shows in gSeen. On
    // refusal path and flag are left as the caller had them.
    if (gSeen.pathStatus != Zel::eOk)
        return gSeen.pathStatus;
    // The array and its single path go to the caller. The flag of 1 set below must come back
    // unchanged in retarget.
    path = new KvDbFullSubentPath[1];
    path[0] = names(key)->path;
    flag = 1;
    return Zel::eOk;
}
Zel::Status containingPart(ZelObjectKey* key, ZelPartKey*& part) {
    gSeen.calls.push_back("part");
    Names* n = names(key);
    // An entity in no part is answered with a failure, not with a null key and eOk. The refocus
    // has to take that as "no part": with neither entity in a part the test expects
    // eRefocusFailed, not this eFailure.
    if (!n || n->part.isNull())
        return Zel::eFailure;
    gParts.push_back(std::make_unique<PartImp>());
    gParts.back()->id = n->part;
    part = new ZelPartKey;
    part->setAppId(gApp);
    part->setImp(gParts.back().get());
    return Zel::eOk;
}
Zel::Status dbIds(ZelObjectKey* key, int& count, KvDbObjectId*& ids) {
    // Only part keys get an id. A feature key holds a Names, so the cast gives null and the call
    // fails, which means an entity's id can be learned only from its path.
    auto* part = dynamic_cast<PartImp*>(key->imp());
    if (!part)
        return Zel::eFailure;
    count = 1;
    ids = new KvDbObjectId[1];
    ids[0] = part->id;
    return Zel::eOk;
}
Zel::Status releaseKey(ZelObjectKey*) {
    return Zel::eOk; // the implementation objects are the test's
}
Zel::Status retarget(ZelObjectKey* key, KvDbFullSubentPath* path, int flag, ZelObjectKey*& newKey) {
    gSeen.calls.push_back("retarget");
    // Copies the path, since the array belongs to the caller and the test compares it after the
    // call has returned.
    gSeen.retargetPath = path[0];
    gSeen.retargetFlag = flag;
    // The new key carries the application id but no implementation object. The tests that use it
    // check only that a key came back and what was passed in.
    auto* made = new ZelFeatKey;
    made->setAppId(key->appId());
    newKey = made;
    return Zel::eOk;
}

// The key classes and the application manager as the module starts them; one application
// (registered as "Fathom", the parametric application asked for containing parts) answers
// for the keys.
struct Refocus : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        initKvMeClasses("ZelServices");
        kvrxBuildClassHierarchy();
        ZelAppMgr::initialize();
        gSeen = Seen{};
        gParts.clear();
        // The registrations below need the id that this call writes to gApp. The same id then goes
        // to both keys, which is what routes their questions to the functions above.
        ASSERT_EQ(ZelAppMgr::getAppId("Fathom", gApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelGetSubentPath(&subentPath, gApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelGetContainingPart(&containingPart, gApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelGetDbIdsFromKey(&dbIds, gApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelDeleteKey(&releaseKey, gApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelRetargetKey(&retarget, gApp), Zel::eOk);
        mLine = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
        mOther = korvsim::makeLine({0, 1, 0}, {1, 1, 0});
        mPart = korvsim::makeLine({0, 2, 0}, {1, 2, 0});
        for (ZelFeatKey* k : {&mKey, &mTarget}) {
            k->setAppId(gApp);
        }
        mKey.setImp(&mKeyNames);
        mTarget.setImp(&mTargetNames);
    }
    void TearDown() override {
        // Both keys are fixture members and are destroyed after TearDown, when the application
        // manager is already gone. Taking the implementation objects off first leaves them nothing
        // to release by then.
        mKey.setImp(nullptr);
        mTarget.setImp(nullptr);
        ZelAppMgr::destroy();
        removeKvMeClasses("ZelServices");
        kvmesim::reset();
        gParts.clear();
    }
    static KvDbFullSubentPath edge(KvDbObjectId id, long index) {
        return KvDbFullSubentPath(id, KvDbSubentId(KvDb::kEdgeSubentType, index));
    }
    Zel::Status refocus(std::unique_ptr<ZelObjectKey>& made) {
        // Starting from null means that a made key left null after a failure shows that no key was
        // handed out.
        ZelObjectKey* raw = nullptr;
        const Zel::Status status = zelRefocusKey(&mKey, &mTarget, raw);
        made.reset(raw);
        return status;
    }
    // Declared before the keys, so the objects the keys point to are destroyed after them.
    Names mKeyNames, mTargetNames;
    ZelFeatKey mKey, mTarget;
    KvDbObjectId mLine, mOther, mPart;
};

TEST_F(Refocus, KeysOnOtherEntitiesOfOtherPartsGiveRefocusFailed) {
    // The key lies on mLine and the target on mOther, so the entities differ in every case and
    // only the parts could still join them. In the last case the parts are mPart and mOther, which
    // differ as well.
    mKeyNames.path = edge(mLine, 1);
    mTargetNames.path = edge(mOther, 2);
    struct Case {
        const char* what;
        bool keyPart, targetPart;
    };
    const Case cases[] = {
        {"neither in a part", false, false},
        {"only the key in a part", true, false},
        {"in different parts", true, true},
    };
    for (const Case& c : cases) {
        gSeen = Seen{};
        mKeyNames.part = c.keyPart ? mPart : KvDbObjectId::kNull;
        mTargetNames.part = c.targetPart ? mOther : KvDbObjectId::kNull;
        std::unique_ptr<ZelObjectKey> made;
        EXPECT_EQ(refocus(made), Zel::eRefocusFailed) << c.what;
        EXPECT_EQ(made, nullptr) << c.what;
        // The status alone would not show a retarget that was tried and then dropped, so the log
        // is searched too.
        for (const std::string& call : gSeen.calls)
            EXPECT_NE(call, "retarget") << c.what;
    }
}

TEST_F(Refocus, SameEntityOrPartRetargetsOntoTheTargetPath) {
    struct Case {
        const char* what;
        KvDbObjectId keyEntity, keyPart, targetPart;
    };
    // Three ways to qualify, with the target on edge 2 of mOther throughout. In the first case the
    // key itself lies on mOther. In the second the key lies on mLine, but its containing part is
    // mOther, the target's own entity. In the third the entities differ and both lie in mPart.
    const Case cases[] = {
        {"the same entity", mOther, KvDbObjectId::kNull, KvDbObjectId::kNull},
        {"the key's part is the target", mLine, mOther, KvDbObjectId::kNull},
        {"the same part", mLine, mPart, mPart},
    };
    for (const Case& c : cases) {
        gSeen = Seen{};
        mKeyNames.path = edge(c.keyEntity, 1);
        mKeyNames.part = c.keyPart;
        mTargetNames.path = edge(mOther, 2);
        mTargetNames.part = c.targetPart;
        std::unique_ptr<ZelObjectKey> made;
        EXPECT_EQ(refocus(made), Zel::eOk) << c.what;
        EXPECT_NE(made, nullptr) << c.what;
        ASSERT_FALSE(gSeen.calls.empty()) << c.what;
        EXPECT_EQ(gSeen.calls.back(), "retarget") << c.what;
        // The retarget must get the target's path, edge 2 of mOther, and not the key's path, which
        // has index 1.
        EXPECT_EQ(gSeen.retargetPath, edge(mOther, 2)) << c.what;
        EXPECT_EQ(gSeen.retargetFlag, 1) << c.what;
    }
}

TEST_F(Refocus, PathFailureAndNullKeyAreReturned) {
    // Makes the first path query fail. The refocus must hand that status back as it is and not
    // turn it into eRefocusFailed.
    gSeen.pathStatus = Zel::eNotHandled;
    std::unique_ptr<ZelObjectKey> made;
    EXPECT_EQ(refocus(made), Zel::eNotHandled);
    EXPECT_EQ(made, nullptr);
    ZelObjectKey* none = nullptr;
    EXPECT_EQ(zelRefocusKey(nullptr, &mTarget, none), Zel::eBadArgument);
    // Both early returns must leave the transactions balanced: one opened before the failure has
    // to be closed on the way out.
    EXPECT_EQ(kvmesim::transactionsOpened(), kvmesim::transactionsClosed());
}

} // namespace

namespace geometry_keys_through_the_engine_front {

using zel_front_double::EngineFront;
using zel_front_double::ZelFrontDoubleUtils;

// An attribute of the test's own, added to the drawing directly.
class HeldAttribute : public ZelFieldlessAttribute<> {
public:
    HeldAttribute() : ZelFieldlessAttribute("Tester", "Held") {}
};

// What the test application's keys answered.
int gCopies = 0;
int gReleases = 0;
// The copy shares the original's implementation object. That works because releaseKey only counts
// and deletes nothing, so deleting a copy leaves mFeat's object in place.
Zel::Status copyKey(ZelObjectKey* key, ZelObjectKey*& copy) {
    ++gCopies;
    auto* made = new ZelFeatKey;
    made->setAppId(key->appId());
    made->setImp(key->imp());
    copy = made;
    return Zel::eOk;
}
Zel::Status releaseKey(ZelObjectKey*) {
    ++gReleases; // the implementation objects are the test's
    return Zel::eOk;
}
// Whatever key of the test application is asked, featureIds answers with this one entity. Its id
// therefore tells a test that the call went by way of the key's database object.
KvDbObjectId gFeatureObject;
Zel::Status featureIds(ZelObjectKey*, int& count, KvDbObjectId*& ids) {
    count = 1;
    ids = new KvDbObjectId[1];
    ids[0] = gFeatureObject;
    return Zel::eOk;
}

class GeomKeyAnswers : public EngineFront {
protected:
    void SetUp() override {
        EngineFront::SetUp();
        gCopies = gReleases = 0;
        ASSERT_EQ(ZelAppMgr::getAppId("Tester", mApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelCopyKey(&copyKey, mApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelDeleteKey(&releaseKey, mApp), Zel::eOk);
        ASSERT_EQ(registerImp_zelGetDbIdsFromKey(&featureIds, mApp), Zel::eOk);
        mLine = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
        gFeatureObject = korvsim::makeLine({0, 1, 0}, {1, 1, 0});
        mFeat.setAppId(mApp);
        mFeat.setImp(&mImp);
    }
    void TearDown() override {
        // mFeat outlives TearDown as a member, so its implementation object is taken off while the
        // base fixture is still up.
        mFeat.setImp(nullptr);
        EngineFront::TearDown();
    }
    static KvDbObjectId attribute() {
        auto* att = new HeldAttribute;
        KvDbObjectId id;
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and can't be used
        // in a function that returns an id. After the close the attribute belongs to the drawing
        // and can be opened again through the id.
        EXPECT_EQ(kvdbCurDwg()->addKvDbObject(id, att), Korv::eOk);
        att->close();
        return id;
    }
    static void erase(KvDbObjectId id) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(obj->erase(), Korv::eOk);
        obj->close();
    }
    // The attribute as the caller holds it, open for read.
    struct Opened {
        ZelAttribute* att = nullptr;
        explicit Opened(KvDbObjectId id) {
            KvDbObject* obj = nullptr;
            EXPECT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
            // The cast is unchecked, so the id must be that of an attribute. If the open fails,
            // obj is null and the destructor skips the close.
            att = static_cast<ZelAttribute*>(obj);
        }
        ~Opened() {
            if (att)
                att->close();
        }
    };

    long mApp = -1;
    struct Imp : KvRxObject {
        KvRxClass* isA() const override { return nullptr; }
    } mImp;
    ZelFeatKey mFeat;
    KvDbObjectId mLine;
};

TEST_F(GeomKeyAnswers, AttributesGoToTheObjectOrTheReferenceOfTheKey) {
    const KvDbObjectId attId = attribute();
    Opened att(attId);
    KvRfLine* ref = bound<KvRfLine>(resolver(mLine));
    auto line = keyOn<ZelLineKey>(ref);
    const auto copy = static_cast<Zel::AttrAssocType>(1);

    // A key that holds a reference takes the pointer route, attachPtr and detachPtr, with that
    // same reference. The association value 1 must arrive in mUtil.kind. The feature key further
    // down has no reference and takes the object route instead.
    EXPECT_EQ(zelAddAttribute(line.get(), att.att, copy), Zel::eOk);
    EXPECT_EQ(zelRemoveAttribute(line.get(), att.att), Zel::eOk);
    EXPECT_EQ(mUtil.calls, (std::vector<std::string>{"attachPtr", "detachPtr"}));
    EXPECT_EQ(mUtil.geom, ref);
    EXPECT_EQ(mUtil.attribute.objectId(), attId);
    EXPECT_EQ(mUtil.kind, 1);

    mUtil.calls.clear();
    mUtil.status = KvMe::eNoAttProtocol;
    EXPECT_EQ(zelAddAttribute(&mFeat, att.att, copy), KvMe::eNoAttProtocol)
        << "the engine's status passes through";
    EXPECT_EQ(zelRemoveAttribute(&mFeat, att.att), KvMe::eNoAttProtocol);
    EXPECT_EQ(mUtil.calls, (std::vector<std::string>{"attachObj", "detachObj"}));
    EXPECT_EQ(mUtil.object.objectId(), gFeatureObject) << "the feature's first object";

    mUtil.calls.clear();
    ZelCompKey comp;
    comp.setAppId(mApp);
    comp.setImp(&mImp);
    // The component key has the same application and implementation object as mFeat, so featureIds
    // would answer for it too. The refusal thus depends on the class of the key, and the engine
    // must not be called at all.
    EXPECT_EQ(zelAddAttribute(&comp, att.att, copy), Zel::eNoImplementation);
    EXPECT_EQ(zelAddAttribute(line.get(), nullptr, copy), Zel::eBadArgument);
    EXPECT_TRUE(mUtil.calls.empty());
    comp.setImp(nullptr);
}

TEST_F(GeomKeyAnswers, GetAttributesDropsErasedEntriesAndOthers) {
    const KvDbObjectId kept = attribute();
    const KvDbObjectId erased = attribute();
    erase(erased);
    auto line = keyOn<ZelLineKey>(bound<KvRfLine>(resolver(mLine)));
    // Three ids go in and one attribute comes out: the first is erased, the second is a line and
    // not an attribute, and only the third is kept.
    mUtil.attributes = {erased, mLine, kept};
    // The caller's transaction keeps the attributes open after the call.
    KvMeService::service()->transactionMgr()->openTransaction();
    int count = -1;
    ZelAttribute** atts = nullptr;
    EXPECT_EQ(zelGetAttributes(line.get(), count, atts), Zel::eOk);
    ASSERT_EQ(count, 1);
    ASSERT_NE(atts, nullptr);
    // Read before the transaction closes, since the attribute is open only as long as that lasts.
    // The delete below frees the array alone, not the attribute.
    EXPECT_EQ(atts[0]->objectId(), kept);
    delete[] atts;
    KvMeService::service()->transactionMgr()->closeTransaction();

    mUtil.attributes.clear();
    count = -1;
    atts = nullptr;
    EXPECT_EQ(zelGetAttributes(line.get(), count, atts), Zel::eOk);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(atts, nullptr);
}

TEST_F(GeomKeyAnswers, AttributeHeldByNothingHasNoHolders) {
    const KvDbObjectId attId = attribute();
    Opened att(attId);
    int count = -1;
    // A pointer that is not null, so the null expected below must have been written by the call.
    // The -1 in count serves the same end.
    ZelObjectKey** keys = reinterpret_cast<ZelObjectKey**>(&count);
    EXPECT_EQ(zelGetAttributeHolders(att.att, count, keys), Zel::eOk);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(keys, nullptr);
    EXPECT_EQ(mUtil.attribute.objectId(), attId);
    EXPECT_EQ(zelGetAttributeHolders(nullptr, count, keys), Zel::eBadArgument);
}

TEST_F(GeomKeyAnswers, AttributeHoldersAreNewKeys) {
    Opened att(attribute());
    std::unique_ptr<KvRfLine> held(bound<KvRfLine>(resolver(mLine)));
    // The utility hands out a copy of the reference, which the call deletes.
    mUtil.holderGeoms = {&mFeat, held->clone()};
    int count = 0;
    ZelObjectKey** keys = nullptr;
    ASSERT_EQ(zelGetAttributeHolders(att.att, count, keys), Zel::eOk);
    ASSERT_EQ(count, 2);
    EXPECT_NE(keys[0], &mFeat) << "never the caller's own key";
    EXPECT_EQ(gCopies, 1);
    ASSERT_NE(ZelLineKey::cast(keys[1]), nullptr);
    EXPECT_NE(keys[1]->imp(), held.get()) << "the key holds a reference of its own";
    EXPECT_EQ(keys[1]->appId(), ZelUtil::OrvoApiId);
    for (int i = 0; i < count; ++i)
        delete keys[i];
    delete[] keys;
    // Deleting the keys handed out must not touch the originals: mFeat keeps its object and the
    // held reference stays bound.
    EXPECT_EQ(mFeat.imp(), &mImp);
    EXPECT_TRUE(held->isBound());
}

TEST_F(GeomKeyAnswers, FailedAttributeHoldersEraseNothingAndHandNothingOut) {
    Opened att(attribute());
    std::unique_ptr<KvRfLine> held(bound<KvRfLine>(resolver(mLine)));
    ZelFrontDoubleUtils stranger; // neither a key nor a reference
    struct Case {
        const char* what;
        std::vector<KvRxObject*> geoms;
        std::vector<KvDbObjectId> objects;
        Zel::Status expected;
    };
    // The bad holder comes last in both cases, so keys have already been made when the call fails
    // and must be cleaned up. In the first case it is the stranger among the references, in the
    // second a null object id.
    const Case cases[] = {
        {"a holder of another kind", {&mFeat, nullptr, &stranger}, {}, Zel::eNoKeyProtocol},
        {"an object no key is made for", {&mFeat, nullptr}, {KvDbObjectId()}, Zel::eNoKeyFromPick},
    };
    for (const Case& c : cases) {
        gReleases = 0;
        mXGeom.calls.clear();
        mUtil.holderGeoms = c.geoms;
        // The null in the table is only a place for this clone. The call deletes the one it gets,
        // so each case needs a fresh one.
        mUtil.holderGeoms[1] = held->clone(); // a copy, which the call deletes
        mUtil.holderObjects = c.objects;
        int count = -1;
        ZelObjectKey** keys = nullptr;
        EXPECT_EQ(zelGetAttributeHolders(att.att, count, keys), c.expected) << c.what;
        EXPECT_EQ(count, 0) << c.what;
        EXPECT_EQ(keys, nullptr) << c.what;
        // One release, for the copy of mFeat. The line key that is also thrown away belongs to
        // another application and does not reach this counter.
        EXPECT_EQ(gReleases, 1) << c.what << ": the copy made is released";
        for (const std::string& call : mXGeom.calls)
            EXPECT_NE(call, "remove") << c.what << ": nothing is erased";
        EXPECT_EQ(mFeat.imp(), &mImp) << c.what;
        EXPECT_TRUE(held->isBound()) << c.what;
    }
}

TEST_F(GeomKeyAnswers, RefocusedGeometryKeyHoldsTheRetargetedReference) {
    const KvDbFullSubentPath edge1(mLine, KvDbSubentId(KvDb::kEdgeSubentType, 1));
    const KvDbFullSubentPath edge2(mLine, KvDbSubentId(KvDb::kEdgeSubentType, 2));
    KvRfLine* ref = bound<KvRfLine>(resolver(mLine, {edge1}));
    auto key = keyOn<ZelLineKey>(ref);
    // Key and target are on edges 1 and 2 of the same line, so the refocus is allowed without
    // asking about parts.
    auto target = keyOn<ZelLineKey>(bound<KvRfLine>(resolver(mLine, {edge2})));
    ZelObjectKey* made = nullptr;
    ASSERT_EQ(zelRefocusKey(key.get(), target.get(), made), Zel::eOk);
    std::unique_ptr<ZelObjectKey> owned(made);
    EXPECT_EQ(mUtil.calls, std::vector<std::string>{"retargetRef"});
    EXPECT_EQ(mUtil.geom, ref);
    ASSERT_NE(mUtil.retargetPath, nullptr);
    EXPECT_EQ(mUtil.flag, 1);
    ASSERT_NE(ZelLineKey::cast(made), nullptr);
    EXPECT_EQ(made->appId(), ZelUtil::OrvoApiId);
    EXPECT_NE(made->imp(), ref);
    EXPECT_NE(made->imp(), nullptr);

    mUtil.status = KvMe::eNotSupported;
    // The first key is already owned by the unique_ptr, so the raw pointer can be cleared to show
    // that the failing call hands nothing out.
    made = nullptr;
    EXPECT_EQ(zelRefocusKey(key.get(), target.get(), made), KvMe::eNotSupported);
    EXPECT_EQ(made, nullptr);
}

} // namespace geometry_keys_through_the_engine_front

namespace geom_answers {

using zel_front_double::EngineFront;

// The resolver protocol of the doubles' resolvers, answering the geometry-key questions from
// what the test sets.
class AnsweringXGeom : public zel_front_double::ZelFrontDoubleXGeom {
public:
    KvGeLineSeg3d geometry{KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)};
    KvGePoint3d setStart;
    int can = 1;
    int changed = 0;
    int deleted = 0;
    int seenFlag = -1;
    // Shared by the geometry, change and erase answers, so setting it makes all of them fail at
    // once. Detaching has its own status, which lets a test refuse just that.
    KvMe::Status status = KvMe::eOk;
    KvMe::Status detachStatus = KvMe::eOk;
    KvRfReactor* reactor = nullptr;

    KvMe::Status geomObject(KvRxObject*, KvGeEntity3d*& out, KvRfContext*) override {
        // A new copy for each call, which the receiver deletes. The out value is filled even when
        // the status is a failure.
        out = geometry.copy();
        return status;
    }
    KvMe::Status setGeometry(KvRxObject*, const KvGeEntity3d& in, KvRfContext*) override {
        setStart = static_cast<const KvGeLineSeg3d&>(in).startPoint();
        return status;
    }
    KvMe::Status canSetGeometry(KvRxObject*, int& out) override {
        out = can;
        return status;
    }
    KvMe::Status objectHasChanged(KvRxObject*, int& out, int flag, KvRfContext*) override {
        seenFlag = flag;
        out = changed;
        return status;
    }
    KvMe::Status objectWasDeleted(KvRxObject*, int& out, KvRfContext*) override {
        out = deleted;
        return status;
    }
    // Watches the resolver's entity through the engine's notification manager.
    KvMe::Status attachReactor(KvRxObject* obj, KvRfReactor* r, KvRfContext*) override {
        auto* res = static_cast<zel_front_double::ZelFrontDoubleRes*>(obj);
        // Registration comes first, and the reactor is remembered only if it succeeded. There is
        // room for one, so the tests disable before they enable again.
        if (KvMeNotificationMgr::manager()->registerReactor(res->entity, r) != KvMe::eOk)
            return KvMe::eFailure;
        reactor = r;
        return KvMe::eOk;
    }
    KvMe::Status getReactor(KvRxObject*, KvRfReactor*& out) override {
        // Having no reactor is not a failure: the answer is eOk with null, which lets a second
        // disable succeed with nothing to do.
        out = reactor;
        return KvMe::eOk;
    }
    KvMe::Status detachReactor(KvRxObject* obj) override {
        // A refusal returns before anything is changed, so the reactor stays both registered and
        // remembered.
        if (detachStatus != KvMe::eOk)
            return detachStatus;
        auto* res = static_cast<zel_front_double::ZelFrontDoubleRes*>(obj);
        KvMeNotificationMgr::manager()->unregisterReactor(res->entity, reactor);
        reactor = nullptr;
        return KvMe::eOk;
    }
};

std::vector<std::string> gHeard;
void heardChange(ZelObjectKey* key) {
    gHeard.push_back(std::string("change ") + key->isA()->name());
}
void heardErase(ZelObjectKey* key) {
    gHeard.push_back(std::string("erase ") + key->isA()->name());
}
void heardChange2(ZelObjectKey*, KvDbObjectId id) {
    gHeard.push_back("change2 " + std::to_string(id.handle()));
}

// A line key of this module on a line of the drawing, through a double resolver.
class ReferenceAnswers : public EngineFront {
protected:
    void SetUp() override {
        EngineFront::SetUp();
        gHeard.clear();
        // Registers the address of a fixture member as the protocol of the double resolvers. It
        // must be in place before a reference is used, since the key's questions are answered
        // through it.
        zel_front_double::ZelFrontDoubleRes::desc()->addX(KvRfXGeom::desc(), &mAnswers);
        mLine = korvsim::makeLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
        mKey = keyOn<ZelLineKey>(bound<KvRfLine>(resolver(mLine, {})));
    }
    void TearDown() override {
        mKey.reset();
        EngineFront::TearDown();
    }
    void moveLine() {
        KvDbEntity* ent = nullptr;
        ASSERT_EQ(kvdbOpenObject(ent, mLine, KvDb::kForWrite), Korv::eOk);
        // Each call sets the same point, (0,1,0), so from the second call on the line does not
        // really move. The tests still count on a notice, which thus comes from the write and not
        // from a changed value.
        KvDbLine::cast(ent)->setStartPoint(KvGePoint3d(0, 1, 0));
        ent->close();
    }
    AnsweringXGeom mAnswers;
    KvDbObjectId mLine;
    std::unique_ptr<ZelLineKey> mKey;
};

TEST_F(ReferenceAnswers, GeometryOutAndIn) {
    KvGeEntity3d* raw = nullptr;
    ASSERT_EQ(zelGetGeomData(mKey.get(), raw), Zel::eOk);
    std::unique_ptr<KvGeEntity3d> got(raw);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->isEqualTo(mAnswers.geometry));
    KvGeLineSeg3d in(KvGePoint3d(2, 3, 4), KvGePoint3d(5, 6, 7));
    EXPECT_EQ(zelSetGeometry(mKey.get(), &in), Zel::eOk);
    EXPECT_EQ(mAnswers.setStart, KvGePoint3d(2, 3, 4));
    EXPECT_EQ(zelSetGeometry(mKey.get(), nullptr), Zel::eBadArgument);
    // The resolver's refusal passes through.
    mAnswers.status = KvMe::eWrongKind;
    EXPECT_EQ(zelSetGeometry(mKey.get(), &in), static_cast<Zel::Status>(KvMe::eWrongKind));
    // A reference bound to nothing.
    auto unbound = keyOn<ZelLineKey>(new KvRfLine);
    // mAnswers.status still holds eWrongKind here, so getting eNotBuilt shows that the unbound
    // reference fails before any resolver is asked. The geometry from the first call is still
    // owned by got.
    EXPECT_EQ(zelGetGeomData(unbound.get(), raw), static_cast<Zel::Status>(KvMe::eNotBuilt));
}

TEST_F(ReferenceAnswers, DirectlyEditableOnlyForDirectTargetsInTheCurrentDrawing) {
    struct Case {
        const char* what;
        int direct;
        int can;
        KvMe::Status entity;
        int editable;
        Zel::Status status;
    } cases[] = {
        {"direct, editable", 1, 1, KvMe::eOk, 1, Zel::eOk},
        {"direct, not editable", 1, 0, KvMe::eOk, 0, Zel::eOk},
        {"not direct", 0, 1, KvMe::eOk, 0, Zel::eOk},
        {"entity query fails", 1, 1, KvMe::eFailure, 0, static_cast<Zel::Status>(KvMe::eFailure)},
    };
    // The answer is 1 only if the resolver is direct and its protocol also allows setting: the
    // third case has can at 1 and still gives 0. As editable starts at -1, the 0 expected for the
    // failed query must have been written by the call.
    for (const Case& c : cases) {
        auto* res = new zel_front_double::ZelFrontDoubleRes;
        res->entity = mLine;
        res->direct = c.direct;
        res->status = c.entity;
        ASSERT_EQ(res->addToDatabase(0), res);
        const KvDbObjectId resId = res->objectId();
        auto key = keyOn<ZelLineKey>(bound<KvRfLine>(resId));
        mAnswers.can = c.can;
        int editable = -1;
        EXPECT_EQ(zelIsDirectlyEditable(key.get(), editable), c.status) << c.what;
        EXPECT_EQ(editable, c.editable) << c.what;
    }
}

TEST_F(ReferenceAnswers, ChangedAndErasedFromTheResolver) {
    mAnswers.changed = 1;
    int changed = 0;
    EXPECT_EQ(zelObjectHasChanged(mKey.get(), changed, 1), Zel::eOk);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(mAnswers.seenFlag, 1);
    int erased = -1;
    EXPECT_EQ(zelObjectWasErased(mKey.get(), erased), Zel::eOk);
    EXPECT_EQ(erased, 0);
    mAnswers.deleted = 1;
    EXPECT_EQ(zelObjectWasErased(mKey.get(), erased), Zel::eOk);
    EXPECT_EQ(erased, 1);
    // A resolver that cannot answer counts as erased.
    mAnswers.deleted = 0;
    // The resolver still says "not deleted", but with a failing status. The caller gets erased 1
    // together with eOk, so the failure itself is not passed on, unlike in zelSetGeometry.
    mAnswers.status = KvMe::eFailure;
    EXPECT_EQ(zelObjectWasErased(mKey.get(), erased), Zel::eOk);
    EXPECT_EQ(erased, 1);
}

TEST_F(ReferenceAnswers, ReactorsCallTheClientBackUntilDisabled) {
    ASSERT_EQ(zelEnableActiveNotification(mKey.get(), &heardChange, &heardErase), Zel::eOk);
    ASSERT_NE(mAnswers.reactor, nullptr);
    // The reactor sits on the key's own reference, not on a copy.
    EXPECT_EQ(mAnswers.reactor->getReference(), mKey->imp());
    moveLine();
    EXPECT_EQ(gHeard, std::vector<std::string>({"change ZelLineKey"}));
    ASSERT_EQ(zelDisableActiveNotification(mKey.get()), Zel::eOk);
    EXPECT_EQ(mAnswers.reactor, nullptr);
    moveLine();
    // The size is checked because an unwanted second notice would carry the same text as the
    // first.
    EXPECT_EQ(gHeard.size(), 1u) << "a disabled reactor still called back";
    // The second form hands the id on; null callbacks do nothing.
    ASSERT_EQ(zelEnableActiveNotification2(mKey.get(), &heardChange2, nullptr, mLine), Zel::eOk);
    moveLine();
    EXPECT_EQ(gHeard.back(), "change2 " + std::to_string(mLine.handle()));
    ASSERT_EQ(zelDisableActiveNotification(mKey.get()), Zel::eOk);
    ASSERT_EQ(zelEnableActiveNotification(mKey.get(), nullptr, nullptr), Zel::eOk);
    moveLine();
    // The count went to 2 with the change2 notice, and the move under null callbacks must add
    // nothing.
    EXPECT_EQ(gHeard.size(), 2u);
    // A detach the resolver refuses keeps the reactor where it is.
    mAnswers.detachStatus = KvMe::eFailure;
    KvRfReactor* kept = mAnswers.reactor;
    EXPECT_EQ(zelDisableActiveNotification(mKey.get()), static_cast<Zel::Status>(KvMe::eFailure));
    EXPECT_EQ(mAnswers.reactor, kept);
    mAnswers.detachStatus = KvMe::eOk;
    EXPECT_EQ(zelDisableActiveNotification(mKey.get()), Zel::eOk);
    // Without a reactor there is nothing to detach.
    EXPECT_EQ(zelDisableActiveNotification(mKey.get()), Zel::eOk);
    // After all the moves, enables and disables, the database opens and closes must match.
    EXPECT_TRUE(korvsim::dbLedgerBalanced());
}

} // namespace geom_answers
