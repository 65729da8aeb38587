// Temporary vectors per viewport: single vectors and vector lists.
#include "host_state.h"

#include <algorithm>
#include <map>

namespace {

// Vectors are kept under the CVPORT value in force when they were drawn. The two counters count
// accepted calls, not vectors, and failNext is used up by single and list draws alike.
struct Screen {
    std::map<int, std::vector<korvsim::Vector>> byViewport;
    int failNext = 0;
    int draws = 0;
    int listDraws = 0;
};

Screen& screen() {
    // Allocated once and never deleted, so it outlives the destructors of other static objects.
    static Screen* s = new Screen;
    return *s;
}

bool sameSegment(const korvsim::Vector& v, const double* a, const double* b) {
    // Coordinates compare exactly, with no tolerance: ends that differ in the last bit make
    // another segment.
    auto eq = [](const double* p, const double* q) {
        return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
    };
    return (eq(v.from, a) && eq(v.to, b)) || (eq(v.from, b) && eq(v.to, a));
}

// One vector in the current viewport, as the host draws it in the colour.
void drawVector(const double* from, const double* to, int colour, int highlight) {
    auto& list = screen().byViewport[korvsim::sysVarInt("CVPORT")];
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const korvsim::Vector& v) { return sameSegment(v, from, to); });
    // Colour -1 works as a toggle: a segment already present goes, whatever its colour, and an
    // absent one is stored below with colour -1.
    if (colour == -1 && it != list.end()) {
        list.erase(it);
        return;
    }
    if (colour == 0) {
        if (it != list.end())
            list.erase(it);
        return;
    }
    korvsim::Vector v{};
    for (int i = 0; i < 3; ++i) {
        v.from[i] = from[i];
        v.to[i] = to[i];
    }
    v.colour = colour;
    v.highlight = highlight;
    // Redrawing replaces the entry in place, so a viewport holds a segment at most once, and the
    // toggle has only one to erase.
    if (it != list.end())
        *it = v;
    else
        list.push_back(v);
}

bool isPoint(const resbuf* rb) {
    return rb->restype == KV_T_POINT || rb->restype == KV_T_3DPOINT;
}

// A list the host draws: it starts with a colour, and every point has its partner.
bool wellFormed(const resbuf* vlist) {
    if (!vlist || vlist->restype != KV_T_SHORT)
        return false;
    for (const resbuf* rb = vlist; rb; rb = rb->rbnext) {
        if (rb->restype == KV_T_SHORT)
            continue;
        if (!isPoint(rb) || !rb->rbnext || !isPoint(rb->rbnext))
            return false;
        // Steps onto the partner; the loop's own step then moves past the pair. A list of colours
        // alone passes too.
        rb = rb->rbnext;
    }
    return true;
}

void point3(const resbuf* rb, double* out) {
    for (int i = 0; i < 3; ++i)
        out[i] = rb->resval.rpoint[i];
    if (rb->restype == KV_T_POINT)
        out[2] = 0.0;
}

} // namespace

int kds_grdraw(const double* from, const double* to, int colour, int highlight) {
    if (!from || !to)
        return KV_ERROR;
    Screen& s = screen();
    // Null ends were refused above without using up a planned failure.
    if (s.failNext > 0) {
        --s.failNext;
        return KV_ERROR;
    }
    ++s.draws;
    drawVector(from, to, colour, highlight);
    return KV_NORM;
}

int kds_grvecs(const resbuf* vlist) {
    // The whole list is checked before anything is drawn, so a bad one leaves the screen as it
    // was, and the loop below can take each partner without a null check.
    if (!wellFormed(vlist))
        return KV_ERROR;
    Screen& s = screen();
    if (s.failNext > 0) {
        --s.failNext;
        return KV_ERROR;
    }
    ++s.listDraws;
    // This start value is never drawn with, because a well-formed list opens with a colour.
    int colour = 0;
    for (const resbuf* rb = vlist; rb; rb = rb->rbnext) {
        if (rb->restype == KV_T_SHORT) {
            colour = rb->resval.rint;
            continue;
        }
        double from[3], to[3];
        point3(rb, from);
        rb = rb->rbnext;
        point3(rb, to);
        // Each pair sees the effect of the pairs before it: under -1, the same segment twice in
        // one list cancels out.
        drawVector(from, to, colour, 0);
    }
    return KV_NORM;
}

namespace korvsim {

std::vector<Vector> vectorsOnScreen(int viewport) {
    auto& m = screen().byViewport;
    // Looked up with find, since indexing the map would add an empty entry for the viewport.
    auto it = m.find(viewport);
    return it == m.end() ? std::vector<Vector>{} : it->second;
}

size_t vectorsOnScreen() {
    size_t n = 0;
    for (const auto& kv : screen().byViewport)
        n += kv.second.size();
    return n;
}

int vectorDraws() {
    return screen().draws;
}

int vectorListDraws() {
    return screen().listDraws;
}

void failNextDraws(int n) {
    screen().failNext = n;
}

// Counters and planned failures survive this; resetVectors clears them as well.
void clearVectors() {
    screen().byViewport.clear();
}

namespace detail {
void clearViewportVectors(int viewport) {
    screen().byViewport.erase(viewport);
}

void resetVectors() {
    screen().byViewport.clear();
    screen().failNext = 0;
    screen().draws = 0;
    screen().listDraws = 0;
}
} // namespace detail

} // namespace korvsim
