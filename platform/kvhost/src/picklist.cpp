#include "korvpicklist.h"

KorvPickList::KorvPickList(const KvGePoint3d& point, const KvGeMatrix3d& transform,
                           const kds_name name, int marker, const long* nested,
                           const KvDbFullSubentPath* path)
    : mPoint(point), mTransform(transform), mMarker(marker) {
    if (name) {
        mName[0] = name[0];
        mName[1] = name[1];
    }
    if (nested) {
        mNested = true;
        mNestedName[0] = nested[0];
        mNestedName[1] = nested[1];
    }
    if (path)
        mPath = *path;
}
