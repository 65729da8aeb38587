#include "kvmeobject.h"

KVDB_DEFINE_MEMBERS(KvMeObject, KvDbObject, nullptr, nullptr)

KvMeObject::KvMeObject() = default;
