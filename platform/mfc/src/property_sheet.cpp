// Property pages and sheets.
#include "kvmfc_wnd.h"
#include "modal_user.h"

#include "korvsim.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertyPage::CPropertyPage()
    : m_psp{sizeof(PROPSHEETPAGEA), PSP_DEFAULT, nullptr, nullptr, nullptr, nullptr} {}

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CPropertyPage() {
    Construct(templateId, captionId);
}

CPropertyPage::CPropertyPage(const char* templateName, UINT captionId) : CPropertyPage() {
    Construct(templateName, captionId);
}

void CPropertyPage::Construct(UINT templateId, UINT captionId) {
    CommonConstruct(MAKEINTRESOURCEA(templateId), captionId);
}

void CPropertyPage::Construct(const char* templateName, UINT captionId) {
    CommonConstruct(templateName, captionId);
}

// Takes a template by name or by number and fills the page's m_psp, from which CreatePage later
// makes the window.
void CPropertyPage::CommonConstruct(const char* templateName, UINT captionId) {
    SetTemplateName(templateName);
    // Only a numbered template supplies a help id, because a name has no number to give.
    if (templateName && IS_INTRESOURCE(templateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<uintptr_t>(templateName));
    // A name is copied into the page so that pszTemplate stays valid after the caller's string is
    // gone. A number is no pointer to text and must be stored as it is.
    if (templateName && !IS_INTRESOURCE(templateName)) {
        m_pspTemplate = templateName;
        m_psp.pszTemplate = m_pspTemplate.c_str();
    } else {
        m_psp.pszTemplate = templateName;
    }
    m_psp.hInstance = AfxFindResourceHandle(templateName, RT_DIALOG);
    // The page starts with lookup by name or number. A caller who wants an in-memory template sets
    // the flag and pResource after construction.
    m_psp.dwFlags &= ~static_cast<DWORD>(PSP_DLGINDIRECT);
    m_psp.pResource = nullptr;
    // Caption id 0, or a string that does not load, leaves the title flag off.
    if (captionId && m_strCaption.LoadString(captionId)) {
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

// Moves the control values into the page's members. FALSE vetoes the step under way, be it a page
// switch, OK or Apply.
BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

// Runs the page's OnOK for the sheet's OK and Apply alike. An override that returns FALSE stops
// the sheet from closing.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_pParentWnd(parent), m_nStartPage(selectPage) {
    m_strCaption.LoadString(captionId);
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(parent), m_nStartPage(selectPage) {}

// The sheet does not own its pages, but it writes to each one here, so the pages must outlive it.
CPropertySheet::~CPropertySheet() {
    for (CPropertyPage* p : m_pages)
        p->m_pSheet = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    // Null is ignored, and so is a page already added, which keeps one index for each page.
    if (page && std::find(m_pages.begin(), m_pages.end(), page) == m_pages.end()) {
        m_pages.push_back(page);
        page->m_pSheet = this;
    }
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return GetPage(m_active);
}

// Gives the page its window on first use; a page that has one is left alone. On failure no window
// is left behind.
bool CPropertySheet::CreatePage(CPropertyPage* page) {
    if (page->m_hWnd)
        return true;
    LPCDLGTEMPLATEA t = nullptr;
    // An in-memory template wins over pszTemplate, which is then not looked up.
    if (page->m_psp.dwFlags & PSP_DLGINDIRECT) {
        t = page->m_psp.pResource;
    } else if (page->m_psp.pszTemplate) {
        HRSRC r = FindResourceA(page->m_psp.hInstance, page->m_psp.pszTemplate, RT_DIALOG);
        if (r)
            t = static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(page->m_psp.hInstance, r)));
    }
    if (!t)
        return false;
    HWND h = kvmfcdetail::createDialogWindow(t, m_hWnd, true);
    if (!h)
        return false;
    if (!page->SubclassWindow(h)) {
        ::DestroyWindow(h);
        return false;
    }
    // Sent after subclassing, so the message goes through the page's own WindowProc.
    page->SendMessage(WM_INITDIALOG, 0, 0);
    return true;
}

// Leaves the old page, creates the new one if needed, then shows it. The index moves only after
// both the veto and the creation have passed.
BOOL CPropertySheet::SetActivePage(int index) {
    CPropertyPage* next = GetPage(index);
    if (!next)
        return FALSE;
    // Choosing the page already shown calls neither OnKillActive nor OnSetActive.
    if (index == m_active)
        return TRUE;
    if (CPropertyPage* now = GetActivePage()) {
        if (now->m_hWnd && !now->OnKillActive())
            return FALSE;
        now->ShowWindow(SW_HIDE);
    }
    // Before the sheet has a window only the index is recorded, with no page created.
    if (m_hWnd && !CreatePage(next))
        return FALSE;
    m_active = index;
    if (next->m_hWnd) {
        next->ShowWindow(SW_SHOW);
        next->OnSetActive();
    }
    return TRUE;
}

// Only marks the run as over. DoModal destroys the window once the user's run returns.
void CPropertySheet::EndDialog(int result) {
    m_nModalResult = result;
    m_continueModal = false;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    switch (LOWORD(wParam)) {
    // OK and Apply share their path: the active page is asked first, then each page that has a
    // window is applied in the order added. Pages never shown are skipped. A refusal returns TRUE
    // because the command was handled, and the sheet stays open.
    case IDOK:
    case ID_APPLY_NOW: {
        CPropertyPage* now = GetActivePage();
        if (now && now->m_hWnd && !now->OnKillActive())
            return TRUE;
        for (CPropertyPage* p : m_pages)
            if (p->m_hWnd && !p->OnApply())
                return TRUE;
        if (LOWORD(wParam) == IDOK)
            EndDialog(IDOK);
        return TRUE;
    }
    case IDCANCEL:
        // Cancel asks no page for leave, so a refusing page cannot hold the sheet open.
        for (CPropertyPage* p : m_pages)
            if (p->m_hWnd)
                p->OnCancel();
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

// Builds the sheet window and its standard controls, shows the start page, then lets the scripted
// user act until EndDialog is called. An open or empty sheet, or a first page that cannot be
// created, gives -1 and adds no record.
INT_PTR CPropertySheet::DoModal() {
    m_nModalResult = -1;
    if (m_hWnd || m_pages.empty())
        return -1;
    HWND h = CreateWindowExA(0, "#32770", m_strCaption, WS_VISIBLE, 0, 0, 400, 300,
                             m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, nullptr,
                             AfxGetResourceHandle(), nullptr);
    if (!h || !SubclassWindow(h))
        return -1;
    auto child = [h](const char* cls, const char* text, int id, int x, int y, int w, int ht) {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE, x, y, w, ht, h,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr,
                               nullptr);
    };
    m_tab.SubclassWindow(child("SysTabControl32", "", AFX_IDC_TAB_CONTROL, 5, 5, 390, 250));
    child("Button", "OK", IDOK, 100, 270, 60, 20);
    child("Button", "Cancel", IDCANCEL, 170, 270, 60, 20);
    child("Button", "&Apply", ID_APPLY_NOW, 240, 270, 60, 20);
    child("Button", "Help", ID_HELP, 310, 270, 60, 20);
    // With no active page, SetActivePage(0) does not return early as "already shown", and no page
    // is asked to leave.
    m_active = -1;
    kvmfcsim::ModalRecord rec;
    rec.caption = m_strCaption.str();
    // A start index outside the pages falls back to the first page: with two pages, index 5 starts
    // at page 0.
    CPropertyPage* first = GetPage(static_cast<int>(m_nStartPage));
    if (!first)
        first = m_pages.front();
    rec.templateName = kvmfcdetail::templateLabel(first->m_psp.pszTemplate);
    m_continueModal = true;
    int start =
        static_cast<int>(std::find(m_pages.begin(), m_pages.end(), first) - m_pages.begin());
    if (!SetActivePage(start)) {
        m_continueModal = false;
        DestroyWindow();
        return -1;
    }
    OnInitDialog();
    kvmfcdetail::ModalTarget target;
    target.window = this;
    target.going = [this] { return m_continueModal; };
    target.page = [this]() -> CWnd* { return GetActivePage(); };
    target.showPage = [this](int i) {
        if (!GetPage(i))
            korvsim::echo("The sheet has no page " + std::to_string(i) + ".\n");
        else
            SetActivePage(i);
    };
    // The close box takes the same route as the Cancel button, so the pages' OnCancel runs for it
    // too.
    target.close = [this] { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); };
    target.fail = [this] { EndDialog(-1); };
    kvmfcdetail::runUser(target, &rec);
    m_continueModal = false;
    // The result is in m_nModalResult by now, so the window can go. A sheet that is no longer
    // running reports active index -1.
    DestroyWindow();
    m_active = -1;
    rec.result = static_cast<long>(m_nModalResult);
    kvmfcsim::detail::records().push_back(rec);
    return m_nModalResult;
}
