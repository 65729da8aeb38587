// Flat geometry functions of the toolkit.
#include "geom.h"

#include "bx_assert.h"
#include "xmf.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// An absolute bound that doesn't grow with the values compared. Near 1e9 neighbouring doubles are
// already about 1.2e-7 apart, so two coordinates of that size count as equal only when they are
// identical.
constexpr double kEqualTol = 1.4901161193847656e-8; // 2^-26
// Compared with a squared length, so it stands for a length of 1e-20.
constexpr double kUnitFloorSq = 1e-40;
// Far coarser than the floor of qo_univec: a vector 1e-12 long still gets a direction there, but
// not from qo_normalize. It also decides when a picked line is too short to give a z axis.
constexpr double kNormalizeFloor = 1e-10;
// Measured on components of unit vectors. The same ratio tells a steep direction from a nearly
// flat one in qo_orientate_cs_upwards.
constexpr double kArbAxisLimit = 0.015625; // 1/64
// Cosine of roughly 0.256 degrees.
constexpr double kCollinearCos = 0.99999;
// Below this size a bulge counts as straight, which keeps 1 / bulge out of the segment formulas
// when the bulge is 0.
constexpr double kStraightBulge = 1e-7;
constexpr double kAtan2Floor = 1e-20;
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

// Gives a host list one owner, so every early return releases it. What findItem and typeOf return
// points into the list and must not be used after the owner is reset or destroyed.
struct RbFree {
    void operator()(resbuf* rb) const { kds_relrb(rb); }
};
using RbPtr = std::unique_ptr<resbuf, RbFree>;

// The first match wins where a group code repeats. The result is borrowed from the chain.
const resbuf* findItem(const resbuf* chain, int code) {
    for (; chain; chain = chain->rbnext)
        if (chain->restype == code)
            return chain;
    return nullptr;
}

// The type text of an entity data list: its second item, group 0; null when it has none.
const char* typeOf(const resbuf* data) {
    // The first item is skipped whatever its code. A null list gives a null type, so callers can
    // pass the result of kds_entget straight in and test just the type.
    const resbuf* t = data ? data->rbnext : nullptr;
    return t && t->restype == 0 ? t->resval.rstring : nullptr;
}

// Leaves out untouched when the group is missing; qo_is_planar_pline relies on that to keep its
// zero normal. The item's value type is not checked, so the code must belong to a point group.
bool getPoint(const resbuf* data, int code, double* out) {
    const resbuf* rb = findItem(data, code);
    if (!rb)
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = rb->resval.rpoint[i];
    return true;
}

void copyName(const long* from, long* to) {
    to[0] = from[0];
    to[1] = from[1];
}

void copyPoint(const double* from, double* to) {
    for (int i = 0; i < 3; ++i)
        to[i] = from[i];
}

// Wraps a number the way kds_trans expects a coordinate system: 0 world, 1 user, 2 display.
// qo_cmdecho_off borrows it as a plain short value.
resbuf systemCode(int code) {
    resbuf rb{};
    rb.restype = KV_T_SHORT;
    rb.resval.rint = static_cast<int16_t>(code);
    return rb;
}

// A point item in the place of a system code stands for the entity system with that normal.
resbuf normalSystem(const double* n) {
    resbuf rb{};
    rb.restype = KV_T_3DPOINT;
    copyPoint(n, rb.resval.rpoint);
    return rb;
}

// An entity name in the place of a system code lets the host take the system from the entity
// itself.
resbuf entitySystem(const long* name) {
    resbuf rb{};
    rb.restype = KV_T_ENAME;
    copyName(name, rb.resval.rlname);
    return rb;
}

// Takes the systems by const reference so that callers can pass temporaries; these live until the
// whole call expression has ended, so their addresses stay valid during kds_trans.
short converted(const double* p, const resbuf& from, const resbuf& to, short disp, double* out) {
    return kds_trans(p, &from, &to, disp, out) == KV_NORM ? 1 : 0;
}

// The world axis the arbitrary-axis rule crosses with a unit direction.
void arbitraryAxis(const double* unit, double* w) {
    // Both components must be small. A direction near z is crossed with y, since its product with
    // z would nearly vanish; for other directions x or y reaches 1/64, so the product with z is at
    // least that long.
    bool nearZ = std::fabs(unit[0]) < kArbAxisLimit && std::fabs(unit[1]) < kArbAxisLimit;
    w[0] = 0.0;
    w[1] = nearZ ? 1.0 : 0.0;
    w[2] = nearZ ? 0.0 : 1.0;
}

// Centre of the circle through three points of the x-y plane. xTol picks the formula for x:
// the first one when |x1 - x2| exceeds it. Refuses points on one line (the sine of the angle at
// P1 not above the equality tolerance), which would divide by zero.
bool circleCentre(double x1, double y1, double x2, double y2, double x3, double y3, double xTol,
                  double* cx, double* cy) {
    // Equal distance from P1 and P2, and from P1 and P3, gives two linear equations: ax * x + ay *
    // y = f and bx * x + by * y = g. The first two lines hold their coefficients and determinant.
    double ax = x1 - x2, ay = y1 - y2, bx = x1 - x3, by = y1 - y3;
    double det = bx * ay - ax * by;
    // The determinant is the product of both lengths and the sine, so scaling by the lengths makes
    // the test independent of size. Coincident points give 0 > 0 and are refused, and the negated
    // form refuses NaN too.
    if (!(std::fabs(det) > kEqualTol * std::hypot(ax, ay) * std::hypot(bx, by)))
        return false;
    double f = (x1 * x1 + y1 * y1 - x2 * x2 - y2 * y2) / 2.0;
    double g = (x1 * x1 + y1 * y1 - x3 * x3 - y3 * y3) / 2.0;
    // For (7, -3), (5, -1), (3, -3): a = (2, -2), b = (4, 0), det = -8, f = 16 and g = 20. So y =
    // (64 - 40) / -8 = -3, and the first equation gives x = (16 - 6) / 2 = 5.
    double y = (f * bx - ax * g) / det;
    // With det not zero, x1 - x2 and x1 - x3 are not both zero.
    bool first = std::fabs(ax) > xTol || bx == 0.0;
    *cx = first ? (f - ay * y) / ax : (g - by * y) / bx;
    *cy = y;
    return true;
}

// Goes through "%s" so that a percent sign in the text is not read as a format.
void printCatalogText(const char* text) {
    if (text)
        kds_printf("%s", text);
}

} // namespace

// Vectors and transforms.

void qo_ident_xform(Transfrm& t) {
    // Row 3, the origin, becomes zero because the column index never reaches 3.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            t[r][c] = r == c ? 1.0 : 0.0;
}

void qo_identity(Trans3d& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

// The bottom row of m is dropped, so the result maps points as m does only when that row is 0 0 0
// 1.
int qo_mat2xform(const Trans3d& m, Transfrm& t) {
    for (int n = 0; n < 4; ++n)
        for (int r = 0; r < 3; ++r)
            t[n][r] = m[r][n];
    return KV_NORM;
}

void qo_compose(const Trans3d& a, const Trans3d& b, Trans3d& out) {
    // The product is finished here before out is written; otherwise an out that is also a or b
    // would lose entries that later sums still need.
    Trans3d tmp;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[r][k] * b[k][c];
            tmp[r][c] = sum;
        }
    std::memcpy(out, tmp, sizeof tmp);
}

// Axis entries and origin coordinates share the one absolute tolerance, whatever the scale of the
// drawing.
short qo_xform_equal(const Transfrm& a, const Transfrm& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (!qo_equal(a[r][c], b[r][c]))
                return 0;
    return 1;
}

void qo_transform_pt(const double m[4][3], const double* p, double* out) {
    // Collected here first, because each coordinate of the result needs all three of p and out may
    // be p.
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = m[0][i] * p[0] + m[1][i] * p[1] + m[2][i] * p[2] + m[3][i];
    copyPoint(r, out);
}

void qo_scale(double* out, double s, const double* v) {
    for (int i = 0; i < 3; ++i)
        out[i] = s * v[i];
}

double qo_dotp(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void qo_addvec(double* out, const double* a, const double* b) {
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + b[i];
}

void qo_add_multvec(double* out, const double* a, const double* b, double s) {
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] + s * b[i];
}

void qo_subvec(double* out, const double* a, const double* b) {
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] - b[i];
}

double qo_sqabsv(const double* v) {
    return qo_dotp(v, v);
}

double qo_fabsv(const double* v) {
    return std::sqrt(qo_sqabsv(v));
}

// Writes out directly: if out were a, the second line would read the a[0] that the first had just
// replaced.
void qo_crossp(double* out, const double* a, const double* b) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void qo_cross(double* out, const double* a, const double* b) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

short qo_univec(double* out, const double* v) {
    // Works on the square, so the root is taken only for vectors that pass. A NaN fails the
    // comparison and is refused.
    double sq = qo_sqabsv(v);
    if (!(sq > kUnitFloorSq))
        return 0;
    double len = std::sqrt(sq);
    for (int i = 0; i < 3; ++i)
        out[i] = v[i] / len;
    return 1;
}

int qo_normalize(double* v) {
    double len = qo_fabsv(v);
    // The floor itself is accepted. The negated form also turns NaN away.
    if (!(len >= kNormalizeFloor))
        return 0;
    for (int i = 0; i < 3; ++i)
        v[i] /= len;
    return 1;
}

short qo_compvec(const double* a, const double* b) {
    for (int i = 0; i < 3; ++i)
        if (!qo_equal(a[i], b[i]))
            return 0;
    return 1;
}

short qo_equal(double a, double b) {
    // Strictly below the tolerance; a NaN on either side is never equal.
    return std::fabs(a - b) < kEqualTol ? 1 : 0;
}

double qo_angle(const double* p1, const double* p2) {
    // Ignores z. Two equal points give 0 here, whereas oqatan2 gives pi/2 for the same
    // differences.
    return std::atan2(p2[1] - p1[1], p2[0] - p1[0]);
}

resbuf* scanrb(resbuf* chain, int groupCode, int n) {
    // A negative n would be counted further down and miss the test against 0, so it is refused
    // first.
    if (n < 0)
        return nullptr;
    for (; chain; chain = chain->rbnext)
        if (chain->restype == groupCode && n-- == 0)
            return chain;
    return nullptr;
}

// Coordinate conversions.

short qo_wc2uc(const double* p, double* out, short disp) {
    return converted(p, systemCode(0), systemCode(1), disp, out);
}

short qo_uc2wc(const double* p, double* out, short disp) {
    return converted(p, systemCode(1), systemCode(0), disp, out);
}

short qo_wc2ec(const double* p, double* out, double* normal, short disp) {
    // Must run before the normal is wrapped as a system. The caller's array is therefore changed
    // even when the conversion then fails; the other three entity forms work the same way.
    qo_univec(normal, normal);
    return converted(p, systemCode(0), normalSystem(normal), disp, out);
}

short qo_uc2ec(const double* p, double* out, double* normal, short disp) {
    qo_univec(normal, normal);
    return converted(p, systemCode(1), normalSystem(normal), disp, out);
}

short qo_ec2wc(const double* p, double* out, double* normal, short disp) {
    qo_univec(normal, normal);
    return converted(p, normalSystem(normal), systemCode(0), disp, out);
}

short qo_ec2uc(const double* p, double* out, double* normal, short disp) {
    qo_univec(normal, normal);
    return converted(p, normalSystem(normal), systemCode(1), disp, out);
}

// Hands back the host's status, not 1 or 0, so callers have to compare it with KV_NORM: an error
// code is not zero either.
int qo_u2w(const double* p, double* out) {
    resbuf from = systemCode(1), to = systemCode(0);
    return kds_trans(p, &from, &to, 0, out);
}

int qo_w2u(const double* p, double* out) {
    resbuf from = systemCode(0), to = systemCode(1);
    return kds_trans(p, &from, &to, 0, out);
}

double qo_visual_distance(const double* p, const double* q) {
    double dp[3], dq[3];
    resbuf from = systemCode(1), to = systemCode(2);
    // When either conversion fails both points are replaced, so a display point is never measured
    // against a user point.
    if (kds_trans(p, &from, &to, 0, dp) != KV_NORM || kds_trans(q, &from, &to, 0, dq) != KV_NORM) {
        // Without a view: the distance in user x and y.
        copyPoint(p, dp);
        copyPoint(q, dq);
    }
    return std::hypot(dq[0] - dp[0], dq[1] - dp[1]);
}

// Planes and arcs.

int qo_make_arb_matrix(const double* n, double out[4][3]) {
    // The normal is copied first, leaving the caller's intact. After a refusal out[2] holds that
    // raw copy and the other rows are unset, so check the status before using the matrix.
    copyPoint(n, out[2]);
    if (!qo_normalize(out[2]))
        return KV_ERROR;
    double w[3];
    arbitraryAxis(out[2], w);
    // x = w × z, then y = z × x, which makes the system right-handed. For the normal (0, 0, 2): z
    // = (0, 0, 1), w = (0, 1, 0), x = (1, 0, 0), y = (0, 1, 0). The choice of w keeps x well away
    // from zero length, so the later results need no check.
    qo_crossp(out[0], w, out[2]);
    qo_normalize(out[0]);
    qo_crossp(out[1], out[2], out[0]);
    qo_normalize(out[1]);
    out[3][0] = out[3][1] = out[3][2] = 0.0;
    return KV_NORM;
}

int qo_plane_from_point_and_normal(const double* p, const double* q, double* out1, double* out2) {
    double n[3];
    qo_subvec(n, q, p);
    Transfrm m;
    if (qo_make_arb_matrix(n, m) != KV_NORM)
        return KV_ERROR;
    // Both points lie one unit from p, along the x and y axes of the normal's system. p is read
    // again for out2, so out1 must not be p.
    qo_addvec(out1, p, m[0]);
    qo_addvec(out2, p, m[1]);
    return KV_NORM;
}

int qo_points_are_collinear(const double* p1, const double* p2, const double* p3) {
    double d1[3], d2[3];
    qo_subvec(d1, p2, p1);
    qo_subvec(d2, p3, p1);
    if (!qo_normalize(d1) || !qo_normalize(d2))
        return 1;
    // The absolute value accepts opposite directions, so p1 may lie between the other two.
    return std::fabs(qo_dotp(d1, d2)) > kCollinearCos ? 1 : 0;
}

// Looks for the first three points that span a plane, takes their normal and tests every point
// against it. n starts as world z and keeps that on the early refusals; a point off the plane
// leaves the tested normal in n.
short verify_pts_on_plane(int count, const double pts[][3], double* n) {
    n[0] = n[1] = 0.0;
    n[2] = 1.0;
    if (count < 3)
        return 0;
    const double* p0 = pts[0];
    // Skips points that coincide with the first, which give no direction.
    int a = 1;
    while (a < count && qo_compvec(pts[a], p0))
        ++a;
    if (a == count)
        return 0;
    const double* pa = pts[a];
    double da[3];
    qo_subvec(da, pa, p0);
    bool spanned = false;
    for (int b = a + 1; b < count && !spanned; ++b) {
        const double* pb = pts[b];
        if (qo_compvec(pb, p0) || qo_compvec(pb, pa))
            continue;
        double db[3], c[3];
        qo_subvec(db, pb, p0);
        qo_crossp(c, da, db);
        // This length is twice the area of the triangle. Points in line with the first two
        // distinct ones fall below the bound, and the search moves on to the next candidate.
        double len = qo_fabsv(c);
        if (!(len > kEqualTol))
            continue;
        qo_scale(n, 1.0 / len, c);
        // Starts again at 0 so that points the search skipped are tested as well. n has unit
        // length, so the dot product is the distance from the plane.
        for (int j = 0; j < count; ++j) {
            double dj[3];
            qo_subvec(dj, pts[j], p0);
            if (std::fabs(qo_dotp(dj, n)) > kEqualTol)
                return 0;
        }
        spanned = true;
    }
    if (!spanned) {
        // All points on one line: a normal perpendicular to it.
        double d[3], w[3], c[3];
        if (!qo_univec(d, da))
            return 0;
        arbitraryAxis(d, w);
        qo_crossp(c, w, d);
        if (!qo_univec(n, c))
            return 0;
    }
    // Towards the viewer when it points straight away from the view.
    resbuf view{};
    double v[3];
    // VIEWDIR is in user coordinates and is converted as a vector, without the user origin. The
    // sum is 1 - cos of the angle to the exact opposite, so only a normal within about 0.01 degree
    // of it flips. When the view can't be read, n stays as computed.
    if (kds_getvar("VIEWDIR", &view) == KV_NORM && view.restype == KV_T_3DPOINT &&
        qo_uc2wc(view.resval.rpoint, v, 1) && qo_univec(v, v) &&
        std::fabs(qo_dotp(n, v) + 1.0) < kEqualTol)
        qo_scale(n, -1.0, n);
    return 1;
}

void qo_orientate_cs_upwards(double* p0, double* p1, double* p2, double* p3) {
    double d[3];
    qo_subvec(d, p0, p3);
    double len = qo_fabsv(d);
    int axis;
    // The length test guards the division when p0 and p3 coincide. From (0, 0, 1) to (5, 0, 0.5)
    // the ratio is 0.5 / 5.025 = 0.0995, above 1/64, so z decides.
    if (len > 0.0 && std::fabs(d[2]) / len >= kArbAxisLimit)
        axis = 2;
    else
        axis = std::fabs(d[0]) >= std::fabs(d[1]) ? 0 : 1;
    if (p3[axis] < p0[axis]) {
        for (int i = 0; i < 3; ++i) {
            // Swapping both pairs reverses the whole run p0, p1, p2, p3, so the inner points stay
            // next to the same ends. Equal coordinates keep their order.
            std::swap(p0[i], p3[i]);
            std::swap(p1[i], p2[i]);
        }
    }
}

int qo_arc_center(const double* p1, const double* p2, const double* p3, double* c) {
    // Heights are compared exactly. The return stands beside the assertion because execution can
    // carry on after it.
    if (!(p2[2] == p1[2] && p3[2] == p1[2])) {
        BX_ASSERT(p2[2] == p1[2] && p3[2] == p1[2]);
        return KV_ERROR;
    }
    double cx, cy;
    if (!circleCentre(p1[0], p1[1], p2[0], p2[1], p3[0], p3[1], 0.0, &cx, &cy))
        return KV_ERROR;
    c[0] = cx;
    c[1] = cy;
    c[2] = p1[2];
    return KV_NORM;
}

int qo_calc_bulge(double x1, double y1, double x2, double y2, double x3, double y3, double* bulge) {
    *bulge = 0.0;
    double mx, my;
    // The wider tolerance takes x from P1 and P3 when x1 and x2 nearly agree, as dividing by their
    // tiny difference would magnify rounding errors.
    if (!circleCentre(x1, y1, x2, y2, x3, y3, kEqualTol, &mx, &my))
        return KV_ERROR;
    double r = std::hypot(x1 - mx, y1 - my);
    double a1 = oqatan2(y1 - my, x1 - mx);
    double a3 = oqatan2(y3 - my, x3 - mx);
    // Both angles move to the range from 0 to 2 pi, so that one correction of the difference is
    // enough to give the counter-clockwise sweep from P1 to P3.
    if (a1 < 0.0)
        a1 += kTwoPi;
    if (a3 < 0.0)
        a3 += kTwoPi;
    double sweep = a3 - a1;
    if (sweep < 0.0)
        sweep += kTwoPi;
    // Cross product of the steps P1 to P2 and P2 to P3: positive for a left turn, which means the
    // arc through P2 runs counter-clockwise.
    double turn = (x2 - x1) * (y3 - y2) - (x3 - x2) * (y2 - y1);
    double angle = sweep;
    // A clockwise arc covers the rest of the circle, and the sign of r carries its direction to
    // the result. A quarter from (0, 1) to (1, 0) has the sweep 3 pi/2, so the angle is pi/2 and
    // the bulge -tan(pi/8), about -0.414.
    if (!(turn > 0.0)) {
        angle = kTwoPi - sweep;
        r = -r;
    }
    double b = std::tan(angle / 4.0);
    *bulge = r < 0.0 ? -b : b;
    return KV_NORM;
}

// Polylines.

int qo_pline_name_from_vertex_name(const kds_name v, kds_name out) {
    kds_name cur;
    copyName(v, cur);
    for (;;) {
        kds_name next;
        // Walks forward through the database, since the end marker carries the header's name in
        // group -2. The entity v itself is not examined, only those after it.
        if (kds_entnext(cur, next) != KV_NORM)
            return KV_ERROR;
        RbPtr data(kds_entget(next));
        const char* type = typeOf(data.get());
        if (!type)
            return KV_ERROR;
        if (std::strcmp(type, "SEQEND") == 0) {
            const resbuf* owner = findItem(data.get(), -2);
            if (!owner)
                return KV_ERROR;
            // Copied out before the return releases the list that owner points into.
            copyName(owner->resval.rlname, out);
            return KV_NORM;
        }
        // Only the polyline's own vertices lie between a vertex and its end marker.
        if (std::strcmp(type, "VERTEX") != 0)
            return KV_ERROR;
        copyName(next, cur);
    }
}

int qo_is_planar_pline(const kds_name v, double* n) {
    n[0] = n[1] = n[2] = 0.0;
    kds_name header;
    if (qo_pline_name_from_vertex_name(v, header) != KV_NORM)
        return 0;
    RbPtr data(kds_entget(header));
    if (!data)
        return 0;
    const resbuf* flags = findItem(data.get(), 70);
    // A header without flags counts as 3-D, because 8 is one of the bits tested below.
    int word = flags ? flags->resval.rint : 8;
    getPoint(data.get(), 210, n);
    // 3-D polyline, polygon mesh, polyface mesh.
    return (word & 0x58) == 0 ? 1 : 0;
}

int qo_get_pline_segment_data(const kds_name v, const resbuf* data, double* start, double* end,
                              double* centre, double* radius, double* n) {
    // Also fills n. A vertex whose header can't be found counts as not planar as well, so it gives
    // KV_REJECT and not KV_ERROR.
    if (!qo_is_planar_pline(v, n))
        return KV_REJECT;
    // Holds a list only when it was read here, so the caller's own list is never released.
    RbPtr own;
    if (!data) {
        own.reset(kds_entget(v));
        data = own.get();
    }
    // The bulge is stored with the vertex that starts the segment; a missing one means straight.
    const resbuf* bulgeItem = findItem(data, 42);
    double bulge = bulgeItem ? bulgeItem->resval.rreal : 0.0;
    if (!getPoint(data, 10, start))
        return KV_ERROR;

    kds_name next;
    if (kds_entnext(v, next) != KV_NORM)
        return KV_ERROR;
    RbPtr endData(kds_entget(next));
    const char* type = typeOf(endData.get());
    if (!type)
        return KV_ERROR;
    if (std::strcmp(type, "SEQEND") == 0) {
        // The closing segment ends at the first vertex.
        const resbuf* owner = findItem(endData.get(), -2);
        kds_name first;
        if (!owner || kds_entnext(owner->resval.rlname, first) != KV_NORM)
            return KV_ERROR;
        // This releases the end marker's list, and owner with it, so the first vertex had to be
        // looked up before.
        endData.reset(kds_entget(first));
    } else if (std::strcmp(type, "VERTEX") != 0) {
        return KV_ERROR;
    }
    if (!getPoint(endData.get(), 10, end))
        return KV_ERROR;

    // With bulge b and chord c the radius is (1/b + b) * c / 4, and the centre lies off the
    // chord's middle by k times the chord turned a quarter. From (10, 0) to (10, 10) with b = 0.5:
    // radius 2.5 * 10 / 4 = 6.25, k = 0.375, centre (10 - 3.75, 5) = (6.25, 5).
    if (std::fabs(bulge) >= kStraightBulge) {
        double d[3];
        qo_subvec(d, end, start);
        double chord = qo_fabsv(d);
        *radius = std::fabs((1.0 / bulge + bulge) * chord / 4.0);
        double k = -(bulge - 1.0 / bulge) / 4.0;
        centre[0] = k * (start[1] - end[1]) + (start[0] + end[0]) / 2.0;
        centre[1] = k * (end[0] - start[0]) + (start[1] + end[1]) / 2.0;
        centre[2] = (start[2] + end[2]) / 2.0;
    } else {
        *radius = 0.0;
        // Radius 0 is how callers recognise a straight segment, so it must not come out of a real
        // arc.
        for (int i = 0; i < 3; ++i)
            centre[i] = (start[i] + end[i]) / 2.0;
    }
    return KV_NORM;
}

namespace {

// Where a pick came from and how its points reach user coordinates.
struct PickedSystem {
    kds_name entity;
    // Decides which way toUser goes; xform is used only when this is set.
    bool nested;
    kds_point xform[4];
    // Stays false for lines, whose points need no entity system of their own.
    bool haveNormal = false;
    double normal[3] = {0, 0, 0};

    bool toUser(const double* p, double* out) const {
        // At top level the host converts from the entity's system. In a block the steps are made
        // here in a fixed order: entity system to block, block to world by xform, world to user.
        if (!nested) {
            resbuf from = entitySystem(entity), to = systemCode(1);
            return kds_trans(p, &from, &to, 0, out) == KV_NORM;
        }
        Transfrm arb;
        // Without a usable normal, which includes a zero one from a polyline header that has none,
        // the points count as block coordinates already.
        if (!haveNormal || qo_make_arb_matrix(normal, arb) != KV_NORM)
            qo_ident_xform(arb);
        double w[3];
        qo_transform_pt(arb, p, w);
        qo_transform_pt(xform, w, w);
        return qo_w2u(w, out) == KV_NORM;
    }
};

// The unit points around o in its own system.
void unitPoints(const double* o, double* a, double* b, double* c) {
    copyPoint(o, a);
    copyPoint(o, b);
    copyPoint(o, c);
    a[0] += 1.0;
    b[1] += 1.0;
    c[2] += 1.0;
}

} // namespace

// A wrong or missed pick prints its message and asks again; unreadable data or a failed conversion
// ends the call. The four results are written only at the very end, so they keep their old values
// on every other return.
int qo_get_cs_of_picked_entity(const char* prompt, int flag, double* o, double* a, double* b,
                               double* c) {
    for (;;) {
        const char* shown = prompt;
        if (!shown)
            shown = flag ? xmf_get_message(6, 1, nullptr) : xmf_get_message(6, 2, nullptr);
        PickedSystem sys;
        kds_point pick;
        resbuf* refs = nullptr;
        int rc = kds_nentsel(shown, sys.entity, pick, sys.xform, &refs);
        // An exhausted script cancels, so the loop always ends.
        if (rc == KV_CANCEL || rc == KV_REJECT) {
            kds_relrb(refs);
            return rc;
        }
        if (rc != KV_NORM) {
            kds_relrb(refs);
            printCatalogText(xmf_get_message(6, 3, nullptr));
            continue;
        }
        // Only the presence of the list matters, and it has to be noted before the release.
        sys.nested = refs != nullptr;
        kds_relrb(refs);

        RbPtr data(kds_entget(sys.entity));
        const char* type = typeOf(data.get());
        if (!type)
            return KV_ERROR;
        double po[3], pa[3], pb[3], pc[3];
        if (std::strcmp(type, "LINE") == 0) {
            if (!flag) {
                printCatalogText(xmf_get_message(6, 4, nullptr));
                continue;
            }
            if (!getPoint(data.get(), 10, po) || !getPoint(data.get(), 11, pc))
                return KV_ERROR;
            // A line fixes a z direction but no x or y, so a and b fall on the origin.
            copyPoint(po, pa);
            copyPoint(po, pb);
        } else if (std::strcmp(type, "CIRCLE") == 0 || std::strcmp(type, "ARC") == 0) {
            if (!getPoint(data.get(), 10, po))
                return KV_ERROR;
            // Group 210 may be absent; sys.haveNormal then stays false and a nested point skips
            // the entity system.
            sys.haveNormal = getPoint(data.get(), 210, sys.normal);
            unitPoints(po, pa, pb, pc);
        } else if (std::strcmp(type, "VERTEX") == 0) {
            double start[3], end[3], centre[3], radius;
            int seg = qo_get_pline_segment_data(sys.entity, data.get(), start, end, centre, &radius,
                                                sys.normal);
            if (seg == KV_REJECT) {
                printCatalogText(xmf_get_message(6, 5, nullptr));
                continue;
            }
            if (seg != KV_NORM)
                return KV_ERROR;
            sys.haveNormal = true;
            double us[3], ue[3];
            if (!sys.toUser(start, us) || !sys.toUser(end, ue))
                return KV_ERROR;
            // The pick is in user coordinates, so the ends are compared there, but it is the
            // entity-system points that are swapped, because the common conversion at the end
            // starts from those. A tie keeps the drawn order.
            if (qo_visual_distance(pick, ue) < qo_visual_distance(pick, us))
                for (int i = 0; i < 3; ++i)
                    std::swap(start[i], end[i]);
            if (radius != 0.0) {
                copyPoint(centre, po);
                unitPoints(po, pa, pb, pc);
            } else if (flag) {
                copyPoint(start, po);
                copyPoint(end, pc);
                copyPoint(po, pa);
                copyPoint(po, pb);
            } else {
                copyPoint(start, po);
                unitPoints(po, pa, pb, pc);
            }
        } else {
            printCatalogText(xmf_get_message(6, 4, nullptr));
            continue;
        }

        double d[3];
        qo_subvec(d, po, pc);
        // Catches a line of no length, which gives no z axis. It is measured before the
        // conversion, in the entity's own units.
        if (qo_fabsv(d) < kNormalizeFloor) {
            printCatalogText(xmf_get_message(6, 6, nullptr));
            continue;
        }
        // Converted into locals first, so a failure halfway leaves the caller's points alone.
        double uo[3], ua[3], ub[3], uc[3];
        if (!sys.toUser(po, uo) || !sys.toUser(pa, ua) || !sys.toUser(pb, ub) ||
            !sys.toUser(pc, uc))
            return KV_ERROR;
        copyPoint(uo, o);
        copyPoint(ua, a);
        copyPoint(ub, b);
        copyPoint(uc, c);
        return KV_NORM;
    }
}

// Command echo.

namespace {
// The CMDECHO value qo_cmdecho_off saved; KV_T_NONE while there is none.
resbuf gSavedCmdecho = {nullptr, KV_T_NONE, {}};

// Only a string value owns memory. Marking the slot empty afterwards prevents a second free.
void dropSavedCmdecho() {
    if (gSavedCmdecho.restype == KV_T_STR)
        std::free(gSavedCmdecho.resval.rstring);
    gSavedCmdecho.restype = KV_T_NONE;
}
} // namespace

void qo_cmdecho_off() {
    // Must come before kds_getvar overwrites the slot, or a saved string would be lost. Called
    // twice in a row, the second call saves the 0 set by the first, and qo_cmdecho_back then
    // restores 0.
    dropSavedCmdecho();
    if (kds_getvar("CMDECHO", &gSavedCmdecho) != KV_NORM)
        gSavedCmdecho.restype = KV_T_NONE;
    gSavedCmdecho.rbnext = nullptr;
    resbuf off = systemCode(0);
    kds_setvar("CMDECHO", &off);
}

// The saved value stays in place, so another call sets it again.
void qo_cmdecho_back() {
    if (gSavedCmdecho.restype != KV_T_NONE)
        kds_setvar("CMDECHO", &gSavedCmdecho);
}

// Texts and inverse trigonometry.

int cs_to_ci(const char* text) {
    // Names match only in capitals; "bylayer" has no leading digits and ends up as 0.
    if (!text)
        return 0;
    if (std::strcmp(text, "BYBLOCK") == 0)
        return 0;
    if (std::strcmp(text, "BYLAYER") == 0)
        return 256;
    long v = std::strtol(text, nullptr, 10);
    // long can be wider than int, so larger values are clamped before the cast.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

double oqatan2(double y, double x) {
    // Both values must be tiny; a single zero still gives the ordinary angle, such as pi for (0,
    // -1).
    if (std::fabs(y) < kAtan2Floor && std::fabs(x) < kAtan2Floor)
        return kHalfPi;
    return std::atan2(y, x);
}

double oqasin(double x) {
    // Rounding can push a cosine or sine slightly past 1, where the library function would return
    // NaN.
    if (x > 1.0)
        return kHalfPi;
    if (x < -1.0)
        return -kHalfPi;
    return std::asin(x);
}

double oqacos(double x) {
    if (x > 1.0)
        return 0.0;
    if (x < -1.0)
        return kPi;
    return std::acos(x);
}

char* oq_strdup(const char* text) {
    if (!text)
        return nullptr;
    // Includes the terminating zero in the copy.
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(std::malloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

namespace {
// The text after its last "$" that is a character of its own (not a trail byte).
const char* afterLastDollar(const char* s) {
    // Without any "$" the whole text is the tail.
    const char* tail = s;
    for (const char* p = s; *p;) {
        // A lead byte and its trail byte are passed together, so a trail byte with the value of
        // "$" doesn't count. The test of p[1] keeps a lone lead byte at the end from carrying p
        // past the terminator.
        if (xmf_isleadbyte(static_cast<unsigned char>(*p)) && p[1] != '\0') {
            p += 2;
            continue;
        }
        if (*p == '$')
            tail = p + 1;
        ++p;
    }
    return tail;
}
} // namespace

int qo_strcmp(const char* a, const char* b) {
    // Two null texts also count as different.
    if (!a || !b)
        return 1;
    int r = std::strcmp(afterLastDollar(a), afterLastDollar(b));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}
