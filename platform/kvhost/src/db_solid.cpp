// Solids, bodies and regions: their modeller body, subentities, change counter and markers.
#include "db_internal.h"
#include "kvbr.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

KVDB_DEFINE_CONCRETE(KvDb3dSolid, KvDbEntity, "3DSOLID")
KVDB_DEFINE_CONCRETE(KvDbBody, KvDbEntity, "BODY")
KVDB_DEFINE_CONCRETE(KvDbRegion, KvDbEntity, "REGION")

Korv::ErrorStatus KvDbExtents::set(const KvGePoint3d& min, const KvGePoint3d& max) {
    // Checked before anything is assigned, so a refused pair leaves the old box as it was. Equal
    // coordinates pass, which a flat region needs: its box can have min.z == max.z.
    if (min.x > max.x || min.y > max.y || min.z > max.z)
        return Korv::eInvalidExtents;
    mMin = min;
    mMax = max;
    mEmpty = false;
    return Korv::eOk;
}

void KvDbExtents::addPoint(const KvGePoint3d& p) {
    // The first point becomes both corners, because growing from the unset corners would pull them
    // into the box. For example (1, 5, 0) and then (3, 2, 0) give min (1, 2, 0) and max (3, 5, 0).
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

namespace {

// The solids, bodies and regions alive. When the process ends their bodies are released while the
// modeller is still there, as the host closes its drawings (the drawings themselves stay).
std::set<KvDbMarkedEntity*>& liveMarked() {
    // Allocated and not deleted, so the destructor of an entity that outlives main can still erase
    // itself from a valid set.
    static auto* live = new std::set<KvDbMarkedEntity*>;
    // The static initialiser registers the handler once, on the first call, which comes from an
    // entity's constructor or destructor. Exit handlers run in reverse order of registration, so
    // this one runs before those registered earlier.
    static const bool released = std::atexit([] {
                                     // The loop is sound only because releaseBodyAtExit leaves the
                                     // set alone; erasing an entry there would invalidate the
                                     // iteration.
                                     for (KvDbMarkedEntity* e : *live)
                                         e->releaseBodyAtExit();
                                 }) == 0;
    (void)released;
    return *live;
}

} // namespace

KvDbMarkedEntity::KvDbMarkedEntity() {
    liveMarked().insert(this);
}

KvDbMarkedEntity::~KvDbMarkedEntity() {
    // Without this the exit handler would call through a pointer to a destroyed entity.
    liveMarked().erase(this);
}

void KvDbMarkedEntity::releaseBodyAtExit() {
    // Makes no open-for-write check and leaves mChanges alone, unlike setBody, since at exit the
    // entities may be in any open state. The entity stays usable as an empty one.
    mBody.reset();
}

const BODY* KvDbMarkedEntity::body() const {
    assertReadEnabled();
    // The entity keeps ownership. The pointer is good until setBody replaces the body or the
    // entity is destroyed.
    return mBody.get();
}

Korv::ErrorStatus KvDbMarkedEntity::setBody(BODY* body) {
    // Ownership is taken before the first check, so the body is deleted on each failing return as
    // well. A caller must not touch or delete it after the call, whatever the status.
    std::unique_ptr<BODY> owned(body);
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (body) {
        // A region refuses a solid body and a 3D solid refuses one that is not solid; a KvDbBody
        // takes either. A null body skips the test and empties the entity.
        bool region = isKindOf(KvDbRegion::desc());
        bool solid = body->isSolid();
        if ((region && solid) || (isKindOf(KvDb3dSolid::desc()) && !solid))
            return Korv::eIllegalEntityType;
    }
    mBody = std::move(owned);
    // Counts successful calls only, and setting null is one of them. A refused body leaves both
    // the old body and the count as they were.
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
    // An index that does not fit an int is refused here; otherwise the narrowed value could name
    // another subentity of the body.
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
    // An index means something only within its own body, so an entity of another body gets the
    // default id rather than one that would resolve to an unrelated face or edge here.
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

// Builds a new entity that the caller owns and must delete. Only the path's subentity id is used;
// its object ids are not compared with this entity. The result is null when the id finds nothing
// or the geometry has no matching entity.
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
        // Each query fills its curve and returns true only if the edge has that form, so the first
        // match decides the entity type.
        if (edge->lineSeg(seg)) {
            out = std::make_unique<KvDbLine>(seg.startPoint(), seg.endPoint());
        } else if (edge->circArc(arc)) {
            if (arc.isClosed()) {
                out = std::make_unique<KvDbCircle>(arc.center(), arc.normal(), arc.radius());
            } else {
                // The arc's angles are taken from the entity system of the normal.
                KvGeVector3d x, y, z;
                kvgeArbitraryAxes(arc.normal(), x, y, z);
                // The edge measures its angles from refVec, while KvDbArc measures them from the x
                // axis derived from the normal. If refVec lies 90 degrees on from x, an arc from 0
                // to 45 degrees has to be stored as 90 to 135.
                double shift = x.angleTo(arc.refVec(), arc.normal());
                out = std::make_unique<KvDbArc>(arc.center(), arc.normal(), arc.radius(),
                                                arc.startAng() + shift, arc.endAng() + shift);
            }
        } else if (edge->ellipArc(ell)) {
            auto e2 = std::make_unique<KvDbEllipse>();
            // The entity wants the major axis as a full-length vector and the minor radius as a
            // ratio. Radii 4 and 2 give a vector of length 4 and a ratio of 0.5. If the values are
            // refused, out stays null and so does the result.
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
        // The surface decides the type: setBody would let a region hold any sheet that is not
        // solid, so this test is what keeps curved faces out of regions.
        if (face->surfaceKind() == KvBrSurfaceKind::kPlane)
            sheet = std::make_unique<KvDbRegion>();
        else
            sheet = std::make_unique<KvDbBody>();
        if (sheet->setBody(kvbr::faceBody(*face)) != Korv::eOk)
            return nullptr;
        out = std::move(sheet);
    }
    // The copy takes this entity's layer; no other property is carried over here.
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
    // Several subentities may share one marker, and each call adds an entry. The id is not looked
    // up in the body, and mChanges does not move because the body is unchanged.
    mMarkers.emplace(gsMark, subent);
    return Korv::eOk;
}

namespace {

// The body's own graphics markers: edge n at n, face n at -n.
long faceMarker(int index) {
    return -static_cast<long>(index);
}
long edgeMarker(int index) {
    return index;
}

// The subentities of the type the body draws at the marker.
std::vector<KvDbSubentId> bodyAtMarker(const BODY* body, KvDb::SubentType type, long gsMark) {
    std::vector<KvDbSubentId> out;
    // The bounds make both the negation and the casts to int below exact. The lower one is -max
    // rather than the int minimum, whose negation does not fit an int. Zero belongs to neither
    // faces nor edges.
    if (!body || gsMark == 0 || gsMark < -std::numeric_limits<int>::max() ||
        gsMark > std::numeric_limits<int>::max())
        return out;
    // A face marker answers only for faces. An edge marker answers for the edge, the faces it
    // bounds or its end vertices, so marker 3 asked for faces gives those on either side of edge
    // 3.
    if (gsMark < 0) {
        const int face = static_cast<int>(-gsMark);
        if (type == KvDb::kFaceSubentType && body->face(face))
            out.emplace_back(KvDb::kFaceSubentType, face);
        return out;
    }
    const EDGE* edge = body->edge(static_cast<int>(gsMark));
    if (!edge)
        return out;
    if (type == KvDb::kEdgeSubentType)
        out.emplace_back(KvDb::kEdgeSubentType, edge->index());
    else if (type == KvDb::kFaceSubentType)
        for (int f : edge->faces())
            out.emplace_back(KvDb::kFaceSubentType, f);
    else if (type == KvDb::kVertexSubentType)
        for (int v : edge->vertices())
            out.emplace_back(KvDb::kVertexSubentType, v);
    return out;
}

} // namespace

Korv::ErrorStatus KvDbMarkedEntity::getSubentPathsAtGsMarker(KvDb::SubentType type, long gsMark,
                                                             const KvGePoint3d&,
                                                             const KvGeMatrix3d&, int& numPaths,
                                                             KvDbFullSubentPath*& subentPaths,
                                                             int numInserts, KvDbObjectId*) const {
    assertReadEnabled();
    // Cleared first, so after a failure the caller holds a zero count and a null array. On success
    // the array belongs to the caller, who frees it with delete[].
    numPaths = 0;
    subentPaths = nullptr;
    if (numInserts > 0)
        return Korv::eNotImplementedYet;
    std::vector<KvDbSubentId> found;
    auto range = mMarkers.equal_range(gsMark);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.type() == type)
            found.push_back(it->second);
    // Tests the table's range, not found: an entry of another type at this marker still hides the
    // body's own meaning. With edges 7 and 8 entered at marker 2, asking for faces there fails
    // instead of giving edge 2's faces.
    if (range.first == range.second)
        found = bodyAtMarker(mBody.get(), type, gsMark);
    if (found.empty())
        return Korv::eInvalidInput;
    subentPaths = new KvDbFullSubentPath[found.size()];
    for (size_t i = 0; i < found.size(); ++i)
        subentPaths[i] = KvDbFullSubentPath(objectId(), found[i]);
    numPaths = static_cast<int>(found.size());
    return Korv::eOk;
}

Korv::ErrorStatus KvDbMarkedEntity::getGsMarkersAtSubentPath(const KvDbFullSubentPath& path,
                                                             KvDbIntPtrArray& gsMarkers) const {
    assertReadEnabled();
    const KvDbObjectIdArray& ids = path.objectIds();
    // The path must end at this entity; an empty path is refused before its last element is read.
    if (ids.length() == 0 || ids[ids.length() - 1] != objectId())
        return Korv::eInvalidInput;
    const KvDbSubentId& id = path.subentId();
    std::vector<long> found;
    // The table is keyed by marker, so finding a subentity takes a full scan. Its markers go ahead
    // of the body's own.
    for (const auto& entry : mMarkers)
        if (entry.second == id)
            found.push_back(entry.first);
    // The body's own marker is added only if the subentity exists. Vertices have none, so a vertex
    // is found only through the table.
    if (internalSubentPtr(id)) {
        if (id.type() == KvDb::kFaceSubentType)
            found.push_back(faceMarker(static_cast<int>(id.index())));
        else if (id.type() == KvDb::kEdgeSubentType)
            found.push_back(edgeMarker(static_cast<int>(id.index())));
    }
    if (found.empty())
        return Korv::eInvalidInput;
    // Appends without clearing, so a caller reusing the array must empty it. On failure nothing
    // has been added.
    for (long m : found)
        gsMarkers.append(m);
    return Korv::eOk;
}

namespace {

// The properties of the body, at density 1.
Korv::ErrorStatus propsOf(const BODY* body, KvBrMassProps& props) {
    // An entity without a body is told apart from a body whose properties could not be computed:
    // eNotApplicable against eInvalidInput.
    if (!body)
        return Korv::eNotApplicable;
    return body->massProps(props) ? Korv::eOk : Korv::eInvalidInput;
}

} // namespace

Korv::ErrorStatus KvDb3dSolid::getMassProp(double& volume, KvGePoint3d& centroid,
                                           double momInertia[3], double prodInertia[3],
                                           double prinMoments[3], KvGeVector3d prinAxes[3],
                                           double radiiGyration[3], KvDbExtents& extents) const {
    KvBrMassProps props;
    if (Korv::ErrorStatus es = propsOf(body(), props))
        return es;
    // Both queries finish before any output is written, so on failure the caller's variables keep
    // their values.
    KvDbExtents box;
    if (Korv::ErrorStatus es = getGeomExtents(box))
        return es;
    const double m = props.volume;
    const KvGePoint3d& c = props.centroid;
    // From the centroid to the world axes: the parallel-axis rule.
    const double moments[3] = {props.inertia[0][0] + m * (c.y * c.y + c.z * c.z),
                               props.inertia[1][1] + m * (c.z * c.z + c.x * c.x),
                               props.inertia[2][2] + m * (c.x * c.x + c.y * c.y)};
    // The tensor's off-diagonal terms are the negated integrals, hence the sign change before the
    // shift. The order is xy, yz, zx. The same box gives 0 + 1000 * 5 * 5 = 25000 for each.
    const double products[3] = {-props.inertia[0][1] + m * c.x * c.y,
                                -props.inertia[1][2] + m * c.y * c.z,
                                -props.inertia[2][0] + m * c.z * c.x};
    volume = m;
    centroid = c;
    extents = box;
    for (int i = 0; i < 3; ++i) {
        momInertia[i] = moments[i];
        prodInertia[i] = products[i];
        // The principal moments and axes stay about the centroid, unlike the moments and products
        // above.
        prinMoments[i] = props.principalMoments[i];
        prinAxes[i] = props.principalAxes[i];
        // Taken from the world-axis moment: sqrt(66666.67 / 1000) is about 8.165 for that box. A
        // zero volume or moment gives 0 instead of a division by zero or a NaN.
        radiiGyration[i] = m > 0 && moments[i] > 0 ? std::sqrt(moments[i] / m) : 0.0;
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvDb3dSolid::getArea(double& area) const {
    KvBrMassProps props;
    if (Korv::ErrorStatus es = propsOf(body(), props))
        return es;
    area = props.area;
    return Korv::eOk;
}

// The sheet's area is counted once, not per side: a right triangle with legs 4 and 3 gives 6.
Korv::ErrorStatus KvDbRegion::getArea(double& area) const {
    KvBrMassProps props;
    if (Korv::ErrorStatus es = propsOf(body(), props))
        return es;
    area = props.area;
    return Korv::eOk;
}
