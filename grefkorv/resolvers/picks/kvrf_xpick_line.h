// The pick protocol of host lines: a pick on a line becomes a line reference bound to a new line
// resolver in the current drawing.
#pragma once

#include "kvmegeomprotocol.h"

class KvRfXPickLine : public KvRfXPick {
public:
    // A new line resolver of the picked entity in the current drawing, bound to geom (the
    // requested type plays no part); the status of KvDbLineRes::make.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfGeom* geom) const override;
    // Not served on lines: KvMe::eNotSupported, type and geom untouched.
    KvMe::Status setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2, KvRfRefType& type,
                        KvRfGeom*& geom) const override;
    // A new line reference (type kRfLine), the caller's whatever the status, bound to a new line
    // resolver; the status of KvDbLineRes::make, KvMe::eOutOfMemory (geom null) when the
    // reference cannot be made. A line gives only what was asked for as any reference, a curve
    // or a line: other requested types get KvMe::eWrongKind with geom null and type untouched.
    KvMe::Status setRef(const KvRfPickObj& pick, KvRfRefType& type, KvRfGeom*& geom) const override;
    // The start point of the line the path's last id names (ids before it are the block
    // references it lies in; the point is in the line's own block). KvMe::eFailure for a path
    // without ids or an entity that does not open, KvMe::eWrongKind (point untouched) for an
    // entity that is not a line.
    KvMe::Status getPointOnEntity(const KvDbFullSubentPath& path,
                                  KvGePoint3d& point) const override;
};
