// Child windows with procedures, messages, the keyboard focus, message boxes and help requests.
#include "window_internal.h"

#include "kvwin32_paint.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>

namespace {

// Owns every window created. A destroyed window keeps its entry with live set to false, so an old
// handle still points to a valid object and its address is not reused. The unique_ptr keeps each
// address stable while the vector grows.
struct UserState {
    std::vector<std::unique_ptr<KvWinWindow_>> windows;
    HWND focus = nullptr;
    std::vector<kvwin32sim::MessageBoxRecord> boxes;
    std::deque<int> answers;
    std::vector<kvwin32sim::HelpRecord> help;
};

// Created on first use and never deleted, so the state remains usable while other static objects
// are being destroyed at exit.
UserState& user() {
    static auto* s = new UserState;
    return *s;
}

// Turns a handle into a window, or null when it is null, unknown or destroyed. The handle is only
// compared, not dereferenced, so a stale value can be passed in. Most functions below start with
// this check.
KvWinWindow_* live(HWND w) {
    if (!w)
        return nullptr;
    for (const auto& win : user().windows)
        if (win.get() == w)
            return win->live ? win.get() : nullptr;
    return nullptr;
}

// Compares without regard to case, and serves combo box items as well as class names. The length
// test comes first, so the loop cannot run past the end of b, which must not be null.
bool sameClass(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Packs the control id in the low word and the code in the high word: id 5 with EN_SETFOCUS
// (0x100) gives 0x01000005. The parent's procedure runs before this returns.
void notifyParent(KvWinWindow_* w, UINT code) {
    if (w->parent && w->parent->live)
        SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(w));
}

// WM_DESTROY goes out while the window and its children are still live, because SendMessageA
// ignores a dead window. With send false the same teardown runs without calling any window
// procedure.
void destroy(KvWinWindow_* w, bool send) {
    if (send)
        SendMessageA(w, WM_DESTROY, 0, 0);
    // Works on a copy, since each child removes itself from w->children as it is destroyed. The
    // live test skips children that a handler has already destroyed in the meantime.
    std::vector<KvWinWindow_*> kids = w->children;
    for (KvWinWindow_* c : kids)
        if (c->live)
            destroy(c, send);
    w->live = false;
    if (user().focus == w)
        user().focus = nullptr;
    if (w->parent) {
        auto& sib = w->parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    }
}

// max counts the terminator, the result does not: "Twelve" with max 4 stores "Twe" and returns 3.
size_t copyText(const std::string& text, LPSTR buffer, int max) {
    if (!buffer || max <= 0)
        return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(max - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

} // namespace

// Accepts any class name without looking it up, and sends no creation messages. A new window
// starts with DefWindowProcA, and callers replace it through SetWindowLongPtrA.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE, void*) {
    if (!className)
        return nullptr;
    // Only a child is placed in its parent; any other window is top-level (an owner is not kept).
    KvWinWindow_* p = (style & WS_CHILD) ? live(parent) : nullptr;
    if ((style & WS_CHILD) && !p)
        return nullptr;
    auto w = std::make_unique<KvWinWindow_>();
    w->className = className;
    w->name = text ? text : "";
    w->style = static_cast<LONG>(style);
    w->exStyle = static_cast<LONG>(exStyle);
    w->visible = (style & WS_VISIBLE) != 0;
    w->proc = DefWindowProcA;
    w->parent = p;
    // Rectangles are stored in screen coordinates, while x and y are relative to the parent: a
    // child at x 10 in a parent whose left is 10 gets left 20.
    LONG ox = p ? p->rect.left : 0, oy = p ? p->rect.top : 0;
    w->rect = RECT{ox + x, oy + y, ox + x + width, oy + y + height};
    // The menu argument carries a control id only for a child; for other windows it is ignored.
    if (style & WS_CHILD)
        w->id = static_cast<LONG>(reinterpret_cast<uintptr_t>(menuOrId));
    // The parent's list must be filled before the move below empties w. The object itself stays at
    // the same address.
    if (p)
        p->children.push_back(w.get());
    user().windows.push_back(std::move(w));
    return user().windows.back().get();
}

BOOL DestroyWindow(HWND window) {
    KvWinWindow_* w = live(window);
    if (!w)
        return FALSE;
    destroy(w, true);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return live(window) ? TRUE : FALSE;
}

// Calls the procedure directly, so everything it does has happened on return. It may even have
// destroyed the window, so a caller that goes on using the handle has to check it again.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvWinWindow_* w = live(window);
    if (!w)
        return 0;
    return w->proc(window, message, wParam, lParam);
}

// Lets a replacement procedure pass a message on to the one it replaced. Using SendMessageA there
// would call the replacement again without end.
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc || !live(window))
        return 0;
    return proc(window, message, wParam, lParam);
}

// Gives edits, buttons and combo boxes their behaviour by message; only the focus notices look at
// the class. Messages for a parent go through SendMessageA, so a replaced procedure there sees
// them.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KvWinWindow_* w = live(window);
    if (!w)
        return 0;
    switch (message) {
    case WM_RBUTTONUP: {
        // Client coordinates arrive and screen coordinates leave: a click at 5,5 in a window at
        // 20,30 is reported as 25,35. wParam names the clicked window and stays the same as the
        // message climbs through the parents.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &pt);
        return SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                            MAKELPARAM(pt.x, pt.y));
    }
    case WM_CONTEXTMENU:
    case WM_HELP:
        // Climbs one parent at a time until a procedure does not pass the message on, or a window
        // without a live parent returns 0.
        if ((w->style & WS_CHILD) && w->parent && w->parent->live)
            return SendMessageA(w->parent, message, wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        // The parent is asked first; TRUE from it ends the processing.
        if ((w->style & WS_CHILD) && w->parent && w->parent->live)
            return SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam);
        return FALSE;
    case WM_SETTEXT:
        w->name = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // SetWindowTextA turns this result into its own, so TRUE is what reports success.
        return TRUE;
    case WM_GETTEXT:
        return static_cast<LRESULT>(
            copyText(w->name, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam)));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->name.size());
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SETFOCUS:
        if (sameClass(w->className, "Edit"))
            notifyParent(w, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (sameClass(w->className, "Edit"))
            notifyParent(w, EN_KILLFOCUS);
        return 0;
    case BM_CLICK:
        if (!(w->style & WS_DISABLED)) {
            // The low four bits of the style hold the button type. Only an automatic check box
            // flips itself, and it does so before the parent is told, so a handler that asks for
            // BM_GETCHECK gets the new state.
            if ((w->style & 0xf) == BS_AUTOCHECKBOX)
                w->check = w->check ? BST_UNCHECKED : BST_CHECKED;
            notifyParent(w, BN_CLICKED);
        }
        return 0;
    case BM_GETCHECK:
        return w->check;
    case BM_SETCHECK:
        w->check = static_cast<int>(wParam);
        return 0;
    case CB_ADDSTRING:
        w->items.push_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
        // Items are kept in the order added, and the result is the new item's index: 0 for the
        // first.
        return static_cast<LRESULT>(w->items.size() - 1);
    case CB_GETCOUNT:
        return static_cast<LRESULT>(w->items.size());
    case CB_GETCURSEL:
        return w->selection;
    case CB_SETCURSEL: {
        // The signed cast makes an index of -1 negative. Any index outside the list clears both
        // the selection and the text and returns CB_ERR; a valid one also copies the item into the
        // window text.
        auto i = static_cast<intptr_t>(wParam);
        bool inside = i >= 0 && static_cast<size_t>(i) < w->items.size();
        w->selection = inside ? static_cast<int>(i) : -1;
        w->name = inside ? w->items[static_cast<size_t>(i)] : std::string();
        return inside ? i : CB_ERR;
    }
    case CB_GETLBTEXTLEN:
    case CB_GETLBTEXT: {
        auto i = static_cast<intptr_t>(wParam);
        if (i < 0 || static_cast<size_t>(i) >= w->items.size())
            return CB_ERR;
        const std::string& t = w->items[static_cast<size_t>(i)];
        // The copy includes the terminator and no buffer size is passed, so the caller needs room
        // for the length plus one. CB_GETLBTEXTLEN gives that length.
        if (message == CB_GETLBTEXT && lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
    }
    case CB_RESETCONTENT:
        w->items.clear();
        w->selection = -1;
        w->name.clear();
        return 0;
    case CB_FINDSTRING: {
        const std::string t = lParam ? reinterpret_cast<const char*>(lParam) : "";
        const size_t n = w->items.size();
        auto start = static_cast<intptr_t>(wParam);
        // The search starts after the given item and wraps, so that item is tried last: with 4
        // items and start 1 the order is 2, 3, 0, 1. A start of -1 begins at item 0. An empty list
        // skips the loop, so the modulo never divides by zero.
        const size_t first = start < 0 || static_cast<size_t>(start) >= n ? 0 : start + 1;
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (first + k) % n;
            // Matches a prefix without regard to case. An empty text matches the first item tried.
            if (w->items[i].size() >= t.size() &&
                sameClass(w->items[i].substr(0, t.size()), t.c_str()))
                return static_cast<LRESULT>(i);
        }
        return CB_ERR;
    }
    case WM_PAINT:
        return kvwin32detail::defaultPaint(window);
    case CB_FINDSTRINGEXACT: {
        const char* t = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // Here the whole text has to match, ignoring case; among duplicates the lowest index is
        // returned.
        for (size_t i = 0; i < w->items.size(); ++i)
            if (sameClass(w->items[i], t))
                return static_cast<LRESULT>(i);
        return CB_ERR;
    }
    default:
        return 0;
    }
}

// A result of 0 can be a real value, a dead window or an index not handled here.
LONG GetWindowLongA(HWND window, int index) {
    KvWinWindow_* w = live(window);
    if (!w)
        return 0;
    switch (index) {
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return w->style;
    case GWL_EXSTYLE:
        return w->exStyle;
    default:
        return 0;
    }
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
    KvWinWindow_* w = live(window);
    if (!w)
        return 0;
    LONG before = GetWindowLongA(window, index);
    switch (index) {
    case GWL_ID:
        w->id = value;
        break;
    case GWL_STYLE:
        w->style = value;
        // The visible flag repeats the WS_VISIBLE bit, so a style change has to update both, as
        // ShowWindow does.
        w->visible = (value & WS_VISIBLE) != 0;
        break;
    case GWL_EXSTYLE:
        w->exStyle = value;
        break;
    default:
        return 0;
    }
    return before;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    KvWinWindow_* w = live(window);
    if (!w)
        return 0;
    // The procedure is handled only in the LONG_PTR versions, because a LONG is too narrow for a
    // pointer on 64-bit Windows.
    if (index == GWLP_WNDPROC)
        return reinterpret_cast<LONG_PTR>(w->proc);
    return GetWindowLongA(window, index);
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    KvWinWindow_* w = live(window);
    if (!w)
        return 0;
    if (index == GWLP_WNDPROC) {
        // Null is refused because SendMessageA calls the procedure without checking it. The
        // previous procedure is returned so that the new one can hand messages to it through
        // CallWindowProcA.
        if (!value)
            return 0;
        LONG_PTR before = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return before;
    }
    return SetWindowLongA(window, index, static_cast<LONG>(value));
}

int GetDlgCtrlID(HWND window) {
    KvWinWindow_* w = live(window);
    return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

// Looks at direct children only, in creation order, so the oldest one wins when ids repeat.
HWND GetDlgItem(HWND parent, int id) {
    KvWinWindow_* p = live(parent);
    if (!p)
        return nullptr;
    for (KvWinWindow_* c : p->children)
        if (c->live && c->id == id)
            return c;
    return nullptr;
}

HWND GetParent(HWND window) {
    KvWinWindow_* w = live(window);
    return w ? w->parent : nullptr;
}

HWND GetWindow(HWND window, UINT command) {
    KvWinWindow_* w = live(window);
    if (!w)
        return nullptr;
    if (command == GW_CHILD) {
        for (KvWinWindow_* c : w->children)
            if (c->live)
                return c;
        return nullptr;
    }
    if (command == GW_HWNDNEXT && w->parent) {
        const auto& sib = w->parent->children;
        // A live window is still in its parent's list, since destroy clears live before unlinking.
        // The find therefore succeeds and stepping past the result is valid.
        auto it = std::find(sib.begin(), sib.end(), w);
        for (++it; it != sib.end(); ++it)
            if ((*it)->live)
                return *it;
    }
    return nullptr;
}

// Returns the first child in creation order that contains the point and passes the flags, the
// parent itself when none does, and null when the point is outside the parent.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
    KvWinWindow_* p = live(parent);
    if (!p)
        return nullptr;
    // The point is relative to the parent, but rectangles are in screen coordinates, so it is
    // shifted before any comparison.
    LONG x = p->rect.left + point.x, y = p->rect.top + point.y;
    auto inside = [x, y](const RECT& r) {
        // Right and bottom edges are outside: left 10 with width 50 covers x from 10 to 59.
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    if (!inside(p->rect))
        return nullptr;
    for (KvWinWindow_* c : p->children) {
        if (!c->live || !inside(c->rect))
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !c->visible)
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
            continue;
        return c;
    }
    return p;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    KvWinWindow_* w = live(window);
    if (!w || !point)
        return FALSE;
    // Windows have no border or title area here, so the client origin is the corner of the window
    // rectangle.
    point->x += w->rect.left;
    point->y += w->rect.top;
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    KvWinWindow_* w = live(window);
    if (!w || !rect)
        return FALSE;
    *rect = w->rect;
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
    KvWinWindow_* w = live(window);
    if (!w)
        return FALSE;
    LONG ox = w->parent ? w->parent->rect.left : 0, oy = w->parent ? w->parent->rect.top : 0;
    // The shift must be taken before the rectangle is replaced. Moving a window from left 10 to 15
    // gives dx 5, which the loop then adds to every descendant, leaving their sizes alone.
    LONG dx = ox + x - w->rect.left, dy = oy + y - w->rect.top;
    w->rect = RECT{ox + x, oy + y, ox + x + width, oy + y + height};
    // Children keep their place in the parent.
    std::vector<KvWinWindow_*> todo = w->children;
    while (!todo.empty()) {
        KvWinWindow_* c = todo.back();
        todo.pop_back();
        c->rect.left += dx;
        c->rect.right += dx;
        c->rect.top += dy;
        c->rect.bottom += dy;
        todo.insert(todo.end(), c->children.begin(), c->children.end());
    }
    return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    if (!live(window))
        return FALSE;
    // Goes through the window's procedure, so a replaced one can see or change the text. Null is
    // sent as an empty string.
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                           : FALSE;
}

int GetWindowTextA(HWND window, LPSTR buffer, int max) {
    if (!live(window) || !buffer || max <= 0)
        return 0;
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(max),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND window) {
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

int GetClassNameA(HWND window, LPSTR buffer, int max) {
    KvWinWindow_* w = live(window);
    return w ? static_cast<int>(copyText(w->className, buffer, max)) : 0;
}

// Returns whether the window was disabled before the call, not whether the call worked; a dead
// handle also gives FALSE.
BOOL EnableWindow(HWND window, BOOL enable) {
    KvWinWindow_* w = live(window);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // Equal values mean a real change: a disabled window being enabled, or an enabled one being
    // disabled. The style is already updated, so a WM_ENABLE handler reads the new state.
    if (wasDisabled == (enable ? TRUE : FALSE))
        SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    KvWinWindow_* w = live(window);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command) {
    KvWinWindow_* w = live(window);
    if (!w)
        return FALSE;
    BOOL was = w->visible ? TRUE : FALSE;
    // Every command except SW_HIDE counts as showing.
    w->visible = command != SW_HIDE;
    if (w->visible)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    return was;
}

BOOL IsWindowVisible(HWND window) {
    KvWinWindow_* w = live(window);
    // Reads the window's own flag only; a child of a hidden parent can still report TRUE.
    return w && w->visible ? TRUE : FALSE;
}

// Returns the window that had the focus before. Null as argument clears the focus; a null result
// means either that nothing had it or that the handle was dead.
HWND SetFocus(HWND window) {
    UserState& s = user();
    if (window && !live(window))
        return nullptr;
    HWND old = s.focus;
    if (old == window)
        return old;
    // During WM_KILLFOCUS the old window is still the one GetFocus returns, unless a handler
    // changes that.
    if (old)
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // A window destroyed by the focus loss no longer takes the focus.
    if (window && !live(window))
        return old;
    // Set before WM_SETFOCUS goes out, so a handler that calls GetFocus gets the new window.
    s.focus = window;
    if (window)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    return user().focus;
}

// Shows nothing and does not wait: the call is recorded and answered at once, from the queued
// answers first.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    UserState& s = user();
    kvwin32sim::MessageBoxRecord rec;
    rec.owner = owner;
    rec.text = text ? text : "";
    rec.caption = caption ? caption : "Error";
    rec.type = type;
    if (!s.answers.empty()) {
        rec.answer = s.answers.front();
        s.answers.pop_front();
    } else {
        // The low four bits of the type select the buttons, with icon flags above them: MB_YESNO
        // with MB_ICONQUESTION is 0x24, which leaves 4. Without a queued answer the yes/no kinds
        // get IDYES and all others IDOK.
        UINT buttons = type & 0xf;
        rec.answer = (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
    }
    s.boxes.push_back(rec);
    return rec.answer;
}

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    if (!helpFile || !*helpFile)
        return FALSE;
    kvwin32sim::HelpRecord rec;
    rec.window = window;
    rec.file = helpFile;
    rec.command = command;
    rec.data = data;
    rec.windowId = GetDlgCtrlID(window);
    // For these two commands data is the address of an array of id pairs. The pairs are copied
    // now, because the array belongs to the caller.
    if ((command == HELP_CONTEXTMENU || command == HELP_WM_HELP) && data) {
        const DWORD* ids = reinterpret_cast<const DWORD*>(data);
        // Only a pair of two zeros ends the list, so 5,0 is kept. At most 64 pairs are read, even
        // without an end marker.
        for (int i = 0; i < 64 && (ids[2 * i] || ids[2 * i + 1]); ++i)
            rec.pairs.emplace_back(ids[2 * i], ids[2 * i + 1]);
    }
    user().help.push_back(rec);
    return TRUE;
}

namespace kvwin32sim {

// Refers to the list itself, so later message boxes appear in it and resetUser empties it.
const std::vector<MessageBoxRecord>& messageBoxes() {
    return user().boxes;
}
// Answers are used up in the order pushed, one for each message box.
void pushMessageBoxAnswer(int answer) {
    user().answers.push_back(answer);
}
const std::vector<HelpRecord>& helpRequests() {
    return user().help;
}

// Counts children as well as top-level windows, and skips the destroyed ones that remain in the
// list.
int liveUserWindows() {
    int n = 0;
    for (const auto& w : user().windows)
        n += w->live ? 1 : 0;
    return n;
}

// No window procedure is called by the teardown, since destroy runs with send false. The window
// objects are kept, so handles from before the reset are recognised as dead.
void resetUser() {
    UserState& s = user();
    for (const auto& w : s.windows)
        if (w->live && !w->parent)
            destroy(w.get(), false);
    for (const auto& w : s.windows)
        w->live = false;
    s.focus = nullptr;
    kvwin32detail::resetPaint();
    s.boxes.clear();
    s.answers.clear();
    s.help.clear();
}

} // namespace kvwin32sim
