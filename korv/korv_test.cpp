// Runs the host program on small scripts and reads what it printed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The outcome of one run: standard output and standard error mixed in out, and the exit status, or
// -1 when the program could not be started or did not exit normally.
struct KorvRun {
    std::string out;
    int status;
};

// Writes the script to a file of its own and runs the host on it in a new process, so no test sees
// the drawing, modules or variables of another. The process id and the counter keep names apart
// between test processes and between runs in one process. The args go before the script path.
KorvRun korv(const std::string& script, const std::string& args = "") {
    static int seq = 0;
    std::string path = ::testing::TempDir() + "/korv_test_" + std::to_string(getpid()) + "_" +
                       std::to_string(seq++) + ".korv";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the host reads it.
    std::ofstream(path) << script;
    std::string cmd = std::string(KV_BIN_DIR) + "/korv " + args + " " + path + " 2>&1";
    KorvRun r{{}, -1};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    // Reads until the host closes its end, so output longer than the buffer is kept whole.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int st = pclose(p);
    // WEXITSTATUS has a meaning only after a normal exit; -1 matches none of the statuses the
    // tests expect.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The script has no unload line, yet the unload report is expected: the end of the script unloads
// the module. Message 2 goes with that unloading and so comes last, after 1 and 3.
TEST(Korv, ModuleMessagesInOrder) {
    KorvRun r = korv("load korv_testmod_record\n");
    EXPECT_EQ(r.status, 0) << r.out;
    size_t m1 = r.out.find("testmod message 1");
    size_t m3 = r.out.find("testmod message 3");
    size_t m2 = r.out.find("testmod message 2");
    // These must be ASSERTs: npos is the largest size_t, so a missing message could pass the
    // comparisons below.
    ASSERT_NE(m1, std::string::npos) << r.out;
    ASSERT_NE(m3, std::string::npos) << r.out;
    ASSERT_NE(m2, std::string::npos) << r.out;
    EXPECT_LT(m1, m3);
    EXPECT_LT(m3, m2);
    EXPECT_NE(r.out.find("Unloaded module korv_testmod_record."), std::string::npos);
}

// While HELLO waits at its prompt it takes the script lines as answers. "xyz" is refused and the
// prompt comes back for 42; after that, lines are commands again. The refused answer does not
// spoil the exit status, which stays 0.
TEST(Korv, CommandsReadTheFollowingLines) {
    KorvRun r =
        korv("load korv_testmod_record\nHELLO\nxyz\n42\nsetvar PICKBOX 7\ngetvar pickbox\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Command: HELLO\nNumber: xyz\nRequires an integer value.\nNumber: 42\n"
                         "got 42\n"),
              std::string::npos)
        << r.out;
    // The variable is set in upper case and read in lower case; the reply repeats the name as
    // typed in the getvar line.
    EXPECT_NE(r.out.find("pickbox = 7"), std::string::npos) << r.out;
}

TEST(Korv, LispCallPrintsItsResult) {
    KorvRun r = korv("load korv_testmod_record\n(hello 1 2)\n5\n");
    EXPECT_EQ(r.status, 0) << r.out;
    // "got 5" is printed by the function while it runs; the 5 on the next line is the result of
    // the call.
    EXPECT_NE(r.out.find("got 5\n5\n"), std::string::npos) << r.out;
}

TEST(Korv, CancelEndsTheCommandAndTheScriptEndCancelsToo) {
    KorvRun r = korv("load korv_testmod_record\nHELLO\n^C\nHELLO\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Number: *Cancel*\nrc -5002"), std::string::npos) << r.out;
    // The second HELLO finds no more lines: cancelled, not waiting, and said so.
    size_t first = r.out.find("rc -5002");
    // Starting one past the first match makes this find the second HELLO's code, not the same one
    // again.
    size_t second = r.out.find("rc -5002", first + 1);
    ASSERT_NE(second, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("** line 4: the script ended while the prompt \"Number:\" waited; it is "
                         "cancelled",
                         second),
              std::string::npos)
        << r.out;
}

// Each answer here is refused with an error and ends the command with rc -5001, unlike a cancel,
// which gives -5002, and unlike "xyz" above, which is asked for again.
TEST(Korv, RefusedAnswerLinesMakeTheExitStatusOne) {
    struct Case {
        const char* answer;
        const char* message;
    } cases[] = {
        {"^P nosuch 1,2", "*Error* no entity nosuch"},
        {"^S", "*Error* a selection reads"},
        {"^D 1,2", "*Error* a drag reads"},
        {"^D nan,1 |", "*Error* bad drag position nan,1"},
        {"^F name.txt", "*Error* a dialog answer at a prompt: ^F name.txt"},
        {"^T accept", "*Error* a dialog answer at a prompt: ^T accept"},
    };
    // Each case gets a run of its own, so its exit status of 1 comes from that one answer.
    for (const auto& c : cases) {
        KorvRun r = korv(std::string("load korv_testmod_record\nHELLO\n") + c.answer + "\n");
        EXPECT_EQ(r.status, 1) << c.answer << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.answer << r.out;
        EXPECT_NE(r.out.find("rc -5001"), std::string::npos) << c.answer << r.out;
    }
    // A NUL byte is refused, not cut: neither as an answer nor as a line of its own.
    static const char kNul[] = "load korv_testmod_record\nHELLO\n4\0002\nHEL\0LO\n";
    // The length is passed because a string built from the pointer alone would stop at the first
    // NUL; the -1 drops just the closing one. In the literal, \000 uses up its three octal digits,
    // so the answer is the bytes 4, NUL and 2.
    KorvRun r = korv(std::string(kNul, sizeof kNul - 1));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("*Error* a NUL byte inside the answer"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("line 4: a NUL byte inside the line"), std::string::npos) << r.out;
    // Had the answer been cut at the NUL, HELLO would have taken a plain 4.
    EXPECT_EQ(r.out.find("got 4"), std::string::npos) << r.out;
}

TEST(Korv, ModuleLoadsTheHostRefuses) {
    // Initialisation answers 3: unloaded again, its command gone.
    KorvRun r = korv("load korv_testmod_failinit\nFAILCMD\n");
    // Message 2 is expected directly after message 1 and before the failure report, so the module
    // is told to go before the host says why.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("failmod message 1\nfailmod message 2\n** line 1: load failed: module "
                         "'korv_testmod_failinit' failed to initialise (answer 3)"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("unknown command \"FAILCMD\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("failmod command ran"), std::string::npos) << r.out;

    // A module another loaded module links against stays.
    r = korv("load korv_testmod_record\nload korv_testmod_needs\nunload korv_testmod_record\n"
             "NEEDS\n");
    // The refused unload sets the status to 1, but both modules stay usable, as the NEEDS command
    // shows.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("unload failed: module 'korv_testmod_record' is needed by the loaded "
                         "module 'korv_testmod_needs'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("needs 7"), std::string::npos) << r.out;
    // At the end of the script the dependent module goes first, then the one it links against.
    EXPECT_NE(r.out.find("Unloaded module korv_testmod_needs.\ntestmod message 2\nUnloaded module "
                         "korv_testmod_record."),
              std::string::npos)
        << r.out;

    // A second copy under another name finds its command group taken; the first keeps it.
    std::string copy =
        ::testing::TempDir() + "/korv_testmod_copy_" + std::to_string(getpid()) + ".so";
    {
        // The enclosing braces close both streams, so the copy is complete on disk before the host
        // loads it.
        std::ifstream from(std::string(KV_BIN_DIR) + "/korv_testmod_record.so", std::ios::binary);
        std::ofstream to(copy, std::ios::binary);
        to << from.rdbuf();
    }
    r = korv("load korv_testmod_record\nload " + copy + "\nHELLO\n5\n");
    std::remove(copy.c_str());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("command group TESTMOD already exists"), std::string::npos) << r.out;
    // HELLO still answers after the second load failed, so the first module's commands were left
    // alone.
    EXPECT_NE(r.out.find("got 5"), std::string::npos) << r.out;
}

// Each case checks two things: the message a user sees and the status 1 a calling program sees.
// The case with an empty script gets its failure from the command line, through -m.
TEST(Korv, ClearErrorsAndExitStatus) {
    struct Case {
        const char* script;
        const char* args;
        const char* message;
    } cases[] = {
        {"load nosuchmodule\n", "", "module 'nosuchmodule' not found"},
        {"load korv_testmod_noentry\n", "", "has no kvrxEntryPoint"},
        {"", "-m nosuchmodule", "module 'nosuchmodule' not found"},
        {"NOSUCHCOMMAND\n", "", "unknown command \"NOSUCHCOMMAND\""},
        {"(nosuch 1)\n", "", "no function named \"nosuch\""},
        {"(hello \"x)\n", "", "bad LISP call: unterminated string"},
        {"setvar NOSUCHVAR 1\n", "", "Unknown variable name"},
        {"setvar AUNITS x\n", "", "Requires an integer"},
        {"setvar AUNITS 99\n", "", "setvar AUNITS: Requires an integer between 0 and 4."},
        {"setvar LASTPOINT nan,0\n", "", "Requires a point"},
        {"setvar CMDACTIVE 1\n", "", "read only"},
        {"getvar NOSUCHVAR\n", "", "unknown variable name"},
        {"unload brix\n", "", "module 'brix' is not loaded"},
    };
    // The two setvar AUNITS cases fail differently: x is no integer at all, while 99 is one
    // outside the range 0 to 4.
    for (const auto& c : cases) {
        KorvRun r = korv(c.script, c.args);
        EXPECT_EQ(r.status, 1) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << r.out;
    }
}

// The handles in the expected text are hexadecimal and depend on what was made before, so adding
// or moving a make line shifts the later ones. Four handles lie between POLYLINE 25 and LWPOLYLINE
// 2A, one more than its three vertices; three lie between POLYLINE 2B and ARC 2F, one more than
// its two.
TEST(Korv, MakeLinesBuildTheDrawing) {
    KorvRun r = korv("make layer Walls\n"
                     "make line 0,0 10,0 layer=Walls color=1\n"
                     "make block B 1,0\n"
                     "make circle 0,0,0 2 in=B\n"
                     "make insert B 5,5 scale=2 rotation=90\n"
                     "make pline 0,0 10,0/0.5 10,10 closed type=cubic\n"
                     "make lwpline 0,0 1,1\n"
                     "make 3dpoly 0,0,0 1,1,1\n"
                     "make arc 0,0 5 0 90\n"
                     "make point 1,2,3\n");
    EXPECT_EQ(r.status, 0) << r.out;
    const char* made[] = {"Made layer Walls.",   "Made LINE 21.",     "Made block B.",
                          "Made CIRCLE 23.",     "Made INSERT 24.",   "Made POLYLINE 25.",
                          "Made LWPOLYLINE 2A.", "Made POLYLINE 2B.", "Made ARC 2F.",
                          "Made POINT 30."};
    // Each search starts where the last match began, so the reports must come in the order of the
    // lines. After a miss the position stays put and the remaining reports are still checked.
    size_t at = 0;
    for (const char* m : made) {
        size_t found = r.out.find(m, at);
        EXPECT_NE(found, std::string::npos) << m << "\n" << r.out;
        at = found == std::string::npos ? at : found;
    }
}

// In cases of several lines the earlier ones only set the scene, such as the blocks of a cycle,
// and the last one is to be refused. The expected texts may be just the start of a message.
// Several follow the order of checks in makeFromLine: "block a=b" fails as an option before its
// name is looked at.
TEST(Korv, BadMakeLinesSayWhy) {
    struct Case {
        // A std::string, unlike the message, because the layer name of 256 letters, one over the
        // limit, is built at run time.
        std::string line;
        const char* message;
    } cases[] = {
        {"make\n", "make needs what to make"},
        {"make frob 1\n", "cannot make \"FROB\""},
        {"make line 0,0\n", "usage: make line x,y[,z] x,y[,z]"},
        {"make line 0,0 1,x\n", "usage: make line"},
        {"make circle 0,0 -2\n", "usage: make circle x,y[,z] radius"},
        {"make pline 0,0\n", "a polyline needs at least two vertices"},
        {"make pline 0,0 1,1/b\n", "usage: make pline"},
        {"make pline 0,0 1,1 type=round\n", "2-D polyline types are fit, quad and cubic"},
        {"make line 0,0 1,1 layer=Nope\n", "no layer Nope"},
        {"make line 0,0 1,1 color=300\n", "bad option color=300"},
        {"make insert NOPE 0,0\n", "no block NOPE"},
        {"make spline 0,0,0 1,1,1\n", "a spline needs more control points than its degree"},
        {"make ellipse 0,0 2,0 1.5\n", "the drawing refused the entity"},
        {"make block B\nmake insert B 0,0 in=B\n", "block B cannot insert itself"},
        {"make block A\nmake block B\nmake insert B 0,0 in=A\nmake insert A 0,0 in=B\n",
         "inserting A into B closes a cycle of blocks"},
        {"make block A\nmake block B\nmake block C\nmake insert B 0,0 in=A\n"
         "make insert C 0,0 in=B\nmake insert A 0,0 in=C\n",
         "inserting A into C closes a cycle of blocks"},
        {"make layer 0 frozen\n", "cannot freeze the current layer 0"},
        {"make layer a<b\n", "bad layer name a<b"},
        {"make block a*b\n", "bad block name a*b"},
        {"make block a>b\n", "bad block name a>b"},
        {"make layer a|b\n", "bad layer name a|b"},
        {"make block a=b\n", "bad option a=b"},
        {"make layer " + std::string(256, 'L') + "\n", "bad layer name"},
        {"make point 0,0 in=x?y\n", "bad block name x?y"},
        {"make line 0,0 1,1 closed\n", "LINE takes no option CLOSED"},
        {"make circle 0,0 1 degree=3\n", "CIRCLE takes no option DEGREE"},
        {"make layer L color=1\n", "LAYER takes no option COLOR"},
        {"make block B layer=0\n", "BLOCK takes no option LAYER"},
        {"make lwpline 0,0 1,1 type=fit\n", "LWPLINE takes no option TYPE"},
        {"make point 0,0 frozen\n", "POINT takes no option FROZEN"},
        {"make line 0,0 1,1 color=1 color=2\n", "option COLOR given twice"},
        {"make spline 1,1 1,1 1,1 1,1\n",
         "the control points of a spline must not all be the same"},
        {"make ray 0,0 0,0\n", "the direction has no length"},
        {"make xline 0,0 0,0,0\n", "the direction has no length"},
        {"make line 0,0 1e400,0\n", "usage: make line"},
        {"make line 0,0 0x10,0\n", "usage: make line"},
        {"make line 0,0,0,0 1,1\n", "usage: make line"},
        {"make block B\nmake block B\n", "block B exists"},
    };
    for (const auto& c : cases) {
        KorvRun r = korv(c.line);
        EXPECT_EQ(r.status, 1) << c.line << r.out;
        // The "make: " in front ties the reason to the make command, so the same words printed
        // elsewhere do not count.
        EXPECT_NE(r.out.find(std::string("make: ") + c.message), std::string::npos)
            << c.line << r.out;
    }
}

// While the dialog is open it takes the ^W lines; after it closes, the next line answers the
// Number prompt. The first MFCDLG ends with 1 and the text that was set; the second ends with -1
// and the starting text, because a setvar line is no dialog answer. That line is used up by the
// dialog, so 4 reaches the prompt.
TEST(Korv, LibraryDialogsReadTheirUserFromTheScript) {
    KorvRun r = korv("load korv_testmod_mfc\nMFCDLG\n^W SET 1001 hello there\n^W PRESS 1\n5\n"
                     "MFCDLG\nsetvar PICKBOX 3\n4\n^W CLOSE\n");
    EXPECT_NE(r.out.find("Command: MFCDLG\n[dialog Test] SET 1001 hello there\n"
                         "[dialog Test] PRESS 1\ndialog 1 text hello there\nNumber: 5\ngot 5\n"),
              std::string::npos)
        << r.out;
    // Any other line fails the dialog, as at a programmable dialog.
    EXPECT_NE(r.out.find("[dialog Test] *Error* not a dialog answer: setvar PICKBOX 3\n"
                         "dialog -1 text start\nNumber: 4\ngot 4\n"),
              std::string::npos)
        << r.out;
    // A dialog line outside a dialog is refused, at a prompt too.
    EXPECT_NE(r.out.find("unknown command \"^W CLOSE\""), std::string::npos) << r.out;
    // A separate run, as the ^W line must arrive while a plain command prompt is waiting and no
    // dialog is open.
    KorvRun p = korv("load korv_testmod_record\nHELLO\n^W PRESS 1\n");
    EXPECT_NE(p.out.find("Number: *Error* a dialog answer at a prompt: ^W PRESS 1\n"),
              std::string::npos)
        << p.out;
    EXPECT_EQ(r.status, 1) << r.out;
}

// A script that cannot be opened gives status 2, apart from the 1 of a script with failing lines.
// The command is built by hand because korv() would create the file.
TEST(Korv, MissingScriptIsReported) {
    std::string cmd = std::string(KV_BIN_DIR) + "/korv /nonexistent/script.korv 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512] = "";
    // One byte is held back for the closing NUL written next, which turns the buffer into a C
    // string.
    size_t n = fread(buf, 1, sizeof buf - 1, p);
    buf[n] = '\0';
    int st = pclose(p);
    EXPECT_EQ(WEXITSTATUS(st), 2);
    EXPECT_NE(std::string(buf).find("cannot open script"), std::string::npos);
}

} // namespace
