// What the pick protocols of whole host entities share: a new reference of their kind bound to
// a new resolver of the picked entity, and the entity a subentity path names.
#pragma once

#include "kvdb.h"
#include "kvgref_opened.h"
#include "kvmegeom.h"
#include "kvmegeomkinds.h"
#include "kvmepick.h"

#include <new>

namespace kvgref_pick {

// A new reference of class Ref (kind in type), the caller's whatever the status, bound to a new
// resolver of class Res of the picked entity in the current drawing: the status of Res::make,
// KvMe::eOutOfMemory (geom null) when the reference cannot be made. The requested type plays no
// part: the entity gives its own kind.
template <class Ref, class Res>
KvMe::Status newReference(const KvRfPickObj& pick, KvRfRefType kind, KvRfRefType& type,
                          KvRfGeom*& geom) {
    type = kind;
    geom = new (std::nothrow) Ref;
    if (!geom)
        return KvMe::eOutOfMemory;
    return Res::make(kvdbCurDwg(), DbRef__KvDbEntity(pick.entity()), geom);
}

// The entity named by the path's last id (ids before it are the block references it lies in).
class PathEntity {
public:
    explicit PathEntity(const KvDbFullSubentPath& path) : mOpened(lastId(path)) {}
    // KvMe::eFailure for a path without ids or an entity that does not open.
    KvMe::Status status() const { return mOpened ? KvMe::eOk : KvMe::eFailure; }
    KvDbEntity* get() const { return mOpened.get(); }

private:
    static KvDbObjectId lastId(const KvDbFullSubentPath& path) {
        const KvDbObjectIdArray& ids = path.objectIds();
        return ids.length() == 0 ? KvDbObjectId() : ids[ids.length() - 1];
    }
    KvGrefOpened<KvDbEntity> mOpened;
};

// The start point of a host curve through its own query; the host's status.
inline KvMe::Status curveStart(const KvDbCurve* curve, KvGePoint3d& point) {
    KvGePoint3d p;
    if (Korv::ErrorStatus es = curve->getStartPoint(p))
        return static_cast<KvMe::Status>(es);
    point = p;
    return KvMe::eOk;
}

} // namespace kvgref_pick
