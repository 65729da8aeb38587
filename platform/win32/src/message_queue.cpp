// The message queue, activation and the window tree.
#include "kvwin32_message.h"
#include "kvwin32_user.h"

#include <deque>

namespace {

struct QueueState {
    std::deque<MSG> queue;
    std::function<bool()> feeder;
    // May name a window that has since been destroyed, so it is read through GetActiveWindow.
    HWND active = nullptr;
    std::vector<HWND> activations;
};

QueueState& state() {
    static auto* s = new QueueState;
    return *s;
}

// Climbs the parents until a window has none; a window without a parent is its own top level.
HWND topLevel(HWND w) {
    while (HWND p = GetParent(w))
        w = p;
    return w;
}

bool takeFirst(MSG* msg) {
    QueueState& s = state();
    if (s.queue.empty())
        return false;
    *msg = s.queue.front();
    s.queue.pop_front();
    return true;
}

} // namespace

// A null window is accepted, which is how PostQuitMessage queues its message; a window that no
// longer exists is refused.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !IsWindow(window))
        return FALSE;
    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    GetCursorPos(&m.pt);
    state().queue.push_back(m);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    PostMessageA(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

// Returns -1 for a null msg, 0 for WM_QUIT and 1 otherwise. The window and range filters are
// ignored, so messages leave strictly in posting order.
BOOL GetMessageA(MSG* msg, HWND, UINT, UINT) {
    if (!msg)
        return -1;
    QueueState& s = state();
    if (s.queue.empty() && s.feeder) {
        // The feeder may run script lines that do not post; ask until one does or none is left.
        std::function<bool()> feeder = s.feeder;
        // The queue is tested before the feeder, so the feeder is not asked again once a message
        // waits. A feeder that posts and returns false in the same call still gets its message
        // delivered below.
        while (s.queue.empty() && feeder()) {
        }
    }
    // With nothing left to deliver, a WM_QUIT with exit code 0 is made up, so a message loop ends
    // instead of blocking.
    if (!takeFirst(msg)) {
        *msg = MSG{};
        msg->message = WM_QUIT;
    }
    return msg->message == WM_QUIT ? 0 : 1;
}

// Looks only at what is already queued and does not ask the feeder.
BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT remove) {
    QueueState& s = state();
    if (!msg || s.queue.empty())
        return FALSE;
    *msg = s.queue.front();
    if (remove & PM_REMOVE)
        s.queue.pop_front();
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    return msg && msg->message == WM_KEYDOWN ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !IsWindow(msg->hwnd))
        return 0;
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Sends the message at once when it belongs to the dialog or a window below it. TRUE means it has
// been handled and must not be dispatched again.
BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog) || !IsWindow(msg->hwnd))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    return TRUE;
}

// The walk starts at the window's parent, so a window is not its own child.
BOOL IsChild(HWND parent, HWND window) {
    if (!parent || !IsWindow(window))
        return FALSE;
    for (HWND p = GetParent(window); p; p = GetParent(p))
        if (p == parent)
            return TRUE;
    return FALSE;
}

// Activates the top-level window above the given one. Null means either a refusal or that no
// window was active before; GetActiveWindow tells them apart.
HWND SetActiveWindow(HWND window) {
    QueueState& s = state();
    if (!IsWindow(window))
        return nullptr;
    HWND top = topLevel(window);
    if (!IsWindowEnabled(top))
        return nullptr;
    HWND old = GetActiveWindow();
    s.active = top;
    s.activations.push_back(top);
    return old;
}

HWND GetActiveWindow() {
    QueueState& s = state();
    return IsWindow(s.active) ? s.active : nullptr;
}

namespace kvwin32sim {

void setQueueFeeder(std::function<bool()> feeder) {
    state().feeder = std::move(feeder);
}

std::vector<MSG> queuedMessages() {
    return {state().queue.begin(), state().queue.end()};
}

const std::vector<HWND>& activations() {
    return state().activations;
}

// The feeder is kept; setQueueFeeder(nullptr) removes it.
void resetQueue() {
    QueueState& s = state();
    s.queue.clear();
    s.active = nullptr;
    s.activations.clear();
}

} // namespace kvwin32sim
