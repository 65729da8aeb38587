/*
 * Files snapshots polymorphically and lets geometry code write to a host DWG filer. Writing puts
 * the runtime class name ahead of the fields, so that reading can look the name up, create an
 * object of that class and hand the rest of the stream to its virtual dwgInFields. Both directions
 * therefore depend on the class being registered and on the same item order. The KvRfDwgIO half is
 * generated by two macros, one converting scalars through a temporary and one passing points and
 * vectors straight on.
 */
#include "kvrf_state_obj.h"

#include <cstdlib>
#include <memory>

KvRxClass* KvRfStateObj::desc() {
    static KvRxClass* cls = nullptr;
    // The cached pointer is checked against the dictionary on each call, because a runtime reset
    // can drop the class and leave the pointer stale. It is only compared here, not dereferenced.
    if (!cls || kvrxFindClass("KvRfStateObj") != cls) {
        cls = kvrxFindClass("KvRfStateObj");
        if (!cls) {
            // The parent has to be registered before a class naming it is added. No constructor is
            // passed, since this class is abstract.
            KvDbObject::desc();
            cls = newKvRxClass("KvRfStateObj", "KvDbObject");
            kvrxBuildClassHierarchy();
        }
    }
    return cls;
}

KvRxClass* KvRfStateObj::isA() const {
    return desc();
}

KvRfStateObj::~KvRfStateObj() = default;

Korv::ErrorStatus KvRfStateObj::dwgInFields(KvDbDwgFiler* filer, KvDbDatabase*) {
    if (!filer)
        return Korv::eNullObjectPointer;
    bool changed = false;
    // Read through a local bool because the member is an int; a failed read leaves the flag as it
    // was.
    if (filer->readBoolean(&changed) == Korv::eOk)
        mChanged = changed ? 1 : 0;
    return filer->filerStatus();
}

Korv::ErrorStatus KvRfStateObj::dwgOutFields(KvDbDwgFiler* filer) const {
    if (!filer)
        return Korv::eNullObjectPointer;
    // Any nonzero flag is filed as true, so a state of 5 comes back as 1.
    filer->writeBoolean(mChanged != 0);
    return filer->filerStatus();
}

Korv::ErrorStatus KvRfStateObj::dwgOutFields(KvDbDwgFiler* filer, KvRfStateObj* state) {
    if (!filer || !state)
        return Korv::eNullObjectPointer;
    if (Korv::ErrorStatus es = filer->writeString(state->isA()->name()))
        return es;
    return state->dwgOutFields(filer);
}

int KvRfStateObj::dwgInFields(KvDbDwgFiler* filer, KvRfStateObj*& state, KvDbDatabase* database) {
    if (!filer)
        return KvMe::eFail;
    char* name = nullptr;
    Korv::ErrorStatus es = filer->readString(&name);
    // Takes the buffer before the status is looked at, so every return below frees it; it is
    // released with free, not delete.
    std::unique_ptr<char, decltype(&std::free)> owned(name, &std::free);
    if (es != Korv::eOk)
        return es;
    // Only a snapshot class is made: any other class named in the drawing makes nothing.
    KvRxClass* cls = name ? kvrxFindClass(name) : nullptr;
    if (!cls || !cls->isDerivedFrom(desc()))
        return KvMe::eFail;
    std::unique_ptr<KvRxObject> made(cls->create());
    if (!made || !made->isKindOf(desc()))
        return KvMe::eFail;
    // The old snapshot goes only once the replacement exists and has passed the class check. The
    // caller owns the new one even when reading its fields fails below.
    delete state;
    state = static_cast<KvRfStateObj*>(made.release());
    return state->dwgInFields(filer, database);
}

namespace {

int noFiler() {
    return Korv::eFilerError;
}

} // namespace

// The value passes through a DBTYPE temporary and is stored only on eOk, so a failed read leaves
// the caller's variable untouched.
#define KV_RF_FORWARD(GE, DB, TYPE, DBTYPE)                                                        \
    int KvRfDwgIO::read##GE(TYPE* value) {                                                         \
        if (!mFiler)                                                                               \
            return noFiler();                                                                      \
        DBTYPE v{};                                                                                \
        Korv::ErrorStatus es = mFiler->read##DB(&v);                                               \
        if (es == Korv::eOk)                                                                       \
            *value = static_cast<TYPE>(v);                                                         \
        return es;                                                                                 \
    }                                                                                              \
    int KvRfDwgIO::write##GE(TYPE value) {                                                         \
        return mFiler ? mFiler->write##DB(static_cast<DBTYPE>(value)) : noFiler();                 \
    }
KV_RF_FORWARD(Boolean, Boolean, bool, bool)
KV_RF_FORWARD(Char, Int8, char, int8_t)
KV_RF_FORWARD(Short, Int16, short, int16_t)
KV_RF_FORWARD(Long, Int32, int32_t, int32_t)
KV_RF_FORWARD(UChar, UInt8, unsigned char, uint8_t)
KV_RF_FORWARD(UShort, UInt16, unsigned short, uint16_t)
KV_RF_FORWARD(ULong, UInt32, uint32_t, uint32_t)
KV_RF_FORWARD(Double, Double, double, double)
#undef KV_RF_FORWARD

#define KV_RF_FORWARD_REF(GE, TYPE)                                                                \
    int KvRfDwgIO::read##GE(TYPE* value) {                                                         \
        return mFiler ? mFiler->read##GE(value) : noFiler();                                       \
    }                                                                                              \
    int KvRfDwgIO::write##GE(const TYPE& value) {                                                  \
        return mFiler ? mFiler->write##GE(value) : noFiler();                                      \
    }
KV_RF_FORWARD_REF(Point2d, KvGePoint2d)
KV_RF_FORWARD_REF(Point3d, KvGePoint3d)
KV_RF_FORWARD_REF(Vector2d, KvGeVector2d)
KV_RF_FORWARD_REF(Vector3d, KvGeVector3d)
#undef KV_RF_FORWARD_REF
