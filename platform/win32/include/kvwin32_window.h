// Win32 stand-in: windows on the screen, the mouse cursor and its position. Windows are
// rectangles on a virtual screen; cursors are handles loaded from files. Nothing is drawn: the
// current cursor and the mouse position are state that tests read and set.
#pragma once

#include "kvwin32.h"

#include <string>
#include <vector>

typedef struct KvWinCursor_* HCURSOR;

// A new cursor handle for a readable regular file (each call a handle of its own); null for a
// missing or unreadable file, a folder, or a null or empty name.
HCURSOR LoadCursorFromFileA(LPCSTR fileName);
// Makes the cursor current (null: no cursor) and gives the one that was current. A handle that
// was not handed out by the stand-in, or was destroyed, is refused: nothing changes and null
// comes back.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Destroys a cursor loaded from a file. FALSE for null, the system's arrow, an unknown handle
// or one already destroyed.
BOOL DestroyCursor(HCURSOR cursor);

// The mouse position in screen coordinates. GetCursorPos gives FALSE for a null pointer.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);

// The topmost visible window whose screen rectangle holds the point (left and top edges
// inside, right and bottom outside); null over the bare screen.
HWND WindowFromPoint(POINT point);
// Screen to client coordinates: the client area is the whole window rectangle. FALSE for an
// unknown window or a null point.
BOOL ScreenToClient(HWND window, POINT* point);

// Control of the stand-in for tests.
namespace kvwin32sim {

// A window on top of all made so far; handles stay valid for the whole process.
HWND makeWindow(const char* name, const RECT& screenRect);
// False for an unknown window.
bool setWindowRect(HWND window, const RECT& screenRect);
RECT windowRect(HWND window);
// A hidden window is passed over by WindowFromPoint.
bool showWindow(HWND window, bool visible);

// The system's arrow cursor: current at start and after resetPointer.
HCURSOR arrowCursor();
// The file a cursor was loaded from, as given to LoadCursorFromFileA; "" for the arrow and
// unknown handles.
std::string cursorFile(HCURSOR cursor);
// Cursors loaded and not yet destroyed.
int liveCursors();
// The cursors made current by SetCursor since the last resetPointer, in order (null entries
// are calls that took the cursor away).
const std::vector<HCURSOR>& cursorLog();
// Arrow cursor current, mouse at (0, 0), empty cursor log. Loaded cursors stay loaded.
void resetPointer();

} // namespace kvwin32sim
