// A window dialog that stays on screen while the user works in the drawing and switches between
// two states: modal (the host's main window disabled, the dialog runs its own message loop) and
// modeless (the host usable, activation following the mouse between the host and the dialog).
#pragma once

#include "bx_app_window.h"

#include <vector>

// Where the cursor goes when a dialog turns modeless: the corner of the dialog's rectangle
// (grown by 3 pixels) farthest from the matching corner of the view (top-left, top-right,
// bottom-left, bottom-right; the earlier on a tie) when it lies in the view, else the view's
// centre.
POINT bxModelessCursorPos(const RECT& dialogRect, const RECT& viewRect);

class CDualStateDialog : public CAppDialog {
    DECLARE_DYNAMIC(CDualStateDialog)
public:
    enum DialogState { modal = 0, modeless = 1 };

    // Owned by the drawing view, without a Bx_AppDialog; modeless, result -1.
    CDualStateDialog(HINSTANCE module, unsigned int templateId);
    ~CDualStateDialog() override;

    // Creates, shows and hooks the window; in the modal state returns once the window is
    // closed. The result (1 OK, 2 Cancel, -1 none yet); -1 when the window exists or cannot be
    // made.
    int displayBox(DialogState state);
    // A switch to modal saves the cursor position and runs the dialog's own message loop.
    void setState(DialogState state);
    DialogState state() const { return mState; }
    static void enableKorv(int enable);
    // Posts an Escape to the host's command line.
    static void cancelCommandLinePrompting();
    int lastKorvMouseLocation(CPoint& point) const;
    int result() const { return mResult; }
    // Dialogs watching the host's window messages.
    static size_t hookedDialogs() { return mDualDBoxHooks.size(); }

    BOOL DestroyWindow() override;
    void DoDataExchange(CDataExchange*) override {}
    void OnOK() override;
    void OnCancel() override;
    virtual void setModalCursorPosCB();
    virtual void setModelessCursorPosCB();

protected:
    void hook(int on);
    static void msgCB(const MSG* msg);
    void messageCB(const MSG* msg);
    int captureInput();
    int disableDialog();
    int enableDialog();
    int hideDialog();
    int showDialog();
    afx_msg LRESULT OnKorvKeepFocus(WPARAM, LPARAM) { return 1; }

private:
    CDualStateDialog* mHookedDialog = nullptr;
    int mDone = 0;
    DialogState mState = modeless;
    int mMouseSaved = 0;
    POINT mLastKorvMouse{0, 0};
    int mCapturing = 0;
    int mResult = -1;
    static std::vector<CDualStateDialog*> mDualDBoxHooks;
    DECLARE_MESSAGE_MAP()
};
