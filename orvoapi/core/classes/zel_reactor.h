// The reactors the geometry-key functions attach to a key's engine reference: they pass the
// engine's change and erase notices on to a client's callbacks with the key. A reactor does not
// own its key; the reference owns the reactor until zelDisableActiveNotification deletes it.
#pragma once

#include "kvdbid.h"
#include "kvmereactor.h"
#include "zel_rxclass.h"

class ZelGeomKey;
class ZelObjectKey;

class ZelReactor : public KvRfReactor {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelReactor);

    using Callback = void (*)(ZelObjectKey*);

    ZelReactor(ZelGeomKey* key, Callback onChange, Callback onErase)
        : mpKey(key), mOnChange(onChange), mOnErase(onErase) {}
    ZelReactor(const ZelReactor&) = delete;
    ZelReactor& operator=(const ZelReactor&) = delete;
    ~ZelReactor() override = default;

    ZelGeomKey* key() const { return mpKey; }

    // Nothing.
    void copied(const KvDbObject* obj, const KvDbObject* newObj) override;
    // onChange with the key, when there is one.
    void referencedObjectChanged(KvRfGeom* reference, const KvDbObject* obj) override;
    // onErase with the key, when there is one.
    void referencedObjectDeleted(KvRfGeom* reference, const KvDbObject* obj) override;

private:
    ZelGeomKey* mpKey;
    Callback mOnChange;
    Callback mOnErase;
};

// The same with an object id handed to both callbacks after the key.
class ZelReactor2 : public KvRfReactor {
public:
    ZEL_RX_DECLARE_MEMBERS(ZelReactor2);

    using Callback = void (*)(ZelObjectKey*, KvDbObjectId);

    ZelReactor2(ZelGeomKey* key, Callback onChange, Callback onErase, KvDbObjectId id)
        : mpKey(key), mOnChange(onChange), mOnErase(onErase), mId(id) {}
    ZelReactor2(const ZelReactor2&) = delete;
    ZelReactor2& operator=(const ZelReactor2&) = delete;
    ~ZelReactor2() override = default;

    ZelGeomKey* key() const { return mpKey; }
    KvDbObjectId id() const { return mId; }

    void copied(const KvDbObject* obj, const KvDbObject* newObj) override;
    void referencedObjectChanged(KvRfGeom* reference, const KvDbObject* obj) override;
    void referencedObjectDeleted(KvRfGeom* reference, const KvDbObject* obj) override;

private:
    ZelGeomKey* mpKey;
    Callback mOnChange;
    Callback mOnErase;
    KvDbObjectId mId;
};

ZEL_RX_DECLARE_FUNCTIONS(ZelReactor);
ZEL_RX_DECLARE_FUNCTIONS(ZelReactor2);
