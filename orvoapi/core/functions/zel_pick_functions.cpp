// The pick functions the module hands to the toolkit and the engine: a key, or a result-buffer
// token of a key and a point, turned back into a subentity path or an engine pick list.
#include "kds.h"
#include "korvpicklist.h"
#include "kvdb.h"
#include "zel_functable.h"
#include "zel_pick_highlight_functions.h"
#include "zel_util.h"

#include <cstring>
#include <memory>

namespace {

// Paths the API functions hand out are arrays, released with delete[].
using PathArray = std::unique_ptr<KvDbFullSubentPath[]>;

using IdArray = std::unique_ptr<KvDbObjectId[]>;

// Expects the token to be the key pointer itself; a null token comes back as a null key, which the
// callers turn into KV_ERROR.
ZelObjectKey* asKey(void* token) {
    return static_cast<ZelObjectKey*>(token);
}

// Accepts each match result except kNone, while isCompKey insists on kOf. The callers ask this one
// first, so a key that satisfied both would be handled as geometry.
bool isGeomKey(const ZelObjectKey* key) {
    return zel_rx::match(key, ZelGeomKey::desc()) != zel_rx::Match::kNone;
}
bool isCompKey(const ZelObjectKey* key) {
    return zel_rx::match(key, ZelCompKey::desc()) == zel_rx::Match::kOf;
}

// VIEWDIR, normalised; the z axis when it cannot be read.
KvGeVector3d viewDirection() {
    // The z axis stands unless the variable is read with a 3-D point tag. A VIEWDIR of (0, 0, 5)
    // comes back as (0, 0, 1).
    KvGeVector3d dir(0, 0, 1);
    resbuf rb{};
    if (kds_getvar("VIEWDIR", &rb) == KV_NORM && rb.restype == KV_T_3DPOINT)
        dir.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    return dir.normalize();
}

// The one id zelGetDbIdsFromKey gives the key; false for a failure or any other count.
bool singleId(ZelObjectKey* key, KvDbObjectId& id) {
    int count = 0;
    KvDbObjectId* raw = nullptr;
    const Zel::Status status = zelGetDbIdsFromKey(key, count, raw);
    // Takes ownership before the status is looked at, so the array is released on the failing
    // returns as well.
    IdArray ids(raw);
    if (status != Zel::eOk || count != 1 || !ids)
        return false;
    id = ids[0];
    return true;
}

// A face's index is handed over negated.
void negateFaceIndex(KvDbSubentId& subent) {
    if (subent.type() == KvDb::kFaceSubentType)
        subent.setIndex(-subent.index());
}

} // namespace

// Nulls the key first and writes the point last, so a malformed chain leaves a null key and an
// unchanged point. True vouches only for the chain's shape: the stored key may still be null.
bool ZelUtil::tokenPair(const resbuf* token, ZelObjectKey*& key, KvGePoint3d& point) {
    key = nullptr;
    if (!token || token->restype != KV_T_LONG)
        return false;
    const resbuf* second = token->rbnext;
    if (!second || second->restype != KV_T_3DPOINT)
        return false;
    void* held = nullptr;
    // The element is tagged as a long but carries a pointer. Copying sizeof(void*) bytes keeps the
    // whole address, and setTokenKey must write it in the same way.
    std::memcpy(&held, &token->resval, sizeof held);
    key = static_cast<ZelObjectKey*>(held);
    point.set(second->resval.rpoint[0], second->resval.rpoint[1], second->resval.rpoint[2]);
    return true;
}

// Stores the key's address only; the element's tag and its link to the point element are left to
// the caller.
void ZelUtil::setTokenKey(resbuf* element, const ZelObjectKey* key) {
    if (!element)
        return;
    const void* held = key;
    std::memcpy(&element->resval, &held, sizeof held);
}

int ZelUtil::keyToSubentPath(void* token, int&, KvDbFullSubentPath*& path, KvGePoint3d& point,
                             KvGeVector3d& viewDir) {
    // Point and direction are written before the key is checked, so they change even on KV_ERROR,
    // while path is assigned only on success. The caller owns the new path.
    point.set(0, 0, 0);
    viewDir = viewDirection();
    ZelObjectKey* key = asKey(token);
    if (!key)
        return KV_ERROR;
    std::unique_ptr<KvDbFullSubentPath> made;
    if (isGeomKey(key)) {
        if (zel_picks::geomKeyPath(key, made, point) != Zel::eOk)
            return KV_ERROR;
    } else if (isCompKey(key)) {
        KvDbFullSubentPath* raw = nullptr;
        const Zel::Status status =
            zelGetSubentPathFromCompKey(static_cast<ZelCompKey*>(key), raw, 1);
        PathArray paths(raw);
        if (status != Zel::eOk || !paths)
            return KV_ERROR;
        made.reset(new KvDbFullSubentPath(paths[0]));
    } else {
        KvDbObjectId id;
        if (!singleId(key, id))
            return KV_ERROR;
        // A key that is neither geometry nor component names a whole object: null subentity, the
        // point still at the origin, and no face index to negate.
        path = new KvDbFullSubentPath(id, KvDbSubentId::kNull);
        return KV_NORM;
    }
    // Face index 3 leaves here as -3; other subentity types keep their index.
    negateFaceIndex(made->subentId());
    path = made.release();
    return KV_NORM;
}

int ZelUtil::resbufKeyToSubentPath(void* token, int& method, KvDbFullSubentPath*& path,
                                   KvGePoint3d& point, KvGeVector3d& viewDir) {
    ZelObjectKey* key = nullptr;
    KvGePoint3d at;
    if (!tokenPair(static_cast<const resbuf*>(token), key, at))
        return KV_ERROR;
    point = at;
    // keyToSubentPath resets its point argument, so it gets a throwaway one and the token's point
    // survives.
    KvGePoint3d scratch;
    return keyToSubentPath(key, method, path, scratch, viewDir);
}

int ZelUtil::keyToPickList(void* token, KorvPickList& list) {
    ZelObjectKey* key = asKey(token);
    if (!key)
        return KV_ERROR;
    int marker = 0;
    KvGePoint3d point(0, 0, 0);
    KvDbObjectId entity;
    std::unique_ptr<KvDbFullSubentPath> path;
    if (isGeomKey(key)) {
        if (zel_picks::geomKeyEntity(key, entity, path, point) != Zel::eOk)
            return KV_ERROR;
        if (path) {
            // Follows the sign rule of negateFaceIndex: face 3 gives marker -3.
            marker = static_cast<int>(path->subentId().index());
            if (path->subentId().type() == KvDb::kFaceSubentType)
                marker = -marker;
        }
    } else if (isCompKey(key)) {
        KvDbFullSubentPath* raw = nullptr;
        const Zel::Status status =
            zelGetSubentPathFromCompKey(static_cast<ZelCompKey*>(key), raw, 1);
        PathArray paths(raw);
        if (status != Zel::eOk || !paths || paths[0].objectIds().length() == 0)
            return KV_ERROR;
        path.reset(new KvDbFullSubentPath(paths[0]));
        const KvDbObjectIdArray& ids = path->objectIds();
        // The path runs from the outermost container inwards, so the last id is the picked entity.
        // The length check above keeps this index from going below zero.
        entity = ids[ids.length() - 1];
    } else if (!singleId(key, entity)) {
        return KV_ERROR;
    }
    kds_name name = {0, 0};
    // More than one id means the entity is nested: the first id becomes the list's main name, the
    // entity its nested name.
    if (path && path->objectIds().length() > 1) {
        kds_name outer = {0, 0};
        if (kvdbGetKdsName(outer, path->objectIds()[0]) != Korv::eOk ||
            kvdbGetKdsName(name, entity) != Korv::eOk)
            return KV_ERROR;
        const KvDbFullSubentPath full(path->objectIds(), path->subentId());
        list = KorvPickList(point, KvGeMatrix3d::kIdentity, outer, marker, name, &full);
        return KV_NORM;
    }
    if (kvdbGetKdsName(name, entity) != Korv::eOk)
        return KV_ERROR;
    list = KorvPickList(point, KvGeMatrix3d::kIdentity, name, marker, nullptr, nullptr);
    return KV_NORM;
}

int ZelUtil::resbufKeyToPickList(void* token, KorvPickList& list) {
    ZelObjectKey* key = nullptr;
    KvGePoint3d at;
    if (!tokenPair(static_cast<const resbuf*>(token), key, at))
        return KV_ERROR;
    const int status = keyToPickList(key, list);
    // keyToPickList replaces the whole list, so the token's point can only be set afterwards; on
    // failure the list stays as it was.
    if (status == KV_NORM)
        list.setPickPoint(at);
    return status;
}
