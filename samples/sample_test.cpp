// The sample module loaded into the host as a client module is.
#include "korvsim.h"
#include "korvsim_solid.h"
#include "kved.h"
#include "kvrx.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Loads the sample module by name through the dynamic linker, so its commands exist only through
// the load, and takes it out again after each test.
class SampleModule : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        std::string why;
        // A failed load ends SetUp here, and googletest then skips the test body but still runs
        // TearDown; why carries the linker's reason into the message.
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("sample", &why)) << why;
    }
    // The result is not checked, because GroupRemovedOnUnload has already unloaded the module when
    // it gets here.
    void TearDown() override { kvrxDynamicLinker()->unloadModule("sample"); }
};

TEST_F(SampleModule, CommandAnsweredOnTheCommandLine) {
    korvsim::pushAnswers({"0", "3", "1,2", ""});
    ASSERT_TRUE(korvsim::runCommand("QOSAMPLE"));
    // Four answers serve three values: the refused 0 uses one up, so an empty queue shows that the
    // command asked once more for the count and then for nothing further.
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    // Zero is refused by the host and asked again; Enter takes the default shape.
    EXPECT_NE(korvsim::transcript().find("3 Round holes around 1,2,0\n"), std::string::npos)
        << korvsim::transcript();
}

TEST_F(SampleModule, CommandAnsweredFromLispArguments) {
    std::string name, why;
    resbuf* args = nullptr;
    // The quoted list is the centre point and "_s" selects Square. The parsed argument list
    // belongs to the test, which releases it after the call.
    ASSERT_TRUE(korvsim::parseLispCall("(QOSAMPLE 4 '(5 6 7) \"_s\")", &name, &args, &why)) << why;
    ASSERT_TRUE(korvsim::callLisp(name.c_str(), args, "(QOSAMPLE 4 '(5 6 7) \"_s\")"));
    kds_relrb(args);
    // With all values in the arguments nothing may be asked, which is why the transcript can be
    // compared whole below instead of searched.
    EXPECT_TRUE(korvsim::prompts().empty());
    EXPECT_EQ(korvsim::transcript(), "4 Square holes around 5,6,7\n");
    EXPECT_EQ(korvsim::lispResultText(), "nil");
}

TEST_F(SampleModule, CommandCancelled) {
    korvsim::pushAnswers({"^C"});
    ASSERT_TRUE(korvsim::runCommand("QOSAMPLE"));
    EXPECT_NE(korvsim::transcript().find("Number of holes: *Cancel*\n*Cancel*\n"),
              std::string::npos)
        << korvsim::transcript();
}

TEST_F(SampleModule, GroupRemovedOnUnload) {
    // Without this check the lookup after the unload would also pass if the command had never been
    // registered.
    ASSERT_NE(kvedRegCmds()->lookupCmd("QOSAMPLE"), nullptr);
    ASSERT_TRUE(kvrxDynamicLinker()->unloadModule("sample"));
    EXPECT_EQ(kvedRegCmds()->lookupCmd("QOSAMPLE"), nullptr);
}

// What korv printed for the sample session on standard output, and its exit status.
std::string runSession(int* status) {
    // Standard error is not redirected, so it stays out of the text that is compared with the
    // expected file; RunsToTheEnd merges the two streams.
    std::string cmd = std::string(KV_BIN_DIR) + "/korv " + KV_BIN_DIR + "/session.korv";
    FILE* p = popen(cmd.c_str(), "r");
    // On this path status keeps the caller's value. TranscriptAsExpected starts it at -1, which
    // WIFEXITED does not take for a normal exit, so the test stops there.
    if (!p)
        return {};
    std::string out;
    char buf[4096];
    size_t n;
    // Reads to the end of the output before pclose waits for the process; appending by length
    // keeps any zero bytes for visibleLines to show.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    *status = pclose(p);
    return out;
}

// The lines of a transcript, control characters other than the line feed written as \b, \r
// or \xNN so that the expected file stays plain text (a backslash stays as it is).
std::vector<std::string> visibleLines(const std::string& text) {
    // Starting with one empty line keeps back() valid from the first character on.
    std::vector<std::string> lines(1);
    // Unsigned, so that a byte such as 0xe9 compares as 233 and prints as \xe9; as a negative char
    // it would be widened to \xffffffe9.
    for (unsigned char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c == '\b') {
            lines.back() += "\\b";
        } else if (c == '\r') {
            // Bytes from 0x7f up are escaped too, one by one, so a two-byte UTF-8 character
            // becomes two \xNN groups; a tab becomes \x09.
            lines.back() += "\\r";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            lines.back() += hex;
        } else {
            lines.back() += static_cast<char>(c);
        }
    }
    // A closing line feed opens a line that holds nothing: "a\nb\n" gives a, b and an empty
    // string, which is dropped. Text without the final line feed therefore gives the same lines,
    // and empty text gives none.
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

// The sample session's transcript, line by line, against samples/session.expected. With
// KV_UPDATE_EXPECTED=1 in the environment the file is written from this run instead.
TEST(SampleSession, TranscriptAsExpected) {
    const std::string path = std::string(KV_SOURCE_DIR) + "/samples/session.expected";
    int status = -1;
    std::vector<std::string> actual = visibleLines(runSession(&status));
    // A session that did not exit normally stops the test before the expected file can be
    // rewritten; a nonzero exit status is reported but lets the test go on.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const char* update = std::getenv("KV_UPDATE_EXPECTED");
    // Only the exact value 1 rewrites the file; with anything else the comparison runs.
    if (update && std::string(update) == "1") {
        std::ofstream out(path);
        for (const auto& l : actual)
            out << l << "\n";
        ASSERT_TRUE(out.good()) << path;
        return;
    }

    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::vector<std::string> expected;
    for (std::string l; std::getline(in, l);)
        expected.push_back(l);

    std::ostringstream diff;
    int shown = 0;
    const size_t n = std::max(actual.size(), expected.size());
    // Lines are compared by position, so one inserted line can make all later ones differ; the
    // report stops after 20 differences.
    for (size_t i = 0; i < n && shown < 20; ++i) {
        const std::string* e = i < expected.size() ? &expected[i] : nullptr;
        const std::string* a = i < actual.size() ? &actual[i] : nullptr;
        if (e && a && *e == *a)
            continue;
        ++shown;
        diff << "line " << i + 1 << ":\n  expected: " << (e ? *e : "(none)")
             << "\n  actual:   " << (a ? *a : "(none)") << "\n";
    }
    EXPECT_EQ(shown, 0) << "samples/session.expected differs from the transcript ("
                        << expected.size() << " lines expected, " << actual.size()
                        << " printed; KV_UPDATE_EXPECTED=1 rewrites it):\n"
                        << diff.str();
}

TEST(SampleSession, RunsToTheEnd) {
    // Standard error joins the output here, so that a failure message shows everything the session
    // printed.
    std::string cmd = std::string(KV_BIN_DIR) + "/korv " + KV_BIN_DIR + "/session.korv 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int st = pclose(p);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0) << out;
    EXPECT_NE(out.find("3 Square holes around 1,2,0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("4 Round holes around 5,6,7\nnil\n"), std::string::npos) << out;
}

} // namespace

namespace {

TEST_F(SampleModule, SolidListShowsSubentitiesOrRefuses) {
    // Three corners give the one face and three edges looked for below.
    KvDbObjectId region = korvsim::makeFlatRegion({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    KvDbObjectId line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    korvsim::pushAnswers({("^P " + korvsim::handleText(region) + " 1,1").c_str()});
    ASSERT_TRUE(korvsim::runCommand("SOLIDLIST"));
    EXPECT_NE(korvsim::transcript().find("REGION with 1 faces and 3 edges:\n  face 1: plane\n"
                                         "  edge 1: line\n"),
              std::string::npos)
        << korvsim::transcript();
    // Cleared so that the next search sees only what the run on the line printed.
    korvsim::clearTranscript();
    korvsim::pushAnswers({("^P " + korvsim::handleText(line) + " 0,0").c_str()});
    ASSERT_TRUE(korvsim::runCommand("SOLIDLIST"));
    EXPECT_NE(korvsim::transcript().find("That is no solid, body or region with geometry."),
              std::string::npos)
        << korvsim::transcript();
    std::string why;
    // solidList opens the picked entity whether it lists or refuses it, so the ledger is checked
    // after both runs.
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

} // namespace

namespace {

// The sample module with the interface module and the reference server, as in the session.
class SampleAttachments : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::fullReset();
        korvsim::setSearchPath({KV_BIN_DIR});
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        std::string why;
        // The sample module comes last, after the modules its commands work with; the first one
        // that fails to load ends SetUp and is named in the message.
        for (const char* module : {"brix", "orvoapi", "grefkorv", "sample"})
            ASSERT_TRUE(kvrxDynamicLinker()->loadModule(module, &why)) << module << ": " << why;
        box = korvsim::makeBox({0, 0, 0}, 10, 10, 10);
        line = korvsim::makeLine({0, 0, 0}, {10, 0, 0});
    }
    void TearDown() override {
        std::string why;
        // The ledger is read before the modules are unloaded and the host is reset.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvrxDynamicLinker()->unloadAll();
        korvsim::fullReset();
    }
    // Runs one command with its scripted answers and returns the transcript of that run alone.
    // Answers left over fail the test, so a script must match the prompts exactly.
    std::string run(const char* command, std::vector<std::string> answers) {
        korvsim::clearTranscript();
        for (const std::string& a : answers)
            korvsim::pushAnswers({a.c_str()});
        EXPECT_TRUE(korvsim::runCommand(command));
        EXPECT_EQ(korvsim::pendingAnswers(), 0u) << command;
        return korvsim::transcript();
    }
    // The answers are built on demand because the handles exist only once SetUp has made the box
    // and the line.
    std::string faceOfBox() const { return "^S " + korvsim::handleText(box) + " marker=-1"; }
    std::string lineAt() const { return "^P " + korvsim::handleText(line) + " 5,0"; }

    KvDbObjectId box;
    KvDbObjectId line;
};

// A wrong or missing answer ends the command with a text saying why, and nothing is attached.
TEST_F(SampleAttachments, BadPicksEndTheCommandsWithTheReason) {
    struct Case {
        const char* command;
        std::vector<std::string> answers;
        const char* shown;
    };
    // Each command gets a wrong entity and a cancel; for ZELATTACH the second pick is also tried
    // both ways, after a good face.
    const Case cases[] = {
        {"ZELPICK", {"^S " + korvsim::handleText(line)}, "ZELPICK: that is not a face of a solid"},
        {"ZELPICK", {"^C"}, "ZELPICK: the pick was cancelled"},
        {"ZELATTACH", {"^S " + korvsim::handleText(line)}, "ZELATTACH: that is not a face"},
        {"ZELATTACH",
         {faceOfBox(), "^P " + korvsim::handleText(box) + " 0,0"},
         "ZELATTACH: that is no line."},
        {"ZELATTACH", {faceOfBox(), "^C"}, "ZELATTACH: no line was picked."},
    };
    for (const Case& c : cases) {
        const std::string shown = run(c.command, c.answers);
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        // No mention of the attribute call in the transcript stands for nothing having been
        // attached.
        EXPECT_EQ(shown.find("zelAddAttribute"), std::string::npos) << shown;
    }
    EXPECT_TRUE(korvsim::highlightedPaths().empty());
}

TEST_F(SampleAttachments, APickedFaceIsHighlightedOnceAndTheHighlightGoes) {
    const std::string shown = run("ZELPICK", {faceOfBox()});
    // The search stops after "face " so that the test does not depend on the face's number.
    EXPECT_NE(shown.find("Highlighted: 1 highlighted [" + korvsim::handleText(box) + " face "),
              std::string::npos)
        << shown;
    // A second highlight is refused with 1001 and does not add up: a single off brings the count
    // back to 0.
    EXPECT_NE(
        shown.find("]\n"
                   "zelHighlight on again: 1001 (it is highlighted already)\nzelHighlight off: 0\n"
                   "Unhighlighted: 0 highlighted\n"),
        std::string::npos)
        << shown;
}

// The attribute on the line travels with the copy and with the lines written out and read
// back; each copy is used once.
TEST_F(SampleAttachments, TheAttributeFollowsTheCopyAndTheRead) {
    const std::string shown = run("ZELATTACH", {faceOfBox(), lineAt()});
    EXPECT_NE(shown.find(" of 3DSOLID " + korvsim::handleText(box) + ": 0\n"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Read that drawing back in as block SAVED.\n"), std::string::npos)
        << shown;
    size_t once = 0;
    // The line feed in the pattern keeps counts such as "used 10 times" from matching.
    for (size_t at = shown.find("used 1 time\n"); at != std::string::npos;
         at = shown.find("used 1 time\n", at + 1))
        ++once;
    EXPECT_GE(once, 3u) << shown; // the copy, and the two lines read back
    EXPECT_NE(shown.find(" in block SAVED\n"), std::string::npos) << shown;
    // Again: the block SAVED is there already, so the drawing written is not read.
    const std::string again = run("ZELATTACH", {faceOfBox(), lineAt()});
    // The search ends at the bracket, leaving the reason given there open.
    EXPECT_NE(again.find("That drawing could not be read back in ("), std::string::npos) << again;
    EXPECT_EQ(again.find("After the read:"), std::string::npos) << again;
}

} // namespace
