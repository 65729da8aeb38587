// Bitmaps, bitmap buttons and menus.
#include "kvmfc_gdi.h"

#include <cstdio>

// An attached handle belongs to its object: DeleteObject and DestroyMenu free it, while Detach
// hands it back to the caller with that duty.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CMenu, CObject)

BOOL CGdiObject::Attach(HGDIOBJ object) {
    // A null handle or an occupied object gives FALSE. Nothing is stored then, so the caller still
    // owns what it passed.
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // Detach empties the member before the system call, so the object can take a new handle
    // whatever the call returns.
    return ::DeleteObject(Detach());
}

BOOL CBitmap::LoadBitmapA(UINT id) {
    return LoadBitmapA(MAKEINTRESOURCEA(id));
}

BOOL CBitmap::LoadBitmapA(const char* name) {
    // Tested before loading, because Attach would refuse the new bitmap and leave it without an
    // owner.
    if (m_hObject)
        return FALSE;
    return Attach(::LoadBitmapA(AfxFindResourceHandle(name, RT_BITMAP), name));
}

BOOL CBitmap::LoadMappedBitmap(UINT id, UINT flags, COLORMAP* map, int mapCount) {
    if (m_hObject)
        return FALSE;
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEA(id), RT_BITMAP);
    return Attach(CreateMappedBitmap(module, static_cast<intptr_t>(id), flags, map, mapCount));
}

namespace {

// Id 0 becomes null, which loadFour reads as "no such bitmap given".
const char* named(UINT id) {
    return id ? MAKEINTRESOURCEA(id) : nullptr;
}

// Only the up bitmap is required. A down bitmap that was named but fails makes the result FALSE,
// yet focus and disabled are still tried, and their failures go unreported.
BOOL loadFour(CBitmapButton& b, const char* up, const char* down, const char* focus,
              const char* disabled) {
    // LoadBitmapA refuses an occupied object, so the old bitmaps must go first for a button to be
    // loaded twice.
    b.m_bitmap.DeleteObject();
    b.m_bitmapSel.DeleteObject();
    b.m_bitmapFocus.DeleteObject();
    b.m_bitmapDisabled.DeleteObject();
    if (!up || !b.m_bitmap.LoadBitmapA(up))
        return FALSE;
    BOOL all = TRUE;
    if (down && !b.m_bitmapSel.LoadBitmapA(down))
        all = FALSE;
    if (focus)
        b.m_bitmapFocus.LoadBitmapA(focus);
    if (disabled)
        b.m_bitmapDisabled.LoadBitmapA(disabled);
    return all;
}

} // namespace

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
    return loadFour(*this, named(up), named(down), named(focus), named(disabled));
}

BOOL CBitmapButton::LoadBitmaps(const char* up, const char* down, const char* focus,
                                const char* disabled) {
    return loadFour(*this, up, down, focus, disabled);
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent) {
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    CString name;
    GetWindowText(name);
    if (name.IsEmpty())
        return FALSE;
    std::string n = name.str();
    // The caption is the stem of the names: "ZOOM" asks for ZOOMU, ZOOMD, ZOOMF and ZOOMX. The
    // joined strings live until the call returns, so the pointers hold.
    return LoadBitmaps((n + "U").c_str(), (n + "D").c_str(), (n + "F").c_str(), (n + "X").c_str());
}

BOOL CMenu::LoadMenuA(UINT id) {
    return LoadMenuA(MAKEINTRESOURCEA(id));
}

BOOL CMenu::LoadMenuA(const char* name) {
    if (m_hMenu)
        return FALSE;
    return Attach(::LoadMenuA(AfxFindResourceHandle(name, RT_MENU), name));
}

BOOL CMenu::Attach(HMENU menu) {
    if (!menu || m_hMenu)
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    // As with bitmaps, the member is emptied before the menu is destroyed.
    return ::DestroyMenu(Detach());
}

UINT CMenu::GetMenuItemCount() const {
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}
UINT CMenu::GetMenuItemID(int position) const {
    return ::GetMenuItemID(m_hMenu, position);
}
