#include "kvmearray.h"
#include "zel_appmgr.h"
#include "zel_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Zel::Status impA() {
    return Zel::eOk;
}
Zel::Status impB() {
    return Zel::eNotHandled;
}
ZelAppMgr::ImpFunc fn(Zel::Status (*f)()) {
    return reinterpret_cast<ZelAppMgr::ImpFunc>(f);
}

struct AppMgr : testing::Test {
    void SetUp() override { ASSERT_EQ(ZelAppMgr::initialize(), Zel::eOk); }
    void TearDown() override { ZelAppMgr::destroy(); }
};

TEST_F(AppMgr, StartsWithItsOwnApplicationAndNoKeyOwners) {
    long id = -5;
    EXPECT_EQ(ZelAppMgr::retrieveAppId("orvoapi", id), Zel::eOk);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(ZelUtil::OrvoApiId, 0);
    for (int t = 0; t < Zel::kKeyTypeCount; ++t) {
        long owner = 0;
        EXPECT_EQ(ZelAppMgr::getAppIdFromKey(static_cast<Zel::KeyType>(t), owner), Zel::eOk);
        EXPECT_EQ(owner, -1) << t;
    }
}

TEST_F(AppMgr, ApplicationNamesAreAppendedOnce) {
    long first = -1, again = -1, next = -1, found = -1;
    EXPECT_EQ(ZelAppMgr::getAppId("Fathom", first), Zel::eOk);
    EXPECT_EQ(ZelAppMgr::getAppId("Fathom", again), Zel::eOk);
    EXPECT_EQ(ZelAppMgr::getAppId("Velvane", next), Zel::eOk);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(next, 2);
    EXPECT_EQ(ZelAppMgr::mpAppIdMap->length(), 3);
    EXPECT_EQ(ZelAppMgr::retrieveAppId("Tiru_Works", found), Zel::eBadArgument);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(ZelAppMgr::mpAppIdMap->length(), 3);
    EXPECT_EQ(ZelAppMgr::getAppId(nullptr, found), Zel::eBadArgument);
    EXPECT_EQ(ZelAppMgr::retrieveAppId(nullptr, found), Zel::eBadArgument);
    EXPECT_EQ(ZelAppMgr::mpAppIdMap->length(), 3);
}

TEST_F(AppMgr, AppNameIsAWholeCopyOrRefused) {
    const std::string longName(100, 'n');
    long id = -1;
    ZelAppMgr::getAppId(longName.c_str(), id);
    char* name = nullptr;
    ASSERT_EQ(ZelAppMgr::getAppName(id, name), Zel::eOk);
    EXPECT_EQ(std::string(name), longName);
    delete[] name;
    ASSERT_EQ(ZelAppMgr::getAppName(0, name), Zel::eOk);
    EXPECT_STREQ(name, "orvoapi");
    delete[] name;
    for (long bad : {-1L, static_cast<long>(ZelAppMgr::mpAppIdMap->length())}) {
        name = reinterpret_cast<char*>(&id);
        EXPECT_EQ(ZelAppMgr::getAppName(bad, name), Zel::eBadArgument) << bad;
        EXPECT_EQ(name, nullptr) << bad;
    }
}

TEST_F(AppMgr, KeyTypeOwners) {
    long owner = 0;
    EXPECT_EQ(ZelAppMgr::registerKey(Zel::kSketchKey, 3), Zel::eOk);
    EXPECT_EQ(ZelAppMgr::getAppIdFromKey(Zel::kSketchKey, owner), Zel::eOk);
    EXPECT_EQ(owner, 3);
    EXPECT_EQ(ZelAppMgr::registerKey(Zel::kDwAnnotKey, 4), Zel::eOk);
    EXPECT_EQ(ZelAppMgr::registerKey(static_cast<Zel::KeyType>(31), 1), Zel::eFailure);
    owner = 7;
    EXPECT_EQ(ZelAppMgr::getAppIdFromKey(static_cast<Zel::KeyType>(-1), owner), Zel::eFailure);
    EXPECT_EQ(ZelAppMgr::getAppIdFromKey(static_cast<Zel::KeyType>(31), owner), Zel::eFailure);
    EXPECT_EQ(owner, 7);
}

TEST_F(AppMgr, RefusedRegistrationsStoreNothing) {
    const long id = ZelAppMgr::getNextFuncId();
    const int tableLength = ZelAppMgr::mpFuncsTable->length();
    struct Case {
        const char* what;
        long funcId;
        long appId;
        ZelAppMgr::ImpFunc impl;
    };
    const Case cases[] = {
        {"negative function id", -1, 0, fn(impA)},
        {"function id not handed out", id + 1, 0, fn(impA)},
        {"negative application id", id, -1, fn(impA)},
        {"null implementation", id, 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZelAppMgr::registerImpFunc(c.funcId, c.appId, c.impl), Zel::eBadArgument)
            << c.what;
        EXPECT_EQ(ZelAppMgr::mpFuncsTable->length(), tableLength) << c.what;
    }
    ZelAppMgr::ImpFunc got = fn(impA);
    EXPECT_EQ(ZelAppMgr::getImpFunc(id, 0, got), Zel::eNoImplementation);
    EXPECT_EQ(got, nullptr);
}

TEST_F(AppMgr, LookupsOfImplementations) {
    const long id = ZelAppMgr::getNextFuncId();
    const long unused = ZelAppMgr::getNextFuncId();
    ASSERT_EQ(ZelAppMgr::registerImpFunc(id, 2, fn(impA)), Zel::eOk);
    ZelAppMgr::ImpFunc got = nullptr;
    EXPECT_EQ(ZelAppMgr::getImpFunc(id, 2, got), Zel::eOk);
    EXPECT_EQ(got, fn(impA));
    // The last registration wins.
    ASSERT_EQ(ZelAppMgr::registerImpFunc(id, 2, fn(impB)), Zel::eOk);
    EXPECT_EQ(ZelAppMgr::getImpFunc(id, 2, got), Zel::eOk);
    EXPECT_EQ(got, fn(impB));
    // Inside the row but empty, and beyond the row (a short row): null.
    for (long app : {1L, 3L, 40L}) {
        got = fn(impA);
        EXPECT_EQ(ZelAppMgr::getImpFunc(id, app, got), Zel::eNoImplementation) << app;
        EXPECT_EQ(got, nullptr) << app;
    }
    // Application -1 and ids not handed out leave the out-argument alone.
    for (auto [f, a] : {std::pair<long, long>{id, -1}, {-1, 0}, {unused + 1, 0}}) {
        got = fn(impA);
        EXPECT_EQ(ZelAppMgr::getImpFunc(f, a, got), Zel::eNoImplementation);
        EXPECT_EQ(got, fn(impA));
    }
    got = fn(impA);
    EXPECT_EQ(ZelAppMgr::getImpFunc(unused, 0, got), Zel::eNoImplementation);
    EXPECT_EQ(got, nullptr);
}

TEST_F(AppMgr, NoTablesAfterDestroyAndEveryOperationRefuses) {
    const long id = ZelAppMgr::getNextFuncId();
    ASSERT_EQ(ZelAppMgr::registerImpFunc(id, 0, fn(impA)), Zel::eOk);
    EXPECT_EQ(ZelAppMgr::destroy(), Zel::eOk);
    EXPECT_EQ(ZelAppMgr::mpFuncsTable, nullptr);
    EXPECT_EQ(ZelAppMgr::mpAppIdMap, nullptr);
    EXPECT_EQ(ZelAppMgr::mNextFuncId, id); // ids stay
    EXPECT_EQ(ZelAppMgr::registerImpFunc(id, 0, fn(impA)), Zel::eBadArgument);
    ZelAppMgr::ImpFunc got = fn(impB);
    EXPECT_EQ(ZelAppMgr::getImpFunc(id, 0, got), Zel::eNoImplementation);
    EXPECT_EQ(got, fn(impB));
    long app = -7;
    EXPECT_EQ(ZelAppMgr::getAppId("Fathom", app), Zel::eFailure);
    EXPECT_EQ(ZelAppMgr::retrieveAppId("orvoapi", app), Zel::eBadArgument);
    EXPECT_EQ(app, -7);
    char* name = nullptr;
    EXPECT_EQ(ZelAppMgr::getAppName(0, name), Zel::eBadArgument);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(ZelAppMgr::destroy(), Zel::eOk); // twice is harmless
    // Initialised again, the registry starts empty.
    ASSERT_EQ(ZelAppMgr::initialize(), Zel::eOk);
    EXPECT_EQ(ZelAppMgr::getImpFunc(id, 0, got), Zel::eNoImplementation);
    EXPECT_EQ(ZelAppMgr::mpAppIdMap->length(), 1);
}

} // namespace
