// Windows on a virtual screen, cursors loaded from files and the mouse position.
#include "kvwin32.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "window_internal.h"

// A destroyed cursor keeps its record with live set to false, so its address is not reused and a
// stale handle can still be told apart.
struct KvWinCursor_ {
    std::string file;
    bool live = true;
};

namespace {

struct Screen {
    // Bottom to top.
    std::vector<std::unique_ptr<KvWinWindow_>> windows;
    std::vector<std::unique_ptr<KvWinCursor_>> cursors;
    // Kept outside the cursors list, so it is not counted by liveCursors and cannot be destroyed.
    KvWinCursor_ arrow{"", true};
    // Points into this same object, so a Screen must stay where it was built.
    HCURSOR current = &arrow;
    POINT pos{0, 0};
    // Accepted SetCursor calls in order, null included.
    std::vector<HCURSOR> log;
};

Screen& screen() {
    static auto* s = new Screen;
    return *s;
}

// Compares addresses without dereferencing the handle, so null or a foreign handle gives null.
KvWinWindow_* findWindow(HWND w) {
    for (const auto& win : screen().windows)
        if (win.get() == w)
            return win.get();
    return nullptr;
}

bool knownCursor(HCURSOR c) {
    if (c == &screen().arrow)
        return true;
    for (const auto& cur : screen().cursors)
        if (cur.get() == c)
            return cur->live;
    return false;
}

bool readableFile(const char* name) {
    struct stat st;
    // Opening a folder for reading can succeed on POSIX systems, so the file type is checked
    // first.
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::FILE* f = std::fopen(name, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

} // namespace

HCURSOR LoadCursorFromFileA(LPCSTR fileName) {
    if (!fileName || !*fileName || !readableFile(fileName))
        return nullptr;
    auto c = std::make_unique<KvWinCursor_>();
    c->file = fileName;
    screen().cursors.push_back(std::move(c));
    return screen().cursors.back().get();
}

// Null is accepted as "no cursor" and logged. A null result is therefore ambiguous: either the
// handle was refused or no cursor was set before.
HCURSOR SetCursor(HCURSOR cursor) {
    Screen& s = screen();
    if (cursor && !knownCursor(cursor))
        return nullptr;
    HCURSOR before = s.current;
    s.current = cursor;
    s.log.push_back(cursor);
    return before;
}

HCURSOR GetCursor() {
    return screen().current;
}

// Succeeds once per loaded cursor. It does not touch the current cursor, so GetCursor may still
// return the destroyed handle.
BOOL DestroyCursor(HCURSOR cursor) {
    if (!cursor || cursor == &screen().arrow)
        return FALSE;
    for (const auto& cur : screen().cursors)
        if (cur.get() == cursor && cur->live) {
            cur->live = false;
            return TRUE;
        }
    return FALSE;
}

BOOL GetCursorPos(POINT* point) {
    if (!point)
        return FALSE;
    *point = screen().pos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    screen().pos = POINT{x, y};
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    const auto& ws = screen().windows;
    // Walks from the top of the stack down, so the latest visible window wins. Right and bottom
    // edges are outside: a window from 1000 to 1100 contains 1099 but not 1100.
    for (auto it = ws.rbegin(); it != ws.rend(); ++it) {
        const RECT& r = (*it)->rect;
        if ((*it)->visible && point.x >= r.left && point.x < r.right && point.y >= r.top &&
            point.y < r.bottom)
            return it->get();
    }
    return nullptr;
}

// Only shifts by the window's top left corner, so a point left of or above it becomes negative. On
// failure the point is unchanged.
BOOL ScreenToClient(HWND window, POINT* point) {
    KvWinWindow_* w = findWindow(window);
    if (!w || !point)
        return FALSE;
    point->x -= w->rect.left;
    point->y -= w->rect.top;
    return TRUE;
}

namespace kvwin32detail {

bool screenWindowRect(HWND window, RECT* rect) {
    KvWinWindow_* w = findWindow(window);
    if (!w || !rect)
        return false;
    *rect = w->rect;
    return true;
}

} // namespace kvwin32detail

namespace kvwin32sim {

// The new window goes on top of the stack and is visible at once.
HWND makeWindow(const char* name, const RECT& screenRect) {
    auto w = std::make_unique<KvWinWindow_>();
    w->name = name ? name : "";
    w->rect = screenRect;
    screen().windows.push_back(std::move(w));
    return screen().windows.back().get();
}

bool setWindowRect(HWND window, const RECT& screenRect) {
    KvWinWindow_* w = findWindow(window);
    if (!w)
        return false;
    w->rect = screenRect;
    return true;
}

// An unknown handle gives the same zero rectangle as a window that really has one.
RECT windowRect(HWND window) {
    KvWinWindow_* w = findWindow(window);
    return w ? w->rect : RECT{0, 0, 0, 0};
}

bool showWindow(HWND window, bool visible) {
    KvWinWindow_* w = findWindow(window);
    if (!w)
        return false;
    w->visible = visible;
    return true;
}

HCURSOR arrowCursor() {
    return &screen().arrow;
}

// Also answers for destroyed cursors, as their records remain; the arrow gives an empty string.
std::string cursorFile(HCURSOR cursor) {
    for (const auto& cur : screen().cursors)
        if (cur.get() == cursor)
            return cur->file;
    return {};
}

int liveCursors() {
    int n = 0;
    for (const auto& cur : screen().cursors)
        n += cur->live ? 1 : 0;
    return n;
}

const std::vector<HCURSOR>& cursorLog() {
    return screen().log;
}

// Windows and loaded cursors survive this reset, so callers must not expect liveCursors to be zero
// afterwards.
void resetPointer() {
    Screen& s = screen();
    s.current = &s.arrow;
    s.pos = POINT{0, 0};
    s.log.clear();
}

} // namespace kvwin32sim
