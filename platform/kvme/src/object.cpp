#include "kvmeobject.h"

#include "kvmesim_internal.h"

KVDB_DEFINE_MEMBERS(KvMeObject, KvDbObject, nullptr, nullptr)

KvMeObject::KvMeObject() = default;

Korv::ErrorStatus KvMeObject::backup() {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    ++kvme_detail::state().backups;
    return Korv::eOk;
}
