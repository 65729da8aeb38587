// The filter a solid resolver places between its solid and the client's reactor: every change of
// the solid reaches the filter, which passes a change on only when the resolver's own face or
// edge changed.
#pragma once

#include "kvdb_geom_res.h"
#include "kvmereactor.h"

class KvRfFilterReactor : public KvRfReactor {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfFilterReactor);
    // No resolver yet; active notification enabled.
    KvRfFilterReactor();
    ~KvRfFilterReactor() override = default;

    // Ignored while the object is erased, its erase state changed or undo restores it; else
    // referencedObjectChanged(getReference(), obj) on the filter itself.
    void modified(const KvDbObject* obj) override;
    // Nothing.
    void copied(const KvDbObject* obj, const KvDbObject* newObj) override;
    // The resolver compares its geometry: a failure passes referencedObjectDeleted to its
    // attached reactor, a change passes modified(obj), no change nothing.
    void referencedObjectChanged(KvRfGeom* reference, const KvDbObject* obj) override;
    // Passed to the resolver's attached reactor.
    void referencedObjectDeleted(KvRfGeom* reference, const KvDbObject* obj) override;

    void setResolver(KvDbObjectId resolver) { mResolver = DbRefOf<KvDbGeomRes>(resolver); }
    const DbRefOf<KvDbGeomRes>& resolver() const { return mResolver; }

private:
    DbRefOf<KvDbGeomRes> mResolver;
};
