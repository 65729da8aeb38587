// Win32 stand-in: painting. Nothing is drawn: a window keeps whether it needs painting and how
// often it was invalidated, each window has one device context handle (what is drawn on it is
// recorded by the dialog library's device context), and pens and brushes are handles with their
// attributes. An owner-drawn button asks its parent to draw it (WM_DRAWITEM) when it paints.
#pragma once

#include "kvwin32_resource.h"
#include "kvwin32_user.h"

#define WM_ENABLE 0x000A
#define WM_PAINT 0x000F
#define WM_ERASEBKGND 0x0014
#define WM_DRAWITEM 0x002B
#define WM_LBUTTONUP 0x0202

#define BS_OWNERDRAW 0x0000000BL

#define ODT_BUTTON 4
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_DISABLED 0x0004
#define ODS_FOCUS 0x0010

#define PS_SOLID 0
#define PS_DASH 1
#define PS_NULL 5
#define MM_TEXT 1
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// A colour that names an entry of the logical palette: marker 1 in the top byte, the index in
// the low 16 bits.
#define PALETTEINDEX(i) (static_cast<COLORREF>(0x01000000 | static_cast<uint16_t>(i)))

typedef struct KvWinDC_* HDC;
typedef struct KvWinPen_* HPEN;
typedef struct KvWinBrush_* HBRUSH;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// Marks the whole window for painting (the rectangle is not kept) and counts the call; FALSE for
// a window that is not live.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Sends WM_PAINT when the window needs painting.
BOOL UpdateWindow(HWND window);
// The client rectangle: (0, 0) to the window's width and height.
BOOL GetClientRect(HWND window, RECT* rect);
// The window's device context (one per window); null for a window that is not live.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HWND WindowFromDC(HDC dc);
// The window's device context and the whole client area; the window no longer needs painting.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// A new pen or brush for each call; null for a width below 0 or an unknown style.
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);

namespace kvwin32sim {

// How often the window was invalidated since the last reset, whether the last invalidation
// asked for the background to be erased, and whether it still needs painting.
struct PaintState {
    int invalidations = 0;
    bool erase = false;
    bool needsPaint = false;
};
PaintState paintState(HWND window);

struct PenInfo {
    int style = -1;
    int width = 0;
    COLORREF colour = 0;
};
PenInfo penInfo(HPEN pen);
// A brush's colour; false for an unknown or deleted brush.
bool brushColour(HBRUSH brush, COLORREF* colour);
// Pens and brushes made and not deleted.
int liveDrawingObjects();

} // namespace kvwin32sim

namespace kvwin32detail {
// DeleteObject for pens and brushes; FALSE for any other handle.
BOOL deleteDrawingObject(HGDIOBJ object);
// The default painting: an owner-drawn button asks its parent to draw it, then the window is
// painted.
LRESULT defaultPaint(HWND window);
// Forgets paint states; drawing objects stay.
void resetPaint();
} // namespace kvwin32detail
