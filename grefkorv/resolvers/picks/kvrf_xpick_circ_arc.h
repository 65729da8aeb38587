// The pick protocol of host arcs and circles: a pick becomes a circular-arc reference bound to a
// new arc and circle resolver in the current drawing.
#pragma once

#include "kvmegeomprotocol.h"

class KvRfXPickCircArc : public KvRfXPick {
public:
    // A new arc and circle resolver of the picked entity, bound to geom (the requested type
    // plays no part); the status of KvDbCircArcRes::make.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfGeom* geom) const override;
    // Not served: KvMe::eNotSupported, type and geom untouched.
    KvMe::Status setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2, KvRfRefType& type,
                        KvRfGeom*& geom) const override;
    // A new circular-arc reference (kRfArc), the caller's whatever the status, bound to a new
    // resolver; for any reference, a curve or an arc (KvMe::eWrongKind, geom null, otherwise).
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type, KvRfGeom*& geom) const override;
    // The start point of the circle or arc the path's last id names. KvMe::eFailure for a path
    // without ids or an entity that does not open, KvMe::eWrongKind (point untouched) for another
    // class.
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath& path,
                                  KvGePoint3d& point) const override;
};
