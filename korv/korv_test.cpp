// Runs the host program on small scripts and reads what it printed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct KorvRun {
    std::string out;
    int status;
};

KorvRun korv(const std::string& script, const std::string& args = "") {
    static int seq = 0;
    std::string path = ::testing::TempDir() + "/korv_test_" + std::to_string(getpid()) + "_" +
                       std::to_string(seq++) + ".korv";
    std::ofstream(path) << script;
    std::string cmd = std::string(KV_BIN_DIR) + "/korv " + args + " " + path + " 2>&1";
    KorvRun r{{}, -1};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(Korv, ModuleMessagesInOrder) {
    KorvRun r = korv("load korv_testmod_record\n");
    EXPECT_EQ(r.status, 0) << r.out;
    size_t m1 = r.out.find("testmod message 1");
    size_t m3 = r.out.find("testmod message 3");
    size_t m2 = r.out.find("testmod message 2");
    ASSERT_NE(m1, std::string::npos) << r.out;
    ASSERT_NE(m3, std::string::npos) << r.out;
    ASSERT_NE(m2, std::string::npos) << r.out;
    EXPECT_LT(m1, m3);
    EXPECT_LT(m3, m2);
    EXPECT_NE(r.out.find("Unloaded module korv_testmod_record."), std::string::npos);
}

TEST(Korv, CommandsReadTheFollowingLines) {
    KorvRun r = korv("load korv_testmod_record\nHELLO\nxyz\n42\nsetvar PICKBOX 7\ngetvar pickbox\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Command: HELLO\nNumber: xyz\nRequires an integer value.\nNumber: 42\n"
                         "got 42\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("pickbox = 7"), std::string::npos) << r.out;
}

TEST(Korv, LispCallPrintsItsResult) {
    KorvRun r = korv("load korv_testmod_record\n(hello 1 2)\n5\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("got 5\n5\n"), std::string::npos) << r.out;
}

TEST(Korv, CancelEndsTheCommandAndTheScriptEndCancelsToo) {
    KorvRun r = korv("load korv_testmod_record\nHELLO\n^C\nHELLO\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Number: *Cancel*\nrc -5002"), std::string::npos) << r.out;
    // The second HELLO finds no more lines: cancelled, not waiting.
    size_t first = r.out.find("rc -5002");
    EXPECT_NE(r.out.find("rc -5002", first + 1), std::string::npos) << r.out;
}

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
        {"setvar CMDACTIVE 1\n", "", "read only"},
        {"getvar NOSUCHVAR\n", "", "unknown variable name"},
        {"unload brix\n", "", "is not loaded"},
    };
    for (const auto& c : cases) {
        KorvRun r = korv(c.script, c.args);
        EXPECT_EQ(r.status, 1) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << r.out;
    }
}

TEST(Korv, MissingScriptIsReported) {
    std::string cmd = std::string(KV_BIN_DIR) + "/korv /nonexistent/script.korv 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512] = "";
    size_t n = fread(buf, 1, sizeof buf - 1, p);
    buf[n] = '\0';
    int st = pclose(p);
    EXPECT_EQ(WEXITSTATUS(st), 2);
    EXPECT_NE(std::string(buf).find("cannot open script"), std::string::npos);
}

} // namespace
