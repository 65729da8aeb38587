#include "xmfc.h"

#include "xmf_scramble.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using xmfc::Catalog;

TEST(XmfcSource, Syntax) {
    struct Case {
        const char* what;
        const char* source;
        Catalog expected;
    } cases[] = {
        {"plain texts keep their blanks",
         "$set 4\n1 Error: \n2   indented\n3 \n",
         {{4, {{1, "Error: "}, {2, "  indented"}, {3, ""}}}}},
        {"quoted",
         "$quote \"\n$set 4\n1 \"Error: \"\n2 \"a \\\"b\\\" c\"  \n3 no \"quote\"\n",
         {{4, {{1, "Error: "}, {2, "a \"b\" c"}, {3, "no \"quote\""}}}}},
        {"another quote character",
         "$quote '\n$set 4\n1 'it\\'s'\n2 '\"'\n$quote\n3 'as is'\n",
         {{4, {{1, "it's"}, {2, "\""}, {3, "'as is'"}}}}},
        {"escapes",
         "$set 4\n1 a\\nb\\tc\\\\d\\101\\v\\b\\r\\f\n",
         {{4, {{1, "a\nb\tc\\dA\v\b\r\f"}}}}},
        {"continuation",
         "$quote \"\n$set 4\n1 \"one \\\n  two\"\n2 three\\\nfour\n3 a\\\\\n",
         {{4, {{1, "one   two"}, {2, "threefour"}, {3, "a\\"}}}}},
        {"comments and blank lines",
         "$ a comment\n$\n\n$\tanother\n$set 5 the input layer\n1 x\n",
         {{5, {{1, "x"}}}}},
        {"sets, redefinition and deletion",
         "$set 4\n1 a\n2 b\n$set 6\n1 c\n$set 4\n1 again\n2\n$set 7\n1 d\n$delset 7\n",
         {{4, {{1, "again"}}}, {6, {{1, "c"}}}}},
        {"carriage returns", "$set 4\r\n1 dos\r\n", {{4, {{1, "dos"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Catalog out;
        std::string error;
        ASSERT_TRUE(xmfc::parseSource(c.source, "t.msg", out, error)) << error;
        EXPECT_EQ(out, c.expected);
    }
}

TEST(XmfcSource, ErrorsNameTheLine) {
    using namespace std::string_literals;
    struct Case {
        std::string source;
        const char* error;
    } cases[] = {
        {"1 early\n", "t.msg:1: message 1 before the first $set"},
        {"$set 4\nabc\n", "t.msg:2: expected a message number, a $ directive or a $ comment"},
        {"$set 4\n0 zero\n", "t.msg:2: message number must be 1 to 32767"},
        {"$set 4\n32768 big\n", "t.msg:2: message number must be 1 to 32767"},
        {"$set 4\n4x text\n", "t.msg:2: expected a blank after message number 4"},
        {"$set\n", "t.msg:1: $set needs a module number 1 to 32767"},
        {"$set four\n", "t.msg:1: $set needs a module number 1 to 32767"},
        {"$sett 4\n", "t.msg:1: unknown directive $sett"},
        {"$quote ab\n", "t.msg:1: $quote takes one character"},
        {"$quote \"\n$set 4\n1 \"open\n", "t.msg:3: missing closing quote \""},
        {"$quote \"\n$set 4\n1 \"a\" b\n", "t.msg:3: text after the closing quote"},
        {"$set 4\n\n1 a\\q\n", "t.msg:3: unknown escape \\q"},
        {"$set 4\n1 a\\0b\n", "t.msg:2: octal escape must give a character 1 to 255"},
        {"$set 4\n1 one \\\n", "t.msg:2: backslash continues past the end of the file"},
        {"$quote \"\n$set 4\n1 \"a\\\nb\\\nc\n", "t.msg:5: missing closing quote \""},
        {"$set 4\n1 a\0b\n"s, "t.msg:2: a NUL byte in the line"},
        {"$set 4\n1 a\\\n\0\n"s, "t.msg:3: a NUL byte in the line"},
        {"$set 4\0\n"s, "t.msg:1: a NUL byte in the line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Catalog out;
        std::string error;
        EXPECT_FALSE(xmfc::parseSource(c.source, "t.msg", out, error));
        EXPECT_EQ(error, c.error);
    }
}

uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(XmfcLayout, HeaderTablesAndTrailer) {
    xmfc::Options o;
    o.perBlock = 2;
    o.budget = 4096;
    o.pinned = {{4, 3}};
    std::vector<uint8_t> b;
    std::string error;
    ASSERT_TRUE(xmfc::compile("$set 4\n1 a\n2 bb\n3 c\n$set 6\n2 d\n", "dir/brix.msg", o, b, error))
        << error;
    size_t data = b.size() - 7;
    EXPECT_EQ(get32(b, data), data);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(xmf::scrambleSignatureByte(b[data + 4 + i], i), "XMX"[i]);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[83 + 21])), "brix");
    EXPECT_EQ(b[134] | (b[135] << 8), 1);
    auto iv = [&](int n) { return get32(b, 136 + 4 * n); };
    EXPECT_EQ(iv(1), 200u);
    EXPECT_EQ(iv(6), 7u);     // modules 0 to 6
    EXPECT_EQ(iv(8), 2u);     // per block
    EXPECT_EQ(iv(9), 3u);     // 4:1-2, 4:3, 6:1-2
    EXPECT_EQ(iv(14), 4096u); // budget
    size_t modules = iv(7);
    EXPECT_EQ(modules, 200u + 1536 + 2);
    EXPECT_EQ(b[modules + 6 * 4], 3); // module 4: count 3
    EXPECT_EQ(get32(b, modules + 6 * 4 + 2), 0u);
    EXPECT_EQ(b[modules + 6 * 6], 2); // module 6: count 2, first entry 2
    EXPECT_EQ(get32(b, modules + 6 * 6 + 2), 2u);
    size_t records = modules + 6 * 7;
    auto flags = [&](int e) { return b[records + 8 * e] | (b[records + 8 * e + 1] << 8); };
    EXPECT_EQ(flags(0), 0x0002);
    EXPECT_EQ(flags(1), 0x8002); // holds the pinned 4:3
    size_t block = get32(b, records + 4);
    EXPECT_EQ(block % 2, 0u);
    // First record: 4:1, kind 0, length 8 + 2 ("a" and its terminator), then 4:2 at offset 10.
    EXPECT_EQ(b[block], 0);
    EXPECT_EQ(b[block + 1], 1);
    EXPECT_EQ(b[block + 2], 0);
    EXPECT_EQ((b[block + 3] << 8) | b[block + 4], 10);
    EXPECT_EQ(b[block + 8], 'a' ^ xmf::textKey(0, 10));
    EXPECT_EQ(b[block + 11], 2);
}

TEST(XmfcLayout, Refusals) {
    struct Case {
        const char* source;
        xmfc::Options options;
        const char* error;
    } cases[] = {
        {"$set 4\n1 a\n",
         [] {
             xmfc::Options o;
             o.pinned = {{4, 2}};
             return o;
         }(),
         "t.msg: pinned message 4:2 is not in the catalog"},
        {"$set 4\n1 a\n",
         [] {
             xmfc::Options o;
             o.perBlock = 0;
             return o;
         }(),
         "t.msg: messages per block must be 1 to 32767"},
        {"$set 4\n1 a\n",
         [] {
             xmfc::Options o;
             o.budget = -2;
             return o;
         }(),
         "t.msg: cache budget must be -1 (unlimited) or at least 0"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> b;
        std::string error;
        EXPECT_FALSE(xmfc::compile(c.source, "t.msg", c.options, b, error));
        EXPECT_EQ(error, c.error);
    }
    std::string big = "$set 4\n";
    for (int n = 1; n <= 3; ++n)
        big += std::to_string(n) + " " + std::string(30000, 'x') + "\n";
    std::vector<uint8_t> b;
    std::string error;
    EXPECT_FALSE(xmfc::compile(big, "t.msg", xmfc::Options{}, b, error));
    EXPECT_EQ(error, "t.msg: the block of messages 4:1 to 4:16 is longer than 65535 bytes: use "
                     "fewer messages per block");
    xmfc::Options one;
    one.perBlock = 1;
    EXPECT_TRUE(xmfc::compile(big, "t.msg", one, b, error)) << error;
}

class XmfcCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        std::string base = ::testing::TempDir() + "xmfc_cli_" + std::to_string(getpid());
        mSource = base + ".msg";
        mOutput = base + ".xmx";
    }
    void TearDown() override {
        std::remove(mSource.c_str());
        std::remove(mOutput.c_str());
    }
    void writeSource(const std::string& text) { std::ofstream(mSource) << text; }
    bool outputExists() const { return std::ifstream(mOutput).good(); }
    std::string mSource, mOutput;
};

TEST_F(XmfcCommandLine, CompilesAndReportsFailures) {
    std::string err;
    writeSource("$set 4\n1 one\n");
    EXPECT_EQ(xmfc::runCompiler(
                  {"-n", "10", "-b", "-1", "-k", "7", "-p", "4:1", "-o", mOutput, mSource}, err),
              0)
        << err;
    EXPECT_TRUE(outputExists());
    std::remove(mOutput.c_str());

    writeSource("$set 4\n1 one\n2 \"\n$bad\n");
    err.clear();
    EXPECT_EQ(xmfc::runCompiler({"-o", mOutput, mSource}, err), 1);
    EXPECT_EQ(err, "xmfc: " + mSource + ":4: unknown directive $bad\n");
    EXPECT_FALSE(outputExists());

    struct Case {
        std::vector<std::string> args;
        const char* first; // first line of the message
    } usage[] = {
        {{"-o", "x.xmx"}, "usage: xmfc [options] -o CATALOG SOURCE"},
        {{"-n", "0", "-o", "x.xmx", "s.msg"}, "xmfc: bad value '0' for -n"},
        {{"-p", "4", "-o", "x.xmx", "s.msg"}, "xmfc: bad value '4' for -p"},
        {{"-k", "256", "-o", "x.xmx", "s.msg"}, "xmfc: bad value '256' for -k"},
        {{"-q", "s.msg"}, "xmfc: unknown option -q"},
        {{"-o"}, "xmfc: -o needs a value"},
        {{"-o", "x.xmx", "a.msg", "b.msg"}, "xmfc: one message source only"},
    };
    for (const auto& c : usage) {
        err.clear();
        EXPECT_EQ(xmfc::runCompiler(c.args, err), 2);
        EXPECT_EQ(err.substr(0, err.find('\n')), c.first);
    }
    err.clear();
    EXPECT_EQ(xmfc::runCompiler({"-o", mOutput, "/nonexistent/s.msg"}, err), 1);
    EXPECT_EQ(err, "xmfc: /nonexistent/s.msg: cannot read the message source\n");
}

TEST_F(XmfcCommandLine, RefusesSourcesThatAreNotFilesOrWouldBeOverwritten) {
    std::string err;
    writeSource("$set 4\n1 one\n");
    // The catalog written over its own source, by the same name or another path to it.
    for (const std::string& out :
         {mSource, ::testing::TempDir() + "/./" + mSource.substr(mSource.find_last_of('/') + 1)}) {
        err.clear();
        EXPECT_EQ(xmfc::runCompiler({"-o", out, mSource}, err), 1) << out;
        EXPECT_EQ(err, "xmfc: " + out + ": the catalog would overwrite its message source\n");
        std::ifstream in(mSource);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, "$set 4");
    }
    err.clear();
    std::string folder = ::testing::TempDir();
    EXPECT_EQ(xmfc::runCompiler({"-o", mOutput, folder}, err), 1);
    EXPECT_EQ(err, "xmfc: " + folder + ": the message source is not a file\n");
    EXPECT_FALSE(outputExists());
    // A raw NUL byte in a text.
    { std::ofstream(mSource, std::ios::binary) << std::string("$set 4\n1 a\0b\n", 12); }
    err.clear();
    EXPECT_EQ(xmfc::runCompiler({"-o", mOutput, mSource}, err), 1);
    EXPECT_EQ(err, "xmfc: " + mSource + ":2: a NUL byte in the line\n");
    EXPECT_FALSE(outputExists());
}

} // namespace
