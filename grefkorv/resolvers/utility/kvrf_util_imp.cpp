/*
 * Builds point, line, plane, face and vector references from picks, given points and other
 * references. A maker working from a pick finds the entity's pick protocol with getXPick, asks it
 * for a plain reference through newRef, and then returns that reference or wraps it in a derived
 * one. Ownership follows one rule: once a wrapper is set, the plain object is only deleted because
 * its resolver lives on in the wrapper, while on failure discard() erases it as well. The
 * overloads taking two inputs build on the single ones and work through intermediate points or
 * lines. Makers write their result only on success. The curve and surface helpers at the end pass
 * straight through to KvGrefSolid.
 */
#include "kvrf_util_imp.h"
#include "kvgref_transaction.h"

#include "kvdbent.h"
#include "kvgeplane.h"
#include "kvgref_solid_lib.h"
#include "kvmeservice.h"

#include <initializer_list>
#include <memory>
#include <new>

KVGREF_RX_DEFINE_CLASS(RfUtilImp, KvRxObject, 0, KVGREF_RX_NEW, KVGREF_RX_NO_DXF)

namespace {

using GeomPtr = std::unique_ptr<KvRfGeom>;

using Bracket = KvGrefTransaction;

// Takes the reference's resolvers out of the drawing and deletes it.
void discard(GeomPtr& geom) {
    // The erase must come before the delete, since it needs the live object. Use this only on
    // failure paths: after a wrapper has been set on the reference, erasing would take away the
    // resolver they share, and a plain reset() is the right call.
    if (geom) {
        geom->erase();
        geom.reset();
    }
}

// The same for pointers to a more specific type, such as the KvRfPoint ones below. For a GeomPtr
// the overload above is chosen, as a non-template wins over a template.
template <class T> void discard(std::unique_ptr<T>& geom) {
    if (geom) {
        geom->erase();
        geom.reset();
    }
}

// Null fails the test. An object whose isA() gives no class passes for whatever class is asked;
// only an object with a known class is compared.
bool isOf(const KvRxObject* obj, KvRxClass* cls) {
    return obj && (!obj->isA() || obj->isKindOf(cls));
}

// Serves as the gate on requested types at the top of several makers, where it runs before
// anything is created and so needs no clean-up.
bool inList(int value, std::initializer_list<int> list) {
    for (int v : list)
        if (v == value)
            return true;
    return false;
}

// The pick protocol's new reference with the requested type set to steer for the call (and back
// after, whatever happens). A reference handed out with a failure is taken back: geom is null
// whenever the status is not 0.
KvMe::Status newRef(const KvRfXPick* xpick, KvRfPickObj& pick, KvRfRefType steer, KvRfRefType& kind,
                    GeomPtr& geom) {
    // The requested type is the protocol's steering input, so it is swapped for this one call. It
    // is put back before the status is looked at, and thus on success and failure alike.
    const KvRfRefType old = pick.refType();
    pick.setRefType(steer);
    KvRfGeom* made = nullptr;
    // Reset first, so that a protocol that leaves kind alone does not leave the caller with the
    // kind of an earlier try.
    kind = kRfAny;
    KvMe::Status st = xpick->setRef(pick, kind, made);
    pick.setRefType(old);
    // Takes ownership before the status test, so a reference handed out along with an error is
    // erased and not leaked.
    geom.reset(made);
    if (st != KvMe::eOk)
        discard(geom);
    return st;
}

// A pick made from the requested type 4 (unless on a body) and the point kind of its snap kind.
bool onBody(const KvRfPickObj& pick) {
    // Asks the id for its class and does not open the entity. An id without a class counts as not
    // on a body.
    KvRxClass* cls = pick.entity().objectId().objectClass();
    return cls && cls->isDerivedFrom(KvDbBody::desc());
}

// Makes a W, sets it on the plain reference and moves it into wrapped only if that worked. Plain
// stays with the caller in every case: to be deleted after success, or discarded after failure.
// The extra arguments go on to setRefGeom, which is how the ellipse gets its line type.
template <class W, class... Args>
KvMe::Status wrapInto(const GeomPtr& plain, GeomPtr& wrapped, Args... args) {
    std::unique_ptr<W> w(new (std::nothrow) W);
    if (!w)
        return KvMe::eOutOfMemory;
    if (w->setRefGeom(plain.get(), args...) != KvMe::eOk)
        return KvMe::eNotBuilt;
    wrapped = std::move(w);
    return KvMe::eOk;
}

// The line of a plain reference of kind k: the line itself (moved out of plain), or the axis
// wrapper set on it (plain stays). eWrongKind for a kind without a line or a refused snap kind,
// eNotBuilt when the wrapper does not set; plain is the caller's to dispose of.
KvMe::Status lineOf(KvRfRefType kind, GeomPtr& plain, int snapKind, GeomPtr& line) {
    // Plain is moved from only in the line case, and only on success. A caller can therefore
    // discard(plain) after any failure, and reset() it after any success, where it is already null
    // for a line.
    switch (kind) {
    case kRfLine:
        // Also catches a null reference that came with kind line and a good status.
        if (!isOf(plain.get(), KvRfLine::desc()))
            return KvMe::eWrongKind;
        line = std::move(plain);
        return KvMe::eOk;
    case kRfArc:
        return wrapInto<KvRfLineArc>(plain, line, static_cast<KvRfContext*>(nullptr));
    case kRfEllipse: {
        int lineType = 0;
        // An ellipse has several lines to offer, so the snap kind must select one; with a snap
        // kind outside 4 to 7 the pick is refused.
        if (KvMe::Status st = RfUtilImp::ellipseLineType(snapKind, lineType))
            return st;
        return wrapInto<KvRfLineEllipse>(plain, line, lineType, static_cast<KvRfContext*>(nullptr));
    }
    case kRfCone:
        return wrapInto<KvRfLineCone>(plain, line, static_cast<KvRfContext*>(nullptr));
    case kRfCylinder:
        return wrapInto<KvRfLineCylinder>(plain, line, static_cast<KvRfContext*>(nullptr));
    case kRfTorus:
        return wrapInto<KvRfLineTorus>(plain, line, static_cast<KvRfContext*>(nullptr));
    default:
        return KvMe::eWrongKind;
    }
}

// A second line for a plane, from a plain reference: its line, with the plain reference deleted
// after (its resolver goes on in the line); on failure the plain reference is erased too and
// line stays null.
KvMe::Status lineForPlane(KvRfRefType kind, GeomPtr& plain, int snapKind, GeomPtr& line) {
    // Unlike lineOf, this settles plain in both outcomes, so callers have only their other
    // references left to clean up.
    KvMe::Status st = lineOf(kind, plain, snapKind, line);
    if (st != KvMe::eOk) {
        line.reset();
        discard(plain);
        return st;
    }
    plain.reset();
    return KvMe::eOk;
}

// Gives up ownership with an unchecked cast. It relies on line having come from lineOf, whose
// successful results are a KvRfLine or one of the line wrappers.
KvRfLine* asLine(GeomPtr& geom) {
    return static_cast<KvRfLine*>(geom.release());
}

// The type a pick steers its protocol with for a line of a plane: a surface for the requested
// sphere, cone, cylinder and torus, else the pick as it is.
KvRfRefType planeLineSteer(const KvRfPickObj& pick) {
    const int t = pick.refType();
    return t >= kRfSphere && t <= kRfTorus ? kRfSurface : pick.refType();
}

// The plane through two lines: the lines' objects are deleted after (the plane shares their
// resolvers); on failure both are erased and deleted.
KvMe::Status planeOfLines(GeomPtr& line1, GeomPtr& line2, KvRfPlane*& result) {
    // Consumes both lines whatever the outcome, so a caller must not touch or discard them
    // afterwards.
    std::unique_ptr<KvRfPlaneLnLn> plane(new (std::nothrow) KvRfPlaneLnLn);
    if (!plane) {
        discard(line1);
        discard(line2);
        return KvMe::eOutOfMemory;
    }
    KvMe::Status st = plane->setRefGeom(line1.get(), line2.get());
    if (st != KvMe::eOk) {
        discard(line1);
        discard(line2);
        return st;
    }
    line1.reset();
    line2.reset();
    result = plane.release();
    return KvMe::eOk;
}

} // namespace

// Snap kinds 1 to 3 have the same numbers as their point types, so a cast is enough. Kinds 4 to 7
// all mean the centre: a pick with snap kind 6 gives kCenterPoint. Others give kNoPoint, which
// makes makePointRef place the point from the pick position.
RfUtil::PointType RfUtilImp::pickKindToPointKind(int snapKind) {
    switch (snapKind) {
    case 1:
    case 2:
    case 3:
        return static_cast<RfUtil::PointType>(snapKind);
    case 4:
    case 5:
    case 6:
    case 7:
        return RfUtil::kCenterPoint;
    default:
        return RfUtil::kNoPoint;
    }
}

// Snap kinds 4 and 5 share line type 0, 6 gives 1 and 7 gives 2. For other kinds lineType is left
// untouched and the status is eWrongKind.
KvMe::Status RfUtilImp::ellipseLineType(int snapKind, int& lineType) {
    switch (snapKind) {
    case 4:
    case 5:
        lineType = 0;
        return KvMe::eOk;
    case 6:
        lineType = 1;
        return KvMe::eOk;
    case 7:
        lineType = 2;
        return KvMe::eOk;
    default:
        return KvMe::eWrongKind;
    }
}

// Translates a general point type into the number that the point class of this curve kind expects,
// as the classes number their points differently. Type 1 on a line gives 0 but on an arc gives 1;
// type 4 on an arc gives 0; type 3 on an ellipse has no entry and is refused. Surface kinds have
// no row, so they are refused too.
KvMe::Status RfUtilImp::mapPointType(int kind, RfUtil::PointType type, int& mapped) {
    constexpr int kNo = -1;
    // Columns: point types 1 to 4.
    struct Row {
        int kind;
        int types[4];
    };
    static const Row kRows[] = {
        {kRfLine, {0, 1, 2, kNo}},        {kRfArc, {1, 2, 3, 0}},
        {kRfEllipse, {0, 1, kNo, 2}},     {kRfPolyline, {0, 1, kNo, kNo}},
        {kRfAugline, {0, 1, kNo, kNo}},   {kRfSplineCurve, {0, 1, kNo, kNo}},
        {kBetweenPoints, {0, 1, 2, kNo}},
    };
    // Keeps type - 1 inside the four columns; kNoPoint stops here as well.
    if (type < RfUtil::kStartPoint || type > RfUtil::kCenterPoint)
        return KvMe::eWrongKind;
    for (const Row& r : kRows) {
        if (r.kind != kind)
            continue;
        const int m = r.types[type - 1];
        if (m == kNo)
            return KvMe::eWrongKind;
        mapped = m;
        return KvMe::eOk;
    }
    return KvMe::eWrongKind;
}

// Finds the protocol that will make references for this pick: the picked entity's own when it is
// not nested, or the block reference class's when the pick went through inserts. xpick is null
// unless the status is eOk.
KvMe::Status RfUtilImp::getXPick(KvRfPickObj& pick, KvRfXPick*& xpick) {
    Bracket bracket;
    xpick = nullptr;
    KvRxObject* x = nullptr;
    if (pick.inserts().length() == 0) {
        const KvDbObject* entity = pick.entity().object();
        x = entity ? entity->queryX(KvRfXPick::desc()) : nullptr;
    } else if (pick.inserts().at(0).object()) {
        // For a nested pick the entity's class is not consulted; it only matters that the first
        // insert can be opened.
        x = KvDbBlockReference::desc()->queryX(KvRfXPick::desc());
    }
    // Covers every way of finding nothing: no entity, no extension on the class, an insert that
    // does not open, or an extension of another class.
    if (!x || !x->isKindOf(KvRfXPick::desc()))
        return KvMe::eNoPickProtocol;
    xpick = static_cast<KvRfXPick*>(x);
    return KvMe::eOk;
}

KvMe::Status RfUtilImp::makeLineRef(KvRfPickObj& pick, KvRfLine*& result) {
    // Declared first and so destroyed last: the local references below are released while the
    // bracket is still open. The other makers open with the same line.
    Bracket bracket;
    const int t = pick.refType();
    if (!inList(t, {0, 1, 2, 3, 7, 12, 13, 14}))
        return KvMe::eWrongKind;
    KvRfXPick* xpick = nullptr;
    if (KvMe::Status st = getXPick(pick, xpick))
        return st;
    // Cone, cylinder and torus are asked for as surfaces, because the line wanted is their axis;
    // the remaining types allowed above are asked for as curves.
    const KvRfRefType steer = t >= kRfCone ? kRfSurface : kRfCurve;
    KvRfRefType kind = kRfAny;
    GeomPtr plain;
    if (KvMe::Status st = newRef(xpick, pick, steer, kind, plain))
        return st;
    GeomPtr line;
    KvMe::Status st = lineOf(kind, plain, pick.snapKind(), line);
    if (st != KvMe::eOk) {
        // A kind without a line or a refused snap kind gives 1007, a wrapper that does not set
        // 1018.
        discard(plain);
        return st;
    }
    plain.reset(); // the wrapper shares its resolver (null when the line was the plain one)
    result = asLine(line);
    return KvMe::eOk;
}

// Gets a plain reference for the pick and puts a point on it, chosen either by point type or by
// projecting the pick position. A pick that asks for a point outright may get the protocol's own
// point reference with no wrapper at all.
KvMe::Status RfUtilImp::makePointRef(KvRfPickObj& pick, RfUtil::PointType type,
                                     KvRfPoint*& result) {
    Bracket bracket;
    KvRfXPick* xpick = nullptr;
    if (KvMe::Status st = getXPick(pick, xpick))
        return st;
    const KvRfRefType t = pick.refType();
    KvRfRefType kind = kRfAny;
    GeomPtr plain;
    KvMe::Status st = KvMe::eOk;
    // Three tries in order: a point, then a curve, then a surface. Each try starts with plain
    // null, since newRef clears it on failure and the discard below removes a result that was not
    // a point.
    if (t == kRfPoint) {
        st = newRef(xpick, pick, t, kind, plain);
        if (st == KvMe::eOk && plain && isOf(plain.get(), KvRfPoint::desc())) {
            result = static_cast<KvRfPoint*>(plain.release());
            return KvMe::eOk;
        }
        discard(plain);
        st = newRef(xpick, pick, kRfCurve, kind, plain);
        if (st != KvMe::eOk)
            st = newRef(xpick, pick, kRfSurface, kind, plain);
    } else {
        st = newRef(xpick, pick, t, kind, plain);
    }
    if (st != KvMe::eOk)
        return st;
    // A good status with no reference is treated as a kind that cannot carry a point.
    if (!plain)
        return KvMe::eWrongKind;

    std::unique_ptr<KvRfPointOnGeom> point;
    // The class made here must agree with kind, because the casts to KvRfPointOnSurface and
    // KvRfPointOnCurve further down are unchecked and go by kind alone.
    switch (kind) {
    case kRfLine:
        point.reset(new (std::nothrow) KvRfPointLine);
        break;
    case kRfArc:
        point.reset(new (std::nothrow) KvRfPointArc);
        break;
    case kRfEllipse:
        point.reset(new (std::nothrow) KvRfPointEllipse);
        break;
    case kRfPolyline:
        point.reset(new (std::nothrow) KvRfPointPolyline);
        break;
    case kRfAugline:
        point.reset(new (std::nothrow) KvRfPointAugline);
        break;
    case kRfSplineCurve:
        point.reset(new (std::nothrow) KvRfPointSplineCrv);
        break;
    case kRfSphere:
        point.reset(new (std::nothrow) KvRfPointSphere);
        break;
    case kRfCone:
        point.reset(new (std::nothrow) KvRfPointCone);
        break;
    case kRfCylinder:
        point.reset(new (std::nothrow) KvRfPointCylinder);
        break;
    case kRfTorus:
        point.reset(new (std::nothrow) KvRfPointTorus);
        break;
    default:
        discard(plain);
        return KvMe::eWrongKind;
    }
    if (!point) {
        discard(plain);
        return KvMe::eOutOfMemory;
    }
    // On a surface the type argument plays no part: a sphere pick with kCenterPoint is still
    // placed by the pick position. On a curve the position counts only for kNoPoint, and otherwise
    // the type is mapped to the class's own number.
    const bool onSurface = kind >= kRfSphere;
    if (onSurface || type == RfUtil::kNoPoint) {
        KvGeMatrix3d projection;
        if ((st = RfUtil::getProjectionMatrix(pick.viewDir(), projection)) != KvMe::eOk) {
            discard(plain);
            return st;
        }
        st = onSurface ? static_cast<KvRfPointOnSurface*>(point.get())
                             ->setRefGeom(plain.get(), pick.pickPoint(), projection, nullptr)
                       : static_cast<KvRfPointOnCurve*>(point.get())
                             ->setRefGeom(plain.get(), pick.pickPoint(), projection, nullptr);
    } else {
        // The mapping can refuse a pairing, such as type 4 on a polyline, so plain has to be
        // discarded here too.
        int mapped = 0;
        if (mapPointType(kind, type, mapped) != KvMe::eOk) {
            discard(plain);
            return KvMe::eWrongKind;
        }
        st = static_cast<KvRfPointOnCurve*>(point.get())->setRefGeom(plain.get(), mapped, nullptr);
    }
    if (st != KvMe::eOk) {
        discard(plain);
        return KvMe::eNotBuilt;
    }
    // Deleted without erase(): the new point goes on using its resolver.
    plain.reset();
    result = point.release();
    return KvMe::eOk;
}

namespace {

// A point made from a pick: its requested type 4 unless the pick is on a body, the point kind of
// its snap kind; through this object or through the engine front. The pick is as it was after.
KvMe::Status pointOfPick(RfUtilImp& util, KvRfPickObj& pick, bool viaFront,
                         std::unique_ptr<KvRfPoint>& point) {
    const KvRfRefType old = pick.refType();
    // Off a body the pick is treated as a point request, so makePointRef tries a point first and
    // then falls back to curve and surface. On a body the requested type stays and steers the
    // protocol directly.
    if (!onBody(pick))
        pick.setRefType(kRfPoint);
    const RfUtil::PointType kind = RfUtilImp::pickKindToPointKind(pick.snapKind());
    KvRfPoint* made = nullptr;
    KvMe::Status st =
        viaFront ? RfUtil::makePointRef(pick, kind, made) : util.makePointRef(pick, kind, made);
    pick.setRefType(old);
    point.reset(made);
    if (st != KvMe::eOk)
        discard(point);
    else if (!point)
        st = KvMe::eNotBuilt;
    return st;
}

// A copy of the given point on a copy of its resolvers.
KvMe::Status copyOfPoint(const KvRfPoint* given, std::unique_ptr<KvRfPoint>& point) {
    if (!given)
        return KvMe::eWrongKind;
    KvRfGeom* copy = nullptr;
    if (KvMe::Status st = given->deepCopy(copy, nullptr))
        return st;
    point.reset(static_cast<KvRfPoint*>(copy));
    return KvMe::eOk;
}

template <class T> void disposeBoth(std::unique_ptr<T>& a, std::unique_ptr<T>& b) {
    discard(a);
    discard(b);
}

// Takes over both points. They are erased if the line cannot be made or set, and only deleted if
// it can, since the line then depends on their resolvers. Either way p1 and p2 are null
// afterwards.
KvMe::Status lineOfPoints(std::unique_ptr<KvRfPoint>& p1, std::unique_ptr<KvRfPoint>& p2,
                          KvRfLine*& result) {
    std::unique_ptr<KvRfLinePtPt> line(new (std::nothrow) KvRfLinePtPt);
    KvMe::Status st = line ? line->setRefGeom(p1.get(), p2.get()) : KvMe::eOutOfMemory;
    if (st != KvMe::eOk) {
        disposeBoth(p1, p2);
        return st;
    }
    p1.reset();
    p2.reset();
    result = line.release();
    return KvMe::eOk;
}

// Same ownership as lineOfPoints. The type goes through the kBetweenPoints row, so types 1, 2 and
// 3 become 0, 1 and 2, and type 4 is refused.
KvMe::Status pointBetween(std::unique_ptr<KvRfPoint>& p1, std::unique_ptr<KvRfPoint>& p2,
                          RfUtil::PointType type, KvRfPoint*& result) {
    int mapped = 0;
    // Both points already exist at this stage, so a refused type has to erase them before
    // returning.
    if (RfUtilImp::mapPointType(RfUtilImp::kBetweenPoints, type, mapped) != KvMe::eOk) {
        disposeBoth(p1, p2);
        return KvMe::eWrongKind;
    }
    std::unique_ptr<KvRfPtAlong2Pts> point(new (std::nothrow) KvRfPtAlong2Pts);
    KvMe::Status st = point ? point->setRefGeom(p1.get(), p2.get(), mapped) : KvMe::eOutOfMemory;
    if (st != KvMe::eOk) {
        disposeBoth(p1, p2);
        return st;
    }
    p1.reset();
    p2.reset();
    result = point.release();
    return KvMe::eOk;
}

} // namespace

// Makes the first point through this object and the second through the RfUtil front. If the second
// fails, the first is already in the drawing and is erased before the return.
KvMe::Status RfUtilImp::makeLineRef(KvRfPickObj& pick1, KvRfPickObj& pick2, KvRfLine*& result) {
    Bracket bracket;
    std::unique_ptr<KvRfPoint> p1;
    std::unique_ptr<KvRfPoint> p2;
    if (KvMe::Status st = pointOfPick(*this, pick1, false, p1))
        return st;
    if (KvMe::Status st = pointOfPick(*this, pick2, true, p2)) {
        discard(p1);
        return st;
    }
    return lineOfPoints(p1, p2, result);
}

// The given point is copied, so it remains the caller's; a null point gives eWrongKind before the
// pick is used.
KvMe::Status RfUtilImp::makeLineRef(KvRfPoint* point, KvRfPickObj& pick, KvRfLine*& result) {
    Bracket bracket;
    std::unique_ptr<KvRfPoint> p1;
    std::unique_ptr<KvRfPoint> p2;
    if (KvMe::Status st = copyOfPoint(point, p1))
        return st;
    if (KvMe::Status st = pointOfPick(*this, pick, true, p2)) {
        discard(p1);
        return st;
    }
    return lineOfPoints(p1, p2, result);
}

// Gathers its points just as the two-pick line does, then leaves the choice of position between
// them to pointBetween. An unsuitable type is therefore noticed only after both picks have been
// resolved.
KvMe::Status RfUtilImp::makePointRef(KvRfPickObj& pick1, KvRfPickObj& pick2, RfUtil::PointType type,
                                     KvRfPoint*& result) {
    Bracket bracket;
    std::unique_ptr<KvRfPoint> p1;
    std::unique_ptr<KvRfPoint> p2;
    if (KvMe::Status st = pointOfPick(*this, pick1, false, p1))
        return st;
    if (KvMe::Status st = pointOfPick(*this, pick2, true, p2)) {
        discard(p1);
        return st;
    }
    return pointBetween(p1, p2, type, result);
}

// As with the line from a point and a pick, the new reference rests on a copy and the caller keeps
// the original.
KvMe::Status RfUtilImp::makePointRef(KvRfPoint* point, KvRfPickObj& pick, RfUtil::PointType type,
                                     KvRfPoint*& result) {
    Bracket bracket;
    std::unique_ptr<KvRfPoint> p1;
    std::unique_ptr<KvRfPoint> p2;
    if (KvMe::Status st = copyOfPoint(point, p1))
        return st;
    if (KvMe::Status st = pointOfPick(*this, pick, true, p2)) {
        discard(p1);
        return st;
    }
    return pointBetween(p1, p2, type, result);
}

namespace {

// Steps after the plane itself: the pick as a curve, an arc or ellipse giving its plane, a line
// a second try at a plane.
KvMe::Status planeOfCurve(const KvRfXPick* xpick, KvRfPickObj& pick, GeomPtr& result) {
    KvRfRefType kind = kRfAny;
    GeomPtr plain;
    if (KvMe::Status st = newRef(xpick, pick, kRfCurve, kind, plain))
        return st;
    GeomPtr plane;
    KvMe::Status st = KvMe::eOk;
    switch (kind) {
    // One line does not fix a plane, so its reference is dropped and the protocol is asked for the
    // plane of the same pick. Both kind and plain are reused for this try, which is why plain must
    // be discarded first.
    case kRfLine: {
        discard(plain);
        st = newRef(xpick, pick, kRfPlane, kind, plain);
        if (st == KvMe::eOk && kind == kRfPlane && isOf(plain.get(), KvRfPlane::desc())) {
            result = std::move(plain);
            return KvMe::eOk;
        }
        discard(plain);
        return KvMe::eNotBuilt;
    }
    case kRfArc:
        st = wrapInto<KvRfPlaneArc>(plain, plane, static_cast<KvRfContext*>(nullptr));
        break;
    case kRfEllipse:
        st = wrapInto<KvRfPlaneEllipse>(plain, plane, static_cast<KvRfContext*>(nullptr));
        break;
    default:
        discard(plain);
        return KvMe::eWrongKind;
    }
    if (st != KvMe::eOk) {
        discard(plain);
        return KvMe::eNotBuilt;
    }
    plain.reset();
    result = std::move(plane);
    return KvMe::eOk;
}

} // namespace

// Asks the protocol for a plane first and, failing that, derives one from the picked curve. Any
// plane the protocol returns is used directly, without a wrapper.
KvMe::Status RfUtilImp::makePlaneRef(KvRfPickObj& pick, KvRfPlane*& result) {
    Bracket bracket;
    if (!inList(pick.refType(), {0, 1, 2, 3, 5, 6, 7}))
        return KvMe::eWrongKind;
    KvRfXPick* xpick = nullptr;
    if (KvMe::Status st = getXPick(pick, xpick))
        return st;
    KvRfRefType kind = kRfAny;
    GeomPtr plain;
    KvMe::Status st = newRef(xpick, pick, kRfPlane, kind, plain);
    if (st == KvMe::eOk) {
        if (kind == kRfPlane && isOf(plain.get(), KvRfPlane::desc())) {
            result = static_cast<KvRfPlane*>(plain.release());
            return KvMe::eOk;
        }
        discard(plain);
    } else if (st == KvMe::eManyPlanarFaces) {
        return st;
    }
    GeomPtr plane;
    if ((st = planeOfCurve(xpick, pick, plane)) != KvMe::eOk)
        return st;
    result = static_cast<KvRfPlane*>(plane.release());
    return KvMe::eOk;
}

// Like makePlaneRef, but whatever reference the protocol gives for a surface is accepted without a
// class check, so the result need not be a plane. Requested type 10 is allowed here in addition.
KvMe::Status RfUtilImp::makeFaceRef(KvRfPickObj& pick, KvRfGeom*& result) {
    Bracket bracket;
    if (!inList(pick.refType(), {0, 1, 2, 3, 5, 6, 7, 10}))
        return KvMe::eWrongKind;
    KvRfXPick* xpick = nullptr;
    if (KvMe::Status st = getXPick(pick, xpick))
        return st;
    KvRfRefType kind = kRfAny;
    GeomPtr face;
    KvMe::Status st = newRef(xpick, pick, kRfSurface, kind, face);
    if (st == KvMe::eOk && face) {
        result = face.release();
        return KvMe::eOk;
    }
    if (st == KvMe::eManyPlanarFaces)
        return st;
    if ((st = planeOfCurve(xpick, pick, face)) != KvMe::eOk)
        return st;
    result = face.release();
    return KvMe::eOk;
}

// Tries the protocol's own plane for the pair first, then builds one from two lines. With two
// line-like picks each supplies a line; with one point-like pick the second line runs from the
// first pick's line to that point.
KvMe::Status RfUtilImp::makePlaneRef(KvRfPickObj& pick1, KvRfPickObj& pick2, KvRfPlane*& result) {
    Bracket bracket;
    auto typeTaken = [](const KvRfPickObj& p) {
        const int t = p.refType();
        return (t >= 0 && t <= 7) || (t >= 11 && t <= 14);
    };
    if (!typeTaken(pick1) || !typeTaken(pick2))
        return KvMe::eWrongKind;
    // Picks that stand for a position rather than a direction: a point, a sphere, or a torus taken
    // by snap kind 4.
    auto pointLike = [](const KvRfPickObj& p) {
        const int t = p.refType();
        return t == kRfPoint || t == kRfSphere || (t == kRfTorus && p.snapKind() == 4);
    };
    const bool point1 = pointLike(pick1);
    const bool point2 = pointLike(pick2);
    // Two positions do not fix a plane, so this pairing is refused before anything is made.
    if (point1 && point2)
        return KvMe::eWrongKind;
    const bool onePoint = point1 || point2;
    // Works on copies, ordered so that a is the one that yields a line and b holds the point if
    // there is one. Snap kind and pick position of a are changed further down, and those changes
    // must not reach the caller's picks.
    KvRfPickObj a = point1 ? pick2 : pick1;
    KvRfPickObj b = point1 ? pick1 : pick2;
    KvRfXPick* xa = nullptr;
    if (KvMe::Status st = getXPick(a, xa))
        return st;

    // The protocol's own plane from two picks (a common planar face of a solid).
    KvRfRefType kind = kRfAny;
    KvRfGeom* common = nullptr;
    KvMe::Status st = xa->setRef(a, b, kind, common);
    GeomPtr two(common);
    if (st == KvMe::eOk && two && isOf(two.get(), KvRfPlane::desc())) {
        result = static_cast<KvRfPlane*>(two.release());
        return KvMe::eOk;
    }
    discard(two); // not a plane, or handed out with a failure: nothing stays

    GeomPtr plain;
    if ((st = newRef(xa, a, planeLineSteer(a), kind, plain)) != KvMe::eOk)
        return st;
    GeomPtr line1;
    // Plain is already disposed of by lineForPlane, and line1 is null on failure, so nothing is
    // left to clean up here.
    if (lineForPlane(kind, plain, a.snapKind(), line1) != KvMe::eOk)
        return KvMe::eWrongKind;

    GeomPtr line2;
    if (onePoint) {
        KvGePoint3d start;
        KvGePoint3d end;
        // Decides where on the first line the second one begins. A line with ends offers its
        // start; an axis has none and reports eNoEndPoints, so the centre is used instead.
        st = static_cast<KvRfLine*>(line1.get())->endPoints(start, end, nullptr);
        const KvRfGeom* l1 = line1.get();
        const bool axis =
            !l1->isA() || l1->isKindOf(KvRfLineArc::desc()) ||
            l1->isKindOf(KvRfLineEllipse::desc()) || l1->isKindOf(KvRfLineCone::desc()) ||
            l1->isKindOf(KvRfLineCylinder::desc()) || l1->isKindOf(KvRfLineTorus::desc());
        bool second = false;
        if (st == KvMe::eNoEndPoints && axis) {
            // Snap kind 4 becomes kCenterPoint in pickKindToPointKind, so for an arc or ellipse
            // the second line begins at the centre, a point the axis passes through.
            a.setSnapKind(4);
            second = true;
        } else if (st == KvMe::eOk) {
            // Moves the pick to the start of the line. makePointRef uses this position when the
            // snap kind of a names no point type.
            a.pickPoint() = start;
            second = true;
        }
        KvRfLine* made = nullptr;
        // If no starting point was found or the line could not be made, line2 stays null and the
        // check below erases line1 and refuses the picks.
        if (second && makeLineRef(a, b, made) == KvMe::eOk)
            line2.reset(made);
    } else {
        KvRfXPick* xb = nullptr;
        if ((st = getXPick(b, xb)) != KvMe::eOk) {
            discard(line1);
            return st;
        }
        if ((st = newRef(xb, b, planeLineSteer(b), kind, plain)) != KvMe::eOk) {
            discard(line1);
            return st;
        }
        // The status is not needed: line2 stays null on failure, and the check below handles that
        // together with the one-point case.
        lineForPlane(kind, plain, b.snapKind(), line2);
    }
    if (!line2) {
        discard(line1);
        return KvMe::eWrongKind;
    }
    return planeOfLines(line1, line2, result);
}

// Spans the plane with the line from the given point to the pick and the line of the pick itself.
// Both lines come from the same local copy of the pick, so the caller's pick is not altered.
KvMe::Status RfUtilImp::makePlaneRef(KvRfPoint* point, KvRfPickObj& pick, KvRfPlane*& result) {
    Bracket bracket;
    if (!inList(pick.refType(), {0, 1, 2, 3, 5, 7, 12, 13, 14}))
        return KvMe::eWrongKind;
    KvRfPickObj copy = pick;
    KvRfLine* made = nullptr;
    // A null point, a refused pick and a failed line all come back as eWrongKind here; the finer
    // status is dropped.
    if (!point || makeLineRef(point, copy, made) != KvMe::eOk)
        return KvMe::eWrongKind;
    GeomPtr line1(made);
    KvRfXPick* xpick = nullptr;
    KvMe::Status st = getXPick(copy, xpick);
    if (st != KvMe::eOk) {
        discard(line1);
        return st;
    }
    KvRfRefType kind = kRfAny;
    GeomPtr plain;
    // Cone, cylinder and torus go in as surfaces to get at their axis; other types steer the
    // protocol as requested.
    const KvRfRefType steer = copy.refType() >= kRfCone ? kRfSurface : copy.refType();
    if ((st = newRef(xpick, copy, steer, kind, plain)) != KvMe::eOk) {
        discard(line1);
        return st;
    }
    GeomPtr line2;
    if (lineForPlane(kind, plain, copy.snapKind(), line2) != KvMe::eOk) {
        discard(line1);
        return KvMe::eWrongKind;
    }
    return planeOfLines(line1, line2, result);
}

// Tries the pick as a curve, then as a plane, and wraps what comes back according to its class. If
// both tries fail, the status returned is that of the plane try.
KvMe::Status RfUtilImp::makeVectorRef(KvRfPickObj& pick, KvRfVector*& result) {
    Bracket bracket;
    if (!inList(pick.refType(), {0, 1, 2, 3, 5, 6, 16}))
        return KvMe::eWrongKind;
    KvRfXPick* xpick = nullptr;
    if (KvMe::Status st = getXPick(pick, xpick))
        return st;
    KvRfRefType kind = kRfAny;
    GeomPtr plain;
    KvMe::Status st = newRef(xpick, pick, kRfCurve, kind, plain);
    if (st != KvMe::eOk)
        st = newRef(xpick, pick, kRfPlane, kind, plain);
    if (st != KvMe::eOk)
        return st;
    if (!plain)
        return KvMe::eWrongKind;
    GeomPtr vector;
    // The class of the object decides here, not the kind reported by the protocol. A reference
    // that is neither a line, a circular arc nor a plane, an ellipse say, is erased and refused.
    if (plain->isKindOf(KvRfLine::desc()))
        st = wrapInto<KvRfVectorLine>(plain, vector);
    else if (plain->isKindOf(KvRfCircArc::desc()))
        st = wrapInto<KvRfVectorArc>(plain, vector);
    else if (plain->isKindOf(KvRfPlane::desc()))
        st = wrapInto<KvRfVectorPlane>(plain, vector);
    else {
        discard(plain);
        return KvMe::eWrongKind;
    }
    if (st != KvMe::eOk) {
        discard(plain);
        return KvMe::eNotBuilt;
    }
    plain.reset();
    result = static_cast<KvRfVector*>(vector.release());
    return KvMe::eOk;
}

// Differs from the pick version in ownership: geom was passed in by the caller, so it is neither
// erased nor deleted on any path. Every failure to make or set the vector is reported as
// eNotBuilt, lack of memory included.
KvMe::Status RfUtilImp::makeVectorRef(KvRfGeom* geom, KvRfVector*& result) {
    Bracket bracket;
    if (!geom)
        return KvMe::eWrongKind;
    std::unique_ptr<KvRfVector> vector;
    KvMe::Status st = KvMe::eOk;
    if (geom->isKindOf(KvRfLine::desc())) {
        auto* v = new (std::nothrow) KvRfVectorLine;
        vector.reset(v);
        st = v ? v->setRefGeom(geom) : KvMe::eOutOfMemory;
    } else if (geom->isKindOf(KvRfCircArc::desc())) {
        auto* v = new (std::nothrow) KvRfVectorArc;
        vector.reset(v);
        st = v ? v->setRefGeom(geom) : KvMe::eOutOfMemory;
    } else if (geom->isKindOf(KvRfPlane::desc())) {
        auto* v = new (std::nothrow) KvRfVectorPlane;
        vector.reset(v);
        st = v ? v->setRefGeom(geom) : KvMe::eOutOfMemory;
    } else {
        return KvMe::eWrongKind;
    }
    // The reference stays the caller's, resolver and all, whatever happens here.
    if (st != KvMe::eOk)
        return KvMe::eNotBuilt;
    result = vector.release();
    return KvMe::eOk;
}

// Makes a copy of the reference and points it at the entity named by the path. The original is
// never changed, and a copy that cannot be retargeted is erased again.
KvMe::Status RfUtilImp::retargetRef(KvRfGeom* geom, KvDbFullSubentPath* path, int flag,
                                    KvRfGeom*& result) {
    Bracket bracket;
    if (!geom || !path)
        return KvMe::eWrongKind;
    KvDbBlockReferenceKvMeDbRefSet inserts;
    DbRef entity;
    // Converted before the copy is made, so a path that cannot be split into inserts costs no
    // clean-up.
    if (KvMe::Status st = RfUtil::convertToInsertArray(*path, inserts, entity))
        return st;
    KvRfGeom* copy = nullptr;
    if (KvMe::Status st = geom->deepCopy(copy, nullptr))
        return st;
    GeomPtr made(copy);
    if (KvMe::Status st = made->retarget(inserts, flag)) {
        discard(made);
        return st;
    }
    result = made.release();
    return KvMe::eOk;
}

// Builds the projection along direction onto the plane through the origin that is normal to it.
// With direction (0, 0, 1) the point (3, 4, 5) goes to (3, 4, 0). The direction needs a length, as
// it serves both as the plane's normal and as the projection direction.
KvMe::Status RfUtilImp::getProjectionMatrix(const KvGeVector3d& direction, KvGeMatrix3d& matrix) {
    matrix.setToIdentity();
    matrix.setToProjection(KvGePlane(KvGePoint3d::kOrigin, direction), direction);
    return KvMe::eOk;
}

// From here on the methods only forward to KvGrefSolid, and results and statuses come back
// unchanged.
KvMe::Status RfUtilImp::getPointOnAcisEntity(const KvDbFullSubentPath& path, KvGePoint3d& point) {
    return KvGrefSolid::getPointOnAcisEntity(path, point);
}

int RfUtilImp::isExternalCurve3dANativeCurve(const KvGeExternalCurve3d& curve,
                                             KvGeCurve3d*& native) {
    return KvGrefSolid::isExternalCurve3dANativeCurve(curve, native);
}

int RfUtilImp::isExternalCurve3dALineSeg(const KvGeExternalCurve3d& curve) {
    return KvGrefSolid::isExternalCurve3dALineSeg(curve);
}

int RfUtilImp::isExternalCurve3dAEllipArc(const KvGeExternalCurve3d& curve) {
    return KvGrefSolid::isExternalCurve3dAEllipArc(curve);
}

void RfUtilImp::assignXBndSurface(const KvGeExternalBoundedSurface& from,
                                  KvGeExternalBoundedSurface& to) {
    KvGrefSolid::assignXBndSurface(from, to);
}

int RfUtilImp::areXBndSurfacesEqual(const KvGeExternalBoundedSurface& a,
                                    const KvGeExternalBoundedSurface& b) {
    return KvGrefSolid::areXBndSurfacesEqual(a, b);
}

// Pairs with deleteXBndSurface below: making and deleting the surface both go through KvGrefSolid,
// so a surface obtained here is given back there and not deleted directly.
KvGeExternalBoundedSurface* RfUtilImp::getNewDefaultXBndSurface() {
    return KvGrefSolid::getNewDefaultXBndSurface();
}

void RfUtilImp::deleteXBndSurface(KvGeExternalBoundedSurface* surface) {
    KvGrefSolid::deleteXBndSurface(surface);
}

void RfUtilImp::assignGeNurbSurface(const KvGeNurbSurface& from, KvGeNurbSurface& to) {
    KvGrefSolid::assignGeNurbSurface(from, to);
}
