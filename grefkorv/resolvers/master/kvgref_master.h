// The drawing's master object of the reference server: the data version of the module that wrote
// the drawing and the geometry library's file-form version of the geometry filed in it.
#pragma once

#include "kvdb.h"
#include "kvge.h"
#include "kvgref_rxclass.h"
#include "kvmeversion.h"

// The data version of a drawing without master; also the first build whose master files the
// geometry library's version.
constexpr KvMeVersion kGrefNoMasterVersion(0, 0, 0, 3);
// Reading thresholds of the attribute managers.
constexpr KvMeVersion kGrefAttVersion4(1, 1, 0, 4);
constexpr KvMeVersion kGrefAttVersion5(1, 1, 0, 5);
// The version this module writes.
constexpr KvMeVersion kGrefImageVersion(2, 0, 0, 6);

// The named-object key of the master.
constexpr const char* kGrefMasterKey = "KVGREF_MASTER";

class KvGrefMaster : public KvDbObject {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvGrefMaster);

    // The image version and the geometry library's current version.
    KvGrefMaster();
    // Copies both versions (not the database object's own state).
    KvGrefMaster(const KvGrefMaster& other);
    KvGrefMaster& operator=(const KvGrefMaster&) = delete;
    ~KvGrefMaster() override;

    // The master filed under KVGREF_MASTER in the drawing's named-object dictionary; the null id
    // when there is none (or no drawing).
    static KvDbObjectId master(KvDbDatabase* database);
    // The existing master's id, or a new default master filed under KVGREF_MASTER (closed); the
    // null id when it cannot be filed.
    static KvDbObjectId make(KvDbDatabase* database);
    // kGrefNoMasterVersion without master; the image version when the master does not open for
    // read; else the master's stored data version.
    static KvMeVersion databaseVersion(KvDbDatabase* database);
    // The master's stored geometry-library version; KvGeLibVersion::kRelease0_95 when there is no
    // master or it does not open.
    static KvGeLibVersion gelibDatabaseVersion(KvDbDatabase* database);
    static KvMeVersion imageVersion() { return kGrefImageVersion; }

    // The stored values.
    KvMeVersion databaseVersion() const;
    KvGeLibVersion gelibDatabaseVersion() const;

    // Writing files the image version and the library's current version, whatever the object
    // holds; reading stores what it reads. Filer types 0, 1, 2, 4, 6 and 9 file the versions, 8
    // only the host's part; any other gives eFilerTypeNotHandled (53). A drawing file's master
    // of a build below 3 holds no geometry-library version: the one held stays.
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    // The master is not filed in DXF: eNotApplicable (2).
    Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;

protected:
    // The master cannot be erased: eCannotBeErasedByCaller (105).
    Korv::ErrorStatus subErase(bool erasing) override;

private:
    KvMeVersion mVersion;
    KvGeLibVersion mGeLibVersion;
};
