// The transaction manager: objects got through transactions stay open until the outermost one
// ends.
#include "db_internal.h"

KVRX_DEFINE_MEMBERS(KvDbTransaction, KvRxObject)
KVRX_DEFINE_MEMBERS(KvDbTransactionManager, KvRxObject)

Korv::ErrorStatus KvDbTransaction::getObject(KvDbObject*& obj, KvDbObjectId id, KvDb::OpenMode mode,
                                             bool openErased) {
    // Cleared first, so that each refusal below leaves the caller with null.
    obj = nullptr;
    if (id.isNull())
        return Korv::eNullObjectId;
    KvDbObject* o = KvDbAccess::object(id);
    if (!o || KvDbAccess::database(id) != mMgr->mDb)
        return Korv::eUnknownHandle;
    if (KvDbAccess::erased(o) && !openErased)
        return Korv::eWasErased;
    if (mode != KvDb::kForRead && mode != KvDb::kForWrite)
        return Korv::eInvalidInput;
    // A reference into the object itself: -1 means no transaction holds it, 0 held for read and 1
    // for write. All nested transactions therefore see the same hold.
    int& held = KvDbAccess::transMode(o);
    if (held >= 0) {
        // The hold is raised in place, and the id is not listed again. Asking to read an object
        // held for write leaves the write hold alone.
        if (mode == KvDb::kForWrite && held == 0) {
            if (KvDbAccess::readers(o) > 0)
                return Korv::eWasOpenForRead;
            held = 1;
        }
        obj = o;
        return Korv::eOk;
    }
    if (KvDbAccess::writer(o))
        return Korv::eWasOpenForWrite;
    if (mode == KvDb::kForWrite && KvDbAccess::readers(o) > 0)
        return Korv::eWasOpenForRead;
    held = mode;
    // Only the first getter lists the id, so it is released once.
    mObjects.push_back(id);
    obj = o;
    return Korv::eOk;
}

KvDbTransactionManager::~KvDbTransactionManager() {
    while (!mStack.empty())
        endTransaction();
}

KvDbTransaction* KvDbTransactionManager::startTransaction() {
    // The stack owns the transaction, so the returned pointer is good only until that transaction
    // ends.
    mStack.emplace_back(new KvDbTransaction(this));
    return mStack.back().get();
}

Korv::ErrorStatus KvDbTransactionManager::endTransaction() {
    if (mStack.empty())
        return Korv::eNotApplicable;
    // Kept alive past the pop, because its list of ids is still needed below.
    std::unique_ptr<KvDbTransaction> top = std::move(mStack.back());
    mStack.pop_back();
    if (!mStack.empty()) {
        // A nested end passes its ids outward instead of releasing them.
        auto& outer = mStack.back()->mObjects;
        outer.insert(outer.end(), top->mObjects.begin(), top->mObjects.end());
        return Korv::eOk;
    }
    for (KvDbObjectId id : top->mObjects)
        release(id);
    return Korv::eOk;
}

KvDbTransaction* KvDbTransactionManager::topTransaction() const {
    return mStack.empty() ? nullptr : mStack.back().get();
}

Korv::ErrorStatus KvDbTransactionManager::getObject(KvDbObject*& obj, KvDbObjectId id,
                                                    KvDb::OpenMode mode, bool openErased) {
    obj = nullptr;
    if (mStack.empty())
        return Korv::eNotApplicable;
    return mStack.back()->getObject(obj, id, mode, openErased);
}

void KvDbTransactionManager::queueForGraphicsFlush() {
    ++mQueued;
}
void KvDbTransactionManager::flushGraphics() {
    ++mFlushed;
}

bool KvDbTransactionManager::holds(KvDbObjectId id) const {
    KvDbObject* o = KvDbAccess::object(id);
    return o && KvDbAccess::transMode(o) >= 0;
}

void KvDbTransactionManager::release(KvDbObjectId id) {
    // Skips an id whose object no longer exists.
    if (KvDbObject* o = KvDbAccess::object(id)) {
        // Done while the object still counts as held for write, before the mode is reset.
        if (KvDbAccess::transMode(o) == 1)
            KvDbAccess::closing(o);
        KvDbAccess::transMode(o) = -1;
        KvDbAccess::closed(o);
    }
}
