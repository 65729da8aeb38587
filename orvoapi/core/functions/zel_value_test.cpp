/*
 * Tests who owns the keys inside ZelValue, using a fake application whose copy, delete, erase and
 * value functions are registered in SetUp. Behind each fake key sits a Parameter that counts
 * itself in gLive, so a leaked copy shows as a wrong count. gErased counts erase calls, and
 * gCopyFails makes copying fail on demand. TearDown expects gLive to be back at 0, which covers
 * each test without further checks in its body.
 */
#include "korvsim.h"
#include "kvmesim.h"
#include "zel_appmgr.h"
#include "zel_functable.h"
#include "zel_value.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The owner's parameter behind a key: its value, and how many of them live.
int gLive = 0;
int gErased = 0;
bool gCopyFails = false;
struct Parameter : KvRxObject {
    explicit Parameter(double v) : value(v) { ++gLive; }
    ~Parameter() override { --gLive; }
    double value;
};

// The copy takes the source's application id so that later calls on it are routed here too. It
// gets its own Parameter, so a change to one key does not show in the other.
Zel::Status copyKey(ZelObjectKey* key, ZelObjectKey*& copy) {
    if (gCopyFails)
        return Zel::eFailure;
    auto* param = new ZelParamKey;
    param->setAppId(key->appId());
    param->setImp(new Parameter(static_cast<Parameter*>(key->imp())->value));
    copy = param;
    return Zel::eOk;
}
// Freeing the Parameter here is what lowers gLive when a key goes.
Zel::Status deleteKey(ZelObjectKey* key) {
    delete key->imp();
    key->setImp(nullptr);
    return Zel::eOk;
}
// Counts and frees nothing: a value that erased its key without deleting it would still leave
// gLive raised.
Zel::Status eraseKey(ZelObjectKey*) {
    ++gErased;
    return Zel::eOk;
}
Zel::Status paramValue(ZelParamKey* key, double& value) {
    value = static_cast<Parameter*>(key->imp())->value;
    return Zel::eOk;
}

struct Values : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        ZelAppMgr::initialize();
        ASSERT_EQ(ZelAppMgr::getAppId("Fathom", mFathom), Zel::eOk);
        ASSERT_EQ(registerImp_zelCopyKey(&copyKey, mFathom), Zel::eOk);
        ASSERT_EQ(registerImp_zelDeleteKey(&deleteKey, mFathom), Zel::eOk);
        ASSERT_EQ(registerImp_zelEraseKey(&eraseKey, mFathom), Zel::eOk);
        ASSERT_EQ(registerImp_zelGetParamValue(&paramValue, mFathom), Zel::eOk);
        gLive = 0;
        gErased = 0;
        gCopyFails = false;
    }
    void TearDown() override {
        // The test body's locals are gone by now, so a Parameter still counted belongs to a copy
        // that nobody released.
        EXPECT_EQ(gLive, 0) << "every key copy released";
        ZelAppMgr::destroy();
        kvmesim::reset();
    }
    std::unique_ptr<ZelParamKey> param(double value) {
        auto key = std::make_unique<ZelParamKey>();
        key->setAppId(mFathom);
        key->setImp(new Parameter(value));
        return key;
    }
    long mFathom = -1;
};

TEST_F(Values, PlainNumbers) {
    EXPECT_EQ(ZelValue().getValue(), 0.0);
    ZelValue v(2.5);
    EXPECT_EQ(v.getValue(), 2.5);
    EXPECT_EQ(static_cast<double>(v), 2.5);
    EXPECT_EQ(v.getParam(), nullptr);
    v = 4.0;
    EXPECT_EQ(double(v), 4.0);
    ZelValue radii[3];
    EXPECT_EQ(radii[2].getValue(), 0.0);
}

TEST_F(Values, HoldsItsOwnCopyOfTheParameter) {
    auto key = param(12.0);
    ZelValue v(key.get());
    key.reset(); // the caller's key goes; the value's copy stays
    EXPECT_EQ(gLive, 1);
    EXPECT_EQ(v.getValue(), 12.0);
    std::unique_ptr<ZelParamKey> got(v.getParam());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(gLive, 2) << "another copy, the caller's";
    // Changes the copy that was handed out; the value's own key must still read 12.
    static_cast<Parameter*>(got->imp())->value = 99.0;
    EXPECT_EQ(v.getValue(), 12.0);
    got.reset();
    EXPECT_EQ(gLive, 1);
}

TEST_F(Values, CopiesAreIndependent) {
    auto key = param(3.5);
    auto copy = std::make_unique<ZelValue>();
    {
        ZelValue v(key.get());
        ZelValue w(v);
        *copy = w;
        EXPECT_EQ(gLive, 4) << "the caller's key and one copy per value";
        EXPECT_EQ(w.getValue(), 3.5);
    }
    // Of key, v, w and *copy, the middle two have left their scope: 4 - 2 = 2.
    EXPECT_EQ(gLive, 2);
    EXPECT_EQ(gErased, 2) << "each destroyed value erased its own copy";
    EXPECT_EQ(copy->getValue(), 3.5);
    *copy = *copy;
    EXPECT_EQ(gLive, 2) << "assigned to itself: nothing changes";
    EXPECT_EQ(copy->getValue(), 3.5);
    copy.reset();
    EXPECT_EQ(gLive, 1);
}

TEST_F(Values, ANumberOrANullReleasesTheHeldKey) {
    auto key = param(8.0);
    ZelValue v(key.get());
    v = 3.0;
    EXPECT_EQ(gErased, 1);
    EXPECT_EQ(gLive, 1);
    EXPECT_EQ(v.getValue(), 3.0);
    EXPECT_EQ(v.getParam(), nullptr);
    v = key.get();
    EXPECT_EQ(v.getValue(), 8.0);
    v.setParam(nullptr);
    EXPECT_EQ(v.getValue(), 0.0);
    EXPECT_EQ(v.getParam(), nullptr);
    EXPECT_EQ(gLive, 1);
    // A copy that fails leaves the plain 0.0.
    v = 5.0;
    // v is plain at this point, so 0.0 afterwards shows that the failed copy replaced the 5.0 and
    // did not leave it standing.
    gCopyFails = true;
    v.setParam(key.get());
    EXPECT_EQ(v.getValue(), 0.0);
    EXPECT_EQ(v.getParam(), nullptr);
}

TEST_F(Values, ParameterThatCannotBeReadReadsZero) {
    ZelParamKey foreign;
    ZelValue v;
    v.setParam(&foreign); // unbound: zelCopyKey has nothing to route to
    EXPECT_EQ(v.getValue(), 0.0);
    auto key = param(6.0);
    v.setParam(key.get());
    ASSERT_EQ(v.getValue(), 6.0);
    // The replacement writes 1.0 before it fails, so a getValue that looked at the output and not
    // at the status would return 1.0.
    ASSERT_EQ(registerImp_zelGetParamValue(
                  [](ZelParamKey*, double& value) {
                      value = 1.0;
                      return Zel::eFailure;
                  },
                  mFathom),
              Zel::eOk);
    EXPECT_EQ(v.getValue(), 0.0);
}

} // namespace
