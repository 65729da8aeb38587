// Dual-state dialogs.
#include "bx_dual_state_dialog.h"

#include "kved_view.h"

#include "kved.h"

#include <algorithm>

namespace {

bool within(HWND top, HWND window) {
    return top && window && (window == top || IsChild(top, window));
}

long long distance2(const POINT& a, const POINT& b) {
    long long dx = static_cast<long long>(a.x) - b.x, dy = static_cast<long long>(a.y) - b.y;
    return dx * dx + dy * dy;
}

} // namespace

POINT bxModelessCursorPos(const RECT& dialogRect, const RECT& viewRect) {
    const RECT& d = dialogRect;
    const RECT& v = viewRect;
    const POINT dc[4] = {{d.left - 3, d.top - 3},
                         {d.right + 3, d.top - 3},
                         {d.left - 3, d.bottom + 3},
                         {d.right + 3, d.bottom + 3}};
    const POINT vc[4] = {
        {v.left, v.top}, {v.right, v.top}, {v.left, v.bottom}, {v.right, v.bottom}};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (distance2(dc[i], vc[i]) > distance2(dc[best], vc[best]))
            best = i;
    LONG l = std::min(v.left, v.right), r = std::max(v.left, v.right);
    LONG t = std::min(v.top, v.bottom), b = std::max(v.top, v.bottom);
    const POINT& p = dc[best];
    if (p.x >= l && p.x < r && p.y >= t && p.y < b)
        return p;
    return POINT{(l + r) / 2, (t + b) / 2};
}

std::vector<CDualStateDialog*> CDualStateDialog::mDualDBoxHooks;

IMPLEMENT_DYNAMIC(CDualStateDialog, CAppDialog)

BEGIN_MESSAGE_MAP(CDualStateDialog, CAppDialog)
ON_MESSAGE(WM_KORV_KEEPFOCUS, OnKorvKeepFocus)
END_MESSAGE_MAP()

CDualStateDialog::CDualStateDialog(HINSTANCE module, unsigned int templateId)
    : CAppDialog(module, static_cast<int>(templateId), CWnd::FromHandle(kvedGetKorvDwgView()),
                 nullptr) {}

CDualStateDialog::~CDualStateDialog() {
    hook(0);
    enableKorv(1);
    mDone = 1;
}

int CDualStateDialog::displayBox(DialogState state) {
    if (m_hWnd)
        return -1;
    setState(state);
    if (!Create()) {
        enableKorv(1);
        return -1;
    }
    mMouseSaved = 0;
    mCapturing = 0;
    mDone = 0;
    if (state == modeless)
        setModelessCursorPosCB();
    else
        setModalCursorPosCB();
    ShowWindow(SW_SHOW);
    hook(1);
    if (state == modal)
        captureInput();
    return mResult;
}

void CDualStateDialog::setState(DialogState state) {
    bool changed = mState != state;
    mState = state;
    if (state == modeless) {
        if (changed && m_hWnd)
            setModelessCursorPosCB();
        enableKorv(1);
        return;
    }
    mMouseSaved = 1;
    GetCursorPos(&mLastKorvMouse);
    enableKorv(0);
    if (!m_hWnd)
        return;
    EnableWindow(TRUE);
    SetFocus();
    if (changed) {
        setModalCursorPosCB();
        captureInput();
    }
}

void CDualStateDialog::enableKorv(int enable) {
    if (HWND host = kdsw_korvMainWnd())
        ::EnableWindow(host, enable ? TRUE : FALSE);
}

void CDualStateDialog::cancelCommandLinePrompting() {
    if (HWND line = kvedGetKorvTextCmdLine())
        PostMessageA(line, WM_CHAR, 27, 0);
}

int CDualStateDialog::lastKorvMouseLocation(CPoint& point) const {
    if (!mMouseSaved)
        return 0;
    point = CPoint(mLastKorvMouse.x, mLastKorvMouse.y);
    return 1;
}

BOOL CDualStateDialog::DestroyWindow() {
    mDone = 1;
    if (mState == modeless)
        cancelCommandLinePrompting();
    enableKorv(1);
    return CAppDialog::DestroyWindow();
}

void CDualStateDialog::OnOK() {
    mResult = 1;
    DestroyWindow();
}

void CDualStateDialog::OnCancel() {
    mResult = 2;
    DestroyWindow();
}

void CDualStateDialog::setModalCursorPosCB() {
    if (mMouseSaved)
        SetCursorPos(mLastKorvMouse.x, mLastKorvMouse.y);
}

void CDualStateDialog::setModelessCursorPosCB() {
    if (!m_hWnd) {
        if (mMouseSaved)
            SetCursorPos(mLastKorvMouse.x, mLastKorvMouse.y);
        return;
    }
    RECT dialog{}, view{};
    ::GetWindowRect(m_hWnd, &dialog);
    ::GetWindowRect(kvedGetKorvDwgView(), &view);
    POINT p = bxModelessCursorPos(dialog, view);
    SetCursorPos(p.x, p.y);
}

void CDualStateDialog::hook(int on) {
    auto& hooks = mDualDBoxHooks;
    auto it = std::find(hooks.begin(), hooks.end(), this);
    if (on) {
        if (it != hooks.end())
            return;
        mHookedDialog = this;
        if (hooks.empty())
            kvedRegisterWatchWinMsg(msgCB);
        hooks.push_back(this);
        return;
    }
    if (it == hooks.end())
        return;
    hooks.erase(it);
    if (hooks.empty())
        kvedRemoveWatchWinMsg(msgCB);
    mHookedDialog = nullptr;
}

void CDualStateDialog::msgCB(const MSG* msg) {
    // A dialog may unhook itself while it looks at the message.
    std::vector<CDualStateDialog*> now = mDualDBoxHooks;
    for (CDualStateDialog* d : now)
        if (std::find(mDualDBoxHooks.begin(), mDualDBoxHooks.end(), d) != mDualDBoxHooks.end())
            d->messageCB(msg);
}

void CDualStateDialog::messageCB(const MSG* msg) {
    if (!msg || mState != modeless || mHookedDialog != this)
        return;
    if (msg->message != WM_MOUSEMOVE && msg->message != WM_NCMOUSEMOVE)
        return;
    HWND host = kdsw_korvMainWnd();
    HWND active = GetActiveWindow();
    bool overHost = within(host, msg->hwnd);
    bool overDialog = within(m_hWnd, msg->hwnd);
    bool hostActive = within(host, active);
    bool dialogActive = within(m_hWnd, active);
    if (overDialog && hostActive)
        SetActiveWindow(m_hWnd);
    else if (overHost && dialogActive)
        SetActiveWindow(host);
}

int CDualStateDialog::captureInput() {
    if (mCapturing)
        return 0;
    mCapturing = 1;
    MSG msg{};
    while (!mDone) {
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
            // The quit belongs to an outer loop: passed on, and the host usable again.
            PostQuitMessage(static_cast<int>(msg.wParam));
            enableKorv(1);
            break;
        }
        messageCB(&msg);
        if (!IsWindow(m_hWnd) || !IsDialogMessageA(m_hWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    mCapturing = 0;
    return 1;
}

int CDualStateDialog::disableDialog() {
    if (!IsWindow(m_hWnd))
        return 0;
    enableKorv(1);
    EnableWindow(FALSE);
    return 1;
}

int CDualStateDialog::enableDialog() {
    if (!IsWindow(m_hWnd))
        return 0;
    enableKorv(0);
    EnableWindow(TRUE);
    SetFocus();
    return 1;
}

int CDualStateDialog::hideDialog() {
    if (!IsWindow(m_hWnd))
        return 0;
    enableKorv(1);
    ShowWindow(SW_HIDE);
    return 1;
}

int CDualStateDialog::showDialog() {
    if (!IsWindow(m_hWnd))
        return 0;
    enableKorv(0);
    ShowWindow(SW_SHOW);
    SetFocus();
    return 1;
}
