// The resolvers of whole host curve entities (lines, arcs and circles, ellipses, splines,
// polylines): a target entity without subentity, whose current geometry each concrete class
// reads into a fresh snapshot.
#pragma once

#include "kvdb_geom_res.h"

class KvDbWireCurveRes : public KvDbCurveRes {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbWireCurveRes);

    // A new snapshot of the target's current geometry, the caller's.
    virtual KvMe::Status getCurrentState(KvRfStateObj*& state) const = 0;

    // Compares a fresh snapshot with the one held: when they differ the held one takes the new
    // geometry, and with quiet 0 changed is 1 and its changed flag is set. A resolver without
    // snapshot keeps the fresh one (a change unless quiet). The status of getCurrentState, or of
    // the held snapshot refusing the copy. The object, flag and context are not used.
    KvMe::Status updateState(int& changed, const KvDbObject* object, int flag, int quiet,
                             KvRfContext* context) override;
    // The target opens and is not erased, and the adjuster, when there is one, is valid with a
    // uniformly scaled orthogonal transform.
    KvMe::Status isValid(KvRfContext* context) override;
    // The target and one path naming the whole entity; flag 1.
    KvMe::Status getEntity(DbRef__KvDbEntity& entity, int& count, KvDbFullSubentPath*& paths,
                           int& flag) override;
    // Every wire resolver writes its geometry back: 1.
    KvMe::Status canSetGeometry(int& can) override;

    Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                bool isPrimary = true) const override;

protected:
    KvDbWireCurveRes() = default;
    explicit KvDbWireCurveRes(const DbRef__KvDbEntity& entity) : KvDbCurveRes(entity) {}

    // The target opened, not erased, and the adjuster's transform when there is an adjuster
    // (hasTransform then); the status of KvRfResUtil::isValidEntityAndAdjuster.
    KvMe::Status openTarget(KvDbEntity*& entity, KvGeMatrix3d& transform, bool& hasTransform) const;
};
