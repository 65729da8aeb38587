#include "kvrf_surf_state.h"

#include "kvge.h"
#include "kvgref_master.h"
#include "kvgref_solid_lib.h"

KVGREF_RX_DEFINE_CLASS(KvRfSurfState, KvRfStateObj, 1, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)

KvRfSurfState::KvRfSurfState() : mSurface(KvGrefSolid::getNewDefaultXBndSurface()) {}

KvRfSurfState::KvRfSurfState(const KvRfSurfState& other)
    : KvRfStateObj(), mSurface(KvGrefSolid::getNewDefaultXBndSurface()) {
    setChangedState(other.getChangedState());
    if (mSurface && other.mSurface)
        KvGrefSolid::assignXBndSurface(*other.mSurface, *mSurface);
}

KvRfSurfState::~KvRfSurfState() {
    if (mSurface)
        KvGrefSolid::deleteXBndSurface(mSurface);
}

KvMe::Status KvRfSurfState::set(const KvRfStateObj& other) {
    const KvRfSurfState* o = KvRfSurfState::cast(&other);
    if (!o)
        return KvMe::eWrongKind;
    if (o->mSurface && mSurface)
        KvGrefSolid::assignXBndSurface(*o->mSurface, *mSurface);
    return KvMe::eOk;
}

int KvRfSurfState::isEqual(const KvRfStateObj& other) const {
    const KvRfSurfState* o = KvRfSurfState::cast(&other);
    if (!o || !o->mSurface || !mSurface)
        return 0;
    return KvGrefSolid::areXBndSurfacesEqual(*mSurface, *o->mSurface) ? 1 : 0;
}

void KvRfSurfState::setData(const KvGeExternalBoundedSurface& surface) {
    if (mSurface)
        KvGrefSolid::assignXBndSurface(surface, *mSurface);
}

void KvRfSurfState::getData(KvGeExternalBoundedSurface& surface) const {
    if (mSurface)
        KvGrefSolid::assignXBndSurface(*mSurface, surface);
}

Korv::ErrorStatus KvRfSurfState::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvRfStateObj::dwgOutFields(filer))
        return es;
    if (!mSurface)
        return Korv::eOk;
    KvRfDwgIO io(filer);
    return static_cast<Korv::ErrorStatus>(KvGeFileIO::outFields(&io, *mSurface, KvGe::gLibVersion));
}

Korv::ErrorStatus KvRfSurfState::dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* database) {
    if (Korv::ErrorStatus es = KvRfStateObj::dwgInFields(filer, database))
        return es;
    if (!mSurface)
        return static_cast<Korv::ErrorStatus>(KvMe::eFailure);
    const KvGeLibVersion version = filer->filerType() == KvDb::kFileFiler
                                       ? KvGrefMaster::gelibDatabaseVersion(database)
                                       : KvGe::gLibVersion;
    KvRfDwgIO io(filer);
    return static_cast<Korv::ErrorStatus>(KvGeFileIO::inFields(&io, *mSurface, version));
}
