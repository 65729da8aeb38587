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

// A device context that draws nothing: every call is recorded, in order, as a line of text
// ("TextOut 10,20 Label", "FillSolidRect 0,0,16,16 #ff0000").
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    BOOL TextOut(int x, int y, const CString& text);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    BOOL Rectangle(int left, int top, int right, int bottom);
    void FillSolidRect(const RECT& rect, COLORREF colour);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    CBitmap* SelectObject(CBitmap* bitmap);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);
    const std::vector<std::string>& recorded() const { return m_record; }

private:
    std::vector<std::string> m_record;
    COLORREF m_text = 0;
    COLORREF m_back = 0xffffff;
    CBitmap* m_bitmap = nullptr;
};

#define RGB(r, g, b)                                                                               \
    (static_cast<COLORREF>((static_cast<uint8_t>(r)) |                                             \
                           (static_cast<uint32_t>(static_cast<uint8_t>(g)) << 8) |                 \
                           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16)))
