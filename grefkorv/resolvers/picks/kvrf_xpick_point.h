// The pick protocol of host points: a pick becomes a point reference bound to a new point
// resolver in the current drawing.
#pragma once

#include "kvmegeomprotocol.h"

class KvRfXPickPoint : public KvRfXPick {
public:
    // A new point resolver of the picked entity, bound to geom (the requested type plays no
    // part); the status of KvDbPointRes::make.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfGeom* geom) const override;
    // Not served: KvMe::eNotSupported, type and geom untouched.
    KvMe::Status setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2, KvRfRefType& type,
                        KvRfGeom*& geom) const override;
    // A new point reference (kRfPoint), the caller's whatever the status, bound to a new point
    // resolver; for any reference or a point (KvMe::eWrongKind, geom null, otherwise).
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type, KvRfGeom*& geom) const override;
    // The position of the point the path's last id names. KvMe::eFailure for a path without ids
    // or an entity that does not open, KvMe::eWrongKind (point untouched) for another class.
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath& path,
                                  KvGePoint3d& point) const override;
};
