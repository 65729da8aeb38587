#include "korvsim.h"
#include "kvmeclass.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_functable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Implementation objects of the test's own application: what a key names.
struct Names : KvRxObject {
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
    std::vector<std::string> calls;
    KvDbFullSubentPath retargetPath;
    int retargetFlag = -1;
    Zel::Status pathStatus = Zel::eOk;
};
Seen gSeen;
long gApp = -1;
std::vector<std::unique_ptr<PartImp>> gParts;

Names* names(ZelObjectKey* key) {
    return dynamic_cast<Names*>(key->imp());
}

Zel::Status subentPath(ZelObjectKey* key, KvDbFullSubentPath*& path, int& flag) {
    gSeen.calls.push_back("path");
    if (gSeen.pathStatus != Zel::eOk)
        return gSeen.pathStatus;
    path = new KvDbFullSubentPath[1];
    path[0] = names(key)->path;
    flag = 1;
    return Zel::eOk;
}
Zel::Status containingPart(ZelObjectKey* key, ZelPartKey*& part) {
    gSeen.calls.push_back("part");
    Names* n = names(key);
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
    gSeen.retargetPath = path[0];
    gSeen.retargetFlag = flag;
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
        ZelObjectKey* raw = nullptr;
        const Zel::Status status = zelRefocusKey(&mKey, &mTarget, raw);
        made.reset(raw);
        return status;
    }
    Names mKeyNames, mTargetNames;
    ZelFeatKey mKey, mTarget;
    KvDbObjectId mLine, mOther, mPart;
};

TEST_F(Refocus, KeysOnOtherEntitiesOfOtherPartsGiveRefocusFailed) {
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
        for (const std::string& call : gSeen.calls)
            EXPECT_NE(call, "retarget") << c.what;
    }
}

TEST_F(Refocus, SameEntityOrPartRetargetsOntoTheTargetPath) {
    struct Case {
        const char* what;
        KvDbObjectId keyEntity, keyPart, targetPart;
    };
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
        EXPECT_EQ(gSeen.retargetPath, edge(mOther, 2)) << c.what;
        EXPECT_EQ(gSeen.retargetFlag, 1) << c.what;
    }
}

TEST_F(Refocus, PathFailureAndNullKeyAreReturned) {
    gSeen.pathStatus = Zel::eNotHandled;
    std::unique_ptr<ZelObjectKey> made;
    EXPECT_EQ(refocus(made), Zel::eNotHandled);
    EXPECT_EQ(made, nullptr);
    ZelObjectKey* none = nullptr;
    EXPECT_EQ(zelRefocusKey(nullptr, &mTarget, none), Zel::eBadArgument);
    EXPECT_EQ(kvmesim::transactionsOpened(), kvmesim::transactionsClosed());
}

} // namespace
