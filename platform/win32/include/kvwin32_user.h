// Win32 stand-in: child windows with ids, texts, styles and window procedures, messages, the
// keyboard focus, message boxes and the help engine. Nothing is drawn: message boxes and help
// requests are recorded for tests, and message boxes are answered from a queue.
#pragma once

#include "kvwin32.h"
#include "kvwin32_window.h"

#include <string>
#include <vector>

#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_CLOSE 0x0010
#define WM_SETCURSOR 0x0020
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define MK_RBUTTON 0x0002
#define HTCLIENT 1
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_CLICK 0x00F5
#define BS_AUTOCHECKBOX 0x00000003L
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define CB_ERR (-1)
#define CB_ADDSTRING 0x0143
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SETCURSEL 0x014E
#define CB_FINDSTRINGEXACT 0x0158
#define CBN_SELCHANGE 1

#define BN_CLICKED 0
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200

#define GWLP_WNDPROC (-4)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_CONTEXTHELP 0x00000400L

#define CWP_ALL 0x0000
#define CWP_SKIPINVISIBLE 0x0001
#define CWP_SKIPDISABLED 0x0002
#define CWP_SKIPTRANSPARENT 0x0004

#define SW_HIDE 0
#define SW_SHOW 5

#define MB_OK 0x0L
#define MB_OKCANCEL 0x1L
#define MB_YESNOCANCEL 0x3L
#define MB_YESNO 0x4L
#define MB_ICONEXCLAMATION 0x30L
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_CONTEXTMENU 0x000a
#define HELP_WM_HELP 0x000c

#define HELPINFO_WINDOW 0x0001

#define LOWORD(l) (static_cast<uint16_t>(static_cast<uintptr_t>(l) & 0xffff))
#define HIWORD(l) (static_cast<uint16_t>((static_cast<uintptr_t>(l) >> 16) & 0xffff))
#define MAKEWPARAM(lo, hi)                                                                         \
    (static_cast<WPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(lo))) |                      \
                         (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16)))
#define MAKELPARAM(lo, hi) (static_cast<LPARAM>(static_cast<int32_t>(MAKEWPARAM(lo, hi))))
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<int16_t>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<int16_t>(HIWORD(lp))))

struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HWND hItemHandle; // the window asked about
    ULONG_PTR dwContextId;
    POINT MousePos;
};

// A window of the class ("Button", "Edit", "Static", "SysTabControl32", a dialog's "#32770" or
// any other name). With WS_CHILD the window is a child of the parent and the menu argument is
// its control id; its rectangle is given in the parent's client coordinates. A child without a
// live parent, or a null class, is refused (null). The window procedure is DefWindowProcA until
// GWLP_WNDPROC replaces it; WM_CREATE is not sent.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     void* param);
// Sends WM_DESTROY to the window, then destroys its children the same way; the focus leaves a
// destroyed window. FALSE for a window that is not live.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// Calls the window's procedure; 0 for a window that is not live.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Default processing: WM_RBUTTONUP sends WM_CONTEXTMENU (the window, the point in screen
// coordinates) to the window; WM_CONTEXTMENU and WM_HELP of a child go on to its parent, and
// its WM_SETCURSOR asks the parent (whose answer it gives); WM_SETTEXT,
// WM_GETTEXT and WM_GETTEXTLENGTH work on the window's text; WM_CLOSE destroys the window; an
// edit control tells its parent of focus changes (WM_COMMAND with EN_SETFOCUS, EN_KILLFOCUS);
// a button clicked (BM_CLICK) while enabled tells its parent (BN_CLICKED), an automatic check
// box turning its check first; buttons keep a check state (BM_GETCHECK, BM_SETCHECK) and
// combo boxes a list of texts with a selection, which is their window text (CB_ADDSTRING,
// CB_GETCOUNT, CB_GETCURSEL, CB_SETCURSEL: an index outside the list clears the selection and
// gives CB_ERR, CB_GETLBTEXT into a buffer the caller sizes with CB_GETLBTEXTLEN,
// CB_RESETCONTENT, CB_FINDSTRINGEXACT without regard to case, CB_FINDSTRING: the first item
// after the start index, wrapping, that begins with the text without regard to case); WM_PAINT
// paints (kvwin32_paint.h). Everything else 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// GWL_ID, GWL_STYLE, GWL_EXSTYLE and GWLP_WNDPROC (a null procedure is refused). Each setter
// gives the value before; 0 for a window that is not live or an index not handled.
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
int GetDlgCtrlID(HWND window);
// The first child (in creation order) with the id; null when there is none.
HWND GetDlgItem(HWND parent, int id);
HWND GetParent(HWND window);
// GW_CHILD: the first child; GW_HWNDNEXT: the next sibling (creation order); null for none.
#define GW_HWNDNEXT 2
#define GW_CHILD 5
HWND GetWindow(HWND window, UINT command);
// The child of the parent whose rectangle holds the point (client coordinates of the parent),
// passing over the kinds the flags skip; the parent itself when no child does, null when the
// point is outside the parent.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

BOOL SetWindowTextA(HWND window, LPCSTR text);
// Copies at most max - 1 bytes and a NUL; gives the length copied.
int GetWindowTextA(HWND window, LPSTR buffer, int max);
int GetWindowTextLengthA(HWND window);
int GetClassNameA(HWND window, LPSTR buffer, int max);
// Sends WM_ENABLE (wParam the new state) when the state changes.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);

// Moves the keyboard focus: WM_KILLFOCUS to the window that had it (wParam the new one), then
// WM_SETFOCUS to the new one (wParam the old one). Gives the old one; a window that is not live
// is refused (null, nothing changes). Null takes the focus away.
HWND SetFocus(HWND window);
HWND GetFocus();

// Recorded; the answer comes from the queue (kvwin32sim::pushMessageBoxAnswer), else the
// box's first button (IDOK, IDYES).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The help engine: recorded. A null or empty file is refused (FALSE).
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, ULONG_PTR data);

namespace kvwin32sim {

struct MessageBoxRecord {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
    int answer = 0;
};
const std::vector<MessageBoxRecord>& messageBoxes();
void pushMessageBoxAnswer(int answer);

// A help request; for HELP_CONTEXTMENU and HELP_WM_HELP the {control id, topic} pairs of the
// array up to its {0, 0} end (at most 64 pairs read), and the control id the window had during
// the call.
struct HelpRecord {
    HWND window = nullptr;
    std::string file;
    UINT command = 0;
    ULONG_PTR data = 0;
    std::vector<std::pair<DWORD, DWORD>> pairs;
    int windowId = 0;
};
const std::vector<HelpRecord>& helpRequests();

// Windows made by CreateWindowExA and not destroyed.
int liveUserWindows();
// Message boxes and help requests forgotten, answers dropped, no focus; every live window made
// by CreateWindowExA is destroyed without messages.
void resetUser();

} // namespace kvwin32sim
