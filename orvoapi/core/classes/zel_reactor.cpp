#include "zel_reactor.h"

#include "zel_objectkey.h"

// The classes' blocks exist, but no initialiser registers them: isA finds no class.
ZEL_RX_DEFINE_CLASS(ZelReactor, KvRfReactor, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)
ZEL_RX_DEFINE_CLASS(ZelReactor2, KvRfReactor, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)

void ZelReactor::copied(const KvDbObject*, const KvDbObject*) {}

void ZelReactor::referencedObjectChanged(KvRfGeom*, const KvDbObject*) {
    if (mOnChange)
        mOnChange(mpKey);
}

void ZelReactor::referencedObjectDeleted(KvRfGeom*, const KvDbObject*) {
    if (mOnErase)
        mOnErase(mpKey);
}

void ZelReactor2::copied(const KvDbObject*, const KvDbObject*) {}

void ZelReactor2::referencedObjectChanged(KvRfGeom*, const KvDbObject*) {
    if (mOnChange)
        mOnChange(mpKey, mId);
}

void ZelReactor2::referencedObjectDeleted(KvRfGeom*, const KvDbObject*) {
    if (mOnErase)
        mOnErase(mpKey, mId);
}
