#include "kvdb.h"
#include "kvdbtrans.h"
#include "kvmeservice.h"

int KvMeTransactionMgr::state() const {
    if (mForced >= 0)
        return mForced;
    if (mUndoing)
        return kUndoing;
    if (mStack.empty())
        return kIdle;
    return mStack.back().dref ? kInDRefTransaction : kInTransaction;
}

KvMe::Status KvMeTransactionMgr::open(bool dref) {
    KvDbTransactionManager* host = nullptr;
    if (KvDbDatabase* db = kvdbCurDwg()) {
        host = db->transactionManager();
        if (host)
            host->startTransaction();
    }
    mStack.push_back(Level{dref, host});
    ++mOpened;
    return KvMe::eOk;
}

KvMe::Status KvMeTransactionMgr::close(bool dref) {
    if (mStack.empty() || mStack.back().dref != dref)
        return KvMe::eFailure;
    Level level = mStack.back();
    mStack.pop_back();
    ++mClosed;
    // The drawing may have gone since (a host reset): end only a transaction still there.
    KvDbDatabase* db = kvdbCurDwg();
    if (level.host && db && db->transactionManager() == level.host &&
        level.host->numActiveTransactions() > 0)
        level.host->endTransaction();
    return KvMe::eOk;
}

KvMe::Status KvMeTransactionMgr::openTransaction() {
    return open(false);
}
KvMe::Status KvMeTransactionMgr::closeTransaction() {
    return close(false);
}
KvMe::Status KvMeTransactionMgr::openDRefTransaction() {
    return open(true);
}
KvMe::Status KvMeTransactionMgr::closeDRefTransaction() {
    return close(true);
}

void KvMeTransactionMgr::clear() {
    mStack.clear();
    mUndoing = false;
    mForced = -1;
    mOpened = 0;
    mClosed = 0;
}
