/*
 * Runs the dialogs, pages and sheet against a simulated host. The fixture writes a resource
 * library and a help file to a temporary directory and loads the library. Each scenario queues the
 * user's actions before it opens a window, because a modal call takes its input from that queue,
 * and then checks what the simulators recorded: modal results, message boxes, help requests and
 * the transcript. Holes holds the fields, and HoleWindow exchanges its controls with them.
 */
#include "bx_app_window.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_integer_field.h"
#include "bx_real_field.h"
#include "bx_text_field.h"

#include "korvsim_app.h"
#include "korvsim_dialog.h"
#include "kvmfcsim.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The ids are picked for the help rules: 101 takes the module offset, 1, 2 and 57670 have fixed
// topics, and 50 and 51 differ in the transparent flag. The second dialog is found by name instead
// of number.
const char* kLibrary = R"(KVRESLIB 1
dialog 100 "Hole pattern" 10,10,200,120
  control 1001 Edit "" 10,10,100,14
  control 1002 Edit "" 10,30,100,14
  control 1003 Edit "" 10,50,100,14
  control 1010 Button "Count <" 120,30,60,14
  control 101 Button "Extra" 120,50,60,14
  control 50 Static "label" 120,70,30,14 transparent
  control 51 Static "note" 160,70,30,14
  control 1 Button "OK" 10,90,50,14
  control 2 Button "Cancel" 70,90,50,14
  control 57670 Button "Help" 130,90,50,14
end
dialog SIZES "Sizes"
  control 1001 Edit "" 10,10,100,14
end
)";

// These must match the control ids in the library text. SizesPage uses DIAMETER too, as the id of
// its one edit control.
enum { DIAMETER = 1001, COUNT = 1002, LABEL = 1003, COUNT_BUTTON = 1010 };

// The command's fields and the field dialog that maps the controls to them.
struct Holes : Bx_AppDialog {
    Bx_Command cmd{Bx_Str("HOLES"), BX_NO_SERVICES};
    // The default has more digits than the dialog shows (12.3457), so a value saved from the
    // rounded text would differ from it.
    Bx_Real diameter{Bx_Str("Diameter"), Bx_Str("DIAMETER"),      1.0, 50.0,
                     12.3456789,         Bx_Real::BX_ZERO_REFUSED};
    Bx_Int count{Bx_Str("Number of holes"), Bx_Str("COUNT"), 1, 12, 4};
    Bx_String label{Bx_Str("Label"), Bx_Str("LABEL"), 12, Bx_Str("HOLES"), Bx_String::BX_SPACES};
    Holes() : Bx_AppDialog(Bx_Str("frl2.hlp"), Bx_Str("Holes")) {
        cmd.setNext(diameter);
        diameter.setNext(count);
        count.setNext(label);
        setFields(&cmd, &diameter, &count, &label, nullptr);
    }
    // Gives the keyword of the field behind a control, the same text as the field's second
    // constructor argument. Any other control gets an empty text.
    void fieldLabel(int controlId, Bx_Str& out) override {
        out = controlId == DIAMETER ? "DIAMETER"
              : controlId == COUNT  ? "COUNT"
              : controlId == LABEL  ? "LABEL"
                                    : "";
    }
};

// The client's dialog: the diameter at full precision, the count and label checked against
// their fields; "Count <" hands the count to the command line.
class HoleWindow : public CAppDialog {
public:
    HoleWindow(HINSTANCE module, Holes& holes) : CAppDialog(module, 100, nullptr, &holes) {}
    double diameter = 0.0;
    int count = 0;
    CString label;
    int saves = 0;

protected:
    // The count and label are fetched before the base call, because that call loads the controls
    // from the members through DoDataExchange. Fetched later, the controls would show 0 and an
    // empty label. The diameter is not fetched here: DDX_PreciseText brings its default during the
    // load.
    BOOL OnInitDialog() override {
        appDialog()->getDefaultValue(COUNT, count);
        Bx_Str text;
        appDialog()->getDefaultValue(LABEL, text);
        label = text.data();
        return CAppDialog::OnInitDialog();
    }
    // Runs in both directions. On loading it stops after filling the controls; on saving, the
    // fields are set only when no control failed, so a refused entry leaves all three fields as
    // they were. Each check directly follows the exchange of its own control, whose value it
    // tests.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_PreciseText(pDX, DIAMETER, diameter);
        DDX_Text(pDX, COUNT, count);
        DDV_BxValidate(pDX, COUNT, count);
        DDX_Text(pDX, LABEL, label);
        DDV_BxValidate(pDX, LABEL, label);
        if (!pDX->m_bSaveAndValidate || pDX->HasFailed())
            return;
        ++saves;
        appDialog()->setValue(DIAMETER, diameter);
        appDialog()->setValue(COUNT, count);
        Bx_Str text;
        // Takes the label as typed, so that "Flange%%A" keeps both percent signs on its way to the
        // field.
        text.setFromUserInput(label);
        appDialog()->setValue(LABEL, text);
    }
    // The focus pair lets the precise entry tell an edited text from an untouched one: an entry
    // whose text is the same on leaving as on entering keeps its full-precision value.
    afx_msg void OnDiameterFocus() { EditBoxSetFocus(DIAMETER, this); }
    afx_msg void OnDiameterKill() { EditBoxKillFocus(DIAMETER, this); }
    // Saves first, so that the other entries reach their fields before the window closes; if the
    // save fails, the dialog stays open. The keyword then names the field to prompt for, and the
    // end code makes getUserInput ask for it on the command line and open the dialog again.
    afx_msg void OnCount() {
        if (!UpdateData(TRUE))
            return;
        appDialog()->setSinglePrompt("COUNT");
        EndDialog(BX_SINGLE_PROMPT_END);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HoleWindow, CAppDialog)
ON_EN_SETFOCUS(DIAMETER, OnDiameterFocus)
ON_EN_KILLFOCUS(DIAMETER, OnDiameterKill)
ON_BN_CLICKED(COUNT_BUTTON, OnCount)
END_MESSAGE_MAP()

class SizesPage : public CAppPage {
public:
    SizesPage(HINSTANCE module, Bx_AppDialog* dialog) : CAppPage(module, "SIZES", 0, dialog) {}
    std::vector<std::string> log;
    CPropertySheet* sheet = nullptr;

protected:
    // Which page the sheet shows when the edit control loses the focus.
    afx_msg void OnKill() {
        // Tells whether the focus was lost before or after the page change: 0 means that the first
        // page was still active. Without a sheet it logs -1.
        log.push_back("kill on page " + std::to_string(sheet ? sheet->GetActiveIndex() : -1));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SizesPage, CAppPage)
ON_EN_KILLFOCUS(DIAMETER, OnKill)
END_MESSAGE_MAP()

class AppWindow : public bxfield::FieldTest {
protected:
    // The process id in the directory name keeps parallel runs apart. Both files and the search
    // path must be in place before the library is loaded, since it is asked for by its bare name.
    void SetUp() override {
        FieldTest::SetUp();
        kvmfcsim::reset();
        dir = ::testing::TempDir() + "bxappwin" + std::to_string(getpid());
        ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
        std::ofstream(dir + "/holes.dll") << kLibrary;
        std::ofstream(dir + "/frl2.hlp") << "help";
        korvsim::setSearchPath({dir});
        korvsim::setSysVarInt("CMDDIA", 1);
        module = CResUtil::loadResourceDLL("holes.dll");
        ASSERT_NE(module, nullptr);
    }
    // The resource handle is cleared before the library is freed, so that it does not refer to an
    // unloaded module.
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        FreeLibrary(module);
        kvmfcsim::reset();
        EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
        FieldTest::TearDown();
    }
    std::string dir;
    HINSTANCE module = nullptr;
};

// The control and topic pairs of the latest help request, or an empty list when there was none.
std::vector<std::pair<DWORD, DWORD>> lastHelpPairs() {
    const auto& h = kvwin32sim::helpRequests();
    return h.empty() ? std::vector<std::pair<DWORD, DWORD>>{} : h.back().pairs;
}

// Follows one command through two runs of the dialog. The first ends with "Count <" and the second
// with OK, so the 6 answered on the command line is replaced by the 7 typed afterwards.
TEST_F(AppWindow, TheCommandsFieldsGoThroughTheDialogAndOneToTheCommandLine) {
    Holes holes;
    HoleWindow window(module, holes);
    holes.setWindow(&window);
    // The label is refused by its length as typed (14 characters, not read as a format); the
    // count goes to the command line; 13 is out of range; then all is accepted.
    kvmfcsim::pushUserLines({"^W SET 1003 %%%%%%%%%%%%%%", "^W PRESS 1", "^W SET 1003 Flange%%A",
                             "^W PRESS 1010", "^W SET 1002 13", "^W PRESS 1", "^W SET 1002 7",
                             "^W PRESS 1"});
    korvsim::pushAnswers({"6"});
    int result = BX_FIELD_CANCELLED;
    bxfield::asCommand([&] { result = holes.cmd.getUserInput(0); });
    EXPECT_EQ(result, BX_FIELD_DONE);
    // The control showed the rounded text and was saved untouched in both runs, yet the value is
    // exactly the default.
    EXPECT_EQ(holes.diameter.value(), 12.3456789) << "saved at full precision";
    EXPECT_EQ(holes.count.value(), 7);
    EXPECT_STREQ(holes.label.value().data(), "Flange%%A");
    // The two message boxes expected below did not end a run: a refused OK keeps the same dialog
    // open.
    ASSERT_EQ(kvmfcsim::modalRuns().size(), 2u);
    EXPECT_EQ(kvmfcsim::modalRuns()[0].result, BX_SINGLE_PROMPT_END);
    EXPECT_EQ(kvmfcsim::modalRuns()[1].result, IDOK);
    const auto& boxes = kvwin32sim::messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "The text must be shorter than 13 characters.");
    EXPECT_NE(boxes[1].text.find("between"), std::string::npos) << boxes[1].text;
    EXPECT_TRUE(shows("Number of holes")) << transcript();
    EXPECT_EQ(AfxGetResourceHandle(), module) << "none was current: the module stays";
}

// Without a window, or with one that is no dialog of this library, the field dialog reports 0 and
// starts no modal run.
TEST_F(AppWindow, WindowsTheFieldDialogCannotRunCancel) {
    Holes holes;
    EXPECT_EQ(holes.doModal(), 0);
    CWnd plain;
    holes.setWindow(&plain);
    EXPECT_EQ(holes.doModal(), 0);
    EXPECT_EQ(holes.Create(), 0);
    EXPECT_TRUE(kvmfcsim::modalRuns().empty());
    // IDCANCEL is itself 2, so the last pair checks that the raw code 2 is not mistaken for the
    // mapped result 2, which stands for the single prompt.
    const int codes[][2] = {{IDOK, 1}, {BX_SINGLE_PROMPT_END, 2}, {IDCANCEL, 0}, {-1, 0}, {2, 0}};
    for (const auto& c : codes)
        EXPECT_EQ(Bx_AppDialog::mapToTabula(c[0]), c[1]) << c[0];
}

TEST_F(AppWindow, PreciseValuesLoadFocusKillSave) {
    Holes holes;
    HoleWindow window(module, holes);
    AfxSetResourceHandle(module);
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(window.diameter, 12.3456789);
    CString shown;
    window.GetDlgItemText(DIAMETER, shown);
    EXPECT_EQ(shown, "12.3457") << "shown rounded";
    // The focus is set before the text changes, so that the focus handler sees the old text to
    // compare with.
    auto edit = [&](const char* text) {
        window.GetDlgItem(DIAMETER)->SetFocus();
        if (text)
            window.SetDlgItemText(DIAMETER, text);
    };
    // Moving to another control makes the diameter lose the focus, which runs OnDiameterKill.
    auto leave = [&] { window.GetDlgItem(COUNT)->SetFocus(); };
    // Changed to something unparsable and back before leaving: the entry is kept.
    edit("abc");
    // On leaving, the text equals the one seen on entering, so it is not parsed. Parsing it would
    // have replaced 12.3456789 by 12.3457.
    window.SetDlgItemText(DIAMETER, "12.3457");
    leave();
    ASSERT_TRUE(window.UpdateData(TRUE));
    EXPECT_EQ(window.diameter, 12.3456789);
    // A changed text is read when the control loses the focus.
    edit("20");
    leave();
    ASSERT_TRUE(window.UpdateData(TRUE));
    EXPECT_EQ(window.diameter, 20.0);
    EXPECT_EQ(bxPreciseEntry(window.preciseValues(), DIAMETER).isValid(), 1);
    // An unparsable text fails the save with "Invalid input." and the focus on the control.
    edit("wide");
    leave();
    // The failed parse leaves -1.0 in the entry when the focus goes. The user is told only at the
    // save, which fails and leaves the member at its last good value, 20.0.
    EXPECT_EQ(bxPreciseEntry(window.preciseValues(), DIAMETER).value(), -1.0);
    EXPECT_FALSE(window.UpdateData(TRUE));
    ASSERT_FALSE(kvwin32sim::messageBoxes().empty());
    EXPECT_EQ(kvwin32sim::messageBoxes().back().text, "Invalid input.");
    EXPECT_EQ(GetFocus(), window.GetDlgItem(DIAMETER)->m_hWnd);
    EXPECT_EQ(window.diameter, 20.0);
    window.Destroy();
    // A control that never received a value saves 0.0.
    HoleWindow fresh(module, holes);
    // This window is never created, so the exchange has no control to read and works on the stored
    // entry alone. The 5.0 is there to show that the variable really is overwritten.
    CDataExchange dx(&fresh, TRUE);
    double v = 5.0;
    fresh.DDX_PreciseText(&dx, DIAMETER, v);
    EXPECT_EQ(v, 0.0);
    EXPECT_FALSE(dx.HasFailed());
}

// Traces the rule: 101 in QUENNET.KVX gives 5000 + 101 = 5101. The standard buttons have their
// topics even with an empty path. A longer file name such as pevo.kvx.bak, or a module name that
// is only a directory, does not count as the module.
TEST(HelpTopics, ByControlIdAndModule) {
    struct Case {
        int id;
        bool tab;
        const char* app;
        BxHelpTopic kind;
        int topic;
    };
    const Case cases[] = {
        {0, false, "pevo.kvx", BxHelpTopic::None, 0},
        {12320, false, "pevo.kvx", BxHelpTopic::None, 0},
        {300, true, "pevo.kvx", BxHelpTopic::None, 0},
        {1, false, "", BxHelpTopic::Topic, 4500},
        {2, false, "", BxHelpTopic::Topic, 4501},
        {12321, false, "", BxHelpTopic::Topic, 4502},
        {9, false, "", BxHelpTopic::Topic, 4503},
        {57670, false, "", BxHelpTopic::Topic, 4503},
        {101, false, "C:\\Korv\\QUENNET.KVX", BxHelpTopic::Topic, 5101},
        {101, false, "C:\\PROGRAM FILES\\KORV\\PEVO.KVX", BxHelpTopic::Topic, 10101},
        {101, false, "d:\\apps\\Tiru.Kvx", BxHelpTopic::Topic, 15101},
        {101, false, "orvocom.kvx", BxHelpTopic::Topic, 20101},
        {101, false, "C:\\Korv\\pevo.kvx.bak", BxHelpTopic::UnknownModule, 0},
        {101, false, "C:\\pevo.kvx\\other.kvx", BxHelpTopic::UnknownModule, 0},
        {101, false, nullptr, BxHelpTopic::UnknownModule, 0},
    };
    for (const auto& c : cases) {
        // Starts at 0 in each round, the value expected whenever no topic is found.
        int topic = 0;
        EXPECT_EQ(bxHelpTopic(c.id, c.tab, c.app, &topic), c.kind) << c.id << " " << c.app;
        EXPECT_EQ(topic, c.topic) << c.id << " " << (c.app ? c.app : "null");
    }
}

// Six right clicks give three menus: the first two come before the third hover, and control 50 has
// no help. The F1 request on 101 is the fourth recorded request. The upper-case PEVO path sets the
// offset of 10000.
TEST_F(AppWindow, TheContextMenuWaitsForTheCursorAndAPressInTheSameWindow) {
    korvsim::setAppName("C:\\PROGRAM FILES\\KORV\\PEVO.KVX");
    Holes holes;
    HoleWindow window(module, holes);
    kvmfcsim::pushUserLines({"^W RCLICK 1", "^W HOVER 1", "^W HOVER 101", "^W RCLICK 1",
                             "^W HOVER 101", "^W RCLICK 1", "^W RCLICK 101", "^W RCLICK 50",
                             "^W RCLICK 51", "^W HELP 101", "^W CLOSE"});
    EXPECT_EQ(window.DoModal(), IDCANCEL);
    const auto& h = kvwin32sim::helpRequests();
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].command, static_cast<UINT>(HELP_CONTEXTMENU));
    EXPECT_EQ(h[0].pairs, (std::vector<std::pair<DWORD, DWORD>>{{1, 4500}}));
    EXPECT_NE(h[0].file.find("frl2.hlp"), std::string::npos);
    EXPECT_EQ(h[1].pairs, (std::vector<std::pair<DWORD, DWORD>>{{101, 10101}}));
    // The transparent static is passed over to the dialog (no help); the other one has its own.
    EXPECT_EQ(h[2].pairs, (std::vector<std::pair<DWORD, DWORD>>{{51, 10051}}));
    EXPECT_EQ(h[3].command, static_cast<UINT>(HELP_CONTEXTPOPUP));
    EXPECT_EQ(h[3].data, 10101u);

    // A release without a press in the dialog shows nothing, also past the cursor count.
    kvwin32sim::resetUser();
    HoleWindow modeless(module, holes);
    AfxSetResourceHandle(module);
    ASSERT_TRUE(modeless.Create());
    EXPECT_NE(modeless.GetExStyle() & WS_EX_CONTEXTHELP, 0u);
    // Four messages, but the count stops at 3.
    for (int i = 0; i < 4; ++i)
        modeless.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(modeless.m_hWnd), 0);
    EXPECT_EQ(modeless.contextHelp().cursorCount(), 3);
    // Mouse messages carry client coordinates of the window they are sent to, here the dialog, so
    // the centre of static 51 is converted from the screen. The dialog finds the control from that
    // point.
    CRect r;
    modeless.GetDlgItem(51)->GetWindowRect(&r);
    CPoint inside((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    modeless.ScreenToClient(&inside);
    modeless.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_TRUE(kvwin32sim::helpRequests().empty());
    // The press sets the flag that the release looks for; the same release without it showed
    // nothing just before.
    modeless.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(inside.x, inside.y));
    modeless.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(lastHelpPairs(), (std::vector<std::pair<DWORD, DWORD>>{{51, 10051}}));
    // Destroying the window starts the count again.
    modeless.Destroy();
    EXPECT_EQ(modeless.contextHelp().cursorCount(), 0);
}

// Both ways out of the help call are covered: with a help file the menu is shown, and without one
// the call stops early. The button must get its id back in either case, or the next right click on
// 57670 would not find it.
TEST_F(AppWindow, TheSheetsHelpButtonAnswersAsNineAndGetsItsIdBack) {
    struct Case {
        const char* what;
        bool topicSet;
        size_t helps;
    };
    const Case cases[] = {{"with its help file", true, 2}, {"without a help file", false, 0}};
    for (const auto& c : cases) {
        // Cleared for each case, since the second expects no requests after the first has left
        // two.
        kvmfcsim::reset();
        asserts().clear();
        Holes holes;
        AfxSetResourceHandle(module);
        SizesPage page(module, &holes), second(module, &holes);
        CAppSheet sheet("Holes", nullptr, 0, &holes);
        if (c.topicSet)
            sheet.SetTopicName("frl2.hlp", "Holes");
        sheet.AddPage(&page);
        sheet.AddPage(&second);
        page.sheet = &sheet;
        int idDuring = -1;
        // Three hovers reach the cursor count. The two clicks on 57670 give the two requests, and
        // 12320, the tab control, adds none. Focusing the edit and then changing the page
        // exercises OnKillActive.
        kvmfcsim::pushUserLines({"^W HOVER 57670", "^W HOVER 1", "^W HOVER 2", "^W RCLICK 57670",
                                 "^W RCLICK 12320", "^W RCLICK 57670", "^W FOCUS 1001", "^W PAGE 1",
                                 "^W CLOSE"});
        EXPECT_EQ(sheet.DoModal(), IDCANCEL) << c.what;
        const auto& h = kvwin32sim::helpRequests();
        ASSERT_EQ(h.size(), c.helps) << c.what;
        if (c.helps) {
            EXPECT_EQ(h[0].pairs, (std::vector<std::pair<DWORD, DWORD>>{{9, 4503}})) << c.what;
            // The request records the id the button had while help was being called.
            idDuring = h[0].windowId;
            EXPECT_EQ(idDuring, 9) << c.what;
        } else {
            EXPECT_FALSE(asserts().empty()) << "a missing help file is a failed check";
        }
        // The button had its own id again afterwards: the second right click found it.
        EXPECT_EQ(transcript().find("Control 57670 is not in the dialog"), std::string::npos)
            << c.what;
        // Leaving the page made its edit control, which keeps the focus, lose it first.
        EXPECT_EQ(page.log, (std::vector<std::string>{"kill on page 0"})) << c.what;
    }
}

// The two runs add to one list: the first opens its named topic with command 0, the second has an
// empty topic and falls back to command 11.
TEST_F(AppWindow, TheHelpButtonOpensTheTopicOrTheFile) {
    Holes holes;
    HoleWindow window(module, holes);
    kvmfcsim::pushUserLines({"^W PRESS 57670", "^W CLOSE"});
    window.SetTopicName("frl2.hlp", "Hole pattern");
    window.DoModal();
    HoleWindow bare(module, holes);
    bare.SetTopicName("frl2.hlp", "");
    kvmfcsim::pushUserLines({"^W PRESS 57670", "^W CLOSE"});
    // Cleared between the runs, so that the failed check found at the end comes from the empty
    // topic.
    asserts().clear();
    bare.DoModal();
    const auto& helps = korvsim::helps();
    ASSERT_EQ(helps.size(), 2u);
    EXPECT_EQ(helps[0].topic, "Hole pattern");
    EXPECT_EQ(helps[0].command, 0);
    EXPECT_EQ(helps[1].command, 11);
    EXPECT_FALSE(asserts().empty());
}

} // namespace
