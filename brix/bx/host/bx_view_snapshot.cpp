/*
 * Reads the host's current view into a value, moves, turns and sizes that value in memory, and
 * writes it back through kds_setview. The constructor takes its state from system variables
 * brought into world coordinates; panning, zooming and rotating then touch the members alone until
 * Update or Fit goes to the host. Normal and vertical are stored while the horizontal is computed
 * from them on demand, so a turn has to set both. Fit measures the drawing in the host's current
 * display, not along the axes held in the object.
 */
#include "bx_view_snapshot.h"

#include "bx_assert.h"

#include "bx_util.h"
#include "kds.h"

#include <algorithm>
#include <cmath>

// Emits the code that the header's extern template declaration tells its includers not to generate
// themselves.
template class Bx_GdlistOwning<KorvaneView, Bx_GdlistCopyConstruct<KorvaneView>>;

namespace {

// Radians per degree, slightly below pi/180: 90 degrees come out about 1.3e-8 short of a quarter
// turn.
constexpr double kDegree = 0.017453292371619689;

enum { kWorld = 0, kUser = 1, kDisplay = 2 };

// A point, or with disp set a vector, from one of the host's coordinate systems to another;
// the value itself when the host refuses.
KvGePoint3d trans(const KvGePoint3d& p, int from, int to, int disp) {
    resbuf rbFrom{}, rbTo{};
    rbFrom.restype = rbTo.restype = KV_T_SHORT;
    rbFrom.resval.rint = static_cast<int16_t>(from);
    rbTo.resval.rint = static_cast<int16_t>(to);
    const double in[3] = {p.x, p.y, p.z};
    double out[3];
    // out is uninitialised until the call succeeds, so it is read only after KV_NORM.
    if (kds_trans(in, &rbFrom, &rbTo, disp, out) != KV_NORM)
        return p;
    return KvGePoint3d(out[0], out[1], out[2]);
}

KvGeVector3d transVector(const KvGeVector3d& v, int from, int to) {
    // With disp 1 the origin of a system plays no part: under a user origin of (1, 2, 3) the
    // direction (0, 0, 1) does not become (1, 2, 4).
    return trans(KvGePoint3d::kOrigin + v, from, to, 1).asVector();
}

KvGePoint3d pointVar(const char* name) {
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM)
        return KvGePoint3d();
    return KvGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

double realVar(const char* name) {
    resbuf rb{};
    // The member of resval that is valid depends on restype, so another type counts as a failure
    // and gives 0.
    if (kds_getvar(name, &rb) != KV_NORM || rb.restype != KV_T_REAL)
        return 0.0;
    return rb.resval.rreal;
}

int shortVar(const char* name) {
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM || rb.restype != KV_T_SHORT)
        return 0;
    return rb.resval.rint;
}

// The middle of the box EXTMIN-EXTMAX (world).
KvGePoint3d extentsCenter() {
    const KvGePoint3d lo = pointVar("EXTMIN");
    const KvGePoint3d hi = pointVar("EXTMAX");
    return KvGePoint3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
}

// up with the part along dir taken out, as dir x (up x dir).
void lookAlong(const KvGeVector3d& dir, const KvGeVector3d& up, KvGeVector3d& normal,
               KvGeVector3d& vertical) {
    // dir must have unit length and up must not be parallel to it, or the vertical vanishes. For
    // dir (0, 0, 1) and up (0, 0.707, 0.707), h is (0.707, 0, 0) and the vertical (0, 0.707, 0):
    // its length is the sine of the angle between the two.
    const KvGeVector3d h = up.crossProduct(dir);
    vertical = dir.crossProduct(h);
    normal = dir;
}

// Whether two unit vectors lie along one line, pointing either way.
bool alongOneLine(const KvGeVector3d& a, const KvGeVector3d& b) {
    // The limit corresponds to about 2.6 degrees, so nearly parallel directions count too.
    return std::fabs(1.0 - std::fabs(a.dotProduct(b))) < 0.001;
}

} // namespace

KorvaneView::KorvaneView() {
    mNormal = transVector(pointVar("VIEWDIR").asVector(), kUser, kWorld);
    mVertical = transVector(KvGeVector3d::kYAxis, kDisplay, kWorld);
    // Converted as a point, so the origin of the user system is added. mNormal has to be set by
    // now, because the projection below uses it.
    const KvGePoint3d viewCenter = trans(pointVar("VIEWCTR"), kUser, kWorld, 0);
    if (Bx_Util::isDataBaseEmpty())
        mCenter = viewCenter;
    else
        mCenter = viewCenter.orthoProject(KvGePlane(extentsCenter(), mNormal));
    // One value fills both sizes, so the field starts square.
    mFieldWidth = mFieldHeight = realVar("VIEWSIZE");
    mViewport = shortVar("CVPORT");
}

void KorvaneView::SetFieldWidth(double width) {
    // NaN fails this comparison as well and leaves the width as it was.
    if (width > 0.0)
        mFieldWidth = width;
}

void KorvaneView::SetFieldHeight(double height) {
    if (height > 0.0)
        mFieldHeight = height;
}

void KorvaneView::Pan(double dx, double dy) {
    // The horizontal has the length of the vertical, so a vertical of length 0.707 shortens both
    // steps by that factor.
    mCenter += GetHorizontal() * dx + mVertical * dy;
}

void KorvaneView::Zoom(double factor) {
    // A factor of 0 or below would give an infinite or inverted field: the view stays.
    if (!(factor > 0.0)) {
        // The negated test also catches NaN.
        BX_ASSERT(factor > 0.0);
        return;
    }
    mFieldWidth /= factor;
    mFieldHeight /= factor;
}

void KorvaneView::Zoom(KvGePoint3d p1, KvGePoint3d p2) {
    mCenter = KvGePoint3d((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2);
    // The matrix takes view axes to world, so its inverse gives coordinates across, up and along
    // the view. Looking along x, the window (0, 0, 0)-(5, 4, 2) measures 2 across and 4 up; the 5
    // is depth and is dropped.
    const KvGeMatrix3d toView = GetViewMatrix().inverse();
    const KvGePoint3d v1 = toView * p1;
    const KvGePoint3d v2 = toView * p2;
    const double dx = std::fabs(v1.x - v2.x);
    const double dy = std::fabs(v1.y - v2.y);
    if (dx > 0.0)
        mFieldWidth = dx;
    if (dy > 0.0)
        mFieldHeight = dy;
}

void KorvaneView::Rotate(KvGePoint3d p1, KvGePoint3d p2, KvGePoint3d p3) {
    const KvGeVector3d h = (p3 - p2).normalize();
    const KvGeVector3d u = (p1 - p2).normalize();
    mNormal = h.crossProduct(u).normalize();
    // Recomputed from the normal, so p1 need not stand at a right angle over p2. The three points
    // must not lie on one line.
    mVertical = mNormal.crossProduct(h).normalize();
}

void KorvaneView::Rotate(KvGeVector3d dir) {
    dir.normalize();
    // Looking straight up or down the y axis, the z axis is up.
    const KvGeVector3d up =
        alongOneLine(dir, KvGeVector3d::kYAxis) ? KvGeVector3d::kZAxis : KvGeVector3d::kYAxis;
    lookAlong(dir, up, mNormal, mVertical);
}

void KorvaneView::Rotate(KvGeVector3d dir, KvGeVector3d up) {
    // alongOneLine compares a dot product with 1, which means something only for unit vectors.
    dir.normalize();
    up.normalize();
    // An up along the view direction, either way, says nothing about up.
    if (alongOneLine(dir, up))
        up = alongOneLine(dir, KvGeVector3d::kZAxis) ? KvGeVector3d::kYAxis : KvGeVector3d::kZAxis;
    lookAlong(dir, up, mNormal, mVertical);
}

void KorvaneView::Rotate(double a, double b) {
    // Both axes are taken before either member changes. In the product below the right factor acts
    // first, so the tilt about h precedes the turn about the old vertical.
    const KvGeVector3d h = mVertical.crossProduct(mNormal).normal();
    const KvGeVector3d v = mVertical.normal();
    const KvGeMatrix3d turn =
        KvGeMatrix3d::rotation(b * kDegree, v) * KvGeMatrix3d::rotation(a * kDegree, h);
    mNormal = (turn * mNormal).normal();
    mVertical = (turn * mVertical).normal();
}

void KorvaneView::Rotate(KvGeVector3d axis, double angle) {
    const KvGeMatrix3d turn = KvGeMatrix3d::rotation(angle * kDegree, axis.normal());
    mNormal = turn * mNormal;
    mVertical = turn * mVertical;
}

void KorvaneView::Fit() {
    if (Bx_Util::isDataBaseEmpty())
        return;
    const KvGePoint3d hi = pointVar("EXTMAX");
    const KvGePoint3d lo = pointVar("EXTMIN");
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner choose the coordinates: 5 is binary 101 and gives hi.x, lo.y, hi.z. A
        // turned display can have its extremes at any corner, hence all eight.
        const KvGePoint3d world(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                corner & 4 ? hi.z : lo.z);
        const KvGePoint3d d = trans(world, kWorld, kDisplay, 0);
        // Corner 0 seeds the ranges, so the initial zeros do not widen them.
        minX = corner ? std::min(minX, d.x) : d.x;
        maxX = corner ? std::max(maxX, d.x) : d.x;
        minY = corner ? std::min(minY, d.y) : d.y;
        maxY = corner ? std::max(maxY, d.y) : d.y;
    }
    const KvGePoint3d center = extentsCenter();
    const double offset[3] = {0, 0, 0};
    const double target[3] = {center.x, center.y, center.z};
    resbuf* view =
        kds_buildlist(10, offset, 12, target, 40, (maxY - minY) * 1.1, 41, (maxX - minX) * 1.1, 0);
    kds_setview(view, 0);
    kds_relrb(view);
    // Read back after kds_setview, since the host settles the size it really shows.
    mFieldWidth = mFieldHeight = realVar("VIEWSIZE");
    mCenter = center;
}

void KorvaneView::Update() {
    const double offset[3] = {0, 0, 0};
    const double target[3] = {mCenter.x, mCenter.y, mCenter.z};
    const double dir[3] = {mNormal.x, mNormal.y, mNormal.z};
    const double up[3] = {mVertical.x, mVertical.y, mVertical.z};
    // No size items (40, 41) are passed, so the field size held here stays out of the host.
    resbuf* view = kds_buildlist(10, offset, 12, target, 11, dir, 13, up, 0);
    kds_setview(view, 0);
    kds_relrb(view);
}

KvGeMatrix3d KorvaneView::GetViewMatrix() const {
    KvGeMatrix3d m;
    // The axes are normalised because SetVertical or a slanted up can leave other lengths. The
    // centre is left out, so the result is a pure rotation.
    m.setCoordSystem(KvGePoint3d::kOrigin, GetHorizontal().normal(), mVertical.normal(),
                     mNormal.normal());
    return m;
}
