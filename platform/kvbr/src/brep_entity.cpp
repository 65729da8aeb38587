// The library's root entity: its path and the queries on the drawing's solids.
#include "kvbrbrep.h"
#include "kvdb.h"

KVRX_DEFINE_MEMBERS(KvBrEntity, KvRxObject)

namespace {
// The library's classes exist from the moment it is loaded.
KvRxClass* const gEntityClass = KvBrEntity::desc();
} // namespace

KvBrEntity::KvBrEntity() = default;
KvBrEntity::~KvBrEntity() = default;

namespace {

// The path's entity, open for read, and the modeller's entity of its subentity.
KvBr::ErrorStatus open(const KvDbFullSubentPath& path, KvDb::SubentType type,
                       KvDbMarkedEntity*& entity, const ENTITY*& modeller) {
    entity = nullptr;
    modeller = nullptr;
    const KvDbObjectIdArray& ids = path.objectIds();
    // An empty path has no last id to read below.
    if (ids.length() == 0)
        return KvBr::eInvalidInput;
    // Checked before anything is opened, so a path of the wrong kind costs no access to the
    // object.
    if (path.subentId().type() != type)
        return KvBr::eDegenerateTopology;
    KvDbObject* obj = nullptr;
    // The last id in the path names the object that is opened; earlier ids are not read here.
    if (kvdbOpenObject(obj, ids[ids.length() - 1], KvDb::kForRead) != Korv::eOk)
        return KvBr::eObjectNotFound;
    auto* marked = dynamic_cast<KvDbMarkedEntity*>(obj);
    if (!marked) {
        obj->close();
        return KvBr::eWrongObjectType;
    }
    modeller =
        type == KvDb::kNullSubentType ? marked->body() : marked->internalSubentPtr(path.subentId());
    // Each refusal after the open closes the object first. On eOk it stays open, and closing it
    // falls to the caller.
    if (!modeller) {
        marked->close();
        return KvBr::eObjectNotFound;
    }
    entity = marked;
    return KvBr::eOk;
}

} // namespace

KvBr::ErrorStatus KvBrEntity::queryPath(const KvDbFullSubentPath& path, KvDb::SubentType type,
                                        const Query& q) {
    KvDbMarkedEntity* entity = nullptr;
    const ENTITY* modeller = nullptr;
    // Relies on eOk being zero: any other status is true here and returns early, with nothing left
    // open.
    if (KvBr::ErrorStatus es = open(path, type, entity, modeller))
        return es;
    // The references given to q are good during this call only, as the object is closed right
    // after it.
    KvBr::ErrorStatus es = q(*entity, *modeller);
    entity->close();
    return es;
}

KvBr::ErrorStatus KvBrEntity::query(const Query& q) const {
    if (!mSet)
        return KvBr::eNullObject;
    return queryPath(mPath, subentType(), q);
}

// Runs a query that does nothing, just to learn whether the path opens and leads to an entity of
// this kind. The path is stored on success alone, so a refused one leaves the earlier path in
// place.
KvBr::ErrorStatus KvBrEntity::setSubentPath(const KvDbFullSubentPath& path) {
    KvBr::ErrorStatus es = queryPath(
        path, subentType(), [](const KvDbMarkedEntity&, const ENTITY&) { return KvBr::eOk; });
    if (es == KvBr::eOk)
        setPath(path);
    return es;
}

KvBr::ErrorStatus KvBrEntity::getSubentPath(KvDbFullSubentPath& path) const {
    if (!mSet)
        return KvBr::eNullObject;
    path = mPath;
    return KvBr::eOk;
}

// Stores without checking, so the caller must already know that the path is good.
void KvBrEntity::setPath(const KvDbFullSubentPath& path) {
    mPath = path;
    mSet = true;
}
