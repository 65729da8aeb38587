// The reference-utility front's own helpers.
#include "kvmerfutil.h"

namespace {

// The ids before the last, innermost first, when each names a block reference.
bool insertIds(const KvDbFullSubentPath& path, KvDbObjectIdArray& out) {
    const KvDbObjectIdArray& ids = path.objectIds();
    if (ids.length() == 0)
        return false;
    for (int i = ids.length() - 2; i >= 0; --i) {
        KvRxClass* cls = ids[i].objectClass();
        if (!cls || !cls->isDerivedFrom(KvDbBlockReference::desc()))
            return false;
        out.append(ids[i]);
    }
    return true;
}

} // namespace

KvMe::Status RfUtil::convertToInsertArray(const KvDbFullSubentPath& path,
                                          KvDbBlockReferenceKvMeDbRefSet& inserts, DbRef& entity) {
    KvDbObjectIdArray ids;
    if (!insertIds(path, ids))
        return KvMe::eInvalidInput;
    inserts = KvDbBlockReferenceKvMeDbRefSet::fromIds(ids);
    entity.setObjectId(path.objectIds().last());
    return KvMe::eOk;
}

KvMe::Status RfUtil::convertToInsertArray(const KvDbFullSubentPath& path,
                                          DbRefKvMeValArray& inserts, DbRef& entity) {
    KvDbObjectIdArray ids;
    if (!insertIds(path, ids))
        return KvMe::eInvalidInput;
    inserts.setLogicalLength(0);
    for (int i = 0; i < ids.length(); ++i)
        inserts.append(DbRef(ids[i]));
    entity.setObjectId(path.objectIds().last());
    return KvMe::eOk;
}
