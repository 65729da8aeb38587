#include "korvsim.h"
#include "kvdb.h"
#include "kvdbtrans.h"
#include "kvmeservice.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

namespace {

struct Transactions : testing::Test {
    KvMeTransactionMgr* tm = nullptr;
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        tm = KvMeService::service()->transactionMgr();
    }
    void TearDown() override { kvmesim::reset(); }
    int hostActive() { return kvdbCurDwg()->transactionManager()->numActiveTransactions(); }
    enum Op { kOpen, kOpenDRef, kClose, kCloseDRef };
    KvMe::Status run(Op op) {
        switch (op) {
        case kOpen:
            return tm->openTransaction();
        case kOpenDRef:
            return tm->openDRefTransaction();
        case kClose:
            return tm->closeTransaction();
        default:
            return tm->closeDRefTransaction();
        }
    }
};

TEST_F(Transactions, StateFollowsTheInnermostTransaction) {
    struct Step {
        const char* what;
        Op op;
        KvMe::Status result;
        int state;
        int host;
    };
    const Step steps[] = {
        {"open", kOpen, KvMe::eOk, 0, 1},
        {"open dref", kOpenDRef, KvMe::eOk, 1, 2},
        {"close plain over dref", kClose, KvMe::eFailure, 1, 2},
        {"close dref", kCloseDRef, KvMe::eOk, 0, 1},
        {"open nested", kOpen, KvMe::eOk, 0, 2},
        {"close nested", kClose, KvMe::eOk, 0, 1},
        {"close", kClose, KvMe::eOk, 3, 0},
        {"close none", kClose, KvMe::eFailure, 3, 0},
        {"close dref none", kCloseDRef, KvMe::eFailure, 3, 0},
    };
    EXPECT_EQ(tm->state(), KvMeTransactionMgr::kIdle);
    for (const Step& s : steps) {
        EXPECT_EQ(run(s.op), s.result) << s.what;
        EXPECT_EQ(tm->state(), s.state) << s.what;
        EXPECT_EQ(hostActive(), s.host) << s.what;
    }
    EXPECT_EQ(kvmesim::transactionsOpened(), 3);
    EXPECT_EQ(kvmesim::transactionsClosed(), 3);
    EXPECT_TRUE(korvsim::dbLedgerBalanced());
}

TEST_F(Transactions, UndoAndForcedStates) {
    kvmesim::setUndoing(true);
    EXPECT_EQ(tm->state(), KvMeTransactionMgr::kUndoing);
    tm->openTransaction();
    EXPECT_EQ(tm->state(), KvMeTransactionMgr::kUndoing);
    tm->closeTransaction();
    kvmesim::setUndoing(false);
    for (int forced : {0, 1, 2, 3, 7}) {
        kvmesim::forceTransactionState(forced);
        EXPECT_EQ(tm->state(), forced);
    }
    kvmesim::forceTransactionState(-1);
    EXPECT_EQ(tm->state(), KvMeTransactionMgr::kIdle);
}

TEST_F(Transactions, WithoutADrawingNoHostTransaction) {
    korvsim::setDrawingOpen(false);
    EXPECT_EQ(tm->openTransaction(), KvMe::eOk);
    EXPECT_EQ(tm->state(), KvMeTransactionMgr::kInTransaction);
    korvsim::setDrawingOpen(true);
    EXPECT_EQ(hostActive(), 0);
    EXPECT_EQ(tm->closeTransaction(), KvMe::eOk);
    EXPECT_EQ(hostActive(), 0);
}

TEST_F(Transactions, AHostResetUnderAnOpenTransactionIsSurvived) {
    tm->openTransaction();
    korvsim::reset(); // a new drawing: the old host transaction went with the old one
    EXPECT_EQ(tm->closeTransaction(), KvMe::eOk);
    EXPECT_EQ(hostActive(), 0);
}

} // namespace
