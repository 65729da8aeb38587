#include "xmfc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> pairs(const std::vector<xmfc::Reference>& refs) {
    std::vector<std::string> out;
    for (const auto& r : refs)
        out.push_back(std::to_string(r.module) + ":" + std::to_string(r.number) + "@" +
                      std::to_string(r.line));
    return out;
}

TEST(XmfcCheck, FindsLiteralCallsAndCatalogComments) {
    const char* text = "auto a = xmf_get_message(4, 45, nullptr);\n"
                       "auto b = xmf_get_message( 5 ,\n    12, &len);\n"
                       "auto c = xmf_get_message(module, 3, nullptr); // not literal\n"
                       "auto d = xmf_get_message(4, n, nullptr); // catalog: 4:75 4:76\n"
                       "auto e = xmf_get_message(4, 0, nullptr);\n"
                       "/* xmf_get_message(6, 2 in a block comment counts too */\n";
    EXPECT_EQ(pairs(xmfc::scanText(text, "f.cpp")),
              (std::vector<std::string>{"4:45@1", "5:12@2", "6:2@7", "4:75@5", "4:76@5"}));
}

class XmfcCheckTree : public ::testing::Test {
protected:
    void SetUp() override {
        mRoot = fs::path(::testing::TempDir()) / ("xmfc_check_" + std::to_string(getpid()));
        fs::remove_all(mRoot);
        put("brix.msg", "$set 4\n1 Error: \n45 cancelled\n$set 5\n12 five\n");
        put("src/a.cpp", "f(xmf_get_message(4, 45, nullptr));\n");
        put("src/b.h", "\n// catalog: 4:1 5:12\n");
        put("src/a_test.cpp", "xmf_get_message(4, 99, nullptr);\n");
        put("src/testdata/t.cpp", "xmf_get_message(4, 98, nullptr);\n");
        put("src/notes.txt", "xmf_get_message(4, 97, nullptr);\n");
    }
    void TearDown() override { fs::remove_all(mRoot); }
    void put(const std::string& rel, const std::string& text) {
        fs::path p = mRoot / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    int check(std::string& out) {
        return xmfc::runCheck({"-c", (mRoot / "brix.msg").string(), "-x",
                               (mRoot / "src/testdata").string(), (mRoot / "src").string()},
                              out);
    }
    fs::path mRoot;
};

TEST_F(XmfcCheckTree, PassesWhenEveryNumberExists) {
    std::string out;
    EXPECT_EQ(check(out), 0) << out;
    EXPECT_EQ(out, "3 catalog reference(s), all in brix.msg\n");
}

TEST_F(XmfcCheckTree, ListsEveryMissingNumber) {
    put("src/c.cpp", "x(xmf_get_message(6, 3, nullptr));\ny(); // catalog: 4:2 4:45 6:3\n");
    std::string out;
    EXPECT_EQ(check(out), 1);
    std::string c = (mRoot / "src/c.cpp").string();
    EXPECT_EQ(out, "brix.msg lacks 4:2 (asked for at " + c + ":2)\n" +
                       "brix.msg lacks 6:3 (asked for at " + c + ":1)\n" +
                       "2 catalog number(s) missing from brix.msg\n");
}

TEST_F(XmfcCheckTree, BrokenCatalogSourceFails) {
    put("brix.msg", "$set 4\n1 \\q\n");
    std::string out;
    EXPECT_EQ(check(out), 1);
    EXPECT_NE(out.find("brix.msg:2: unknown escape \\q"), std::string::npos) << out;
}

} // namespace
