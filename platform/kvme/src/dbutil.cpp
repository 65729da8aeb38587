#include "kvdb.h"
#include "kvdbent.h"
#include "kvdbobj.h"
#include "kvmedbutil.h"
#include "kvmesim.h"
#include "kvmesim_internal.h"

void KvMeDbUtil::setLocale() {
    ++kvme_detail::state().localeSettings;
}

namespace {

Korv::ErrorStatus showPath(const KvDbObjectId& id, const KvDbFullSubentPath& path, bool on) {
    if (id.isNull())
        return Korv::eNullObjectId;
    KvDbEntity* ent = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(ent, id, KvDb::kForRead))
        return es;
    Korv::ErrorStatus es = on ? ent->highlight(path) : ent->unhighlight(path);
    ent->close();
    return es;
}

} // namespace

Korv::ErrorStatus KvMeDbUtil::highlight(const KvDbObjectId& entity,
                                        const KvDbFullSubentPath& path) {
    return showPath(entity, path, true);
}

Korv::ErrorStatus KvMeDbUtil::unhighlight(const KvDbObjectId& entity,
                                          const KvDbFullSubentPath& path) {
    return showPath(entity, path, false);
}

KvMe::Status DbUtil::findNamedObject(const char* name, KvDbObjectId& id, KvDbDatabase* db) {
    id = KvDbObjectId();
    if (!name || !db)
        return KvMe::eInvalidInput;
    KvDbDictionary* dict = nullptr;
    if (db->getNamedObjectsDictionary(dict, KvDb::kForRead) != Korv::eOk)
        return KvMe::eFailure;
    Korv::ErrorStatus es = dict->getAt(name, id);
    dict->close();
    return es == Korv::eOk ? KvMe::eOk : KvMe::eFailure;
}

KvMe::Status DbUtil::addNamedObject(const char* name, KvDbObject* obj, KvDbObjectId& id,
                                    KvDbDatabase* db) {
    if (!name || !*name || !obj || !db)
        return KvMe::eInvalidInput;
    auto& failures = kvme_detail::state().addNamedFailures;
    if (failures > 0) {
        --failures;
        return KvMe::eFailure;
    }
    KvDbDictionary* dict = nullptr;
    if (db->getNamedObjectsDictionary(dict, KvDb::kForWrite) != Korv::eOk)
        return KvMe::eFailure;
    KvMe::Status status = KvMe::eFailure;
    if (!dict->has(name) && dict->setAt(name, obj, id) == Korv::eOk)
        status = KvMe::eOk;
    dict->close();
    return status;
}

namespace kvmesim {
void failAddNamedObject(int count) {
    kvme_detail::state().addNamedFailures = count;
}
} // namespace kvmesim
