// The resolver of a host point: its position, seen through the block references of its
// adjuster, and new positions written back.
#pragma once

#include "kvdb_geom_res.h"

class KvDbPointRes : public KvDbGeomRes {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbPointRes);
    // Empty, for reading a drawing: no target, adjuster or snapshot.
    KvDbPointRes() = default;

    // A new resolver of the point, added to the drawing and bound to geom. eOutOfMemory when it
    // cannot be made, else the status of KvRfResUtil::addResolverToDatabase.
    static KvMe::Status make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                             KvRfGeom* geom);

    // The position, transformed by the adjuster's transform when there is an adjuster.
    // eInvalidInput when the target is not a point; the target's or adjuster's failure.
    virtual KvMe::Status pointAr(KvGePoint3d& point, KvRfContext* context) const;
    // A new point snapshot of the position as pointAr gives it.
    virtual KvMe::Status getCurrentState(KvRfStateObj*& state) const;

    // As the wire resolvers: a fresh snapshot compared with the one held.
    KvMe::Status updateState(int& changed, const KvDbObject* object, int flag, int quiet,
                             KvRfContext* context) override;
    // The target and one path naming the whole point; flag 1.
    KvMe::Status getEntity(DbRef__KvDbEntity& entity, int& count, KvDbFullSubentPath*& paths,
                           int& flag) override;
    // A new position, the caller's; null on failure, eOutOfMemory when it cannot be made.
    KvMe::Status geomObject(KvGeEntity3d*& geometry, KvRfContext* context) override;
    // Moves the point to a position (eWrongKind for other geometry), without the adjuster's
    // transform, then updates the snapshot. eFailure when the target is missing or not a point.
    KvMe::Status setGeometry(const KvGeEntity3d& geometry, KvRfContext* context) override;
    KvMe::Status canSetGeometry(int& can) override;

    Korv::ErrorStatus deepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& map,
                                bool isPrimary = true) const override;

protected:
    // A resolver of the entity with a snapshot at the origin: the first state update sees a
    // change unless the point is there.
    explicit KvDbPointRes(const DbRef__KvDbEntity& entity);
};
