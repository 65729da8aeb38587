// Dialog-library stand-in: command targets with message maps, windows, dialogs, data exchange,
// controls, property pages and sheets. Windows are the Win32 stand-in's windows; a window
// object is attached to its window (permanent map) and receives its messages through its
// class's message map, falling back to the window's default processing.
#pragma once

#include "kvmfc_core.h"

#include <memory>
#include <string>
#include <vector>

class CCmdTarget;
class CWnd;

typedef LRESULT (*AFX_PMSG_THUNK)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode; // WM_COMMAND: the notification code
    UINT nID;   // WM_COMMAND: the first and last control id
    UINT nLastID;
    AFX_PMSG_THUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        typedef baseClass TheBaseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, nullptr }                                                                        \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]};                 \
    return &map;                                                                                   \
    }

#define KVMFC_THIS(t) static_cast<ThisClass*>(t)
#define KVMFC_POINT(l) CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))
#define KVMFC_WND(w) CWnd::FromHandle(reinterpret_cast<HWND>(w))

#define ON_COMMAND(id, fn) ON_CONTROL(0, id, fn)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CONTROL(code, id, fn)                                                                   \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),            \
     [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT {                                                \
         KVMFC_THIS(t)->fn();                                                                      \
         return 0;                                                                                 \
     }},
// The control's own notification, sent to its parent and reflected back to the control.
#define WM_REFLECT_BASE 0xBC00
#define ON_CONTROL_REFLECT(code, fn)                                                               \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0,                                  \
     [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT {                                                \
         KVMFC_THIS(t)->fn();                                                                      \
         return 0;                                                                                 \
     }},
#define ON_WM_PAINT()                                                                              \
    {WM_PAINT, 0, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT {                             \
         KVMFC_THIS(t)->OnPaint();                                                                 \
         return 0;                                                                                 \
     }},
#define ON_WM_ENABLE()                                                                             \
    {WM_ENABLE, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT {                          \
         KVMFC_THIS(t)->OnEnable(static_cast<BOOL>(w));                                            \
         return 0;                                                                                 \
     }},
#define ON_WM_LBUTTONUP()                                                                          \
    {WM_LBUTTONUP, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                     \
         KVMFC_THIS(t)->OnLButtonUp(static_cast<UINT>(w), KVMFC_POINT(l));                         \
         return 0;                                                                                 \
     }},
#define ON_MESSAGE(msg, fn)                                                                        \
    {static_cast<UINT>(msg), 0, 0, 0,                                                              \
     [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT { return KVMFC_THIS(t)->fn(w, l); }},
#define ON_WM_CONTEXTMENU()                                                                        \
    {WM_CONTEXTMENU, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                   \
         KVMFC_THIS(t)->OnContextMenu(KVMFC_WND(w), KVMFC_POINT(l));                               \
         return 0;                                                                                 \
     }},
#define ON_WM_HELPINFO()                                                                           \
    {WM_HELP, 0, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM l) -> LRESULT {                            \
         return KVMFC_THIS(t)->OnHelpInfo(reinterpret_cast<HELPINFO*>(l));                         \
     }},
#define ON_WM_RBUTTONDOWN()                                                                        \
    {WM_RBUTTONDOWN, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                   \
         KVMFC_THIS(t)->OnRButtonDown(static_cast<UINT>(w), KVMFC_POINT(l));                       \
         return 0;                                                                                 \
     }},
#define ON_WM_RBUTTONUP()                                                                          \
    {WM_RBUTTONUP, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                     \
         KVMFC_THIS(t)->OnRButtonUp(static_cast<UINT>(w), KVMFC_POINT(l));                         \
         return 0;                                                                                 \
     }},
#define ON_WM_SETCURSOR()                                                                          \
    {WM_SETCURSOR, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {                     \
         return KVMFC_THIS(t)->OnSetCursor(KVMFC_WND(w), LOWORD(l), HIWORD(l));                    \
     }},
#define ON_WM_DESTROY()                                                                            \
    {WM_DESTROY, 0, 0, 0, [](CCmdTarget* t, WPARAM, LPARAM) -> LRESULT {                           \
         KVMFC_THIS(t)->OnDestroy();                                                               \
         return 0;                                                                                 \
     }},
#define ON_WM_SETFOCUS()                                                                           \
    {WM_SETFOCUS, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT {                        \
         KVMFC_THIS(t)->OnSetFocus(KVMFC_WND(w));                                                  \
         return 0;                                                                                 \
     }},
#define ON_WM_KILLFOCUS()                                                                          \
    {WM_KILLFOCUS, 0, 0, 0, [](CCmdTarget* t, WPARAM w, LPARAM) -> LRESULT {                       \
         KVMFC_THIS(t)->OnKillFocus(KVMFC_WND(w));                                                 \
         return 0;                                                                                 \
     }},

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // The handler a WM_COMMAND notification reaches through the message maps; FALSE for none.
    virtual BOOL OnCmdMsg(UINT id, int code);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The entry of the maps, most derived first, for the message (and code and id for
    // WM_COMMAND, code for a reflected WM_COMMAND); null when none names it.
    const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
};

class CDataExchange;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The window object attached to the window; for a window without one, a temporary object
    // the library keeps until the window is destroyed. Null for null.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    BOOL Attach(HWND window);
    HWND Detach();
    // Attaches the object and routes the window's messages through it (PreSubclassWindow
    // first).
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    virtual void PreSubclassWindow() {}

    // The message being handled: the innermost one this library's window procedure is
    // processing (null outside any).
    static const MSG* GetCurrentMessage();
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The current message's default processing.
    LRESULT Default();

    virtual BOOL DestroyWindow();
    // Exchanges the data of the dialog's controls: FALSE when the exchange failed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange*) {}

    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetParent() const;
    void SetWindowText(const char* text);
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, const char* text);
    int GetDlgItemText(int id, CString& text) const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void ScreenToClient(POINT* point) const;
    void ClientToScreen(POINT* point) const;
    CWnd* ChildWindowFromPoint(POINT point, UINT flags) const;
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    // Marks the whole window for painting (erasing its background first when asked).
    void Invalidate(BOOL erase = TRUE);
    BOOL UpdateWindow();

    // A message the parent reflects back to its control: a WM_COMMAND notification (handled by
    // the control's ON_CONTROL_REFLECT entry for its code) or, for a button, WM_DRAWITEM. TRUE
    // when the control handled it; the parent then does not.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    afx_msg void OnContextMenu(CWnd*, CPoint) { Default(); }
    afx_msg BOOL OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
    afx_msg void OnRButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnRButtonUp(UINT, CPoint) { Default(); }
    afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
    afx_msg void OnDestroy() { Default(); }
    afx_msg void OnSetFocus(CWnd*) { Default(); }
    afx_msg void OnKillFocus(CWnd*) { Default(); }
    afx_msg void OnPaint() { Default(); }
    afx_msg void OnEnable(BOOL) { Default(); }
    afx_msg void OnLButtonUp(UINT, CPoint) { Default(); }

protected:
    WNDPROC m_pfnSuper = nullptr;
};

// What DDX_ and DDV_ routines exchange. Fail does not throw: it marks the exchange failed
// (the focus goes to the control it last prepared) and returns; every DDX_ routine of a failed
// exchange does nothing, and UpdateData gives FALSE when DoDataExchange returns.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    void Fail();
    bool HasFailed() const { return m_failed; }
    UINT m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

private:
    bool m_failed = false;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
// Numbers: "%d" and "%.15g" into the control; a text that does not read as one is refused with
// "Please enter an integer." or "Please enter a number." and the exchange fails.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
// A check box's state.
void DDX_Check(CDataExchange* dx, int id, int& value);
// A combo box's selection by index (-1 none), or by text (loading selects the item of that
// text, without regard to case, or none; saving gives the selected text, "" for none).
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);

// A message box owned by the active dialog, with the library's caption, shown on the command
// line ("[message box] TEXT"); the button pressed.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(const char* templateName, CWnd* parent = nullptr);

    // Finds the template in the current resource module (or uses the one in memory), makes the
    // dialog, sends WM_INITDIALOG and runs the scripted user until the dialog ends; the end code,
    // -1 when there is no template or the user's line failed the dialog.
    virtual INT_PTR DoModal();
    // Modeless: the dialog made and initialised; FALSE without a template.
    virtual BOOL Create(const char* templateName, CWnd* parent = nullptr);
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent = nullptr);
    BOOL InitModalIndirect(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL CheckAutoCenter() { return TRUE; }
    // Whether the modal run is still going on.
    bool ContinueModal() const { return m_continueModal; }

    const char* m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    LPCDLGTEMPLATEA m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    int m_nModalResult = -1;

protected:
    void SetTemplateName(const char* name);
    // The template: in memory, else found in the current resource module.
    LPCDLGTEMPLATEA FindTemplate() const;
    BOOL CreateFromTemplate(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent, bool child);
    afx_msg void OnIdOk() { OnOK(); }
    afx_msg void OnIdCancel() { OnCancel(); }
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    bool m_continueModal = false;

private:
    std::string m_templateName;
    DECLARE_MESSAGE_MAP()
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    // An owner-drawn button draws itself when its parent reflects WM_DRAWITEM to it; the
    // library's own does nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int GetCheck() const { return static_cast<int>(SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
    void SetCheck(int check) { SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    int AddString(const char* text);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    void GetLBText(int index, CString& text) const;
    void ResetContent();
    int FindStringExact(int start, const char* text) const;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
};

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
};

#define AFX_IDC_TAB_CONTROL 12320
#define ID_APPLY_NOW 12321
#define ID_HELP 57670

#define PSP_DEFAULT 0x0000
#define PSP_DLGINDIRECT 0x0001
#define PSP_USETITLE 0x0008
#define PSP_HASHELP 0x0020

struct PROPSHEETPAGEA {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCSTR pszTemplate;        // without PSP_DLGINDIRECT
    LPCDLGTEMPLATEA pResource; // with PSP_DLGINDIRECT
    LPCSTR pszTitle;
};

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    explicit CPropertyPage(const char* templateName, UINT captionId = 0);
    void Construct(UINT templateId, UINT captionId = 0);
    void Construct(const char* templateName, UINT captionId = 0);

    virtual BOOL OnSetActive() { return TRUE; }
    // Saves the page's data; FALSE keeps the page.
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    void OnOK() override {}
    void OnCancel() override {}

    PROPSHEETPAGEA m_psp;
    CString m_strCaption;

protected:
    // Records the template and the caption (the string of the current resource module) in the
    // page's header, with the current resource module as the module to read the template from.
    void CommonConstruct(const char* templateName, UINT captionId);

private:
    friend class CPropertySheet;
    std::string m_pspTemplate;
    CPropertySheet* m_pSheet = nullptr;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // Leaves the active page (its OnKillActive may refuse) and shows the other one.
    BOOL SetActivePage(int index);
    CTabCtrl* GetTabControl() { return &m_tab; }

    // The sheet with its tab control (12320), OK, Cancel, Apply (12321) and Help (57670)
    // buttons and its pages, run by the scripted user; the end code, -1 when a page has no
    // template.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog() { return TRUE; }
    void EndDialog(int result);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool ContinueModal() const { return m_continueModal; }

    CString m_strCaption;
    CWnd* m_pParentWnd;
    UINT m_nStartPage;

private:
    bool CreatePage(CPropertyPage* page);
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    int m_nModalResult = -1;
    bool m_continueModal = false;
    CTabCtrl m_tab;
};
