/*
 * Checks the selection set calls against the ledger of live sets: adding, removing and looking up
 * members, refusal of freed sets, duplicates, and the pick-first selection. The tests make lines
 * in a fresh drawing and work with their entity names, or turn the names into handles for a
 * scripted "^S" answer that kds_ssget reads. The fixture requires that no live set is left at the
 * end, so each test frees every set it received, including those inside the items from
 * kds_ssgetfirst.
 */
#include "korvsim.h"
#include "kvdb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SelectionSets : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    // Fails a test that forgot a kds_ssfree.
    void TearDown() override { EXPECT_EQ(korvsim::liveSelectionSets(), 0u); }
};

TEST_F(SelectionSets, LedgerRefusesFreedSets) {
    auto n1 = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    auto n2 = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {0, 1, 0}));
    long* e1 = n1.data();
    long* e2 = n2.data();
    // A set-like pair that names no entity, so kds_ssadd must refuse it.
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
    // Members keep the order of adding: e2 came second and has index 1.
    ASSERT_EQ(kds_ssname(ss, 1, got), KV_NORM);
    EXPECT_EQ(got[0], e2[0]);
    EXPECT_EQ(kds_ssadd(bogus, ss, same), KV_ERROR); // not an entity of the drawing
    // Two members allow the indexes 0 and 1; 2 is the first one out of range.
    EXPECT_EQ(kds_ssname(ss, 2, got), KV_ERROR);
    EXPECT_EQ(kds_ssmemb(e1, ss), KV_NORM);
    ASSERT_EQ(kds_ssdel(e1, ss), KV_NORM);
    EXPECT_EQ(kds_ssmemb(e1, ss), KV_ERROR);
    // The second removal finds no such member and fails, but the set stays live.
    EXPECT_EQ(kds_ssdel(e1, ss), KV_ERROR);
    EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
    ASSERT_EQ(kds_ssfree(ss), KV_NORM);
    EXPECT_EQ(kds_ssfree(ss), KV_ERROR);
    // Every call with the freed name fails, also kds_ssadd, which does not make a new set for it.
    EXPECT_EQ(kds_sslength(ss, &n), KV_ERROR);
    EXPECT_EQ(kds_ssadd(e1, ss, same), KV_ERROR);
}

// A set selected with duplicates holds an entity twice: it stays a member until both are taken
// out, the first first.
TEST_F(SelectionSets, EntityHeldTwiceLeavesOneAtATime) {
    auto n1 = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    auto n2 = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {0, 1, 0}));
    std::string h1 = korvsim::handleText(korvsim::objectIdOf(n1.data()));
    std::string h2 = korvsim::handleText(korvsim::objectIdOf(n2.data()));
    korvsim::pushAnswer(korvsim::Answer::fromLine("^S " + h1 + " ; " + h2 + " ; " + h1));
    long ss[2];
    // ":d" keeps duplicates; without it the third entry would be dropped.
    ASSERT_EQ(kds_ssget("_:d", nullptr, nullptr, nullptr, ss), KV_NORM);
    int32_t n = 0;
    ASSERT_EQ(kds_sslength(ss, &n), KV_NORM);
    ASSERT_EQ(n, 3);
    long same[2];
    ASSERT_EQ(kds_ssadd(n1.data(), ss, same), KV_NORM); // already there
    kds_sslength(ss, &n);
    // kds_ssadd adds no second or third entry of a line that is already a member.
    EXPECT_EQ(n, 3);
    ASSERT_EQ(kds_ssdel(n1.data(), ss), KV_NORM);
    EXPECT_EQ(kds_ssmemb(n1.data(), ss), KV_NORM); // its second entry
    long got[2];
    ASSERT_EQ(kds_ssname(ss, 0, got), KV_NORM);
    EXPECT_EQ(got[0], n2[0]);
    ASSERT_EQ(kds_ssdel(n1.data(), ss), KV_NORM);
    EXPECT_EQ(kds_ssmemb(n1.data(), ss), KV_ERROR);
    EXPECT_EQ(kds_ssmemb(n2.data(), ss), KV_NORM);
    ASSERT_EQ(kds_ssadd(n1.data(), ss, same), KV_NORM); // back, at the end
    kds_sslength(ss, &n);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(kds_ssname(ss, 1, got), KV_NORM);
    EXPECT_EQ(got[0], n1[0]);
    EXPECT_EQ(kds_ssfree(ss), KV_NORM);
}

// Without duplicates, an entity named twice in one selection is kept once, where it came
// first.
TEST_F(SelectionSets, SelectionKeepsTheFirstOfATwiceNamedEntity) {
    auto n1 = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    auto n2 = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {0, 1, 0}));
    std::string h1 = korvsim::handleText(korvsim::objectIdOf(n1.data()));
    std::string h2 = korvsim::handleText(korvsim::objectIdOf(n2.data()));
    korvsim::pushAnswer(korvsim::Answer::fromLine("^S " + h2 + " ; " + h1 + " ; " + h2));
    long ss[2];
    ASSERT_EQ(kds_ssget(nullptr, nullptr, nullptr, nullptr, ss), KV_NORM);
    int32_t n = 0;
    kds_sslength(ss, &n);
    ASSERT_EQ(n, 2);
    long got[2];
    ASSERT_EQ(kds_ssname(ss, 0, got), KV_NORM);
    EXPECT_EQ(got[0], n2[0]);
    ASSERT_EQ(kds_ssname(ss, 1, got), KV_NORM);
    EXPECT_EQ(got[0], n1[0]);
    EXPECT_EQ(kds_ssfree(ss), KV_NORM);
}

TEST_F(SelectionSets, PickfirstRoundTrip) {
    resbuf *grips = nullptr, *picks = nullptr;
    ASSERT_EQ(kds_ssgetfirst(&grips, &picks), KV_NORM);
    // Nothing is selected after the reset, so the item is nil and there is no set to free.
    EXPECT_EQ(picks->restype, KV_T_NIL);
    kds_relrb(grips);
    kds_relrb(picks);

    // The names 5 and 6 need not be entities: setPickfirst does not check them.
    korvsim::setPickfirst({{5, 0}, {6, 0}});
    ASSERT_EQ(kds_ssgetfirst(&grips, &picks), KV_NORM);
    ASSERT_EQ(picks->restype, KV_T_PICKS);
    int32_t n = 0;
    kds_sslength(picks->resval.rlname, &n);
    EXPECT_EQ(n, 2);
    // Two nulls clear the pick-first selection, but the set handed out before is a copy and stays
    // live until it is freed.
    EXPECT_EQ(kds_sssetfirst(nullptr, nullptr), KV_NORM);
    EXPECT_TRUE(korvsim::pickfirst().empty());
    EXPECT_EQ(kds_ssfree(picks->resval.rlname), KV_NORM);
    // A freed set can no longer be made the pick-first selection.
    EXPECT_EQ(kds_sssetfirst(nullptr, picks), KV_ERROR);
    // The freed set's name is still in the picks item, so the item is released only after the
    // check above has used it.
    kds_relrb(grips);
    kds_relrb(picks);
}

} // namespace
