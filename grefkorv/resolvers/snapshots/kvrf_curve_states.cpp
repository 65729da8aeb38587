/*
 * Registers the snapshot classes and implements how they copy, compare and file their geometry.
 * Copying and comparing first cast the other snapshot to the class at hand, so a snapshot of an
 * unrelated class is refused by set and unequal in isEqual. Filing runs the base part first and
 * then the geometry: field by field for line and arc, through the geometry library for the five
 * classes made by one macro, and not at all for plane and point. Reading must take the fields in
 * the order in which writing puts them.
 */
#include "kvrf_curve_states.h"

#include "kvgref_master.h"

#include <cmath>

// Each class is registered directly under KvRfStateObj, so no snapshot class here casts to
// another: a point snapshot given to a line snapshot is refused.
KVGREF_RX_DEFINE_CLASS(KvRfLineState, KvRfStateObj, 1, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvRfCircArcState, KvRfStateObj, 1, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvRfEllipseState, KvRfStateObj, 1, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvRfNurbCurveState, KvRfStateObj, 1, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvRfPolylineState, KvRfStateObj, 1, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvRfCompositeCurveState, KvRfStateObj, 1, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvRfAuglineState, KvRfStateObj, 1, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvRfPlaneState, KvRfStateObj, 1, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)
KVGREF_RX_DEFINE_CLASS(KvRfPointState, KvRfStateObj, 1, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)

namespace {

// The other snapshot as one of the class, or null when it is of none derived from it.
template <typename T> const T* sameClass(const KvRfStateObj& other) {
    // The result points into other and is valid only as long as other is.
    return T::cast(&other);
}

// Returns the global itself, not a copy, so a change of the global tolerance changes the outcome
// of later comparisons.
const KvGeTol& tol() {
    return KvGeContext::gTol;
}

// The geometry in the library's file form, through a geometry-library filer over the DWG filer.
template <typename G> Korv::ErrorStatus outLibraryForm(KvDbDwgFiler* filer, const G& geometry) {
    // The adapter lives only for this call and writes to the caller's filer, so the geometry lands
    // right after what was filed before it. The library's status is handed on number for number as
    // a Korv status.
    KvRfDwgIO io(filer);
    return static_cast<Korv::ErrorStatus>(KvGeFileIO::outFields(&io, geometry, KvGe::gLibVersion));
}

template <typename G>
Korv::ErrorStatus inLibraryForm(KvDbDwgFiler* filer, G& geometry, KvDbDatabase* database) {
    // The version comes from the drawing, not from the running library, because the data may have
    // been written in another form than the current one.
    KvRfDwgIO io(filer);
    return static_cast<Korv::ErrorStatus>(
        KvGeFileIO::inFields(&io, geometry, KvGrefMaster::gelibDatabaseVersion(database)));
}

} // namespace

// Each snapshot files the base part first; a failing filer ends the operation with its status.
#define KVRF_BASE_OUT(FILER)                                                                       \
    if (Korv::ErrorStatus es_ = KvRfStateObj::dwgOutFields(FILER))                                 \
    return es_
// These macros can leave the calling function, so they stand first in it. The name es_ exists only
// inside the if, and the semicolon at the place of use completes the return.
#define KVRF_BASE_IN(FILER, DB)                                                                    \
    if (Korv::ErrorStatus es_ = KvRfStateObj::dwgInFields(FILER, DB))                              \
    return es_

// Line.

void KvRfLineState::setPoints(const KvGePoint3d& start, const KvGePoint3d& end) {
    mStart = start;
    mEnd = end;
}

// On a wrong class both points stay as they were. The base's changed flag is not copied, here or
// in the other set methods.
KvMe::Status KvRfLineState::set(const KvRfStateObj& other) {
    const auto* o = sameClass<KvRfLineState>(other);
    if (!o)
        return KvMe::eInvalidInput;
    setPoints(o->mStart, o->mEnd);
    return KvMe::eOk;
}

// Compares start with start and end with end, so direction counts: a line from (0,0,0) to (1,0,0)
// differs from the same line reversed, given a tolerance well below 1.
int KvRfLineState::isEqual(const KvRfStateObj& other) const {
    const auto* o = sameClass<KvRfLineState>(other);
    return o && mStart.isEqualTo(o->mStart, tol()) && mEnd.isEqualTo(o->mEnd, tol());
}

Korv::ErrorStatus KvRfLineState::dwgOutFields(KvDbDwgFiler* filer) const {
    KVRF_BASE_OUT(filer);
    filer->writePoint3d(mStart);
    return filer->writePoint3d(mEnd);
}

Korv::ErrorStatus KvRfLineState::dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* database) {
    KVRF_BASE_IN(filer, database);
    KvGePoint3d p;
    if (Korv::ErrorStatus es = filer->readPoint3d(&p))
        return es;
    // Each point is stored as soon as it is read; if the second read fails, the snapshot has the
    // new start and its old end.
    mStart = p;
    if (Korv::ErrorStatus es = filer->readPoint3d(&p))
        return es;
    mEnd = p;
    return Korv::eOk;
}

// Circular arc.

KvMe::Status KvRfCircArcState::set(const KvRfStateObj& other) {
    const auto* o = sameClass<KvRfCircArcState>(other);
    if (!o)
        return KvMe::eInvalidInput;
    // Takes the whole arc, with the reference vector that isEqual leaves out.
    mArc = KvGeCircArc3d(o->mArc);
    return KvMe::eOk;
}

int KvRfCircArcState::isEqual(const KvRfStateObj& other) const {
    const auto* o = sameClass<KvRfCircArcState>(other);
    if (!o)
        return 0;
    const KvGeCircArc3d& a = o->mArc;
    // The tolerance covers only centre and normal. Radii of 5 and 5 + 1e-12 make the arcs unequal,
    // even where centres that far apart would pass as equal.
    return mArc.center().isEqualTo(a.center(), tol()) &&
           mArc.normal().isEqualTo(a.normal(), tol()) && mArc.radius() == a.radius() &&
           mArc.startAng() == a.startAng() && mArc.endAng() == a.endAng();
}

Korv::ErrorStatus KvRfCircArcState::dwgOutFields(KvDbDwgFiler* filer) const {
    KVRF_BASE_OUT(filer);
    // The reference vector is filed because both angles are measured from it; without it the arc's
    // start and end could not be placed.
    filer->writePoint3d(mArc.center());
    filer->writeVector3d(mArc.normal());
    filer->writeVector3d(mArc.refVec());
    filer->writeDouble(mArc.radius());
    filer->writeDouble(mArc.startAng());
    return filer->writeDouble(mArc.endAng());
}

Korv::ErrorStatus KvRfCircArcState::dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* database) {
    KVRF_BASE_IN(filer, database);
    KvGePoint3d center;
    KvGeVector3d normal, ref;
    double radius = 0, start = 0, end = 0;
    filer->readPoint3d(&center);
    filer->readVector3d(&normal);
    filer->readVector3d(&ref);
    filer->readDouble(&radius);
    filer->readDouble(&start);
    // The arc changes only when all six were read.
    if (Korv::ErrorStatus es = filer->readDouble(&end))
        return es;
    mArc.set(center, normal, ref, radius, start, end);
    return Korv::eOk;
}

// Ellipse, NURBS curve, polyline, composite curve and augmented polyline: the same frame over
// their geometry in the library's form.
#define KVRF_LIBRARY_STATE(CLASS, MEMBER, WRONG_CLASS, EQUAL)                                      \
    KvMe::Status CLASS::set(const KvRfStateObj& other) {                                           \
        const auto* o = sameClass<CLASS>(other);                                                   \
        if (!o)                                                                                    \
            return WRONG_CLASS;                                                                    \
        auto copied = o->MEMBER;                                                                   \
        MEMBER = copied;                                                                           \
        return KvMe::eOk;                                                                          \
    }                                                                                              \
    int CLASS::isEqual(const KvRfStateObj& other) const {                                          \
        const auto* o = sameClass<CLASS>(other);                                                   \
        return o && EQUAL(MEMBER, o->MEMBER);                                                      \
    }                                                                                              \
    Korv::ErrorStatus CLASS::dwgOutFields(KvDbDwgFiler* filer) const {                             \
        KVRF_BASE_OUT(filer);                                                                      \
        return outLibraryForm(filer, MEMBER);                                                      \
    }                                                                                              \
    Korv::ErrorStatus CLASS::dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* database) {            \
        KVRF_BASE_IN(filer, database);                                                             \
        return inLibraryForm(filer, MEMBER, database);                                             \
    }

namespace {

// Takes the geometry's base class, so one function serves ellipse, NURBS curve and composite
// curve.
bool equalWithin(const KvGeEntity3d& a, const KvGeEntity3d& b) {
    return a.isEqualTo(b, tol());
}

// For the two polyline classes; unlike equalWithin it passes no tolerance and leaves the
// comparison to the operator.
bool equalByOperator(const KvGeEntity3d& a, const KvGeEntity3d& b) {
    return a == b;
}

} // namespace

// Each line generates all four operations for one class. The third argument is the answer of set
// to a foreign class: a NURBS snapshot given an ellipse snapshot answers eWrongKind, an ellipse
// snapshot given a NURBS one eInvalidInput. The comparison functions must be defined above these
// lines, since the generated isEqual calls them.
KVRF_LIBRARY_STATE(KvRfEllipseState, mEllipse, KvMe::eInvalidInput, equalWithin)
KVRF_LIBRARY_STATE(KvRfNurbCurveState, mCurve, KvMe::eWrongKind, equalWithin)
KVRF_LIBRARY_STATE(KvRfCompositeCurveState, mCurve, KvMe::eInvalidInput, equalWithin)
KVRF_LIBRARY_STATE(KvRfPolylineState, mPolyline, KvMe::eInvalidInput, equalByOperator)
KVRF_LIBRARY_STATE(KvRfAuglineState, mPolyline, KvMe::eInvalidInput, equalByOperator)

// Plane and point: nothing of the geometry is filed.

KvMe::Status KvRfPlaneState::set(const KvRfStateObj& other) {
    const auto* o = sameClass<KvRfPlaneState>(other);
    if (!o)
        return KvMe::eInvalidInput;
    mPlane = KvGePlane(o->mPlane);
    return KvMe::eOk;
}

int KvRfPlaneState::isEqual(const KvRfStateObj& other) const {
    const auto* o = sameClass<KvRfPlaneState>(other);
    if (!o)
        return 0;
    // Works on copies, because normalize changes the vector in place and the planes must stay as
    // they are.
    KvGeVector3d mine = mPlane.normal(), theirs = o->mPlane.normal();
    mine.normalize(tol());
    theirs.normalize(tol());
    // With equal normals, one point is enough to measure the gap between the planes. The limit of
    // 1e-10 is fixed and does not follow the global tolerance: for normals along z, planes at z =
    // 0 and z = 1e-11 are equal, at z = 0 and z = 1e-9 they are not.
    return mine.isEqualTo(theirs, tol()) &&
           std::fabs(mPlane.signedDistanceTo(o->mPlane.pointOnPlane())) < 1e-10;
}

Korv::ErrorStatus KvRfPlaneState::dwgOutFields(KvDbDwgFiler* filer) const {
    return KvRfStateObj::dwgOutFields(filer);
}

// Leaves mPlane untouched, so a snapshot that already holds a plane keeps it when it is read into.
Korv::ErrorStatus KvRfPlaneState::dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* database) {
    return KvRfStateObj::dwgInFields(filer, database);
}

KvMe::Status KvRfPointState::set(const KvRfStateObj& other) {
    const auto* o = sameClass<KvRfPointState>(other);
    if (!o)
        return KvMe::eInvalidInput;
    mPoint = o->mPoint;
    return KvMe::eOk;
}

// A wrong class gives 0 before any point is compared.
int KvRfPointState::isEqual(const KvRfStateObj& other) const {
    const auto* o = sameClass<KvRfPointState>(other);
    return o && mPoint.isEqualTo(o->mPoint, tol());
}

// Filing loses the point: (3,4,0) written and read into a new snapshot gives the origin, and
// isEqual between the two then answers 0.
Korv::ErrorStatus KvRfPointState::dwgOutFields(KvDbDwgFiler* filer) const {
    return KvRfStateObj::dwgOutFields(filer);
}

// Must read no more than dwgOutFields writes; a point read here would consume data that belongs to
// whatever was filed next.
Korv::ErrorStatus KvRfPointState::dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* database) {
    return KvRfStateObj::dwgInFields(filer, database);
}
