#include "korvsim.h"
#include "kvdb.h"

#include <gtest/gtest.h>

namespace {

class SelectionSets : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    void TearDown() override { EXPECT_EQ(korvsim::liveSelectionSets(), 0u); }
};

TEST_F(SelectionSets, LedgerRefusesFreedSets) {
    auto n1 = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    auto n2 = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {0, 1, 0}));
    long* e1 = n1.data();
    long* e2 = n2.data();
    long bogus[2] = {999999, 0};
    long ss[2];
    ASSERT_EQ(kds_ssadd(e1, nullptr, ss), KV_NORM);
    long same[2];
    ASSERT_EQ(kds_ssadd(e2, ss, same), KV_NORM);
    ASSERT_EQ(kds_ssadd(e2, ss, same), KV_NORM); // no duplicates
    int32_t n = 0;
    ASSERT_EQ(kds_sslength(ss, &n), KV_NORM);
    EXPECT_EQ(n, 2);
    long got[2];
    ASSERT_EQ(kds_ssname(ss, 1, got), KV_NORM);
    EXPECT_EQ(got[0], e2[0]);
    EXPECT_EQ(kds_ssadd(bogus, ss, same), KV_ERROR); // not an entity of the drawing
    EXPECT_EQ(kds_ssname(ss, 2, got), KV_ERROR);
    EXPECT_EQ(kds_ssmemb(e1, ss), KV_NORM);
    ASSERT_EQ(kds_ssdel(e1, ss), KV_NORM);
    EXPECT_EQ(kds_ssmemb(e1, ss), KV_ERROR);
    EXPECT_EQ(kds_ssdel(e1, ss), KV_ERROR);
    EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
    ASSERT_EQ(kds_ssfree(ss), KV_NORM);
    EXPECT_EQ(kds_ssfree(ss), KV_ERROR);
    EXPECT_EQ(kds_sslength(ss, &n), KV_ERROR);
    EXPECT_EQ(kds_ssadd(e1, ss, same), KV_ERROR);
}

TEST_F(SelectionSets, PickfirstRoundTrip) {
    resbuf *grips = nullptr, *picks = nullptr;
    ASSERT_EQ(kds_ssgetfirst(&grips, &picks), KV_NORM);
    EXPECT_EQ(picks->restype, KV_T_NIL);
    kds_relrb(grips);
    kds_relrb(picks);

    korvsim::setPickfirst({{5, 0}, {6, 0}});
    ASSERT_EQ(kds_ssgetfirst(&grips, &picks), KV_NORM);
    ASSERT_EQ(picks->restype, KV_T_PICKS);
    int32_t n = 0;
    kds_sslength(picks->resval.rlname, &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(kds_sssetfirst(nullptr, nullptr), KV_NORM);
    EXPECT_TRUE(korvsim::pickfirst().empty());
    EXPECT_EQ(kds_ssfree(picks->resval.rlname), KV_NORM);
    // A freed set can no longer be made the pick-first selection.
    EXPECT_EQ(kds_sssetfirst(nullptr, picks), KV_ERROR);
    kds_relrb(grips);
    kds_relrb(picks);
}

} // namespace
