// An object of a drawing opened for the length of a scope.
#pragma once

#include "kvdb.h"
#include "kvdbobj.h"
#include "kvdbtrans.h"

// Opened directly first and closed when the scope ends, so that nothing stays open for the
// engine's and the host's own direct opens after it (a transaction's hold would last until the
// outermost transaction ends and refuse them). When the host refuses the direct open, the
// drawing's innermost transaction is asked instead: it gives an object it holds already (raised
// to write when asked and nothing else has it open for read), and the transaction closes it.
// Erased objects open unless openErased is false. Null when neither opens it or it is of another
// class; status() tells the host's refusal. A writer opens it for write: opened for read beside a
// transaction's read hold, assertWriteEnabled refuses to upgrade it.
template <class T> class KvGrefOpened {
public:
    explicit KvGrefOpened(KvDbObjectId id, KvDb::OpenMode mode = KvDb::kForRead,
                          bool openErased = true) {
        KvDbObject* obj = nullptr;
        mStatus = kvdbOpenObject(obj, id, mode, openErased);
        if (mStatus == Korv::eOk) {
            mObj = T::cast(obj);
            if (mObj)
                mClose = true;
            else
                obj->close();
        } else {
            KvDbDatabase* db = id.database();
            KvDbTransactionManager* trans = db ? db->transactionManager() : nullptr;
            if (trans && trans->numActiveTransactions() > 0) {
                mStatus = trans->getObject(obj, id, mode, openErased);
                if (mStatus == Korv::eOk)
                    mObj = T::cast(obj);
            }
        }
        if (mStatus == Korv::eOk && !mObj)
            mStatus = Korv::eNotThatKindOfClass;
    }
    ~KvGrefOpened() {
        if (mClose && mObj->isReadEnabled())
            mObj->close();
    }
    KvGrefOpened(const KvGrefOpened&) = delete;
    KvGrefOpened& operator=(const KvGrefOpened&) = delete;

    T* get() const { return mObj; }
    T* operator->() const { return mObj; }
    explicit operator bool() const { return mObj != nullptr; }
    // eOk when opened; else the host's refusal (of the transaction, when it was asked).
    Korv::ErrorStatus status() const { return mStatus; }
    // Whether the scope closes it (opened directly) or the transaction does.
    bool direct() const { return mClose; }

private:
    T* mObj = nullptr;
    bool mClose = false;
    Korv::ErrorStatus mStatus = Korv::eOk;
};
