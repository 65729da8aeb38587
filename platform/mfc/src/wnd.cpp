// Command targets, message maps and windows.
#include "kvmfc_wnd.h"
#include "kvmfcsim.h"

#include <map>
#include <memory>

namespace {

// Windows attached to an object, one object to a window. The map does not own the objects; Attach
// and Detach keep it in step with m_hWnd.
std::map<HWND, CWnd*>& permanent() {
    static auto* m = new std::map<HWND, CWnd*>;
    return *m;
}

// Wrappers made by FromHandle for windows without an object of their own. This map owns them.
std::map<HWND, std::unique_ptr<CWnd>>& temporaries() {
    static auto* m = new std::map<HWND, std::unique_ptr<CWnd>>;
    return *m;
}

// The message being handled now, or null outside the window procedure. It points to a local of
// libraryWndProc.
const MSG* gCurrent = nullptr;

// The procedure of each subclassed window: finds the object and hands it the message. After
// WM_DESTROY it looks the object up again, because the handler may already have detached it.
LRESULT libraryWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* w = CWnd::FromHandlePermanent(window);
    if (!w)
        return DefWindowProcA(window, message, wParam, lParam);
    MSG m{window, message, wParam, lParam, 0, POINT{0, 0}};
    GetCursorPos(&m.pt);
    // Handlers can send further messages, which come back in here. Restoring the outer one lets
    // Default still forward the right message after such a nested call.
    const MSG* outer = gCurrent;
    gCurrent = &m;
    LRESULT r = w->WindowProc(message, wParam, lParam);
    gCurrent = outer;
    // The window is gone: its object lets go of it.
    if (message == WM_DESTROY && CWnd::FromHandlePermanent(window) == w)
        w->Detach();
    return r;
}

} // namespace

namespace kvmfcsim::detail {
void dropTemporaries() {
    temporaries().clear();
}
} // namespace kvmfcsim::detail

// --- Command targets ---------------------------------------------------------------------------

const CRuntimeClass CCmdTarget::classCCmdTarget = {
    "CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), RUNTIME_CLASS(CObject)};
const CRuntimeClass* CCmdTarget::GetRuntimeClass() const {
    return RUNTIME_CLASS(CCmdTarget);
}

// The root of the message map chain. The null base getter ends the walk over maps, and the null
// handler ends the walk over entries.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// Searches the most derived map first and then its bases. The first match wins, so a derived
// class's entry hides the base's.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != message)
                continue;
            // A command must match its notification code and lie within nID to nLastID, both
            // included. For other messages the id and code are not compared.
            if (message == WM_COMMAND && (e->nCode != code || id < e->nID || id > e->nLastID))
                continue;
            // A reflected notification is matched by code alone, because the map searched belongs
            // to the control that sent it.
            if (message == WM_REFLECT_BASE + WM_COMMAND && e->nCode != code)
                continue;
            return e;
        }
    }
    return nullptr;
}

// The handler's return value is dropped: finding one makes the command handled. It gets zeros in
// place of the original parameters.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
    const AFX_MSGMAP_ENTRY* e = FindEntry(WM_COMMAND, static_cast<UINT>(code), id);
    if (!e)
        return FALSE;
    e->pfn(this, 0, 0);
    return TRUE;
}

// --- Windows -----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

int CComboBox::AddString(const char* text) {
    return static_cast<int>(SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CComboBox::GetCount() const {
    return static_cast<int>(SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0));
}
int CComboBox::GetCurSel() const {
    return static_cast<int>(SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0));
}
int CComboBox::SetCurSel(int index) {
    return static_cast<int>(SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0));
}
void CComboBox::GetLBText(int index, CString& text) const {
    // Emptied first, so an index without an item gives an empty string.
    text.Empty();
    auto n = SendMessageA(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n == CB_ERR)
        return;
    // The buffer has one place more than the length for the closing null. ReleaseBuffer then sets
    // the length.
    SendMessageA(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(n) + 1)));
    text.ReleaseBuffer(static_cast<int>(n));
}
void CComboBox::ResetContent() {
    SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
}
int CComboBox::FindStringExact(int start, const char* text) const {
    return static_cast<int>(SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(start),
                                         reinterpret_cast<LPARAM>(text)));
}

// Only the object registered for the window destroys it, so dropping a temporary wrapper leaves
// its window alone.
CWnd::~CWnd() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        HWND h = m_hWnd;
        // Detached before the window is destroyed, so WM_DESTROY no longer reaches an object whose
        // derived part is already gone.
        Detach();
        if (IsWindow(h))
            ::DestroyWindow(h);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    auto it = permanent().find(window);
    return it == permanent().end() ? nullptr : it->second;
}

// Gives the attached object if there is one, else a temporary wrapper that is reused on later
// calls. The caller must not delete the wrapper or keep it, since Attach and a reset both drop it.
// Null or a dead window gives null.
CWnd* CWnd::FromHandle(HWND window) {
    if (!window)
        return nullptr;
    if (CWnd* w = FromHandlePermanent(window))
        return w;
    auto& temps = temporaries();
    auto it = temps.find(window);
    // An entry can outlive its window, so the window is checked before the wrapper is given out.
    if (it != temps.end() && IsWindow(window))
        return it->second.get();
    if (!IsWindow(window))
        return nullptr;
    auto w = std::make_unique<CWnd>();
    w->m_hWnd = window;
    CWnd* out = w.get();
    temps[window] = std::move(w);
    return out;
}

// Ties an existing window to this object. It refuses when either side is already taken, which
// keeps the map one to one.
BOOL CWnd::Attach(HWND window) {
    if (!window || m_hWnd || FromHandlePermanent(window) || !IsWindow(window))
        return FALSE;
    auto& temps = temporaries();
    auto it = temps.find(window);
    if (it != temps.end()) {
        // The window now has a real object, so its wrapper goes. Pointers FromHandle gave for this
        // window before are no longer valid.
        it->second->m_hWnd = nullptr;
        temps.erase(it);
    }
    m_hWnd = window;
    permanent()[window] = this;
    return TRUE;
}

// Unties the window without destroying it and puts back the procedure that SubclassWindow
// replaced.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        auto it = permanent().find(h);
        // The entry is erased only if it is this object's own; a temporary wrapper has none.
        if (it != permanent().end() && it->second == this)
            permanent().erase(it);
        // A destroyed window has no procedure to restore, so the handle is checked first.
        if (m_pfnSuper && IsWindow(h))
            SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND window) {
    if (!Attach(window))
        return FALSE;
    // Runs with m_hWnd already set but before the procedure is replaced, so messages sent from
    // here do not yet reach this object through libraryWndProc.
    PreSubclassWindow();
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(libraryWndProc)));
    // If the window already ran libraryWndProc, keeping it as the previous procedure would make
    // DefWindowProc call back into this object without end. Null sends it to the system default.
    if (m_pfnSuper == libraryWndProc)
        m_pfnSuper = nullptr;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent || !parent->m_hWnd)
        return FALSE;
    HWND item = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return item ? SubclassWindow(item) : FALSE;
}

const MSG* CWnd::GetCurrentMessage() {
    return gCurrent;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(m_hWnd, message, wParam, lParam);
}

// Offers the message to the handlers through OnWndMsg first. Only what none of them takes goes to
// DefWindowProc.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Commands skip the plain map lookup: OnCommand offers them to the sending control and then
    // looks them up by id and code.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(message, 0, 0);
    if (!e) {
        // Owner-drawn controls draw themselves.
        if (message == WM_DRAWITEM && lParam) {
            // Reached only when the parent has no WM_DRAWITEM handler. The child must have an
            // attached object, and the test against this keeps a window from notifying itself.
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            CWnd* child = FromHandlePermanent(dis->hwndItem);
            if (child && child != this && child->OnChildNotify(message, wParam, lParam, result))
                return TRUE;
        }
        return FALSE;
    }
    *result = e->pfn(this, wParam, lParam);
    return TRUE;
}

// lParam carries the control's handle and is 0 when no control sent the command. If the control
// handles its own notification, this window's map is not searched.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A control's notification goes back to the control first.
    CWnd* child = lParam ? FromHandlePermanent(reinterpret_cast<HWND>(lParam)) : nullptr;
    LRESULT r = 0;
    if (child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &r))
        return TRUE;
    // The low word is the id and the high word the notification code, so a press of OK arrives as
    // id IDOK with code BN_CLICKED.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

// The control's side of a notification: looks in its own map for a reflected entry with the same
// code. FALSE lets the parent go on.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_COMMAND)
        return FALSE;
    const AFX_MSGMAP_ENTRY* e = FindEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
    if (!e)
        return FALSE;
    LRESULT r = e->pfn(this, wParam, lParam);
    if (result)
        *result = r;
    return TRUE;
}

// Turns the parent's draw request into a DrawItem call on the button; the rest follows the usual
// reflection.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_DRAWITEM && lParam) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        if (result)
            *result = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The replaced procedure does the control's real work, so an edit or a button keeps its
    // behaviour under subclassing.
    if (m_pfnSuper)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Lets a handler pass on the message it is in with the parameters it arrived with, whatever the
// handler did to its own copies. Outside a message it gives 0.
LRESULT CWnd::Default() {
    if (!gCurrent)
        return 0;
    return DefWindowProc(gCurrent->message, gCurrent->wParam, gCurrent->lParam);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    HWND h = m_hWnd;
    BOOL ok = ::DestroyWindow(h);
    // A subclassed window was already detached while WM_DESTROY was handled, which set m_hWnd to
    // null. This covers an object that was only attached and saw no message.
    if (m_hWnd == h)
        Detach();
    return ok;
}

// The result may be a temporary wrapper, and it is null when there is no such control.
CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
// Gives back the id the window had before.
int CWnd::SetDlgCtrlID(int id) {
    return static_cast<int>(SetWindowLongA(m_hWnd, GWL_ID, id));
}
CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}
void CWnd::SetWindowText(const char* text) {
    SetWindowTextA(m_hWnd, text);
}

void CWnd::GetWindowText(CString& text) const {
    int n = GetWindowTextLengthA(m_hWnd);
    // The length leaves out the closing null, so the buffer and the limit are both one larger.
    GetWindowTextA(m_hWnd, text.GetBuffer(n + 1), n + 1);
    text.ReleaseBuffer(n);
}

int CWnd::GetWindowTextLength() const {
    return GetWindowTextLengthA(m_hWnd);
}

void CWnd::SetDlgItemText(int id, const char* text) {
    SetWindowTextA(::GetDlgItem(m_hWnd, id), text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    HWND item = ::GetDlgItem(m_hWnd, id);
    // A missing control gives an empty string and length 0, not the caller's old text.
    text.Empty();
    if (!item)
        return 0;
    FromHandle(item)->GetWindowText(text);
    return text.GetLength();
}

BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
// The result is the window that had the focus before, or null if there was none.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    if (!IsWindow(m_hWnd))
        return FALSE;
    // Bits are removed before others are added, so a bit in both masks ends up set: style 5 with
    // remove 1 and add 2 becomes 6.
    DWORD before = GetStyle(), after = (before & ~remove) | add;
    // FALSE also means that nothing needed changing, not only that there is no window.
    if (before == after)
        return FALSE;
    SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(after));
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
    if (!IsWindow(m_hWnd))
        return FALSE;
    DWORD before = GetExStyle(), after = (before & ~remove) | add;
    if (before == after)
        return FALSE;
    SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(after));
    return TRUE;
}

// Takes the window's top left corner as the client origin: for a window at 10,20 the screen point
// 15,25 becomes 5,5. If the rectangle can't be read the point stays as it was.
void CWnd::ScreenToClient(POINT* point) const {
    RECT r;
    if (point && ::GetWindowRect(m_hWnd, &r)) {
        point->x -= r.left;
        point->y -= r.top;
    }
}

void CWnd::ClientToScreen(POINT* point) const {
    ::ClientToScreen(m_hWnd, point);
}

CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT flags) const {
    return FromHandle(ChildWindowFromPointEx(m_hWnd, point, flags));
}

void CWnd::GetWindowRect(RECT* rect) const {
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(RECT* rect) const {
    // On failure the caller gets an empty rectangle instead of whatever its variable held.
    if (rect && !::GetClientRect(m_hWnd, rect))
        *rect = RECT{0, 0, 0, 0};
}

void CWnd::Invalidate(BOOL erase) {
    InvalidateRect(m_hWnd, nullptr, erase);
}

BOOL CWnd::UpdateWindow() {
    return ::UpdateWindow(m_hWnd);
}
