// The drawing view window, the viewports in it, the host's crosshair and mouse moves.
#include "host_state.h"
#include "kved.h"

namespace {

struct DwgView {
    HWND window = nullptr;
    bool crosshair = true;
    std::vector<std::pair<int, int>> calls;
};

DwgView& view() {
    static auto* v = new DwgView;
    if (!v->window)
        v->window = kvwin32sim::makeWindow("drawing view", korvsim::defaultDwgViewRect());
    return *v;
}

} // namespace

HWND kvedGetKorvDwgView() {
    return view().window;
}

int kvedGetWinNum(int x, int y) {
    RECT r = kvwin32sim::windowRect(view().window);
    double w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    // Viewport corners are fractions of the view, y up.
    double fx = (x + 0.5) / w, fy = 1.0 - (y + 0.5) / h;
    for (const korvsim::Viewport& v : korvsim::viewports())
        if (fx >= v.lowerLeft[0] && fx < v.upperRight[0] && fy >= v.lowerLeft[1] &&
            fy < v.upperRight[1])
            return v.number;
    return 0;
}

void shutCursorAndIconOff(int off, int flags) {
    DwgView& v = view();
    v.crosshair = off == 0;
    v.calls.emplace_back(off, flags);
}

namespace korvsim {

RECT defaultDwgViewRect() {
    return RECT{0, 0, 800, 600};
}

bool crosshairShown() {
    return view().crosshair;
}

const std::vector<std::pair<int, int>>& crosshairCalls() {
    return view().calls;
}

tagMSG moveMouse(int x, int y) {
    SetCursorPos(x, y);
    tagMSG m{};
    m.pt = POINT{x, y};
    m.hwnd = WindowFromPoint(m.pt);
    m.message = WM_MOUSEMOVE;
    POINT client = m.pt;
    if (m.hwnd && ScreenToClient(m.hwnd, &client))
        m.lParam = static_cast<LPARAM>((client.y & 0xffff) << 16 | (client.x & 0xffff));
    return sendWinMsg(m);
}

namespace detail {

void resetDrawingView() {
    DwgView& v = view();
    kvwin32sim::setWindowRect(v.window, defaultDwgViewRect());
    kvwin32sim::showWindow(v.window, true);
    v.crosshair = true;
    v.calls.clear();
    kvwin32sim::resetPointer();
}

} // namespace detail

} // namespace korvsim
