/*
 * Drives the kds_ dialog calls with a scripted user: a test queues answer lines, makes the call
 * that consumes them, then compares the status, the transcript and the records korvsim keeps. It
 * covers the file dialog first, then dialogs loaded from files, their tiles, actions and images.
 * Simulator state is global, so the fixture resets it around each test, and dialog files are
 * written to a folder of the test's own. Actions are plain functions, so they report through
 * globals that tests or fixtures set back before use.
 */
#include "kds_dialog.h"
#include "korvsim.h"
#include "kved_res.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops answers, records and loaded files that an earlier test may have left in the
        // process.
        korvsim::reset();
        // The test's name is part of the path, so tests with different names don't share files.
        mDir = ::testing::TempDir() + "kvdlg_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string cmd = "mkdir -p '" + mDir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // Lets tests load a file by its bare name, such as "box.dcl".
        korvsim::setSearchPath({mDir});
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + mDir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        korvsim::reset();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = mDir + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement, and
        // the file is complete before its path is returned.
        std::ofstream(path) << text;
        return path;
    }
    std::string mDir;
};

// The chosen name, or "#" + what the buffer holds instead.
std::string chosen(const resbuf& rb) {
    if (rb.restype == KV_T_STR)
        return rb.resval.rstring ? rb.resval.rstring : "(null)";
    // The "type it" answer turns the string buffer into a short, so it shows here as "#1".
    if (rb.restype == KV_T_SHORT)
        return "#" + std::to_string(rb.resval.rint);
    return "?";
}

// --- The file dialog -------------------------------------------------------------------------

TEST_F(Dialogs, FileDialogAnswers) {
    const std::string existing = write("old.txt", "x");
    // An empty shown means the transcript isn't checked for that row; result counts just for
    // KV_NORM.
    struct Row {
        const char* name;
        Strings lines;
        int flags;
        int status;
        std::string result; // what the buffer holds on KV_NORM
        std::string shown;
    };
    // An extension is added when the last part of the path has none: "a.b/new" becomes
    // "a.b/new.txt", while "out.csv" stays. With flags 0 the file must exist, so "missing.txt" is
    // turned down and the dialog asks again. That row's shown text stops at the second prompt,
    // because the path after it differs from run to run.
    const Row rows[] = {
        {"a name",
         {"^F out.csv"},
         KDS_FILED_WRITE,
         KV_NORM,
         "out.csv",
         "[file dialog] Save <PART1.txt>: out.csv\n"},
        {"the extension is added",
         {"^F " + mDir + "/new"},
         KDS_FILED_WRITE,
         KV_NORM,
         mDir + "/new.txt",
         ""},
        {"a dotted folder is no extension",
         {"^F a.b/new"},
         KDS_FILED_WRITE,
         KV_NORM,
         "a.b/new.txt",
         ""},
        {"Enter takes the default",
         {""},
         KDS_FILED_WRITE,
         KV_NORM,
         "PART1.txt",
         "[file dialog] Save <PART1.txt>: PART1.txt\n"},
        {"\"^F\" alone takes the default", {"^F"}, KDS_FILED_WRITE, KV_NORM, "PART1.txt", ""},
        {"type it",
         {"^F *type*"},
         KDS_FILED_WRITE,
         KV_NORM,
         "#1",
         "[file dialog] Save <PART1.txt>: *Type it*\n"},
        {"cancel", {"^C"}, KDS_FILED_WRITE, KV_CANCEL, "", "*Cancel*\n"},
        {"host error", {"^E"}, KDS_FILED_WRITE, KV_ERROR, "", "*Error*\n"},
        {"a line that is no dialog answer",
         {"report"},
         KDS_FILED_WRITE,
         KV_ERROR,
         "",
         "*Error* not a dialog answer: report\n"},
        {"a tile press", {"^T accept"}, KDS_FILED_WRITE, KV_ERROR, "", ""},
        {"a file to read must exist",
         {"^F missing.txt", "^F " + existing},
         0,
         KV_NORM,
         existing,
         "missing.txt: file not found.\n[file dialog] Save <PART1.txt>: "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Without this, a row could match text printed by the row before it. The file dialog
        // records are kept, as the count after the loop needs them.
        korvsim::clearTranscript();
        // Answers are queued before the call, which takes them from the queue while it runs.
        for (const auto& l : r.lines)
            korvsim::pushAnswer(korvsim::Answer::fromLine(l));
        resbuf* rb = kds_newrb(KV_T_STR);
        EXPECT_EQ(kds_getfiled("Save", "PART1.txt", "txt", r.flags, rb), r.status);
        if (r.status == KV_NORM) {
            EXPECT_EQ(chosen(*rb), r.result);
        }
        if (!r.shown.empty()) {
            EXPECT_NE(korvsim::transcript().find(r.shown), std::string::npos)
                << korvsim::transcript();
        }
        // Shows that the lines were consumed, including the refused name in the last row.
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        kds_relrb(rb);
    }
    // One record per call, cancelled and failed ones included, and one only for the row that asks
    // twice.
    ASSERT_EQ(korvsim::fileDialogs().size(), std::size(rows));
    const korvsim::FileDialogRecord& rec = korvsim::fileDialogs()[0];
    EXPECT_EQ(rec.title, "Save");
    EXPECT_EQ(rec.defaultName, "PART1.txt");
    EXPECT_EQ(rec.ext, "txt");
    EXPECT_EQ(rec.flags, KDS_FILED_WRITE);
    EXPECT_EQ(rec.name, "out.csv");
    // Index 5 is the "type it" row; the records follow the order of the table, so a row put in
    // before it shifts this number.
    EXPECT_TRUE(korvsim::fileDialogs()[5].typeIt);
}

TEST_F(Dialogs, FileDialogWithoutDefaultOrBuffer) {
    // Refused for the null buffer, with no answer queued yet.
    EXPECT_EQ(kds_getfiled("Open", "", "", KDS_FILED_WRITE, nullptr), KV_ERROR);
    // OK with an empty name box does nothing.
    korvsim::pushAnswers({"", "^F notes"});
    resbuf* rb = kds_newrb(KV_T_STR);
    EXPECT_EQ(kds_getfiled("Open", "", "", KDS_FILED_WRITE, rb), KV_NORM);
    EXPECT_EQ(chosen(*rb), "notes");
    // The first prompt line ends empty and the second follows at once. With no default name the
    // "<...>" part is left out.
    EXPECT_NE(korvsim::transcript().find("[file dialog] Open: \n[file dialog] Open: notes\n"),
              std::string::npos)
        << korvsim::transcript();
    kds_relrb(rb);
}

TEST_F(Dialogs, FileDialogSeesTheCurrentResourceHandle) {
    HINSTANCE own = kvwin32sim::makeModule("own resources");
    EXPECT_NE(kvedGetKorvResourceInstance(), nullptr);
    // Set before the dialog opens: the record must hold the handle that was current during the
    // call.
    kvmfcSetResourceHandle(own);
    korvsim::pushAnswers({"^C"});
    resbuf* rb = kds_newrb(KV_T_STR);
    kds_getfiled("Open", "", "", 0, rb);
    kds_relrb(rb);
    EXPECT_EQ(korvsim::fileDialogs().back().resourceHandle, own);
    // A null set on purpose is returned as null; the reset below brings the instance back and
    // clears the handle set above.
    korvsim::setKorvResourceInstance(nullptr);
    EXPECT_EQ(kvedGetKorvResourceInstance(), nullptr);
    korvsim::reset();
    EXPECT_NE(kvedGetKorvResourceInstance(), nullptr);
    EXPECT_EQ(kvmfcGetResourceHandle(), nullptr);
}

TEST_F(Dialogs, DialogLineAtACommandLinePromptIsAHostError) {
    // Three calls take one answer each. The first two fail and still use up their lines, so the
    // third call meets "^Tea".
    korvsim::pushAnswers({"^F a.txt", "^T ok", "^Tea"});
    // One more than the longest answer, for the ending NUL.
    char out[KDS_MAX_ANSWER + 1];
    EXPECT_EQ(kds_getstring(0, "Name: ", out), KV_ERROR);
    int n = 0;
    EXPECT_EQ(kds_getint("Count: ", &n), KV_ERROR);
    // Only "^T" followed by a blank or nothing is a dialog line.
    EXPECT_EQ(kds_getstring(0, "Name: ", out), KV_NORM);
    EXPECT_STREQ(out, "^Tea");
    EXPECT_NE(korvsim::transcript().find("*Error* a dialog answer at a prompt: ^F a.txt\n"),
              std::string::npos);
}

// --- Programmable dialogs --------------------------------------------------------------------

const char* kBox = R"(// a comment
/* a comment
   over lines */
my_button : button { is_default = false; }
box : dialog {
    label = "Box: {with} \"braces\"";
    : row {
        : my_button { key = "one"; label = "One"; }
        : button { key = "two"; }
        : column { : toggle { key = "flag"; } spacer; }
    }
    ok_cancel;
}
plain : dialog { : button { key = "go"; } }
)";

// -1 means that no action ran, so tests set it back before they press anything.
int gLastStatus = -1;
void closeWith4(kds_callback_packet* p) {
    // Keeps what kds_done_dialog returned, not the 4: the dialog's status is 4 while this becomes
    // KV_NORM.
    gLastStatus = kds_done_dialog(p->dialog, 4);
}
// Leaves the dialog open and notes which tile called: 7 for "flag", 8 for another key.
void noteOnly(kds_callback_packet* p) {
    char key[64];
    kds_get_attr_string(p->tile, "key", key, sizeof key);
    gLastStatus = std::string(key) == "flag" ? 7 : 8;
}

TEST_F(Dialogs, LoadAndMake) {
    write("box.dcl", kBox);
    // The attribute lacks its semicolon; the file after it names a tile type that doesn't exist.
    write("bad.dcl", "box : dialog { : button { key = \"x\" } }");
    write("unknown.dcl", "box : dialog { : fancy_tile { key = \"x\"; } }");
    int id = -1;
    EXPECT_EQ(kds_load_dialog("none.dcl", &id), KV_ERROR);
    // A failed load must leave the caller's id alone.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(kds_load_dialog("bad.dcl", &id), KV_ERROR);
    EXPECT_EQ(kds_load_dialog("unknown.dcl", &id), KV_ERROR);
    ASSERT_EQ(kds_load_dialog("box.dcl", &id), KV_NORM);
    // Just box.dcl counts; the three failed loads leave nothing behind.
    EXPECT_EQ(korvsim::loadedDialogFiles(), 1u);

    // Starts as a bogus non-null handle, so the null check below proves that a failed call writes
    // null.
    kds_hdlg d = reinterpret_cast<kds_hdlg>(1);
    EXPECT_EQ(kds_new_dialog("my_button", id, nullptr, &d), KV_ERROR); // not a dialog
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(kds_new_dialog("box", id + 1, nullptr, &d), KV_ERROR);
    ASSERT_EQ(kds_new_dialog("box", id, nullptr, &d), KV_NORM);
    // The keys come from different places: "one" through my_button, "flag" from a column inside a
    // row, and "accept" and "cancel" from ok_cancel.
    for (const char* key : {"one", "two", "flag", "accept", "cancel"})
        EXPECT_EQ(kds_action_tile(d, key, noteOnly), KV_NORM) << key;
    EXPECT_EQ(kds_action_tile(d, "three", noteOnly), KV_ERROR);
    EXPECT_EQ(kds_done_dialog(d, 3), KV_ERROR); // not shown
    EXPECT_EQ(korvsim::openDialogs(), 1u);

    EXPECT_EQ(kds_unload_dialog(id + 1), KV_ERROR);
    EXPECT_EQ(kds_unload_dialog(id), KV_NORM);
    EXPECT_EQ(korvsim::loadedDialogFiles(), 0u);
    // A dialog made from the file stays until it is shown.
    korvsim::pushAnswers({"^C"});
    int status = -1;
    EXPECT_EQ(kds_start_dialog(d, &status), KV_NORM);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(korvsim::openDialogs(), 0u);
    // Showing a dialog to its end uses up its handle, so it can't be started again.
    EXPECT_EQ(kds_start_dialog(d, &status), KV_ERROR);
}

TEST_F(Dialogs, PressingTiles) {
    write("box.dcl", kBox);
    // lines are the answers, result is what kds_start_dialog returns, status is what it writes,
    // and pressed is the recorded key list.
    struct Row {
        const char* name;
        const char* file;
        const char* dialog;
        Strings lines;
        int result;
        int status;
        Strings pressed;
        int last; // gLastStatus afterwards
    };
    // Without an action accept closes with 1 and cancel with 0, while "two" is recorded and the
    // dialog stays open. Escape is recorded as the cancel tile, or as "" in plain, which has none.
    // An unknown key isn't recorded at all. A host error still writes status 0 over the caller's
    // -1.
    const Row rows[] = {
        {"an action closes", "box.dcl", "box", {"^T one"}, KV_NORM, 4, {"one"}, KV_NORM},
        {"a tile without action, then accept",
         "box.dcl",
         "box",
         {"^T two", "^T accept"},
         KV_NORM,
         1,
         {"two", "accept"},
         -1},
        {"Enter presses the default tile", "box.dcl", "box", {""}, KV_NORM, 1, {"accept"}, -1},
        {"the cancel tile", "box.dcl", "box", {"^T cancel"}, KV_NORM, 0, {"cancel"}, -1},
        {"Escape", "box.dcl", "box", {"^C"}, KV_NORM, 0, {"cancel"}, -1},
        {"Escape without a cancel tile", "box.dcl", "plain", {"^C"}, KV_NORM, 0, {""}, -1},
        {"an unknown tile, then Escape",
         "box.dcl",
         "box",
         {"^T three", "^C"},
         KV_NORM,
         0,
         {"cancel"},
         -1},
        {"host error", "box.dcl", "box", {"^E"}, KV_ERROR, 0, {}, -1},
        {"a line that is no dialog answer", "box.dcl", "box", {"yes"}, KV_ERROR, 0, {}, -1},
        {"the host's box: append",
         KV_BIN_DIR "/utility.dcl",
         "append_overwrite_box",
         {"^T append"},
         KV_NORM,
         4,
         {"append"},
         KV_NORM},
        {"the host's box: Enter is append",
         KV_BIN_DIR "/utility.dcl",
         "append_overwrite_box",
         {""},
         KV_NORM,
         4,
         {"append"},
         KV_NORM},
        {"the host's box: overwrite without action",
         KV_BIN_DIR "/utility.dcl",
         "append_overwrite_box",
         {"^T overwrite", "^T cancel"},
         KV_NORM,
         0,
         {"overwrite", "cancel"},
         -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::clearTranscript();
        gLastStatus = -1;
        for (const auto& l : r.lines)
            korvsim::pushAnswer(korvsim::Answer::fromLine(l));
        int id = -1;
        ASSERT_EQ(kds_load_dialog(r.file, &id), KV_NORM);
        kds_hdlg d = nullptr;
        ASSERT_EQ(kds_new_dialog(r.dialog, id, nullptr, &d), KV_NORM);
        // kds_action_tile refuses a key the dialog lacks, so the tile that gets the action depends
        // on the dialog: plain has just "go".
        const std::string first = std::string(r.dialog) == "plain" ? "go" : "one";
        if (std::string(r.dialog) == "append_overwrite_box")
            ASSERT_EQ(kds_action_tile(d, "append", closeWith4), KV_NORM);
        else
            ASSERT_EQ(kds_action_tile(d, first.c_str(), closeWith4), KV_NORM);
        // Neither result in the table is -1, so a status that isn't written shows up.
        int status = -1;
        EXPECT_EQ(kds_start_dialog(d, &status), r.result);
        EXPECT_EQ(status, r.status);
        // back() on an empty vector is undefined, so the test must stop here if nothing was
        // recorded.
        ASSERT_FALSE(korvsim::dialogs().empty());
        EXPECT_EQ(korvsim::dialogs().back().name, r.dialog);
        EXPECT_EQ(korvsim::dialogs().back().pressed, r.pressed);
        EXPECT_EQ(korvsim::dialogs().back().status, r.status);
        EXPECT_EQ(gLastStatus, r.last);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        EXPECT_EQ(korvsim::openDialogs(), 0u);
        // Each row loads its file anew, so it is unloaded here.
        EXPECT_EQ(kds_unload_dialog(id), KV_NORM);
    }
}

TEST_F(Dialogs, DefaultActionAndUnknownTileMessage) {
    write("box.dcl", kBox);
    int id = -1;
    ASSERT_EQ(kds_load_dialog("box.dcl", &id), KV_NORM);
    kds_hdlg d = nullptr;
    // noteOnly is given as the default action, for tiles without one of their own.
    ASSERT_EQ(kds_new_dialog("box", id, noteOnly, &d), KV_NORM);
    korvsim::pushAnswers({"^T flag", "^T three", "^T cancel"});
    int status = -1;
    EXPECT_EQ(kds_start_dialog(d, &status), KV_NORM);
    // The default action ran for the toggle; the cancel tile kept its own.
    EXPECT_EQ(gLastStatus, 7);
    EXPECT_EQ(status, 0);
    // The unknown key is echoed, then explained, and the dialog goes on to the next answer.
    EXPECT_NE(korvsim::transcript().find("[dialog box] flag\n[dialog box] three\nTile three is "
                                         "not in the dialog.\n[dialog box] cancel\n"),
              std::string::npos)
        << korvsim::transcript();
    // Done from outside a shown dialog is refused; so are dialogs never made.
    EXPECT_EQ(kds_done_dialog(d, 1), KV_ERROR);
    EXPECT_EQ(kds_action_tile(nullptr, "one", noteOnly), KV_ERROR);
    EXPECT_EQ(kds_start_dialog(nullptr, &status), KV_ERROR);
}

// --- The scripted user, tiles and images ----------------------------------------------------

const char* kForm = R"(form : dialog {
    label = "Form";
    : edit_box { key = "size"; value = "2.5"; width = 12; }
    : toggle { key = "flag"; value = "0"; }
    : button { key = "off"; is_enabled = false; }
    : image_button { key = "pic"; width = 30; height = 20; color = 5; }
    ok_cancel_help_errtile;
}
)";

// What actions saw: key, value and reason of each packet, and the tile handles handed.
struct Seen {
    std::vector<std::string> calls;
    // Kept past the life of the dialog on purpose, to check that stale handles are refused.
    std::vector<kds_htile> tiles;
};
Seen gSeen;

void noteCall(kds_callback_packet* p) {
    char key[64] = "";
    EXPECT_EQ(kds_get_attr_string(p->tile, "key", key, sizeof key), KV_NORM);
    // Gives "size 12.75 2 data" for a typed value with client data. For "pic", whose value is
    // empty, two blanks remain: "pic  4".
    gSeen.calls.push_back(std::string(key) + " " + p->value + " " + std::to_string(p->reason) +
                          (p->client_data ? " data" : ""));
    gSeen.tiles.push_back(p->tile);
}

int gX = 0, gY = 0;
void closeWhereItIs(kds_callback_packet* p) {
    // Closes with status 1 and stores where the dialog stood, so a test can open the next one
    // there.
    kds_done_positioned_dialog(p->dialog, 1, &gX, &gY);
}

class ScriptedUser : public Dialogs {
protected:
    void SetUp() override {
        // Must come first: it makes mDir, which write() needs, and a reset after the load would
        // drop the file.
        Dialogs::SetUp();
        write("form.dcl", kForm);
        ASSERT_EQ(kds_load_dialog("form.dcl", &mId), KV_NORM);
        // A global outlives the test, so the calls noted by an earlier one are cleared.
        gSeen = {};
    }
    // With -1 for both, the dialog opens at korvsim's default position, as the first test below
    // checks.
    kds_hdlg make(int x = -1, int y = -1) {
        kds_hdlg d = nullptr;
        EXPECT_EQ(kds_new_positioned_dialog("form", mId, nullptr, x, y, &d), KV_NORM);
        return d;
    }
    int mId = -1;
};

TEST_F(ScriptedUser, TypesPressesAndMoves) {
    kds_hdlg d = make();
    // Just its address matters: noteCall looks at whether the pointer is null.
    static int data;
    for (const char* key : {"size", "flag", "off", "pic"})
        ASSERT_EQ(kds_action_tile(d, key, noteCall), KV_NORM) << key;
    ASSERT_EQ(kds_client_data_tile(d, "size", &data), KV_NORM);
    ASSERT_EQ(kds_action_tile(d, "accept", closeWhereItIs), KV_NORM);
    // Five of the eight answers take effect. "off" is disabled, reason 9 is no accepted press and
    // "x" is no position; these three put a message in the transcript and neither reach an action
    // nor enter pressed.
    korvsim::pushAnswers({"^V size 12.75", "^T flag", "^T pic reason=4", "^T off",
                          "^T pic reason=9", "^M 40,-7", "^M x", "^T accept"});
    int status = -1;
    EXPECT_EQ(kds_start_dialog(d, &status), KV_NORM);
    EXPECT_EQ(status, 1);
    // The reason is 2 for the typed value and 1 for the press. The toggle's value went from "0" to
    // "1" before its action ran.
    EXPECT_EQ(gSeen.calls, (Strings{"size 12.75 2 data", "flag 1 1", "pic  4"}));
    EXPECT_EQ(gX, 40);
    EXPECT_EQ(gY, -7);
    const korvsim::DialogRecord& rec = korvsim::dialogs().back();
    EXPECT_EQ(rec.pressed, (Strings{"size=12.75", "flag", "pic reason=4", "move 40,-7", "accept"}));
    EXPECT_EQ(rec.openedX, korvsim::kDefaultDialogX);
    EXPECT_EQ(rec.openedY, korvsim::kDefaultDialogY);
    // The opening and closing positions are kept apart; the move changed just the latter.
    EXPECT_EQ(rec.closedX, 40);
    EXPECT_EQ(rec.closedY, -7);
    const std::string& t = korvsim::transcript();
    EXPECT_NE(t.find("Tile off is disabled.\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Not a tile press: pic reason=9\n"), std::string::npos) << t;
    EXPECT_NE(t.find("Not a screen position: x\n"), std::string::npos) << t;
    // The tiles went with the dialog: their handles are refused.
    char buf[16];
    // Guards the index below, should no action have run.
    ASSERT_FALSE(gSeen.tiles.empty());
    EXPECT_EQ(kds_get_attr_string(gSeen.tiles[0], "key", buf, sizeof buf), KV_ERROR);
    EXPECT_EQ(kds_get_attr_string(nullptr, "key", buf, sizeof buf), KV_ERROR);

    // Shown again where it was left.
    d = make(gX, gY);
    korvsim::pushAnswers({"^T accept"});
    EXPECT_EQ(kds_start_dialog(d, &status), KV_NORM);
    EXPECT_EQ(korvsim::dialogs().back().openedX, 40);
    EXPECT_EQ(korvsim::dialogs().back().openedY, -7);
}

TEST_F(ScriptedUser, TilesAndAttributes) {
    kds_hdlg d = make(10, 20);
    // Room for seven characters and the ending NUL, so "123456789" comes back as "1234567".
    char buf[8];
    EXPECT_EQ(kds_get_tile(d, "size", buf, sizeof buf), KV_NORM);
    EXPECT_STREQ(buf, "2.5");
    EXPECT_EQ(kds_set_tile(d, "size", "123456789"), KV_NORM);
    EXPECT_EQ(kds_get_tile(d, "size", buf, sizeof buf), KV_NORM);
    EXPECT_STREQ(buf, "1234567"); // cut to the buffer
    // A size of 0 has no room even for the NUL and is refused.
    EXPECT_EQ(kds_get_tile(d, "size", buf, 0), KV_ERROR);
    EXPECT_EQ(kds_get_attr(d, "pic", "color", buf, sizeof buf), KV_NORM);
    EXPECT_STREQ(buf, "5");
    // A missing attribute is no error and reads as an empty text; a missing tile, two lines on, is
    // one.
    EXPECT_EQ(kds_get_attr(d, "pic", "nothing", buf, sizeof buf), KV_NORM);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(kds_get_attr(d, "none", "color", buf, sizeof buf), KV_ERROR);
    short w = 0, h = 0;
    EXPECT_EQ(kds_dimensions_tile(d, "pic", &w, &h), KV_NORM);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    // A toggle without width gives 0, written over the 30 left from the call before.
    EXPECT_EQ(kds_dimensions_tile(d, "flag", &w, &h), KV_NORM);
    EXPECT_EQ(w, 0);
    // These four keys come from ok_cancel_help_errtile in the form.
    for (const char* key : {"accept", "cancel", "help", "error"})
        EXPECT_EQ(kds_mode_tile(d, key, 0), KV_NORM) << key;
    EXPECT_EQ(kds_mode_tile(d, "size", 5), KV_ERROR);
    // The file disables this tile. Mode 0 enables it, which is why the press of "off" below is
    // recorded, unlike in the test before.
    EXPECT_EQ(kds_mode_tile(d, "off", 0), KV_NORM); // enabled now

    EXPECT_EQ(kds_start_image(d, "size"), KV_ERROR); // not an image
    // Drawing needs a started image, and the failed start above opened none.
    EXPECT_EQ(kds_fill_image(0, 0, 1, 1, 1), KV_ERROR);
    ASSERT_EQ(kds_start_image(d, "pic"), KV_NORM);
    EXPECT_EQ(kds_fill_image(0, 0, 30, 20, 5), KV_NORM);
    EXPECT_EQ(kds_vector_image(0, 0, 0, 19, 7), KV_NORM);
    EXPECT_EQ(kds_slide_image(0, 0, 30, 20, "lib(slide)"), KV_NORM);
    EXPECT_EQ(kds_end_image(), KV_NORM);
    // The image is already ended, so a second end is refused.
    EXPECT_EQ(kds_end_image(), KV_ERROR);
    // The refused start and fill left no record.
    ASSERT_EQ(korvsim::images().size(), 1u);
    EXPECT_EQ(korvsim::images()[0].key, "pic");
    EXPECT_EQ(korvsim::images()[0].calls,
              (Strings{"fill 0,0 30,20 colour 5", "vector 0,0 0,19 colour 7",
                       "slide 0,0 30,20 lib(slide)"}));

    korvsim::pushAnswers({"^T off", "^C"});
    int status = -1;
    EXPECT_EQ(kds_start_dialog(d, &status), KV_NORM);
    EXPECT_EQ(korvsim::dialogs().back().openedX, 10);
    EXPECT_EQ(korvsim::dialogs().back().pressed, (Strings{"off", "cancel"}));
}

void endAll(kds_callback_packet*) {
    // Called from inside a running action, so the dialog being shown must end as well.
    kds_term_dialog();
}

TEST_F(ScriptedUser, TermDialogEndsEveryDialog) {
    // Made but not shown, to check that dialogs still waiting end too.
    kds_hdlg waiting = make();
    kds_hdlg d = make();
    ASSERT_EQ(kds_action_tile(d, "flag", endAll), KV_NORM);
    korvsim::pushAnswers({"^T flag"});
    int status = 0;
    EXPECT_EQ(kds_start_dialog(d, &status), KV_NORM);
    // This status tells the caller that the dialog was ended along with the others, not by a tile
    // of its own.
    EXPECT_EQ(status, KDS_DLG_ALL_DONE);
    EXPECT_EQ(korvsim::openDialogs(), 0u);
    // The handle is gone, although this dialog was not shown once.
    EXPECT_EQ(kds_start_dialog(waiting, &status), KV_ERROR);
    EXPECT_EQ(korvsim::dialogTerminations(), 1);
}

TEST_F(ScriptedUser, HelpAndFileErrors) {
    EXPECT_EQ(kds_help("brix.hlp", "Sizes", 0), KV_NORM);
    EXPECT_EQ(kds_help(nullptr, "Sizes", 0), KV_ERROR);
    // Just the first call is recorded; the one with a null file was refused.
    ASSERT_EQ(korvsim::helps().size(), 1u);
    EXPECT_EQ(korvsim::helps()[0].file, "brix.hlp");
    EXPECT_EQ(korvsim::helps()[0].topic, "Sizes");
    write("bad.dcl", "a : dialog {\n : row {\n");
    int id = 0;
    EXPECT_EQ(kds_load_dialog("bad.dcl", &id), KV_ERROR);
    EXPECT_EQ(korvsim::lastDialogFileError(), "bad.dcl, line 3: the file ends inside a tile");
    EXPECT_NE(korvsim::transcript().find("Dialog file error: bad.dcl, line 3:"), std::string::npos);
}

} // namespace
