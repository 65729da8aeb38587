// The transaction manager of a drawing.
#pragma once

#include "kvdbobj.h"

#include <memory>

class KvDbTransactionManager;

// One transaction: the objects got through it stay open until the outermost transaction ends
// (ending an inner one hands its objects to the one around it). Closing such an object directly
// is refused (eInvalidOpenState).
class KvDbTransaction : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvDbTransaction);
    // As kvdbOpenObject; an object the transactions already hold comes back as it is, raised to
    // write when asked and nothing else has it open for read.
    Korv::ErrorStatus getObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                bool openErased = false);
    int numOpenedObjects() const { return static_cast<int>(mObjects.size()); }

private:
    friend class KvDbTransactionManager;
    explicit KvDbTransaction(KvDbTransactionManager* mgr) : mMgr(mgr) {}
    KvDbTransactionManager* mMgr;
    std::vector<KvDbObjectId> mObjects;
};

class KvDbTransactionManager : public KvRxObject {
public:
    KVRX_DECLARE_MEMBERS(KvDbTransactionManager);
    explicit KvDbTransactionManager(KvDbDatabase* db) : mDb(db) {}
    ~KvDbTransactionManager() override;

    KvDbTransaction* startTransaction();
    // Ends the innermost transaction. eNotApplicable when none is active.
    Korv::ErrorStatus endTransaction();
    int numActiveTransactions() const { return static_cast<int>(mStack.size()); }
    KvDbTransaction* topTransaction() const;
    // getObject of the innermost transaction; eNotApplicable when none is active.
    Korv::ErrorStatus getObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                bool openErased = false);
    // Graphics of objects changed under the transactions: recorded only.
    void queueForGraphicsFlush();
    void flushGraphics();
    int graphicsQueued() const { return mQueued; }
    int graphicsFlushed() const { return mFlushed; }

private:
    friend class KvDbTransaction;
    bool holds(KvDbObjectId id) const;
    void release(KvDbObjectId id);
    KvDbDatabase* mDb;
    std::vector<std::unique_ptr<KvDbTransaction>> mStack;
    int mQueued = 0;
    int mFlushed = 0;
};
