// The derived references: their parts and settings, and the class table references are read
// back by.
#include "kvdbfiler.h"
#include "kvmegeomderived.h"

#include <cstdint>
#include <cstring>
#include <new>

// Gives a class its run-time class members and its own clone. The clone must name the class
// itself: an inherited one would build the parent type and lose the derived class and its
// settings. It returns null when memory runs out.
#define KVRF_GEOM_DEFINE_MEMBERS(CLASS, PARENT)                                                    \
    KVRX_DEFINE_MEMBERS(CLASS, PARENT)                                                             \
    KvRfGeom* CLASS::clone() const {                                                               \
        return new (std::nothrow) CLASS(*this);                                                    \
    }

// The second argument is the run-time parent. Naming the family class there lets a derived
// reference stand wherever its family is accepted: usablePart takes a KvRfLineArc as a line, so it
// can be a part of KvRfPlaneLnLn.
KVRF_GEOM_DEFINE_MEMBERS(KvRfLineArc, KvRfLine)
KVRF_GEOM_DEFINE_MEMBERS(KvRfLineEllipse, KvRfLine)
KVRF_GEOM_DEFINE_MEMBERS(KvRfLineCone, KvRfLine)
KVRF_GEOM_DEFINE_MEMBERS(KvRfLineCylinder, KvRfLine)
KVRF_GEOM_DEFINE_MEMBERS(KvRfLineTorus, KvRfLine)
KVRF_GEOM_DEFINE_MEMBERS(KvRfLinePtPt, KvRfLine)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPlaneArc, KvRfPlane)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPlaneEllipse, KvRfPlane)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPlaneLnLn, KvRfPlane)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPointLine, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPointArc, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPointEllipse, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPointPolyline, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPointAugline, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPointSplineCrv, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPointSphere, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPointCone, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPointCylinder, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPointTorus, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfPtAlong2Pts, KvRfPoint)
KVRF_GEOM_DEFINE_MEMBERS(KvRfVectorLine, KvRfVector)
KVRF_GEOM_DEFINE_MEMBERS(KvRfVectorArc, KvRfVector)
KVRF_GEOM_DEFINE_MEMBERS(KvRfVectorPlane, KvRfVector)

namespace {

// Settings are filed as 32-bit integers.
Korv::ErrorStatus readSetting(KvDbDwgFiler* filer, int& value, int low, int high) {
    // Read into a local first, so that value keeps its old content when the read fails or the
    // number is out of range. Both bounds are inclusive: with -1 and 2, a filed 2 is taken and a 3
    // gives eInvalidInput.
    int32_t v = 0;
    Korv::ErrorStatus es = filer->readInt32(&v);
    if (es != Korv::eOk)
        return es;
    if (v < low || v > high)
        return Korv::eInvalidInput;
    value = v;
    return Korv::eOk;
}

// Gives every class the same function signature, so that the table can hold a plain pointer to it.
// Returns null when the allocation fails.
template <class T> KvRfGeom* make() {
    return new (std::nothrow) T;
}

// Pairs a class name as it is filed with the function that builds an empty object of that class.
struct KindEntry {
    const char* name;
    KvRfGeom* (*make)();
};

// The names must equal what isA()->name() returns, since that is what dwgOutFields writes. A new
// reference class needs a row here; without it the class can be written, but reading it back ends
// in eInvalidInput.
const KindEntry kKinds[] = {
    {"KvRfGeom", &make<KvRfGeom>},
    {"KvRfCurve", &make<KvRfCurve>},
    {"KvRfLine", &make<KvRfLine>},
    {"KvRfCircArc", &make<KvRfCircArc>},
    {"KvRfEllipse", &make<KvRfEllipse>},
    {"KvRfPolyline", &make<KvRfPolyline>},
    {"KvRfAugline", &make<KvRfAugline>},
    {"KvRfSplineCrv", &make<KvRfSplineCrv>},
    {"KvRfPoint", &make<KvRfPoint>},
    {"KvRfSurface", &make<KvRfSurface>},
    {"KvRfPlane", &make<KvRfPlane>},
    {"KvRfSphere", &make<KvRfSphere>},
    {"KvRfCone", &make<KvRfCone>},
    {"KvRfCylinder", &make<KvRfCylinder>},
    {"KvRfTorus", &make<KvRfTorus>},
    {"KvRfSplineSurf", &make<KvRfSplineSurf>},
    {"KvRfVector", &make<KvRfVector>},
    {"KvRfLineArc", &make<KvRfLineArc>},
    {"KvRfLineEllipse", &make<KvRfLineEllipse>},
    {"KvRfLineCone", &make<KvRfLineCone>},
    {"KvRfLineCylinder", &make<KvRfLineCylinder>},
    {"KvRfLineTorus", &make<KvRfLineTorus>},
    {"KvRfLinePtPt", &make<KvRfLinePtPt>},
    {"KvRfPlaneArc", &make<KvRfPlaneArc>},
    {"KvRfPlaneEllipse", &make<KvRfPlaneEllipse>},
    {"KvRfPlaneLnLn", &make<KvRfPlaneLnLn>},
    {"KvRfPointLine", &make<KvRfPointLine>},
    {"KvRfPointArc", &make<KvRfPointArc>},
    {"KvRfPointEllipse", &make<KvRfPointEllipse>},
    {"KvRfPointPolyline", &make<KvRfPointPolyline>},
    {"KvRfPointAugline", &make<KvRfPointAugline>},
    {"KvRfPointSplineCrv", &make<KvRfPointSplineCrv>},
    {"KvRfPointSphere", &make<KvRfPointSphere>},
    {"KvRfPointCone", &make<KvRfPointCone>},
    {"KvRfPointCylinder", &make<KvRfPointCylinder>},
    {"KvRfPointTorus", &make<KvRfPointTorus>},
    {"KvRfPtAlong2Pts", &make<KvRfPtAlong2Pts>},
    {"KvRfVectorLine", &make<KvRfVectorLine>},
    {"KvRfVectorArc", &make<KvRfVectorArc>},
    {"KvRfVectorPlane", &make<KvRfVectorPlane>},
};

} // namespace

// Walks the table for an exact, case-sensitive match. A null or unknown name gives null, and so
// does a failed allocation. The object comes back unbound and without parts, for the caller to own
// and fill.
KvRfGeom* KvRfGeom::create(const char* className) {
    if (!className)
        return nullptr;
    for (const KindEntry& k : kKinds)
        if (std::strcmp(k.name, className) == 0)
            return k.make();
    return nullptr;
}

// Lines on one part.

KvMe::Status KvRfLineOnGeom::endPoints(KvGePoint3d&, KvGePoint3d&, KvRfContext*) const {
    // A line derived from one part is an axis without ends, so a built one answers eNoEndPoints.
    // eNotBuilt is kept for a reference that has nothing set yet. The points are not written in
    // either case.
    return isBuilt() ? KvMe::eNoEndPoints : KvMe::eNotBuilt;
}

// Only tells a built reference from an unbuilt one; the line argument is left as it was.
KvMe::Status KvRfLineOnGeom::lineAr(KvGeLine3d&, KvRfContext*) const {
    return isBuilt() ? KvMe::eNotSupported : KvMe::eNotBuilt;
}

// Serves the lines that rest on a single reference. All checks come before setParts, and the
// context is stored last, so a refused call leaves the part and context of the last successful
// call in place.
KvMe::Status KvRfLineOnGeom::setPart(const KvRfGeom* geom, KvRxClass* cls, KvRfContext* context) {
    if (refGeomFailureDue())
        return KvMe::eFailure;
    if (KvMe::Status st = usablePart(geom, cls))
        return st;
    if (KvMe::Status st = setParts({geom}))
        return st;
    mContext = context;
    return KvMe::eOk;
}

// The class passed to setPart is all that separates this from the cone, cylinder and torus
// versions. The arc is cloned, so the caller's object may go away afterwards, while the resolver
// behind it remains shared.
KvMe::Status KvRfLineArc::setRefGeom(const KvRfGeom* arc, KvRfContext* context) {
    return setPart(arc, KvRfCircArc::desc(), context);
}

// lineType runs from 0 to 2 and is stored only once the part has been accepted, so part and type
// always change together here.
KvMe::Status KvRfLineEllipse::setRefGeom(const KvRfGeom* ellipse, int lineType,
                                         KvRfContext* context) {
    // The pending failure is asked for on this path too, because setPart, which normally does it,
    // is not reached. A failure that is due therefore takes precedence over the bad lineType and
    // is used up by this call.
    if (lineType < 0 || lineType > 2)
        return refGeomFailureDue() ? KvMe::eFailure : KvMe::eInvalidInput;
    KvMe::Status st = setPart(ellipse, KvRfEllipse::desc(), context);
    if (st == KvMe::eOk)
        mLineType = lineType;
    return st;
}

// Called from isEquivalentTo after the classes were found equal, which makes the cast valid.
bool KvRfLineEllipse::sameSettings(const KvRfGeom& other) const {
    return static_cast<const KvRfLineEllipse&>(other).mLineType == mLineType;
}

// The line type follows the base fields; dwgInFields depends on that order. The context is not
// filed.
Korv::ErrorStatus KvRfLineEllipse::dwgOutFields(KvDbDwgFiler* filer, KvRfContext* context) const {
    Korv::ErrorStatus es = KvRfLine::dwgOutFields(filer, context);
    return es == Korv::eOk ? filer->writeInt32(mLineType) : es;
}

// The base part must be read in full before the setting, since the setting lies directly behind
// the last part in the filer.
Korv::ErrorStatus KvRfLineEllipse::dwgInFields(KvDbDwgFiler* filer, KvRfContext* context) {
    Korv::ErrorStatus es = KvRfLine::dwgInFields(filer, context);
    // Reading allows -1 as well, a value setRefGeom refuses.
    return es == Korv::eOk ? readSetting(filer, mLineType, -1, 2) : es;
}

KvMe::Status KvRfLineCone::setRefGeom(const KvRfGeom* cone, KvRfContext* context) {
    return setPart(cone, KvRfCone::desc(), context);
}

KvMe::Status KvRfLineCylinder::setRefGeom(const KvRfGeom* cylinder, KvRfContext* context) {
    return setPart(cylinder, KvRfCylinder::desc(), context);
}

KvMe::Status KvRfLineTorus::setRefGeom(const KvRfGeom* torus, KvRfContext* context) {
    return setPart(torus, KvRfTorus::desc(), context);
}

// The line through two points.

KvMe::Status KvRfLinePtPt::setRefGeom(const KvRfGeom* point1, const KvRfGeom* point2) {
    // Asked before the arguments are looked at, so a due failure is used up by this call even if
    // the points are unusable.
    if (refGeomFailureDue())
        return KvMe::eFailure;
    if (KvMe::Status st = usablePart(point1, KvRfPoint::desc()))
        return st;
    if (KvMe::Status st = usablePart(point2, KvRfPoint::desc()))
        return st;
    // The same point may be given twice, as each entry is cloned separately. No context is kept
    // for this line; endPoints uses the one its caller passes.
    return setParts({point1, point2});
}

// Works the ends out from the two point parts on every call and stores nothing. A part may itself
// be derived, in which case its own pointAr goes on to its parts.
KvMe::Status KvRfLinePtPt::endPoints(KvGePoint3d& start, KvGePoint3d& end,
                                     KvRfContext* context) const {
    if (numParts() != 2)
        return KvMe::eNotBuilt;
    // Both points are fetched into locals, so start and end are written together or, when either
    // point fails, not at all.
    KvGePoint3d a;
    KvGePoint3d b;
    if (KvMe::Status st = static_cast<const KvRfPoint*>(part(0))->pointAr(a, context))
        return st;
    if (KvMe::Status st = static_cast<const KvRfPoint*>(part(1))->pointAr(b, context))
        return st;
    start = a;
    end = b;
    return KvMe::eOk;
}

KvMe::Status KvRfLinePtPt::lineAr(KvGeLine3d&, KvRfContext*) const {
    return numParts() == 2 ? KvMe::eNotSupported : KvMe::eNotBuilt;
}

// Planes.

KvMe::Status KvRfPlaneOnGeom::planeAr(KvGePlane&, KvRfContext*) const {
    // A plane resting on one part tells only whether it is built; the plane argument is not filled
    // in.
    return isBuilt() ? KvMe::eNotSupported : KvMe::eNotBuilt;
}

// Follows the same sequence as KvRfLineOnGeom::setPart: due failure, entry check, part, context.
// Keeping the context last is what preserves the old state when a call is refused.
KvMe::Status KvRfPlaneOnGeom::setPart(const KvRfGeom* geom, KvRxClass* cls, KvRfContext* context) {
    if (refGeomFailureDue())
        return KvMe::eFailure;
    if (KvMe::Status st = usablePart(geom, cls))
        return st;
    if (KvMe::Status st = setParts({geom}))
        return st;
    mContext = context;
    return KvMe::eOk;
}

// An arc is the only kind taken, so an ellipse reference given here answers eWrongKind.
KvMe::Status KvRfPlaneArc::setRefGeom(const KvRfGeom* arc, KvRfContext* context) {
    return setPart(arc, KvRfCircArc::desc(), context);
}

KvMe::Status KvRfPlaneEllipse::setRefGeom(const KvRfGeom* ellipse, KvRfContext* context) {
    return setPart(ellipse, KvRfEllipse::desc(), context);
}

// Each line may be any reference of the KvRfLine family, including a derived one such as
// KvRfLineEllipse, whose parts are then cloned along with it. Whether the two lines actually span
// a plane is not looked at here.
KvMe::Status KvRfPlaneLnLn::setRefGeom(const KvRfGeom* line1, const KvRfGeom* line2) {
    if (refGeomFailureDue())
        return KvMe::eFailure;
    if (KvMe::Status st = usablePart(line1, KvRfLine::desc()))
        return st;
    if (KvMe::Status st = usablePart(line2, KvRfLine::desc()))
        return st;
    return setParts({line1, line2});
}

KvMe::Status KvRfPlaneLnLn::planeAr(KvGePlane&, KvRfContext*) const {
    return isBuilt() ? KvMe::eNotSupported : KvMe::eNotBuilt;
}

// Points on one part.

KvMe::Status KvRfPointOnGeom::pointAr(KvGePoint3d&, KvRfContext*) const {
    return isBuilt() ? KvMe::eNotSupported : KvMe::eNotBuilt;
}

// Sets a point by its type. The subclass supplies the limits: partClass names the accepted kind
// and maxPointType the highest type. With a maximum of 2, types 0, 1 and 2 pass and 3 gives
// eInvalidInput. Nothing is changed until the part has been stored.
KvMe::Status KvRfPointOnGeom::setTyped(const KvRfGeom* geom, int pointType, KvRfContext* context) {
    if (refGeomFailureDue())
        return KvMe::eFailure;
    if (pointType < 0 || pointType > maxPointType())
        return KvMe::eInvalidInput;
    if (KvMe::Status st = usablePart(geom, partClass()))
        return st;
    if (KvMe::Status st = setParts({geom}))
        return st;
    mPointType = pointType;
    // The values of an earlier pick are reset, since they are filed even when mHasPick is false
    // and would otherwise linger from the previous use.
    mHasPick = false;
    mPickPoint = KvGePoint3d();
    mProjection = KvGeMatrix3d();
    mContext = context;
    return KvMe::eOk;
}

// Sets a point by where it was picked. The pick point and the projection are kept as given,
// without testing whether the point lies on the geometry.
KvMe::Status KvRfPointOnGeom::setPicked(const KvRfGeom* geom, const KvGePoint3d& pickPoint,
                                        const KvGeMatrix3d& projection, KvRfContext* context) {
    if (refGeomFailureDue())
        return KvMe::eFailure;
    if (KvMe::Status st = usablePart(geom, partClass()))
        return st;
    if (KvMe::Status st = setParts({geom}))
        return st;
    // A picked point has no type, and -1 marks that. It is the reason dwgInFields accepts -1 as
    // the lowest type.
    mPointType = -1;
    mHasPick = true;
    mPickPoint = pickPoint;
    mProjection = projection;
    mContext = context;
    return KvMe::eOk;
}

// The pick point and projection count only when there is a pick. Two typed points on equal parts
// are therefore equal if their types agree.
bool KvRfPointOnGeom::sameSettings(const KvRfGeom& other) const {
    const auto& o = static_cast<const KvRfPointOnGeom&>(other);
    return o.mPointType == mPointType && o.mHasPick == mHasPick &&
           (!mHasPick || (o.mPickPoint == mPickPoint && o.mProjection == mProjection));
}

// Appends type, pick flag, pick point and the sixteen matrix entries row by row. All of them are
// written even without a pick, so the length is fixed and the reader needs no branch. The first
// error stops both loops and is returned.
Korv::ErrorStatus KvRfPointOnGeom::dwgOutFields(KvDbDwgFiler* filer, KvRfContext* context) const {
    Korv::ErrorStatus es = KvRfPoint::dwgOutFields(filer, context);
    if (es == Korv::eOk)
        es = filer->writeInt32(mPointType);
    if (es == Korv::eOk)
        es = filer->writeBoolean(mHasPick);
    if (es == Korv::eOk)
        es = filer->writePoint3d(mPickPoint);
    for (int r = 0; es == Korv::eOk && r < 4; ++r)
        for (int c = 0; es == Korv::eOk && c < 4; ++c)
            es = filer->writeDouble(mProjection(r, c));
    return es;
}

// The settings are collected in locals and assigned together at the end, so an error among them
// leaves the old settings untouched. By then the base class has already taken over the resolver
// and parts it read.
Korv::ErrorStatus KvRfPointOnGeom::dwgInFields(KvDbDwgFiler* filer, KvRfContext* context) {
    Korv::ErrorStatus es = KvRfPoint::dwgInFields(filer, context);
    int type = -1;
    bool hasPick = false;
    KvGePoint3d pick;
    KvGeMatrix3d projection;
    // The upper limit belongs to the class that create built from the filed name, so the same
    // number can be valid for one kind of point and refused for another.
    if (es == Korv::eOk)
        es = readSetting(filer, type, -1, maxPointType());
    if (es == Korv::eOk)
        es = filer->readBoolean(&hasPick);
    if (es == Korv::eOk)
        es = filer->readPoint3d(&pick);
    for (int r = 0; es == Korv::eOk && r < 4; ++r)
        for (int c = 0; es == Korv::eOk && c < 4; ++c)
            es = filer->readDouble(&projection(r, c));
    if (es != Korv::eOk)
        return es;
    mPointType = type;
    mHasPick = hasPick;
    mPickPoint = pick;
    mProjection = projection;
    return Korv::eOk;
}

// Points on curves can be set by type or by pick; these two overloads choose between setTyped and
// setPicked.
KvMe::Status KvRfPointOnCurve::setRefGeom(const KvRfGeom* curve, int pointType,
                                          KvRfContext* context) {
    return setTyped(curve, pointType, context);
}

KvMe::Status KvRfPointOnCurve::setRefGeom(const KvRfGeom* curve, const KvGePoint3d& pickPoint,
                                          const KvGeMatrix3d& projection, KvRfContext* context) {
    return setPicked(curve, pickPoint, projection, context);
}

// A point on a surface is set by a pick; this class adds no overload taking a type.
KvMe::Status KvRfPointOnSurface::setRefGeom(const KvRfGeom* surface, const KvGePoint3d& pickPoint,
                                            const KvGeMatrix3d& projection, KvRfContext* context) {
    return setPicked(surface, pickPoint, projection, context);
}

// The partClass overrides are what the shared setters check the given reference against. Derived
// kinds pass as well: a KvRfLinePtPt is accepted here because it belongs to the KvRfLine family.
KvRxClass* KvRfPointLine::partClass() const {
    return KvRfLine::desc();
}
KvRxClass* KvRfPointArc::partClass() const {
    return KvRfCircArc::desc();
}
KvRxClass* KvRfPointEllipse::partClass() const {
    return KvRfEllipse::desc();
}
KvRxClass* KvRfPointPolyline::partClass() const {
    return KvRfPolyline::desc();
}
KvRxClass* KvRfPointAugline::partClass() const {
    return KvRfAugline::desc();
}
KvRxClass* KvRfPointSplineCrv::partClass() const {
    return KvRfSplineCrv::desc();
}
KvRxClass* KvRfPointSphere::partClass() const {
    return KvRfSphere::desc();
}
KvRxClass* KvRfPointCone::partClass() const {
    return KvRfCone::desc();
}
KvRxClass* KvRfPointCylinder::partClass() const {
    return KvRfCylinder::desc();
}
KvRxClass* KvRfPointTorus::partClass() const {
    return KvRfTorus::desc();
}

// A point between two points.

KvMe::Status KvRfPtAlong2Pts::setRefGeom(const KvRfGeom* point1, const KvRfGeom* point2,
                                         int pointType) {
    // The order of the checks decides the answer when several things are wrong: a due failure
    // first, then the type, then the first point and the second.
    if (refGeomFailureDue())
        return KvMe::eFailure;
    if (pointType < 0 || pointType > 2)
        return KvMe::eInvalidInput;
    if (KvMe::Status st = usablePart(point1, KvRfPoint::desc()))
        return st;
    if (KvMe::Status st = usablePart(point2, KvRfPoint::desc()))
        return st;
    // The type is assigned only after the parts are in place, so a failed clone keeps the old
    // points together with their old type.
    if (KvMe::Status st = setParts({point1, point2}))
        return st;
    mPointType = pointType;
    return KvMe::eOk;
}

// Evaluates both points even when the type selects just one, so a failure of either ends the call.
// The output is written only when both are known.
KvMe::Status KvRfPtAlong2Pts::pointAr(KvGePoint3d& point, KvRfContext* context) const {
    if (numParts() != 2)
        return KvMe::eNotBuilt;
    KvGePoint3d a;
    KvGePoint3d b;
    if (KvMe::Status st = static_cast<const KvRfPoint*>(part(0))->pointAr(a, context))
        return st;
    if (KvMe::Status st = static_cast<const KvRfPoint*>(part(1))->pointAr(b, context))
        return st;
    // Type 0 gives the first point, 1 the second and 2 the middle. For a = (0,0,0) and b =
    // (4,2,0), type 2 gives a + (4,2,0) * 0.5 = (2,1,0).
    point = mPointType == 0 ? a : mPointType == 1 ? b : a + (b - a) * 0.5;
    return KvMe::eOk;
}

bool KvRfPtAlong2Pts::sameSettings(const KvRfGeom& other) const {
    return static_cast<const KvRfPtAlong2Pts&>(other).mPointType == mPointType;
}

// The type goes behind the two filed points, where dwgInFields looks for it.
Korv::ErrorStatus KvRfPtAlong2Pts::dwgOutFields(KvDbDwgFiler* filer, KvRfContext* context) const {
    Korv::ErrorStatus es = KvRfPoint::dwgOutFields(filer, context);
    return es == Korv::eOk ? filer->writeInt32(mPointType) : es;
}

Korv::ErrorStatus KvRfPtAlong2Pts::dwgInFields(KvDbDwgFiler* filer, KvRfContext* context) {
    Korv::ErrorStatus es = KvRfPoint::dwgInFields(filer, context);
    return es == Korv::eOk ? readSetting(filer, mPointType, -1, 2) : es;
}

// Vectors.

KvMe::Status KvRfVectorLine::setRefGeom(const KvRfGeom* line) {
    if (refGeomFailureDue())
        return KvMe::eFailure;
    if (KvMe::Status st = usablePart(line, KvRfLine::desc()))
        return st;
    return setParts({line});
}

KvMe::Status KvRfVectorArc::setRefGeom(const KvRfGeom* arc) {
    if (refGeomFailureDue())
        return KvMe::eFailure;
    if (KvMe::Status st = usablePart(arc, KvRfCircArc::desc()))
        return st;
    return setParts({arc});
}

// Takes any reference of the KvRfPlane family, so a plane derived from an arc or from two lines
// can serve as the source too.
KvMe::Status KvRfVectorPlane::setRefGeom(const KvRfGeom* plane) {
    if (refGeomFailureDue())
        return KvMe::eFailure;
    if (KvMe::Status st = usablePart(plane, KvRfPlane::desc()))
        return st;
    return setParts({plane});
}
