// The implementation object of the solid keys this module makes: a reference to a host 3D solid
// and the operations the built-in answers of the key functions call on it.
#pragma once

#include "kvdbent.h"
#include "kvmedbref_typed.h"
#include "kvrx.h"
#include "zel.h"

class KvDbDwgFiler;
class ZelObjectKey;
struct ZelMassProps;

// Held by exactly one solid key as its implementation object. The operations open the solid
// through the reference, so they run inside an engine transaction (the API functions open one);
// without it the solid counts as missing.
class ZelSolidKeyRef : public KvRxObject {
public:
    ZelSolidKeyRef() = default;
    explicit ZelSolidKeyRef(const KvDbObjectId& solid) : mSolid(solid) {}
    // A copy names the same solid.
    ZelSolidKeyRef(const ZelSolidKeyRef&) = default;
    ZelSolidKeyRef& operator=(const ZelSolidKeyRef&) = default;
    ~ZelSolidKeyRef() override = default;

    // Nothing to erase: eOk.
    virtual Zel::Status eraseKey(ZelObjectKey* key);
    // Erases the solid: eOk; eFailure when it cannot be opened, the host's status when the host
    // refuses (an erased solid gives eWasErased).
    virtual Zel::Status eraseObject(ZelObjectKey* key);
    // erased 1 when the solid is erased or gone, else 0; eOk.
    virtual Zel::Status isErased(int& erased) const;
    // inCurrent 1 when the solid lies in the current drawing, else 0; eOk.
    virtual Zel::Status isInCurrentDrawing(int& inCurrent) const;
    // Called just before the object is destroyed; eOk.
    virtual Zel::Status release();
    // Reads or writes the reference as a soft pointer; the filer's status.
    virtual Zel::Status dwgIn(KvDbDwgFiler* filer);
    virtual Zel::Status dwgOut(KvDbDwgFiler* filer) const;
    // A new object naming the same solid (eOutOfMemory, copy null, when none can be made).
    virtual Zel::Status copy(ZelSolidKeyRef*& copy) const;
    // equivalent 1 when other's implementation object is this one or names the same solid;
    // strict is not looked at; second, when given, is set to 0 when the objects differ.
    // eFailure for a null key or one without implementation object.
    virtual Zel::Status isEquivalent(const ZelObjectKey* other, int& equivalent, int strict,
                                     int* second) const;
    // Highlights (on non-zero) or unhighlights the whole solid; value is not looked at. eFailure
    // for a missing or erased solid, else the host's status.
    virtual Zel::Status highlight(int on, double value) const;
    // count 1 and a new array (delete[]) of the solid's id. eFailure for a missing or erased
    // solid or one without body.
    virtual Zel::Status getIds(int& count, KvDbObjectId*& ids) const;
    // The solid's mass properties: eFailure for a missing or erased solid or one without body;
    // the host's solids answer no mass-property query yet, so eFailure for every solid.
    virtual Zel::Status getMassProps(ZelMassProps& props) const;

    const DbRefOf<KvDb3dSolid>& solid() const { return mSolid; }

private:
    // The solid as the innermost transaction of its drawing holds it, erased too; null when it
    // cannot be had.
    KvDb3dSolid* open() const;

    DbRefOf<KvDb3dSolid> mSolid;
};
