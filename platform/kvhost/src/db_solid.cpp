// Solids, bodies and regions: their modeller body, subentities, change counter and markers.
#include "db_internal.h"
#include "kvbr.h"

#include <cmath>

KVDB_DEFINE_CONCRETE(KvDb3dSolid, KvDbEntity, "3DSOLID")
KVDB_DEFINE_CONCRETE(KvDbBody, KvDbEntity, "BODY")
KVDB_DEFINE_CONCRETE(KvDbRegion, KvDbEntity, "REGION")

Korv::ErrorStatus KvDbExtents::set(const KvGePoint3d& min, const KvGePoint3d& max) {
    if (min.x > max.x || min.y > max.y || min.z > max.z)
        return Korv::eInvalidExtents;
    mMin = min;
    mMax = max;
    mEmpty = false;
    return Korv::eOk;
}

void KvDbExtents::addPoint(const KvGePoint3d& p) {
    if (mEmpty) {
        mMin = mMax = p;
        mEmpty = false;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        mMin[i] = std::min(mMin[i], p[i]);
        mMax[i] = std::max(mMax[i], p[i]);
    }
}

KvDbMarkedEntity::KvDbMarkedEntity() = default;
KvDbMarkedEntity::~KvDbMarkedEntity() = default;

const BODY* KvDbMarkedEntity::body() const {
    assertReadEnabled();
    return mBody.get();
}

Korv::ErrorStatus KvDbMarkedEntity::setBody(BODY* body) {
    std::unique_ptr<BODY> owned(body);
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (body) {
        bool region = isKindOf(KvDbRegion::desc());
        bool solid = body->isSolid();
        if ((region && solid) || (isKindOf(KvDb3dSolid::desc()) && !solid))
            return Korv::eIllegalEntityType;
    }
    mBody = std::move(owned);
    ++mChanges;
    return Korv::eOk;
}

uint32_t KvDbMarkedEntity::numChanges() const {
    assertReadEnabled();
    return mChanges;
}

ENTITY* KvDbMarkedEntity::internalSubentPtr(const KvDbSubentId& id) const {
    assertReadEnabled();
    if (!mBody)
        return nullptr;
    int i = static_cast<int>(id.index());
    if (i != id.index())
        return nullptr;
    switch (id.type()) {
    case KvDb::kFaceSubentType:
        return mBody->face(i);
    case KvDb::kEdgeSubentType:
        return mBody->edge(i);
    case KvDb::kVertexSubentType:
        return mBody->vertex(i);
    default:
        return nullptr;
    }
}

KvDbSubentId KvDbMarkedEntity::internalSubentId(const ENTITY* entity) const {
    assertReadEnabled();
    if (!mBody || !entity || entity->body() != mBody.get())
        return KvDbSubentId();
    switch (entity->kind()) {
    case ENTITY::kFace:
        return {KvDb::kFaceSubentType, entity->index()};
    case ENTITY::kEdge:
        return {KvDb::kEdgeSubentType, entity->index()};
    case ENTITY::kVertex:
        return {KvDb::kVertexSubentType, entity->index()};
    default:
        return KvDbSubentId();
    }
}

KvDbEntity* KvDbMarkedEntity::subentPtr(const KvDbFullSubentPath& path) const {
    ENTITY* e = internalSubentPtr(path.subentId());
    if (!e)
        return nullptr;
    std::unique_ptr<KvDbEntity> out;
    if (e->kind() == ENTITY::kVertex) {
        out = std::make_unique<KvDbPoint>(static_cast<VERTEX*>(e)->position());
    } else if (e->kind() == ENTITY::kEdge) {
        auto* edge = static_cast<EDGE*>(e);
        KvGeLineSeg3d seg;
        KvGeCircArc3d arc;
        KvGeEllipArc3d ell;
        KvGeNurbCurve3d nurb;
        if (edge->lineSeg(seg)) {
            out = std::make_unique<KvDbLine>(seg.startPoint(), seg.endPoint());
        } else if (edge->circArc(arc)) {
            if (arc.isClosed()) {
                out = std::make_unique<KvDbCircle>(arc.center(), arc.normal(), arc.radius());
            } else {
                // The arc's angles are taken from the entity system of the normal.
                KvGeVector3d x, y, z;
                kvgeArbitraryAxes(arc.normal(), x, y, z);
                double shift = x.angleTo(arc.refVec(), arc.normal());
                out = std::make_unique<KvDbArc>(arc.center(), arc.normal(), arc.radius(),
                                                arc.startAng() + shift, arc.endAng() + shift);
            }
        } else if (edge->ellipArc(ell)) {
            auto e2 = std::make_unique<KvDbEllipse>();
            if (e2->set(ell.center(), ell.normal(), ell.majorAxis() * ell.majorRadius(),
                        ell.minorRadius() / ell.majorRadius(), ell.startAng(),
                        ell.endAng()) == Korv::eOk)
                out = std::move(e2);
        } else if (edge->nurbCurve(nurb)) {
            auto sp = std::make_unique<KvDbSpline>();
            if (sp->setNurbsData(nurb.degree(), nurb.isRational(),
                                 nurb.startPoint().isEqualTo(nurb.endPoint()), false,
                                 nurb.controlPoints(), nurb.knots().asVector(),
                                 nurb.weights()) == Korv::eOk)
                out = std::move(sp);
        }
    } else if (e->kind() == ENTITY::kFace) {
        auto* face = static_cast<FACE*>(e);
        std::unique_ptr<KvDbMarkedEntity> sheet;
        if (face->surfaceKind() == KvBrSurfaceKind::kPlane)
            sheet = std::make_unique<KvDbRegion>();
        else
            sheet = std::make_unique<KvDbBody>();
        if (sheet->setBody(kvbr::faceBody(*face)) != Korv::eOk)
            return nullptr;
        out = std::move(sheet);
    }
    if (out)
        KvDbAccess::layerOf(out.get()) = layerId();
    return out.release();
}

Korv::ErrorStatus KvDbMarkedEntity::getGeomExtents(KvDbExtents& extents) const {
    assertReadEnabled();
    KvGePoint3d lo, hi;
    if (!mBody || !mBody->extents(lo, hi))
        return Korv::eInvalidExtents;
    return extents.set(lo, hi);
}

Korv::ErrorStatus KvDbMarkedEntity::addSubentAtMarker(long gsMark, const KvDbSubentId& subent) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    mMarkers.emplace(gsMark, subent);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbMarkedEntity::getSubentPathsAtGsMarker(KvDb::SubentType type, long gsMark,
                                                             const KvGePoint3d&,
                                                             const KvGeMatrix3d&, int& numPaths,
                                                             KvDbFullSubentPath*& subentPaths,
                                                             int numInserts, KvDbObjectId*) const {
    assertReadEnabled();
    numPaths = 0;
    subentPaths = nullptr;
    if (numInserts > 0)
        return Korv::eNotImplementedYet;
    std::vector<KvDbSubentId> found;
    auto range = mMarkers.equal_range(gsMark);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.type() == type)
            found.push_back(it->second);
    if (found.empty())
        return Korv::eInvalidInput;
    subentPaths = new KvDbFullSubentPath[found.size()];
    for (size_t i = 0; i < found.size(); ++i)
        subentPaths[i] = KvDbFullSubentPath(objectId(), found[i]);
    numPaths = static_cast<int>(found.size());
    return Korv::eOk;
}
