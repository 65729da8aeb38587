#include "korvsim.h"
#include "kved.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

std::string gSeen;

void echoArgs() {
    gSeen = korvsim::printLisp(kds_getargs());
    kds_retlist(kds_getargs());
}

class Lisp : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvedRegCmds()->addCommand("LISPTEST", "ECHOARGS", "ECHOARGS", 0, echoArgs);
    }
    void TearDown() override { kvedRegCmds()->removeGroup("LISPTEST"); }
};

TEST_F(Lisp, ArgumentsRoundTrip) {
    struct Case {
        const char* call;
        const char* printed;
    } cases[] = {
        {"(echoargs 1 2.5 \"a \\\"b\\\"\" nil T)", "1 2.5 \"a \\\"b\\\"\" nil T"},
        {"(echoargs '(1 2) '(1 2 3))", "(1.0 2.0) (1.0 2.0 3.0)"},
        {"(echoargs '(1 \"x\" (2 3 4 5)))", "(1 \"x\" (2 3 4 5))"},
        {"(echoargs 70000 -32768 \"\\\\\")", "70000 -32768 \"\\\\\""},
        {"(echoargs)", ""},
    };
    for (const auto& c : cases) {
        std::string name, why;
        resbuf* args = nullptr;
        ASSERT_TRUE(korvsim::parseLispCall(c.call, &name, &args, &why)) << c.call << why;
        ASSERT_TRUE(korvsim::callLisp(name.c_str(), args, c.call));
        EXPECT_EQ(gSeen, c.printed) << c.call;
        EXPECT_EQ(korvsim::lispResultText(), std::string("(") + c.printed + ")") << c.call;
        kds_relrb(args);
    }
}

TEST_F(Lisp, ArgumentTypes) {
    std::string name, why;
    resbuf* args = nullptr;
    ASSERT_TRUE(korvsim::parseLispCall("(f 3 70000 1.0 \"s\" '(1 2 3) nil)", &name, &args, &why));
    int expected[] = {KV_T_SHORT, KV_T_LONG, KV_T_REAL, KV_T_STR, KV_T_3DPOINT, KV_T_NIL};
    resbuf* rb = args;
    for (int t : expected) {
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->restype, t);
        rb = rb->rbnext;
    }
    EXPECT_EQ(rb, nullptr);
    kds_relrb(args);
}

TEST_F(Lisp, BadCallsAreRefusedWithAReason) {
    // Deep enough to overflow the stack of a reader without a limit.
    std::string deep = "(X '" + std::string(100000, '(');
    std::string deepQuoted;
    for (int i = 0; i < 300; ++i)
        deepQuoted += "'(";
    deepQuoted = "(X " + deepQuoted + std::string(300, ')') + ")";
    for (const std::string& bad :
         {std::string("echoargs 1"), std::string("(echoargs 1"), std::string("(echoargs \"x)"),
          std::string("(echoargs (+ 1 2))"), std::string("()"), std::string("(echoargs 1) x"),
          std::string("(echoargs 1.2.3)"), std::string("(echoargs 0x10)"),
          std::string("(echoargs 1e400)"), std::string("(echoargs nan)"),
          std::string("(echoargs inf)"), std::string("(echoargs \"a\0b\")", 16), deep,
          deepQuoted}) {
        std::string name, why;
        resbuf* args = nullptr;
        EXPECT_FALSE(korvsim::parseLispCall(bad, &name, &args, &why)) << bad.substr(0, 40);
        EXPECT_FALSE(why.empty()) << bad.substr(0, 40);
        EXPECT_EQ(args, nullptr);
    }
    // At the limit the lists still read.
    std::string name, why;
    resbuf* args = nullptr;
    ASSERT_TRUE(korvsim::parseLispCall("(X '" + std::string(256, '(') + std::string(257, ')'),
                                       &name, &args, &why))
        << why;
    kds_relrb(args);
    EXPECT_FALSE(korvsim::parseLispCall("(X '" + std::string(257, '(') + std::string(258, ')'),
                                        &name, &args, &why));
    EXPECT_EQ(why, "lists nested deeper than 256 levels");
}

TEST_F(Lisp, ResultsAndNoCall) {
    EXPECT_EQ(kds_getargs(), nullptr);
    EXPECT_EQ(kds_retnil(), KV_ERROR); // no LISP call in progress
    EXPECT_FALSE(korvsim::callLisp("NOSUCH", nullptr, "(nosuch)"));
}

TEST(ResultBuffers, BuildListAndRelease) {
    double p[3] = {1, 2, 3};
    long name[2] = {7, 8};
    resbuf* rb = kds_buildlist(KV_T_DXF0, "LINE", 8, "0", 10, p, 62, 1, -1, name, KV_T_REAL, 2.5,
                               90, int32_t(70000), 0);
    ASSERT_NE(rb, nullptr);
    EXPECT_STREQ(rb->resval.rstring, "LINE");
    EXPECT_STREQ(rb->rbnext->resval.rstring, "0");
    EXPECT_EQ(rb->rbnext->rbnext->resval.rpoint[2], 3);
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->resval.rint, 1);
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->rbnext->resval.rlname[1], 8);
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rreal, 2.5);
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rlong, 70000);
    kds_relrb(rb);
    EXPECT_EQ(kds_relrb(nullptr), KV_NORM);
}

TEST(FindFile, SearchesThePathInOrder) {
    korvsim::reset();
    const std::string base = ::testing::TempDir() + "/ff_" + std::to_string(getpid());
    std::string dir1 = base + "1";
    std::string dir2 = base + "2";
    std::string cmd = "mkdir -p " + dir1 + " " + dir2;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ofstream(dir2 + "/only2.txt") << "x";
    std::ofstream(dir1 + "/both.txt") << "x";
    std::ofstream(dir2 + "/both.txt") << "x";
    korvsim::setSearchPath({dir1, dir2});
    char out[KDS_MAX_PATH];
    ASSERT_EQ(kds_findfile("only2.txt", out), KV_NORM);
    EXPECT_EQ(std::string(out), dir2 + "/only2.txt");
    ASSERT_EQ(kds_findfile("both.txt", out), KV_NORM);
    EXPECT_EQ(std::string(out), dir1 + "/both.txt");
    EXPECT_EQ(kds_findfile("missing.txt", out), KV_ERROR);
    EXPECT_EQ(kds_findfile("", out), KV_ERROR);
}

} // namespace
