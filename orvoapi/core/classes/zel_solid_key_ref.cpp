#include "zel_solid_key_ref.h"

#include "kvdb.h"
#include "kvdbfiler.h"
#include "zel_mass_props.h"
#include "zel_objectkey.h"

#include <new>

KvDb3dSolid* ZelSolidKeyRef::open() const {
    return mSolid.object();
}

Zel::Status ZelSolidKeyRef::eraseKey(ZelObjectKey*) {
    return Zel::eOk;
}

Zel::Status ZelSolidKeyRef::eraseObject(ZelObjectKey*) {
    KvDb3dSolid* solid = open();
    if (!solid)
        return Zel::eFailure;
    Korv::ErrorStatus es = solid->assertWriteEnabled(true, true);
    if (es == Korv::eOk)
        es = solid->erase(true);
    return static_cast<Zel::Status>(es);
}

Zel::Status ZelSolidKeyRef::isErased(int& erased) const {
    const KvDbObjectId id = mSolid.objectId();
    erased = !id.isValid() || id.isErased() ? 1 : 0;
    return Zel::eOk;
}

Zel::Status ZelSolidKeyRef::isInCurrentDrawing(int& inCurrent) const {
    KvDbDatabase* db = mSolid.objectId().database();
    inCurrent = db && db == kvdbCurDwg() ? 1 : 0;
    return Zel::eOk;
}

Zel::Status ZelSolidKeyRef::release() {
    return Zel::eOk;
}

Zel::Status ZelSolidKeyRef::dwgIn(KvDbDwgFiler* filer) {
    return static_cast<Zel::Status>(mSolid.dwgInFields(filer, 0));
}

Zel::Status ZelSolidKeyRef::dwgOut(KvDbDwgFiler* filer) const {
    return static_cast<Zel::Status>(mSolid.dwgOutFields(filer, 0));
}

Zel::Status ZelSolidKeyRef::copy(ZelSolidKeyRef*& copy) const {
    copy = new (std::nothrow) ZelSolidKeyRef(*this);
    return copy ? Zel::eOk : Zel::eOutOfMemory;
}

Zel::Status ZelSolidKeyRef::isEquivalent(const ZelObjectKey* other, int& equivalent, int,
                                         int* second) const {
    equivalent = 0;
    if (!other || !other->imp())
        return Zel::eFailure;
    const auto* ref = dynamic_cast<const ZelSolidKeyRef*>(other->imp());
    if (ref == this || (ref && mSolid.isEqualTo(ref->mSolid)))
        equivalent = 1;
    if (ref != this && second)
        *second = 0;
    return Zel::eOk;
}

Zel::Status ZelSolidKeyRef::highlight(int on, double) const {
    KvDb3dSolid* solid = open();
    if (!solid || solid->isErased())
        return Zel::eFailure;
    const Korv::ErrorStatus es = on ? solid->highlight() : solid->unhighlight();
    return static_cast<Zel::Status>(es);
}

Zel::Status ZelSolidKeyRef::getIds(int& count, KvDbObjectId*& ids) const {
    KvDb3dSolid* solid = open();
    if (!solid || solid->isErased() || !solid->body())
        return Zel::eFailure;
    auto* made = new (std::nothrow) KvDbObjectId[1];
    if (!made)
        return Zel::eOutOfMemory;
    made[0] = mSolid.objectId();
    count = 1;
    ids = made;
    return Zel::eOk;
}

Zel::Status ZelSolidKeyRef::getMassProps(ZelMassProps&) const {
    KvDb3dSolid* solid = open();
    if (!solid || solid->isErased() || !solid->body())
        return Zel::eFailure;
    return Zel::eFailure;
}
