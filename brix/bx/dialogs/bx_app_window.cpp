/*
 * Gives dialogs, property pages and property sheets their context help and ties them to a
 * Bx_AppDialog. The window classes hold little logic: their message handlers pass the event to a
 * BxContextHelp member, which finds the control, turns its id into a help topic and starts
 * WinHelp. Right-click help depends on state gathered from earlier messages, namely a count of
 * cursor messages and a flag for a pressed right button. The question-mark and Help button paths
 * use neither.
 */
#include "bx_app_window.h"

#include "bx_assert.h"

#include "kds.h"
#include "kds_dialog.h"

#include <strings.h>

#include <cstring>

// --- Help topics -------------------------------------------------------------------------------

int bxHelpModuleOffset(const char* appPath) {
    // Reduces the path to what follows its last slash or backslash and compares that without
    // regard to case, so "C:\apps\PEVO.KVX" gives 10000. A null path or an unlisted module gives
    // -1, which bxHelpTopic takes as unknown.
    if (!appPath)
        return -1;
    const char* name = appPath;
    for (const char* p = appPath; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    static const struct {
        const char* file;
        int offset;
    } kModules[] = {
        {"quennet.kvx", 5000}, {"pevo.kvx", 10000}, {"tiru.kvx", 15000}, {"orvocom.kvx", 20000}};
    for (const auto& m : kModules)
        if (strcasecmp(name, m.file) == 0)
            return m.offset;
    return -1;
}

// Standard buttons have fixed topics in every module; any other control gets its id plus the
// module's offset, for example 1001 in tiru.kvx gives 16001. The topic is written just when the
// result is Topic, and the pointer may be null.
BxHelpTopic bxHelpTopic(int controlId, bool tabControl, const char* appPath, int* topic) {
    if (controlId == 0 || controlId == AFX_IDC_TAB_CONTROL || tabControl)
        return BxHelpTopic::None;
    int t = 0;
    switch (controlId) {
    case IDOK:
        t = 4500;
        break;
    case IDCANCEL:
        t = 4501;
        break;
    case ID_APPLY_NOW:
        t = 4502;
        break;
    // HelpButtonId can give the Help button id 9 for a while, so both ids must lead to the same
    // topic.
    case 9:
    case ID_HELP:
        t = 4503;
        break;
    default: {
        // Looked up here and not earlier, so the standard buttons get their topics even in a
        // module that is not listed.
        int offset = bxHelpModuleOffset(appPath);
        if (offset < 0)
            return BxHelpTopic::UnknownModule;
        t = controlId + offset;
    }
    }
    if (topic)
        *topic = t;
    return BxHelpTopic::Topic;
}

// --- Context help ------------------------------------------------------------------------------

namespace {

bool isTabControl(HWND control) {
    // Asks the library's permanent handle map first, which also recognises classes derived from
    // CTabCtrl. A control without such an object is judged by its window class name; if that
    // cannot be read, the buffer stays empty and the answer is false.
    if (CWnd* w = CWnd::FromHandlePermanent(control))
        if (w->IsKindOf(RUNTIME_CLASS(CTabCtrl)))
            return true;
    char cls[32] = "";
    GetClassNameA(control, cls, sizeof cls);
    return std::strcmp(cls, "SysTabControl32") == 0;
}

// The help file on the host's search path; false (after a failed check) when it is not there.
bool findHelpFile(const Bx_Str& helpFile, char (&path)[KDS_MAX_PATH]) {
    // The null test comes first so that the search is never given a null name. The path is filled
    // for the caller when true comes back.
    if (!helpFile.isNull() && kds_findfile(helpFile.data(), path) == KV_NORM)
        return true;
    BX_ASSERT_FAIL();
    return false;
}

// Gives the control the Help button's id 9 for as long as it lives, when it has 57670; the id
// goes back on every way out.
class HelpButtonId {
public:
    explicit HelpButtonId(HWND control) : mControl(control) {
        // Any other control is left alone, and mSwitched records whether there is something to
        // undo.
        if (GetDlgCtrlID(control) == ID_HELP) {
            SetWindowLongA(control, GWL_ID, 9);
            mSwitched = true;
        }
    }
    HelpButtonId(const HelpButtonId&) = delete;
    HelpButtonId& operator=(const HelpButtonId&) = delete;
    ~HelpButtonId() {
        // The control may be gone by the time the scope ends, so its handle is checked before the
        // id is written back.
        if (mSwitched && IsWindow(mControl))
            SetWindowLongA(mControl, GWL_ID, ID_HELP);
    }

private:
    HWND mControl;
    bool mSwitched = false;
};

} // namespace

void BxContextHelp::contextMenu(CWnd* window, CPoint point, const Bx_Str& helpFile) {
    // Requests are ignored until setCursor has counted enough cursor messages since the window was
    // created.
    if (mCursorCount < BX_CONTEXT_HELP_CURSOR_COUNT || !window)
        return;
    const MSG* current = CWnd::GetCurrentMessage();
    // For WM_CONTEXTMENU, wParam is the handle of the window that was clicked.
    HWND control = current ? reinterpret_cast<HWND>(current->wParam) : nullptr;
    int id = control ? GetDlgCtrlID(control) : 0;
    // A click that names no control with an id is resolved by position. The point arrives in
    // screen coordinates, while the child search needs client coordinates, hence the conversion on
    // a copy.
    if (id == 0) {
        POINT p = point;
        window->ScreenToClient(&p);
        control = ChildWindowFromPointEx(window->m_hWnd, p, CWP_SKIPTRANSPARENT);
        id = control ? GetDlgCtrlID(control) : 0;
        if (id == 0)
            return;
    }
    int topic = 0;
    BxHelpTopic kind = bxHelpTopic(id, isTabControl(control), kds_getappname(), &topic);
    if (kind == BxHelpTopic::None)
        return;
    if (kind == BxHelpTopic::UnknownModule) {
        BX_ASSERT_FAIL();
        return;
    }
    // Must come before the id is read for the array below and must live past the WinHelp call,
    // because WinHelp matches the control's current id against that array.
    HelpButtonId helpId(control);
    char path[KDS_MAX_PATH];
    if (!findHelpFile(helpFile, path))
        return;
    // Pairs of control id and topic, closed by a pair of zeros. The id is read again instead of
    // using the local one, which still holds the value from before the switch.
    DWORD ids[4] = {static_cast<DWORD>(GetDlgCtrlID(control)), static_cast<DWORD>(topic), 0, 0};
    WinHelp(control, path, HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(ids));
}

// TRUE means the request is dealt with, including when there is nothing to show or the module is
// unknown; FALSE is returned just when the help file is not found. No control gives id 0 and so
// ends as None.
BOOL BxContextHelp::helpInfo(CWnd* window, HELPINFO* info, const Bx_Str& helpFile) {
    HWND control = info ? static_cast<HWND>(info->hItemHandle) : nullptr;
    int id = control ? GetDlgCtrlID(control) : 0;
    int topic = 0;
    BxHelpTopic kind = bxHelpTopic(id, control && isTabControl(control), kds_getappname(), &topic);
    if (kind == BxHelpTopic::None)
        return TRUE;
    if (kind == BxHelpTopic::UnknownModule) {
        BX_ASSERT_FAIL();
        return TRUE;
    }
    char path[KDS_MAX_PATH];
    if (!findHelpFile(helpFile, path))
        return FALSE;
    // HELP_CONTEXTPOPUP takes the topic number itself, so neither the id array nor the temporary
    // id of contextMenu is needed.
    WinHelp(window ? window->m_hWnd : nullptr, path, HELP_CONTEXTPOPUP,
            static_cast<ULONG_PTR>(topic));
    return TRUE;
}

// Needs nothing from earlier messages, so the windows call it on the class and not on their help
// member.
void BxContextHelp::helpButton(const Bx_Str& helpFile, const Bx_Str& helpTopic) {
    BX_ASSERT(!helpFile.isNull() && !helpTopic.isNull());
    kds_help(helpFile.data(), helpTopic.data(), helpTopic.isNull() ? 11 : 0);
}

// Remembers that the press happened in this window; rightButtonUp needs that to let the release
// through.
void BxContextHelp::rightButtonDown(CWnd* window) {
    mRightButton = 1;
    window->Default();
}

void BxContextHelp::rightButtonUp(CWnd* window) {
    // Default handling of a right-button release is what produces WM_CONTEXTMENU. A release whose
    // press went elsewhere is dropped here, so it opens no help.
    if (!mRightButton)
        return;
    window->Default();
    mRightButton = 0;
}

BOOL BxContextHelp::setCursor(CWnd* window) {
    // Stops at the threshold, so the count cannot overflow however long the window stays open.
    if (mCursorCount < BX_CONTEXT_HELP_CURSOR_COUNT)
        ++mCursorCount;
    return static_cast<BOOL>(window->Default());
}

void BxContextHelp::destroyed(CWnd* window) {
    window->Default();
    // A window created again from the same object has to count its cursor messages anew before
    // right-click help works.
    mCursorCount = 0;
}

// --- The dialog --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CAppDialog, CDialogRes)

BEGIN_MESSAGE_MAP(CAppDialog, CDialogRes)
ON_WM_CONTEXTMENU()
ON_WM_HELPINFO()
ON_COMMAND(ID_HELP, OnHelp)
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CAppDialog::CAppDialog(HINSTANCE module, int templateId, CWnd* parent, Bx_AppDialog* dialog)
    : CDialogRes(module, static_cast<unsigned int>(templateId), parent), DialogCommon(dialog),
      mTemplateId(templateId), mpParent(parent), mHelpFile(BX_PRODUCT_HELP_FILE) {}

CAppDialog::~CAppDialog() = default;

// Replaces the product help file set by the constructor. The file serves all three kinds of help,
// the topic just the Help button.
void CAppDialog::SetTopicName(Bx_Str file, Bx_Str topic) {
    mHelpFile = file;
    mHelpTopic = topic;
}

// Makes the window modeless from the stored template and parent, which are the constructor's or
// those of the latest call of the other Create.
int CAppDialog::Create() {
    return CDialogRes::Create(static_cast<unsigned int>(mTemplateId), mpParent);
}

BOOL CAppDialog::Create(unsigned int templateId, CWnd* parent) {
    // Stored before the window is made, so a later Create without arguments repeats this template
    // and parent.
    mTemplateId = static_cast<int>(templateId);
    mpParent = parent;
    return CDialogRes::Create(templateId, parent);
}

int CAppDialog::Destroy() {
    return DestroyWindow();
}

// Adds the question-mark button to the caption; a control picked with it arrives as a help request
// in OnHelpInfo.
void CAppDialog::PreSubclassWindow() {
    CDialogRes::PreSubclassWindow();
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
}

void CAppDialog::OnContextMenu(CWnd*, CPoint point) {
    mHelp.contextMenu(this, point, mHelpFile);
}
BOOL CAppDialog::OnHelpInfo(HELPINFO* info) {
    return mHelp.helpInfo(this, info, mHelpFile);
}
void CAppDialog::OnHelp() {
    BxContextHelp::helpButton(mHelpFile, mHelpTopic);
}
void CAppDialog::OnRButtonDown(UINT, CPoint) {
    mHelp.rightButtonDown(this);
}
void CAppDialog::OnRButtonUp(UINT, CPoint) {
    mHelp.rightButtonUp(this);
}
BOOL CAppDialog::OnSetCursor(CWnd*, UINT, UINT) {
    return mHelp.setCursor(this);
}
void CAppDialog::OnDestroy() {
    mHelp.destroyed(this);
}

// --- The page ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAppPage, CPropertyPageRes)
ON_WM_CONTEXTMENU()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CAppPage::CAppPage(HINSTANCE module, int templateId, unsigned int captionId, Bx_AppDialog* dialog)
    : CPropertyPageRes(module, static_cast<unsigned int>(templateId), captionId),
      DialogCommon(dialog) {}

CAppPage::CAppPage(HINSTANCE module, const char* templateName, unsigned int captionId,
                   Bx_AppDialog* dialog)
    : CPropertyPageRes(module, templateName, captionId), DialogCommon(dialog) {}

CAppPage::~CAppPage() = default;

// Changing page or pressing OK from the keyboard can leave the focus in an edit control. The
// message sent here makes that control report EN_KILLFOCUS, so a wired EditBoxKillFocus records
// the typed number before the base class runs the data exchange. In the other order
// DDX_PreciseText would save the number from before the edit. The focus itself does not move.
BOOL CAppPage::OnKillActive() {
    if (HWND focus = ::GetFocus())
        SendMessageA(focus, WM_KILLFOCUS, 0, 0);
    return CPropertyPageRes::OnKillActive();
}

void CAppPage::OnContextMenu(CWnd*, CPoint point) {
    // Pages have no help file of their own: the product's is used, whatever SetTopicName gave the
    // sheet around them.
    mHelp.contextMenu(this, point, BX_PRODUCT_HELP_FILE);
}
void CAppPage::OnRButtonDown(UINT, CPoint) {
    mHelp.rightButtonDown(this);
}
void CAppPage::OnRButtonUp(UINT, CPoint) {
    mHelp.rightButtonUp(this);
}
BOOL CAppPage::OnSetCursor(CWnd*, UINT, UINT) {
    return mHelp.setCursor(this);
}
void CAppPage::OnDestroy() {
    mHelp.destroyed(this);
}

// --- The sheet ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CAppSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CAppSheet, CPropertySheet)
ON_WM_CONTEXTMENU()
ON_WM_HELPINFO()
ON_COMMAND(ID_HELP, OnHelp)
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CAppSheet::CAppSheet(int captionId, CWnd* parent, unsigned int firstPage, Bx_AppDialog* dialog)
    : CPropertySheet(static_cast<UINT>(captionId), parent, firstPage), mpAppDialog(dialog) {}

CAppSheet::CAppSheet(const char* caption, CWnd* parent, unsigned int firstPage,
                     Bx_AppDialog* dialog)
    : CPropertySheet(caption, parent, firstPage), mpAppDialog(dialog) {}

CAppSheet::~CAppSheet() = default;

// The file is used by right-click, question-mark and Help button requests on the sheet itself; the
// topic matters to OnHelp alone.
void CAppSheet::SetTopicName(Bx_Str file, Bx_Str topic) {
    mHelpFile = file;
    mHelpTopic = topic;
}

BOOL CAppSheet::OnInitDialog() {
    // The base class sets up the sheet first; its result is not passed on, and TRUE leaves the
    // initial focus to the system.
    CPropertySheet::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    return TRUE;
}

// The sheet keeps its own pointer to the field dialog and goes through the shared function, so a
// refused text gives the same message and failed exchange as on a dialog or page.
void CAppSheet::DDV_BxValidate(CDataExchange* pDX, int controlId, const CString& text) {
    bxValidateText(mpAppDialog, pDX, controlId, text);
}

void CAppSheet::OnContextMenu(CWnd*, CPoint point) {
    mHelp.contextMenu(this, point, mHelpFile);
}
BOOL CAppSheet::OnHelpInfo(HELPINFO* info) {
    return mHelp.helpInfo(this, info, mHelpFile);
}
void CAppSheet::OnHelp() {
    BxContextHelp::helpButton(mHelpFile, mHelpTopic);
}
void CAppSheet::OnRButtonDown(UINT, CPoint) {
    mHelp.rightButtonDown(this);
}
void CAppSheet::OnRButtonUp(UINT, CPoint) {
    mHelp.rightButtonUp(this);
}
BOOL CAppSheet::OnSetCursor(CWnd*, UINT, UINT) {
    return mHelp.setCursor(this);
}
// Resets the cursor count, so a sheet shown again from the same object starts like a new one.
void CAppSheet::OnDestroy() {
    mHelp.destroyed(this);
}
