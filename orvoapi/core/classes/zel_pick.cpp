#include "zel_pick.h"

#include "kvmepick.h"

ZelPickObjImp::~ZelPickObjImp() {
    delete mpRfPickObj;
}

void ZelPickObjImp::setRfPickObj(KvRfPickObj* record) {
    if (record == mpRfPickObj)
        return;
    delete mpRfPickObj;
    mpRfPickObj = record;
}

ZelPickObj::~ZelPickObj() {
    delete mpImp;
}

void ZelPickObj::setImp(ZelPickObjImp* imp) {
    if (imp == mpImp)
        return;
    delete mpImp;
    mpImp = imp;
}

Zel::Status ZelXPick::setKey(const ZelPickObj&, ZelObjectKey*) const {
    return Zel::eNoImplementation;
}
