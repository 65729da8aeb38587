#include "kvdb_polyline_res.h"

#include "kvge.h"
#include "kvgref_opened.h"
#include "kvmeadjuster.h"
#include "kvrf_curve_states.h"
#include "kvrf_res_util.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

KVGREF_RX_DEFINE_CLASS(KvDbPolylineRes, KvDbWireCurveRes, 0, KVGREF_RX_NEW, "KVDBPOLYLINERES")

namespace {

bool isExactly(const KvDbEntity* entity, KvRxClass* cls) {
    return entity && cls && entity->isA() == cls;
}

// The live vertices' ids in order; false without polyline or vertex iterator.
bool vertexIds(const KvDbVertexPolyline* polyline, std::vector<KvDbObjectId>& ids) {
    if (!polyline)
        return false;
    std::unique_ptr<KvDbObjectIterator> it(polyline->vertexIterator());
    if (!it)
        return false;
    for (it->start(); !it->done(); it->step())
        ids.push_back(it->objectId());
    return true;
}

template <class Vertex>
KvMe::Status collectVertices(const KvDbVertexPolyline* polyline, KvGePoint3dArray& points) {
    std::vector<KvDbObjectId> ids;
    if (!vertexIds(polyline, ids))
        return KvMe::eFailure;
    KvGePoint3dArray read;
    for (KvDbObjectId id : ids) {
        KvGrefOpened<Vertex> vertex(id);
        if (!vertex)
            return KvMe::eFailure;
        read.append(vertex->position());
    }
    if (polyline->isClosed() && read.length() > 0)
        read.append(read[0]);
    for (int i = 0; i < read.length(); ++i)
        points.append(read[i]);
    return KvMe::eOk;
}

template <class Vertex>
KvMe::Status endPointsOf(KvGePoint3d& start, KvGePoint3d& end, const KvDbVertexPolyline* polyline) {
    if (!polyline)
        return KvMe::eFailure;
    std::unique_ptr<KvDbObjectIterator> it(polyline->vertexIterator());
    if (!it)
        return KvMe::eFailure;
    it->start();
    if (it->done())
        return KvMe::eFailure;
    {
        KvGrefOpened<Vertex> first(it->objectId());
        if (!first)
            return KvMe::eFailure;
        start = first->position();
    }
    if (polyline->isClosed()) {
        end = start;
        return KvMe::eOk;
    }
    // The last live vertex: the walk started at the end.
    it->start(true);
    KvGrefOpened<Vertex> last(it->objectId());
    if (!last)
        return KvMe::eFailure;
    end = last->position();
    return KvMe::eOk;
}

bool finite(const KvGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The new vertex of each polyline class at a point.
KvDb3dPolylineVertex* newVertex(KvDb3dPolyline*, const KvGePoint3d& p) {
    return new (std::nothrow) KvDb3dPolylineVertex(p);
}
KvDb2dVertex* newVertex(KvDb2dPolyline*, const KvGePoint3d& p) {
    return new (std::nothrow) KvDb2dVertex(p, 0.0, 0.0, 0.0, 0.0);
}

template <class Polyline, class Vertex>
KvMe::Status setVertices(Polyline* polyline, const KvGePolyline3d& curve) {
    const int n = curve.numControlPoints();
    const bool closed = curve.isClosed();
    const int count = closed ? n - 1 : n;
    for (int i = 0; i < count; ++i)
        if (!finite(curve.controlPointAt(i)))
            return KvMe::eInvalidInput;
    std::vector<KvDbObjectId> ids;
    if (!vertexIds(polyline, ids))
        return KvMe::eFailure;
    if (polyline->assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    // Everything that can fail first: every vertex opened for write, every new one made.
    std::vector<std::unique_ptr<KvGrefOpened<Vertex>>> opened;
    for (KvDbObjectId id : ids) {
        opened.emplace_back(new KvGrefOpened<Vertex>(id, KvDb::kForWrite));
        if (!*opened.back())
            return KvMe::eFailure;
        if (Korv::ErrorStatus es = opened.back()->get()->assertWriteEnabled(true, true))
            return static_cast<KvMe::Status>(es);
    }
    std::vector<std::unique_ptr<Vertex>> added;
    for (int i = static_cast<int>(ids.size()); i < count; ++i) {
        added.emplace_back(newVertex(polyline, curve.controlPointAt(i)));
        if (!added.back())
            return KvMe::eOutOfMemory;
    }

    if (Korv::ErrorStatus es = closed ? polyline->makeClosed() : polyline->makeOpen())
        return static_cast<KvMe::Status>(es);
    for (int i = 0; i < static_cast<int>(opened.size()); ++i) {
        Vertex* vertex = opened[i]->get();
        Korv::ErrorStatus es =
            i < count ? vertex->setPosition(curve.controlPointAt(i)) : vertex->erase();
        if (es != Korv::eOk)
            return static_cast<KvMe::Status>(es);
    }
    opened.clear();
    for (std::unique_ptr<Vertex>& vertex : added) {
        if (Korv::ErrorStatus es = polyline->appendVertex(vertex.get()))
            return static_cast<KvMe::Status>(es);
        Vertex* in = vertex.release();
        in->setColor(polyline->color());
        in->setLayer(polyline->layerId());
        if (!polyline->linetypeId().isNull())
            in->setLinetype(polyline->linetypeId());
        in->close();
    }
    return KvMe::eOk;
}

} // namespace

KvMe::Status kvgrefPolylineAdjusterXform(const KvDbGeomRes* resolver, bool& has,
                                         KvGeMatrix3d& transform) {
    DbRef__KvRfInsAdjuster ref;
    const_cast<KvDbGeomRes*>(resolver)->getAdjuster(ref);
    has = !ref.isNull();
    if (!has)
        return KvMe::eOk;
    const KvRfInsAdjuster* adjuster = ref.object();
    if (!adjuster || adjuster->isErased() || !adjuster->isValid())
        return KvMe::eFailure;
    return adjuster->getXform(transform);
}

int isResolvablePolyline(const KvDbEntity* entity) {
    if (isExactly(entity, KvDb3dPolyline::desc()))
        return static_cast<const KvDb3dPolyline*>(entity)->polyType() == KvDb::k3dSimplePoly;
    if (!isExactly(entity, KvDb2dPolyline::desc()))
        return 1;
    const auto* polyline = static_cast<const KvDb2dPolyline*>(entity);
    if (polyline->polyType() != KvDb::k2dSimplePoly)
        return 0;
    std::vector<KvDbObjectId> ids;
    if (!vertexIds(polyline, ids))
        return 1;
    for (KvDbObjectId id : ids) {
        KvGrefOpened<KvDb2dVertex> vertex(id);
        if (!vertex || std::fabs(vertex->bulge()) > KvGeContext::gTol.equalPoint())
            return 0;
    }
    return 1;
}

KvMe::Status collect3dPolylineVertices(const KvDb3dPolyline* polyline, KvGePoint3dArray& points) {
    return collectVertices<KvDb3dPolylineVertex>(polyline, points);
}

KvMe::Status collect2dPolylineVertices(const KvDb2dPolyline* polyline, KvGePoint3dArray& points) {
    return collectVertices<KvDb2dVertex>(polyline, points);
}

KvMe::Status get3dPolylineEndPoints(KvGePoint3d& start, KvGePoint3d& end,
                                    const KvDb3dPolyline* polyline) {
    return endPointsOf<KvDb3dPolylineVertex>(start, end, polyline);
}

KvMe::Status get2dPolylineEndPoints(KvGePoint3d& start, KvGePoint3d& end,
                                    const KvDb2dPolyline* polyline) {
    return endPointsOf<KvDb2dVertex>(start, end, polyline);
}

KvMe::Status set3dPolylineVertices(KvDb3dPolyline* polyline, const KvGePolyline3d& curve) {
    return setVertices<KvDb3dPolyline, KvDb3dPolylineVertex>(polyline, curve);
}

KvMe::Status set2dPolylineVertices(KvDb2dPolyline* polyline, const KvGePolyline3d& curve) {
    return setVertices<KvDb2dPolyline, KvDb2dVertex>(polyline, curve);
}

KvDbPolylineRes::KvDbPolylineRes(const DbRef__KvDbEntity& entity) : KvDbWireCurveRes(entity) {
    if (auto* empty = new (std::nothrow) KvRfPolylineState)
        setState(empty);
}

KvMe::Status KvDbPolylineRes::make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                                   KvRfGeom* geom) {
    if (!isResolvablePolyline(entity.object()))
        return KvMe::eFailure;
    auto* resolver = new (std::nothrow) KvDbPolylineRes(entity);
    if (!resolver)
        return KvMe::eOutOfMemory;
    return KvRfResUtil::addResolverToDatabase(database, resolver, geom);
}

KvMe::Status KvDbPolylineRes::isValid(KvRfContext* context) {
    if (KvMe::Status st = KvDbWireCurveRes::isValid(context))
        return st;
    return isResolvablePolyline(target().object()) ? KvMe::eOk : KvMe::eFailure;
}

KvMe::Status KvDbPolylineRes::readPolyline(KvGePolyline3d*& polyline) const {
    polyline = nullptr;
    if (KvMe::Status st = const_cast<KvDbPolylineRes*>(this)->isValid(nullptr))
        return st;
    const KvDbEntity* entity = target().object();
    if (!entity)
        return KvMe::eFailure;
    KvGePoint3dArray points;
    KvMe::Status st =
        isExactly(entity, KvDb3dPolyline::desc())
            ? collect3dPolylineVertices(static_cast<const KvDb3dPolyline*>(entity), points)
            : collect2dPolylineVertices(KvDb2dPolyline::cast(entity), points);
    if (st != KvMe::eOk)
        return st;
    bool has = false;
    KvGeMatrix3d transform;
    if (KvMe::Status ast = kvgrefPolylineAdjusterXform(this, has, transform))
        return ast;
    if (has)
        for (int i = 0; i < points.length(); ++i)
            points[i].transformBy(transform);
    polyline = new (std::nothrow) KvGePolyline3d(points);
    return polyline ? KvMe::eOk : KvMe::eOutOfMemory;
}

KvMe::Status KvDbPolylineRes::geomObject(KvGeEntity3d*& geometry, KvRfContext*) {
    geometry = nullptr;
    KvGePolyline3d* polyline = nullptr;
    KvMe::Status st = readPolyline(polyline);
    geometry = polyline;
    return st;
}

KvMe::Status KvDbPolylineRes::polylineGe(KvGePolyline3d& polyline, KvRfContext*) {
    KvGePolyline3d* read = nullptr;
    KvMe::Status st = readPolyline(read);
    std::unique_ptr<KvGePolyline3d> owned(read);
    if (st == KvMe::eOk)
        polyline = *owned;
    return st;
}

KvMe::Status KvDbPolylineRes::getCurrentState(KvRfStateObj*& state) const {
    KvGePolyline3d* read = nullptr;
    KvMe::Status st = readPolyline(read);
    std::unique_ptr<KvGePolyline3d> owned(read);
    if (st != KvMe::eOk)
        return st;
    auto* made = new (std::nothrow) KvRfPolylineState(*owned);
    if (!made)
        return KvMe::eOutOfMemory;
    state = made;
    return KvMe::eOk;
}

KvMe::Status KvDbPolylineRes::updateState(int& changed, const KvDbObject* object, int flag,
                                          int quiet, KvRfContext* context) {
    return KvDbWireCurveRes::updateState(changed, object, flag, quiet, context);
}

KvMe::Status KvDbPolylineRes::endPoints(KvGePoint3d& start, KvGePoint3d& end,
                                        const KvDbObject* entity, KvRfContext*) {
    if (KvMe::Status st = isValid(nullptr))
        return st;
    const KvDbEntity* read = entity ? KvDbEntity::cast(entity) : target().object();
    if (!read)
        return KvMe::eFailure;
    KvGePoint3d s = start, e = end;
    KvMe::Status st = isExactly(read, KvDb3dPolyline::desc())
                          ? get3dPolylineEndPoints(s, e, static_cast<const KvDb3dPolyline*>(read))
                          : get2dPolylineEndPoints(s, e, KvDb2dPolyline::cast(read));
    if (st != KvMe::eOk)
        return st;
    bool has = false;
    KvGeMatrix3d transform;
    if (KvMe::Status ast = kvgrefPolylineAdjusterXform(this, has, transform))
        return ast;
    if (has) {
        s.transformBy(transform);
        e.transformBy(transform);
    }
    start = s;
    end = e;
    return KvMe::eOk;
}

KvMe::Status KvDbPolylineRes::setGeometry(const KvGeEntity3d& geometry, KvRfContext*) {
    if (KvMe::Status st = isValid(nullptr))
        return st;
    if (geometry.type() != KvGe::kPolyline3d)
        return KvMe::eGeomNotAccepted;
    const auto& curve = static_cast<const KvGePolyline3d&>(geometry);
    if (curve.numControlPoints() <= 1)
        return KvMe::eWrongKind;
    KvDbEntity* entity = target().object();
    KvMe::Status st = KvMe::eFailure;
    if (isExactly(entity, KvDb3dPolyline::desc()))
        st = set3dPolylineVertices(static_cast<KvDb3dPolyline*>(entity), curve);
    else if (KvDb2dPolyline* polyline = KvDb2dPolyline::cast(entity))
        st = set2dPolylineVertices(polyline, curve);
    if (st != KvMe::eOk)
        return st;
    int changed = 0;
    return updateState(changed, entity, 0, 0, nullptr);
}
