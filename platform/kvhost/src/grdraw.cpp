// Temporary vectors per viewport.
#include "host_state.h"

#include <algorithm>
#include <map>

namespace {

struct Screen {
    std::map<int, std::vector<korvsim::Vector>> byViewport;
    int failNext = 0;
    int draws = 0;
};

Screen& screen() {
    static Screen* s = new Screen;
    return *s;
}

bool sameSegment(const korvsim::Vector& v, const double* a, const double* b) {
    auto eq = [](const double* p, const double* q) {
        return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
    };
    return (eq(v.from, a) && eq(v.to, b)) || (eq(v.from, b) && eq(v.to, a));
}

} // namespace

int kds_grdraw(const double* from, const double* to, int colour, int highlight) {
    if (!from || !to)
        return KV_ERROR;
    Screen& s = screen();
    if (s.failNext > 0) {
        --s.failNext;
        return KV_ERROR;
    }
    ++s.draws;
    auto& list = s.byViewport[korvsim::sysVarInt("CVPORT")];
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const korvsim::Vector& v) { return sameSegment(v, from, to); });
    if (colour == -1 && it != list.end()) {
        list.erase(it);
        return KV_NORM;
    }
    if (colour == 0) {
        if (it != list.end())
            list.erase(it);
        return KV_NORM;
    }
    korvsim::Vector v{};
    for (int i = 0; i < 3; ++i) {
        v.from[i] = from[i];
        v.to[i] = to[i];
    }
    v.colour = colour;
    v.highlight = highlight;
    if (it != list.end())
        *it = v;
    else
        list.push_back(v);
    return KV_NORM;
}

namespace korvsim {

std::vector<Vector> vectorsOnScreen(int viewport) {
    auto& m = screen().byViewport;
    auto it = m.find(viewport);
    return it == m.end() ? std::vector<Vector>{} : it->second;
}

size_t vectorsOnScreen() {
    size_t n = 0;
    for (const auto& kv : screen().byViewport)
        n += kv.second.size();
    return n;
}

int vectorDraws() { return screen().draws; }

void failNextDraws(int n) { screen().failNext = n; }

void clearVectors() { screen().byViewport.clear(); }

namespace detail {
void clearViewportVectors(int viewport) { screen().byViewport.erase(viewport); }

void resetVectors() {
    screen().byViewport.clear();
    screen().failNext = 0;
    screen().draws = 0;
}
} // namespace detail

} // namespace korvsim
