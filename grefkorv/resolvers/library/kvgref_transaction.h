// An engine transaction around a call when the engine has none open (its states 0, 1 and 2
// need none); closed again when the bracket goes.
#pragma once

#include "kvmeservice.h"

class KvGrefTransaction {
public:
    KvGrefTransaction() {
        KvMeTransactionMgr* trans = KvMeService::service()->transactionMgr();
        const int state = trans->state();
        if (state != KvMeTransactionMgr::kInTransaction &&
            state != KvMeTransactionMgr::kInDRefTransaction &&
            state != KvMeTransactionMgr::kUndoing) {
            mOpened = trans->openTransaction() == KvMe::eOk;
        }
    }
    ~KvGrefTransaction() {
        if (mOpened)
            KvMeService::service()->transactionMgr()->closeTransaction();
    }
    KvGrefTransaction(const KvGrefTransaction&) = delete;
    KvGrefTransaction& operator=(const KvGrefTransaction&) = delete;

private:
    bool mOpened = false;
};
