/*
 * Lets dialogs, bitmaps, buttons, menus and property pages take their resources from a chosen
 * module instead of the program's current one. MFC looks resources up through one global handle,
 * so the calls here switch that handle, run the base class's method and put back the previous
 * handle if it was not null. Most classes do this through bxWithResourceModule with a remembered
 * module; property pages switch the handle themselves.
 */
#include "bx_resource_library.h"

#include "kds.h"

#include <cstring>

// Without a module op is not run at all and the caller's failure value comes back. Calls may nest,
// since each puts back the handle it found on entry, when there was one.
int bxWithResourceModule(HINSTANCE module, int failure, const std::function<int()>& op) {
    if (!module)
        return failure;
    HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    int result = op();
    if (saved)
        AfxSetResourceHandle(saved);
    return result;
}

std::string bxResourceLibraryFailureText(const char* name, bool found) {
    // The name is text, never a format.
    return std::string(found ? "Unable to load resource library: '"
                             : "Unable to locate resource library: '") +
           (name ? name : "") + "'.\n";
}

// The caller owns the module returned. A null or empty name is reported like a file that cannot be
// found, and both failures show a message box before null is returned.
HINSTANCE CResUtil::loadResourceDLL(const char* name) {
    char path[KDS_MAX_PATH];
    if (!name || !*name || kds_findfile(name, path) != KV_NORM) {
        AfxMessageBox(bxResourceLibraryFailureText(name, false).c_str(), MB_OK);
        return nullptr;
    }
    HINSTANCE module = LoadLibraryA(path);
    if (!module)
        AfxMessageBox(bxResourceLibraryFailureText(name, true).c_str(), MB_OK);
    return module;
}

// Returns the handle in force before the call, so passing the result to a second call restores it.
// Null changes nothing and just asks for the current handle.
HINSTANCE CResUtil::setResourceHandle(HINSTANCE module) {
    HINSTANCE current = AfxGetResourceHandle();
    if (module)
        AfxSetResourceHandle(module);
    return current;
}

// --- Dialogs -----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialogRes, CDialog)

CDialogRes::CDialogRes(HINSTANCE module, unsigned int templateId, CWnd* parent)
    : CDialog(templateId, parent), mModule(module) {}

CDialogRes::~CDialogRes() = default;

BOOL CDialogRes::Create(const char* templateName, CWnd* parent) {
    return bxWithResourceModule(mModule, 0, [&] { return CDialog::Create(templateName, parent); });
}

BOOL CDialogRes::Create(unsigned int templateId, CWnd* parent) {
    return bxWithResourceModule(mModule, 0, [&] { return CDialog::Create(templateId, parent); });
}

INT_PTR CDialogRes::DoModal() {
    // -1 is DoModal's own value for a dialog that could not be created. The module stays current
    // for the whole modal loop, so resources that handlers load meanwhile are looked up there too.
    return bxWithResourceModule(mModule, -1, [&] { return static_cast<int>(CDialog::DoModal()); });
}

BOOL CDialogRes::CheckAutoCenter() {
    // Without a module the answer is 0, and the base class is not asked.
    return bxWithResourceModule(mModule, 0, [&] { return CDialog::CheckAutoCenter(); });
}

// --- Bitmaps, bitmap buttons, menus ----------------------------------------------------------

IMPLEMENT_DYNAMIC(CBitmapRes, CBitmap)

CBitmapRes::~CBitmapRes() = default;

BOOL CBitmapRes::LoadBitmapA(unsigned int id) {
    return bxWithResourceModule(mModule, 0, [&] { return CBitmap::LoadBitmapA(id); });
}

BOOL CBitmapRes::LoadBitmapA(HINSTANCE module, unsigned int id) {
    if (!module)
        return 0;
    // Stored first because the overload called next reads mModule. It stays remembered for later
    // loads by id, even when this one fails.
    mModule = module;
    return LoadBitmapA(id);
}

BOOL CBitmapRes::LoadMappedBitmap(unsigned int id, unsigned int flags, COLORMAP* map,
                                  int mapCount) {
    return bxWithResourceModule(
        mModule, 0, [&] { return CBitmap::LoadMappedBitmap(id, flags, map, mapCount); });
}

BOOL CBitmapRes::LoadMappedBitmap(HINSTANCE module, unsigned int id, unsigned int flags,
                                  COLORMAP* map, int mapCount) {
    // A null module is refused before the assignment, so the one remembered earlier is kept.
    if (!module)
        return 0;
    mModule = module;
    return LoadMappedBitmap(id, flags, map, mapCount);
}

IMPLEMENT_DYNAMIC(CBitmapButtonRes, CBitmapButton)

CBitmapButtonRes::~CBitmapButtonRes() = default;

BOOL CBitmapButtonRes::LoadBitmaps(unsigned int up, unsigned int down, unsigned int focus,
                                   unsigned int disabled) {
    return bxWithResourceModule(
        mModule, 0, [&] { return CBitmapButton::LoadBitmaps(up, down, focus, disabled); });
}

BOOL CBitmapButtonRes::LoadBitmaps(HINSTANCE module, unsigned int up, unsigned int down,
                                   unsigned int focus, unsigned int disabled) {
    if (!module)
        return 0;
    mModule = module;
    return LoadBitmaps(up, down, focus, disabled);
}

BOOL CBitmapButtonRes::AutoLoad(unsigned int controlId, CWnd* parent) {
    // The base class derives the bitmaps' names from the button's caption and loads them during
    // this call, so the handle has to be switched around all of it.
    return bxWithResourceModule(mModule, 0,
                                [&] { return CBitmapButton::AutoLoad(controlId, parent); });
}

BOOL CBitmapButtonRes::AutoLoad(HINSTANCE module, unsigned int controlId, CWnd* parent) {
    if (!module)
        return 0;
    mModule = module;
    return AutoLoad(controlId, parent);
}

IMPLEMENT_DYNAMIC(CMenuRes, CMenu)

CMenuRes::~CMenuRes() = default;

BOOL CMenuRes::LoadMenuA(unsigned int id) {
    return bxWithResourceModule(mModule, 0, [&] { return CMenu::LoadMenuA(id); });
}

BOOL CMenuRes::LoadMenuA(HINSTANCE module, unsigned int id) {
    if (!module)
        return 0;
    mModule = module;
    return LoadMenuA(id);
}

// --- Property pages ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertyPageRes, CPropertyPage)

CPropertyPageRes::CPropertyPageRes(HINSTANCE module, unsigned int templateId,
                                   unsigned int captionId) {
    // Carries the number inside a name pointer, so both constructors can share build.
    build(module, MAKEINTRESOURCEA(templateId), captionId);
}

CPropertyPageRes::CPropertyPageRes(HINSTANCE module, const char* templateName,
                                   unsigned int captionId) {
    build(module, templateName, captionId);
}

CPropertyPageRes::~CPropertyPageRes() = default;

// Gives the page a private copy of its dialog template. If the resource is not found, the handle
// is put back, a line is printed and the page is left without a template.
void CPropertyPageRes::build(HINSTANCE module, const char* templateName, unsigned int captionId) {
    HINSTANCE saved = AfxGetResourceHandle();
    if (module)
        AfxSetResourceHandle(module);
    // The module is named explicitly in this search; the switched handle serves the MFC calls
    // further down.
    HRSRC found = templateName ? FindResourceA(module, templateName, RT_DIALOG) : nullptr;
    const void* bytes = found ? LockResource(LoadResource(module, found)) : nullptr;
    DWORD size = found ? SizeofResource(module, found) : 0;
    if (!bytes || size == 0) {
        if (saved)
            AfxSetResourceHandle(saved);
        kds_printf("Could not find a resource\n");
        return;
    }
    // Resource memory is read-only, while the property sheet may write to a template passed
    // indirectly. The copy must live as long as the page and must not be resized, since m_psp
    // points into it.
    mTemplate.assign(static_cast<const char*>(bytes), static_cast<const char*>(bytes) + size);
    auto* copy = reinterpret_cast<LPCDLGTEMPLATEA>(mTemplate.data());
    InitModalIndirect(copy);
    // CommonConstruct fills in m_psp, so the flag and the pointer are set after it; set earlier,
    // they would be lost. The flag makes the sheet use pResource instead of looking a template up
    // by name.
    CommonConstruct(templateName, captionId);
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = copy;
    if (saved)
        AfxSetResourceHandle(saved);
}

// Unlike bxWithResourceModule, a null module does not stop the call: the base class then works
// with the handle already current. No template is copied here.
void CPropertyPageRes::Construct(HINSTANCE module, unsigned int templateId,
                                 unsigned int captionId) {
    HINSTANCE saved = AfxGetResourceHandle();
    if (module)
        AfxSetResourceHandle(module);
    CPropertyPage::Construct(templateId, captionId);
    if (saved)
        AfxSetResourceHandle(saved);
}

void CPropertyPageRes::Construct(HINSTANCE module, const char* templateName,
                                 unsigned int captionId) {
    HINSTANCE saved = AfxGetResourceHandle();
    if (module)
        AfxSetResourceHandle(module);
    // The base class looks up the template and caption itself, hence the switch around it.
    CPropertyPage::Construct(templateName, captionId);
    if (saved)
        AfxSetResourceHandle(saved);
}
