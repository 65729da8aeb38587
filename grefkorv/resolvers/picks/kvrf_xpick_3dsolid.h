// The pick protocol of solids, bodies and regions: a pick on a face or edge becomes a reference
// of the kind asked for (a plane, another surface through the solid-reference library, or the
// edge's curve), bound to a new face or edge resolver in the current drawing.
#pragma once

#include "kvmegeomprotocol.h"

class KvRfXPick3dSolid : public KvRfXPick {
public:
    // Re-points geom at the pick (nothing is created); KvMe::eInvalidInput for a null geom.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfGeom* geom) const override;
    // The plane of the face both edge picks bound. KvMe::eWrongKind for picks on different
    // entities, a first pick asking for neither any kind nor a plane, no common face or one that
    // is not planar.
    KvMe::Status setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2, KvRfRefType& type,
                        KvRfGeom*& geom) const override;
    // A new reference of the kind the pick asks for, the caller's: a plane for a planar face or
    // the one planar face at an edge (KvMe::eManyPlanarFaces for several), another surface
    // through the library (KvMe::eNotBuilt, nothing left, when it made another kind than asked
    // for), or the edge's own kind of curve. KvMe::eNotOnSolids for a point.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type, KvRfGeom*& geom) const override;
    // The engine front's point on the subentity of the path.
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath& path,
                                  KvGePoint3d& point) const override;
};
