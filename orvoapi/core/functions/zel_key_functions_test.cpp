/*
 * Exercises the object-key functions through their public entry points, against a simulated
 * drawing and engine with the real module loaded. One base fixture supplies two boxes and builds
 * solid keys; a second reuses it for filing, and a third adds line keys bound to a test resolver.
 * The filing tests write a key to a tape, compare the listed items, then rewind and read it back.
 * Outputs are usually preset to values such as -1 or a pointer of 1, so that a test can tell an
 * untouched output from a written one. The base fixture's teardown also checks that the drawing's
 * ledger balances, so a leaked open fails the test that caused it.
 */
#include "korvsim.h"
#include "korvsim_solid.h"
#include "kvdbfiler.h"
#include "kvmegeomkinds.h"
#include "kvmegeomprotocol.h"
#include "kvmeresobject.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_functable.h"
#include "zel_solid_key_ref.h"
#include "zel_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace object_keys_test {

// A resolver with a tag (two of one tag are equivalent) and the entity it names.
class ObjKeysRes : public KvDbResObject {
public:
    KVDB_DECLARE_MEMBERS(ObjKeysRes);
    int tag = 0;
    KvDbObjectId target;
    // Reported by getEntity as its last output. With 0, eraseObject answers eNotAllowed; with 1 it
    // goes on to erase the target.
    int direct = 1;
};
KVDB_DEFINE_MEMBERS(
    ObjKeysRes, KvDbResObject, "OBJKEYSRES", +[]() -> KvRxObject* { return new ObjKeysRes; })

// The resolver protocol of the test resolvers.
class ObjKeysXGeom : public KvRfXGeom {
public:
    // Counts the calls, including any that then fail, so a test can tell whether an operation took
    // the resolver out.
    int removed = 0;
    // Anything but eOk makes copyResolver fail before it creates an object, which simulates an
    // engine that cannot copy.
    KvMe::Status copyStatus = KvMe::eOk;
    // Passed on as the differing-adjuster flag whatever the tags are, so a test can set it
    // independently of equality.
    int adjusterOnly = 0;

    KvMe::Status removeResolver(KvRxObject* obj, int) override {
        ++removed;
        auto* res = static_cast<KvDbObject*>(obj);
        // The resolver is opened for writing before it is erased, and either failure is reported
        // as eFailure.
        if (res->assertWriteEnabled(false, true) != Korv::eOk)
            return KvMe::eFailure;
        return res->erase() == Korv::eOk ? KvMe::eOk : KvMe::eFailure;
    }
    KvMe::Status copyResolver(KvRxObject* obj, KvDbObjectId& id, KvRfContext*) override {
        if (copyStatus != KvMe::eOk)
            return copyStatus;
        auto* from = static_cast<ObjKeysRes*>(obj);
        // The copy gets its own place in the drawing and thus its own id, but the same tag and
        // target. That makes it a different resolver that still compares as equivalent.
        auto* copy = new ObjKeysRes;
        copy->tag = from->tag;
        copy->target = from->target;
        copy->addToDatabase(0);
        id = copy->objectId();
        return KvMe::eOk;
    }
    KvMe::Status isEquivalentTo(KvRxObject* obj, KvRxObject* other, int& equivalent,
                                int* differentAdjuster) override {
        equivalent = static_cast<ObjKeysRes*>(obj)->tag == static_cast<ObjKeysRes*>(other)->tag;
        if (differentAdjuster)
            *differentAdjuster = adjusterOnly;
        return KvMe::eOk;
    }
    KvMe::Status getEntity(KvRxObject* obj, DbRef__KvDbEntity& entity, int& count,
                           KvDbFullSubentPath*& paths, int& flag) override {
        auto* res = static_cast<ObjKeysRes*>(obj);
        entity = DbRef__KvDbEntity(res->target);
        count = 1;
        flag = res->direct;
        // Allocated with new[] because the receiver frees it with delete[] or hands it on to a
        // caller who does.
        paths = new KvDbFullSubentPath[1];
        paths[0] = KvDbFullSubentPath(res->target, KvDbSubentId());
        return KvMe::eOk;
    }
};

} // namespace object_keys_test

namespace {

using object_keys_test::ObjKeysRes;
using object_keys_test::ObjKeysXGeom;

// The module loaded, a box and an empty solid in the drawing.
struct ObjectKeys : testing::Test {
    void SetUp() override {
        // Both simulations are reset before the module is loaded, so nothing left by an earlier
        // test is present when it starts up. The boxes are made last, in the fresh drawing.
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi"));
        mBox = korvsim::makeBox(KvGePoint3d(0, 0, 0), 1, 2, 3);
        mOther = korvsim::makeBox(KvGePoint3d(5, 0, 0), 1, 1, 1);
        ASSERT_FALSE(mBox.isNull());
        ASSERT_FALSE(mOther.isNull());
    }
    void TearDown() override {
        std::string why;
        // Checked before the resets, which would wipe out the state being checked.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        korvsim::fullReset();
        kvmesim::reset();
    }
    // A solid key as the module makes it.
    static std::unique_ptr<ZelObjectKey> solidKey(KvDbObjectId id) {
        auto key = std::make_unique<ZelSolidKey>();
        key->setAppId(ZelUtil::OrvoApiId);
        key->setImp(new ZelSolidKeyRef(id));
        return key;
    }
    static long app(const char* name) {
        // Looking up a name that is not yet known gives it an id, so calling this also makes the
        // application known. Some tests call it only for that effect.
        long id = -1;
        EXPECT_EQ(ZelAppMgr::getAppId(name, id), Zel::eOk);
        return id;
    }
    static std::string listing(const KvDbTapeFiler& tape) {
        std::string out;
        // Each item ends with a line break, the last one too, so expected texts must end with one
        // as well.
        for (const std::string& line : tape.listing())
            out += line + "\n";
        return out;
    }
    static std::string handle(KvDbObjectId id) {
        char buf[16];
        // Upper-case hexadecimal without leading zeros, to match the way the tape lists an id;
        // handle 0x2F becomes 2F.
        std::snprintf(buf, sizeof buf, "%X", id.handle());
        return buf;
    }
    KvDbObjectId mBox;
    KvDbObjectId mOther;
};

// Each instantiation has the same function type, so a table can hold pointers to makers of
// different key classes. The keys have neither application nor implementation object.
template <class K> std::unique_ptr<ZelObjectKey> unbound() {
    return std::make_unique<K>();
}

TEST_F(ObjectKeys, KeyTypeFallsBackToTheKeyClass) {
    struct Case {
        std::unique_ptr<ZelObjectKey> (*make)();
        Zel::KeyType type;
    };
    const Case cases[] = {
        {&unbound<ZelPointKey>, Zel::kPointKey},
        {&unbound<ZelVectorKey>, Zel::kVectorKey},
        {&unbound<ZelLineKey>, Zel::kLineKey},
        {&unbound<ZelArcKey>, Zel::kArcKey},
        {&unbound<ZelEllipseKey>, Zel::kEllipseKey},
        {&unbound<ZelSplineCrvKey>, Zel::kSplineCrvKey},
        {&unbound<ZelPolylineKey>, Zel::kPolylineKey},
        {&unbound<ZelAuglineKey>, Zel::kAuglineKey},
        {&unbound<ZelPlaneKey>, Zel::kPlaneKey},
        {&unbound<ZelConeKey>, Zel::kConeKey},
        {&unbound<ZelCylinderKey>, Zel::kCylinderKey},
        {&unbound<ZelSphereKey>, Zel::kSphereKey},
        {&unbound<ZelTorusKey>, Zel::kTorusKey},
        {&unbound<ZelSplineSrfKey>, Zel::kSplineSrfKey},
        {&unbound<ZelCompKey>, Zel::kCompKey},
        {&unbound<ZelCompDefKey>, Zel::kCompDefKey},
        {&unbound<ZelCompConstrKey>, Zel::kCompConstrKey},
        {&unbound<ZelSketchConstrKey>, Zel::kSketchConstrKey},
        {&unbound<ZelPartKey>, Zel::kPartKey},
        {&unbound<ZelSolidKey>, Zel::kSolidKey},
        {&unbound<ZelFeatKey>, Zel::kFeatKey},
        {&unbound<ZelParamKey>, Zel::kParamKey},
        {&unbound<ZelDwVwKey>, Zel::kDwVwKey},
        {&unbound<ZelDwAnnotKey>, Zel::kDwAnnotKey},
        // A sketch key has no class of the fallback.
        {&unbound<ZelSketchKey>, Zel::kObjectKey},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ZelObjectKey> key = c.make();
        // The application gets an id but registers no function, so the call ends in the module's
        // own class test.
        key->setAppId(app("Fathom"));
        // A value outside the enumeration, so a call that returned eOk without setting the type
        // would be noticed.
        auto type = static_cast<Zel::KeyType>(-1);
        EXPECT_EQ(zelGetKeyType(key.get(), type), Zel::eOk) << key->isA()->name();
        EXPECT_EQ(type, c.type) << key->isA()->name();
    }
}

TEST_F(ObjectKeys, KindTestsNeedNoImplementation) {
    ZelLineKey line;
    ZelVectorKey vector;
    ZelSketchKey sketch;
    ZelSolidKey solid;
    ZelCompConstrKey constraint;
    struct Case {
        ZelObjectKey* key;
        // Kept as int so that the table can list 31 and -1, which must give 0 rather than an
        // error.
        int type;
        int result;
    };
    // The pairs show that a test follows derivation: a line is also a curve and geometry, while a
    // vector is geometry but no curve. The sketch and constraint rows pin the two kinds that are
    // answered with 0 even for a matching key.
    const Case cases[] = {
        {&sketch, Zel::kObjectKey, 1},
        {&sketch, Zel::kSketchKey, 0},
        {&line, Zel::kCurveKey, 1},
        {&line, Zel::kGeomKey, 1},
        {&line, Zel::kSurfKey, 0},
        {&line, Zel::kLineKey, 1},
        {&vector, Zel::kGeomKey, 1},
        {&vector, Zel::kCurveKey, 0},
        {&solid, Zel::kBodyKey, 1},
        {&solid, Zel::kPartKey, 0},
        {&constraint, Zel::kConstrKey, 0},
        {&constraint, Zel::kCompConstrKey, 1},
        {&line, 31, 0},
        {&line, -1, 0},
    };
    for (const Case& c : cases) {
        int result = -1;
        EXPECT_EQ(zelIsKeyKindOf(c.key, static_cast<Zel::KeyType>(c.type), result), Zel::eOk);
        EXPECT_EQ(result, c.result) << c.key->isA()->name() << " as " << c.type;
    }
    int result = -1;
    EXPECT_EQ(zelIsKeyKindOf(nullptr, Zel::kObjectKey, result), Zel::eBadArgument);
    // A null key is refused before result is written, so the preset value must survive.
    EXPECT_EQ(result, -1);
    int isNull = -1;
    EXPECT_EQ(zelIsKeyNull(&line, isNull), Zel::eOk);
    EXPECT_EQ(isNull, 1);
}

TEST_F(ObjectKeys, SolidKeysAnswerFromTheirSolid) {
    std::unique_ptr<ZelObjectKey> key = solidKey(mBox);
    int isNull = -1;
    EXPECT_EQ(zelIsKeyNull(key.get(), isNull), Zel::eOk);
    EXPECT_EQ(isNull, 0);

    int count = 0;
    KvDbObjectId* ids = nullptr;
    ASSERT_EQ(zelGetDbIdsFromKey(key.get(), count, ids), Zel::eOk);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(ids[0], mBox);
    // The array belongs to the caller, who frees it with delete[]; the same goes for the path
    // below.
    delete[] ids;

    KvDbFullSubentPath* path = nullptr;
    int flag = 0;
    ASSERT_EQ(zelGetSubentPath(key.get(), path, flag), Zel::eOk);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(path[0].objectIds().length(), 1);
    EXPECT_EQ(path[0].objectIds()[0], mBox);
    delete[] path;

    // The two erase calls are checked in this order to tell them apart: after the first the box
    // must still exist, and only the second may erase it.
    EXPECT_EQ(zelEraseKey(key.get()), Zel::eOk);
    EXPECT_FALSE(mBox.isErased());
    EXPECT_EQ(zelEraseObject(key.get()), Zel::eOk);
    EXPECT_TRUE(mBox.isErased());
    // The key still holds its reference, but the box behind it is erased, so asking for ids now
    // fails.
    EXPECT_EQ(zelGetDbIdsFromKey(key.get(), count, ids), Zel::eFailure);

    // Deleting releases the implementation object once; the key keeps no pointer to it.
    EXPECT_EQ(zelDeleteKey(key.get()), Zel::eOk);
    EXPECT_EQ(key->imp(), nullptr);
    // With the pointer gone there is nothing left to delete, and the call is refused instead of
    // freeing the object twice.
    EXPECT_EQ(zelDeleteKey(key.get()), Zel::eNullImp);
}

TEST_F(ObjectKeys, CopiesAreIndependentAndEquivalent) {
    std::unique_ptr<ZelObjectKey> key = solidKey(mBox);
    // A recognisable pointer that is never followed; it must have been replaced after the call.
    ZelObjectKey* copy = reinterpret_cast<ZelObjectKey*>(1);
    ASSERT_EQ(zelCopyKey(key.get(), copy), Zel::eOk);
    std::unique_ptr<ZelObjectKey> owned(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->isA(), ZelSolidKey::desc());
    EXPECT_EQ(copy->appId(), key->appId());
    // The copy needs a reference of its own, since deleting a shared one through either key would
    // leave the other with a freed pointer.
    EXPECT_NE(copy->imp(), key->imp());

    int equivalent = -1;
    int second = -1;
    EXPECT_EQ(zelAreKeysEquivalent(key.get(), copy, equivalent, 1, &second), Zel::eOk);
    EXPECT_EQ(equivalent, 1);
    // Preset to -1, so the 0 shows that the output was written.
    EXPECT_EQ(second, 0);
    std::unique_ptr<ZelObjectKey> other = solidKey(mOther);
    EXPECT_EQ(zelAreKeysEquivalent(key.get(), other.get(), equivalent, 1, nullptr), Zel::eOk);
    EXPECT_EQ(equivalent, 0);

    // Keys of other classes or applications are told apart before anything is asked.
    ZelLineKey line;
    ZelPointKey point;
    line.setAppId(app("Fathom"));
    point.setAppId(app("Fathom"));
    equivalent = -1;
    EXPECT_EQ(zelAreKeysEquivalent(&line, &point, equivalent, 0, nullptr), Zel::eOk);
    EXPECT_EQ(equivalent, 0);
    // Now the two keys have the same class and name the same box, and only the application
    // differs. That alone must make them unequal.
    copy->setAppId(app("Fathom"));
    equivalent = -1;
    EXPECT_EQ(zelAreKeysEquivalent(key.get(), copy, equivalent, 0, nullptr), Zel::eOk);
    EXPECT_EQ(equivalent, 0);
    copy->setAppId(key->appId());

    // A failed copy leaves the output null.
    ZelSolidKey empty;
    copy = reinterpret_cast<ZelObjectKey*>(1);
    // The key has no implementation object, so nothing is copied, and the preset pointer must have
    // become null.
    EXPECT_EQ(zelCopyKey(&empty, copy), Zel::eNullImp);
    EXPECT_EQ(copy, nullptr);
    copy = reinterpret_cast<ZelObjectKey*>(1);
    EXPECT_EQ(zelCopyKey(nullptr, copy), Zel::eBadArgument);
    EXPECT_EQ(copy, nullptr);
}

TEST_F(ObjectKeys, FerruleOwnershipFallsBackToNotOwned) {
    // A writable array, because the function takes a plain char pointer.
    char assemblies[] = "Fathom_Assemblies";
    KvDbObjectId id = mBox;
    int owned = -1;
    EXPECT_EQ(zelIsFerruleOwned(id, owned, assemblies), Zel::eBadArgument)
        << "no application of that name yet";
    EXPECT_EQ(owned, 0);
    // Makes the name known without registering a function for it. The next call passes no name, so
    // the default must find this application, and the module then answers not owned.
    app(assemblies);
    owned = -1;
    EXPECT_EQ(zelIsFerruleOwned(id, owned, nullptr), Zel::eOk);
    EXPECT_EQ(owned, 0);
    owned = -1;
    // A null id is refused even though the application is known by now, and owned must still be
    // set to 0.
    EXPECT_EQ(zelIsFerruleOwned(KvDbObjectId(), owned, nullptr), Zel::eBadArgument);
    EXPECT_EQ(owned, 0);
}

// Keys filed inside other objects' data.
struct FiledKeys : ObjectKeys {};

TEST_F(FiledKeys, SolidKeyRoundTripsOnEveryFilerThatNamesItsClass) {
    for (int type : {KvDb::kFileFiler, KvDb::kCopyFiler, KvDb::kPageFiler, KvDb::kDeepCloneFiler,
                     KvDb::kWblockCloneFiler}) {
        std::unique_ptr<ZelObjectKey> key = solidKey(mBox);
        KvDbTapeFiler tape(type);
        ASSERT_EQ(zelWriteKey(&tape, key.get()), Zel::eOk) << type;
        // Pins the order of the record: class name, application name, then the data of the solid
        // reference. Drawings depend on that order, so a change here means a change of format.
        EXPECT_EQ(listing(tape), "String \"ZelSolidKey\"\nString \"orvoapi\"\nSoftPointerId " +
                                     handle(mBox) + "\n")
            << type;
        tape.rewind();
        ZelObjectKey* read = nullptr;
        ASSERT_EQ(zelReadKey(&tape, read), Zel::eOk) << type;
        std::unique_ptr<ZelObjectKey> owned(read);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->isA(), ZelSolidKey::desc());
        EXPECT_EQ(read->appId(), ZelUtil::OrvoApiId);
        int equivalent = 0;
        EXPECT_EQ(zelAreKeysEquivalent(key.get(), read, equivalent, 1, nullptr), Zel::eOk);
        EXPECT_EQ(equivalent, 1) << type;
        // Nothing may be left over. An unread item would shift whatever is filed after the key in
        // the same object.
        EXPECT_EQ(tape.readPosition(), tape.size());
    }
}

TEST_F(FiledKeys, NullKeyIsAnEmptyName) {
    KvDbTapeFiler tape(KvDb::kFileFiler);
    EXPECT_EQ(zelWriteKey(&tape, nullptr), Zel::eOk);
    EXPECT_EQ(listing(tape), "String \"\"\n");
    tape.rewind();
    // The key is owned by held, while key is only a second pointer to it. The read sets that
    // pointer to null without deleting the object, so held must keep the ownership.
    std::unique_ptr<ZelObjectKey> held = solidKey(mBox);
    ZelObjectKey* key = held.get();
    EXPECT_EQ(zelReadKey(&tape, key), Zel::eOk);
    EXPECT_EQ(key, nullptr);
    // Filers that file no class name have nothing to write for it.
    KvDbTapeFiler xlate(KvDb::kIdXlateFiler);
    // Without a class name there is no place to mark a null key, so the call is refused and the
    // tape stays empty.
    EXPECT_EQ(zelWriteKey(&xlate, nullptr), Zel::eBadArgument);
    EXPECT_EQ(xlate.size(), 0u);
}

TEST_F(FiledKeys, UndoFilesTheKeyItself) {
    std::unique_ptr<ZelObjectKey> key = solidKey(mBox);
    KvDbTapeFiler tape(KvDb::kUndoFiler);
    EXPECT_EQ(zelWriteKey(&tape, key.get()), Zel::eOk);
    // Only the pointer is filed, so the size follows the platform: 8 bytes on a 64-bit build.
    EXPECT_EQ(listing(tape), "Bytes " + std::to_string(sizeof(void*)) + " bytes\n");
    tape.rewind();
    ZelObjectKey* read = nullptr;
    EXPECT_EQ(zelReadKey(&tape, read), Zel::eOk);
    // The same object comes back, not a copy. It must not be given to a second owner, or it would
    // be deleted twice.
    EXPECT_EQ(read, key.get());
}

TEST_F(FiledKeys, IdTranslationRefilesAnExistingKey) {
    std::unique_ptr<ZelObjectKey> key = solidKey(mBox);
    KvDbTapeFiler tape(KvDb::kIdXlateFiler);
    ASSERT_EQ(zelWriteKey(&tape, key.get()), Zel::eOk);
    // No class name is filed here, because the reader is expected to bring the key.
    EXPECT_EQ(listing(tape), "String \"orvoapi\"\nSoftPointerId " + handle(mBox) + "\n");
    tape.rewind();
    // Starts on the other box, so equivalence at the end can only come from the data read.
    std::unique_ptr<ZelObjectKey> target = solidKey(mOther);
    KvRxObject* imp = target->imp();
    ZelObjectKey* read = target.get();
    ASSERT_EQ(zelReadKey(&tape, read), Zel::eOk);
    EXPECT_EQ(read, target.get());
    EXPECT_EQ(target->imp(), imp) << "read into the implementation object it holds";
    int equivalent = 0;
    zelAreKeysEquivalent(key.get(), target.get(), equivalent, 1, nullptr);
    EXPECT_EQ(equivalent, 1);
    tape.rewind();
    read = nullptr;
    EXPECT_EQ(zelReadKey(&tape, read), Zel::eNullImp) << "no key to read into";
    // The missing key is noticed before the first item is read, so the tape does not move.
    EXPECT_EQ(tape.readPosition(), 0u);
}

TEST_F(FiledKeys, UnknownApplicationComesBackUnbound) {
    // Written by an application that is not loaded when the data is read.
    for (const char* cls : {"ZelPartKey", "ZelSolidKey"}) {
        KvDbTapeFiler tape(KvDb::kFileFiler);
        // The record is written by hand, since zelWriteKey would refuse a key whose application
        // has no writer.
        tape.writeString(cls);
        tape.writeString("Elsewhere");
        tape.writeSoftPointerId(mBox);
        tape.rewind();
        ZelObjectKey* read = nullptr;
        // The status reports that nobody could read the data, but the key is still made and
        // returned, so the test has to take ownership of it. The ZelSolidKey case shows that the
        // class alone does not make the module read the data; the application must be its own.
        EXPECT_EQ(zelReadKey(&tape, read), Zel::eNoImplementation) << cls;
        std::unique_ptr<ZelObjectKey> owned(read);
        ASSERT_NE(read, nullptr) << cls;
        EXPECT_STREQ(read->isA()->name(), cls);
        long elsewhere = -1;
        EXPECT_EQ(ZelAppMgr::retrieveAppId("Elsewhere", elsewhere), Zel::eOk);
        EXPECT_EQ(read->appId(), elsewhere);
        EXPECT_EQ(read->imp(), nullptr);
        // Two of the three items are consumed, the two names, and the id stays unread.
        EXPECT_EQ(tape.readPosition(), 2u) << "its owner's data is left for its owner";
    }
}

TEST_F(FiledKeys, OnlyKeyClassesAreMadeFromTheData) {
    for (const char* cls :
         {"ZelMaster", "ZelInstAttImp", "KvDbLine", "ZelGeomKey", "NoSuchClass"}) {
        KvDbTapeFiler tape(KvDb::kFileFiler);
        tape.writeString(cls);
        tape.writeString("orvoapi");
        tape.rewind();
        // The class name is refused before key is assigned, so the preset pointer must survive.
        // ZelGeomKey is on the list although it names a key class, because no key can be made of
        // it.
        ZelObjectKey* read = reinterpret_cast<ZelObjectKey*>(1);
        EXPECT_EQ(zelReadKey(&tape, read), Zel::eFailure) << cls;
        EXPECT_EQ(read, reinterpret_cast<ZelObjectKey*>(1)) << cls;
    }
    EXPECT_TRUE(korvsim::openObjects().empty());
}

TEST_F(FiledKeys, KeyThatCannotBeWrittenLeavesANullKeysRecord) {
    const long fathom = app("Fathom");
    // This key has an implementation object but no application, the next one the reverse. The
    // third has both, but its object is a plain one that neither a registered function nor the
    // module can write.
    ZelSolidKey noApplication;
    noApplication.setImp(new ZelSolidKeyRef(mBox));
    ZelSolidKey noImplementation;
    noImplementation.setAppId(fathom);
    ZelPartKey foreign;
    foreign.setAppId(fathom);
    KvRxObject foreignImp;
    foreign.setImp(&foreignImp);
    struct Case {
        ZelObjectKey* key;
        Zel::Status status;
    };
    const Case cases[] = {
        {&noApplication, Zel::eBadArgument},
        {&noImplementation, Zel::eNullImp},
        {&foreign, Zel::eNoImplementation},
    };
    for (const Case& c : cases) {
        KvDbTapeFiler tape(KvDb::kFileFiler);
        EXPECT_EQ(zelWriteKey(&tape, c.key), c.status) << c.key->isA()->name();
        // The refused key leaves exactly one empty string, so the reader below takes the record
        // for a null key and stays in step with the data after it.
        EXPECT_EQ(listing(tape), "String \"\"\n") << c.key->isA()->name();
        tape.rewind();
        ZelObjectKey* read = reinterpret_cast<ZelObjectKey*>(1);
        EXPECT_EQ(zelReadKey(&tape, read), Zel::eOk);
        EXPECT_EQ(read, nullptr);
        KvDbTapeFiler xlate(KvDb::kIdXlateFiler);
        EXPECT_EQ(zelWriteKey(&xlate, c.key), c.status);
        // On a filer without class names there is no such marker, so the failure must leave the
        // tape empty.
        EXPECT_EQ(xlate.size(), 0u);
    }
    // foreignImp was declared after foreign and is destroyed first. Taking it out keeps foreign
    // from pointing at a dead object in its own destructor.
    foreign.setImp(nullptr);
}

Zel::Status writeFathomKey(KvDbDwgFiler* filer, ZelObjectKey*) {
    // The number has no meaning beyond being recognised by readFathomKey, which fails if it reads
    // anything else.
    filer->writeInt32(42);
    return Zel::eOk;
}
Zel::Status readFathomKey(KvDbDwgFiler* filer, ZelObjectKey*& key) {
    int32_t value = 0;
    filer->readInt32(&value);
    // The key arrives already made, with its class and application set; an owner's reader only has
    // to supply the implementation object, and this one supplies none.
    key->setImp(nullptr);
    return value == 42 ? Zel::eOk : Zel::eFailure;
}

TEST_F(FiledKeys, OwnersFileTheirOwnData) {
    const long fathom = app("Fathom");
    // Registration takes precedence: route calls these functions and turns to the module's own
    // answer only if they report that they did not handle the key.
    ASSERT_EQ(registerImp_zelWriteKey(&writeFathomKey, fathom), Zel::eOk);
    ASSERT_EQ(registerImp_zelReadKey(&readFathomKey, fathom), Zel::eOk);
    ZelPartKey part;
    part.setAppId(fathom);
    KvRxObject imp;
    part.setImp(&imp);
    KvDbTapeFiler tape(KvDb::kFileFiler);
    EXPECT_EQ(zelWriteKey(&tape, &part), Zel::eOk);
    // The class and application names come from zelWriteKey and only the last item from the owner,
    // so an owner cannot change the head of the record.
    EXPECT_EQ(listing(tape), "String \"ZelPartKey\"\nString \"Fathom\"\nInt32 42\n");
    tape.rewind();
    ZelObjectKey* read = nullptr;
    EXPECT_EQ(zelReadKey(&tape, read), Zel::eOk);
    std::unique_ptr<ZelObjectKey> owned(read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->isA(), ZelPartKey::desc());
    EXPECT_EQ(read->appId(), fathom);
    // imp is destroyed before part, so it is detached first, as in the test above.
    part.setImp(nullptr);
}

TEST_F(FiledKeys, FailedReadsMakeNothing) {
    std::unique_ptr<ZelObjectKey> key = solidKey(mBox);
    KvDbTapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(zelWriteKey(&tape, key.get()), Zel::eOk);
    // Items 0 and 1 are the class name and the application name. Failing at either must leave the
    // preset pointer alone, and a key already made from the class name must be freed inside the
    // call.
    for (long item : {0L, 1L}) {
        tape.rewind();
        // Rewinding moves only the position, so the failure of the previous round is cleared
        // separately.
        tape.resetFilerStatus();
        tape.failAtItem(item);
        ZelObjectKey* read = reinterpret_cast<ZelObjectKey*>(1);
        EXPECT_NE(zelReadKey(&tape, read), Zel::eOk) << item;
        EXPECT_EQ(read, reinterpret_cast<ZelObjectKey*>(1)) << item;
    }
    // The reference itself fails: the key comes back without implementation object.
    tape.rewind();
    tape.resetFilerStatus();
    tape.failAtItem(2);
    ZelObjectKey* read = nullptr;
    // Item 2 is the reference. By then the key already belongs to the caller, so unlike in the
    // loop it does come back and has to be freed.
    EXPECT_NE(zelReadKey(&tape, read), Zel::eOk);
    std::unique_ptr<ZelObjectKey> owned(read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->imp(), nullptr);
}

TEST_F(FiledKeys, GeometryKeyFilesItsEngineReference) {
    ZelLineKey key;
    key.setAppId(ZelUtil::OrvoApiId);
    key.setImp(new KvRfLine);
    KvDbTapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(zelWriteKey(&tape, &key), Zel::eOk);
    const std::vector<std::string> written = tape.listing();
    // Guards the two index accesses below. The engine's own items are not listed one by one, only
    // required to exist and to be read back completely.
    ASSERT_GE(written.size(), 3u);
    EXPECT_EQ(written[0], "String \"ZelLineKey\"");
    EXPECT_EQ(written[1], "String \"orvoapi\"");
    tape.rewind();
    ZelObjectKey* read = nullptr;
    ASSERT_EQ(zelReadKey(&tape, read), Zel::eOk);
    std::unique_ptr<ZelObjectKey> owned(read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->isA(), ZelLineKey::desc());
    ASSERT_NE(read->imp(), nullptr);
    // The reference must return as the same engine class it was written from, not just as some
    // geometry.
    EXPECT_EQ(read->imp()->isA(), KvRfLine::desc());
    EXPECT_EQ(tape.readPosition(), tape.size());
}

// Geometry keys as the module makes them: an engine reference bound to a resolver of the test.
struct GeomKeys : ObjectKeys {
    void SetUp() override {
        // The base goes first because it resets the simulations and loads the module; the protocol
        // is attached to the clean state after that. addX returns the protocol it replaces, if
        // there was one, and that is deleted here.
        ObjectKeys::SetUp();
        delete ObjKeysRes::desc()->addX(KvRfXGeom::desc(), &mXGeom);
        mLine = korvsim::makeLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    }
    void TearDown() override {
        // The protocol object is a member of the fixture, while the class descriptor outlives it,
        // so it has to be detached before the fixture goes. It is not deleted, since it was not
        // allocated on its own.
        ObjKeysRes::desc()->delX(KvRfXGeom::desc());
        ObjectKeys::TearDown();
    }
    KvDbObjectId resolver(int tag, int direct = 1) {
        auto* res = new ObjKeysRes;
        res->tag = tag;
        res->target = mLine;
        res->direct = direct;
        // Each resolver targets the same line and differs only in tag and direct, so differences
        // between two keys come from the resolver.
        EXPECT_EQ(res->addToDatabase(0), res);
        return res->objectId();
    }
    std::unique_ptr<ZelObjectKey> lineKey(int tag, int direct = 1) {
        auto* line = new KvRfLine;
        EXPECT_EQ(line->setResolver(DbRef(resolver(tag, direct))), KvMe::eOk);
        auto key = std::make_unique<ZelLineKey>();
        key->setAppId(ZelUtil::OrvoApiId);
        key->setImp(line);
        return key;
    }
    static KvDbObjectId resolverOf(const ZelObjectKey* key) {
        KvDbObjectId id;
        // Only for geometry keys whose implementation object is an engine reference; the cast does
        // not check it.
        static_cast<KvRfGeom*>(key->imp())->getResolver(id);
        return id;
    }
    ObjKeysXGeom mXGeom;
    KvDbObjectId mLine;
};

TEST_F(GeomKeys, EraseTakesTheResolverOutAndDeleteLeavesIt) {
    std::unique_ptr<ZelObjectKey> key = lineKey(1);
    const KvDbObjectId res = resolverOf(key.get());
    EXPECT_EQ(zelDeleteKey(key.get()), Zel::eOk);
    EXPECT_EQ(key->imp(), nullptr);
    // Deleting the key's reference must leave the resolver in the drawing, since other references
    // may use it.
    EXPECT_FALSE(res.isErased());
    key = lineKey(1);
    const KvDbObjectId erased = resolverOf(key.get());
    EXPECT_EQ(zelEraseKey(key.get()), Zel::eOk);
    // Exactly one removal, although two keys were handled: the delete above must not have gone
    // through removeResolver.
    EXPECT_EQ(mXGeom.removed, 1);
    EXPECT_TRUE(erased.isErased());
    EXPECT_FALSE(mLine.isErased()) << "the geometry stays";
}

TEST_F(GeomKeys, EraseObjectErasesADirectlyEditableTarget) {
    // The resolver reports its entity as not direct, so the line must survive this call. The
    // second key differs only in that flag and does erase it.
    std::unique_ptr<ZelObjectKey> inner = lineKey(1, 0);
    EXPECT_EQ(zelEraseObject(inner.get()), Zel::eNotAllowed);
    EXPECT_FALSE(mLine.isErased());
    std::unique_ptr<ZelObjectKey> key = lineKey(1);
    EXPECT_EQ(zelEraseObject(key.get()), Zel::eOk);
    EXPECT_TRUE(mLine.isErased());
}

TEST_F(GeomKeys, IdsAndPathsComeFromTheEntityQuery) {
    std::unique_ptr<ZelObjectKey> key = lineKey(1);
    int count = 0;
    KvDbObjectId* ids = nullptr;
    ASSERT_EQ(zelGetDbIdsFromKey(key.get(), count, ids), Zel::eOk);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(ids[0], mLine);
    delete[] ids;
    KvDbFullSubentPath* paths = nullptr;
    int flag = 7;
    ASSERT_EQ(zelGetSubentPath(key.get(), paths, flag), Zel::eOk);
    ASSERT_NE(paths, nullptr);
    // The path is the one the protocol allocated, passed through to the caller, who frees it.
    EXPECT_EQ(paths[0].objectIds()[0], mLine);
    delete[] paths;
    // A reference bound to nothing reports the engine's status.
    ZelLineKey unboundRef;
    unboundRef.setAppId(ZelUtil::OrvoApiId);
    // There is no resolver behind this reference, so the engine cannot name an entity and its
    // status comes back by number.
    unboundRef.setImp(new KvRfLine);
    EXPECT_EQ(zelGetDbIdsFromKey(&unboundRef, count, ids),
              static_cast<Zel::Status>(KvMe::eNotBuilt));
}

TEST_F(GeomKeys, CopyIsAKeyOfTheSameClassOnACopiedResolver) {
    std::unique_ptr<ZelObjectKey> key = lineKey(3);
    ZelObjectKey* copy = nullptr;
    ASSERT_EQ(zelCopyKey(key.get(), copy), Zel::eOk);
    std::unique_ptr<ZelObjectKey> owned(copy);
    EXPECT_EQ(copy->isA(), ZelLineKey::desc());
    EXPECT_EQ(copy->appId(), key->appId());
    // The copy stands on a resolver of its own, while the tag 3 was copied with it; that is why
    // the strict comparison below still finds the two keys equivalent.
    EXPECT_NE(resolverOf(copy), resolverOf(key.get()));
    int equivalent = 0;
    EXPECT_EQ(zelAreKeysEquivalent(key.get(), copy, equivalent, 1, nullptr), Zel::eOk);
    EXPECT_EQ(equivalent, 1);
    // The engine's copy fails: its status, and no key.
    mXGeom.copyStatus = KvMe::eNotSupported;
    copy = reinterpret_cast<ZelObjectKey*>(1);
    EXPECT_EQ(zelCopyKey(key.get(), copy), static_cast<Zel::Status>(KvMe::eNotSupported));
    // The failure happens after the function has begun to build a key, and the caller must see
    // neither that key nor the preset pointer.
    EXPECT_EQ(copy, nullptr);
}

TEST_F(GeomKeys, LooseEquivalenceTakesTheAdjusterFlag) {
    std::unique_ptr<ZelObjectKey> key = lineKey(1);
    std::unique_ptr<ZelObjectKey> other = lineKey(2);
    // Tags 1 and 2 differ, so equality is 0 and the flag alone decides. Strict comparison ignores
    // it and gives 0, loose comparison accepts it and gives 1, and second reports it as 1 both
    // times.
    mXGeom.adjusterOnly = 1;
    struct Case {
        int strict;
        int equivalent;
    };
    for (const Case c : {Case{1, 0}, Case{0, 1}}) {
        int equivalent = -1;
        int second = -1;
        EXPECT_EQ(zelAreKeysEquivalent(key.get(), other.get(), equivalent, c.strict, &second),
                  Zel::eOk);
        EXPECT_EQ(equivalent, c.equivalent) << c.strict;
        EXPECT_EQ(second, 1) << c.strict;
    }
}

TEST_F(GeomKeys, BoundReferenceRoundTripsInAFile) {
    std::unique_ptr<ZelObjectKey> key = lineKey(5);
    KvDbTapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(zelWriteKey(&tape, key.get()), Zel::eOk);
    tape.rewind();
    ZelObjectKey* read = nullptr;
    ASSERT_EQ(zelReadKey(&tape, read), Zel::eOk);
    std::unique_ptr<ZelObjectKey> owned(read);
    ASSERT_NE(read, nullptr);
    // The key that was read refers to the very same resolver. Filing stores the reference and does
    // not copy the resolver, unlike zelCopyKey.
    EXPECT_EQ(resolverOf(read), resolverOf(key.get()));
}

TEST_F(GeomKeys, IdTranslationRefilesTheReferenceOfAnExistingKey) {
    std::unique_ptr<ZelObjectKey> key = lineKey(5);
    KvDbTapeFiler tape(KvDb::kIdXlateFiler);
    ASSERT_EQ(zelWriteKey(&tape, key.get()), Zel::eOk);
    tape.rewind();
    // Bound to a resolver of tag 6 at first, so the match below proves that the reference was
    // replaced by the one on the tape. The key object itself stays, but unlike a solid key it gets
    // a new implementation object.
    std::unique_ptr<ZelObjectKey> target = lineKey(6);
    ZelObjectKey* read = target.get();
    ASSERT_EQ(zelReadKey(&tape, read), Zel::eOk);
    EXPECT_EQ(read, target.get());
    EXPECT_EQ(resolverOf(target.get()), resolverOf(key.get()));
    EXPECT_EQ(tape.readPosition(), tape.size());
}

} // namespace
