// Bx_Util: temporary graphics and redraw.
#include "bx_util.h"

#include "bx_field_helpers.h"
#include "bx_message.h"
#include "bx_selection.h"
#include "bx_selection_set.h"
#include "geom.h"

#include "kds.h"
#include "kvge.h"
#include "xmf.h"

namespace {

using bxfield::fromArray;
using bxfield::HostVar;
using bxfield::toArray;

// The arrowhead: its length is VIEWSIZE times this twice, its base circle walked in this many
// steps of this angle, with a spoke to the tip at every quarter.
constexpr double kHeadFactor = 0.2;
// These three belong together: 120 steps of 0.0523598 radians come to about 6.28318, one full
// turn, and 30 steps make a quarter. The step count also divides the arm of the cross in
// drawResbuf, so changing it resizes that too.
constexpr int kRingSteps = 120;
constexpr double kRingStep = 0.0523598;
constexpr int kSpokeEvery = 30;

// Gives 0 when the variable cannot be read; the arrowhead and the cross then shrink to a point at
// the tip.
double viewSize() {
    HostVar v;
    return v.read("VIEWSIZE", KV_T_REAL) ? v.rb.resval.rreal : 0.0;
}

KvGeVector3d toVector(const double* p) {
    return KvGeVector3d(p[0], p[1], p[2]);
}

// Appends chain items at the tail.
class ChainBuilder {
public:
    // Holds the address of the link to fill next, at first the caller's own head pointer, so the
    // first item added becomes the head. The head must not own a chain by then, as add()
    // overwrites it.
    explicit ChainBuilder(resbuf*& head) : mTail(&head) {}
    void colour(int c) { add(KV_T_SHORT)->resval.rint = static_cast<int16_t>(c); }
    void point(const KvGePoint3d& p) { toArray(p, add(KV_T_3DPOINT)->resval.rpoint); }
    // One stroke is two successive points; the count of points before a given stroke matters to
    // drawResbuf, which picks points by number.
    void vector(const KvGePoint3d& from, const KvGePoint3d& to) {
        point(from);
        point(to);
    }

private:
    resbuf* add(int type) {
        resbuf* rb = kds_newrb(type);
        *mTail = rb;
        mTail = &rb->rbnext;
        return rb;
    }
    resbuf** mTail;
};

// The n-th (from 1) item of the chain of that type, or null.
resbuf* nthOfType(resbuf* chain, int type, int n) {
    // The count drops only on items of the wanted type, because the type test comes first.
    for (resbuf* rb = chain; rb; rb = rb->rbnext)
        if (rb->restype == type && --n == 0)
            return rb;
    return nullptr;
}

// The numbers of the host's viewports, in the order of its list.
bool hostViewports(KvDbIntArray& out) {
    resbuf* list = nullptr;
    if (kds_vports(&list) != KV_NORM) {
        kds_relrb(list);
        return false;
    }
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == KV_T_SHORT)
            out.append(rb->resval.rint);
    kds_relrb(list);
    return true;
}

// A user vector in world coordinates; zero when it cannot be converted.
KvGeVector3d userToWorld(const KvGeVector3d& v) {
    double in[3] = {v.x, v.y, v.z}, out[3];
    if (!qo_uc2wc(in, out, 1))
        return KvGeVector3d();
    return toVector(out);
}

// Leaves out unchanged on failure, so the result has to be checked before the vector is used.
bool readViewDir(KvGeVector3d& out) {
    HostVar v;
    if (!v.readPoint("VIEWDIR"))
        return false;
    out = toVector(v.rb.resval.rpoint);
    return true;
}

// Two strokes crossing at p in the plane of the view.
void drawCross(const KvGePoint3d& p, const KvGeVector3d& viewDir, double arm, int colour) {
    // The first direction is perpendicular to the view and the second to both, so the strokes
    // cross at right angles and each spans twice the arm.
    const KvGeVector3d u1 = viewDir.perpVector().normal();
    const KvGeVector3d u2 = u1.crossProduct(viewDir).normal();
    for (const KvGeVector3d& u : {u1, u2}) {
        double a[3], b[3];
        toArray(p + arm * u, a);
        toArray(p - arm * u, b);
        kds_grdraw(a, b, colour, 0);
    }
}

// Leaves the given viewport current; the caller saves and restores the one before.
void redrawInViewport(int viewport, const Bx_SelectionBx_GdlistVirtual& sels, int mode) {
    Bx_Util::setCurrentViewport(viewport);
    Bx_SelectionBx_GdlistVirtualIterator it(sels);
    while (Bx_Selection* sel = ++it) {
        long name[2];
        sel->entityName(name);
        // A null name would redraw the whole viewport.
        if (name[0] || name[1])
            kds_redraw(name, mode);
    }
}

} // namespace

// Returns 0 for equal points before touching the chain, so one already held survives. Otherwise
// the old chain is released and the caller owns the new one, which it can pass back to redraw or
// erase the arrow.
int Bx_Util::drawTempLineAndArrow(const double from[3], const double to[3], int colour,
                                  resbuf*& chain) {
    const KvGePoint3d start = fromArray(from);
    const KvGePoint3d tip = fromArray(to);
    if (start.isEqualTo(tip))
        return 0;
    const KvGeVector3d d = (tip - start).normal();
    // With a VIEWSIZE of 25 this is 25 * 0.2 * 0.2 = 1, so the base circle lies 1 back from the
    // tip with a radius of 1/3.
    const double s = viewSize() * kHeadFactor * kHeadFactor;
    const KvGePoint3d centre = tip - s * d;
    const double radius = centre.distanceTo(tip) / 3.0;

    kds_relrb(chain);
    chain = nullptr;
    ChainBuilder add(chain);
    add.colour(colour);
    add.vector(start, tip);

    KvGeCircArc3d arc;
    KvGePoint3d q;
    double angle = kRingStep;
    // Each arc starts at angle 0 and only its end is used, as the next point of the ring. At steps
    // 0, 30, 60 and 90 the spoke goes in before the ring stroke. Thus points 1 and 2 are the
    // shaft, 3 and 4 the first spoke, 5 to 10 three ring strokes, and drawResbuf relies on that
    // order.
    for (int step = 0; step < kRingSteps; ++step) {
        arc.set(centre, d, d.perpVector(), radius, 0.0, angle);
        if (step == 0)
            q = arc.startPoint();
        if (step % kSpokeEvery == 0)
            add.vector(q, tip);
        const KvGePoint3d end = arc.endPoint();
        add.vector(q, end);
        q = end;
        angle += kRingStep;
    }
    return drawResbuf(chain, Bx_SelectionBx_GdlistVirtual(), -1);
}

int Bx_Util::drawTempLineAndArrow(const double from[3], const double to[3], int colour) {
    resbuf* chain = nullptr;
    const int result = drawTempLineAndArrow(from, to, colour, chain);
    kds_relrb(chain);
    return result;
}

// Drawing a chain again in colour 0 erases it.
int Bx_Util::drawTempLineAndArrow(resbuf* chain, int colour) {
    return drawResbuf(chain, Bx_SelectionBx_GdlistVirtual(), colour);
}

int Bx_Util::drawTempLineAndArrow(resbuf* chain, const Bx_SelectionBx_GdlistVirtual& entities,
                                  int colour) {
    return drawResbuf(chain, entities, colour);
}

int Bx_Util::drawResbuf(resbuf* chain, KvDbIntArray viewports, int colour) {
    return drawResbuf(chain, viewports, Bx_SelectionBx_GdlistVirtual(), colour);
}

int Bx_Util::drawResbuf(resbuf* chain, const Bx_SelectionBx_GdlistVirtual& entities, int colour) {
    return drawResbuf(chain, KvDbIntArray(), entities, colour);
}

// An empty viewport list means all of the host's; the list is passed by value, so filling it here
// does not reach the caller.
int Bx_Util::drawResbuf(resbuf* chain, KvDbIntArray viewports,
                        const Bx_SelectionBx_GdlistVirtual& entities, int colour) {
    if (!chain) {
        Bx_Msg::error(xmf_get_message(4, 175, nullptr));
        return 0;
    }
    if (viewports.isEmpty() && !hostViewports(viewports)) {
        Bx_Msg::error(xmf_get_message(4, 175, nullptr));
        return 0;
    }
    // A colour of -1 takes the chain's own; any other is written into the chain and stays there,
    // so a later -1 draws in that one.
    if (resbuf* c = nthOfType(chain, KV_T_SHORT, 1)) {
        if (colour == -1)
            colour = c->resval.rint;
        else
            c->resval.rint = static_cast<int16_t>(colour);
    }

    const int saved = currentViewport();
    resbuf* first = nthOfType(chain, KV_T_3DPOINT, 1);
    resbuf* second = nthOfType(chain, KV_T_3DPOINT, 2);
    resbuf* eleventh = nthOfType(chain, KV_T_3DPOINT, 11);
    KvGeVector3d shaft;
    // Both the shaft and the view direction go through userToWorld, so they are compared in the
    // same coordinates.
    if (first && second)
        shaft = userToWorld(fromArray(second->resval.rpoint) - fromArray(first->resval.rpoint));
    const double arm = viewSize() * kHeadFactor / kRingSteps;
    // The shaft's end: the chain's third item.
    const resbuf* third = chain->rbnext ? chain->rbnext->rbnext : nullptr;

    for (int i = 0; i < viewports.length(); ++i) {
        setCurrentViewport(viewports[i]);
        KvGeVector3d viewDir;
        const bool haveViewDir = readViewDir(viewDir);
        // Kept so that the skipped items can be linked back after drawing. Without that, the next
        // viewport would lack them too and releasing the chain would miss them.
        resbuf* const link = second ? second->rbnext : nullptr;
        // Seen along the shaft, the chain's third to tenth points (the first spoke and the
        // three ring strokes after it) are skipped and a cross marks the tip.
        if (haveViewDir && userToWorld(viewDir).isCodirectionalTo(shaft) && second && eleventh) {
            // Point 11 opens the fourth ring stroke, so the points that remain still pair up. A
            // shaft pointing the opposite way does not match and is drawn whole.
            second->rbnext = eleventh;
            if (third && (third->restype == KV_T_3DPOINT || third->restype == KV_T_POINT))
                drawCross(fromArray(third->resval.rpoint), viewDir, arm, colour);
        }
        kds_grvecs(chain);
        // Comes after the vectors and asks for one viewport, the first in the host's list, which
        // is expected to be the current one. That call restores the viewport set in this loop.
        redrawEntities(entities, 1, 0);
        if (second)
            second->rbnext = link;
    }
    setCurrentViewport(saved);
    return 1;
}

void Bx_Util::redrawEntity(const long name[2], int mode) {
    KvDbIntArray viewports;
    if (!hostViewports(viewports)) {
        Bx_Msg::error(xmf_get_message(4, 187, nullptr));
        return;
    }
    const int saved = currentViewport();
    for (int i = 0; i < viewports.length(); ++i) {
        setCurrentViewport(viewports[i]);
        kds_redraw(name, mode);
    }
    setCurrentViewport(saved);
}

void Bx_Util::redrawEntities(const Bx_SelectionBx_GdlistVirtual& sels, int mode, int allViewports) {
    KvDbIntArray viewports;
    if (!hostViewports(viewports)) {
        Bx_Msg::error(xmf_get_message(4, 187, nullptr));
        return;
    }
    const int saved = currentViewport();
    // Without allViewports only the first of the host's list is redrawn, and an empty list redraws
    // nothing.
    const int count = allViewports ? viewports.length() : (viewports.isEmpty() ? 0 : 1);
    for (int i = 0; i < count; ++i)
        redrawInViewport(viewports[i], sels, mode);
    setCurrentViewport(saved);
}

void Bx_Util::redrawEntities(Bx_SelectionSet* set, int mode, int allViewports) {
    // A null set is passed over silently.
    if (set)
        redrawEntities(set->value(), mode, allViewports);
}
