/*
 * Binds a picked line to a new KvDbLineRes, filtering the requested type only when it also has to
 * create the reference, and reads a start point from the last entity of a path.
 */
#include "kvrf_xpick_line.h"

#include "kvdb.h"
#include "kvdb_line_res.h"
#include "kvgref_opened.h"
#include "kvmegeomkinds.h"

#include <new>

namespace {

// The requested types a pick on a line can give.
bool servedOnLines(KvRfRefType type) {
    return type == kRfAny || type == kRfCurve || type == kRfLine;
}

} // namespace

KvMe::Status KvRfXPickLine::setRef(const KvRfPickObj& pick, KvRfGeom* geom) const {
    return KvDbLineRes::make(kvdbCurDwg(), DbRef__KvDbEntity(pick.entity()), geom);
}

KvMe::Status KvRfXPickLine::setRef(const KvRfPickObj&, const KvRfPickObj&, KvRfRefType&,
                                   KvRfGeom*&) const {
    return KvMe::eNotSupported;
}

KvMe::Status KvRfXPickLine::setRef(const KvRfPickObj& pick, KvRfRefType& type,
                                   KvRfGeom*& geom) const {
    // Refused before anything is allocated or type is written, so there is nothing to undo.
    if (!servedOnLines(pick.refType())) {
        geom = nullptr;
        return KvMe::eWrongKind;
    }
    type = kRfLine;
    // The nothrow form turns a failed allocation into a null geom and a status instead of an
    // exception; type already says kRfLine by then.
    geom = new (std::nothrow) KvRfLine;
    if (!geom)
        return KvMe::eOutOfMemory;
    return KvDbLineRes::make(kvdbCurDwg(), DbRef__KvDbEntity(pick.entity()), geom);
}

KvMe::Status KvRfXPickLine::getPointOnEntity(const KvDbFullSubentPath& path,
                                             KvGePoint3d& point) const {
    const KvDbObjectIdArray& ids = path.objectIds();
    if (ids.length() == 0)
        return KvMe::eFailure;
    // With the ids [insert, line] the length is 2 and id 1, the line, is opened.
    KvGrefOpened<KvDbEntity> entity(ids[ids.length() - 1]);
    if (!entity)
        return KvMe::eFailure;
    const KvDbLine* line = KvDbLine::cast(entity.get());
    if (!line)
        return KvMe::eWrongKind;
    point = line->startPoint();
    return KvMe::eOk;
}
