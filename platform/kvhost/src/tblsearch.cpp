// Table search over the drawing's symbol tables.
#include "db_internal.h"
#include "host_state.h"
#include "kds.h"
#include "kds_tbl.h"
#include "kvdb.h"
#include "kvdbsymtb.h"

namespace {

KvDbObjectId tableOf(KvDbDatabase* db, const std::string& name) {
    const KvDbDatabase::Objects& objs = KvDbAccess::objects(db);
    if (name == "LAYER")
        return objs.layerTable;
    if (name == "BLOCK")
        return objs.blockTable;
    if (name == "LTYPE")
        return objs.linetypeTable;
    return KvDbObjectId();
}

bool ownGroup(int code) {
    return code == -1 || code == 5 || code == 330;
}

} // namespace

resbuf* kds_tblsearch(const char* tblname, const char* sym, int) {
    KvDbDatabase* db = kvdbCurDwg();
    if (!db || !tblname || !sym)
        return nullptr;
    auto* table =
        KvDbAccess::objectAs<KvDbSymbolTable>(tableOf(db, korvsim::detail::upper(tblname)));
    if (!table)
        return nullptr;
    const std::string wanted = korvsim::detail::upper(sym);
    for (KvDbObjectId id : KvDbAccess::records(table)) {
        KvDbObject* rec = KvDbAccess::object(id);
        if (!rec || KvDbAccess::erased(rec) ||
            korvsim::detail::upper(KvDbAccess::recordName(id)) != wanted)
            continue;
        KvDbDataList data;
        rec->dataList(data);
        resbuf* head = data.release();
        resbuf** link = &head;
        while (*link) {
            resbuf* rb = *link;
            if (ownGroup(rb->restype)) {
                *link = rb->rbnext;
                rb->rbnext = nullptr;
                kds_relrb(rb);
            } else {
                link = &rb->rbnext;
            }
        }
        return head;
    }
    return nullptr;
}
