/*
 * Checks simulated MFC dialogs end to end: data exchange, message maps, mouse and help routing,
 * and how a modal run ends. A test queues scripted user lines, calls DoModal, then reads the
 * dialog's members and the records kept by the simulator, namely the modal runs, the message boxes
 * and the transcript. The lines must be queued before DoModal, which consumes them and does not
 * return until the dialog ends or the run fails. Other tests create the dialog modeless and send
 * messages to it directly. The dialog classes log what their handlers receive, so order and
 * arguments can be compared exactly.
 */
#include "mfc_testkit.h"

#include <vector>

namespace {

using kvmfctest::Fixture;

// Handlers append to log in the order they run, so a test can compare the whole sequence at once.
// The initial values "first" and 3 differ from those the tests enter, which shows whether a save
// took place.
class Options : public CDialog {
public:
    Options() : CDialog(100u) {}
    CString name = "first";
    int count = 3;
    std::vector<std::string> log;
    int rightUps = 0;

protected:
    // The same calls serve both directions, and dx decides which. The name is exchanged before the
    // count, so a count that fails to parse stops the exchange after the name has already been
    // handled.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 1001, name);
        DDX_Text(dx, 1002, count);
    }
    // Reads the control and not the member, because focus can leave the edit before any save has
    // run. With "second" typed and OK pressed, the log gets "kill second".
    afx_msg void OnNameKill() {
        CString t;
        GetDlgItemText(1001, t);
        log.push_back("kill " + t.str());
    }
    afx_msg void OnHelpButton() { log.push_back("help"); }
    // A null window is logged as -1 and a missing current message as 0, so the handler can also
    // run outside a dispatch. The point is logged as received, in screen coordinates.
    afx_msg void OnContextMenu(CWnd* w, CPoint p) {
        const MSG* m = GetCurrentMessage();
        log.push_back("context " + std::to_string(w ? w->GetDlgCtrlID() : -1) + " at " +
                      std::to_string(p.x) + "," + std::to_string(p.y) + " msg " +
                      std::to_string(m ? m->message : 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Options, CDialog)
ON_EN_KILLFOCUS(1001, OnNameKill)
ON_BN_CLICKED(9, OnHelpButton)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

TEST_F(Fixture, ModalRunLoadsSavesAndRecords) {
    Options d;
    // The blanks around 12 are deliberate: the recorded action keeps them, while the integer
    // exchange still yields 12.
    kvmfcsim::pushUserLines({"^W SET 1001 second", "^W SET 1002  12 ", "^W PRESS 1"});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.name, "second");
    EXPECT_EQ(d.count, 12);
    // The focus went to the first edit on opening and left it when OK was pressed.
    EXPECT_EQ(d.log, (std::vector<std::string>{"kill second"}));
    ASSERT_EQ(kvmfcsim::modalRuns().size(), 1u);
    const auto& r = kvmfcsim::modalRuns()[0];
    EXPECT_EQ(r.templateName, "100");
    EXPECT_EQ(r.caption, "Options");
    EXPECT_EQ(r.actions, (std::vector<std::string>{"SET 1001 second", "SET 1002  12 ", "PRESS 1"}));
    EXPECT_EQ(r.result, IDOK);
    EXPECT_NE(korvsim::transcript().find("[dialog Options] PRESS 1\n"), std::string::npos);
    // The run must leave nothing behind: the object has lost its handle and no simulated window is
    // alive.
    EXPECT_EQ(d.m_hWnd, nullptr);
    EXPECT_EQ(kvwin32sim::liveUserWindows(), 0);
}

TEST_F(Fixture, AFailedExchangeKeepsTheDialogOpenWithTheFocusOnTheControl) {
    Options d;
    // PRESS 1 fails on "many", so the two lines after it still find an open dialog. CLOSE then
    // ends the run with IDCANCEL.
    kvmfcsim::pushUserLines({"^W SET 1002 many", "^W PRESS 1", "^W FOCUS 1002", "^W CLOSE"});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    ASSERT_EQ(kvwin32sim::messageBoxes().size(), 1u);
    EXPECT_EQ(kvwin32sim::messageBoxes()[0].text, "Please enter an integer.");
    // Matching the three lines as one string proves that they are adjacent and in this order,
    // which separate searches would not.
    EXPECT_NE(korvsim::transcript().find("[dialog Options] PRESS 1\n"
                                         "[message box] Please enter an integer.\n"
                                         "[dialog Options] FOCUS 1002\n"),
              std::string::npos)
        << korvsim::transcript();
    EXPECT_EQ(d.count, 3) << "a cancelled dialog keeps the values";
    EXPECT_EQ(kvmfcsim::modalRuns().at(0).actions.size(), 4u)
        << "the dialog stayed open after the failure";
}

// Two outcomes are kept apart: a line that cannot be understood ends the run with -1, while a
// valid line naming an absent control is only reported and the run goes on.
TEST_F(Fixture, UserLinesThatAreNotDialogLinesFailTheRun) {
    struct Case {
        std::vector<const char*> lines;
        INT_PTR result;
    } cases[] = {
        {{}, IDCANCEL},                            // nobody answers: closed
        {{"^C"}, IDCANCEL},                        // Escape
        {{"line 1,1 2,2"}, -1},                    // not a dialog line
        {{"^W PRESS x"}, -1},                      // a bad id
        {{"^W PRESS 77", "^W PRESS 2"}, IDCANCEL}, // a missing control is reported, nothing more
        {{"^W PRESS 9", "^W PRESS 1"}, IDOK},
    };
    for (const auto& c : cases) {
        // The fixture is set up once for the whole test, so leftovers of the previous case must be
        // cleared here. The transcript survives this call, which lets the check after the loop
        // find text from the fifth case.
        kvmfcsim::reset();
        for (const char* l : c.lines) {
            kvmfcsim::UserAction a;
            // The result is ignored on purpose: a line that does not parse is queued as well, so
            // that DoModal is what meets it and returns -1.
            kvmfcsim::parseUserLine(l, &a);
            kvmfcsim::pushUser(a);
        }
        Options d;
        EXPECT_EQ(d.DoModal(), c.result) << (c.lines.empty() ? "(none)" : c.lines[0]);
    }
    EXPECT_NE(korvsim::transcript().find("Control 77 is not in the dialog."), std::string::npos);
}

TEST_F(Fixture, NoTemplateGivesMinusOneWithoutAWindow) {
    CDialog d(999u);
    EXPECT_EQ(d.DoModal(), -1);
    // Template 100 is found in other tests, so clearing the module handle is what makes the second
    // lookup fail.
    AfxSetResourceHandle(nullptr);
    CDialog e(100u);
    EXPECT_EQ(e.DoModal(), -1) << "looked up in the current resource module only";
    EXPECT_EQ(kvwin32sim::liveUserWindows(), 0);
    EXPECT_TRUE(kvmfcsim::modalRuns().empty());
}

TEST_F(Fixture, MessagesReachTheMappedHandlerElseDefaultProcessing) {
    Options d;
    ASSERT_TRUE(d.Create(100u));
    RECT r;
    d.GetWindowRect(&r);
    CWnd* edit = d.GetDlgItem(1001);
    ASSERT_NE(edit, nullptr);
    // The edit has no object of its own: its right-button release gets default processing,
    // which asks for a context menu; that climbs to the dialog's handler.
    edit->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(2, 3));
    ASSERT_EQ(d.log.size(), 1u);
    // The point sent was 2,3 inside the edit. The expected 12,13 from the dialog's corner
    // therefore puts the edit's own corner at 10,10 within the window rectangle, and shows that
    // client coordinates became screen coordinates.
    EXPECT_EQ(d.log[0], "context 1001 at " + std::to_string(r.left + 12) + "," +
                            std::to_string(r.top + 13) + " msg " + std::to_string(WM_CONTEXTMENU));
    // The current message exists only while a handler is being dispatched.
    EXPECT_EQ(CWnd::GetCurrentMessage(), nullptr);
    // Unmapped: default processing sets the text.
    d.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Renamed"));
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, "Renamed");
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(d.IsKindOf(RUNTIME_CLASS(CPropertyPage)));
    EXPECT_TRUE(d.DestroyWindow());
}

TEST_F(Fixture, FailStopsTheExchangeWithoutThrowing) {
    Options d;
    ASSERT_TRUE(d.Create(100u));
    d.SetDlgItemText(1001, "changed");
    // "1e" begins like a number but is not an integer, so the save must be refused and the focus
    // moved to the offending control.
    d.SetDlgItemText(1002, "1e");
    EXPECT_FALSE(d.UpdateData(TRUE));
    EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(1002));
    // The direction is control to variable. Without the Fail call, the exchange below would
    // overwrite "kept" with the "changed" set above.
    CDataExchange dx(&d, TRUE);
    dx.Fail();
    CString after = "kept";
    DDX_Text(&dx, 1001, after);
    EXPECT_EQ(after, "kept") << "a failed exchange exchanges nothing more";
    d.DestroyWindow();
}

TEST(Core, StringsMapsAndRuntimeClasses) {
    CString s;
    s.Format("%s=%d", "a", 5);
    EXPECT_EQ(s, "a=5");
    s += "!";
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_EQ(CString("Abc").CompareNoCase("aBC"), 0);
    CMap<int, int, double, double&> m(10);
    // The table is sized before the first insertion, as MFC requires.
    m.InitHashTable(17);
    EXPECT_EQ(m.GetHashTableSize(), 17u);
    EXPECT_EQ(m.GetAllocBlockSize(), 10);
    m[4] = 2.5;
    double v = 0;
    EXPECT_TRUE(m.Lookup(4, v));
    EXPECT_EQ(v, 2.5);
    // Lookup reports a missing key by its result, whereas the subscript operator used above
    // inserts one.
    EXPECT_FALSE(m.Lookup(5, v));
    EXPECT_TRUE(RUNTIME_CLASS(CPropertyPage)->IsDerivedFrom(RUNTIME_CLASS(CDialog)));
    EXPECT_STREQ(RUNTIME_CLASS(CBitmapButton)->m_pBaseClass->m_lpszClassName, "CButton");
}

} // namespace

namespace {

// Logs mouse and help messages as they arrive at the dialog. The cursor and button handlers pass
// on to CDialog, so default processing still takes place after the logging.
class Mouse : public CDialog {
public:
    Mouse() : CDialog(100u) {}
    std::vector<std::string> log;

protected:
    afx_msg BOOL OnSetCursor(CWnd* w, UINT hit, UINT message) {
        log.push_back("cursor " + std::to_string(w->GetDlgCtrlID()) + " " + std::to_string(hit) +
                      " " + std::to_string(message));
        return CDialog::OnSetCursor(w, hit, message);
    }
    afx_msg void OnRButtonDown(UINT flags, CPoint p) {
        log.push_back("down " + std::to_string(flags) + " " + std::to_string(p.x) + "," +
                      std::to_string(p.y));
        CDialog::OnRButtonDown(flags, p);
    }
    afx_msg void OnRButtonUp(UINT flags, CPoint p) {
        log.push_back("up");
        // Default processing of the release is what asks for the context menu. Without this call
        // no "context 0" would follow "up" in the log.
        CDialog::OnRButtonUp(flags, p);
    }
    afx_msg void OnContextMenu(CWnd* w, CPoint) {
        log.push_back("context " + std::to_string(w->GetDlgCtrlID()));
    }
    afx_msg BOOL OnHelpInfo(HELPINFO* info) {
        // The second number is 1 when the handle in the help request belongs to the control with
        // the given id.
        log.push_back("help " + std::to_string(info->iCtrlId) + " " +
                      std::to_string(info->hItemHandle == GetDlgItem(info->iCtrlId)->m_hWnd));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Mouse, CDialog)
ON_WM_SETCURSOR()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_CONTEXTMENU()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

TEST_F(Fixture, TheMouseAndF1ReachTheDialogAsTheSystemRoutesThem) {
    Mouse d;
    kvmfcsim::pushUserLines({"^W HOVER 1001", "^W RCLICK 1001", "^W RCLICK 50", "^W RCLICK 0",
                             "^W HELP 1002", "^W CLOSE"});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    // The right click on edit 1001 leaves no "down" or "up" here, since the edit receives those
    // itself. For the label and the bare area the dialog is the target, hence control id 0. In
    // "down 2", the 2 is the flag for a held right button, and 512 is WM_MOUSEMOVE.
    std::vector<std::string> want = {
        "cursor 1001 1 512",                    // a control's cursor request asks its dialog
        "context 1001",                         // the edit's own release asks for its context menu
        "down 2 150,17",     "up", "context 0", // the static label lets the mouse through
        "down 2 100,60",     "up", "context 0", // the bare area
        "help 1002 1",
    };
    EXPECT_EQ(d.log, want);
}

} // namespace

namespace {

class Stubborn : public CDialog {
public:
    Stubborn() : CDialog(100u) {}
    int cancels = 0;
    // The base is not called, so a cancel request is counted but never ends the dialog.
    void OnCancel() override { ++cancels; }
};

TEST_F(Fixture, ADialogThatNobodyCanCloseFailsInsteadOfHanging) {
    Stubborn d;
    kvmfcsim::pushUserLines({"^W CLOSE"});
    EXPECT_EQ(d.DoModal(), -1);
    // One cancel comes from the scripted CLOSE, the other from the close attempted once the script
    // has run out. After that the run gives up with -1.
    EXPECT_EQ(d.cancels, 2);
    EXPECT_NE(korvsim::transcript().find("[dialog Options] *Error* nobody closes the dialog\n"),
              std::string::npos);
}

} // namespace

namespace {

class Choices : public CDialog {
public:
    Choices() : CDialog(101u) {}
    int flat = 0;
    CString shape = "round";
    // Starts at a value that no list item has, so a save is sure to show.
    int index = -2;
    int changes = 0;
    CComboBox combo;

protected:
    // The list must be filled before the base call, because that call loads the members into the
    // controls and "round" can be selected only if the item exists. Subclassing comes first to
    // give combo a window to fill.
    BOOL OnInitDialog() override {
        combo.SubclassDlgItem(1102, this);
        for (const char* t : {"Square", "Round", "Oval"})
            combo.AddString(t);
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Check(dx, 1101, flat);
        DDX_CBString(dx, 1102, shape);
        // The index is only read back. Loading it too would put -2 over the selection just made
        // from shape.
        if (dx->m_bSaveAndValidate)
            DDX_CBIndex(dx, 1102, index);
    }
    afx_msg void OnChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Choices, CDialog)
ON_CONTROL(CBN_SELCHANGE, 1102, OnChange)
END_MESSAGE_MAP()

TEST_F(Fixture, CheckBoxesAndComboBoxes) {
    // Items keep insertion order: Square 0, Round 1, Oval 2. In the second case one press checks
    // the box and selecting "oval" gives "Oval", index 2 and one change. In the third, two presses
    // cancel out and the unknown "Cube" leaves Round selected without a notification.
    struct Case {
        std::vector<const char*> lines;
        int flat;
        const char* shape;
        int index;
        int changes;
    } cases[] = {
        {{"^W PRESS 1"}, 0, "Round", 1, 0}, // loading chose the item without regard to case
        {{"^W PRESS 1101", "^W SELECT 1102 oval", "^W PRESS 1"}, 1, "Oval", 2, 1},
        {{"^W PRESS 1101", "^W PRESS 1101", "^W SELECT 1102 Cube", "^W PRESS 1"}, 0, "Round", 1, 0},
    };
    for (const auto& c : cases) {
        kvmfcsim::reset();
        for (const char* l : c.lines) {
            kvmfcsim::UserAction a;
            ASSERT_TRUE(kvmfcsim::parseUserLine(l, &a)) << l;
            kvmfcsim::pushUser(a);
        }
        Choices d;
        EXPECT_EQ(d.DoModal(), IDOK);
        EXPECT_EQ(d.flat, c.flat) << c.lines[0];
        EXPECT_EQ(d.shape, c.shape) << c.lines[0];
        EXPECT_EQ(d.index, c.index) << c.lines[0];
        EXPECT_EQ(d.changes, c.changes) << c.lines[0];
    }
    EXPECT_NE(korvsim::transcript().find("Cube is not in the list of control 1102.\n"),
              std::string::npos);
}

} // namespace
