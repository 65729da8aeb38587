/*
 * Drives the file-name field through the simulated host korvsim and checks what it stores, prints
 * and returns. A typical test sets the FILEDIA and DWGNAME variables, queues answers, chains a
 * field after a Bx_Command, calls getUserInput, and compares the prompts, dialogs and messages the
 * simulator recorded. Answers must be queued before getUserInput is called, as it consumes them
 * while it runs. The fixture gives a test its own folder for files that have to exist. Answers
 * starting with "^" stand for events, such as ^C for a cancel and ^F for a name given in the file
 * dialog.
 */
#include "bx_file_field.h"

#include "bx_command.h"
#include "bx_field_testkit.h"
#include "bx_integer_field.h"

#include "kds_dialog.h"
#include "kved_res.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bxfield::FieldTest;
using bxfield::promptTexts;
using Strings = std::vector<std::string>;

// A file field that counts the values the user gave.
class CountingFile : public Bx_File {
public:
    using Bx_File::Bx_File;
    // The field calls this after a pass has stored a name, not from setValue, so names set by a
    // test directly are not counted.
    void valueSetByUserCB() override { ++byUser; }
    int byUser = 0;
};

// Starts a test with dialogs off and a named drawing. korvsim::reset undoes these settings, so a
// test that resets has to set again what it relies on.
class FileField : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The test's name goes into the path, so tests run side by side do not share a folder.
        mDir = ::testing::TempDir() + "bxfile_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A folder left by an earlier run is removed first, as the tests count on files being
        // absent as much as present. ASSERT stops here, since nothing after it makes sense without
        // the folder.
        ASSERT_EQ(std::system(("rm -rf '" + mDir + "' && mkdir -p '" + mDir + "'").c_str()), 0);
        korvsim::setSysVarInt("FILEDIA", 0);
        korvsim::setSysVarStr("DWGNAME", "PART1.DWG");
    }
    void TearDown() override {
        // EXPECT, unlike ASSERT, lets the base class tear down even when the removal fails.
        EXPECT_EQ(std::system(("rm -rf '" + mDir + "'").c_str()), 0);
        FieldTest::TearDown();
    }
    // Makes the file and gives its path.
    std::string make(const std::string& name) {
        std::string path = mDir + "/" + name;
        // The temporary stream is closed at the end of the statement, so the byte is written out
        // and the file can be opened when the path is returned.
        std::ofstream(path) << "x";
        return path;
    }
    // The host's dialog files on the search path.
    static void hostDialogs() { korvsim::addSearchFolder(KV_BIN_DIR); }
    // The expected forms of two kinds of message: error gives what Bx_Msg::error prints, the
    // prefix of text 1 and the line end included, while hostError gives what kds_fail prints.
    static std::string error(int n) { return cat(4, 1) + cat(4, n) + "\n"; }
    static std::string hostError(int n) { return "; error: " + cat(4, n) + "\n"; }
    std::string mDir;
};

// --- Construction and value ------------------------------------------------------------------

TEST_F(FileField, DirectoryAndExtensionAreNormalised) {
    struct Row {
        const char* dir;
        const char* ext;
        const char* storedDir;
        const char* storedExt;
    };
    // Row by row: blanks go and both marks are added; marks already there are not doubled; empty
    // stays empty; a directory of blanks alone ends as no directory, without a backslash.
    const Row rows[] = {
        {" D:\\data ", " txt ", "D:\\data\\", ".txt"},
        {"D:\\out\\", ".csv", "D:\\out\\", ".csv"},
        {"", "", "", ""},
        {"   ", " .dwg", "", ".dwg"},
    };
    for (const auto& r : rows) {
        Bx_File f("File", "FILE", Bx_File::BX_NEW_FILE, r.dir, r.ext);
        EXPECT_STREQ(f.defaultDir().data(), r.storedDir) << r.dir;
        EXPECT_STREQ(f.extension().data(), r.storedExt) << r.ext;
        EXPECT_TRUE(f.value().isNull());
        EXPECT_EQ(f.appendFlag(), Bx_File::BX_OVERWRITE);
    }
}

TEST_F(FileField, SetValueRefusals) {
    const std::string existing = make("there.txt");
    Bx_File newFile("File", "FILE", Bx_File::BX_NEW_FILE, "", "txt");
    // The last literal is split because "b" is a hex digit: written in one piece, the escape would
    // take it in and give the single byte 0x1B. The control byte is refused for being in no
    // allowed class, the others for being on the forbidden list.
    for (const char* bad : {"a\"b", "a'b", "a*b", "a<b", "a>b", "a?b", "a`b", "a|b",
                            "a\x01"
                            "b"}) {
        EXPECT_EQ(newFile.setValue(bad), -2) << bad;
        EXPECT_TRUE(newFile.value().isNull()) << bad;
    }
    EXPECT_EQ(newFile.setValue("D:\\out\\my report (2).txt"), 1);
    EXPECT_STREQ(newFile.value().data(), "D:\\out\\my report (2).txt");
    EXPECT_EQ(newFile.valueIsSet(), 1);
    EXPECT_STREQ(newFile.equation().data(), "FILE = D:\\out\\my report (2).txt");
    // A double-byte character counts as one, whatever its trail byte.
    _setmbcp(932);
    // In code page 932 the byte 0x82 leads a pair, so the 0x3F after it, a "?" on its own, is
    // skipped and not refused.
    EXPECT_EQ(newFile.setValue("\x82\x3f.txt"), 1);
    // The code page is shared by the whole process, so it is set to a single-byte one for what
    // follows.
    _setmbcp(1252);

    Bx_File mustExist("File", "FILE", Bx_File::BX_EXISTING_FILE, "", "txt");
    EXPECT_EQ(mustExist.setValue((mDir + "/missing.txt").c_str()), 0);
    EXPECT_TRUE(mustExist.value().isNull());
    EXPECT_EQ(mustExist.setValue(existing.c_str()), 1);
}

// --- The command line ------------------------------------------------------------------------

TEST_F(FileField, DefaultName) {
    struct Row {
        const char* name;
        const char* drawing;
        const char* dir;
        const char* earlier; // a value set before
        const char* prompt;
    };
    // Without a directory the name is cut at its dot, "PART1.DWG" to "PART1", and gets ".txt".
    // With one, the last part is kept whole behind the directory, and "D:\out" has already gained
    // its backslash in the constructor. An unnamed drawing is recognised at the start of the
    // default, so a directory in front of it leaves the default in place.
    const Row rows[] = {
        {"no directory", "PART1.DWG", "", nullptr, "File <PART1.txt>: "},
        {"a drawing without extension", "PART1", "", nullptr, "File <PART1.txt>: "},
        // With a directory the drawing name keeps its own extension.
        {"a directory", "PART1.DWG", "D:\\out\\", nullptr, "File <D:\\out\\PART1.DWG.txt>: "},
        {"a drawing in a folder", "C:\\work\\PART1.DWG", "D:\\out", nullptr,
         "File <D:\\out\\PART1.DWG.txt>: "},
        {"an unnamed drawing", "Drawing1.dwg", "", nullptr, "File: "},
        {"an unnamed drawing in a directory", "Drawing1.dwg", "D:\\", nullptr,
         "File <D:\\Drawing1.dwg.txt>: "},
        {"an earlier value", "PART1.DWG", "", "old.txt", "File <old.txt>: "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::setSysVarInt("FILEDIA", 0);
        korvsim::setSysVarStr("DWGNAME", r.drawing);
        // A cancel ends the prompt after one question, so promptTexts holds just the prompt with
        // the default under test.
        korvsim::pushAnswers({"^C"});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_File f("File", "FILE", Bx_File::BX_NEW_FILE, r.dir, "txt");
        cmd.setNext(f);
        // setValue stores the text unchanged, which is why "old.txt" is offered in lower case.
        if (r.earlier)
            f.setValue(r.earlier);
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_CANCELLED);
        EXPECT_EQ(promptTexts(), (Strings{r.prompt}));
    }
}

TEST_F(FileField, EnterWithoutADefaultAsksAgain) {
    korvsim::setSysVarStr("DWGNAME", "Drawing1.dwg");
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_File f("File", "FILE", Bx_File::BX_NEW_FILE, "", "txt");
    cmd.setNext(f);
    // The empty answer finds no default and is followed by the same prompt again; "report" then
    // ends it with the extension added in upper case.
    korvsim::pushAnswers({"", "report"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), (Strings{"File: ", "File: "}));
    EXPECT_STREQ(f.value().data(), "report.TXT");
}

TEST_F(FileField, TypedNames) {
    struct Row {
        const char* name;
        const char* ext;
        std::vector<const char*> answers;
        int result;
        const char* stored; // null: nothing stored
        std::string shown;
    };
    // The stored names follow typedName. Without an extension, the field's is added in upper case
    // and the rest stays as typed. With the field's own extension, the whole name goes to upper
    // case, so "v1.2\Report.Txt" becomes "V1.2\REPORT.TXT". With another, the prompt is cancelled
    // and nothing is stored. The default taken by Enter passes by all this and stays "PART1.txt".
    const Row rows[] = {
        {"no extension", "txt", {"report"}, BX_FIELD_DONE, "report.TXT", "\n'report.TXT' "},
        {"the extension in another case", "txt", {"Report.TXT"}, BX_FIELD_DONE, "REPORT.TXT", ""},
        {"another extension",
         "txt",
         {"report.doc"},
         BX_FIELD_CANCELLED,
         nullptr,
         cat(4, 1) + "\".doc\": " + cat(4, 160) + "\n"},
        {"dots before the extension", "txt", {"a.b.txt"}, BX_FIELD_DONE, "A.B.TXT", ""},
        {"dots before another extension",
         "txt",
         {"a.txt.doc"},
         BX_FIELD_CANCELLED,
         nullptr,
         "\".doc\""},
        {"a dotted folder", "txt", {"my.dir\\report"}, BX_FIELD_DONE, "my.dir\\report.TXT", ""},
        {"a dotted folder, forward slash",
         "txt",
         {"my.dir/report"},
         BX_FIELD_DONE,
         "my.dir/report.TXT",
         ""},
        {"a dotted folder and the extension",
         "txt",
         {"v1.2\\Report.Txt"},
         BX_FIELD_DONE,
         "V1.2\\REPORT.TXT",
         ""},
        {"no extension of the field's own", "", {"notes.md"}, BX_FIELD_DONE, "notes.md", ""},
        {"no extension at all", "", {"notes"}, BX_FIELD_DONE, "notes", ""},
        {"Enter takes the default", "txt", {""}, BX_FIELD_DONE, "PART1.txt", "\n'PART1.txt' "},
        {"a forbidden character, then a name",
         "txt",
         {"bad|name", "good"},
         BX_FIELD_DONE,
         "good.TXT",
         "\n'bad|name.TXT' " + error(19)},
        {"cancel", "txt", {"^C"}, BX_FIELD_CANCELLED, nullptr, cat(4, 45) + "\n"},
        {"host error", "txt", {"^E"}, BX_FIELD_CANCELLED, nullptr, error(3)},
        {"\"<<\" at the first field",
         "txt",
         {"<<", "x"},
         BX_FIELD_DONE,
         "x.TXT",
         cat(4, 88) + "\n"},
        {"\">>\" with nothing to go to",
         "txt",
         {">>", "x"},
         BX_FIELD_DONE,
         "x.TXT",
         cat(4, 87) + "\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::setSysVarInt("FILEDIA", 0);
        korvsim::setSysVarStr("DWGNAME", "PART1.DWG");
        for (const char* a : r.answers)
            korvsim::pushAnswers({a});
        // BX_BIDIR_CLI makes "<<" and ">>" special; without that service the two rows that type
        // them would be handled as file names.
        Bx_Command cmd("CMD", BX_BIDIR_CLI);
        CountingFile f("File", "FILE", Bx_File::BX_NEW_FILE, "", r.ext);
        cmd.setNext(f);
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        EXPECT_STREQ(f.value().data(), r.stored ? r.stored : "");
        // One count for a stored name, even after a refused try such as "bad|name", and none when
        // the prompt is cancelled.
        EXPECT_EQ(f.byUser, r.stored ? 1 : 0);
        if (!r.shown.empty()) {
            EXPECT_TRUE(shows(r.shown)) << korvsim::transcript();
        }
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(FileField, MustExistAsksAgain) {
    // The name is made with ".TXT" because the answer "there" gets its extension in upper case,
    // and on a file system that tells case apart "there.txt" would not be found.
    const std::string there = make("there.TXT");
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_File f("File", "FILE", Bx_File::BX_EXISTING_FILE, "", "txt");
    cmd.setNext(f);
    korvsim::pushAnswers({(mDir + "/missing").c_str(), (mDir + "/there").c_str()});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_TRUE(shows("\n'" + mDir + "/missing.TXT' " + error(18))) << korvsim::transcript();
    EXPECT_EQ(korvsim::prompts().size(), 2u);
    EXPECT_EQ(f.value().data(), there);
}

TEST_F(FileField, FromLispArguments) {
    struct Row {
        const char* call;
        int type;
        int result;
        const char* stored;
        std::string shown;
    };
    // A refusal is followed by text 4: with arguments in place of a user there is nobody to ask
    // again, so the field reports that and cancels. "bad*" first becomes "bad*.TXT" and is then
    // refused for its star.
    const Row rows[] = {
        {"(FTEST \"report\")", Bx_File::BX_NEW_FILE, BX_FIELD_DONE, "report.TXT", ""},
        {"(FTEST \"bad*\")", Bx_File::BX_NEW_FILE, BX_FIELD_CANCELLED, "", error(19) + error(4)},
        {"(FTEST \"/no/such/file\")", Bx_File::BX_EXISTING_FILE, BX_FIELD_CANCELLED, "",
         error(18) + error(4)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.call);
        korvsim::reset();
        // Dialogs are for interactive input only.
        korvsim::setSysVarInt("FILEDIA", 1);
        int result = -1;
        std::string stored;
        bxfield::asLisp(r.call, [&] {
            Bx_Command::kdsBegin();
            Bx_Command cmd("CMD", BX_NO_SERVICES);
            Bx_File f("File", "FILE", static_cast<Bx_File::FileType>(r.type), "", "txt");
            cmd.setNext(f);
            result = cmd.getUserInput(0);
            stored = f.value().data();
            Bx_Command::kdsEnd();
        });
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(stored, r.stored);
        // FILEDIA is 1 here, so an empty list proves that the interactive check in
        // commandLinePrompt overrides it.
        EXPECT_TRUE(korvsim::fileDialogs().empty());
        if (!r.shown.empty()) {
            EXPECT_TRUE(shows(r.shown)) << korvsim::transcript();
        }
    }
}

TEST_F(FileField, ForwardInAReenteredField) {
    Bx_Command cmd("CMD", BX_BIDIR_CLI);
    Bx_File f("File", "FILE", Bx_File::BX_NEW_FILE, "", "txt");
    Bx_Int after("Copies", "Copies", 1, 10, 1);
    cmd.setNext(f);
    f.setNext(after);
    // The walk is a name, back from Copies, forward again, then the number. On the way back the
    // stored "report.TXT" is the default, and ">>" leaves the field without asking for a name or
    // changing it.
    korvsim::pushAnswers({"report", "<<", ">>", "3"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(
        promptTexts(),
        (Strings{"File <PART1.txt>: ", "Copies <1>: ", "File <report.TXT>: ", "Copies <1>: "}));
    EXPECT_STREQ(f.value().data(), "report.TXT");
    EXPECT_EQ(after.value(), 3);
}

// --- Existing files on the command line ------------------------------------------------------

TEST_F(FileField, ExistingNewFileIsConfirmed) {
    make("old.TXT");
    const std::string typed = mDir + "/old";
    struct Row {
        const char* name;
        std::vector<std::string> answers;
        int result;
        std::string stored;
    };
    // Cancel stores nothing, as the question comes before setValue; after "n" the name prompt runs
    // again, and "fresh.TXT", which is not there, needs no question.
    const Row rows[] = {
        {"yes", {typed, "y"}, BX_FIELD_DONE, typed + ".TXT"},
        {"Enter is yes", {typed, ""}, BX_FIELD_DONE, typed + ".TXT"},
        {"no asks again", {typed, "n", "fresh"}, BX_FIELD_DONE, "fresh.TXT"},
        {"cancel", {typed, "^C"}, BX_FIELD_CANCELLED, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::setSysVarInt("FILEDIA", 0);
        for (const auto& a : r.answers)
            korvsim::pushAnswer(korvsim::Answer::fromLine(a));
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_File f("File", "FILE", Bx_File::BX_NEW_FILE, "", "txt");
        cmd.setNext(f);
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        EXPECT_EQ(f.value().data(), r.stored);
        ASSERT_GE(korvsim::prompts().size(), 2u);
        EXPECT_EQ(korvsim::prompts()[1].prompt, cat(4, 56) + " No/<Yes>: ");
        EXPECT_TRUE(shows("\n'" + typed + ".TXT' \n" + cat(4, 56))) << korvsim::transcript();
        // The question was never registered with the command.
        EXPECT_EQ(cmd.fields().entries(), 2);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(FileField, ExistingOutputFileAppendOrOverwrite) {
    make("log.TXT");
    const std::string typed = mDir + "/log";
    struct Row {
        const char* name;
        const char* answer;
        int result;
        int append;
    };
    // Enter gives 1 because append is the question's default member. The cancel row's 0 is the
    // flag's starting value, which the question did not touch.
    const Row rows[] = {
        {"Enter appends", "", BX_FIELD_DONE, 1},
        {"overwrite", "o", BX_FIELD_DONE, 0},
        {"append", "a", BX_FIELD_DONE, 1},
        {"cancel", "^C", BX_FIELD_CANCELLED, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::setSysVarInt("FILEDIA", 0);
        korvsim::pushAnswer(korvsim::Answer::typed(typed));
        korvsim::pushAnswers({r.answer});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_File f("File", "FILE", Bx_File::BX_APPEND_OR_OVERWRITE, "", "txt");
        cmd.setNext(f);
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        EXPECT_EQ(f.appendFlag(), r.append);
        EXPECT_EQ(f.value().data(), r.result == BX_FIELD_DONE ? typed + ".TXT" : "");
        ASSERT_EQ(korvsim::prompts().size(), 2u);
        EXPECT_EQ(korvsim::prompts()[1].prompt, cat(4, 58) + " Overwrite/<Append>: ");
        EXPECT_EQ(cmd.fields().entries(), 2);
    }
}

// The question's list and members live for one question only: asking twice and the command's
// write-back walk see none of them.
TEST_F(FileField, AppendQuestionLeavesNothingBehind) {
    make("log.TXT");
    const std::string typed = mDir + "/log";
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_File f("File", "FILE", Bx_File::BX_APPEND_OR_OVERWRITE, "", "txt");
    cmd.setNext(f);
    // Counted before the first question, so a list or member left registered by either run would
    // change the number.
    const int before = cmd.fields().entries();
    korvsim::pushAnswer(korvsim::Answer::typed(typed));
    korvsim::pushAnswers({"o"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(f.appendFlag(), Bx_File::BX_OVERWRITE);
    // The stored name is the next default; it exists, so the question comes again.
    korvsim::pushAnswers({"", "a"});
    ASSERT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(f.appendFlag(), Bx_File::BX_APPEND);
    EXPECT_EQ(cmd.fields().entries(), before);
    EXPECT_TRUE(asserts().empty());
}

// --- The file dialog -------------------------------------------------------------------------

TEST_F(FileField, DialogTitlesAndFlags) {
    struct Row {
        int type;
        int title;
        int flags;
    };
    // Type 2 is not an enumerator; it falls to the last branch of dialogPass and looks like a new
    // file.
    const Row rows[] = {
        {Bx_File::BX_NEW_FILE, 171, KDS_FILED_WRITE},
        {Bx_File::BX_EXISTING_FILE, 170, 0},
        {Bx_File::BX_APPEND_OR_OVERWRITE, 172, KDS_FILED_WRITE | KDS_FILED_NO_REPLACE_ASK},
        {2, 171, KDS_FILED_WRITE},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        korvsim::reset();
        korvsim::setSysVarStr("DWGNAME", "PART1.DWG");
        korvsim::pushAnswers({"^C"});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        // An extension that starts with a dot is stored as given, so the default name shows both
        // dots, "PART1..txt", while the dialog gets "txt" with all leading dots removed.
        Bx_File f("File", "FILE", static_cast<Bx_File::FileType>(r.type), "", "..txt");
        cmd.setNext(f);
        EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_CANCELLED);
        ASSERT_EQ(korvsim::fileDialogs().size(), 1u);
        const auto& rec = korvsim::fileDialogs()[0];
        EXPECT_EQ(rec.title, cat(4, r.title));
        EXPECT_EQ(rec.flags, r.flags);
        EXPECT_EQ(rec.ext, "txt");
        EXPECT_EQ(rec.defaultName, "PART1..txt");
    }
    korvsim::reset();
    korvsim::pushAnswers({"^C"});
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_File f("File", "FILE", Bx_File::BX_NEW_FILE, "", "txt");
    f.setDialogBoxHeader("Export the bill of materials");
    cmd.setNext(f);
    cmd.getUserInput(0);
    EXPECT_EQ(korvsim::fileDialogs().at(0).title, "Export the bill of materials");
}

TEST_F(FileField, DialogScripts) {
    // Both files are needed: a name from the dialog keeps its lower-case ".txt", while "log" typed
    // on the command line becomes "log.TXT".
    const std::string log = make("log.txt");
    const std::string logUpper = make("log.TXT");
    struct Row {
        const char* name;
        int type;
        bool hostDialogs; // utility.dcl on the search path
        std::vector<std::string> answers;
        int result;
        std::string stored;
        int append;
        Strings prompts; // command-line prompts
        std::string shown;
        size_t boxes; // append-or-overwrite boxes shown
        int byUser;   // names the user gave that were stored
    };
    // In the last row the dialog first stores log.txt, which counts once in byUser. The box cannot
    // be loaded, so dialogPass sets dia and done to 0 and the name is asked on the command line.
    // That prompt still offers "PART1.txt", since the default was worked out before the first
    // pass. The typed name becomes log.TXT, exists as well, brings the keyword question, and makes
    // byUser 2.
    const Row rows[] = {
        {"a name",
         Bx_File::BX_NEW_FILE,
         true,
         {"^F " + mDir + "/new"},
         BX_FIELD_DONE,
         mDir + "/new.txt",
         0,
         {},
         "",
         0,
         1},
        {"Enter takes the default",
         Bx_File::BX_NEW_FILE,
         true,
         {""},
         BX_FIELD_DONE,
         "PART1.txt",
         0,
         {},
         "",
         0,
         1},
        {"type it",
         Bx_File::BX_NEW_FILE,
         true,
         {"^F *type*", "report"},
         BX_FIELD_DONE,
         "report.TXT",
         0,
         {"File <PART1.txt>: "},
         "",
         0,
         1},
        {"cancel",
         Bx_File::BX_NEW_FILE,
         true,
         {"^C"},
         BX_FIELD_CANCELLED,
         "",
         0,
         {},
         hostError(173),
         0,
         0},
        {"host error", Bx_File::BX_NEW_FILE, true, {"^E"}, BX_FIELD_CANCELLED, "", 0, {}, "", 0, 0},
        // A refused name is no answer: the dialog comes again.
        {"a refused name",
         Bx_File::BX_NEW_FILE,
         true,
         {"^F bad|name", "^F good"},
         BX_FIELD_DONE,
         "good.txt",
         0,
         {},
         error(19),
         0,
         1},
        {"append",
         Bx_File::BX_APPEND_OR_OVERWRITE,
         true,
         {"^F " + log, "^T append"},
         BX_FIELD_DONE,
         log,
         1,
         {},
         "[dialog append_overwrite_box] append\n",
         1,
         1},
        {"overwrite",
         Bx_File::BX_APPEND_OR_OVERWRITE,
         true,
         {"^F " + log, "^T overwrite"},
         BX_FIELD_DONE,
         log,
         0,
         {},
         "",
         1,
         1},
        {"the box's Enter appends",
         Bx_File::BX_APPEND_OR_OVERWRITE,
         true,
         {"^F " + log, ""},
         BX_FIELD_DONE,
         log,
         1,
         {},
         "",
         1,
         1},
        // The name stays stored.
        {"the box's cancel",
         Bx_File::BX_APPEND_OR_OVERWRITE,
         true,
         {"^F " + log, "^T cancel"},
         BX_FIELD_CANCELLED,
         log,
         0,
         {},
         "",
         1,
         1},
        {"Escape at the box",
         Bx_File::BX_APPEND_OR_OVERWRITE,
         true,
         {"^F " + log, "^C"},
         BX_FIELD_CANCELLED,
         log,
         0,
         {},
         "",
         1,
         1},
        {"a new output file asks nothing",
         Bx_File::BX_APPEND_OR_OVERWRITE,
         true,
         {"^F " + mDir + "/fresh.txt"},
         BX_FIELD_DONE,
         mDir + "/fresh.txt",
         0,
         {},
         "",
         0,
         1},
        // Without the host's box the name is asked again on the command line, with the question
        // as keywords.
        {"the box fails to load",
         Bx_File::BX_APPEND_OR_OVERWRITE,
         false,
         {"^F " + log, mDir + "/log", "o"},
         BX_FIELD_DONE,
         logUpper,
         0,
         {"File <PART1.txt>: ", cat(4, 58) + " Overwrite/<Append>: "},
         "; error: " + cat(4, 174) + " \"append overwrite box\"\n",
         0,
         2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        korvsim::reset();
        korvsim::setSysVarStr("DWGNAME", "PART1.DWG");
        // Adding the folder is what lets utility.dcl be found; left out, the box fails to load and
        // the fallback runs.
        if (r.hostDialogs)
            hostDialogs();
        for (const auto& a : r.answers)
            korvsim::pushAnswer(korvsim::Answer::fromLine(a));
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        CountingFile f("File", "FILE", static_cast<Bx_File::FileType>(r.type), "", "txt");
        cmd.setNext(f);
        EXPECT_EQ(cmd.getUserInput(0), r.result);
        EXPECT_EQ(f.value().data(), r.stored);
        EXPECT_EQ(f.appendFlag(), r.append);
        EXPECT_EQ(f.byUser, r.byUser);
        EXPECT_EQ(promptTexts(), r.prompts);
        if (!r.shown.empty()) {
            EXPECT_TRUE(shows(r.shown)) << korvsim::transcript();
        }
        EXPECT_EQ(korvsim::dialogs().size(), r.boxes);
        // The ways out of appendOverwriteBox have to unload the dialog file and leave no box open,
        // cancels included.
        EXPECT_EQ(korvsim::loadedDialogFiles(), 0u);
        EXPECT_EQ(korvsim::openDialogs(), 0u);
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    }
}

TEST_F(FileField, DialogRunsWithTheHostsResources) {
    HINSTANCE own = kvwin32sim::makeModule("client resources");
    for (bool hostHasResources : {true, false}) {
        korvsim::reset();
        if (!hostHasResources)
            korvsim::setKorvResourceInstance(nullptr);
        // Set after the reset, to a handle that differs from the host's, so that a missing switch
        // and a missing restore would both show.
        kvmfcSetResourceHandle(own);
        korvsim::pushAnswers({"^C"});
        Bx_Command cmd("CMD", BX_NO_SERVICES);
        Bx_File f("File", "FILE", Bx_File::BX_NEW_FILE, "", "txt");
        cmd.setNext(f);
        cmd.getUserInput(0);
        ASSERT_EQ(korvsim::fileDialogs().size(), 1u);
        EXPECT_EQ(korvsim::fileDialogs()[0].resourceHandle,
                  hostHasResources ? kvedGetKorvResourceInstance() : own);
        // Restored although the dialog was cancelled, since the handle is put back before the
        // result is looked at.
        EXPECT_EQ(kvmfcGetResourceHandle(), own);
    }
}

TEST_F(FileField, TildeOpensTheDialog) {
    Bx_Command cmd("CMD", BX_NO_SERVICES);
    Bx_File f("File", "FILE", Bx_File::BX_NEW_FILE, "", "txt");
    cmd.setNext(f);
    // FILEDIA is 0 from SetUp, so the dialog opens on the strength of "~" alone. The picked name
    // goes through setValue and not through typedName, hence "chosen.txt" in lower case.
    korvsim::pushAnswers({"~", "^F chosen"});
    EXPECT_EQ(cmd.getUserInput(0), BX_FIELD_DONE);
    EXPECT_EQ(promptTexts(), (Strings{"File <PART1.txt>: "}));
    ASSERT_EQ(korvsim::fileDialogs().size(), 1u);
    EXPECT_EQ(korvsim::fileDialogs()[0].defaultName, "PART1.txt");
    EXPECT_STREQ(f.value().data(), "chosen.txt");
}

} // namespace
