// Polylines: 2-D and 3-D polylines with their vertices and end marker, and the lightweight
// polyline.
#include "db_internal.h"

#include <cmath>

KVDB_DEFINE_CONCRETE(KvDb2dPolyline, KvDbCurve, "POLYLINE")
KVDB_DEFINE_CONCRETE(KvDb3dPolyline, KvDbCurve, "POLYLINE")
KVDB_DEFINE_CONCRETE(KvDb2dVertex, KvDbEntity, "VERTEX")
KVDB_DEFINE_CONCRETE(KvDb3dPolylineVertex, KvDbEntity, "VERTEX")
KVDB_DEFINE_CONCRETE(KvDbSequenceEnd, KvDbEntity, "SEQEND")
KVDB_DEFINE_CONCRETE(KvDbPolyline, KvDbCurve, "LWPOLYLINE")

// Vertex polylines.

KVDB_GET(KvDbVertexPolyline, bool, isClosed, mClosed)

Korv::ErrorStatus KvDbVertexPolyline::makeClosed() {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    mClosed = true;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbVertexPolyline::makeOpen() {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    mClosed = false;
    return Korv::eOk;
}

KvDbObjectIterator* KvDbVertexPolyline::vertexIterator() const {
    assertReadEnabled();
    return new KvDbObjectIterator(objectId(), true, true);
}

Korv::ErrorStatus KvDbVertexPolyline::openSequenceEnd(KvDbSequenceEnd*& seqEnd,
                                                      KvDb::OpenMode mode) const {
    assertReadEnabled();
    return kvdbOpenObject(seqEnd, mSeqEnd, mode);
}

Korv::ErrorStatus KvDbVertexPolyline::getStartPoint(KvGePoint3d& p) const {
    assertReadEnabled();
    std::vector<KvGePoint3d> pts = worldPoints();
    if (pts.empty())
        return Korv::eNotApplicable;
    p = pts.front();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbVertexPolyline::getEndPoint(KvGePoint3d& p) const {
    assertReadEnabled();
    std::vector<KvGePoint3d> pts = worldPoints();
    if (pts.empty())
        return Korv::eNotApplicable;
    p = mClosed ? pts.front() : pts.back();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbVertexPolyline::appendVertexOf(KvDbObjectId& id, KvDbEntity* vertex,
                                                     KvRxClass* vertexClass) {
    if (!vertex)
        return Korv::eNullEntityPointer;
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (!database())
        return Korv::eNotInDatabase;
    if (vertex->database())
        return Korv::eAlreadyInDb;
    if (!vertex->isKindOf(vertexClass))
        return Korv::eWrongObjectType;
    KvDbAccess::layerOf(vertex) = KvDbAccess::layerOf(this);
    id = KvDbAccess::add(database(), vertex, objectId());
    mVertices.push_back(id);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbVertexPolyline::subErase(bool erasing) {
    std::vector<KvDbObjectId> ids = mVertices;
    ids.push_back(mSeqEnd);
    for (KvDbObjectId id : ids)
        if (KvDbObject* o = KvDbAccess::object(id))
            if (KvDbAccess::erased(o) != erasing)
                KvDbAccess::setErased(o, erasing);
    return Korv::eOk;
}

// 2-D polyline.

KvDb2dPolyline::KvDb2dPolyline(KvDb::Poly2dType type, double elevation, bool closed,
                               const KvGeVector3d& normal)
    : mType(type), mElevation(elevation),
      mNormal(normal.isZeroLength() ? KvGeVector3d::kZAxis : normal.normal()) {
    mClosed = closed;
}

Korv::ErrorStatus KvDb2dPolyline::appendVertex(KvDbObjectId& id, KvDb2dVertex* vertex) {
    return appendVertexOf(id, vertex, KvDb2dVertex::desc());
}

Korv::ErrorStatus KvDb2dPolyline::appendVertex(KvDb2dVertex* vertex) {
    KvDbObjectId id;
    return appendVertex(id, vertex);
}

KVDB_GET(KvDb2dPolyline, KvDb::Poly2dType, polyType, mType)
KVDB_SET(KvDb2dPolyline, KvDb::Poly2dType, setPolyType, mType)
KVDB_GET(KvDb2dPolyline, double, elevation, mElevation)
KVDB_SET(KvDb2dPolyline, double, setElevation, mElevation)
KVDB_GET(KvDb2dPolyline, KvGeVector3d, normal, mNormal)
KVDB_SET_BY(KvDb2dPolyline, const KvGeVector3d&, setNormal, mNormal, storeUnit)
KVDB_ECS_NORMAL(KvDb2dPolyline, mNormal)

std::vector<KvGePoint3d> KvDb2dPolyline::worldPoints() const {
    std::vector<KvGePoint3d> out;
    KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(mNormal);
    for (KvDbObjectId id : KvDbAccess::vertices(const_cast<KvDb2dPolyline*>(this)))
        if (auto* v = KvDbAccess::objectAs<KvDb2dVertex>(id)) {
            if (!KvDbAccess::erased(v))
                out.push_back(toWorld * KvGePoint3d(v->mPosition.x, v->mPosition.y, mElevation));
        }
    return out;
}

void KvDb2dPolyline::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.i16(66, 1);
    out.point(10, KvGePoint3d(0, 0, mElevation));
    int flags = mClosed ? 1 : 0;
    int curve = 0;
    switch (mType) {
    case KvDb::k2dSimplePoly:
        break;
    case KvDb::k2dFitCurvePoly:
        flags |= 2;
        break;
    case KvDb::k2dQuadSplinePoly:
        flags |= 4;
        curve = 5;
        break;
    case KvDb::k2dCubicSplinePoly:
        flags |= 4;
        curve = 6;
        break;
    }
    out.i16(70, flags);
    if (curve)
        out.i16(75, curve);
    out.vector(210, mNormal);
}

// 3-D polyline.

KvDb3dPolyline::KvDb3dPolyline(KvDb::Poly3dType type, bool closed) : mType(type) {
    mClosed = closed;
}

Korv::ErrorStatus KvDb3dPolyline::appendVertex(KvDbObjectId& id, KvDb3dPolylineVertex* vertex) {
    return appendVertexOf(id, vertex, KvDb3dPolylineVertex::desc());
}

Korv::ErrorStatus KvDb3dPolyline::appendVertex(KvDb3dPolylineVertex* vertex) {
    KvDbObjectId id;
    return appendVertex(id, vertex);
}

KVDB_GET(KvDb3dPolyline, KvDb::Poly3dType, polyType, mType)
KVDB_SET(KvDb3dPolyline, KvDb::Poly3dType, setPolyType, mType)

std::vector<KvGePoint3d> KvDb3dPolyline::worldPoints() const {
    std::vector<KvGePoint3d> out;
    for (KvDbObjectId id : KvDbAccess::vertices(const_cast<KvDb3dPolyline*>(this)))
        if (auto* v = KvDbAccess::objectAs<KvDb3dPolylineVertex>(id)) {
            if (!KvDbAccess::erased(v))
                out.push_back(v->mPosition);
        }
    return out;
}

void KvDb3dPolyline::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.i16(66, 1);
    out.point(10, KvGePoint3d::kOrigin);
    int flags = 8 | (mClosed ? 1 : 0);
    if (mType != KvDb::k3dSimplePoly)
        flags |= 4;
    out.i16(70, flags);
    if (mType != KvDb::k3dSimplePoly)
        out.i16(75, mType == KvDb::k3dQuadSplinePoly ? 5 : 6);
}

// Vertices and the end marker.

KvDb2dVertex::KvDb2dVertex(const KvGePoint3d& position, double bulge)
    : mPosition(position), mBulge(bulge) {}

KVDB_GET(KvDb2dVertex, KvGePoint3d, position, mPosition)
KVDB_SET(KvDb2dVertex, const KvGePoint3d&, setPosition, mPosition)
KVDB_GET(KvDb2dVertex, double, bulge, mBulge)
KVDB_SET(KvDb2dVertex, double, setBulge, mBulge)

bool KvDb2dVertex::ecsNormal(KvGeVector3d& normal) const {
    auto* pl = KvDbAccess::objectAs<KvDb2dPolyline>(KvDbAccess::owner(this));
    normal = pl ? KvDbAccess::normalOf(pl) : KvGeVector3d::kZAxis;
    return true;
}

void KvDb2dVertex::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    auto* pl = KvDbAccess::objectAs<KvDb2dPolyline>(KvDbAccess::owner(this));
    double z = pl ? KvDbAccess::elevationOf(pl) : mPosition.z;
    out.point(10, KvGePoint3d(mPosition.x, mPosition.y, z));
    out.real(42, mBulge);
    out.i16(70, 0);
}

KvDb3dPolylineVertex::KvDb3dPolylineVertex(const KvGePoint3d& position) : mPosition(position) {}

KVDB_GET(KvDb3dPolylineVertex, KvGePoint3d, position, mPosition)
KVDB_SET(KvDb3dPolylineVertex, const KvGePoint3d&, setPosition, mPosition)

void KvDb3dPolylineVertex::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.point(10, mPosition);
    out.i16(70, 32);
}

void KvDbSequenceEnd::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.name(-2, KvDbAccess::owner(this));
}

// Lightweight polyline.

unsigned int KvDbPolyline::numVerts() const {
    assertReadEnabled();
    return static_cast<unsigned int>(mVerts.size());
}

Korv::ErrorStatus KvDbPolyline::addVertexAt(unsigned int index, const KvGePoint2d& pt,
                                            double bulge) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (index > mVerts.size())
        return Korv::eInvalidIndex;
    mVerts.insert(mVerts.begin() + index, Vertex{pt, bulge});
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::removeVertexAt(unsigned int index) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (index >= mVerts.size())
        return Korv::eInvalidIndex;
    mVerts.erase(mVerts.begin() + index);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::getPointAt(unsigned int index, KvGePoint2d& pt) const {
    assertReadEnabled();
    if (index >= mVerts.size())
        return Korv::eInvalidIndex;
    pt = mVerts[index].pt;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::getPointAt(unsigned int index, KvGePoint3d& pt) const {
    assertReadEnabled();
    if (index >= mVerts.size())
        return Korv::eInvalidIndex;
    const KvGePoint2d& p = mVerts[index].pt;
    pt = KvGeMatrix3d::planeToWorld(mNormal) * KvGePoint3d(p.x, p.y, mElevation);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::setPointAt(unsigned int index, const KvGePoint2d& pt) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (index >= mVerts.size())
        return Korv::eInvalidIndex;
    mVerts[index].pt = pt;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
    assertReadEnabled();
    if (index >= mVerts.size())
        return Korv::eInvalidIndex;
    bulge = mVerts[index].bulge;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::setBulgeAt(unsigned int index, double bulge) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (index >= mVerts.size())
        return Korv::eInvalidIndex;
    mVerts[index].bulge = bulge;
    return Korv::eOk;
}

KVDB_GET(KvDbPolyline, double, elevation, mElevation)
KVDB_SET(KvDbPolyline, double, setElevation, mElevation)
KVDB_GET(KvDbPolyline, KvGeVector3d, normal, mNormal)
KVDB_SET_BY(KvDbPolyline, const KvGeVector3d&, setNormal, mNormal, storeUnit)
KVDB_GET(KvDbPolyline, bool, isClosed, mClosed)
KVDB_SET(KvDbPolyline, bool, setClosed, mClosed)

Korv::ErrorStatus KvDbPolyline::getStartPoint(KvGePoint3d& p) const {
    if (mVerts.empty()) {
        assertReadEnabled();
        return Korv::eNotApplicable;
    }
    return getPointAt(0, p);
}

Korv::ErrorStatus KvDbPolyline::getEndPoint(KvGePoint3d& p) const {
    if (mVerts.empty()) {
        assertReadEnabled();
        return Korv::eNotApplicable;
    }
    return getPointAt(mClosed ? 0u : static_cast<unsigned int>(mVerts.size() - 1), p);
}

KVDB_ECS_NORMAL(KvDbPolyline, mNormal)

void KvDbPolyline::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.i32(90, static_cast<int32_t>(mVerts.size()));
    out.i16(70, mClosed ? 1 : 0);
    if (mElevation != 0.0)
        out.real(38, mElevation);
    for (const Vertex& v : mVerts) {
        out.point(10, KvGePoint3d(v.pt.x, v.pt.y, 0.0));
        out.real(42, v.bulge);
    }
    out.vector(210, mNormal);
}
