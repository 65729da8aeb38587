// Win32 stand-in: the thread's message queue, window activation and the window tree. Messages
// are posted by the program or by the scripted user (the queue's feeder); an empty queue that
// nobody feeds gives WM_QUIT, so a message loop always ends.
#pragma once

#include "kvwin32.h"

#include <functional>
#include <vector>

#define WM_NULL 0x0000
#define WM_ACTIVATE 0x0006
#define WM_QUIT 0x0012
#define WM_NCMOUSEMOVE 0x00A0
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Appends a message; FALSE for a window that is not live (a null window is the thread's).
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// The first message of the queue (the filters are not applied); when the queue is empty the
// feeder is asked to post, and when it posts nothing the message is WM_QUIT. 0 for WM_QUIT,
// -1 for a null message pointer, else 1.
BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// As GetMessageA without the feeder and without waiting: FALSE when the queue is empty.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Key messages carry no characters here: TRUE for WM_KEYDOWN (nothing is posted), else FALSE.
BOOL TranslateMessage(const MSG* msg);
// Sends the message to its window; 0 for a message without a live window.
LRESULT DispatchMessageA(const MSG* msg);
// A message for the dialog or one of its descendants is sent to its window (TRUE); FALSE for
// any other.
BOOL IsDialogMessageA(HWND dialog, MSG* msg);

// Whether the window is a descendant of the parent.
BOOL IsChild(HWND parent, HWND window);
// The active top-level window: a child activates its top-level window; a window that is not
// live or is disabled is refused (null, nothing changes). WM_ACTIVATE is not sent.
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();

namespace kvwin32sim {
// Asked when GetMessageA finds the queue empty; posts what the user does next and gives false
// when nobody answers.
void setQueueFeeder(std::function<bool()> feeder);
// Messages waiting, first first.
std::vector<MSG> queuedMessages();
// The windows made active, in order.
const std::vector<HWND>& activations();
// No messages, no active window, no activations (the feeder stays).
void resetQueue();
} // namespace kvwin32sim
