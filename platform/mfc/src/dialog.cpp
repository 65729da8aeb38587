// Dialogs, their modal runs and data exchange.
#include "kvmfc_wnd.h"
#include "modal_user.h"

#include "korvsim.h"

#include <cerrno>
#include <cstdlib>

namespace kvmfcdetail {

std::string templateLabel(const char* name) {
    if (!name)
        return {};
    if (IS_INTRESOURCE(name))
        return std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    return name;
}

HWND createDialogWindow(LPCDLGTEMPLATEA dialogTemplate, HWND parent, bool child) {
    kvwin32sim::DialogTemplate d;
    if (!kvwin32sim::parseDialogTemplate(dialogTemplate, static_cast<size_t>(-1) >> 1, &d, nullptr))
        return nullptr;
    if (child)
        d.style |= WS_CHILD;
    std::string bytes = kvwin32sim::dialogTemplateBytes(d);
    return CreateDialogIndirectParamA(AfxGetResourceHandle(),
                                      reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), parent,
                                      nullptr, 0);
}

namespace {

HWND findControl(const ModalTarget& t, int id) {
    if (t.page)
        if (CWnd* p = t.page())
            if (HWND h = ::GetDlgItem(p->m_hWnd, id))
                return h;
    return ::GetDlgItem(t.window->m_hWnd, id);
}

std::string lineOf(const kvmfcsim::UserAction& a) {
    using A = kvmfcsim::UserAction;
    switch (a.kind) {
    case A::Set:
        return "SET " + std::to_string(a.id) + " " + a.text;
    case A::Press:
        return "PRESS " + std::to_string(a.id);
    case A::Focus:
        return "FOCUS " + std::to_string(a.id);
    case A::Page:
        return "PAGE " + std::to_string(a.id);
    case A::Close:
        return "CLOSE";
    case A::Hover:
        return "HOVER " + std::to_string(a.id);
    case A::RightClick:
        return "RCLICK " + std::to_string(a.id);
    case A::Help:
        return "HELP " + std::to_string(a.id);
    case A::Select:
        return "SELECT " + std::to_string(a.id) + " " + a.text;
    default:
        return a.text;
    }
}

bool isStatic(HWND h) {
    char cls[32];
    GetClassNameA(h, cls, sizeof cls);
    return std::string(cls) == "Static";
}

// The mouse over the window: the messages go to the window under it (a static control lets
// them through to its parent), with the point in that window's client coordinates.
void mouseOver(HWND over, UINT kind) {
    RECT r;
    GetWindowRect(over, &r);
    POINT screen{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND target = over;
    while (isStatic(target) && GetParent(target))
        target = GetParent(target);
    SetCursorPos(static_cast<int>(screen.x), static_cast<int>(screen.y));
    RECT t;
    GetWindowRect(target, &t);
    LPARAM at = MAKELPARAM(screen.x - t.left, screen.y - t.top);
    if (kind == WM_SETCURSOR) {
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    } else {
        SendMessageA(target, WM_RBUTTONDOWN, MK_RBUTTON, at);
        if (IsWindow(target))
            SendMessageA(target, WM_RBUTTONUP, 0, at);
    }
}

void pressF1(HWND h) {
    SetFocus(h);
    RECT r;
    GetWindowRect(h, &r);
    HELPINFO info{sizeof(HELPINFO),
                  HELPINFO_WINDOW,
                  GetDlgCtrlID(h),
                  h,
                  0,
                  POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}};
    SendMessageA(h, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

// A line on a control of the dialog; with post, a button press is posted to the queue.
void applyControlAction(const ModalTarget& t, const kvmfcsim::UserAction& a, bool post) {
    using A = kvmfcsim::UserAction;
    bool mouse = a.kind == A::Hover || a.kind == A::RightClick || a.kind == A::Help;
    HWND c = mouse && a.id == 0 ? t.window->m_hWnd : findControl(t, a.id);
    if (!c) {
        korvsim::echo("Control " + std::to_string(a.id) + " is not in the dialog.\n");
        return;
    }
    if (a.kind == A::Set) {
        SetWindowTextA(c, a.text.c_str());
    } else if (a.kind == A::Focus) {
        SetFocus(c);
    } else if (a.kind == A::Select) {
        LRESULT i = SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(a.text.c_str()));
        if (i == CB_ERR) {
            korvsim::echo(a.text + " is not in the list of control " + std::to_string(a.id) +
                          ".\n");
            return;
        }
        SetFocus(c);
        SendMessageA(c, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        if (HWND p = GetParent(c))
            SendMessageA(p, WM_COMMAND, MAKEWPARAM(a.id, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(c));
    } else if (a.kind == A::Hover) {
        mouseOver(c, WM_SETCURSOR);
    } else if (a.kind == A::RightClick) {
        mouseOver(c, WM_RBUTTONUP);
    } else if (a.kind == A::Help) {
        pressF1(c);
    } else if (a.kind == A::Press) {
        if (!IsWindowEnabled(c) || !IsWindowVisible(c)) {
            korvsim::echo("Control " + std::to_string(a.id) + " cannot be pressed.\n");
            return;
        }
        SetFocus(c);
        if (post)
            PostMessageA(c, BM_CLICK, 0, 0);
        else
            SendMessageA(c, BM_CLICK, 0, 0);
    }
}

} // namespace

void runUser(const ModalTarget& t, kvmfcsim::ModalRecord* rec) {
    using A = kvmfcsim::UserAction;
    const std::string shown = "[dialog " + rec->caption + "] ";
    while (t.going() && IsWindow(t.window->m_hWnd)) {
        A a = kvmfcsim::detail::nextAction();
        std::string line = lineOf(a);
        korvsim::echo(shown + (a.kind == A::Fail ? "*Error* not a dialog answer: " + line : line) +
                      "\n");
        rec->actions.push_back(line);
        if (a.kind == A::Fail) {
            t.fail();
            return;
        }
        if (a.kind == A::Close) {
            t.close();
            if (a.unanswered && t.going()) {
                korvsim::echo(shown + "*Error* nobody closes the dialog\n");
                t.fail();
                return;
            }
            continue;
        }
        if (a.kind == A::Page) {
            if (t.showPage)
                t.showPage(a.id);
            else
                korvsim::echo("The dialog has no pages.\n");
            continue;
        }
        applyControlAction(t, a, false);
    }
}

bool postUserAction() {
    using A = kvmfcsim::UserAction;
    if (!kvmfcsim::detail::userWaiting())
        return false;
    A a = kvmfcsim::detail::nextAction();
    if (a.unanswered)
        return false;
    HWND focus = GetFocus();
    HWND top = focus ? focus : GetActiveWindow();
    while (top && GetParent(top))
        top = GetParent(top);
    CWnd* window = top ? CWnd::FromHandle(top) : nullptr;
    CString caption;
    if (window)
        window->GetWindowText(caption);
    std::string line = lineOf(a);
    korvsim::echo("[dialog " + caption.str() + "] " +
                  (a.kind == A::Fail ? "*Error* not a dialog answer: " + line : line) + "\n");
    if (a.kind == A::Fail)
        return false;
    if (!window) {
        korvsim::echo("No window takes the line.\n");
        return true;
    }
    if (a.kind == A::Close) {
        PostMessageA(top, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    } else if (a.kind == A::Page) {
        korvsim::echo("The dialog has no pages.\n");
    } else {
        ModalTarget t;
        t.window = window;
        applyControlAction(t, a, true);
    }
    return true;
}

} // namespace kvmfcdetail

// --- Dialogs -----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnIdOk)
ON_COMMAND(IDCANCEL, OnIdCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent) {
    SetTemplateName(MAKEINTRESOURCEA(templateId));
    m_nIDHelp = templateId;
}

CDialog::CDialog(const char* templateName, CWnd* parent) : m_pParentWnd(parent) {
    SetTemplateName(templateName);
}

void CDialog::SetTemplateName(const char* name) {
    if (!name || IS_INTRESOURCE(name)) {
        m_lpszTemplateName = name;
        return;
    }
    m_templateName = name;
    m_lpszTemplateName = m_templateName.c_str();
}

LPCDLGTEMPLATEA CDialog::FindTemplate() const {
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (!m_lpszTemplateName)
        return nullptr;
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC r = FindResourceA(module, m_lpszTemplateName, RT_DIALOG);
    if (!r)
        return nullptr;
    return static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(module, r)));
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent, bool child) {
    if (!dialogTemplate || m_hWnd)
        return FALSE;
    HWND h =
        kvmfcdetail::createDialogWindow(dialogTemplate, parent ? parent->m_hWnd : nullptr, child);
    if (!h)
        return FALSE;
    if (!SubclassWindow(h)) {
        ::DestroyWindow(h);
        return FALSE;
    }
    SendMessage(WM_INITDIALOG, 0, 0);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    BOOL focusDefault = OnInitDialog();
    CheckAutoCenter();
    // The first control that can take it gets the focus.
    if (focusDefault && IsWindow(m_hWnd) && !(GetStyle() & WS_CHILD)) {
        for (HWND c = GetWindow(m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32];
            GetClassNameA(c, cls, sizeof cls);
            if (::IsWindowVisible(c) && ::IsWindowEnabled(c) && std::string(cls) != "Static") {
                ::SetFocus(c);
                break;
            }
        }
    }
    return focusDefault;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    if (m_continueModal)
        m_continueModal = false;
    else if (m_hWnd)
        ShowWindow(SW_HIDE);
}

INT_PTR CDialog::DoModal() {
    LPCDLGTEMPLATEA t = FindTemplate();
    kvmfcsim::ModalRecord rec;
    rec.templateName = kvmfcdetail::templateLabel(m_lpszTemplateName);
    m_nModalResult = -1;
    if (!t)
        return -1;
    m_continueModal = true;
    if (!CreateFromTemplate(t, m_pParentWnd, false)) {
        m_continueModal = false;
        return -1;
    }
    CString caption;
    GetWindowText(caption);
    rec.caption = caption.str();
    kvmfcdetail::ModalTarget target;
    target.window = this;
    target.going = [this] { return m_continueModal; };
    target.close = [this] { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); };
    target.fail = [this] { EndDialog(-1); };
    kvmfcdetail::runUser(target, &rec);
    m_continueModal = false;
    DestroyWindow();
    rec.result = static_cast<long>(m_nModalResult);
    kvmfcsim::detail::records().push_back(rec);
    return m_nModalResult;
}

BOOL CDialog::Create(const char* templateName, CWnd* parent) {
    SetTemplateName(templateName);
    m_pParentWnd = parent;
    return CreateFromTemplate(FindTemplate(), parent, false);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    return Create(MAKEINTRESOURCEA(templateId), parent);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent) {
    m_pParentWnd = parent;
    return CreateFromTemplate(dialogTemplate, parent, false);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent) {
    if (!dialogTemplate)
        return FALSE;
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    return TRUE;
}

// --- Data exchange -----------------------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = static_cast<UINT>(id);
    m_bEditLastControl = FALSE;
    return ::GetDlgItem(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, id);
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    if (m_failed)
        return;
    m_failed = true;
    if (m_bSaveAndValidate && m_idLastControl && m_pDlgWnd)
        if (HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, static_cast<int>(m_idLastControl)))
            ::SetFocus(h);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.HasFailed() ? FALSE : TRUE;
}

namespace {

std::string controlText(HWND h) {
    int n = GetWindowTextLengthA(h);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(h, &s[0], n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

bool blankEnd(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

} // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    if (!dx || dx->HasFailed())
        return;
    HWND h = dx->PrepareEditCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        value = controlText(h).c_str();
    else
        SetWindowTextA(h, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    if (!dx || dx->HasFailed())
        return;
    HWND h = dx->PrepareEditCtrl(id);
    if (!h)
        return;
    if (!dx->m_bSaveAndValidate) {
        SetWindowTextA(h, std::to_string(value).c_str());
        return;
    }
    std::string text = controlText(h);
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || !blankEnd(end) || errno == ERANGE || v < INT32_MIN ||
        v > INT32_MAX) {
        AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
        dx->Fail();
        return;
    }
    value = static_cast<int>(v);
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
    if (!dx || dx->HasFailed())
        return;
    HWND h = dx->PrepareEditCtrl(id);
    if (!h)
        return;
    if (!dx->m_bSaveAndValidate) {
        CString s;
        s.Format("%.15g", value);
        SetWindowTextA(h, s);
        return;
    }
    std::string text = controlText(h);
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !blankEnd(end) || errno == ERANGE) {
        AfxMessageBox("Please enter a number.", MB_OK | MB_ICONEXCLAMATION);
        dx->Fail();
        return;
    }
    value = v;
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (!dx || dx->HasFailed())
        return;
    HWND h = dx->PrepareCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageA(h, BM_GETCHECK, 0, 0));
    else
        SendMessageA(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    if (!dx || dx->HasFailed())
        return;
    HWND h = dx->PrepareCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(SendMessageA(h, CB_GETCURSEL, 0, 0));
    else
        SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    if (!dx || dx->HasFailed())
        return;
    HWND h = dx->PrepareCtrl(id);
    if (!h)
        return;
    if (dx->m_bSaveAndValidate) {
        value = controlText(h).c_str();
        return;
    }
    LRESULT i = SendMessageA(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(value.GetString()));
    SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

int AfxMessageBox(const char* text, UINT type, UINT) {
    korvsim::echo(std::string("[message box] ") + (text ? text : "") + "\n");
    HWND owner = ::GetFocus();
    while (owner && ::GetParent(owner))
        owner = ::GetParent(owner);
    return MessageBoxA(owner, text, AfxGetAppName(), type);
}
