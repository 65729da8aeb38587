/*
 * Turns a host lightweight polyline into modelling geometry and writes such geometry back. Reading
 * goes from the vertices or segments through a local array into a new curve, which the adjuster's
 * transform then places; snapshots are built from that same read, so geometry and snapshot agree
 * on their kind. Writing checks the curve for a plane, flattens its vertices into it, works out
 * the bulges and tries the result on a staged polyline before the real one changes. The kind of
 * curve depends on whether the polyline is all straight, so an edit to one bulge can change the
 * kind of snapshot needed.
 */
#include "kvdb_op_polyline_res.h"

#include "kvdb_polyline_res.h"
#include "kvge.h"
#include "kvrf_curve_states.h"
#include "kvrf_res_util.h"

#include <cmath>
#include <memory>
#include <new>

// The last argument is the DXF name that desc() reports, and the round-trip test pins it.
KVGREF_RX_DEFINE_CLASS(KvDbOpPolylineRes, KvDbWireCurveRes, 0, KVGREF_RX_NEW, "KVDBOPPOLYLINERES")

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Deletes the segment curves an array holds.
void deleteSegments(KvGeVoidPointerArray& segments) {
    // The array holds untyped pointers, so the cast must name the base that
    // collectPolylineSegments stored; an entry of another type would be deleted wrongly.
    for (int i = 0; i < segments.length(); ++i)
        delete static_cast<KvGeCurve3d*>(segments[i]);
    segments.setLogicalLength(0);
}

// Owns the segments of an array for one scope, so an early return frees those already made. A
// function that passes the pointers on must empty the array first, or they are deleted under their
// new owner.
struct Segments {
    KvGeVoidPointerArray curves;
    ~Segments() { deleteSegments(curves); }
};

// The getter is passed as a member pointer, so lines and arcs share one path and Seg follows from
// the getter's signature. The segment is read into a local and copied to the heap only on success,
// which leaves nothing to free when the getter fails.
template <class Seg>
Korv::ErrorStatus appendSegment(const KvDbPolyline* polyline, unsigned int i,
                                Korv::ErrorStatus (KvDbPolyline::*get)(unsigned int, Seg&) const,
                                KvGeVoidPointerArray& out) {
    Seg seg;
    if (Korv::ErrorStatus es = (polyline->*get)(i, seg))
        return es;
    auto* made = new (std::nothrow) Seg(seg);
    if (!made)
        return Korv::eOutOfMemory;
    out.append(made);
    return Korv::eOk;
}

// The vertices staged on a polyline of no drawing, then taken over: the host refuses what it
// refuses on the copy, before the polyline changes.
KvMe::Status writeVertices(KvDbPolyline* polyline, const KvGePoint2dArray& points,
                           const KvGeDoubleArray& bulges, int count, bool closed,
                           const KvGeVector3d& normal, double elevation) {
    KvDbPolyline staged;
    if (staged.setNormal(normal) != Korv::eOk || staged.setElevation(elevation) != Korv::eOk)
        return KvMe::eFailure;
    for (int i = 0; i < count; ++i)
        if (staged.addVertexAt(i, points[i], bulges[i], -1.0, -1.0) != Korv::eOk)
            return KvMe::eFailure;
    // This is the last step that can refuse. The staged copy has already accepted the same normal,
    // elevation and vertices, which is why the statuses of the calls below are not looked at.
    if (polyline->assertWriteEnabled(true, true) != Korv::eOk)
        return KvMe::eFailure;
    polyline->setElevation(elevation);
    polyline->setNormal(normal);
    // The old vertices must go before the loop adds the new ones from index 0; otherwise they
    // would stay behind the inserted ones.
    polyline->reset(false, 0);
    for (int i = 0; i < count; ++i)
        polyline->addVertexAt(i, points[i], bulges[i], -1.0, -1.0);
    polyline->setClosed(closed);
    return KvMe::eOk;
}

// Places the geometry in situ, and leaves it as it is when there is no adjuster transform. The
// cast requires a curve, which holds for both kinds this class makes.
KvMe::Status applyAdjuster(const KvDbGeomRes* res, KvGeEntity3d& geometry) {
    bool has = false;
    KvGeMatrix3d transform;
    if (KvMe::Status st = kvgrefPolylineAdjusterXform(res, has, transform))
        return st;
    if (has)
        static_cast<KvGeCurve3d&>(geometry).transformBy(transform);
    return KvMe::eOk;
}

// Compares the class itself rather than using cast(), so an object of a derived class is refused.
// The test of desc() keeps a class that is not yet registered from matching on two null pointers.
bool isExactlyLwPolyline(const KvDbEntity* entity) {
    return entity && KvDbPolyline::desc() && entity->isA() == KvDbPolyline::desc();
}

// A kind other than kPolyline3d yields a composite-curve state. stateClassOfKind has to make the
// same choice, or updateState would replace the snapshot at each call.
KvRfStateObj* newStateOfKind(KvGe::EntityId kind) {
    if (kind == KvGe::kPolyline3d)
        return new (std::nothrow) KvRfPolylineState;
    return new (std::nothrow) KvRfCompositeCurveState;
}

KvRxClass* stateClassOfKind(KvGe::EntityId kind) {
    return kind == KvGe::kPolyline3d ? KvRfPolylineState::desc() : KvRfCompositeCurveState::desc();
}

} // namespace

// Appends to what the receiver already holds. The vertices are gathered in a local array first, so
// a vertex that fails to read adds nothing.
KvMe::Status collectPolylineVertices(const KvDbPolyline* polyline, KvGePoint3dArray& points) {
    KvGePoint3dArray read;
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
        KvGePoint3d p;
        if (Korv::ErrorStatus es = polyline->getPointAt(i, p))
            return static_cast<KvMe::Status>(es);
        read.append(p);
    }
    // A closed square of four vertices gives five points, the fifth equal to the first; that
    // repeat is how the curve's closing side is expressed.
    if (polyline->isClosed() && read.length() > 0)
        read.append(read[0]);
    for (int i = 0; i < read.length(); ++i)
        points.append(read[i]);
    return KvMe::eOk;
}

// Segment i runs from vertex i to vertex i + 1, so n vertices give n - 1 segments here, and the
// closing one of a closed polyline is handled after the loop. With fewer than two vertices the
// result is empty and the status eOk.
KvMe::Status collectPolylineSegments(const KvDbPolyline* polyline, KvGeVoidPointerArray& segments) {
    Segments read;
    const unsigned int n = polyline->numVerts();
    Korv::ErrorStatus es = Korv::eOk;
    // Written as i + 1 < n because n is unsigned: n - 1 would wrap to a huge number for a polyline
    // without vertices. The first failure also ends the loop.
    for (unsigned int i = 0; n >= 2 && i + 1 < n && es == Korv::eOk; ++i) {
        switch (polyline->segType(i)) {
        case KvDbPolyline::kLine:
            es = appendSegment(polyline, i, &KvDbPolyline::getLineSegAt, read.curves);
            break;
        case KvDbPolyline::kArc:
            es = appendSegment(polyline, i, &KvDbPolyline::getArcSegAt, read.curves);
            break;
        // A segment that is neither a line nor an arc adds nothing, so the number of curves can be
        // smaller than the number of vertices suggests.
        default:
            break;
        }
    }
    if (es == Korv::eOk && n >= 2 && polyline->isClosed()) {
        double bulge = 0.0;
        es = polyline->getBulgeAt(n - 1, bulge);
        if (es == Korv::eOk)
            es = bulge == 0.0
                     ? appendSegment(polyline, n - 1, &KvDbPolyline::getLineSegAt, read.curves)
                     : appendSegment(polyline, n - 1, &KvDbPolyline::getArcSegAt, read.curves);
    }
    if (es != Korv::eOk)
        return static_cast<KvMe::Status>(es);
    for (int i = 0; i < read.curves.length(); ++i)
        segments.append(read.curves[i]);
    // The receiver owns the segments from here on. Emptying the array without deleting keeps the
    // destructor of Segments from freeing them.
    read.curves.setLogicalLength(0);
    return KvMe::eOk;
}

int collectFitPoints(const KvGePolyline3d& polyline, KvGePoint3dArray& points) {
    for (int i = 0; i < polyline.numFitPoints(); ++i)
        points.append(polyline.fitPointAt(i));
    return polyline.numFitPoints();
}

// The points go to a local array until the whole chain has passed, so a result of 0 leaves the
// receiver unchanged. A curve of n segments gives n + 1 points, also when closed, where the last
// repeats the first.
int collectCompositeVertices(const KvGeCompositeCurve3d& curve, KvGePoint3dArray& points) {
    KvGePoint3dArray read;
    KvGePoint3d end;
    for (int i = 0; i < curve.numCurves(); ++i) {
        const KvGeCurve3d* seg = curve.curveAt(i);
        KvGePoint3d s, e;
        if (seg->type() == KvGe::kLineSeg3d) {
            s = static_cast<const KvGeLineSeg3d*>(seg)->startPoint();
            e = static_cast<const KvGeLineSeg3d*>(seg)->endPoint();
        } else if (seg->type() == KvGe::kCircArc3d) {
            s = static_cast<const KvGeCircArc3d*>(seg)->startPoint();
            e = static_cast<const KvGeCircArc3d*>(seg)->endPoint();
        } else {
            return 0;
        }
        // Vertices with bulges can't express a jump, so each segment has to start at the previous
        // end, within the tolerance of isEqualTo. The first segment has no predecessor to compare
        // with.
        if (i > 0 && !s.isEqualTo(end))
            return 0;
        read.append(s);
        end = e;
    }
    if (curve.numCurves() == 0)
        return 0;
    read.append(end);
    if (curve.isClosed() && !read[0].isEqualTo(end))
        return 0;
    for (int i = 0; i < read.length(); ++i)
        points.append(read[i]);
    return read.length();
}

KvMe::Status projectPointsToPlane(const KvGePoint3dArray& points, KvGePoint2dArray& projected,
                                  const KvGeVector3d& normal, double& elevation) {
    const KvGeMatrix3d toPlane = KvGeMatrix3d::worldToPlane(normal);
    for (int i = 0; i < points.length(); ++i) {
        KvGePoint3d p = points[i];
        p.transformBy(toPlane);
        // The height is taken from the first point alone and the others lose theirs, so the caller
        // must have checked that the points share a plane with this normal. Without points,
        // elevation keeps the caller's value.
        if (i == 0)
            elevation = p.z;
        projected.append(KvGePoint2d(p.x, p.y));
    }
    return KvMe::eOk;
}

// A half circle has a sweep of pi and gives tan(pi/4) = 1; a quarter circle gives about 0.414. The
// sign tells on which side of the chord the arc lies, as seen along the polyline's normal.
double arcSegmentBulge(const KvGeCircArc3d& arc, const KvGeVector3d& normal) {
    double sweep = arc.endAng() - arc.startAng();
    // An arc whose range passes the zero angle can have an end below its start: from 3pi/2 to pi/2
    // the difference is -pi, which becomes the true sweep of pi.
    if (sweep < 0.0)
        sweep += kTwoPi;
    const double bulge = std::tan(sweep * 0.25);
    return arc.normal().isEqualTo(normal) ? bulge : -bulge;
}

KvMe::Status setPolylineFromPolyline3d(KvDbPolyline* polyline, const KvGePolyline3d& curve) {
    KvGePlane plane;
    if (!curve.isPlanar(plane))
        return KvMe::eFailure;
    const KvGeVector3d normal = plane.normal();
    KvGePoint3dArray points;
    const int count = collectFitPoints(curve, points);
    if (count < 2)
        return KvMe::eFailure;
    KvGePoint2dArray projected;
    double elevation = 0.0;
    projectPointsToPlane(points, projected, normal, elevation);
    const bool closed = curve.isClosed();
    KvGeDoubleArray bulges(count, 8);
    for (int i = 0; i < count; ++i)
        bulges.append(0.0);
    // The last point of a closed curve repeats the first, and the closed flag already stands for
    // the side between them. Five points of a closed square are therefore written as four
    // vertices.
    return writeVertices(polyline, projected, bulges, closed ? count - 1 : count, closed, normal,
                         elevation);
}

KvMe::Status setPolylineFromCompositeCurve(KvDbPolyline* polyline,
                                           const KvGeCompositeCurve3d& curve) {
    KvGePlane plane;
    if (!curve.isPlanar(plane))
        return KvMe::eFailure;
    const KvGeVector3d normal = plane.normal();
    KvGePoint3dArray points;
    const int count = collectCompositeVertices(curve, points);
    if (count == 0)
        return KvMe::eFailure;
    KvGePoint2dArray projected;
    double elevation = 0.0;
    projectPointsToPlane(points, projected, normal, elevation);
    KvGeDoubleArray bulges(count, 8);
    // There is one point more than there are segments, so point i is the start of segment i and
    // takes its bulge.
    for (int i = 0; i + 1 < count; ++i) {
        const KvGeCurve3d* seg = curve.curveAt(i);
        bulges.append(seg->type() == KvGe::kCircArc3d
                          ? arcSegmentBulge(*static_cast<const KvGeCircArc3d*>(seg), normal)
                          : 0.0);
    }
    // The end point starts no segment, but the bulge array must be as long as the vertices. An
    // open curve writes this zero; a closed one drops it with the repeated point.
    bulges.append(0.0);
    const bool closed = curve.isClosed();
    return writeVertices(polyline, projected, bulges, closed ? count - 1 : count, closed, normal,
                         elevation);
}

KvDbOpPolylineRes::KvDbOpPolylineRes(const DbRef__KvDbEntity& entity) : KvDbWireCurveRes(entity) {
    const KvDbPolyline* polyline = KvDbPolyline::cast(entity.object());
    // A target that is not a polyline is treated as all straight, so the resolver still gets a
    // snapshot. Being empty, it makes the first update report a change.
    const bool lines = !polyline || polyline->isOnlyLines();
    if (KvRfStateObj* empty = newStateOfKind(lines ? KvGe::kPolyline3d : KvGe::kCompositeCrv3d))
        setState(empty);
}

KvMe::Status KvDbOpPolylineRes::make(KvDbDatabase* database, const DbRef__KvDbEntity& entity,
                                     KvRfGeom* geom) {
    if (!isExactlyLwPolyline(entity.object()))
        return KvMe::eFailure;
    auto* resolver = new (std::nothrow) KvDbOpPolylineRes(entity);
    if (!resolver)
        return KvMe::eOutOfMemory;
    return KvRfResUtil::addResolverToDatabase(database, resolver, geom);
}

KvMe::Status KvDbOpPolylineRes::readGeometry(KvGeEntity3d*& geometry) const {
    geometry = nullptr;
    // isValid is not const, while this read also serves getCurrentState, which is; hence the cast.
    if (KvMe::Status st = const_cast<KvDbOpPolylineRes*>(this)->isValid(nullptr))
        return st;
    const KvDbPolyline* polyline = KvDbPolyline::cast(target().object());
    if (!polyline)
        return KvMe::eFailure;
    std::unique_ptr<KvGeCurve3d> made;
    if (polyline->isOnlyLines()) {
        KvGePoint3dArray points;
        if (KvMe::Status st = collectPolylineVertices(polyline, points))
            return st;
        made.reset(new (std::nothrow) KvGePolyline3d(points));
    } else {
        // The guard frees the segments when this block ends, whether or not the curve could be
        // made.
        Segments segments;
        if (KvMe::Status st = collectPolylineSegments(polyline, segments.curves))
            return st;
        made.reset(new (std::nothrow) KvGeCompositeCurve3d(segments.curves));
    }
    if (!made)
        return KvMe::eOutOfMemory;
    // Placed before it is handed out: a failing adjuster leaves the caller nothing.
    if (KvMe::Status st = applyAdjuster(this, *made))
        return st;
    geometry = made.release();
    return KvMe::eOk;
}

KvMe::Status KvDbOpPolylineRes::geomObject(KvGeEntity3d*& geometry, KvRfContext*) {
    return readGeometry(geometry);
}

KvMe::Status KvDbOpPolylineRes::polylineGe(KvGePolyline3d& polyline, KvRfContext*) {
    const KvDbPolyline* host = KvDbPolyline::cast(target().object());
    if (!host || !host->isOnlyLines())
        return KvMe::eFailure;
    KvGeEntity3d* read = nullptr;
    KvMe::Status st = readGeometry(read);
    // Ownership is taken before the status is looked at, so no path below can lose the geometry.
    std::unique_ptr<KvGeEntity3d> owned(read);
    if (st != KvMe::eOk)
        return st;
    if (!owned || owned->type() != KvGe::kPolyline3d)
        return KvMe::eFailure;
    polyline = static_cast<const KvGePolyline3d&>(*owned);
    return KvMe::eOk;
}

KvMe::Status KvDbOpPolylineRes::compositeCurveGe(KvGeCompositeCurve3d& curve, KvRfContext*) {
    const KvDbPolyline* host = KvDbPolyline::cast(target().object());
    if (!host)
        return KvMe::eFailure;
    Segments segments;
    if (KvMe::Status st = collectPolylineSegments(host, segments.curves))
        return st;
    KvGeCompositeCurve3d made(segments.curves);
    // The transform is applied to a local curve, so the caller's stays untouched when the adjuster
    // fails.
    if (KvMe::Status st = applyAdjuster(this, made))
        return st;
    curve = made;
    return KvMe::eOk;
}

KvMe::Status KvDbOpPolylineRes::endPoints(KvGePoint3d& start, KvGePoint3d& end,
                                          const KvDbObject* entity, KvRfContext*) {
    if (KvMe::Status st = isValid(nullptr))
        return st;
    const KvDbPolyline* polyline =
        entity ? KvDbPolyline::cast(entity) : KvDbPolyline::cast(target().object());
    if (!polyline)
        return KvMe::eFailure;
    // Both points are read and placed in locals first; start and end are assigned together or not
    // at all.
    KvGePoint3d s, e;
    if (polyline->getStartPoint(s) != Korv::eOk || polyline->getEndPoint(e) != Korv::eOk)
        return KvMe::eFailure;
    bool has = false;
    KvGeMatrix3d transform;
    if (KvMe::Status st = kvgrefPolylineAdjusterXform(this, has, transform))
        return st;
    if (has) {
        s.transformBy(transform);
        e.transformBy(transform);
    }
    start = s;
    end = e;
    return KvMe::eOk;
}

KvMe::Status KvDbOpPolylineRes::getCurrentState(KvRfStateObj*& state) const {
    KvGeEntity3d* read = nullptr;
    KvMe::Status st = readGeometry(read);
    std::unique_ptr<KvGeEntity3d> geometry(read);
    if (st != KvMe::eOk)
        return st;
    KvRfStateObj* made = nullptr;
    // readGeometry produces just two kinds, so what is not a polyline must be a composite curve
    // and the cast below holds.
    if (geometry->type() == KvGe::kPolyline3d)
        made = new (std::nothrow) KvRfPolylineState(static_cast<const KvGePolyline3d&>(*geometry));
    else
        made = new (std::nothrow)
            KvRfCompositeCurveState(static_cast<const KvGeCompositeCurve3d&>(*geometry));
    if (!made)
        return KvMe::eOutOfMemory;
    state = made;
    return KvMe::eOk;
}

KvMe::Status KvDbOpPolylineRes::updateState(int& changed, const KvDbObject*, int, int quiet,
                                            KvRfContext*) {
    if (KvMe::Status st = writable())
        return st;
    changed = 0;
    KvRfStateObj* made = nullptr;
    // The new snapshot is made before the held one is touched, so a polyline that fails to read
    // keeps its old snapshot.
    if (KvMe::Status st = getCurrentState(made))
        return st;
    std::unique_ptr<KvRfStateObj> fresh(made);
    const KvGe::EntityId kind =
        fresh->isA() == KvRfPolylineState::desc() ? KvGe::kPolyline3d : KvGe::kCompositeCrv3d;
    KvRfStateObj* held = getState();
    // Snapshots of different classes can't be compared, so one of the wrong kind gives way to an
    // empty one of the right kind. This happens when the last arc is straightened or a first one
    // appears.
    if (!held || held->isA() != stateClassOfKind(kind)) {
        KvRfStateObj* empty = newStateOfKind(kind);
        if (!empty)
            return KvMe::eOutOfMemory;
        setState(empty);
    }
    return refreshState(fresh.release(), changed, quiet);
}

KvMe::Status KvDbOpPolylineRes::setGeometry(const KvGeEntity3d& geometry, KvRfContext*) {
    if (KvMe::Status st = isValid(nullptr))
        return st;
    KvDbPolyline* polyline = KvDbPolyline::cast(target().object());
    if (!polyline)
        return KvMe::eFailure;
    // This status stands when neither branch below takes the geometry, for instance for a single
    // line segment.
    KvMe::Status st = KvMe::eGeomNotAccepted;
    if (geometry.type() == KvGe::kPolyline3d) {
        const auto& curve = static_cast<const KvGePolyline3d&>(geometry);
        if (curve.numControlPoints() <= 1)
            return KvMe::eWrongKind;
        st = setPolylineFromPolyline3d(polyline, curve);
    } else if (geometry.type() == KvGe::kCompositeCrv3d) {
        st = setPolylineFromCompositeCurve(polyline,
                                           static_cast<const KvGeCompositeCurve3d&>(geometry));
    }
    if (st != KvMe::eOk)
        return st;
    int changed = 0;
    // The polyline is already written at this point, so a failure returned from here concerns the
    // snapshot alone. Passing quiet as 0 lets the change be recorded.
    return updateState(changed, polyline, 0, 0, nullptr);
}
