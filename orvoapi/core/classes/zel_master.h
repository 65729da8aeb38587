// The per-drawing stamp: the data version of the module that last wrote the drawing, kept in the
// named-object dictionary under "ZEL_MASTER".
#pragma once

#include "kvdbobj.h"
#include "zel_rxclass.h"

#include <cstdint>

class KvDbDatabase;

struct ZelVersion {
    uint8_t major;
    uint8_t minor;
    uint8_t patch;
    uint16_t build;
    bool operator==(const ZelVersion& o) const {
        return major == o.major && minor == o.minor && patch == o.patch && build == o.build;
    }
};

// The module's own version, 1.0.0 build 1.
extern const ZelVersion kZelImageVersion;

#define ZEL_MASTER_KEY "ZEL_MASTER"

class ZelMaster : public KvDbObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelMaster);

    // A stamp with the image version.
    ZelMaster();
    ~ZelMaster() override;

    // The stamp's id in the drawing, or the null id.
    static KvDbObjectId master(KvDbDatabase* db);
    // The stamp's id, made (and closed) when the drawing has none; the null id when it cannot be
    // filed, the new stamp deleted then.
    static KvDbObjectId make(KvDbDatabase* db);
    // The drawing's stamp, or the image version when it has none or it does not open.
    static ZelVersion databaseVersion(KvDbDatabase* db);

    ZelVersion version() const;

    // Filed for drawing files, copies, undo, id translation and clones; a purge files nothing and
    // gives the filer's status; bag, page and id filers (and types the host has no name for) are
    // refused with eFilerTypeNotHandled. Writing always writes the image version.
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    // Not filed in DXF: eNotApplicable.
    Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

protected:
    // A stamp is never erased: eCannotBeErasedByCaller.
    Korv::ErrorStatus subErase(bool erasing) override;

private:
    ZelVersion mVersion;
};
