// The product's window dialogs, pages and sheets: templates from a resource library, data
// exchange against the fields of a Bx_AppDialog, and context help from the product's help file
// (a popup for F1, a right-click menu, and the Help button of a dialog or sheet). Help topics
// come from control ids: fixed topics for the standard buttons, otherwise the id plus the
// calling module's offset.
#pragma once

#include "bx_app_dialog.h"
#include "bx_resource_library.h"

// The help topic of a control. No help for id 0, the property sheet's tab control (12320) and
// any tab control; 4500 OK, 4501 Cancel, 4502 Apply (12321), 4503 Help (9 and 57670); any
// other id plus the module offset of the calling application (kds_getappname's path).
enum class BxHelpTopic { None, Topic, UnknownModule };
BxHelpTopic bxHelpTopic(int controlId, bool tabControl, const char* appPath, int* topic);
// The help offset of the application module named by the file part of the path (after its
// last backslash or slash), in any letter case: quennet.kvx 5000, pevo.kvx 10000, tiru.kvx
// 15000, orvocom.kvx 20000; -1 for any other.
int bxHelpModuleOffset(const char* appPath);
// The context menu shows only once the mouse has moved over the window this many times.
constexpr int BX_CONTEXT_HELP_CURSOR_COUNT = 3;

// What a window with context help keeps: the right-button flag and the set-cursor count, and
// the help handlers the three classes share.
class BxContextHelp {
public:
    // WM_CONTEXTMENU: the help menu for the control the message names (or the control under
    // the point), once the cursor count was reached. The property sheet's Help button answers
    // with id 9 during the call and has 57670 again on every way out.
    void contextMenu(CWnd* window, CPoint point, const Bx_Str& helpFile);
    // WM_HELP: the popup topic of the control asked about; 0 when the help file is missing.
    BOOL helpInfo(CWnd* window, HELPINFO* info, const Bx_Str& helpFile);
    // The Help button: the topic, or the help file's contents (command 11) without one.
    static void helpButton(const Bx_Str& helpFile, const Bx_Str& helpTopic);
    void rightButtonDown(CWnd* window);
    void rightButtonUp(CWnd* window);
    BOOL setCursor(CWnd* window);
    void destroyed(CWnd* window);

    int rightButton() const { return mRightButton; }
    int cursorCount() const { return mCursorCount; }

private:
    int mRightButton = 0;
    int mCursorCount = 0;
};

// The help file of pages, and of a dialog until SetTopicName.
constexpr const char* BX_PRODUCT_HELP_FILE = "frl2.hlp";

class CAppDialog : public CDialogRes, public DialogCommon {
    DECLARE_DYNAMIC(CAppDialog)
public:
    CAppDialog(HINSTANCE module, int templateId, CWnd* parent, Bx_AppDialog* dialog);
    ~CAppDialog() override;

    void SetTopicName(Bx_Str file, Bx_Str topic);
    // Modeless, with the stored template and parent; the second form stores both first.
    int Create();
    BOOL Create(unsigned int templateId, CWnd* parent) override;
    using CDialogRes::Create;
    virtual int Destroy();
    // Adds the caption's help button (WS_EX_CONTEXTHELP).
    void PreSubclassWindow() override;

    const Bx_Str& helpFile() const { return mHelpFile; }
    const Bx_Str& helpTopic() const { return mHelpTopic; }
    const BxContextHelp& contextHelp() const { return mHelp; }

protected:
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnHelp();
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnDestroy();

    int mTemplateId;
    CWnd* mpParent;
    Bx_Str mHelpTopic;
    Bx_Str mHelpFile;

private:
    BxContextHelp mHelp;
    DECLARE_MESSAGE_MAP()
};

// A property page from a resource library with data exchange and context help from
// frl2.hlp. It reports CPropertyPageRes's runtime class.
class CAppPage : public CPropertyPageRes, public DialogCommon {
public:
    CAppPage(HINSTANCE module, int templateId, unsigned int captionId, Bx_AppDialog* dialog);
    CAppPage(HINSTANCE module, const char* templateName, unsigned int captionId,
             Bx_AppDialog* dialog);
    ~CAppPage() override;

    // The window with the focus loses it first (WM_KILLFOCUS), so that its focus-loss handler
    // runs before the page is left.
    BOOL OnKillActive() override;
    const BxContextHelp& contextHelp() const { return mHelp; }

protected:
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnDestroy();

private:
    BxContextHelp mHelp;
    DECLARE_MESSAGE_MAP()
};

class CAppSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CAppSheet)
public:
    CAppSheet(int captionId, CWnd* parent, unsigned int firstPage, Bx_AppDialog* dialog);
    CAppSheet(const char* caption, CWnd* parent, unsigned int firstPage, Bx_AppDialog* dialog);
    ~CAppSheet() override;

    void SetTopicName(Bx_Str file, Bx_Str topic);
    // Adds the caption's help button (WS_EX_CONTEXTHELP); 1.
    BOOL OnInitDialog() override;
    // DDV_BxValidate of a text, through the sheet's Bx_AppDialog.
    void DDV_BxValidate(CDataExchange* pDX, int controlId, const CString& text);

    const Bx_Str& helpFile() const { return mHelpFile; }
    const Bx_Str& helpTopic() const { return mHelpTopic; }
    Bx_AppDialog* appDialog() const { return mpAppDialog; }
    const BxContextHelp& contextHelp() const { return mHelp; }

protected:
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    afx_msg void OnHelp();
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnDestroy();

    Bx_Str mHelpTopic;
    Bx_Str mHelpFile;

private:
    BxContextHelp mHelp;
    Bx_AppDialog* mpAppDialog;
    DECLARE_MESSAGE_MAP()
};
