// The host's drawing view: its window, the viewports in it and the host's own cursor.
#pragma once

#include "kvwin32.h"

// The window the drawing is shown in.
HWND kvedGetKorvDwgView();
// The number of the viewport under a point of the drawing view (client coordinates, pixels, y
// down); 0 where there is none (also outside the window).
int kvedGetWinNum(int x, int y);
// Turns the host's crosshair and UCS icon off (1) or back on (0). The second argument is
// recorded as given (korvsim::crosshairCalls).
void shutCursorAndIconOff(int off, int flags);

// The host's main window and its command-line window (a child of it); made again when a reset of
// the windows destroyed them.
HWND kdsw_korvMainWnd();
HWND kvedGetKorvTextCmdLine();
// Sent by the host to a modeless window to ask whether it keeps the focus (non-zero: it does).
#define WM_KORV_KEEPFOCUS 1001
