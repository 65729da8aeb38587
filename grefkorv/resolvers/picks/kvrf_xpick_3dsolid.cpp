#include "kvrf_xpick_3dsolid.h"

#include "kvdb.h"
#include "kvdb_sol_curve_res.h"
#include "kvdb_sol_surf_res.h"
#include "kvgref_opened.h"
#include "kvgref_solid_lib.h"
#include "kvmegeomkinds.h"
#include "kvmerfutil.h"
#include "kvrf_res_util.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// What every maker works on: the picked entity and the pick.
struct Picked {
    DbRef__KvDbEntity entity;
    const KvRfPickObj& pick;
    // The reference the makers bind: the caller's, or one they create (owned then).
    KvRfGeom*& geom;
    bool created = false;
};

// Entity check: the picked entity opens (eFailure) and is a solid, body or region (eWrongKind).
KvMe::Status checkEntity(const KvRfPickObj& pick, DbRef__KvDbEntity& entity) {
    DbRef ref(pick.entity());
    KvDbObject* obj = ref.object();
    if (!obj)
        return KvMe::eFailure;
    if (!KvDb3dSolid::cast(obj) && !KvDbBody::cast(obj) && !KvDbRegion::cast(obj))
        return KvMe::eWrongKind;
    entity = DbRef__KvDbEntity(ref.objectId());
    return KvMe::eOk;
}

// The pick's path with the entity's id when it holds none.
KvDbFullSubentPath pathOf(const KvRfPickObj& pick, KvDbObjectId entity) {
    if (pick.path().objectIds().length() != 0)
        return pick.path();
    return KvDbFullSubentPath(entity, pick.path().subentId());
}

// The first graphics marker the entity draws the pick's subentity with; 0 when it gives none.
long markerOf(const KvDbEntity* entity, const KvRfPickObj& pick) {
    KvDbIntPtrArray markers;
    if (entity->getGsMarkersAtSubentPath(pathOf(pick, entity->objectId()), markers) != Korv::eOk ||
        markers.length() == 0)
        return 0;
    return static_cast<long>(markers[0]);
}

// The paths of the subentities of the type at the pick's graphics marker.
KvMe::Status pathsAtMarker(const DbRef__KvDbEntity& ref, const KvRfPickObj& pick,
                           KvDb::SubentType type, std::vector<KvDbFullSubentPath>& out) {
    KvGrefOpened<KvDbEntity> entity(ref.objectId());
    if (!entity)
        return KvMe::eFailure;
    int count = 0;
    KvDbFullSubentPath* paths = nullptr;
    Korv::ErrorStatus es = entity->getSubentPathsAtGsMarker(
        type, markerOf(entity.get(), pick), pick.pickPoint(), pick.transform(), count, paths);
    std::unique_ptr<KvDbFullSubentPath[]> owned(paths);
    if (es != Korv::eOk)
        return static_cast<KvMe::Status>(es);
    out.assign(paths, paths + count);
    return KvMe::eOk;
}

// Whether the subentity comes as a region (a planar face). The subentity's failure is returned.
KvMe::Status isPlanar(const DbRef__KvDbEntity& ref, const KvDbFullSubentPath& path, bool& planar) {
    KvDbEntity* made = nullptr;
    KvMe::Status st = KvRfResUtil::getSubentPtr(ref, path.subentId(), made);
    std::unique_ptr<KvDbEntity> subent(made);
    if (st != KvMe::eOk)
        return st;
    planar = KvDbRegion::cast(subent.get()) != nullptr;
    return KvMe::eOk;
}

// A reference of the kind in geom when it holds none.
template <class Kind> KvMe::Status ensureReference(Picked& p) {
    if (p.geom)
        return KvMe::eOk;
    p.geom = new (std::nothrow) Kind;
    if (!p.geom)
        return KvMe::eOutOfMemory;
    p.created = true;
    return KvMe::eOk;
}

KvMe::Status makePlane(Picked& p, KvRfRefType& type, const KvDbFullSubentPath& face) {
    type = kRfPlane;
    if (KvMe::Status st = ensureReference<KvRfPlane>(p))
        return st;
    return KvDbSolPlaneRes::make(kvdbCurDwg(), p.entity, face, p.geom);
}

KvMe::Status planarFaceMaker(Picked& p, KvRfRefType& type) {
    const KvDbSubentId& id = p.pick.path().subentId();
    if (id.type() == KvDb::kFaceSubentType) {
        bool planar = false;
        if (KvMe::Status st = isPlanar(p.entity, p.pick.path(), planar))
            return st;
        if (!planar)
            return KvMe::eWrongKind;
        return makePlane(p, type, pathOf(p.pick, p.entity.objectId()));
    }
    if (id.type() != KvDb::kEdgeSubentType)
        return KvMe::eWrongKind;
    std::vector<KvDbFullSubentPath> faces;
    if (KvMe::Status st = pathsAtMarker(p.entity, p.pick, KvDb::kFaceSubentType, faces))
        return st;
    int planarCount = 0;
    KvDbFullSubentPath found;
    for (const KvDbFullSubentPath& face : faces) {
        bool planar = false;
        if (KvMe::Status st = isPlanar(p.entity, face, planar))
            return st;
        if (planar) {
            ++planarCount;
            found = face;
        }
    }
    if (planarCount == 0)
        return KvMe::eWrongKind;
    if (planarCount > 1)
        return KvMe::eManyPlanarFaces;
    return makePlane(p, type, found);
}

// The library's face maker; with kindTest the kind made must be the one asked for (any surface
// for kRfSurface).
KvMe::Status surfaceMaker(Picked& p, KvRfRefType& type, bool kindTest) {
    KvRfGeom* before = p.geom;
    KvRfRefType made = kRfAny;
    KvMe::Status st = KvGrefSolid::createSurfRef(p.entity, p.pick, made, p.geom);
    if (p.geom != before)
        p.created = true;
    if (st != KvMe::eOk)
        return st;
    type = made;
    const KvRfRefType asked = p.pick.refType();
    if (!kindTest || asked == kRfSurface || made == asked)
        return KvMe::eOk;
    // Another kind than asked for: the resolver just bound is erased and taken off the reference.
    if (p.geom)
        p.geom->removeResolver();
    if (p.created) {
        delete p.geom;
        p.geom = nullptr;
        p.created = false;
    }
    return KvMe::eNotBuilt;
}

template <class Kind, class Res>
KvMe::Status makeEdge(Picked& p, KvRfRefType& type, KvRfRefType kind,
                      const KvDbFullSubentPath& edge) {
    type = kind;
    if (KvMe::Status st = ensureReference<Kind>(p))
        return st;
    return Res::make(kvdbCurDwg(), p.entity, edge, p.geom);
}

KvMe::Status edgeMaker(Picked& p, KvRfRefType& type) {
    std::vector<KvDbFullSubentPath> edges;
    if (KvMe::Status st = pathsAtMarker(p.entity, p.pick, KvDb::kEdgeSubentType, edges))
        return st;
    if (edges.size() != 1)
        return KvMe::eInvalidInput;
    const KvDbFullSubentPath& edge = edges.front();
    KvDbEntity* made = nullptr;
    KvMe::Status st = KvRfResUtil::getSubentPtr(p.entity, edge.subentId(), made);
    std::unique_ptr<KvDbEntity> curve(made);
    if (st != KvMe::eOk)
        return st;
    if (!curve)
        return KvMe::eNotOnSolids;
    if (KvDbLine::cast(curve.get()))
        return makeEdge<KvRfLine, KvDbSolLinEdgRes>(p, type, kRfLine, edge);
    if (KvDbCircle::cast(curve.get()) || KvDbArc::cast(curve.get()))
        return makeEdge<KvRfCircArc, KvDbSolCircArcRes>(p, type, kRfArc, edge);
    if (KvDbEllipse::cast(curve.get()))
        return makeEdge<KvRfEllipse, KvDbSolEllipEdgeRes>(p, type, kRfEllipse, edge);
    if (KvDbSpline::cast(curve.get()))
        return makeEdge<KvRfSplineCrv, KvDbSolSplineEdgeRes>(p, type, kRfSplineCurve, edge);
    return KvMe::eNotOnSolids;
}

// A reference a maker that failed created is dropped before the next maker tries.
void dropCreated(Picked& p) {
    if (!p.created)
        return;
    if (p.geom)
        p.geom->removeResolver();
    delete p.geom;
    p.geom = nullptr;
    p.created = false;
}

KvMe::Status dispatch(Picked& p, KvRfRefType& type) {
    const unsigned asked = static_cast<unsigned>(p.pick.refType());
    switch (asked) {
    case kRfAny: {
        KvMe::Status st = planarFaceMaker(p, type);
        if (st == KvMe::eOk || st == KvMe::eManyPlanarFaces)
            return st;
        dropCreated(p);
        if (surfaceMaker(p, type, false) == KvMe::eOk)
            return KvMe::eOk;
        dropCreated(p);
        if (edgeMaker(p, type) == KvMe::eOk)
            return KvMe::eOk;
        dropCreated(p);
        return KvMe::eWrongKind;
    }
    case kRfCurve:
    case kRfLine:
    case kRfArc:
    case kRfEllipse:
    case kRfSplineCurve:
        return edgeMaker(p, type);
    case kRfPoint:
        return KvMe::eNotOnSolids;
    case kRfSurface:
    case kRfSphere:
    case kRfCone:
    case kRfCylinder:
    case kRfTorus:
    case kRfSplineSurface:
        return surfaceMaker(p, type, true);
    case kRfPlane:
        return planarFaceMaker(p, type);
    default:
        return KvMe::eWrongKind;
    }
}

} // namespace

KvMe::Status KvRfXPick3dSolid::setRef(const KvRfPickObj& pick, KvRfGeom* geom) const {
    if (!geom)
        return KvMe::eInvalidInput;
    DbRef__KvDbEntity entity;
    if (KvMe::Status st = checkEntity(pick, entity))
        return st;
    KvRfGeom* held = geom;
    Picked p{entity, pick, held};
    KvRfRefType type = kRfAny;
    return dispatch(p, type);
}

KvMe::Status KvRfXPick3dSolid::setRef(const KvRfPickObj& pick, KvRfRefType& type,
                                      KvRfGeom*& geom) const {
    DbRef__KvDbEntity entity;
    if (KvMe::Status st = checkEntity(pick, entity))
        return st;
    geom = nullptr;
    Picked p{entity, pick, geom};
    return dispatch(p, type);
}

KvMe::Status KvRfXPick3dSolid::setRef(const KvRfPickObj& pick, const KvRfPickObj& pick2,
                                      KvRfRefType& type, KvRfGeom*& geom) const {
    if (!pick.entity().isEqualTo(pick2.entity()))
        return KvMe::eWrongKind;
    DbRef__KvDbEntity entity;
    if (KvMe::Status st = checkEntity(pick, entity))
        return st;
    geom = nullptr;
    if (pick.refType() != kRfAny && pick.refType() != kRfPlane)
        return KvMe::eWrongKind;
    std::vector<KvDbFullSubentPath> first, second;
    if (KvMe::Status st = pathsAtMarker(entity, pick, KvDb::kFaceSubentType, first))
        return st;
    if (KvMe::Status st = pathsAtMarker(entity, pick2, KvDb::kFaceSubentType, second))
        return st;
    const KvDbFullSubentPath* common = nullptr;
    for (auto a = first.rbegin(); a != first.rend() && !common; ++a)
        for (auto b = second.rbegin(); b != second.rend(); ++b)
            if (*a == *b) {
                common = &*a;
                break;
            }
    if (!common)
        return KvMe::eWrongKind;
    bool planar = false;
    if (KvMe::Status st = isPlanar(entity, *common, planar))
        return st;
    if (!planar)
        return KvMe::eWrongKind;
    Picked p{entity, pick, geom};
    return makePlane(p, type, *common);
}

KvMe::Status KvRfXPick3dSolid::getPointOnEntity(const KvDbFullSubentPath& path,
                                                KvGePoint3d& point) const {
    return RfUtil::getPointOnAcisEntity(path, point);
}
