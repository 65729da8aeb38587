// The resolver of a host line: the line's two end points, seen through the block references of
// its adjuster, and written back unchanged.
#pragma once

#include "kvdb_wire_curve_res.h"
#include "kvgeline.h"

class KvDbLineRes : public KvDbWireCurveRes {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvDbLineRes);
    // Empty, for reading a drawing: no target, adjuster or snapshot.
    KvDbLineRes() = default;

    // A new resolver of the line, added to the drawing and bound to geom. eOutOfMemory when it
    // cannot be made, else the status of KvRfResUtil::addResolverToDatabase.
    static KvMe::Status make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                             KvRfGeom* geom);

    // The end points, transformed by the adjuster's transform when there is an adjuster.
    // eInvalidInput when the target is not a line; the target's or adjuster's failure
    // (eTargetDeleted for an erased line). The object and context are not used; the points are
    // left as they were on failure.
    KvMe::Status endPoints(KvGePoint3d& start, KvGePoint3d& end, const KvDbObject* object,
                           KvRfContext* context) override;
    // A new line snapshot of the end points as endPoints gives them.
    KvMe::Status getCurrentState(KvRfStateObj*& state) const override;
    // The unbounded line through the end points.
    virtual KvMe::Status lineAr(KvGeLine3d& line, KvRfContext* context);

    // A new segment from start to end, the caller's; null on failure, eOutOfMemory when it
    // cannot be made.
    KvMe::Status geomObject(KvGeEntity3d*& geometry, KvRfContext* context) override;
    // Writes a line segment (or an external curve the solid-reference library takes for one)
    // into the line, without the adjuster's transform, then updates the snapshot (a change is
    // marked). eFailure for other geometry, eInvalidInput when the target is not a line.
    KvMe::Status setGeometry(const KvGeEntity3d& geometry, KvRfContext* context) override;

protected:
    // A resolver of the entity with a first snapshot of it (none when it does not read).
    explicit KvDbLineRes(const DbRef__KvDbEntity& entity);

private:
    KvMe::Status readPoints(KvGePoint3d& start, KvGePoint3d& end) const;
};
