#include "zel_objectkey.h"

#include "zel_util.h"

namespace {
ZelKeyReleaseFcn gRelease = nullptr;
} // namespace

ZelKeyReleaseFcn zelSetKeyRelease(ZelKeyReleaseFcn fcn) {
    ZelKeyReleaseFcn old = gRelease;
    gRelease = fcn;
    return old;
}

void zel_keys::release(ZelObjectKey* key) {
    if (gRelease)
        (void)gRelease(key);
}

void ZelObjectKey::copyFrom(const KvRxObject* other) {
    const ZelObjectKey* key = nullptr;
    switch (zel_rx::match(other, ZelObjectKey::desc())) {
    case zel_rx::Match::kOf:
        key = static_cast<const ZelObjectKey*>(other);
        break;
    case zel_rx::Match::kUnclassed:
        // Nothing says what it is: taken only when it really is a key.
        key = dynamic_cast<const ZelObjectKey*>(other);
        break;
    default:
        break;
    }
    if (!key || key == this)
        return;
    mAppId = key->mAppId;
    mpImp = key->mpImp;
}

namespace {

struct KeyRow {
    int type;
    KvRxClass* (*desc)();
};
#define ZEL_KEY_ROW(CLASS, TYPE, BASE, KIND) {TYPE, &CLASS::desc},
const KeyRow kKeyRows[] = {{Zel::kObjectKey, &ZelObjectKey::desc}, ZEL_KEY_CLASSES(ZEL_KEY_ROW)};
#undef ZEL_KEY_ROW

} // namespace

KvRxClass* ZelUtil::keyClass(int type) {
    for (const KeyRow& row : kKeyRows)
        if (row.type == type)
            return row.desc();
    return nullptr;
}

int ZelUtil::keyType(const KvRxClass* cls) {
    if (!cls)
        return -1;
    for (const KeyRow& row : kKeyRows)
        if (row.desc() == cls)
            return row.type;
    return -1;
}
