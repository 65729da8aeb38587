// The engine's own pick protocol of block references: a pick on an entity seen through block
// references goes to the pick protocol of the innermost entity's class, and the reference it
// makes is placed through the pick's insert path by a block-insert adjuster.
#pragma once

#include "kvmegeomprotocol.h"

class KvRfXPickInsert : public KvRfXPick {
public:
    // The engine's one object, attached to KvDbBlockReference (again, when the class was made
    // anew since). The engine does it when it loads and at kvmesim::reset().
    static void attach();
    static const KvRfXPickInsert* instance();

    // The entity's protocol re-points the reference; its resolver is then placed through the
    // pick's inserts.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfGeom* geom) const override;
    // The entity's protocol's two-pick form, the new reference placed as above.
    KvMe::Status setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2, KvRfRefType& type,
                        KvRfGeom*& geom) const override;
    // The entity's protocol makes the reference and its resolver (geom is the caller's whatever
    // the status); the resolver takes the adjuster of the pick's inserts (innermost first) and
    // its snapshot is refreshed through them. eWrongKind for a pick without inserts or of a block
    // reference itself, eInvalidInput for inserts that do not lead down to the entity,
    // eNoPickProtocol when the entity's class has none; a failure to place the resolver removes
    // it and is returned.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type, KvRfGeom*& geom) const override;
    // The point the innermost entity's protocol gives for the path, in the entity's own block
    // (callers place it through the path's block references). eFailure for a path without ids or
    // an entity that does not open, eNoPickProtocol without protocol.
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath& path,
                                  KvGePoint3d& point) const override;
};
