// Pens, brushes and the recording device context, with the windows' paint logs.
#include "kvmfc_gdi.h"
#include "kvmfcsim.h"

#include <cstdio>
#include <map>
#include <memory>

IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

namespace {

// Maps a handle to the object attached to it, without owning it. The map is never destroyed, so a
// CDC that dies during static destruction can still call Detach.
std::map<HDC, CDC*>& attached() {
    static auto* m = new std::map<HDC, CDC*>;
    return *m;
}

// Owns the wrappers that FromHandle makes for handles without an attached object.
std::map<HDC, std::unique_ptr<CDC>>& temporaryDCs() {
    static auto* m = new std::map<HDC, std::unique_ptr<CDC>>;
    return *m;
}

std::map<HWND, std::vector<std::string>>& logs() {
    static auto* m = new std::map<HWND, std::vector<std::string>>;
    return *m;
}

// A high byte of 1 marks a palette index held in the low 16 bits, so PALETTEINDEX(256) gives
// "palette 256". Otherwise red is the lowest byte, and RGB(255, 0, 0) gives "#ff0000".
std::string colourText(COLORREF c) {
    char buf[24];
    if ((c >> 24) == 1)
        std::snprintf(buf, sizeof buf, "palette %u", static_cast<unsigned>(c & 0xffff));
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<unsigned>(c & 0xff),
                      static_cast<unsigned>((c >> 8) & 0xff),
                      static_cast<unsigned>((c >> 16) & 0xff));
    return buf;
}

std::string xy(long x, long y) {
    return std::to_string(x) + "," + std::to_string(y);
}

const char* penStyle(int style) {
    switch (style) {
    case PS_SOLID:
        return "solid";
    case PS_DASH:
        return "dash";
    case PS_NULL:
        return "null";
    default:
        return "other";
    }
}

} // namespace

namespace kvmfcsim {

// A window that has painted nothing gets an empty log on first access. The reference stays valid
// until clearPainted.
const std::vector<std::string>& painted(HWND window) {
    return logs()[window];
}

void clearPainted() {
    logs().clear();
}

namespace detail {

// Destroys the temporary wrappers, so pointers earlier obtained from FromHandle for unattached
// handles must not be used afterwards.
void dropTemporaryDCs() {
    temporaryDCs().clear();
}

std::vector<std::string>& paintLog(HWND window) {
    return logs()[window];
}

} // namespace detail

} // namespace kvmfcsim

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
    // An object that already holds a handle refuses a second one, since overwriting it would lose
    // the first.
    if (m_hObject)
        return FALSE;
    return Attach(::CreatePen(style, width, colour));
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    if (m_hObject)
        return FALSE;
    return Attach(::CreateSolidBrush(colour));
}

CDC::CDC() = default;

CDC::~CDC() {
    Detach();
}

// An attached object takes precedence. Otherwise one wrapper is made per handle and reused, so its
// selected objects and colours persist between calls until it is dropped.
CDC* CDC::FromHandle(HDC dc) {
    if (!dc)
        return nullptr;
    auto it = attached().find(dc);
    if (it != attached().end())
        return it->second;
    auto& temp = temporaryDCs()[dc];
    if (!temp) {
        temp = std::make_unique<CDC>();
        // The handle is set directly rather than through Attach, which keeps temporaries out of
        // the attached map.
        temp->m_hDC = dc;
    }
    return temp.get();
}

BOOL CDC::Attach(HDC dc) {
    // Keeps the pairing one to one: an object holds at most one handle, and a handle has at most
    // one attached object.
    if (!dc || m_hDC || attached().count(dc))
        return FALSE;
    m_hDC = dc;
    attached()[dc] = this;
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    auto it = attached().find(h);
    // The entry is removed only if it is this object's own. A temporary wrapper being destroyed
    // must not unregister an object attached to the same handle.
    if (h && it != attached().end() && it->second == this)
        attached().erase(it);
    m_hDC = nullptr;
    return h;
}

// The line goes to the log of the window behind the handle, if there is one, and in any case to
// this context's own record. The window's copy must be made first, because the second push moves
// the string away.
void CDC::record(std::string line) {
    if (HWND w = m_hDC ? WindowFromDC(m_hDC) : nullptr)
        kvmfcsim::detail::paintLog(w).push_back(line);
    m_record.push_back(std::move(line));
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
    record("TextOut " + xy(x, y) + " " + text.str());
    return TRUE;
}

void CDC::MoveTo(int x, int y) {
    record("MoveTo " + xy(x, y));
}
void CDC::LineTo(int x, int y) {
    record("LineTo " + xy(x, y));
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    record("Rectangle " + xy(left, top) + "," + xy(right, bottom));
    return TRUE;
}

BOOL CDC::Rectangle(const RECT* r) {
    return r ? Rectangle(r->left, r->top, r->right, r->bottom) : FALSE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    // The system draws no polygon of fewer than two points.
    if (!points || count < 2)
        return FALSE;
    std::string line = "Polygon";
    for (int i = 0; i < count; ++i)
        line += " " + xy(points[i].x, points[i].y);
    record(line);
    return TRUE;
}

void CDC::FillSolidRect(const RECT& r, COLORREF colour) {
    record("FillSolidRect " + xy(r.left, r.top) + "," + xy(r.right, r.bottom) + " " +
           colourText(colour));
}

void CDC::FillRect(const RECT* r, CBrush* brush) {
    COLORREF c = 0;
    // Nothing is recorded unless the brush can supply a colour, so a missing line in the log means
    // the fill was refused.
    if (!r || !brush || !kvwin32sim::brushColour(*brush, &c))
        return;
    record("FillRect " + xy(r->left, r->top) + "," + xy(r->right, r->bottom) + " " + colourText(c));
}

// Like the other setters here, returns the previous value so that a caller can restore it.
COLORREF CDC::SetTextColor(COLORREF colour) {
    COLORREF before = m_text;
    m_text = colour;
    record("SetTextColor " + colourText(colour));
    return before;
}

COLORREF CDC::SetBkColor(COLORREF colour) {
    COLORREF before = m_back;
    m_back = colour;
    record("SetBkColor " + colourText(colour));
    return before;
}

// Unlike pens and brushes, a null bitmap is accepted; it is recorded as "-", as is a bitmap
// without a name.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    CBitmap* before = m_bitmap;
    m_bitmap = bitmap;
    std::string name = bitmap ? kvwin32sim::bitmapInfo(*bitmap).name : std::string();
    record("SelectObject bitmap " + (name.empty() ? std::string("-") : name));
    return before;
}

CPen* CDC::SelectObject(CPen* pen) {
    // The stock pen is exempt from the handle check, so a caller can put back the pen it got from
    // its first selection. A refused pen changes nothing and leaves no record.
    if (!pen || (pen != &m_stockPen && !pen->m_hObject))
        return nullptr;
    CPen* before = m_pen;
    // Only the pointer is kept, so the pen must outlive its selection.
    m_pen = pen;
    if (pen == &m_stockPen) {
        record("SelectObject pen stock");
    } else {
        kvwin32sim::PenInfo p = kvwin32sim::penInfo(*pen);
        record(std::string("SelectObject pen ") + penStyle(p.style) + " " +
               std::to_string(p.width) + " " + colourText(p.colour));
    }
    return before;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush || (brush != &m_stockBrush && !brush->m_hObject))
        return nullptr;
    CBrush* before = m_brush;
    m_brush = brush;
    COLORREF c = 0;
    // The stock brush is recognised by address, before its colour is asked for.
    if (brush == &m_stockBrush || !kvwin32sim::brushColour(*brush, &c))
        record("SelectObject brush stock");
    else
        record("SelectObject brush " + colourText(c));
    return before;
}

// The mode is stored and recorded but not applied: drawing calls record their coordinates exactly
// as passed.
int CDC::SetMapMode(int mode) {
    int before = m_mapMode;
    m_mapMode = mode;
    record("SetMapMode " + std::to_string(mode));
    return before;
}

CSize CDC::SetWindowExt(int cx, int cy) {
    CSize before = m_windowExt;
    m_windowExt = CSize{cx, cy};
    record("SetWindowExt " + xy(cx, cy));
    return before;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    CSize before = m_viewportExt;
    m_viewportExt = CSize{cx, cy};
    record("SetViewportExt " + xy(cx, cy));
    return before;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint before = m_viewportOrg;
    m_viewportOrg = CPoint(x, y);
    record("SetViewportOrg " + xy(x, y));
    return before;
}

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    HDC dc = BeginPaint(m_hWnd, &m_ps);
    // The window's temporary context gives way to this one.
    temporaryDCs().erase(dc);
    // From here until Detach, FromHandle on this handle returns this object.
    Attach(dc);
}

CPaintDC::~CPaintDC() {
    // The handle must be tested before Detach clears it. The base destructor detaches again, which
    // does nothing once the handle is null.
    if (m_hDC)
        EndPaint(m_hWnd, &m_ps);
    Detach();
}
