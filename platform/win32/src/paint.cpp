// Painting: invalidation, the windows' device context handles, pens and brushes.
#include "kvwin32_paint.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct KvWinDC_ {
    HWND window = nullptr;
};
struct KvWinPen_ {
    kvwin32sim::PenInfo info;
    // Deleting clears this flag and keeps the object, so its address is not reused and a second
    // delete can be recognised.
    bool live = true;
};
struct KvWinBrush_ {
    COLORREF colour = 0;
    bool live = true;
};

namespace {

// The process-wide drawing state. The map's values are the kvwin32sim type of the same name, which
// holds one window's invalidation state.
struct PaintState {
    std::map<HWND, kvwin32sim::PaintState> windows;
    // One device context per window, kept as long as the process: window handles are never
    // reused.
    std::map<HWND, std::unique_ptr<KvWinDC_>> dcs;
    std::vector<std::unique_ptr<KvWinPen_>> pens;
    std::vector<std::unique_ptr<KvWinBrush_>> brushes;
};

PaintState& paint() {
    static auto* s = new PaintState;
    return *s;
}

// Compares addresses without dereferencing the argument, so handles of other kinds and stale
// values simply give null.
KvWinPen_* livePen(HGDIOBJ object) {
    for (const auto& p : paint().pens)
        if (p.get() == object)
            return p->live ? p.get() : nullptr;
    return nullptr;
}

KvWinBrush_* liveBrush(HGDIOBJ object) {
    for (const auto& b : paint().brushes)
        if (b.get() == object)
            return b->live ? b.get() : nullptr;
    return nullptr;
}

} // namespace

// The rectangle is ignored and the whole window becomes invalid. No message is sent here; painting
// waits for UpdateWindow.
BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
    if (!IsWindow(window))
        return FALSE;
    kvwin32sim::PaintState& s = paint().windows[window];
    ++s.invalidations;
    s.erase = erase != FALSE;
    s.needsPaint = true;
    return TRUE;
}

// Sends WM_PAINT straight to the procedure. The needsPaint flag is cleared by BeginPaint, not
// here, so a procedure that does not begin painting is asked again at the next call.
BOOL UpdateWindow(HWND window) {
    if (!IsWindow(window))
        return FALSE;
    auto it = paint().windows.find(window);
    if (it != paint().windows.end() && it->second.needsPaint)
        SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

// Moves the window rectangle to the origin: 100,50 to 300,150 becomes 0,0 to 200,100. No border or
// caption is subtracted.
BOOL GetClientRect(HWND window, RECT* rect) {
    RECT r;
    if (!rect || !GetWindowRect(window, &r))
        return FALSE;
    *rect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
    return TRUE;
}

// Repeated calls for a window return the same context, which is created on first use.
HDC GetDC(HWND window) {
    if (!IsWindow(window))
        return nullptr;
    auto& dc = paint().dcs[window];
    if (!dc) {
        dc = std::make_unique<KvWinDC_>();
        dc->window = window;
    }
    return dc.get();
}

// Nothing is freed; the result only says whether the context belongs to that window.
int ReleaseDC(HWND window, HDC dc) {
    return dc && WindowFromDC(dc) == window ? 1 : 0;
}

HWND WindowFromDC(HDC dc) {
    for (const auto& d : paint().dcs)
        if (d.second.get() == dc)
            return d.first;
    return nullptr;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* ps) {
    HDC dc = GetDC(window);
    if (!dc || !ps)
        return nullptr;
    // The erase flag is copied into ps before it is cleared, since the caller learns of it only
    // from there.
    kvwin32sim::PaintState& s = paint().windows[window];
    ps->hdc = dc;
    ps->fErase = s.erase ? TRUE : FALSE;
    GetClientRect(window, &ps->rcPaint);
    s.needsPaint = false;
    s.erase = false;
    return dc;
}

// Only checks that the context matches the window; BeginPaint has already marked the window valid.
BOOL EndPaint(HWND window, const PAINTSTRUCT* ps) {
    return ps && ps->hdc && WindowFromDC(ps->hdc) == window ? TRUE : FALSE;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    // The comparison relies on the accepted styles forming one range from PS_SOLID to PS_NULL. A
    // width of 0 is allowed.
    if (width < 0 || style < PS_SOLID || style > PS_NULL)
        return nullptr;
    auto p = std::make_unique<KvWinPen_>();
    p->info = kvwin32sim::PenInfo{style, width, colour};
    paint().pens.push_back(std::move(p));
    return paint().pens.back().get();
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto b = std::make_unique<KvWinBrush_>();
    b->colour = colour;
    paint().brushes.push_back(std::move(b));
    return paint().brushes.back().get();
}

namespace kvwin32sim {

// Uses find rather than indexing, so asking about a window that was never invalidated adds no
// entry.
PaintState paintState(HWND window) {
    auto it = paint().windows.find(window);
    return it == paint().windows.end() ? PaintState{} : it->second;
}

PenInfo penInfo(HPEN pen) {
    KvWinPen_* p = livePen(pen);
    return p ? p->info : PenInfo{};
}

// The colour pointer may be null when the caller only wants to know whether the brush is live.
bool brushColour(HBRUSH brush, COLORREF* colour) {
    KvWinBrush_* b = liveBrush(brush);
    if (!b)
        return false;
    if (colour)
        *colour = b->colour;
    return true;
}

int liveDrawingObjects() {
    int n = 0;
    for (const auto& p : paint().pens)
        n += p->live ? 1 : 0;
    for (const auto& b : paint().brushes)
        n += b->live ? 1 : 0;
    return n;
}

} // namespace kvwin32sim

namespace kvwin32detail {

// DeleteObject comes here after it finds no live bitmap. FALSE covers both unknown objects and
// ones already deleted.
BOOL deleteDrawingObject(HGDIOBJ object) {
    if (KvWinPen_* p = livePen(object)) {
        p->live = false;
        return TRUE;
    }
    if (KvWinBrush_* b = liveBrush(object)) {
        b->live = false;
        return TRUE;
    }
    return FALSE;
}

// Validates the window through BeginPaint and, for an owner-drawn button with a parent, asks the
// parent to draw it. Other windows are only marked valid.
LRESULT defaultPaint(HWND window) {
    char cls[16] = {0};
    GetClassNameA(window, cls, sizeof cls);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    HWND parent = GetParent(window);
    const bool button = std::string(cls) == "Button" || std::string(cls) == "BUTTON";
    // The low four style bits hold the button's type as a number, so they are masked and compared
    // whole rather than tested as a flag.
    if (dc && button && (style & 0xf) == BS_OWNERDRAW && parent) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (IsWindowEnabled(window) ? 0u : static_cast<UINT>(ODS_DISABLED)) |
                        (GetFocus() == window ? static_cast<UINT>(ODS_FOCUS) : 0u);
        dis.hwndItem = window;
        dis.hDC = dc;
        GetClientRect(window, &dis.rcItem);
        // The send is synchronous, so the parent may use the structure on this stack frame and its
        // context only until it returns.
        SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }
    EndPaint(window, &ps);
    return 0;
}

// Forgets invalidation only. Contexts, pens and brushes remain, so handles from before the reset
// are still recognised.
void resetPaint() {
    paint().windows.clear();
}

} // namespace kvwin32detail
