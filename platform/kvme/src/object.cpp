#include "kvmeobject.h"

#include "kvdb.h"
#include "kvmesim_internal.h"

KVDB_DEFINE_MEMBERS(KvMeObject, KvDbObject, nullptr, nullptr)

KvMeObject::KvMeObject() = default;

Korv::ErrorStatus KvMeObject::backup() {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    assertWriteEnabled(true, true);
    ++kvme_detail::state().backups;
    return Korv::eOk;
}

KvMeObject* KvMeObject::addToDatabase(int flag, KvDbDatabase* db) {
    if (!db)
        db = kvdbCurDwg();
    KvDbObjectId id;
    if (!db || db->addKvDbObject(id, this) != Korv::eOk)
        return nullptr;
    if (flag != 1)
        close();
    return this;
}

KvMe::Status KvMeObject::preSave() {
    return KvMe::eOk;
}

KvMe::Status KvMeObject::postRestore() {
    return KvMe::eOk;
}
