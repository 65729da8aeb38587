/*
 * These tests check that scripted user lines reach a dialog that pumps its own messages instead of
 * running modally. The dialog's answers only set a flag and a code, and the loop looks at the flag
 * after each message. A run therefore ends in one of two ways, by an answer or by GetMessageA
 * giving zero or less. The first test drives a table of scripts through both ways, and the second
 * looks at which messages passed through the queue.
 */
#include "mfc_testkit.h"

#include <string>
#include <vector>

namespace {

using kvmfctest::Fixture;

// A modeless dialog that ends its own loop when it is closed.
class Looping : public CDialog {
public:
    Looping() : CDialog(100u) {}
    bool ended = false;
    int code = 0;
    std::vector<UINT> seen;
    // The base handler is not called, so the window is still there when the test reads its
    // controls after the loop.
    void OnOK() override { end(IDOK); }
    void OnCancel() override { end(IDCANCEL); }
    // The loop: false when it ended on a quit.
    bool run() {
        MSG m{};
        while (!ended) {
            // Zero means WM_QUIT and a negative value an error. Both count as an unanswered run.
            if (GetMessageA(&m, nullptr, 0, 0) <= 0)
                return false;
            seen.push_back(m.message);
            // A message the dialog code has taken must not be dispatched again, or it would be
            // handled twice.
            if (!IsDialogMessageA(m_hWnd, &m))
                DispatchMessageA(&m);
        }
        return true;
    }

private:
    void end(int c) {
        code = c;
        ended = true;
    }
};

TEST_F(Fixture, ScriptLinesFeedAWindowsOwnMessageLoop) {
    // In the third row 4711 names no control, so that press only leaves a message and the loop
    // goes on to "PRESS 2". The last two rows hold no answer and end with code 0.
    const struct {
        std::vector<const char*> lines;
        bool ended;
        int code;
        const char* text;
    } cases[] = {
        {{"^W SET 1001 12", "^W PRESS 1"}, true, IDOK, "12"},
        {{"^W CLOSE"}, true, IDCANCEL, ""},
        {{"^W PRESS 4711", "^W PRESS 2"}, true, IDCANCEL, ""},
        {{"^W SET 1001 3"}, false, 0, "3"},
        {{"^W SHOUT"}, false, 0, ""},
    };
    for (const auto& c : cases) {
        // The transcript outlives this reset, which is why the checks after the loop can find text
        // from earlier cases.
        kvmfcsim::reset();
        AfxSetResourceHandle(module);
        Looping dlg;
        ASSERT_TRUE(dlg.Create(100u));
        SetFocus(dlg.m_hWnd);
        for (const char* l : c.lines)
            kvmfcsim::pushUserLines({l});
        EXPECT_EQ(dlg.run(), c.ended) << c.lines.back();
        EXPECT_EQ(dlg.code, c.code) << c.lines.back();
        CString text;
        dlg.GetDlgItem(1001)->GetWindowText(text);
        EXPECT_EQ(text.str(), c.text) << c.lines.back();
        EXPECT_EQ(kvmfcsim::pendingUser(), 0u);
        dlg.DestroyWindow();
    }
    EXPECT_NE(korvsim::transcript().find("[dialog Options] *Error* not a dialog answer: ^W SHOUT"),
              std::string::npos)
        << korvsim::transcript();
    EXPECT_NE(korvsim::transcript().find("Control 4711 is not in the dialog."), std::string::npos);
}

TEST_F(Fixture, APressIsPostedNotSent) {
    Looping dlg;
    ASSERT_TRUE(dlg.Create(100u));
    SetFocus(dlg.m_hWnd);
    kvmfcsim::pushUserLines({"^W PRESS 1"});
    ASSERT_TRUE(dlg.run());
    EXPECT_EQ(dlg.seen, std::vector<UINT>{BM_CLICK});
    dlg.DestroyWindow();
}

} // namespace
