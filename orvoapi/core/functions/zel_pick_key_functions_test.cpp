/*
 * Tests how keys are made from picks, paths and object ids with the real module loaded on a
 * simulated drawing. A protocol attached to lines and solids makes references that count their
 * erasing and deletion in gMade, and a utility protocol logs which maker was called. The tests ask
 * for keys through the public functions and then compare the key with these counts, which shows
 * the route taken and whether a refused reference was cleaned up. The fixture attaches the
 * protocols to class descriptors that outlive it, so the teardown has to detach them again.
 */
#include "korvsim.h"
#include "korvsim_solid.h"
#include "kvdbent.h"
#include "kvmegeomkinds.h"
#include "kvmegeomprotocol.h"
#include "kvmegeomprotocols.h"
#include "kvmeinsertpick.h"
#include "kvmerfutil.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_functable.h"
#include "zel_protocols.h"
#include "zel_solid_key_ref.h"
#include "zel_util.h"

#include "kvmeinsertpick.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pick_keys_test {

// The object the test's utility protocol is attached to.
class ObjKeysUtils : public KvRxObject {
public:
    // Carries nothing itself: the utility protocol is attached to its class, and RfUtil is given
    // an instance through which to find it.
    KVRX_DECLARE_MEMBERS(ObjKeysUtils);
};
KVRX_DEFINE_MEMBERS(ObjKeysUtils, KvRxObject)

} // namespace pick_keys_test

namespace {

using pick_keys_test::ObjKeysUtils;

// What the test's reference-pick protocol was asked and what became of the references it made.
struct Made {
    int setRefs = 0;
    int points = 0;
    // Kept apart from deleted, because a reference can be freed while it still stands in the
    // drawing; a refused one must show up in both.
    int erased = 0;
    int deleted = 0;
    // An arc unless a test says otherwise, so that a request for a line meets a reference of the
    // wrong kind.
    KvRfRefType kind = kRfArc;
};
Made gMade;

// A reference whose erase and deletion the test counts; of the kind the protocol is told to
// make.
template <class Base> class ObjKeysCounted : public Base {
public:
    // Runs for both a discarded reference and one deleted along with its key.
    ~ObjKeysCounted() override { ++gMade.deleted; }
    // Counts without calling the base, so the call leaves the object alive until its delete.
    KvMe::Status erase() override {
        ++gMade.erased;
        return KvMe::eOk;
    }
};

// The reference-pick protocol of host lines in these tests.
class ObjKeysLinePick : public KvRfXPick {
public:
    // Makes what gMade.kind says whatever the pick asked for; checking the kind is left to the
    // code under test. Any kind but a line gives an arc.
    KvMe::Status setRef(const KvRfPickObj&, KvRfRefType& type, KvRfGeom*& geom) const override {
        ++gMade.setRefs;
        type = gMade.kind;
        if (gMade.kind == kRfLine)
            geom = new ObjKeysCounted<KvRfLine>;
        else
            geom = new ObjKeysCounted<KvRfCircArc>;
        return KvMe::eOk;
    }
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath&, KvGePoint3d& point) const override {
        // Counted so that a test can tell a point asked of the entity from one the caller gave.
        ++gMade.points;
        point = KvGePoint3d(1, 2, 3);
        return KvMe::eOk;
    }
};

// The reference-utility protocol: makes plain references and records what it was asked; making
// a plane from two picks fails.
class ObjKeysXUtil : public KvRfXUtil {
public:
    std::vector<std::string> calls;
    // Decides the outcome of each maker except the plane of two picks, which fails regardless.
    KvMe::Status status = KvMe::eOk;

    KvMe::Status makePointRef(KvRxObject*, KvRfPickObj&, RfUtil::PointType type,
                              KvRfPoint*& result) override {
        // The point type goes into the entry, so the plain request made by zelGetGeomKey reads
        // "point 0".
        calls.push_back("point " + std::to_string(type));
        return make(result);
    }
    KvMe::Status makeLineRef(KvRxObject*, KvRfPickObj& pick, KvRfLine*& result) override {
        // The handle in the entry shows that the pick names the right entity.
        calls.push_back("line " + std::to_string(pick.entity().objectId().handle()));
        return make(result);
    }
    KvMe::Status makeVectorRef(KvRxObject*, KvRfPickObj&, KvRfVector*& result) override {
        calls.push_back("vector");
        return make(result);
    }
    KvMe::Status makePlaneRef(KvRxObject*, KvRfPickObj&, KvRfPickObj&,
                              KvRfPlane*& result) override {
        calls.push_back("plane of two");
        // Null together with a failure sends the caller on to the plane of one pick.
        result = nullptr;
        return KvMe::eFailure;
    }
    KvMe::Status makePlaneRef(KvRxObject*, KvRfPickObj&, KvRfPlane*& result) override {
        calls.push_back("plane");
        return make(result);
    }

private:
    // On success the caller owns the new reference; on failure it gets null.
    template <class R> KvMe::Status make(R*& result) {
        result = status == KvMe::eOk ? new R : nullptr;
        return status;
    }
};

// The module loaded; a line, a box, a box inside a block reference; the test's pick protocol on
// lines and on solids (which ZelSolidXPick answers before it).
struct PickKeys : testing::Test {
    // Both simulators are emptied before the module is loaded, and the entities are made after
    // that.
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        gMade = Made{};
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi"));
        mLine = korvsim::makeLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0));
        mBox = korvsim::makeBox(KvGePoint3d(0, 0, 0), 1, 2, 3);
        korvsim::makeBlock("INNER");
        // This box belongs to the block INNER and reaches the drawing through the insert at (10,
        // 0, 0), which gives a path of two ids.
        mInnerBox = korvsim::makeBox(KvGePoint3d(0, 0, 0), 1, 1, 1, "INNER");
        mInsert = korvsim::makeBlockReference("INNER", KvGePoint3d(10, 0, 0));
        ASSERT_FALSE(mInsert.isNull());
        KvDbLine::desc()->addX(KvRfXPick::desc(), &mLinePick);
        KvDb3dSolid::desc()->addX(KvRfXPick::desc(), &mLinePick);
        // addX returns the protocol that stood there before; deleting it is harmless when there
        // was none.
        delete ObjKeysUtils::desc()->addX(KvRfXUtil::desc(), &mXUtil);
        RfUtil::setUtils(&mUtils);
    }
    // The protocols are members of the fixture, while the class descriptors live on. They are
    // detached here, before the members are destroyed, or the descriptors would keep dangling
    // pointers.
    void TearDown() override {
        RfUtil::setUtils(nullptr);
        ObjKeysUtils::desc()->delX(KvRfXUtil::desc());
        KvDbLine::desc()->delX(KvRfXPick::desc());
        KvDb3dSolid::desc()->delX(KvRfXPick::desc());
        std::string why;
        // Has to come before the full reset, which clears the drawing whose ledger is checked.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        korvsim::fullReset();
        kvmesim::reset();
    }
    // A pick of the path asking for the key type.
    static void pickOf(const KvDbFullSubentPath& path, Zel::KeyType type, ZelPickObj& pick) {
        // The point (1, 0, 0) lies on the line from (0, 0, 0) to (4, 0, 0). A failed ASSERT leaves
        // this helper but not the test that called it.
        ASSERT_EQ(ZelUtil::buildPickObject(path, type, KvGePoint3d(1, 0, 0), pick), Zel::eOk);
    }
    // Ids go outermost first, so the entity meant is the last one.
    static KvDbFullSubentPath pathOf(std::initializer_list<KvDbObjectId> ids) {
        KvDbFullSubentPath path;
        for (const KvDbObjectId& id : ids)
            path.objectIds().append(id);
        return path;
    }
    ObjKeysLinePick mLinePick;
    ObjKeysXUtil mXUtil;
    ObjKeysUtils mUtils;
    KvDbObjectId mLine, mBox, mInnerBox, mInsert;
};

TEST_F(PickKeys, SolidPathGivesASolidKeyWithoutAReference) {
    // Asking for a body or for any key still gives a solid key, which the type check below
    // confirms.
    for (Zel::KeyType type : {Zel::kSolidKey, Zel::kBodyKey, Zel::kObjectKey}) {
        ZelObjectKey* key = nullptr;
        ASSERT_EQ(zelGetKeyFromPath(pathOf({mBox}), type, key, 1), Zel::eOk) << type;
        std::unique_ptr<ZelObjectKey> owned(key);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->isA(), ZelSolidKey::desc());
        EXPECT_EQ(key->appId(), ZelUtil::OrvoApiId);
        Zel::KeyType got{};
        EXPECT_EQ(zelGetKeyType(key, got), Zel::eOk);
        EXPECT_EQ(got, Zel::kSolidKey);
        int count = 0;
        KvDbObjectId* ids = nullptr;
        ASSERT_EQ(zelGetDbIdsFromKey(key, count, ids), Zel::eOk);
        // The id array is allocated for the caller, who frees it with delete[].
        EXPECT_EQ(ids[0], mBox);
        delete[] ids;
    }
    EXPECT_EQ(gMade.setRefs + gMade.points, 0) << "the engine was asked for nothing";
    // The same through the object id.
    ZelObjectKey* key = nullptr;
    // Make is 0 here: the solid's key-pick protocol answers before the flag could matter.
    ASSERT_EQ(zelGetKeyFromId(mBox, Zel::kSolidKey, key, 0), Zel::eOk);
    delete key;
}

TEST_F(PickKeys, SolidKeyPickProtocolRefuses) {
    // Asked directly, without the public functions around it, so the refusals seen are the
    // protocol's own.
    ZelSolidXPick xpick;
    struct Case {
        const char* what;
        KvDbFullSubentPath path;
        Zel::KeyType type;
    };
    // Each case fails a different check: two ids in the path, a class that isn't a solid, two key
    // types a solid key can't serve, and a path with no last id.
    const Case cases[] = {
        {"inside a block reference", pathOf({mInsert, mInnerBox}), Zel::kSolidKey},
        {"not a solid", pathOf({mLine}), Zel::kSolidKey},
        {"a face asked for", pathOf({mBox}), Zel::kPlaneKey},
        {"a part asked for", pathOf({mBox}), Zel::kPartKey},
        {"no ids", KvDbFullSubentPath(), Zel::kSolidKey},
    };
    for (const Case& c : cases) {
        // The type is both request and result, so a copy keeps the table as it is.
        Zel::KeyType type = c.type;
        ZelObjectKey* key = nullptr;
        EXPECT_EQ(xpick.getKeyFromPath(c.path, type, key, 1, nullptr), Zel::eBadArgument) << c.what;
        EXPECT_EQ(key, nullptr) << c.what;
        // No pick can be built from an empty path, so this case ends with the path call.
        if (c.path.objectIds().length() == 0)
            continue;
        ZelPickObj pick;
        pickOf(c.path, c.type, pick);
        EXPECT_EQ(xpick.getKeyFromPick(pick, type, key), Zel::eBadArgument) << c.what;
        EXPECT_EQ(key, nullptr) << c.what;
    }
    // This pick has no implementation, and therefore no record to read an entity from.
    ZelPickObj empty;
    Zel::KeyType type = Zel::kSolidKey;
    ZelObjectKey* key = nullptr;
    EXPECT_EQ(xpick.getKeyFromPick(empty, type, key), Zel::eBadArgument);
    // A solid in a block reference is no key of the solid's own, and no geometry either.
    EXPECT_EQ(zelGetKeyFromPath(pathOf({mInsert, mInnerBox}), Zel::kSolidKey, key, 1),
              Zel::eNoKeyProtocol);
    EXPECT_EQ(key, nullptr);
}

TEST_F(PickKeys, PathOfATypeWithoutGeometryIsRefused) {
    // Address 1 is a marker that is not dereferenced. Finding null afterwards proves that the
    // function cleared the output itself.
    ZelObjectKey* key = reinterpret_cast<ZelObjectKey*>(1);
    EXPECT_EQ(zelGetKeyFromPath(pathOf({mLine}), Zel::kParamKey, key, 1), Zel::eNoKeyProtocol);
    EXPECT_EQ(key, nullptr);
    // The line does have a reference-pick protocol, so a count of 0 shows that the type was
    // refused before it was asked.
    EXPECT_EQ(gMade.setRefs, 0);
}

TEST_F(PickKeys, PickRecordNamesThePathAndTheView) {
    ZelPickObj pick;
    pickOf(pathOf({mInsert, mInnerBox}), Zel::kConstrKey, pick);
    ASSERT_NE(pick.imp(), nullptr);
    EXPECT_EQ(pick.imp()->getKeyType(), Zel::kConstrKey);
    const KvRfPickObj* record = pick.imp()->getRfPickObj();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->entity().objectId(), mInnerBox);
    // The record keeps the whole path: the last id becomes the entity and the one before it the
    // insert.
    EXPECT_EQ(record->path().objectIds().length(), 2);
    EXPECT_EQ(record->refType(), kRfCurve) << "a key type without reference type asks for curves";
    ASSERT_EQ(record->inserts().length(), 1);
    EXPECT_EQ(record->inserts().at(0).objectId(), mInsert);
    EXPECT_TRUE(record->viewDir().isUnitLength());
    EXPECT_TRUE(record->pickPoint().isEqualTo(KvGePoint3d(1, 0, 0)));
    // An empty path names no entity, so no pick can be made of it.
    EXPECT_EQ(ZelUtil::buildPickObject(KvDbFullSubentPath(), Zel::kLineKey, KvGePoint3d(), pick),
              Zel::eFailure);
    // The outermost block reference answers for the pick: the engine's own protocol of block
    // references.
    KvRfXPick* protocol = &mLinePick;
    EXPECT_EQ(ZelUtil::getRefXPick(*record, protocol), Zel::eOk);
    EXPECT_EQ(protocol, KvRfXPickInsert::instance());
    EXPECT_EQ(ZelUtil::getRefXPick(pathOf({mLine}), protocol), Zel::eOk);
    EXPECT_EQ(protocol, &mLinePick);
}

TEST_F(PickKeys, ReferenceOfAnotherKindIsErasedAndDeleted) {
    // Asked for a line, the entity's protocol makes an arc.
    ZelPickObj pick;
    pickOf(pathOf({mLine}), Zel::kLineKey, pick);
    Zel::KeyType type{};
    ZelObjectKey* key = reinterpret_cast<ZelObjectKey*>(1);
    EXPECT_EQ(zelGetKeyFromPick(&pick, type, key), Zel::eNoKeyFromPick);
    EXPECT_EQ(key, nullptr);
    // One arc is made. Its key type doesn't derive from the line's, so it is erased and deleted,
    // each once.
    EXPECT_EQ(gMade.setRefs, 1);
    EXPECT_EQ(gMade.erased, 1);
    EXPECT_EQ(gMade.deleted, 1);
}

TEST_F(PickKeys, RefusedKeyHasItsReferenceErasedBeforeItGoes) {
    // Any geometry asked of the pick: an arc key, which a line key cannot be.
    ZelPickObj pick;
    pickOf(pathOf({mLine}), Zel::kGeomKey, pick);
    ZelGeomKey* key = reinterpret_cast<ZelGeomKey*>(1);
    // With make 0 the request goes through zelGetKeyFromPick, where the arc fits the pick's wider
    // type and becomes a key. It is zelGetGeomKey that then refuses the arc key for a line and has
    // to undo it.
    EXPECT_EQ(zelGetGeomKey(Zel::kLineKey, 0, key, &pick, nullptr), Zel::eNoKeyFromPick);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(gMade.setRefs, 1);
    EXPECT_EQ(gMade.erased, 1) << "no resolver is left behind";
    EXPECT_EQ(gMade.deleted, 1);

    // Asked for any curve the arc key is taken, and keeps its reference.
    ASSERT_EQ(zelGetGeomKey(Zel::kCurveKey, 0, key, &pick, nullptr), Zel::eOk);
    // The same pick can be used again; the second call makes a new arc.
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->isA(), ZelArcKey::desc());
    EXPECT_EQ(key->appId(), ZelUtil::OrvoApiId);
    EXPECT_EQ(gMade.erased, 1);
    delete key;
    // One deletion from the refused key above and one from this key make 2.
    EXPECT_EQ(gMade.deleted, 2);
    EXPECT_EQ(gMade.erased, 1) << "deleting a key leaves its reference in the drawing";
}

TEST_F(PickKeys, GeomKeyArgumentsAndProtocols) {
    ZelPickObj pick;
    pickOf(pathOf({mLine}), Zel::kPlaneKey, pick);
    ZelGeomKey* key = reinterpret_cast<ZelGeomKey*>(1);
    ZelPickObj noImp;
    // The second pick has no implementation, which is refused even though the first pick alone
    // would do for a plane.
    EXPECT_EQ(zelGetGeomKey(Zel::kPlaneKey, 1, key, &pick, &noImp), Zel::eBadArgument);
    EXPECT_EQ(key, nullptr);
    // A solid key isn't a geometry key, so the pick isn't looked at.
    EXPECT_EQ(zelGetGeomKey(Zel::kSolidKey, 1, key, &pick, nullptr), Zel::eBadArgument);
    EXPECT_EQ(zelGetGeomKey(Zel::kLineKey, 1, key, &noImp, nullptr), Zel::eBadArgument);
    EXPECT_EQ(zelGetGeomKey(Zel::kLineKey, 1, key, nullptr, nullptr), Zel::eBadArgument);
    // A point entity has no reference-pick protocol here.
    ZelPickObj pointPick;
    pickOf(pathOf({korvsim::makePoint(KvGePoint3d(7, 7, 0))}), Zel::kPointKey, pointPick);
    EXPECT_EQ(zelGetGeomKey(Zel::kPointKey, 1, key, &pointPick, nullptr), Zel::eNoRefPick);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(gMade.setRefs, 0);
}

TEST_F(PickKeys, PickWithoutImplementationIsABadArgument) {
    ZelPickObj empty;
    Zel::KeyType type{};
    ZelObjectKey* key = reinterpret_cast<ZelObjectKey*>(1);
    EXPECT_EQ(zelGetKeyFromPick(&empty, type, key), Zel::eBadArgument);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(zelGetKeyFromPick(nullptr, type, key), Zel::eBadArgument);
    // A pick of a type the reference protocol cannot serve.
    ZelPickObj pick;
    // The record itself is valid here; it is the key type that isn't geometry and ends the search.
    pickOf(pathOf({mLine}), Zel::kFeatKey, pick);
    EXPECT_EQ(zelGetKeyFromPick(&pick, type, key), Zel::eNoKeyProtocol);
    EXPECT_EQ(gMade.setRefs, 0);
}

TEST_F(PickKeys, LineByIdIsMadeThroughTheReferenceUtility) {
    ZelObjectKey* key = nullptr;
    ASSERT_EQ(zelGetKeyFromId(mLine, Zel::kLineKey, key, 1), Zel::eOk);
    // Takes the key now, because the same variable is passed to the second call further down.
    std::unique_ptr<ZelObjectKey> owned(key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->isA(), ZelLineKey::desc());
    char* name = nullptr;
    ASSERT_EQ(ZelAppMgr::getAppName(key->appId(), name), Zel::eOk);
    EXPECT_STREQ(name, "orvoapi");
    // The name is allocated for the caller as well.
    delete[] name;
    ASSERT_NE(key->imp(), nullptr);
    EXPECT_EQ(key->imp()->isA(), KvRfLine::desc());
    // The handle shows that the pick built from the id leads to this line, and the single entry
    // that one maker was called once.
    EXPECT_EQ(mXUtil.calls, std::vector<std::string>{"line " + std::to_string(mLine.handle())});
    EXPECT_EQ(gMade.points, 1) << "the pick point came from the entity's protocol";
    // With a point given the protocol is not asked for one.
    KvGePoint3d at(2, 0, 0);
    ASSERT_EQ(zelGetKeyFromId(mLine, Zel::kLineKey, key, 1, nullptr, &at), Zel::eOk);
    delete key;
    // Still 1 from the first call: the point passed in was used.
    EXPECT_EQ(gMade.points, 1);
}

TEST_F(PickKeys, MadeKindsHaveTheirKeyClasses) {
    struct Case {
        Zel::KeyType type;
        // Holds the function and not its result, so the descriptor is fetched at the comparison,
        // when the module is loaded.
        KvRxClass* (*keyClass)();
        const char* call;
    };
    const Case cases[] = {
        {Zel::kPointKey, &ZelPointKey::desc, "point 0"},
        {Zel::kVectorKey, &ZelVectorKey::desc, "vector"},
        {Zel::kPlaneKey, &ZelPlaneKey::desc, "plane"},
    };
    for (const Case& c : cases) {
        // The log is shared by the cases and has to hold just the entry of the current one.
        mXUtil.calls.clear();
        ZelPickObj pick;
        pickOf(pathOf({mLine}), c.type, pick);
        ZelGeomKey* key = nullptr;
        ASSERT_EQ(zelGetGeomKey(c.type, 1, key, &pick, nullptr), Zel::eOk) << c.call;
        std::unique_ptr<ZelGeomKey> owned(key);
        EXPECT_EQ(key->isA(), c.keyClass()) << c.call;
        EXPECT_EQ(key->appId(), ZelUtil::OrvoApiId);
        EXPECT_EQ(mXUtil.calls, std::vector<std::string>{c.call});
    }
    // A plane of two picks that cannot be made is made of the first.
    mXUtil.calls.clear();
    ZelPickObj first;
    ZelPickObj second;
    pickOf(pathOf({mLine}), Zel::kPlaneKey, first);
    pickOf(pathOf({mLine}), Zel::kPlaneKey, second);
    ZelGeomKey* key = nullptr;
    ASSERT_EQ(zelGetGeomKey(Zel::kPlaneKey, 1, key, &first, &second), Zel::eOk);
    delete key;
    // Both entries in this order: the attempt with two picks fails and the first pick is then used
    // by itself.
    EXPECT_EQ(mXUtil.calls, (std::vector<std::string>{"plane of two", "plane"}));
    // Without make the entity's own protocol makes the reference.
    mXUtil.calls.clear();
    // The protocol now makes the kind asked for, so the reference passes the kind check and the
    // key is kept.
    gMade.kind = kRfLine;
    ZelPickObj linePick;
    pickOf(pathOf({mLine}), Zel::kLineKey, linePick);
    ASSERT_EQ(zelGetGeomKey(Zel::kLineKey, 0, key, &linePick, nullptr), Zel::eOk);
    EXPECT_EQ(key->isA(), ZelLineKey::desc());
    delete key;
    EXPECT_TRUE(mXUtil.calls.empty());
    EXPECT_EQ(gMade.setRefs, 1);
}

TEST_F(PickKeys, FailedMakingMakesNoKey) {
    // The makers now return null and this status. The caller sees eNoKeyFromPick and not the
    // engine's own reason.
    mXUtil.status = KvMe::eWrongKind;
    ZelPickObj pick;
    pickOf(pathOf({mLine}), Zel::kLineKey, pick);
    ZelGeomKey* key = reinterpret_cast<ZelGeomKey*>(1);
    EXPECT_EQ(zelGetGeomKey(Zel::kLineKey, 1, key, &pick, nullptr), Zel::eNoKeyFromPick);
    EXPECT_EQ(key, nullptr);
    ZelObjectKey* byId = reinterpret_cast<ZelObjectKey*>(1);
    // The same failure on the longer way: id, path, pick, then the maker.
    EXPECT_EQ(zelGetKeyFromId(mLine, Zel::kLineKey, byId, 1), Zel::eNoKeyFromPick);
    EXPECT_EQ(byId, nullptr);
}

// One log for the three functions below, so it shows the order in which they were asked.
std::vector<std::string> gAsked;
// The key is new and passes to the caller. It has neither application id nor reference, which is
// enough to check the route and the class.
Zel::Status compFromPick(ZelPickObj*, Zel::KeyType& type, ZelObjectKey*& key) {
    gAsked.push_back("component");
    type = Zel::kCompKey;
    key = new ZelCompKey;
    return Zel::eOk;
}
// Declines without touching the outputs, so what the caller finds in them comes from the function
// under test.
Zel::Status sketchFromPick(ZelPickObj*, Zel::KeyType&, ZelObjectKey*&) {
    gAsked.push_back("sketch");
    return Zel::eNotHandled;
}
Zel::Status ownerFromPick(ZelPickObj*, Zel::KeyType&, ZelObjectKey*&) {
    gAsked.push_back("owner");
    return Zel::eNotHandled;
}

TEST_F(PickKeys, ComponentAndSketchPicksGoToTheirApplications) {
    // The log is at namespace scope and the fixture doesn't clear it.
    gAsked.clear();
    long assemblies = -1;
    long fathom = -1;
    ASSERT_EQ(ZelAppMgr::getAppId("Fathom_Assemblies", assemblies), Zel::eOk);
    ASSERT_EQ(ZelAppMgr::getAppId("Fathom", fathom), Zel::eOk);
    ASSERT_EQ(registerImp_zelGetCompKeyFromPick(&compFromPick, assemblies), Zel::eOk);
    ASSERT_EQ(registerImp_zelGetSketchKeyFromPick(&sketchFromPick, fathom), Zel::eOk);
    // The owner of sketch keys declines the pick itself first.
    ASSERT_EQ(ZelAppMgr::registerKey(Zel::kSketchKey, fathom), Zel::eOk);
    ASSERT_EQ(registerImp_zelGetKeyFromPick(&ownerFromPick, fathom), Zel::eOk);

    ZelPickObj compPick;
    pickOf(pathOf({mLine}), Zel::kCompKey, compPick);
    Zel::KeyType type{};
    ZelObjectKey* key = nullptr;
    EXPECT_EQ(zelGetKeyFromPick(&compPick, type, key), Zel::eOk);
    // Holds the component key before the variable is used again for the sketch pick.
    std::unique_ptr<ZelObjectKey> owned(key);
    EXPECT_EQ(type, Zel::kCompKey);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->isA(), ZelCompKey::desc());

    ZelPickObj sketchPick;
    pickOf(pathOf({mLine}), Zel::kSketchKey, sketchPick);
    // The sketch application's refusal is the final answer and reaches the caller as it is, not
    // turned into a missing protocol.
    EXPECT_EQ(zelGetKeyFromPick(&sketchPick, type, key), Zel::eNotHandled);
    EXPECT_EQ(key, nullptr);
    // The component pick leaves one entry, since no owner function is registered for its type. The
    // sketch pick leaves two: the owner declines, then the module asks the sketch function.
    EXPECT_EQ(gAsked, (std::vector<std::string>{"component", "owner", "sketch"}));
    EXPECT_EQ(gMade.setRefs, 0) << "no reference made for either";
}

} // namespace
