// The mass properties of a set of keys, and the conversions between keys and the
// boundary-representation library's entities.
#include "kvbrapi.h"
#include "kvbrbrep.h"
#include "kvdbent.h"
#include "kvmegeom.h"
#include "kvmegeomkinds.h"
#include "kvmemassprops.h"
#include "zel_functable.h"
#include "zel_mass_props.h"
#include "zel_solid_key_ref.h"
#include "zel_util.h"

#include <memory>
#include <new>

ZEL_SOLID_KEY_FUNCTIONS(ZEL_OWN_FN_TWIN)

namespace {

using zel_rx::Match;

// The relative accuracy the sum asks of the engine.
constexpr double kSumTolerance = 0.01;

using PathArray = std::unique_ptr<KvDbFullSubentPath[]>;

// The solid-key object of a key this module made; null for any other key, whose
// implementation is its owner's and is never called here.
ZelSolidKeyRef* ownSolid(const ZelObjectKey* key) {
    if (!key || key->appId() != ZelUtil::OrvoApiId)
        return nullptr;
    return zel_key_answers::solidRef(key);
}

// The area is not among the values handed over here, which is why sumOfSolids totals it
// separately.
KvMeMassProps asEngineProps(const ZelMassProps& p) {
    return KvMeMassProps(p.volume, p.mass, p.centroid, p.momInertia, p.prodInertia, p.prinMoments,
                         p.prinAxes, p.radiiGyration, kSumTolerance);
}

// The built-in sum over the module's solid keys.
Zel::Status sumOfSolids(long count, ZelObjectKey** keys, ZelMassProps& props) {
    KvMeMassProps sum(kSumTolerance);
    long contributed = 0;
    double area = 0.0;
    // Keys that are not this module's, or whose properties cannot be had, are skipped rather than
    // ending the loop. With three keys of which one is skipped, props receives the sum of the
    // other two and the answer is still eFailure, because contributed is 2 and count is 3.
    for (long i = 0; i < count; ++i) {
        ZelSolidKeyRef* solid = ownSolid(keys[i]);
        if (!solid)
            continue;
        ZelMassProps one;
        // The first contributor writes straight into the caller's props, later ones into the
        // local. Until the totals are written back after the loop, props therefore holds the first
        // solid's values alone.
        if (solid->getMassProps(contributed == 0 ? props : one) != Zel::eOk)
            continue;
        const ZelMassProps& got = contributed == 0 ? props : one;
        if (contributed == 0)
            sum = asEngineProps(got);
        else
            sum.accumulate(asEngineProps(got));
        area += got.area;
        ++contributed;
    }
    // A single contributor was assigned to the sum with its moments and axes already complete, so
    // only an accumulated sum is computed, and the principals come after the compute step.
    if (contributed > 1) {
        sum.compute();
        sum.computePrincipals();
    }
    // With no contributor at all the empty sum is not copied out over props.
    if (contributed > 0) {
        props.area = area;
        props.volume = sum.volume();
        props.mass = sum.mass();
        props.centroid = sum.centroid();
        sum.moments(props.momInertia);
        sum.products(props.prodInertia);
        sum.principalMoments(props.prinMoments);
        sum.principalAxes(props.prinAxes);
        sum.radiiOfGyration(props.radiiGyration);
    }
    return contributed == count ? Zel::eOk : Zel::eFailure;
}

bool isSolidLike(const KvDbObjectId& id) {
    KvRxClass* cls = id.objectClass();
    // An id without a class passes, so only an object known to be of another class is turned away.
    return !cls || cls->isDerivedFrom(KvDb3dSolid::desc()) ||
           cls->isDerivedFrom(KvDbBody::desc()) || cls->isDerivedFrom(KvDbRegion::desc());
}

// A component key's body: the first of its subentity paths.
Zel::Status brepOfComponent(ZelObjectKey* key, std::unique_ptr<KvBrEntity>& made) {
    KvDbFullSubentPath* raw = nullptr;
    int flag = 1;
    const Zel::Status status = zelGetSubentPath(key, raw, flag);
    // Ownership is taken before the status is looked at, so an array handed back along with an
    // error is freed too.
    PathArray paths(raw);
    if (status != Zel::eOk)
        return status;
    if (!paths)
        return Zel::eFailure;
    made.reset(new (std::nothrow) KvBrBrep);
    if (!made)
        return Zel::eOutOfMemory;
    return static_cast<Zel::Status>(made->setSubentPath(paths[0]));
}

// The path of the vertex a point reference names on the target: an end of the edge the path
// names, or the body's vertex at the point.
Zel::Status vertexPath(const KvRfPoint& ref, const KvDbObjectId& target, KvDbFullSubentPath& path) {
    KvGePoint3d at;
    if (KvMe::Status st = ref.pointAr(at, nullptr))
        return static_cast<Zel::Status>(st);
    // The path is first tried as an edge. If the edge's first end lies at the reference's point,
    // that vertex is kept; otherwise the same variable is refilled with the second end. Either way
    // path, which came in naming the edge, leaves naming the vertex.
    KvBrEdge edge;
    const KvBr::ErrorStatus es = edge.setSubentPath(path);
    if (es == KvBr::eOk) {
        KvBrVertex vertex;
        KvGePoint3d there;
        if (edge.getVertex1(vertex) != KvBr::eOk || vertex.getPoint(there) != KvBr::eOk)
            return Zel::eFailure;
        if (!there.isEqualTo(at) && edge.getVertex2(vertex) != KvBr::eOk)
            return Zel::eFailure;
        return vertex.getSubentPath(path) == KvBr::eOk ? Zel::eOk : Zel::eFailure;
    }
    // Only these two answers mean that the path names no usable edge and lead on to the search by
    // position; any other error ends the call.
    if (es != KvBr::eDegenerateTopology && es != KvBr::eObjectNotFound)
        return Zel::eFailure;
    DbRefOf<KvDbEntity> entity(target);
    const auto* marked = dynamic_cast<const KvDbMarkedEntity*>(entity.object());
    const BODY* body = marked ? marked->body() : nullptr;
    if (!body)
        return Zel::eFailure;
    VERTEX* vertex = nullptr;
    if (!api_find_vertex(body, at, vertex).ok() || !vertex)
        return Zel::eFailure;
    // The modeller's vertex is turned into a subentity id by the same object whose body was
    // searched, and the new path holds the target alone.
    path = KvDbFullSubentPath(target, marked->internalSubentId(vertex));
    return Zel::eOk;
}

// A geometry key's entity: the face, edge or vertex its reference names on a solid, body or
// region, or the whole object.
Zel::Status brepOfGeometry(ZelObjectKey* key, std::unique_ptr<KvBrEntity>& made) {
    const KvRfGeom* ref = zel_key_answers::geomRef(key);
    if (!ref)
        return Zel::eFailure;
    DbRef__KvDbEntity target;
    int count = 0;
    KvDbFullSubentPath* raw = nullptr;
    int direct = 0;
    const KvMe::Status found = ref->getEntity(target, count, raw, direct);
    PathArray paths(raw);
    if (found != KvMe::eOk)
        return static_cast<Zel::Status>(found);
    // A reference can answer eOk and still yield no target, so this is tested separately and
    // reported as a bad argument.
    if (target.isNull())
        return Zel::eBadArgument;
    const KvDbObjectId targetId = target.objectId();
    if (!isSolidLike(targetId))
        return Zel::eFailure;
    // Without a subentity path the key stands for the whole object: a brep is set on the target's
    // id with a default subentity id.
    if (count < 1 || !paths) {
        made.reset(new (std::nothrow) KvBrBrep);
        if (!made)
            return Zel::eOutOfMemory;
        return static_cast<Zel::Status>(
            made->setSubentPath(KvDbFullSubentPath(targetId, KvDbSubentId())));
    }
    KvDbFullSubentPath path = paths[0];
    // A path that names a subentity but no object is completed with the target, so that the entity
    // can be found from the path alone.
    if (path.objectIds().length() == 0)
        path.objectIds().append(targetId);
    if (ref->isKindOf(KvRfSurface::desc())) {
        made.reset(new (std::nothrow) KvBrFace);
    } else if (ref->isKindOf(KvRfCurve::desc())) {
        made.reset(new (std::nothrow) KvBrEdge);
    } else if (ref->isKindOf(KvRfPoint::desc())) {
        // The point case must rewrite the path before the vertex entity is made. A failure here
        // returns while made is still empty, so zelGetBrepFromKey passes this status on unchanged.
        if (Zel::Status st = vertexPath(*static_cast<const KvRfPoint*>(ref), targetId, path))
            return st;
        made.reset(new (std::nothrow) KvBrVertex);
    } else {
        return Zel::eFailure;
    }
    if (!made)
        return Zel::eOutOfMemory;
    return static_cast<Zel::Status>(made->setSubentPath(path));
}

// The subentity the host object gives for the modeller entity behind the path's, inside the
// modeller's bracket.
Zel::Status remapVertex(KvDbFullSubentPath& path) {
    // The status lives outside the bracket and is set, not returned, inside it, so control always
    // reaches API_END before the function leaves.
    Zel::Status status = Zel::eOk;
    API_BEGIN
    const KvDbObjectIdArray& ids = path.objectIds();
    DbRefOf<KvDbEntity> entity(ids.length() ? ids.last() : KvDbObjectId::kNull);
    const auto* marked = dynamic_cast<const KvDbMarkedEntity*>(entity.object());
    const ENTITY* modeller = marked ? marked->internalSubentPtr(path.subentId()) : nullptr;
    if (!modeller)
        status = Zel::eFailure;
    else
        path.subentId() = marked->internalSubentId(modeller);
    API_END
    return status;
}

// What zelGetKeyFromBrep asks a key for: the path, the key type and the pick point.
Zel::Status keyRequest(const KvBrEntity& entity, KvDbFullSubentPath& path, Zel::KeyType& type,
                       KvGePoint3d& point) {
    if (entity.getSubentPath(path) != KvBr::eOk)
        return Zel::eNoKeyFromPick;
    // kObjectKey serves as "not decided yet" from here on: the first of face, edge and vertex that
    // applies replaces it, and later blocks leave a decided type alone.
    type = Zel::kObjectKey;
    const KvBrEdge* edge = dynamic_cast<const KvBrEdge*>(&entity);
    const KvBrVertex* vertex = dynamic_cast<const KvBrVertex*>(&entity);
    KvBrEdge firstEdge;
    KvBrVertex firstVertex;
    bool havePoint = false;
    if (const auto* face = dynamic_cast<const KvBrFace*>(&entity)) {
        type = Zel::kSurfKey;
        KvBrLoop loop;
        // A face needs a point lying on it. The start of its first loop's first edge is preferred,
        // then the loop's vertex when the loop has no proper edge, and last the surface point at
        // the low end of both parameter ranges.
        bool onSurface = true;
        if (face->getFirstLoop(loop) == KvBr::eOk) {
            const KvBr::ErrorStatus es = loop.getFirstEdge(firstEdge);
            if (es == KvBr::eOk) {
                edge = &firstEdge;
                onSurface = false;
            } else if (es == KvBr::eDegenerateTopology &&
                       loop.getFirstVertex(firstVertex) == KvBr::eOk) {
                vertex = &firstVertex;
                onSurface = false;
            }
        }
        if (onSurface) {
            interval u, v;
            if (face->getSurfaceEnvelope(u, v) != KvBr::eOk ||
                face->evalPoint(u.start_pt(), v.start_pt(), point) != KvBr::eOk)
                return Zel::eNoKeyFromPick;
            havePoint = true;
        }
    }
    // Reached by an edge entity and by a face that borrowed its first edge. For the face the type
    // stays kSurfKey and only the point comes from the edge.
    if (edge) {
        if (type == Zel::kObjectKey)
            type = Zel::kCurveKey;
        if (edge->getVertex1(firstVertex) != KvBr::eOk)
            return Zel::eNoKeyFromPick;
        vertex = &firstVertex;
    }
    if (vertex) {
        if (vertex->getPoint(point) != KvBr::eOk)
            return Zel::eNoKeyFromPick;
        havePoint = true;
        // Still undecided means the entity itself is a vertex. Only then is the path remapped; a
        // vertex borrowed from a face or edge supplies just its point, and the path goes on naming
        // the face or edge.
        if (type == Zel::kObjectKey) {
            type = Zel::kPointKey;
            if (remapVertex(path) != Zel::eOk)
                return Zel::eNoKeyFromPick;
        }
    }
    // An entity that is no face, edge or vertex, such as a whole brep, ends here.
    // zelGetKeyFromBrep passes this one status through and folds the others into eNoKeyFromPick.
    if (!havePoint)
        return Zel::eNoTypeMapping;
    return Zel::eOk;
}

} // namespace

Zel::Status zelGetMassProps(long count, ZelObjectKey** keys, ZelMassProps& props) {
    zel_route::TransactionBracket bracket;
    if (count <= 0 || !keys || !keys[0])
        return Zel::eBadArgument;
    ZelObjectKey* first = keys[0];
    // The first key alone picks the way. Keys of other kinds further on are not refused here;
    // sumOfSolids skips them and answers eFailure.
    if (zel_rx::match(first, ZelSolidKey::desc()) != Match::kNone)
        return sumOfSolids(count, keys, props);
    if (zel_rx::match(first, ZelPartKey::desc()) == Match::kOf ||
        zel_rx::match(first, ZelCompKey::desc()) == Match::kOf ||
        zel_rx::match(first, ZelSurfKey::desc()) == Match::kOf)
        return ZEL_OWN_ROUTE(zelGetMassProps, zel_route::keyed(first), nullptr, count, keys, props);
    return Zel::eFailure;
}

Zel::Status zelGetBrepFromKey(ZelObjectKey* key, KvBrEntity*& entity) {
    entity = nullptr;
    zel_route::TransactionBracket bracket;
    if (!key)
        return Zel::eBadArgument;
    if (!key->imp())
        return Zel::eNullImp;
    // Declared after the bracket, so on a failed return the entity is destroyed while the bracket
    // is still open.
    std::unique_ptr<KvBrEntity> made;
    Zel::Status status = Zel::eFailure;
    if (zel_rx::match(key, ZelCompKey::desc()) != Match::kNone)
        status = brepOfComponent(key, made);
    else if (zel_rx::match(key, ZelGeomKey::desc()) == Match::kOf)
        status = brepOfGeometry(key, made);
    // A status set before any entity existed, such as eOutOfMemory, is returned as it is. Once an
    // entity was made, the failure came from setting its path, and that engine code is replaced by
    // eFailure.
    if (status != Zel::eOk)
        return made ? Zel::eFailure : status;
    entity = made.release();
    return Zel::eOk;
}

Zel::Status zelGetKeyFromBrep(KvBrEntity* entity, ZelGeomKey*& key) {
    key = nullptr;
    zel_route::TransactionBracket bracket;
    if (!entity)
        return Zel::eFailure;
    KvDbFullSubentPath path;
    Zel::KeyType type = Zel::kObjectKey;
    KvGePoint3d point;
    const Zel::Status asked = keyRequest(*entity, path, type, point);
    if (asked == Zel::eNoTypeMapping)
        return asked;
    if (asked != Zel::eOk)
        return Zel::eNoKeyFromPick;
    ZelObjectKey* raw = nullptr;
    if (zelGetKeyFromPath(path, type, raw, 1, &point) != Zel::eOk || !raw)
        return Zel::eNoKeyFromPick;
    // Owned before the kind is tested, so a key that is not a geometry key is deleted on return.
    // Only a match releases it to the caller.
    std::unique_ptr<ZelObjectKey> made(raw);
    if (zel_rx::match(raw, ZelGeomKey::desc()) != Match::kOf)
        return Zel::eNoKeyFromPick;
    key = static_cast<ZelGeomKey*>(made.release());
    return Zel::eOk;
}
