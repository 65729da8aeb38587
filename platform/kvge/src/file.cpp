// The library's file form.
#include "kvge.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

const KvGeLibVersion KvGeLibVersion::kRelease0_95(0, 95, 0, 0, 0);
const KvGeLibVersion KvGeLibVersion::kRelease1_0(1, 0, 0, 1, 0);
const KvGeLibVersion KvGeLibVersion::kReleaseCurrent(1, 0, 0, 1, 0);
const KvGeLibVersion KvGe::gLibVersion(1, 0, 0, 1, 0);

int KvGeLibVersion::compare(const KvGeLibVersion& v) const {
    const uint8_t a[] = {mMajor, mMinor, mCorrective, mSchema, mMaintenance};
    const uint8_t b[] = {v.mMajor, v.mMinor, v.mCorrective, v.mSchema, v.mMaintenance};
    for (int i = 0; i < 5; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

namespace {

// Returned by this code for a null filer or unacceptable data. Any other nonzero code comes from
// the filer and is passed on as it is.
const int kInvalid = 3;
// Counts beyond this are bad data, not a curve.
const int32_t kMaxCount = 1 << 20;

} // namespace

// Each step runs only while the ones before succeeded.
#define KV_GE_STEP(CALL)                                                                           \
    do {                                                                                           \
        if (int es_ = (CALL))                                                                      \
            return es_;                                                                            \
    } while (0)

// The order of the five bytes is the file form, and the matching inFields reads them back by
// position.
int KvGeFileIO::outFields(KvGeFiler* f, const KvGeLibVersion& v) {
    if (!f)
        return kInvalid;
    KV_GE_STEP(f->writeUChar(v.majorVersion()));
    KV_GE_STEP(f->writeUChar(v.minorVersion()));
    KV_GE_STEP(f->writeUChar(v.correctiveVersion()));
    KV_GE_STEP(f->writeUChar(v.schemaVersion()));
    return f->writeUChar(v.maintenanceVersion());
}

int KvGeFileIO::inFields(KvGeFiler* f, KvGeLibVersion& v) {
    if (!f)
        return kInvalid;
    unsigned char n[5];
    for (unsigned char& c : n)
        KV_GE_STEP(f->readUChar(&c));
    // Set only after all five bytes were read, so a short file leaves the caller's version as it
    // was.
    v = KvGeLibVersion(n[0], n[1], n[2], n[3], n[4]);
    return 0;
}

int KvGeFileIO::outFields(KvGeFiler* f, const KvGeLineSeg3d& seg, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    KV_GE_STEP(f->writePoint3d(seg.startPoint()));
    return f->writePoint3d(seg.endPoint());
}

int KvGeFileIO::inFields(KvGeFiler* f, KvGeLineSeg3d& seg, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    // Read into locals first, so a failure at the second point doesn't leave a segment with one
    // new end.
    KvGePoint3d a, b;
    KV_GE_STEP(f->readPoint3d(&a));
    KV_GE_STEP(f->readPoint3d(&b));
    seg.set(a, b);
    return 0;
}

// Writes twelve numbers: centre, normal, reference vector, radius and the two angles. The
// reference vector is needed because the angles are measured from it.
int KvGeFileIO::outFields(KvGeFiler* f, const KvGeCircArc3d& arc, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    KV_GE_STEP(f->writePoint3d(arc.center()));
    KV_GE_STEP(f->writeVector3d(arc.normal()));
    KV_GE_STEP(f->writeVector3d(arc.refVec()));
    KV_GE_STEP(f->writeDouble(arc.radius()));
    KV_GE_STEP(f->writeDouble(arc.startAng()));
    return f->writeDouble(arc.endAng());
}

int KvGeFileIO::inFields(KvGeFiler* f, KvGeCircArc3d& arc, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    KvGePoint3d c;
    KvGeVector3d n, r;
    double radius, s, e;
    KV_GE_STEP(f->readPoint3d(&c));
    KV_GE_STEP(f->readVector3d(&n));
    KV_GE_STEP(f->readVector3d(&r));
    KV_GE_STEP(f->readDouble(&radius));
    KV_GE_STEP(f->readDouble(&s));
    KV_GE_STEP(f->readDouble(&e));
    // Written as !(radius > 0) so that a NaN is refused along with zero and negative radii. The
    // arc is changed only after this test.
    if (n.isZeroLength() || !(radius > 0))
        return kInvalid;
    arc.set(c, n, r, radius, s, e);
    return 0;
}

// Both axes are stored along with their radii, so the reader gets the direction of travel as well
// as the shape.
int KvGeFileIO::outFields(KvGeFiler* f, const KvGeEllipArc3d& arc, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    KV_GE_STEP(f->writePoint3d(arc.center()));
    KV_GE_STEP(f->writeVector3d(arc.majorAxis()));
    KV_GE_STEP(f->writeVector3d(arc.minorAxis()));
    KV_GE_STEP(f->writeDouble(arc.majorRadius()));
    KV_GE_STEP(f->writeDouble(arc.minorRadius()));
    KV_GE_STEP(f->writeDouble(arc.startAng()));
    return f->writeDouble(arc.endAng());
}

int KvGeFileIO::inFields(KvGeFiler* f, KvGeEllipArc3d& arc, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    KvGePoint3d c;
    KvGeVector3d ma, mi;
    double r1, r2, s, e;
    KV_GE_STEP(f->readPoint3d(&c));
    KV_GE_STEP(f->readVector3d(&ma));
    KV_GE_STEP(f->readVector3d(&mi));
    KV_GE_STEP(f->readDouble(&r1));
    KV_GE_STEP(f->readDouble(&r2));
    KV_GE_STEP(f->readDouble(&s));
    KV_GE_STEP(f->readDouble(&e));
    // Either axis of zero length or either radius not above zero, NaN included, refuses the data
    // and leaves arc as it was.
    if (ma.isZeroLength() || mi.isZeroLength() || !(r1 > 0) || !(r2 > 0))
        return kInvalid;
    arc.set(c, ma, mi, r1, r2, s, e);
    return 0;
}

// Degree, rational, periodic (not in 0.95's form), knots with their tolerance, control points,
// then the weights of a rational curve.
int KvGeFileIO::outFields(KvGeFiler* f, const KvGeNurbCurve3d& c, const KvGeLibVersion& v) {
    if (!f)
        return kInvalid;
    KV_GE_STEP(f->writeLong(c.degree()));
    KV_GE_STEP(f->writeBoolean(c.isRational()));
    // The flag's presence depends on the version alone, so a curve must be read with the version
    // it was written with; otherwise everything after this point shifts.
    if (v > KvGeLibVersion::kRelease0_95)
        KV_GE_STEP(f->writeBoolean(c.isPeriodic()));
    KV_GE_STEP(f->writeLong(c.knots().length()));
    for (int i = 0; i < c.knots().length(); ++i)
        KV_GE_STEP(f->writeDouble(c.knots()[i]));
    KV_GE_STEP(f->writeDouble(c.knots().tolerance()));
    KV_GE_STEP(f->writeLong(c.numControlPoints()));
    for (const KvGePoint3d& p : c.controlPoints())
        KV_GE_STEP(f->writePoint3d(p));
    if (c.isRational())
        for (double w : c.weights())
            KV_GE_STEP(f->writeDouble(w));
    return 0;
}

// Reads everything into locals, builds a new curve and replaces the caller's only if that one is
// valid. Errors on the way leave curve unchanged.
int KvGeFileIO::inFields(KvGeFiler* f, KvGeNurbCurve3d& curve, const KvGeLibVersion& v) {
    if (!f)
        return kInvalid;
    int32_t degree = 0, nKnots = 0, nPoints = 0;
    bool rational = false, periodic = false;
    KV_GE_STEP(f->readLong(&degree));
    KV_GE_STEP(f->readBoolean(&rational));
    // Without the flag periodic stays false, so data in the 0.95 form always reads as a
    // non-periodic curve.
    if (v > KvGeLibVersion::kRelease0_95)
        KV_GE_STEP(f->readBoolean(&periodic));
    KV_GE_STEP(f->readLong(&nKnots));
    // Negative counts are refused too, before the loop could take them for an empty list.
    if (nKnots < 0 || nKnots > kMaxCount)
        return kInvalid;
    // Read one by one: a count from bad data must not allocate what the data does not hold.
    std::vector<double> knots;
    for (int32_t i = 0; i < nKnots; ++i) {
        double k = 0;
        KV_GE_STEP(f->readDouble(&k));
        knots.push_back(k);
    }
    double tol = 0;
    KV_GE_STEP(f->readDouble(&tol));
    KV_GE_STEP(f->readLong(&nPoints));
    if (nPoints < 0 || nPoints > kMaxCount)
        return kInvalid;
    std::vector<KvGePoint3d> points;
    for (int32_t i = 0; i < nPoints; ++i) {
        KvGePoint3d p;
        KV_GE_STEP(f->readPoint3d(&p));
        points.push_back(p);
    }
    std::vector<double> weights;
    if (rational) {
        // Sizing in one go is fine here, as the number comes from points that were really read. A
        // non-rational curve passes an empty list.
        weights.resize(points.size());
        for (double& w : weights)
            KV_GE_STEP(f->readDouble(&w));
    }
    KvGeNurbCurve3d read(degree, KvGeKnotVector(knots, tol), points, weights, periodic);
    // The parts may each read well and still not fit together, for example a knot count that
    // doesn't suit the degree and the points, so the curve is judged as a whole.
    if (!read.isValid())
        return kInvalid;
    curve = read;
    return 0;
}

// A plane is stored as its origin and two in-plane axes and not as a normal, which keeps its
// parametrization.
int KvGeFileIO::outFields(KvGeFiler* f, const KvGePlane& plane, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    KvGePoint3d o;
    KvGeVector3d u, w;
    plane.getCoordSystem(o, u, w);
    KV_GE_STEP(f->writePoint3d(o));
    KV_GE_STEP(f->writeVector3d(u));
    return f->writeVector3d(w);
}

int KvGeFileIO::inFields(KvGeFiler* f, KvGePlane& plane, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    KvGePoint3d o;
    KvGeVector3d u, w;
    KV_GE_STEP(f->readPoint3d(&o));
    KV_GE_STEP(f->readVector3d(&u));
    KV_GE_STEP(f->readVector3d(&w));
    // The cross product is zero when either axis is zero or the two are parallel: (1, 0, 0) with
    // (2, 0, 0) spans no plane and is refused.
    if (u.crossProduct(w).isZeroLength())
        return kInvalid;
    plane.set(o, u, w);
    return 0;
}

namespace {

// One item per count read by readOne; bad counts give 3.
template <typename T, typename Read>
int readList(std::vector<T>& out, int32_t count, Read readOne) {
    // A count of 0 passes and gives an empty list. On a failed read, out keeps the items read so
    // far, so callers pass a local list.
    if (count < 0 || count > kMaxCount)
        return kInvalid;
    // One by one: a count from bad data must not allocate what the data does not hold.
    for (int32_t i = 0; i < count; ++i) {
        // Value-initialized, so the item is defined before the filer fills it.
        T item{};
        KV_GE_STEP(readOne(item));
        out.push_back(item);
    }
    return 0;
}

// Shared by both polyline forms; the limit on the count is enforced in readList.
int readPoints(KvGeFiler* f, std::vector<KvGePoint3d>& points) {
    int32_t n = 0;
    KV_GE_STEP(f->readLong(&n));
    return readList(points, n, [f](KvGePoint3d& p) { return f->readPoint3d(&p); });
}

// Writes the count first, as readPoints expects it.
int writePoints(KvGeFiler* f, const std::vector<KvGePoint3d>& points) {
    KV_GE_STEP(f->writeLong(static_cast<int32_t>(points.size())));
    for (const KvGePoint3d& p : points)
        KV_GE_STEP(f->writePoint3d(p));
    return 0;
}

} // namespace

// The count and the fit points.
int KvGeFileIO::outFields(KvGeFiler* f, const KvGePolyline3d& pl, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    return writePoints(f, pl.fitPoints());
}

int KvGeFileIO::inFields(KvGeFiler* f, KvGePolyline3d& pl, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    // The polyline is set only after the whole list was read.
    std::vector<KvGePoint3d> points;
    KV_GE_STEP(readPoints(f, points));
    pl.setFitPoints(points);
    return 0;
}

// The polyline's form, then one vector per fit point.
int KvGeFileIO::outFields(KvGeFiler* f, const KvGeAugPolyline3d& pl, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    // The vectors get no count of their own. The reader takes as many as there are points, so the
    // two lists must have equal length when written.
    KV_GE_STEP(writePoints(f, pl.fitPoints()));
    for (const KvGeVector3d& v : pl.vectors())
        KV_GE_STEP(f->writeVector3d(v));
    return 0;
}

int KvGeFileIO::inFields(KvGeFiler* f, KvGeAugPolyline3d& pl, const KvGeLibVersion&) {
    if (!f)
        return kInvalid;
    std::vector<KvGePoint3d> points;
    KV_GE_STEP(readPoints(f, points));
    std::vector<KvGeVector3d> vectors;
    // The length comes from the points just read. For 3 points exactly 3 vectors follow.
    KV_GE_STEP(readList(vectors, static_cast<int32_t>(points.size()),
                        [f](KvGeVector3d& v) { return f->readVector3d(&v); }));
    pl = KvGeAugPolyline3d(points, vectors);
    return 0;
}

namespace {

// A member of a composite curve: its kind, then its own form.
int writeMember(KvGeFiler* f, const KvGeCurve3d& c, const KvGeLibVersion& v) {
    // Refuses kinds without a case before anything is written, so no kind number is left in the
    // file without its data. Unbounded lines, external curves and nested composites are among
    // those refused.
    switch (c.type()) {
    case KvGe::kLineSeg3d:
    case KvGe::kCircArc3d:
    case KvGe::kEllipArc3d:
    case KvGe::kNurbCurve3d:
    case KvGe::kPolyline3d:
    case KvGe::kAugPolyline3d:
        break;
    default:
        return kInvalid;
    }
    KV_GE_STEP(f->writeLong(c.type()));
    // The casts rely on type() naming the object's real class.
    switch (c.type()) {
    case KvGe::kLineSeg3d:
        return KvGeFileIO::outFields(f, static_cast<const KvGeLineSeg3d&>(c), v);
    case KvGe::kCircArc3d:
        return KvGeFileIO::outFields(f, static_cast<const KvGeCircArc3d&>(c), v);
    case KvGe::kEllipArc3d:
        return KvGeFileIO::outFields(f, static_cast<const KvGeEllipArc3d&>(c), v);
    case KvGe::kNurbCurve3d:
        return KvGeFileIO::outFields(f, static_cast<const KvGeNurbCurve3d&>(c), v);
    case KvGe::kPolyline3d:
        return KvGeFileIO::outFields(f, static_cast<const KvGePolyline3d&>(c), v);
    // Only kAugPolyline3d can get here, since the first switch let just six kinds through. A kind
    // added there needs its own case here and in readMember.
    default:
        return KvGeFileIO::outFields(f, static_cast<const KvGeAugPolyline3d&>(c), v);
    }
}

template <typename T>
int readMember(KvGeFiler* f, std::unique_ptr<KvGeCurve3d>& out, const KvGeLibVersion& v) {
    // Handed to out only after its fields were read; on an error the half-read member is deleted
    // on return.
    auto c = std::make_unique<T>();
    KV_GE_STEP(KvGeFileIO::inFields(f, *c, v));
    out = std::move(c);
    return 0;
}

// Reads the kind number and picks the class to create. These numbers are part of the file form, so
// changing an enum value would make existing files unreadable.
int readMember(KvGeFiler* f, std::unique_ptr<KvGeCurve3d>& out, const KvGeLibVersion& v) {
    int32_t kind = -1;
    KV_GE_STEP(f->readLong(&kind));
    switch (kind) {
    case KvGe::kLineSeg3d:
        return readMember<KvGeLineSeg3d>(f, out, v);
    case KvGe::kCircArc3d:
        return readMember<KvGeCircArc3d>(f, out, v);
    case KvGe::kEllipArc3d:
        return readMember<KvGeEllipArc3d>(f, out, v);
    case KvGe::kNurbCurve3d:
        return readMember<KvGeNurbCurve3d>(f, out, v);
    case KvGe::kPolyline3d:
        return readMember<KvGePolyline3d>(f, out, v);
    case KvGe::kAugPolyline3d:
        return readMember<KvGeAugPolyline3d>(f, out, v);
    default:
        return kInvalid;
    }
}

} // namespace

// Writes the count, then each member in order. If a member is refused, the count and the members
// before it have already been written, so the output is incomplete after an error.
int KvGeFileIO::outFields(KvGeFiler* f, const KvGeCompositeCurve3d& cc, const KvGeLibVersion& v) {
    if (!f)
        return kInvalid;
    KV_GE_STEP(f->writeLong(cc.numCurves()));
    for (int i = 0; i < cc.numCurves(); ++i)
        KV_GE_STEP(writeMember(f, *cc.curveAt(i), v));
    return 0;
}

int KvGeFileIO::inFields(KvGeFiler* f, KvGeCompositeCurve3d& cc, const KvGeLibVersion& v) {
    if (!f)
        return kInvalid;
    int32_t n = 0;
    KV_GE_STEP(f->readLong(&n));
    // Zero members are accepted and lead to an empty list.
    if (n < 0 || n > kMaxCount)
        return kInvalid;
    // Owns the members while they are read, so an error at any of them frees those before it and
    // leaves cc unchanged.
    std::vector<std::unique_ptr<KvGeCurve3d>> curves;
    for (int32_t i = 0; i < n; ++i) {
        std::unique_ptr<KvGeCurve3d> c;
        KV_GE_STEP(readMember(f, c, v));
        curves.push_back(std::move(c));
    }
    // Borrowed pointers in file order. The members belong to curves and are deleted when this
    // function returns, so nothing that outlasts the call may rely on these pointers.
    std::vector<const KvGeCurve3d*> list;
    for (const auto& c : curves)
        list.push_back(c.get());
    cc.setCurveList(list);
    return 0;
}
