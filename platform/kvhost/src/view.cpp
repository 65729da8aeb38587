// The view setter and the record of its calls.
#include "host_state.h"
#include "kved.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The list is allocated once and not deleted, so it stays usable while other static objects are
// being destroyed at exit.
std::vector<korvsim::SetViewCall>& calls() {
    static auto* c = new std::vector<korvsim::SetViewCall>;
    return *c;
}

KvGeVector3d vec(const double* v) {
    return {v[0], v[1], v[2]};
}

void put(double* out, const KvGeVector3d& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Width over height of the viewport on the drawing view; 1 when the view has no area.
double aspect(const korvsim::Viewport& v) {
    // Viewport corners are fractions of the window. A full viewport on 800 x 600 pixels gives 800
    // / 600, about 1.333.
    RECT r = kvwin32sim::windowRect(kvedGetKorvDwgView());
    double w = (v.upperRight[0] - v.lowerLeft[0]) * (r.right - r.left);
    double h = (v.upperRight[1] - v.lowerLeft[1]) * (r.bottom - r.top);
    return w > 0 && h > 0 ? w / h : 1.0;
}

int setView(const resbuf* view, int vport) {
    if (!view)
        return KV_ERROR;
    // Collects the items by code, so their order in the chain does not matter. emplace fails on a
    // code already present, which refuses repeats.
    std::map<int, const resbuf*> items;
    for (const resbuf* rb = view; rb; rb = rb->rbnext) {
        int code = rb->restype;
        bool known = (code >= 10 && code <= 13) || code == 40 || code == 41;
        if (!known || !items.emplace(code, rb).second)
            return KV_ERROR;
    }
    int number = vport == 0 ? korvsim::sysVarInt("CVPORT") : vport;
    korvsim::Viewport v;
    KvGeMatrix3d toWorld, toUser;
    if (!korvsim::detail::viewportRecord(number, v) || !korvsim::detail::userToWorld(toWorld) ||
        !toWorld.inverse(toUser))
        return KV_ERROR;
    auto item = [&](int code) { return items.count(code) ? items[code] : nullptr; };

    // The stored direction and centre are in user coordinates, while the items are in world
    // coordinates. All the work is done in world and converted back when storing.
    KvGeVector3d dir = toWorld * vec(v.viewDir);
    if (const resbuf* rb = item(11))
        dir = vec(rb->resval.rpoint);
    if (dir.isZeroLength())
        return KV_ERROR;
    double twist = v.viewTwist;
    if (const resbuf* rb = item(13)) {
        KvGeVector3d ax, ay, az;
        kvgeArbitraryAxes(dir, ax, ay, az);
        KvGeVector3d up = vec(rb->resval.rpoint);
        // Removes the part of up that runs along the view direction. If nothing is left, up gives
        // no turn and the view is refused.
        up -= az * up.dotProduct(az);
        if (up.isZeroLength())
            return KV_ERROR;
        // Angle from the untwisted display y axis toward x. In a plan view with up along world x
        // this is atan2(1, 0), a quarter turn.
        twist = std::atan2(up.dotProduct(ax), up.dotProduct(ay));
        if (twist < 0)
            twist += 2 * 3.14159265358979323846;
    }
    KvGeVector3d dx, dy, dz;
    korvsim::detail::displayAxes(dir, twist, dx, dy, dz);
    KvGePoint3d centre = toWorld * vec(v.viewCtr).asPoint();
    if (const resbuf* rb = item(12))
        centre = vec(rb->resval.rpoint).asPoint();
    // Moves the centre along the display axes, so direction and twist must be settled first. The
    // third coordinate of the item is not used.
    if (const resbuf* rb = item(10))
        centre += dx * rb->resval.rpoint[0] + dy * rb->resval.rpoint[1];
    const resbuf* height = item(40);
    const resbuf* width = item(41);
    // Written as a negated comparison so that NaN is refused too.
    if ((height && !(height->resval.rreal > 0)) || (width && !(width->resval.rreal > 0)))
        return KV_ERROR;
    double size = v.viewSize;
    if (height)
        size = height->resval.rreal;
    // The size is a height, so the width is divided by the aspect: 11 on a 4:3 view needs 8.25.
    // With both items the larger height wins; with only a width, the old size plays no part.
    if (width)
        size = std::max(height ? size : 0.0, width->resval.rreal / aspect(v));

    // The first change to the viewport comes after every check, so a refused view alters nothing.
    korvsim::detail::updateViewport(number, [&](korvsim::Viewport& w) {
        put(w.viewDir, toUser * dir);
        put(w.viewCtr, (toUser * centre).asVector());
        w.viewSize = size;
        w.viewTwist = twist;
    });
    return KV_NORM;
}

} // namespace

int kds_setview(const resbuf* view, int vport) {
    korvsim::SetViewCall call;
    // The record owns a copy of the chain, since the caller may free its own after the call.
    // Refused calls are recorded as well, with their result.
    call.view.reset(korvsim::detail::copyChain(view),
                    [](const resbuf* rb) { kds_relrb(const_cast<resbuf*>(rb)); });
    call.vport = vport;
    call.result = setView(view, vport);
    calls().push_back(call);
    return call.result;
}

namespace korvsim {

// The reference shows later calls too, but a reference to one element may become invalid when the
// next call is added.
const std::vector<SetViewCall>& setViewCalls() {
    return calls();
}

namespace detail {

void resetViews() {
    calls().clear();
}

} // namespace detail

} // namespace korvsim
