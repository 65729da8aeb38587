// The engine reference's opening, filing and undo state.
#include "kvdb.h"
#include "kvdbfiler.h"
#include "kvdbobj.h"
#include "kvdbtrans.h"
#include "kvmedbref.h"

#include <cstdint>

KvDbObject* DbRef::object() const {
    if (mId.isNull())
        return nullptr;
    KvDbDatabase* db = mId.database();
    KvDbTransactionManager* trans = db ? db->transactionManager() : nullptr;
    if (!trans || trans->numActiveTransactions() == 0)
        return nullptr;
    KvDbObject* obj = nullptr;
    if (trans->getObject(obj, mId, KvDb::kForRead, true) != Korv::eOk)
        return nullptr;
    // A refused class stays held by the transaction, as any object it got.
    return isValidObject(obj) ? obj : nullptr;
}

bool DbRef::isValidObject(const KvRxObject*) const {
    return true;
}

Korv::ErrorStatus DbRef::dwgOutFields(KvDbDwgFiler* filer, int mode) const {
    if (!filer)
        return Korv::eNullObjectPointer;
    return mode == 1 ? filer->writeHardPointerId(mId) : filer->writeSoftPointerId(mId);
}

Korv::ErrorStatus DbRef::dwgInFields(KvDbDwgFiler* filer, int mode) {
    if (!filer)
        return Korv::eNullObjectPointer;
    KvDbObjectId id;
    Korv::ErrorStatus es =
        mode == 1 ? filer->readHardPointerId(&id) : filer->readSoftPointerId(&id);
    if (es == Korv::eOk)
        mId = id;
    return es;
}

Korv::ErrorStatus DbRef::recordState(KvDbDwgFiler* filer) const {
    if (!filer)
        return Korv::eNullObjectPointer;
    return filer->writeBytes(&mId, static_cast<uint32_t>(sizeof mId));
}

Korv::ErrorStatus DbRef::restoreState(KvDbDwgFiler* filer) {
    if (!filer)
        return Korv::eNullObjectPointer;
    KvDbObjectId id;
    Korv::ErrorStatus es = filer->readBytes(&id, static_cast<uint32_t>(sizeof id));
    if (es == Korv::eOk)
        mId = id;
    return es;
}
