/*
 * Checks the dialog class by running real showings against a simulated host. A test queues the
 * user's input lines first, then calls doModal, which consumes them; the init and ok hooks set up
 * and read tiles while the dialog is open, and the expectations mostly follow after it has closed.
 * Table tests run one showing per row and clear what earlier rows left in the simulator. Actions
 * are plain function pointers, so what they record goes through static or global variables.
 */
#include "bx_dialog.h"

#include "bx_dialog_testkit.h"
#include "bx_util.h"

#include "kds_units.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using bxdialog::DialogTest;
using bxdialog::TestDialog;
using bxdialog::text;
using Strings = std::vector<std::string>;

class Dialog : public DialogTest {};

TEST_F(Dialog, AFileThatDoesNotLoad) {
    const std::string longName(300, 'n');
    struct Row {
        const char* name;
        std::string file;
        int cmddia;
        int status;
        Strings alerts;
    };
    // In the long row the message takes 31 bytes before the name, so 119 - 31 = 88 of the 300
    // letters are left. The row with percent signs would come out garbled if the name were used as
    // a format.
    const Row rows[] = {
        {"shown with CMDDIA 1", "none.dcl", 1, 72, {"Unable to load the dialog file none.dcl."}},
        {"silent with CMDDIA 0", "none.dcl", 0, 0, {}},
        {"a file name is no format",
         "%s%n%d.dcl",
         1,
         72,
         {"Unable to load the dialog file %s%n%d.dcl."}},
        {"a long name is cut",
         longName,
         1,
         72,
         {"Unable to load the dialog file " + longName.substr(0, 119 - 31)}},
        {"a malformed file", "bad.dcl", 1, 72, {"Unable to load the dialog file bad.dcl."}},
    };
    // The brace is left open on purpose, so the file exists but does not parse.
    write("bad.dcl", "sizes : dialog {");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The alerts are compared as a whole list, so each row starts from a fresh simulator. The
        // search path and CMDDIA must be set before the dialog is made, because its constructor
        // uses them.
        korvsim::reset();
        korvsim::setSearchPath({mDir});
        korvsim::setSysVarInt("CMDDIA", r.cmddia);
        TestDialog d(Bx_Str(r.file.c_str()), Bx_Str());
        // The silent row expects status 0 although nothing was loaded; only the 0 from doModal
        // shows it there.
        EXPECT_EQ(d.status(), r.status);
        EXPECT_EQ(korvsim::alerts(), r.alerts);
        // Nothing to show.
        EXPECT_EQ(d.doModal(), 0);
        EXPECT_TRUE(korvsim::dialogs().empty());
    }
}

TEST_F(Dialog, IntegerTiles) {
    struct Row {
        const char* text;
        int status;
        int value; // 99 when untouched
    };
    // The rows sit on both sides of the upper int limit: 2147483647 passes and 2147483648 does
    // not. "-1e10" is whole but below the range, "1e400" is beyond a double, and "1e3" shows that
    // an exponent is accepted.
    const Row rows[] = {
        {"12", 0, 12},
        {"-7", 0, -7},
        {"12.5", 3, 99},
        {"1e3", 0, 1000},
        {"abc", 3, 99},
        {"", 3, 99},
        {"2147483647", 0, 2147483647},
        {"2147483648", 3, 99},
        {"-1e10", 3, 99},
        {"1e400", 3, 99},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        TestDialog d("sizes.dcl", "");
        int status = -1, value = 99;
        d.init = [&](TestDialog& dlg) { dlg.initTile("count", nullptr, 0, r.text); };
        // The tile is read in the hook because doModal clears the handle before it returns.
        d.ok = [&](TestDialog& dlg) { status = dlg.tile("count", value); };
        korvsim::pushAnswers({"^T accept"});
        EXPECT_EQ(d.doModal(), 1);
        EXPECT_EQ(status, r.status);
        EXPECT_EQ(value, r.value);
    }
}

// Covers both ways in: a text given by the client in init and one typed by the user. Each must
// keep its percent signs, doubled ones included.
TEST_F(Dialog, TextsEnterVerbatim) {
    TestDialog d("sizes.dcl", "");
    std::string shown, typed;
    d.init = [&](TestDialog& dlg) {
        dlg.initTile("name", nullptr, 0, "100%% %s %n");
        dlg.initTile("count", nullptr, 0, 42);
        shown = text(dlg, "name");
    };
    d.ok = [&](TestDialog& dlg) { typed = text(dlg, "name"); };
    korvsim::pushAnswers({"^V name 5%% of %d", "^T accept"});
    EXPECT_EQ(d.doModal(), 1);
    EXPECT_EQ(shown, "100%% %s %n");
    EXPECT_EQ(typed, "5%% of %d");
}

TEST_F(Dialog, EndingsAndReasons) {
    struct Row {
        const char* name;
        Strings lines;
        int okAnswer;
        int code;
        int oks, cancels;
    };
    // In the row where onOk answers 0, accept counts one onOk call and leaves the dialog open; the
    // cancel line then closes it with 0 and counts one onCancel call. The rows with reason=4 close
    // without either call.
    const Row rows[] = {
        {"accept", {"^T accept"}, 1, 1, 1, 0},
        {"Enter is accept", {""}, 1, 1, 1, 0},
        {"a double click closes without asking", {"^T accept reason=4"}, 0, 1, 0, 0},
        {"onOk keeps it open", {"^T accept", "^T cancel"}, 0, 0, 1, 1},
        {"Escape", {"^C"}, 1, 0, 0, 1},
        {"cancel with another reason closes without onCancel", {"^T cancel reason=4"}, 1, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A line left over from one row would otherwise be taken as input by the next.
        korvsim::clearAnswers();
        TestDialog d("sizes.dcl", "");
        d.okAnswer = r.okAnswer;
        for (const auto& l : r.lines)
            korvsim::pushAnswer(korvsim::Answer::fromLine(l));
        EXPECT_EQ(d.doModal(), r.code);
        EXPECT_EQ(d.oks, r.oks);
        EXPECT_EQ(d.cancels, r.cancels);
        // An empty queue shows that the dialog stayed open up to its last line.
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(Dialog, HelpSpec) {
    struct Row {
        const char* spec;
        int asked;    // onHelp calls
        Strings help; // file and topic shown
    };
    // The spec without a blank still reaches onHelp but shows nothing. The empty spec does not
    // reach it, because the help tile gets no action.
    const Row rows[] = {
        {"brix.hlp Sizes of holes", 1, {"brix.hlp", "Sizes of holes"}},
        {"brix.hlp", 1, {}},
        {"", 0, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.spec);
        korvsim::reset();
        korvsim::setSearchPath({mDir});
        TestDialog d("sizes.dcl", r.spec);
        // The second help line has another reason and must not count, so one call is the most a
        // row expects.
        korvsim::pushAnswers({"^T help", "^T help reason=4", "^T accept"});
        EXPECT_EQ(d.doModal(), 1);
        EXPECT_EQ(d.helps, r.asked);
        Strings help;
        for (const auto& h : korvsim::helps()) {
            help.push_back(h.file);
            help.push_back(h.topic);
        }
        EXPECT_EQ(help, r.help);
    }
}

TEST_F(Dialog, PreciseTiles) {
    const double value = 1.23456789;
    const double angle = std::atan(1.0) / 3.0; // 15 degrees
    struct Row {
        const char* name;
        Strings lines;
        int status;
        double width;
    };
    // A width of -1.0 is the starting value, left in place when the read fails. The last row goes
    // through an unreadable text first and shows that the tile recovers with the next good one.
    const Row rows[] = {
        {"read back unrounded", {}, 0, value},
        {"an edit is read as typed", {"^V width 2.5"}, 0, 2.5},
        {"an edit that does not read", {"^V width abc"}, 3, -1.0},
        {"an edit back and forth", {"^V width x", "^V width 7"}, 0, 7.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::clearAnswers();
        TestDialog d("sizes.dcl", "");
        std::string shown;
        int userCalls = 0;
        // The action passed to initTile cannot capture, so it reaches this row's counter through a
        // static pointer, set anew for each row.
        static int* calls;
        calls = &userCalls;
        int status = -1;
        double width = -1.0, readAngle = -1.0, fromText = -1.0;
        d.init = [&](TestDialog& dlg) {
            dlg.initTile(
                "width", [](kds_callback_packet*) { ++*calls; }, 0, value, 0);
            dlg.initTile("angle", nullptr, 0, angle, 1);
            // Picks the overload with a text and an angle flag, which makes a precise record out
            // of "12.5".
            dlg.initTile("name", nullptr, 0, "12.5", 0);
            shown = text(dlg, "width");
        };
        d.ok = [&](TestDialog& dlg) {
            status = dlg.tile("width", width, 0);
            EXPECT_EQ(dlg.tile("angle", readAngle, 1), 0);
            EXPECT_EQ(dlg.tile("name", fromText, 0), 0);
        };
        for (const auto& l : r.lines)
            korvsim::pushAnswer(korvsim::Answer::fromLine(l));
        korvsim::pushAnswers({"^T accept"});
        EXPECT_EQ(d.doModal(), 1);
        // The tile shows four decimals while the value read back is compared exactly, so it cannot
        // have come from the text.
        EXPECT_EQ(shown, "1.2346");
        EXPECT_EQ(status, r.status);
        EXPECT_EQ(width, r.width);
        EXPECT_EQ(readAngle, angle);
        // A precise tile set up with a text keeps the text's value.
        EXPECT_EQ(fromText, 12.5);
        // The client's action runs once for each edit, also for one that does not read as a
        // number.
        EXPECT_EQ(userCalls, static_cast<int>(r.lines.size()));
    }
}

TEST_F(Dialog, ATileWithoutAPreciseRecord) {
    TestDialog d("sizes.dcl", "");
    int status = -1;
    double v = -1.0;
    // Without an angle flag this is the plain text overload, which keeps no precise record. The
    // text "3" does read as a number, so the failure below comes from the missing record.
    d.init = [&](TestDialog& dlg) { dlg.initTile("width", nullptr, 0, "3"); };
    d.ok = [&](TestDialog& dlg) {
        status = dlg.tile("width", v, 0);
        dlg.syncPreciseDouble("width", 2.0);
    };
    korvsim::pushAnswers({"^T accept"});
    EXPECT_EQ(d.doModal(), 1);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(v, -1.0);
    // One assertion comes from tile() and one from syncPreciseDouble.
    EXPECT_EQ(asserts().size(), 2u);
}

TEST_F(Dialog, ShownAgainWhereTheUserLeftIt) {
    TestDialog d("sizes.dcl", "");
    // Three showings share this queue: moved and accepted, moved and cancelled, then closed with
    // Enter. The second shows that cancelling keeps the place too, and the move to 0,0 that zero
    // counts as a real place.
    korvsim::pushAnswers({"^M 40,50", "^T accept", "^M 0,0", "^C", ""});
    EXPECT_EQ(d.doModal(), 1);
    EXPECT_EQ(d.doModal(), 0);
    EXPECT_EQ(d.doModal(), 1);
    const auto& shown = korvsim::dialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].openedX, korvsim::kDefaultDialogX);
    EXPECT_EQ(shown[0].openedY, korvsim::kDefaultDialogY);
    EXPECT_EQ(shown[1].openedX, 40);
    EXPECT_EQ(shown[1].openedY, 50);
    EXPECT_EQ(shown[2].openedX, 0);
    EXPECT_EQ(shown[2].openedY, 0);
    // The file is loaded by the constructor, not by each showing.
    EXPECT_EQ(korvsim::loadedDialogFiles(), 1u);
}

TEST_F(Dialog, TermDialogEndsIt) {
    TestDialog d("sizes.dcl", "");
    d.init = [](TestDialog& dlg) {
        dlg.initTile(
            "pick", [](kds_callback_packet*) { Bx_Dialog::termDialog(); }, 0, nullptr);
    };
    korvsim::pushAnswers({"^T pick"});
    // The closing code is the host's own for a terminated dialog, neither the 1 of accept nor the
    // 0 of cancel.
    EXPECT_EQ(d.doModal(), KDS_DLG_ALL_DONE);
    EXPECT_EQ(korvsim::dialogTerminations(), 1);
}

// --- Image buttons ---------------------------------------------------------------------------

Strings gStates; // what the state callbacks saw: key value reason

// Fit only as the action of a slide's state: it reads the tile field as a PreciseValue, which
// holds only for packets with reason 0.
void noteState(kds_callback_packet* p) {
    const auto* set = reinterpret_cast<const Bx_Dialog::PreciseValue*>(p->tile);
    gStates.push_back(std::string(set->key) + " " + p->value + " " + std::to_string(p->reason));
    // The packet carries no tile of the dialog.
    char buf[8];
    EXPECT_EQ(kds_get_attr_string(p->tile, "key", buf, sizeof buf), KV_ERROR);
}

TEST_F(Dialog, ImageButtonCyclesThroughItsSlides) {
    gStates.clear();
    // With two decimals, 0.5 radians is 28.6479 degrees and shows as 28.65.
    korvsim::setSysVarInt("AUPREC", 2);
    TestDialog d("sizes.dcl", "");
    double angle = -1.0, width = -1.0;
    std::string angleText;
    d.registerImage("lib(open)", "name", noteState, "Open", "angle", noteState, "BX_RADIANS_0.5",
                    "width", noteState, "3.25", nullptr);
    d.registerImage("lib(shut)", "name", noteState, "Shut %s", nullptr);
    d.registerImage("lib(open)", "name", noteState, "Again", nullptr); // kept as it was
    d.registerImage(nullptr, "name", noteState, "None", nullptr);
    d.init = [&](TestDialog& dlg) {
        dlg.initTile("pic", Bx_Dialog::imageButtonCB, 0, nullptr);
        dlg.initTile("angle", nullptr, 0, 0.0, 1);
        dlg.initTile("width", nullptr, 0, 1.0, 0);
        // Drawing the second slide moves the index to 1, so the first pick wraps round to slide 0.
        dlg.updateImage("pic", "lib(shut)");
    };
    // Runs after the tiles are set, when slideIndex() already gives the new slide.
    d.updated = [](TestDialog& dlg) {
        dlg.updateImage("pic", dlg.slideIndex() ? "lib(shut)" : "lib(open)");
    };
    d.ok = [&](TestDialog& dlg) {
        dlg.tile("angle", angle, 1);
        angleText = text(dlg, "angle");
        dlg.tile("width", width, 0);
        dlg.drawImageBorder("pic", 7);
        dlg.updateImage("pic", static_cast<short>(2));
    };
    korvsim::pushAnswers({"^T pic", "^T pic", "^T accept"});
    EXPECT_EQ(d.doModal(), 1);
    // From the second slide (shown first) to the first and back.
    // The radians state goes to the precise tile's own action instead of its callback.
    EXPECT_EQ(gStates, (Strings{"name Open 0", "width 3.25 0", "name Shut %s 0"}));
    EXPECT_EQ(angleText, "28.65");
    EXPECT_EQ(d.updates, 2);
    EXPECT_EQ(d.slideIndex(), 1);
    EXPECT_EQ(angle, 0.5);
    // The precise tile holds what the slide's state showed.
    EXPECT_EQ(width, 3.25);
    // Puts the calls of all images in one list, so that the order across images is checked as
    // well.
    Strings calls;
    for (const auto& img : korvsim::images())
        for (const auto& c : img.calls)
            calls.push_back(c);
    // The first three pairs are the drawing in init and the two redraws after the picks, with
    // colour 3 taken from the tile's attribute. The four border lines and the fill with colour 2
    // come from the ok hook.
    EXPECT_EQ(calls, (Strings{"fill 0,0 40,30 colour 3", "slide 0,0 40,30 lib(shut)",
                              "fill 0,0 40,30 colour 3", "slide 0,0 40,30 lib(open)",
                              "fill 0,0 40,30 colour 3", "slide 0,0 40,30 lib(shut)",
                              "vector 0,0 0,29 colour 7", "vector 0,29 39,29 colour 7",
                              "vector 39,29 39,0 colour 7", "vector 39,0 0,0 colour 7",
                              "fill 0,0 40,30 colour 2"}));
}

TEST_F(Dialog, NoImageIsDrawnWhileTheButtonSetsTiles) {
    gStates.clear();
    TestDialog d("sizes.dcl", "");
    // The state's action cannot capture the dialog, so it finds it through this static pointer.
    static TestDialog* self;
    self = &d;
    d.registerImage(
        "one", "name", [](kds_callback_packet*) { self->updateImage("pic", "one"); }, "x", nullptr);
    d.init = [](TestDialog& dlg) { dlg.initTile("pic", Bx_Dialog::imageButtonCB, 0, nullptr); };
    korvsim::pushAnswers({"^T pic", "^T accept"});
    EXPECT_EQ(d.doModal(), 1);
    // The action did ask for a drawing, but while the button was setting tiles, so none may
    // appear; update() still runs once afterwards.
    EXPECT_TRUE(korvsim::images().empty());
    EXPECT_EQ(d.updates, 1);
}

TEST_F(Dialog, AnUnreadableRadiansStateIsSkipped) {
    gStates.clear();
    TestDialog d("sizes.dcl", "");
    // The bad angle comes first, so the second state proves that the loop goes on after skipping
    // one.
    d.registerImage("one", "angle", noteState, "BX_RADIANS_abc", "name", noteState, "ok", nullptr);
    d.init = [](TestDialog& dlg) { dlg.initTile("pic", Bx_Dialog::imageButtonCB, 0, nullptr); };
    korvsim::pushAnswers({"^T pic", "^T accept"});
    EXPECT_EQ(d.doModal(), 1);
    EXPECT_EQ(gStates, Strings{"name ok 0"});
    // The skipped state reports one assertion and never reaches noteState.
    EXPECT_EQ(asserts().size(), 1u);
}

} // namespace
