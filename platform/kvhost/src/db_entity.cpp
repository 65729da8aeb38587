// Entities: the common properties and the simple entity classes.
#include "db_internal.h"
#include "host_state.h"

#include <cmath>

namespace {

// A world point in the entity system of the normal.
KvGePoint3d worldToEcs(const KvGeVector3d& normal, const KvGePoint3d& p) {
    return KvGeMatrix3d::worldToPlane(normal) * p;
}

// A record of a table of the entity's drawing (or the current one) by name.
KvDbObjectId recordByName(const KvDbObject* ent, KvDbObjectId (KvDbDatabase::*table)() const,
                          const char* name) {
    KvDbDatabase* db = ent->database() ? ent->database() : kvdbCurDwg();
    if (!db || !name)
        return KvDbObjectId();
    auto* t = KvDbAccess::objectAs<KvDbSymbolTable>((db->*table)());
    if (!t)
        return KvDbObjectId();
    for (KvDbObjectId id : KvDbAccess::records(t)) {
        KvDbObject* rec = KvDbAccess::object(id);
        if (rec && !KvDbAccess::erased(rec) &&
            korvsim::detail::upper(KvDbAccess::recordName(id)) == korvsim::detail::upper(name))
            return id;
    }
    return KvDbObjectId();
}

// The entity's layer or linetype by the record's name in its table.
Korv::ErrorStatus setRecordByName(const KvDbEntity* ent,
                                  KvDbObjectId (KvDbDatabase::*table)() const, const char* name,
                                  KvDbObjectId& member) {
    KvDbObjectId id = recordByName(ent, table, name);
    if (id.isNull())
        return Korv::eKeyNotFound;
    member = id;
    return Korv::eOk;
}

// The entity's layer or linetype by the id of a Record of the entity's drawing.
template <typename Record>
Korv::ErrorStatus setRecordById(const KvDbEntity* ent, KvDbObjectId id, KvDbObjectId& member) {
    if (!KvDbAccess::objectAs<Record>(id))
        return id.isNull() ? Korv::eNullObjectId : Korv::eWrongObjectType;
    if (ent->database() && id.database() != ent->database())
        return Korv::eInvalidInput;
    member = id;
    return Korv::eOk;
}

} // namespace

namespace kvdb_detail {

namespace {

bool finite(const KvGeVector3d& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

Korv::ErrorStatus storeUnit(const KvGeVector3d& value, KvGeVector3d& member) {
    if (!finite(value) || value.isZeroLength())
        return Korv::eInvalidInput;
    member = value.normal();
    return Korv::eOk;
}

Korv::ErrorStatus storePositive(double value, double& member) {
    if (!(value > 0.0) || !std::isfinite(value))
        return Korv::eInvalidInput;
    member = value;
    return Korv::eOk;
}

Korv::ErrorStatus storeFinite(const KvGePoint3d& value, KvGePoint3d& member) {
    if (!finite(value.asVector()))
        return Korv::eInvalidInput;
    member = value;
    return Korv::eOk;
}

Korv::ErrorStatus storeFinite(double value, double& member) {
    if (!std::isfinite(value))
        return Korv::eInvalidInput;
    member = value;
    return Korv::eOk;
}

Korv::ErrorStatus storeWidth(double value, double& member) {
    if (!(std::isfinite(value) && value >= 0.0))
        return Korv::eInvalidInput;
    member = value;
    return Korv::eOk;
}

} // namespace kvdb_detail

KVDB_DEFINE_ABSTRACT(KvDbEntity, KvDbObject)
KVDB_DEFINE_ABSTRACT(KvDbCurve, KvDbEntity)
KVDB_DEFINE_CONCRETE(KvDbLine, KvDbCurve, "LINE")
KVDB_DEFINE_CONCRETE(KvDbPoint, KvDbEntity, "POINT")
KVDB_DEFINE_CONCRETE(KvDbCircle, KvDbCurve, "CIRCLE")
KVDB_DEFINE_CONCRETE(KvDbArc, KvDbCurve, "ARC")
KVDB_DEFINE_CONCRETE(KvDbEllipse, KvDbCurve, "ELLIPSE")
KVDB_DEFINE_CONCRETE(KvDbSpline, KvDbCurve, "SPLINE")
KVDB_DEFINE_CONCRETE(KvDbRay, KvDbCurve, "RAY")
KVDB_DEFINE_CONCRETE(KvDbXline, KvDbCurve, "XLINE")

// Entity.

KvDbEntity::KvDbEntity() = default;

KvDbObjectId KvDbEntity::blockId() const {
    assertReadEnabled();
    return KvDbAccess::blockOf(objectId());
}

KVDB_GET(KvDbEntity, KvDbObjectId, layerId, mLayer)

std::string KvDbEntity::layer() const {
    assertReadEnabled();
    return KvDbAccess::recordName(mLayer);
}

Korv::ErrorStatus KvDbEntity::setLayer(const char* name) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    return setRecordByName(this, &KvDbDatabase::layerTableId, name, mLayer);
}

Korv::ErrorStatus KvDbEntity::setLayer(KvDbObjectId layer) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    return setRecordById<KvDbLayerTableRecord>(this, layer, mLayer);
}

KVDB_GET(KvDbEntity, uint16_t, colorIndex, mColor)

Korv::ErrorStatus KvDbEntity::setColorIndex(uint16_t color) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (color > 256)
        return Korv::eInvalidInput;
    mColor = color;
    return Korv::eOk;
}

KvCmColor KvDbEntity::color() const {
    KvCmColor c;
    c.setColorIndex(colorIndex());
    return c;
}

Korv::ErrorStatus KvDbEntity::setColor(const KvCmColor& color) {
    return setColorIndex(color.colorIndex());
}

KVDB_GET(KvDbEntity, KvDbObjectId, linetypeId, mLinetype)

std::string KvDbEntity::linetype() const {
    assertReadEnabled();
    return mLinetype.isNull() ? std::string("BYLAYER") : KvDbAccess::recordName(mLinetype);
}

Korv::ErrorStatus KvDbEntity::setLinetype(const char* name) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    return setRecordByName(this, &KvDbDatabase::linetypeTableId, name, mLinetype);
}

Korv::ErrorStatus KvDbEntity::setLinetype(KvDbObjectId linetype) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    return setRecordById<KvDbLinetypeTableRecord>(this, linetype, mLinetype);
}

KVDB_GET(KvDbEntity, double, linetypeScale, mLinetypeScale)
KVDB_SET_BY(KvDbEntity, double, setLinetypeScale, mLinetypeScale, storePositive)
KVDB_GET(KvDbEntity, KvDb::Visibility, visibility, mVisibility)

Korv::ErrorStatus KvDbEntity::setVisibility(KvDb::Visibility visibility, bool doSubents) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (visibility != KvDb::kVisible && visibility != KvDb::kInvisible)
        return Korv::eInvalidInput;
    mVisibility = visibility;
    auto* pl = dynamic_cast<KvDbVertexPolyline*>(this);
    if (pl && doSubents) {
        std::vector<KvDbObjectId> subs = KvDbAccess::vertices(pl);
        subs.push_back(KvDbAccess::seqEnd(pl));
        for (KvDbObjectId id : subs)
            if (auto* sub = KvDbAccess::objectAs<KvDbEntity>(id))
                KvDbAccess::visibilityOf(sub) = visibility;
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvDbEntity::getSubentPathsAtGsMarker(KvDb::SubentType, long, const KvGePoint3d&,
                                                       const KvGeMatrix3d&, int& numPaths,
                                                       KvDbFullSubentPath*& subentPaths, int,
                                                       KvDbObjectId*) const {
    assertReadEnabled();
    numPaths = 0;
    subentPaths = nullptr;
    return Korv::eNotApplicable;
}

namespace {

// The path as the highlight record shows it; empty when it cannot be highlighted on ent.
std::string highlightText(const KvDbEntity* ent, const KvDbFullSubentPath& path) {
    const KvDbObjectIdArray& ids = path.objectIds();
    std::string text;
    if (ids.length() == 0) {
        text = korvsim::handleText(ent->objectId());
    } else {
        if (ids[0] != ent->objectId())
            return {};
        for (int i = 0; i < ids.length(); ++i) {
            const KvDbObject* o = KvDbAccess::object(ids[i]);
            if (!o || KvDbAccess::erased(o))
                return {};
            text += (i ? ">" : "") + korvsim::handleText(ids[i]);
        }
    }
    const KvDbSubentId& sub = path.subentId();
    switch (sub.type()) {
    case KvDb::kFaceSubentType:
        text += " face " + std::to_string(sub.index());
        break;
    case KvDb::kEdgeSubentType:
        text += " edge " + std::to_string(sub.index());
        break;
    case KvDb::kVertexSubentType:
        text += " vertex " + std::to_string(sub.index());
        break;
    case KvDb::kNullSubentType:
        if (sub.index() != 0)
            text += " subent " + std::to_string(sub.index());
        break;
    }
    return text;
}

Korv::ErrorStatus highlightOn(const KvDbEntity* ent, const KvDbFullSubentPath& path, bool on) {
    if (!ent->database())
        return Korv::eNotInDatabase;
    std::string text = highlightText(ent, path);
    if (text.empty())
        return Korv::eInvalidInput;
    korvsim::detail::highlightPath(text, on);
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus KvDbEntity::highlight(const KvDbFullSubentPath& path) const {
    assertReadEnabled();
    return highlightOn(this, path, true);
}

Korv::ErrorStatus KvDbEntity::unhighlight(const KvDbFullSubentPath& path) const {
    assertReadEnabled();
    return highlightOn(this, path, false);
}

bool KvDbEntity::ecsNormal(KvGeVector3d&) const {
    return false;
}

void KvDbEntity::dataList(KvDbDataList& out) const {
    KvDbObject::dataList(out);
    if (KvDbDatabase* db = database()) {
        // An entity of a space is owned by it; only a subentity walks up to its block.
        const KvDbDatabase::Objects& objs = KvDbAccess::objects(db);
        KvDbObjectId owner = KvDbAccess::owner(this);
        bool paper =
            owner == objs.paperSpace ||
            (owner != objs.modelSpace && KvDbAccess::blockOf(objectId()) == objs.paperSpace);
        if (paper)
            out.i16(67, 1);
    }
    out.text(8, KvDbAccess::recordName(mLayer));
    if (!mLinetype.isNull()) {
        std::string lt = KvDbAccess::recordName(mLinetype);
        if (korvsim::detail::upper(lt) != "BYLAYER")
            out.text(6, lt);
    }
    if (mColor != 256)
        out.i16(62, mColor);
    if (mLinetypeScale != 1.0)
        out.real(48, mLinetypeScale);
    if (mVisibility == KvDb::kInvisible)
        out.i16(60, 1);
}

// Curve.

bool KvDbCurve::isClosed() const {
    assertReadEnabled();
    return false;
}

Korv::ErrorStatus KvDbCurve::getStartPoint(KvGePoint3d&) const {
    assertReadEnabled();
    return Korv::eNotApplicable;
}

Korv::ErrorStatus KvDbCurve::getEndPoint(KvGePoint3d&) const {
    assertReadEnabled();
    return Korv::eNotApplicable;
}

// Line.

KvDbLine::KvDbLine(const KvGePoint3d& start, const KvGePoint3d& end) : mStart(start), mEnd(end) {}

KVDB_GET(KvDbLine, KvGePoint3d, startPoint, mStart)
KVDB_SET_BY(KvDbLine, const KvGePoint3d&, setStartPoint, mStart, storeFinite)
KVDB_GET(KvDbLine, KvGePoint3d, endPoint, mEnd)
KVDB_SET_BY(KvDbLine, const KvGePoint3d&, setEndPoint, mEnd, storeFinite)
KVDB_GET(KvDbLine, KvGeVector3d, normal, mNormal)
KVDB_SET_BY(KvDbLine, const KvGeVector3d&, setNormal, mNormal, storeUnit)

Korv::ErrorStatus KvDbLine::getStartPoint(KvGePoint3d& p) const {
    p = startPoint();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLine::getEndPoint(KvGePoint3d& p) const {
    p = endPoint();
    return Korv::eOk;
}

void KvDbLine::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.point(10, mStart);
    out.point(11, mEnd);
    out.vector(210, mNormal);
}

// Point.

KvDbPoint::KvDbPoint(const KvGePoint3d& position) : mPosition(position) {}

KVDB_GET(KvDbPoint, KvGePoint3d, position, mPosition)
KVDB_SET_BY(KvDbPoint, const KvGePoint3d&, setPosition, mPosition, storeFinite)
KVDB_GET(KvDbPoint, KvGeVector3d, normal, mNormal)
KVDB_SET_BY(KvDbPoint, const KvGeVector3d&, setNormal, mNormal, storeUnit)

void KvDbPoint::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.point(10, mPosition);
    out.vector(210, mNormal);
}

// Circle.

KvDbCircle::KvDbCircle(const KvGePoint3d& center, const KvGeVector3d& normal, double radius)
    : mCenter(center), mRadius(radius) {
    kvdb_detail::storeUnit(normal, mNormal);
}

KVDB_GET(KvDbCircle, KvGePoint3d, center, mCenter)
KVDB_SET_BY(KvDbCircle, const KvGePoint3d&, setCenter, mCenter, storeFinite)
KVDB_GET(KvDbCircle, double, radius, mRadius)
KVDB_GET(KvDbCircle, KvGeVector3d, normal, mNormal)
KVDB_SET_BY(KvDbCircle, double, setRadius, mRadius, storePositive)
KVDB_SET_BY(KvDbCircle, const KvGeVector3d&, setNormal, mNormal, storeUnit)

Korv::ErrorStatus KvDbCircle::getStartPoint(KvGePoint3d& p) const {
    assertReadEnabled();
    p = mCenter + KvGeMatrix3d::planeToWorld(mNormal) * KvGeVector3d(mRadius, 0, 0);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbCircle::getEndPoint(KvGePoint3d& p) const {
    return getStartPoint(p);
}

KVDB_ECS_NORMAL(KvDbCircle, mNormal)

void KvDbCircle::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.point(10, worldToEcs(mNormal, mCenter));
    out.real(40, mRadius);
    out.vector(210, mNormal);
}

// Arc.

KvDbArc::KvDbArc(const KvGePoint3d& center, const KvGeVector3d& normal, double radius,
                 double startAngle, double endAngle)
    : mCenter(center), mRadius(radius), mStart(startAngle), mEnd(endAngle) {
    kvdb_detail::storeUnit(normal, mNormal);
}

KVDB_GET(KvDbArc, KvGePoint3d, center, mCenter)
KVDB_SET_BY(KvDbArc, const KvGePoint3d&, setCenter, mCenter, storeFinite)
KVDB_GET(KvDbArc, double, radius, mRadius)
KVDB_GET(KvDbArc, KvGeVector3d, normal, mNormal)
KVDB_GET(KvDbArc, double, startAngle, mStart)
KVDB_SET_BY(KvDbArc, double, setStartAngle, mStart, storeFinite)
KVDB_GET(KvDbArc, double, endAngle, mEnd)
KVDB_SET_BY(KvDbArc, double, setEndAngle, mEnd, storeFinite)
KVDB_SET_BY(KvDbArc, double, setRadius, mRadius, storePositive)
KVDB_SET_BY(KvDbArc, const KvGeVector3d&, setNormal, mNormal, storeUnit)

KvGePoint3d KvDbArc::pointAt(double angle) const {
    return mCenter + KvGeMatrix3d::planeToWorld(mNormal) *
                         KvGeVector3d(mRadius * std::cos(angle), mRadius * std::sin(angle), 0);
}

Korv::ErrorStatus KvDbArc::getStartPoint(KvGePoint3d& p) const {
    assertReadEnabled();
    p = pointAt(mStart);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbArc::getEndPoint(KvGePoint3d& p) const {
    assertReadEnabled();
    p = pointAt(mEnd);
    return Korv::eOk;
}

KVDB_ECS_NORMAL(KvDbArc, mNormal)

void KvDbArc::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.point(10, worldToEcs(mNormal, mCenter));
    out.real(40, mRadius);
    out.real(50, mStart);
    out.real(51, mEnd);
    out.vector(210, mNormal);
}

// Ellipse.

KvDbEllipse::KvDbEllipse(const KvGePoint3d& center, const KvGeVector3d& unitNormal,
                         const KvGeVector3d& majorAxis, double radiusRatio, double startAngle,
                         double endAngle) {
    set(center, unitNormal, majorAxis, radiusRatio, startAngle, endAngle);
}

Korv::ErrorStatus KvDbEllipse::set(const KvGePoint3d& center, const KvGeVector3d& unitNormal,
                                   const KvGeVector3d& majorAxis, double radiusRatio,
                                   double startAngle, double endAngle) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    auto finite = [](const KvGeVector3d& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    if (!finite(center - KvGePoint3d::kOrigin) || !finite(unitNormal) || !finite(majorAxis) ||
        !std::isfinite(startAngle) || !std::isfinite(endAngle))
        return Korv::eInvalidInput;
    if (unitNormal.isZeroLength() || majorAxis.isZeroLength() || !(radiusRatio > 0.0) ||
        radiusRatio > 1.0 || !unitNormal.isPerpendicularTo(majorAxis, KvGeTol()))
        return Korv::eInvalidInput;
    mCenter = center;
    mNormal = unitNormal.normal();
    mMajor = majorAxis;
    mRatio = radiusRatio;
    mStart = startAngle;
    mEnd = endAngle;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbEllipse::get(KvGePoint3d& center, KvGeVector3d& unitNormal,
                                   KvGeVector3d& majorAxis, double& radiusRatio, double& startAngle,
                                   double& endAngle) const {
    assertReadEnabled();
    center = mCenter;
    unitNormal = mNormal;
    majorAxis = mMajor;
    radiusRatio = mRatio;
    startAngle = mStart;
    endAngle = mEnd;
    return Korv::eOk;
}

KVDB_GET(KvDbEllipse, KvGePoint3d, center, mCenter)
KVDB_GET(KvDbEllipse, KvGeVector3d, normal, mNormal)
KVDB_GET(KvDbEllipse, KvGeVector3d, majorAxis, mMajor)
KVDB_GET(KvDbEllipse, double, radiusRatio, mRatio)
KVDB_GET(KvDbEllipse, double, startAngle, mStart)
KVDB_GET(KvDbEllipse, double, endAngle, mEnd)

KvGeVector3d KvDbEllipse::minorAxis() const {
    assertReadEnabled();
    return mNormal.crossProduct(mMajor) * mRatio;
}

bool KvDbEllipse::isClosed() const {
    assertReadEnabled();
    return std::fabs(std::fabs(mEnd - mStart) - 2.0 * M_PI) < 1e-12;
}

KvGePoint3d KvDbEllipse::pointAt(double param) const {
    KvGeVector3d minor = mNormal.crossProduct(mMajor) * mRatio;
    return mCenter + mMajor * std::cos(param) + minor * std::sin(param);
}

Korv::ErrorStatus KvDbEllipse::getStartPoint(KvGePoint3d& p) const {
    assertReadEnabled();
    p = pointAt(mStart);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbEllipse::getEndPoint(KvGePoint3d& p) const {
    assertReadEnabled();
    p = pointAt(mEnd);
    return Korv::eOk;
}

void KvDbEllipse::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.point(10, mCenter);
    out.vector(11, mMajor);
    out.vector(210, mNormal);
    out.real(40, mRatio);
    out.real(41, mStart);
    out.real(42, mEnd);
}

// Spline.

KvDbSpline::KvDbSpline(int degree, const std::vector<KvGePoint3d>& controlPoints, bool closed)
    : mDegree(degree), mPoints(controlPoints), mClosed(closed) {}

KVDB_GET(KvDbSpline, int, degree, mDegree)

int KvDbSpline::numControlPoints() const {
    assertReadEnabled();
    return static_cast<int>(mPoints.size());
}

Korv::ErrorStatus KvDbSpline::getControlPointAt(int index, KvGePoint3d& p) const {
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(mPoints.size()))
        return Korv::eInvalidIndex;
    p = mPoints[static_cast<size_t>(index)];
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSpline::setControlPoints(int degree, const std::vector<KvGePoint3d>& points,
                                               bool closed) {
    if (Korv::ErrorStatus es = assertWriteEnabled())
        return es;
    if (degree < 1 || static_cast<int>(points.size()) <= degree)
        return Korv::eInvalidInput;
    mDegree = degree;
    mPoints = points;
    mClosed = closed;
    mPeriodic = false;
    mKnots.clear();
    mWeights.clear();
    return Korv::eOk;
}

KVDB_GET(KvDbSpline, bool, isClosed, mClosed)

bool KvDbSpline::isPlanar(KvGeVector3d* normal) const {
    assertReadEnabled();
    // The first two directions from the first point that span a plane give its normal.
    KvGeVector3d n;
    for (size_t i = 1; i < mPoints.size() && n.isZeroLength(); ++i)
        for (size_t j = i + 1; j < mPoints.size() && n.isZeroLength(); ++j)
            n = (mPoints[i] - mPoints[0]).crossProduct(mPoints[j] - mPoints[0]);
    if (n.isZeroLength())
        return false;
    n.normalize();
    for (const KvGePoint3d& p : mPoints)
        if (std::fabs(n.dotProduct(p - mPoints[0])) > 1e-10)
            return false;
    if (normal)
        *normal = n;
    return true;
}

namespace {

// The curve of a spline with knots of its own; not valid for the clamped uniform ones.
KvGeNurbCurve3d curveOf(int degree, const std::vector<KvGePoint3d>& points,
                        const std::vector<double>& knots, const std::vector<double>& weights) {
    if (knots.empty())
        return {};
    return KvGeNurbCurve3d(degree, KvGeKnotVector(knots), points, weights);
}

} // namespace

// With the clamped uniform knots the curve starts and ends at its end control points; with knots
// of its own it is evaluated there. A closed spline ends where it starts.
Korv::ErrorStatus KvDbSpline::getStartPoint(KvGePoint3d& p) const {
    assertReadEnabled();
    if (mPoints.empty())
        return Korv::eNotApplicable;
    KvGeNurbCurve3d c = curveOf(mDegree, mPoints, mKnots, mWeights);
    p = c.isValid() ? c.startPoint() : mPoints.front();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSpline::getEndPoint(KvGePoint3d& p) const {
    if (mClosed)
        return getStartPoint(p);
    assertReadEnabled();
    if (mPoints.empty())
        return Korv::eNotApplicable;
    KvGeNurbCurve3d c = curveOf(mDegree, mPoints, mKnots, mWeights);
    p = c.isValid() ? c.endPoint() : mPoints.back();
    return Korv::eOk;
}

void KvDbSpline::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    KvGeVector3d n;
    bool planar = isPlanar(&n);
    if (planar)
        out.vector(210, n);
    out.i16(70, (mClosed ? 1 : 0) | (planar ? 8 : 0));
    out.i16(71, mDegree);
    out.i16(73, static_cast<int>(mPoints.size()));
    for (const KvGePoint3d& p : mPoints)
        out.point(10, p);
}

// Ray and construction line.

KvDbRay::KvDbRay(const KvGePoint3d& base, const KvGeVector3d& direction) : mBase(base) {
    kvdb_detail::storeUnit(direction, mDir);
}

KVDB_GET(KvDbRay, KvGePoint3d, basePoint, mBase)
KVDB_SET(KvDbRay, const KvGePoint3d&, setBasePoint, mBase)
KVDB_GET(KvDbRay, KvGeVector3d, unitDir, mDir)
KVDB_SET_BY(KvDbRay, const KvGeVector3d&, setUnitDir, mDir, storeUnit)

Korv::ErrorStatus KvDbRay::getStartPoint(KvGePoint3d& p) const {
    p = basePoint();
    return Korv::eOk;
}

void KvDbRay::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.point(10, mBase);
    out.vector(11, mDir);
}

KvDbXline::KvDbXline(const KvGePoint3d& base, const KvGeVector3d& direction) : mBase(base) {
    kvdb_detail::storeUnit(direction, mDir);
}

KVDB_GET(KvDbXline, KvGePoint3d, basePoint, mBase)
KVDB_SET(KvDbXline, const KvGePoint3d&, setBasePoint, mBase)
KVDB_GET(KvDbXline, KvGeVector3d, unitDir, mDir)
KVDB_SET_BY(KvDbXline, const KvGeVector3d&, setUnitDir, mDir, storeUnit)

void KvDbXline::dataList(KvDbDataList& out) const {
    KvDbEntity::dataList(out);
    out.point(10, mBase);
    out.vector(11, mDir);
}
