#include "korvsim.h"
#include "kvmesim.h"
#include "zel_objectkey.h"
#include "zel_pick.h"
#include "zel_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the key release was asked to release, in order.
struct Release {
    const void* key;
    KvRxClass* isA;
    KvRxObject* imp;
};
std::vector<Release> gReleases;
Zel::Status recordRelease(ZelObjectKey* key) {
    gReleases.push_back({key, key->isA(), key->imp()});
    return Zel::eNoImplementation;
}

// The host as it starts, with the module found where the build puts it, and the key release
// recorded.
struct KeyTest : testing::Test {
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        gReleases.clear();
        mOld = zelSetKeyRelease(&recordRelease);
    }
    void TearDown() override {
        zelSetKeyRelease(mOld);
        korvsim::fullReset();
        kvmesim::reset();
    }
    static bool load() { return kvrxDynamicLinker()->loadModule("orvoapi"); }
    ZelKeyReleaseFcn mOld = nullptr;
};

// A protocol object: a runtime object of the module that is no key.
class TestXPick : public ZelXPick {
public:
    Zel::Status getKeyFromPath(const KvDbFullSubentPath&, Zel::KeyType&, ZelObjectKey*&, int,
                               const KvGePoint3d*) const override {
        return Zel::eOk;
    }
    Zel::Status getKeyFromPick(const ZelPickObj&, Zel::KeyType&, ZelObjectKey*&) const override {
        return Zel::eOk;
    }
};

// The key types with their class, base type (-1 for the host root) and whether they are
// concrete, as the interface defines them.
struct KeyClass {
    int type;
    const char* name;
    int base;
    bool concrete;
};
const KeyClass kKeyTree[] = {
    {0, "ZelObjectKey", -1, false},     {1, "ZelGeomKey", 0, false},
    {2, "ZelPointKey", 1, true},        {3, "ZelCurveKey", 1, false},
    {4, "ZelLineKey", 3, true},         {5, "ZelArcKey", 3, true},
    {6, "ZelEllipseKey", 3, true},      {7, "ZelSplineCrvKey", 3, true},
    {8, "ZelPolylineKey", 3, true},     {9, "ZelAuglineKey", 3, true},
    {10, "ZelSurfKey", 1, false},       {11, "ZelPlaneKey", 10, true},
    {12, "ZelConeKey", 10, true},       {13, "ZelCylinderKey", 10, true},
    {14, "ZelSphereKey", 10, true},     {15, "ZelTorusKey", 10, true},
    {16, "ZelSplineSrfKey", 10, true},  {17, "ZelConstrKey", 0, false},
    {18, "ZelCompConstrKey", 17, true}, {19, "ZelSketchConstrKey", 17, true},
    {20, "ZelParamKey", 0, true},       {21, "ZelSketchKey", 0, true},
    {22, "ZelFeatKey", 0, true},        {23, "ZelBodyKey", 0, false},
    {24, "ZelSolidKey", 23, true},      {25, "ZelPartKey", 23, true},
    {26, "ZelCompKey", 0, true},        {27, "ZelCompDefKey", 0, true},
    {28, "ZelVectorKey", 1, true},      {29, "ZelDwVwKey", 0, true},
    {30, "ZelDwAnnotKey", 0, true},
};

using KeyTypes = KeyTest;
using KeyLifetime = KeyTest;

TEST_F(KeyTypes, TableMatchesTheClassTree) {
    for (const KeyClass& k : kKeyTree)
        EXPECT_EQ(ZelUtil::keyClass(k.type), nullptr) << "before start-up: " << k.name;
    ASSERT_TRUE(load());
    ASSERT_EQ(sizeof(kKeyTree) / sizeof(kKeyTree[0]), static_cast<size_t>(Zel::kKeyTypeCount));
    for (const KeyClass& k : kKeyTree) {
        KvRxClass* cls = ZelUtil::keyClass(k.type);
        ASSERT_NE(cls, nullptr) << k.name;
        EXPECT_STREQ(cls->name(), k.name);
        EXPECT_EQ(ZelUtil::keyType(cls), k.type) << k.name;
        KvRxClass* parent = k.base < 0 ? KvRxObject::desc() : ZelUtil::keyClass(k.base);
        EXPECT_EQ(cls->myParent(), parent) << k.name;
        EXPECT_TRUE(cls->isDerivedFrom(ZelObjectKey::desc())) << k.name;
        KvRxObject* made = cls->create();
        EXPECT_EQ(made != nullptr, k.concrete) << k.name;
        if (made) {
            auto* key = ZelObjectKey::cast(made);
            ASSERT_NE(key, nullptr) << k.name;
            EXPECT_EQ(key->appId(), -1);
            EXPECT_EQ(key->imp(), nullptr);
            EXPECT_EQ(key->objectClass(), cls) << k.name;
            delete made;
        }
    }
    EXPECT_EQ(ZelUtil::keyClass(-1), nullptr);
    EXPECT_EQ(ZelUtil::keyClass(Zel::kKeyTypeCount), nullptr);
    EXPECT_EQ(ZelUtil::keyType(nullptr), -1);
    EXPECT_EQ(ZelUtil::keyType(ZelXPick::desc()), -1);
}

TEST_F(KeyTypes, CastsFollowTheTreeNotTheNumbers) {
    ASSERT_TRUE(load());
    ZelVectorKey vector;
    ZelEllipseKey ellipse;
    TestXPick protocol;
    EXPECT_EQ(ZelGeomKey::cast(&vector), &vector);
    EXPECT_EQ(ZelCurveKey::cast(&vector), nullptr);
    EXPECT_EQ(ZelCurveKey::cast(&ellipse), &ellipse);
    EXPECT_EQ(ZelObjectKey::cast(&ellipse), &ellipse);
    EXPECT_EQ(ZelObjectKey::cast(&protocol), nullptr);
    EXPECT_EQ(ZelXPick::cast(&protocol), &protocol);
    EXPECT_EQ(ZelXPick::cast(&vector), nullptr);
    EXPECT_EQ(ZelLineKey().objectClass(), ZelLineKey::desc());
}

TEST_F(KeyLifetime, DeletingThroughABaseReleasesOnceAsTheConcreteClass) {
    ASSERT_TRUE(load());
    KvRxObject imp;
    for (const KeyClass& k : kKeyTree) {
        if (!k.concrete)
            continue;
        gReleases.clear();
        KvRxClass* cls = ZelUtil::keyClass(k.type);
        auto* key = ZelObjectKey::cast(cls->create());
        ASSERT_NE(key, nullptr) << k.name;
        key->setAppId(3);
        key->setImp(&imp);
        delete key;
        ASSERT_EQ(gReleases.size(), 1u) << k.name;
        EXPECT_EQ(gReleases[0].isA, cls) << k.name;
        EXPECT_EQ(gReleases[0].imp, &imp) << k.name;
    }
    // Through an abstract family's pointer too.
    gReleases.clear();
    ZelCurveKey* curve = new ZelEllipseKey;
    curve->setImp(&imp);
    delete curve;
    ASSERT_EQ(gReleases.size(), 1u);
    EXPECT_EQ(gReleases[0].isA, ZelEllipseKey::desc());
}

TEST_F(KeyLifetime, UnboundKeyIsReleasedWithoutAnImplementation) {
    ASSERT_TRUE(load());
    { ZelPointKey point; }
    ASSERT_EQ(gReleases.size(), 1u);
    EXPECT_EQ(gReleases[0].imp, nullptr);
    EXPECT_EQ(gReleases[0].isA, ZelPointKey::desc());
    // No release installed: deleting a key calls nothing.
    gReleases.clear();
    zelSetKeyRelease(nullptr);
    { ZelSolidKey solid; }
    EXPECT_TRUE(gReleases.empty());
}

TEST_F(KeyLifetime, CopiesShareTheImplementationAndReleaseNothing) {
    ASSERT_TRUE(load());
    KvRxObject first, second;
    ZelArcKey source;
    source.setAppId(4);
    source.setImp(&first);
    {
        ZelArcKey target;
        target.setAppId(7);
        target.setImp(&second);
        target = source;
        EXPECT_TRUE(gReleases.empty()) << "assignment released the target's implementation";
        EXPECT_EQ(target.appId(), 4);
        EXPECT_EQ(target.imp(), &first);
        ZelArcKey copy(source);
        EXPECT_TRUE(gReleases.empty());
        EXPECT_EQ(copy.imp(), &first);
        EXPECT_EQ(copy.appId(), 4);
    }
    // The two handles that shared it were deleted: each released the shared object.
    ASSERT_EQ(gReleases.size(), 2u);
    EXPECT_EQ(gReleases[0].imp, &first);
    EXPECT_EQ(gReleases[1].imp, &first);
}

TEST_F(KeyLifetime, CopyFromTakesOnlyKeys) {
    KvRxObject imp, other;
    TestXPick protocol;
    KvRxService service("S");
    ZelLineKey from;
    from.setAppId(2);
    from.setImp(&other);
    for (bool registered : {false, true}) {
        if (registered) {
            ASSERT_TRUE(load());
        }
        struct Case {
            const char* what;
            const KvRxObject* obj;
            bool taken;
        };
        const Case cases[] = {
            {"null", nullptr, false},
            {"a protocol object", &protocol, false},
            {"a host object", &service, false},
            {"a key of another class", &from, true},
        };
        for (const Case& c : cases) {
            ZelPlaneKey key;
            key.setAppId(9);
            key.setImp(&imp);
            key.copyFrom(c.obj);
            std::string what = std::string(c.what) + (registered ? ", registered" : ", before");
            EXPECT_EQ(key.appId(), c.taken ? 2 : 9) << what;
            EXPECT_EQ(key.imp(), c.taken ? &other : &imp) << what;
        }
    }
}

} // namespace
