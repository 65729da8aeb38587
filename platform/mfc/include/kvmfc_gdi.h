// Dialog-library stand-in: bitmaps, bitmap buttons, menus and a recording device context.
#pragma once

#include "kvmfc_wnd.h"

#include <string>
#include <vector>

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() override { DeleteObject(); }
    HGDIOBJ m_hObject = nullptr;
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    // The bitmap resource of the module MFC's lookup gives for the id; FALSE when missing or
    // when the object already holds one.
    BOOL LoadBitmapA(UINT id);
    BOOL LoadBitmapA(const char* name);
    BOOL LoadMappedBitmap(UINT id, UINT flags = 0, COLORMAP* map = nullptr, int mapCount = 0);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    // Up (required), down (required when not 0), focus and disabled (optional) bitmaps.
    BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);
    BOOL LoadBitmaps(const char* up, const char* down = nullptr, const char* focus = nullptr,
                     const char* disabled = nullptr);
    // Subclasses the parent's button and loads the bitmaps named by its text with "U", "D",
    // "F" and "X" after it.
    BOOL AutoLoad(UINT id, CWnd* parent);
    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    ~CMenu() override { DestroyMenu(); }
    HMENU m_hMenu = nullptr;
    BOOL LoadMenuA(UINT id);
    BOOL LoadMenuA(const char* name);
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    // FALSE when the object holds a pen already or the pen is refused.
    BOOL CreatePen(int style, int width, COLORREF colour);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

struct CSize {
    int cx = 0;
    int cy = 0;
};

// A device context that draws nothing: every call is recorded, in order, as a line of text
// ("TextOut 10,20 Label", "FillSolidRect 0,0,16,16 #ff0000", "SelectObject pen solid 1
// #000000", "SelectObject brush palette 256", "Polygon 1,2 3,4 5,6", "SetMapMode 7"). A
// context attached to a window's device context handle also adds each line to that window's
// paint log (kvmfcsim::painted). It starts with its stock pen and brush selected ("stock").
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    ~CDC() override;

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    // The object attached to the handle; else a temporary one the library keeps (one per
    // handle). Null for null.
    static CDC* FromHandle(HDC dc);
    BOOL Attach(HDC dc);
    HDC Detach();

    BOOL TextOut(int x, int y, const CString& text);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT* rect);
    BOOL Polygon(const POINT* points, int count);
    void FillSolidRect(const RECT& rect, COLORREF colour);
    void FillRect(const RECT* rect, CBrush* brush);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    // Each gives the object selected before; null (nothing changes) for null or an object
    // without a handle.
    CBitmap* SelectObject(CBitmap* bitmap);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    int SetMapMode(int mode);
    int GetMapMode() const { return m_mapMode; }
    CSize SetWindowExt(int cx, int cy);
    CSize SetViewportExt(int cx, int cy);
    CPoint SetViewportOrg(int x, int y);
    const std::vector<std::string>& recorded() const { return m_record; }

private:
    void record(std::string line);
    std::vector<std::string> m_record;
    COLORREF m_text = 0;
    COLORREF m_back = 0xffffff;
    CBitmap* m_bitmap = nullptr;
    CPen m_stockPen;
    CBrush m_stockBrush;
    CPen* m_pen = &m_stockPen;
    CBrush* m_brush = &m_stockBrush;
    int m_mapMode = MM_TEXT;
    CSize m_windowExt{1, 1};
    CSize m_viewportExt{1, 1};
    CPoint m_viewportOrg;
};

// The window's device context for WM_PAINT (BeginPaint to EndPaint).
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd = nullptr;
};

#define RGB(r, g, b)                                                                               \
    (static_cast<COLORREF>((static_cast<uint8_t>(r)) |                                             \
                           (static_cast<uint32_t>(static_cast<uint8_t>(g)) << 8) |                 \
                           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16)))
