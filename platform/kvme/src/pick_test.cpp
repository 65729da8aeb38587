#include "kds.h"
#include "kvmepick.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

namespace {

int gFreed = 0;
struct CountedPick : KvRfPickObj {
    ~CountedPick() override { ++gFreed; }
};
int answer(void*, KorvPickList&) {
    return KV_NORM;
}

TEST(PickRecord, StartsEmptyAndIsFreedThroughItsBase) {
    KvRfPickObj pick;
    EXPECT_TRUE(pick.entity().isNull());
    EXPECT_EQ(pick.inserts().length(), 0);
    EXPECT_TRUE(pick.inserts().at(3).isNull());
    EXPECT_EQ(pick.refType(), kRfAny);
    EXPECT_EQ(pick.context(), nullptr);
    EXPECT_EQ(pick.transform(), KvGeMatrix3d::kIdentity);
    gFreed = 0;
    KvRfPickObj* base = new CountedPick;
    delete base;
    EXPECT_EQ(gFreed, 1);
}

TEST(PickFunctions, SlotsZeroToNine) {
    kvmesim::reset();
    EXPECT_EQ(qoget_setPickFcnPtr(0, &answer), KV_NORM);
    EXPECT_EQ(qoget_setPickFcnPtr(9, &answer), KV_NORM);
    EXPECT_EQ(qoget_pickFcnPtr(0), &answer);
    EXPECT_EQ(qoget_setPickFcnPtr(-1, &answer), KV_ERROR);
    EXPECT_EQ(qoget_setPickFcnPtr(10, &answer), KV_ERROR);
    EXPECT_EQ(qoget_pickFcnPtr(10), nullptr);
    EXPECT_EQ(qoget_setPickFcnPtr(0, nullptr), KV_NORM);
    EXPECT_EQ(qoget_pickFcnPtr(0), nullptr);
    kvmesim::reset();
    EXPECT_EQ(qoget_pickFcnPtr(9), nullptr);
}

} // namespace
