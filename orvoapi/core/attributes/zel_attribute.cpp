/*
 * Refuses to set values unless a derived class overrides that, and passes filing straight to the
 * host object.
 */
#include "zel_attribute.h"

#include "kvdbfiler.h"

Zel::Status ZelAttribute::setFieldCont(int, const void*) {
    return Zel::eNotAllowed;
}

Korv::ErrorStatus ZelAttribute::dwgOutFields(KvDbDwgFiler* filer) const {
    return KvDbObject::dwgOutFields(filer);
}

Korv::ErrorStatus ZelAttribute::dwgInFields(KvDbDwgFiler* filer) {
    return KvDbObject::dwgInFields(filer);
}
