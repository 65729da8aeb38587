// Pick handles and the key-pick protocol: ZelPickObj owns its ZelPickObjImp, which owns the
// engine's pick record; ZelXPick is the protocol a host entity class carries to make keys from
// picks and subentity paths.
#pragma once

#include "kvdbid.h"
#include "kvgepoint.h"
#include "kvrx.h"
#include "zel.h"
#include "zel_rxclass.h"

class KvRfPickObj;
class ZelObjectKey;

class ZelPickObjImp {
public:
    ZelPickObjImp() = default;
    // Owns its pick record: copies are forbidden, so no record is freed twice.
    ZelPickObjImp(const ZelPickObjImp&) = delete;
    ZelPickObjImp& operator=(const ZelPickObjImp&) = delete;
    // Deletes the pick record.
    virtual ~ZelPickObjImp();

    virtual Zel::KeyType getKeyType() const { return mKeyType; }
    virtual KvRfPickObj* getRfPickObj() const { return mpRfPickObj; }
    // Takes the record; the one it replaces is deleted (setting the same one again deletes
    // nothing).
    virtual void setRfPickObj(KvRfPickObj* record);
    virtual void setKeyType(Zel::KeyType type) { mKeyType = type; }

private:
    Zel::KeyType mKeyType = Zel::kObjectKey;
    KvRfPickObj* mpRfPickObj = nullptr;
};

class ZelPickObj {
public:
    ZelPickObj() = default;
    // Owns its implementation: copies are forbidden, so none is freed twice.
    ZelPickObj(const ZelPickObj&) = delete;
    ZelPickObj& operator=(const ZelPickObj&) = delete;
    ~ZelPickObj();

    ZelPickObjImp* imp() const { return mpImp; }
    // Takes the implementation; the one it replaces is deleted (the same one again deletes
    // nothing).
    void setImp(ZelPickObjImp* imp);

private:
    ZelPickObjImp* mpImp = nullptr;
};

// The key-pick protocol, without data.
class ZelXPick : public KvRxObject {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelXPick);

    ZelXPick() = default;
    ZelXPick(const ZelXPick&) = default;
    ZelXPick& operator=(const ZelXPick&) = default;
    ~ZelXPick() override = default;

    // A key of the type (or the type found) for the object named by the path's last id.
    virtual Zel::Status getKeyFromPath(const KvDbFullSubentPath& path, Zel::KeyType& type,
                                       ZelObjectKey*& key, int make,
                                       const KvGePoint3d* point) const = 0;
    // The base supports none: eNoImplementation.
    virtual Zel::Status setKey(const ZelPickObj& pick, ZelObjectKey* key) const;
    virtual Zel::Status getKeyFromPick(const ZelPickObj& pick, Zel::KeyType& type,
                                       ZelObjectKey*& key) const = 0;
};
