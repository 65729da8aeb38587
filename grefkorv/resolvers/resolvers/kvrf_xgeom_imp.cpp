#include "kvrf_xgeom_imp.h"

#include "kvdb_geom_res.h"

#include <new>

namespace {

KvDbGeomRes* resolverOf(KvRxObject* obj) {
    return KvDbGeomRes::cast(obj);
}

} // namespace

KvMe::Status KvRfXGeomImp::getInserts(KvRxObject* obj, KvDbBlockReferenceKvMeDbRefSet& inserts) {
    KvDbGeomRes* res = resolverOf(obj);
    return res ? res->getInserts(inserts) : KvMe::eInvalidInput;
}

KvMe::Status KvRfXGeomImp::getEntity(KvRxObject* obj, DbRef__KvDbEntity& entity, int& count,
                                     KvDbFullSubentPath*& paths, int& flag) {
    KvDbGeomRes* res = resolverOf(obj);
    if (!res)
        return KvMe::eInvalidInput;
    KvMe::Status st = res->getEntity(entity, count, paths, flag);
    if (st == KvMe::eNoEndPoints) {
        delete[] paths;
        paths = new (std::nothrow) KvDbFullSubentPath[1];
        if (!paths) {
            count = 0;
            return KvMe::eOutOfMemory;
        }
        count = 1;
        paths[0] = KvDbFullSubentPath(entity.objectId(), KvDbSubentId());
    } else if (st != KvMe::eOk) {
        return st;
    }
    KvDbBlockReferenceKvMeDbRefSet inserts;
    if (KvMe::Status is = getInserts(obj, inserts))
        return is;
    if (inserts.isEmpty())
        return KvMe::eOk;
    for (int i = 0; paths && i < count; ++i) {
        KvDbObjectIdArray& ids = paths[i].objectIds();
        ids.setLogicalLength(0);
        for (int k = inserts.length() - 1; k >= 0; --k)
            ids.append(inserts.at(k).objectId());
        ids.append(entity.objectId());
    }
    return st;
}
