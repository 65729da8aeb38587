// The sample module loaded into the host as a client module is.
#include "korvsim.h"
#include "kved.h"
#include "kvrx.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

class SampleModule : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        std::string why;
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("sample", &why)) << why;
    }
    void TearDown() override { kvrxDynamicLinker()->unloadModule("sample"); }
};

TEST_F(SampleModule, CommandAnsweredOnTheCommandLine) {
    korvsim::pushAnswers({"0", "3", "1,2", ""});
    ASSERT_TRUE(korvsim::runCommand("QOSAMPLE"));
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    // Zero is refused by the host and asked again; Enter takes the default shape.
    EXPECT_NE(korvsim::transcript().find("3 Round holes around 1,2,0\n"), std::string::npos)
        << korvsim::transcript();
}

TEST_F(SampleModule, CommandAnsweredFromLispArguments) {
    std::string name, why;
    resbuf* args = nullptr;
    ASSERT_TRUE(korvsim::parseLispCall("(QOSAMPLE 4 '(5 6 7) \"_s\")", &name, &args, &why)) << why;
    ASSERT_TRUE(korvsim::callLisp(name.c_str(), args, "(QOSAMPLE 4 '(5 6 7) \"_s\")"));
    kds_relrb(args);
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
    ASSERT_NE(kvedRegCmds()->lookupCmd("QOSAMPLE"), nullptr);
    ASSERT_TRUE(kvrxDynamicLinker()->unloadModule("sample"));
    EXPECT_EQ(kvedRegCmds()->lookupCmd("QOSAMPLE"), nullptr);
}

TEST(SampleSession, RunsToTheEnd) {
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
