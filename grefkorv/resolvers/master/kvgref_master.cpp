/*
 * Keeps an object in the drawing that records the data version and the geometry-library version
 * its contents were filed with. The static functions find it by its key and open it only for the
 * time of a read, with fallback versions for when that fails. Saving stamps the current versions,
 * while loading replaces the members with what was read, so a loaded object tells what the drawing
 * was written with. Writing and reading go through the same steps in the same order and have to be
 * changed together.
 */
#include "kvgref_master.h"

#include "kvmedbutil.h"
#include "kvrf_dwg_io.h"

KVGREF_RX_DEFINE_CLASS(KvGrefMaster, KvDbObject, 0, KVGREF_RX_NEW, "KVGREFMASTER")
KVGREF_RX_DEFINE_INITIALIZER(KvGrefMaster, KvDbObject, "KVGREFMASTER")

KvGrefMaster::KvGrefMaster() : mVersion(kGrefImageVersion), mGeLibVersion(KvGe::gLibVersion) {}

KvGrefMaster::KvGrefMaster(const KvGrefMaster& other)
    : KvDbObject(), mVersion(other.mVersion), mGeLibVersion(other.mGeLibVersion) {}

KvGrefMaster::~KvGrefMaster() = default;

KvDbObjectId KvGrefMaster::master(KvDbDatabase* database) {
    KvDbObjectId id;
    if (DbUtil::findNamedObject(kGrefMasterKey, id, database) != KvMe::eOk)
        return KvDbObjectId();
    return id;
}

KvDbObjectId KvGrefMaster::make(KvDbDatabase* database) {
    KvDbObjectId id = master(database);
    if (!id.isNull() || !database)
        return id;
    auto* made = new KvGrefMaster;
    // Until the dictionary takes the object it belongs to this function, hence the delete on
    // failure. After success it belongs to the drawing and is still open, so it has to be closed.
    if (DbUtil::addNamedObject(kGrefMasterKey, made, id, database) != KvMe::eOk) {
        delete made;
        return KvDbObjectId();
    }
    made->close();
    return id;
}

KvMeVersion KvGrefMaster::databaseVersion(KvDbDatabase* database) {
    KvDbObjectId id = master(database);
    if (id.isNull())
        return kGrefNoMasterVersion;
    KvGrefMaster* m = nullptr;
    if (kvdbOpenObject(m, id, KvDb::kForRead) != Korv::eOk)
        return kGrefImageVersion;
    // The value is taken before the close because the getter asserts read access.
    KvMeVersion v = m->databaseVersion();
    m->close();
    return v;
}

KvGeLibVersion KvGrefMaster::gelibDatabaseVersion(KvDbDatabase* database) {
    KvDbObjectId id = master(database);
    KvGrefMaster* m = nullptr;
    if (id.isNull() || kvdbOpenObject(m, id, KvDb::kForRead) != Korv::eOk)
        return KvGeLibVersion::kRelease0_95;
    KvGeLibVersion v = m->gelibDatabaseVersion();
    m->close();
    return v;
}

KvMeVersion KvGrefMaster::databaseVersion() const {
    assertReadEnabled();
    return mVersion;
}

KvGeLibVersion KvGrefMaster::gelibDatabaseVersion() const {
    assertReadEnabled();
    return mGeLibVersion;
}

namespace {

bool filesVersions(int type) {
    switch (type) {
    case KvDb::kFileFiler:
    case KvDb::kCopyFiler:
    case KvDb::kUndoFiler:
    case KvDb::kIdXlateFiler:
    case KvDb::kDeepCloneFiler:
    case KvDb::kWblockCloneFiler:
        return true;
    default:
        return false;
    }
}

} // namespace

Korv::ErrorStatus KvGrefMaster::dwgOutFields(KvDbDwgFiler* filer) const {
    // The host's part comes first and also turns away a null filer, so the filer can be used below
    // without a check.
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer))
        return es;
    const int type = filer->filerType();
    if (type == KvDb::kPurgeFiler)
        return filer->filerStatus();
    if (!filesVersions(type))
        return Korv::eFilerTypeNotHandled;
    // Three bytes and a 16-bit build, at present 2, 0, 0 and 6; dwgInFields relies on these widths
    // and this order.
    filer->writeUInt8(kGrefImageVersion.a());
    filer->writeUInt8(kGrefImageVersion.b());
    filer->writeUInt8(kGrefImageVersion.c());
    filer->writeUInt16(kGrefImageVersion.build());
    if (Korv::ErrorStatus es = filer->filerStatus())
        return es;
    KvRfDwgIO io(filer);
    return static_cast<Korv::ErrorStatus>(KvGeFileIO::outFields(&io, KvGe::gLibVersion));
}

Korv::ErrorStatus KvGrefMaster::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer))
        return es;
    const int type = filer->filerType();
    if (type == KvDb::kPurgeFiler)
        return filer->filerStatus();
    if (!filesVersions(type))
        return Korv::eFilerTypeNotHandled;
    uint8_t a = 0, b = 0, c = 0;
    uint16_t build = 0;
    filer->readUInt8(&a);
    filer->readUInt8(&b);
    filer->readUInt8(&c);
    filer->readUInt16(&build);
    if (Korv::ErrorStatus es = filer->filerStatus())
        return es;
    // Stored only once the filer reports no failure, so a record cut short within these four
    // values leaves the held version alone.
    mVersion.set(a, b, c, build);
    // Drawing files of builds before the one that filed it hold no library version.
    if (type == KvDb::kFileFiler && build < kGrefNoMasterVersion.build())
        return Korv::eOk;
    KvRfDwgIO io(filer);
    // The library version is read into a copy and taken over only on status 0, so a failed read
    // cannot leave a partial version in the member.
    KvGeLibVersion read = mGeLibVersion;
    int es = KvGeFileIO::inFields(&io, read);
    if (es == 0)
        mGeLibVersion = read;
    return static_cast<Korv::ErrorStatus>(es);
}

Korv::ErrorStatus KvGrefMaster::dxfOutFields(KvDbDxfFiler*) const {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus KvGrefMaster::dxfInFields(KvDbDxfFiler*) {
    return Korv::eNotApplicable;
}

// Only erasing is refused; unerasing passes.
Korv::ErrorStatus KvGrefMaster::subErase(bool erasing) {
    return erasing ? Korv::eCannotBeErasedByCaller : Korv::eOk;
}
