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

namespace {

bool finite(const KvGePoint2d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// -1 (the constant width) or a finite width not below 0.
bool validWidth(double w) {
    return w == -1.0 || (std::isfinite(w) && w >= 0.0);
}

} // namespace

KvDb2dVertex::KvDb2dVertex(const KvGePoint3d& position, double bulge, double startWidth,
                           double endWidth, double tangent)
    : mPosition(position), mBulge(bulge), mStartWidth(startWidth), mEndWidth(endWidth),
      mTangent(tangent) {}

KVDB_GET(KvDb2dVertex, KvGePoint3d, position, mPosition)
KVDB_SET_BY(KvDb2dVertex, const KvGePoint3d&, setPosition, mPosition, storeFinite)
KVDB_GET(KvDb2dVertex, double, bulge, mBulge)
KVDB_SET_BY(KvDb2dVertex, double, setBulge, mBulge, storeFinite)
KVDB_GET(KvDb2dVertex, double, startWidth, mStartWidth)
KVDB_SET_BY(KvDb2dVertex, double, setStartWidth, mStartWidth, storeWidth)
KVDB_GET(KvDb2dVertex, double, endWidth, mEndWidth)
KVDB_SET_BY(KvDb2dVertex, double, setEndWidth, mEndWidth, storeWidth)
KVDB_GET(KvDb2dVertex, double, tangent, mTangent)
KVDB_SET_BY(KvDb2dVertex, double, setTangent, mTangent, storeFinite)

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
KVDB_SET_BY(KvDb3dPolylineVertex, const KvGePoint3d&, setPosition, mPosition, storeFinite)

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

Korv::ErrorStatus KvDbPolyline::addVertexAt(unsigned int index, const KvGePoint2d& pt, double bulge,
                                            double startWidth, double endWidth) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (index > mVerts.size())
        return Korv::eInvalidIndex;
    if (!finite(pt) || !std::isfinite(bulge) || !validWidth(startWidth) || !validWidth(endWidth))
        return Korv::eInvalidInput;
    mVerts.insert(mVerts.begin() + index, Vertex{pt, bulge, startWidth, endWidth});
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::reset(bool reuse, unsigned int numVerts) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (!reuse)
        mVerts.clear();
    else if (numVerts < mVerts.size())
        mVerts.resize(numVerts);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::getWidthsAt(unsigned int index, double& startWidth,
                                            double& endWidth) const {
    assertReadEnabled();
    if (index >= mVerts.size())
        return Korv::eInvalidIndex;
    startWidth = mVerts[index].startWidth;
    endWidth = mVerts[index].endWidth;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::setWidthsAt(unsigned int index, double startWidth,
                                            double endWidth) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (index >= mVerts.size())
        return Korv::eInvalidIndex;
    if (!validWidth(startWidth) || !validWidth(endWidth))
        return Korv::eInvalidInput;
    mVerts[index].startWidth = startWidth;
    mVerts[index].endWidth = endWidth;
    return Korv::eOk;
}

bool KvDbPolyline::segmentEnd(unsigned int index, unsigned int& end) const {
    size_t n = mVerts.size();
    if (n < 2 || index >= n || (index == n - 1 && !mClosed))
        return false;
    end = index + 1 < n ? index + 1 : 0u;
    return true;
}

KvDbPolyline::SegType KvDbPolyline::segType(unsigned int index) const {
    assertReadEnabled();
    if (mVerts.empty())
        return kEmpty;
    if (mVerts.size() == 1)
        return kPoint;
    unsigned int end = 0;
    if (!segmentEnd(index, end))
        return kEmpty;
    if (mVerts[index].pt.isEqualTo(mVerts[end].pt))
        return kCoincident;
    return mVerts[index].bulge != 0.0 ? kArc : kLine;
}

Korv::ErrorStatus KvDbPolyline::getLineSegAt(unsigned int index, KvGeLineSeg3d& seg) const {
    SegType t = segType(index);
    unsigned int end = 0;
    if (!segmentEnd(index, end))
        return Korv::eInvalidIndex;
    if (t != kLine && t != kCoincident)
        return Korv::eNotApplicable;
    KvGePoint3d a, b;
    getPointAt(index, a);
    getPointAt(end, b);
    seg.set(a, b);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbPolyline::getArcSegAt(unsigned int index, KvGeCircArc3d& arc) const {
    SegType t = segType(index);
    unsigned int end = 0;
    if (!segmentEnd(index, end))
        return Korv::eInvalidIndex;
    if (t != kArc)
        return Korv::eNotApplicable;
    // In the entity system: the centre off the chord's middle, to its left for a positive bulge.
    const KvGePoint2d& p = mVerts[index].pt;
    const KvGePoint2d& q = mVerts[end].pt;
    const double b = mVerts[index].bulge;
    const double cx = q.x - p.x, cy = q.y - p.y;
    const double half = 0.5 * std::sqrt(cx * cx + cy * cy);
    const double off = half * (1.0 - b * b) / (2.0 * b) / (2.0 * half);
    const KvGePoint2d c(0.5 * (p.x + q.x) - cy * off, 0.5 * (p.y + q.y) + cx * off);
    const double radius = std::fabs(half * (1.0 + b * b) / (2.0 * b));
    const KvGeMatrix3d toWorld = KvGeMatrix3d::planeToWorld(mNormal);
    const KvGePoint3d center = toWorld * KvGePoint3d(c.x, c.y, mElevation);
    const KvGeVector3d x = toWorld * KvGeVector3d::kXAxis;
    const KvGeVector3d normal = b > 0 ? mNormal : -mNormal;
    const KvGeVector3d y = normal.crossProduct(x);
    KvGePoint3d a3;
    getPointAt(index, a3);
    // The sweep from the bulge itself: a tiny one stays tiny.
    double start = std::atan2((a3 - center).dotProduct(y), (a3 - center).dotProduct(x));
    arc.set(center, normal, x, radius, start, start + 4.0 * std::atan(std::fabs(b)));
    return Korv::eOk;
}

bool KvDbPolyline::isOnlyLines() const {
    assertReadEnabled();
    for (unsigned int i = 0; i < mVerts.size(); ++i) {
        unsigned int end = 0;
        if (segmentEnd(i, end) && mVerts[i].bulge != 0.0)
            return false;
    }
    return true;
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
    if (!finite(pt))
        return Korv::eInvalidInput;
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
    if (!std::isfinite(bulge))
        return Korv::eInvalidInput;
    mVerts[index].bulge = bulge;
    return Korv::eOk;
}

KVDB_GET(KvDbPolyline, double, elevation, mElevation)
KVDB_SET_BY(KvDbPolyline, double, setElevation, mElevation, storeFinite)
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
