// The host's pick list: what one pick hands the engine. The pick point, a transform, the name and
// graphics marker of the entity picked and, for an entity inside block references, the name of
// the entity itself and the full subentity path from the outermost block reference down to it.
#pragma once

#include "kds.h"
#include "kvdbid.h"
#include "kvgematrix.h"
#include "kvgepoint.h"

class KorvPickList {
public:
    // No entity: null names, marker 0, the origin, the identity.
    KorvPickList() = default;
    // nested and path may be null (a pick of an entity that lies in no block reference).
    KorvPickList(const KvGePoint3d& point, const KvGeMatrix3d& transform, const kds_name name,
                 int marker, const long* nested, const KvDbFullSubentPath* path);

    const KvGePoint3d& pickPoint() const { return mPoint; }
    void setPickPoint(const KvGePoint3d& point) { mPoint = point; }
    const KvGeMatrix3d& transform() const { return mTransform; }
    // The entity picked (the outermost block reference for a nested pick).
    const long* name() const { return mName; }
    int marker() const { return mMarker; }
    // The entity inside the block references, and the path to it, when the pick is nested.
    bool isNested() const { return mNested; }
    const long* nestedName() const { return mNestedName; }
    const KvDbFullSubentPath& path() const { return mPath; }

private:
    KvGePoint3d mPoint;
    KvGeMatrix3d mTransform;
    kds_name mName = {0, 0};
    int mMarker = 0;
    bool mNested = false;
    kds_name mNestedName = {0, 0};
    KvDbFullSubentPath mPath;
};
