#include "zel_master.h"

#include "kvdbfiler.h"
#include "kvmedbutil.h"

const ZelVersion kZelImageVersion = {1, 0, 0, 1};

ZelMaster::ZelMaster() : mVersion(kZelImageVersion) {}

ZelMaster::~ZelMaster() = default;

KvDbObjectId ZelMaster::master(KvDbDatabase* db) {
    KvDbObjectId id;
    if (DbUtil::findNamedObject(ZEL_MASTER_KEY, id, db) != KvMe::eOk)
        return KvDbObjectId();
    return id;
}

KvDbObjectId ZelMaster::make(KvDbDatabase* db) {
    KvDbObjectId id = master(db);
    if (!id.isNull())
        return id;
    auto* stamp = new (std::nothrow) ZelMaster;
    if (!stamp)
        return KvDbObjectId();
    if (DbUtil::addNamedObject(ZEL_MASTER_KEY, stamp, id, db) != KvMe::eOk) {
        // Not filed: it is still ours.
        delete stamp;
        return KvDbObjectId();
    }
    stamp->close();
    return id;
}

ZelVersion ZelMaster::databaseVersion(KvDbDatabase* db) {
    KvDbObjectId id = master(db);
    KvDbObject* obj = nullptr;
    if (id.isNull() || kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk)
        return kZelImageVersion;
    ZelVersion version = kZelImageVersion;
    if (const ZelMaster* stamp = ZelMaster::cast(obj))
        version = stamp->version();
    obj->close();
    return version;
}

ZelVersion ZelMaster::version() const {
    assertReadEnabled();
    return mVersion;
}

namespace {

enum class Filing { kFields, kNothing, kRefused };

Filing filingOf(KvDb::FilerType type) {
    switch (type) {
    case KvDb::kFileFiler:
    case KvDb::kCopyFiler:
    case KvDb::kUndoFiler:
    case KvDb::kIdXlateFiler:
    case KvDb::kDeepCloneFiler:
    case KvDb::kWblockCloneFiler:
        return Filing::kFields;
    case KvDb::kPurgeFiler:
        return Filing::kNothing;
    default:
        return Filing::kRefused;
    }
}

} // namespace

Korv::ErrorStatus ZelMaster::dwgInFields(KvDbDwgFiler* filer) {
    // The host's part first: its failure (the filer's, or the open state's) is the answer.
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer))
        return es;
    switch (filingOf(filer->filerType())) {
    case Filing::kNothing:
        return filer->filerStatus();
    case Filing::kRefused:
        return Korv::eFilerTypeNotHandled;
    case Filing::kFields:
        break;
    }
    ZelVersion read{};
    filer->readUInt8(&read.major);
    filer->readUInt8(&read.minor);
    filer->readUInt8(&read.patch);
    filer->readUInt16(&read.build);
    // A short or mistyped record leaves the stamp as it was and says so.
    if (filer->filerStatus() != Korv::eOk)
        return filer->filerStatus();
    mVersion = read;
    return Korv::eOk;
}

Korv::ErrorStatus ZelMaster::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer))
        return es;
    switch (filingOf(filer->filerType())) {
    case Filing::kNothing:
        return filer->filerStatus();
    case Filing::kRefused:
        return Korv::eFilerTypeNotHandled;
    case Filing::kFields:
        break;
    }
    filer->writeUInt8(kZelImageVersion.major);
    filer->writeUInt8(kZelImageVersion.minor);
    filer->writeUInt8(kZelImageVersion.patch);
    filer->writeUInt16(kZelImageVersion.build);
    return filer->filerStatus();
}

Korv::ErrorStatus ZelMaster::dxfInFields(KvDbDxfFiler*) {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus ZelMaster::dxfOutFields(KvDbDxfFiler*) const {
    return Korv::eNotApplicable;
}

Korv::ErrorStatus ZelMaster::subErase(bool) {
    return Korv::eCannotBeErasedByCaller;
}
