/*
 * Checks the message catalog reader end to end: message source is compiled in memory, the bytes
 * are often damaged on purpose and written to a temporary file, and the texts, lengths and error
 * reports that come back are compared with what is expected. The error handler and the counting
 * read hook are plain functions, so they leave their results in globals that the fixture clears
 * before a test. The hooks have to be chosen before the catalog is opened, because opening already
 * reads the file. A later group runs the same fetches once through the counting hooks and once
 * with the platform's own hooks, and demands identical transcripts.
 */
#include "xmf.h"
#include "xmf_platform.h"
#include "xmfc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Reported texts in the order they arrived. A test that checks several cases clears this between
// them, so that a list comparison also proves nothing extra was reported.
std::vector<std::string> gErrors;
void recordError(const char* text) {
    gErrors.emplace_back(text);
}

// Error code of a reported text ("XMFLIB :%2d ...").
int codeOf(const std::string& text) {
    // Stays -1 when the text does not have the expected start. %d skips blanks, so the padded
    // "XMFLIB : 4" gives 4 just as "XMFLIB :16" gives 16.
    int code = -1;
    std::sscanf(text.c_str(), "XMFLIB :%d", &code);
    return code;
}

// Reads through the hooks, counted.
long gReads = 0;
// The untouched hooks, to which countedRead forwards. countingPlatform fills this in, so it must
// have run before the first counted read.
XmfPlatform gRealHooks;
size_t countedRead(void* buffer, size_t size, size_t count, XmfFile* file) {
    ++gReads;
    return gRealHooks.read(buffer, size, count, file);
}
void countingPlatform(XmfPlatform* hooks) {
    xmf_init_platform(hooks);
    // The copy has to be taken before read is replaced; taken afterwards, countedRead would
    // forward to itself without end.
    gRealHooks = *hooks;
    hooks->read = countedRead;
}

// Module 4 with messages 1 to 25 ("text N"), module 6 with two.
std::string standardSource() {
    // At ten messages per block, module 4 fills the ranges 1 to 10, 11 to 20 and 21 to 25. Module
    // 6 leaves out number 2, which gives the tests a gap between two existing messages.
    std::string s = "$quote \"\n$set 4\n";
    for (int n = 1; n <= 25; ++n)
        s += std::to_string(n) + " \"text " + std::to_string(n) + "\"\n";
    s += "$set 6\n1 \"six one\"\n3 \"six three\"\n";
    return s;
}

xmfc::Options perBlock(int n) {
    xmfc::Options o;
    o.perBlock = n;
    return o;
}

class XmfCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        gErrors.clear();
        gReads = 0;
        xmf_set_platform_init(countingPlatform);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run at the same time from writing over
        // each other's catalog.
        mPath =
            ::testing::TempDir() + "xmf_" + info->name() + "_" + std::to_string(getpid()) + ".xmx";
    }
    // Closes before the file is removed, and takes the counting hooks out again so that tests
    // without this fixture do not inherit them.
    void TearDown() override {
        xmf_close();
        xmf_set_platform_init(nullptr);
        std::remove(mPath.c_str());
    }

    // A compile error marks the test as failed but does not stop it; the caller then goes on with
    // whatever bytes there are.
    std::vector<uint8_t> compile(const std::string& source,
                                 const xmfc::Options& options = perBlock(10)) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(xmfc::compile(source, "test.msg", options, bytes, error)) << error;
        return bytes;
    }
    // Replaces any earlier catalog of the same test. The stream is closed when the function
    // returns, so the file is complete before it is opened for reading.
    void write(const std::vector<uint8_t>& bytes) {
        std::ofstream out(mPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    int openBuilt(const std::string& source, const xmfc::Options& options = perBlock(10)) {
        write(compile(source, options));
        return xmf_open(mPath.c_str(), recordError);
    }
    // Keeps a null result apart from an empty text, since the reader uses both: null for number 0
    // of an open catalog, empty for errors. The result is a copy up to the first zero byte, so it
    // outlives the block but cuts texts of 2-byte units short.
    std::string fetch(int module, int number, int* length = nullptr) {
        const char* text = xmf_get_message(module, number, length);
        return text ? text : "<null>";
    }
    std::vector<int> codes() const {
        std::vector<int> c;
        for (const auto& e : gErrors)
            c.push_back(codeOf(e));
        return c;
    }

    std::string mPath;
};

// Offsets in the data block, which the compiler writes at the start of the file.
constexpr size_t kI(int n) {
    // Header integers are 4 bytes each, starting at byte 136, so index 7 lies at 136 + 28 = 164.
    // The tests use index 6 as the module count, 7 as the offset of the module table, 8 as the
    // messages per block and 9 as the number of record entries.
    return 136 + 4 * static_cast<size_t>(n);
}

// Writes the low byte first: -5 becomes FB FF FF FF. The value is shifted as unsigned, so negative
// numbers keep their bit pattern. There is no range check; the caller must have at + 3 inside the
// vector.
void put32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
// Counterpart of put32. The bytes are joined in an unsigned value so that a set top bit does not
// overflow a signed shift.
int32_t get32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

TEST_F(XmfCatalogTest, OpensAndFetchesTexts) {
    auto bytes = compile(standardSource());
    write(bytes);
    // A successful open returns the exclusive or of the first 128 little-endian words of the data
    // block, that is of its first 512 bytes.
    uint32_t checksum = 0;
    for (size_t i = 0; i < 128; ++i)
        checksum ^= static_cast<uint32_t>(get32(bytes, 4 * i));
    EXPECT_EQ(xmf_open(mPath.c_str(), recordError), static_cast<int>(checksum));
    EXPECT_EQ(fetch(4, 1), "text 1");
    EXPECT_EQ(fetch(4, 25), "text 25");
    EXPECT_EQ(fetch(6, 3), "six three");
    EXPECT_TRUE(gErrors.empty());
}

TEST_F(XmfCatalogTest, DataBlockMayFollowOtherBytes) {
    auto bytes = compile(standardSource());
    // The data block is located from the end of the file through the length in the trailer, and
    // the offsets in its tables count from its own start. A prefix of 1000 bytes therefore needs
    // no patch anywhere.
    bytes.insert(bytes.begin(), 1000, 0xEE);
    write(bytes);
    EXPECT_NE(xmf_open(mPath.c_str(), recordError), -1);
    EXPECT_EQ(fetch(4, 12), "text 12");
    EXPECT_TRUE(gErrors.empty());
}

// The trailer is the last 7 bytes: a 4-byte length at size - 7 and a 3-byte signature at size - 3.
// The length may be at most size - 7, so the case with size - 6 is too large by exactly one. All
// these faults share code 4 and name the path.
TEST_F(XmfCatalogTest, TrailerRefusals) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> patch;
    } cases[] = {
        {"bad signature", [](auto& b) { b[b.size() - 2] ^= 0x01; }},
        {"plain signature", [](auto& b) { std::memcpy(&b[b.size() - 3], "XMX", 3); }},
        {"length 0", [](auto& b) { put32(b, b.size() - 7, 0); }},
        {"negative length", [](auto& b) { put32(b, b.size() - 7, -5); }},
        {"length past the file",
         [](auto& b) { put32(b, b.size() - 7, static_cast<int32_t>(b.size() - 6)); }},
        {"shorter than a trailer", [](auto& b) { b.resize(6); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gErrors.clear();
        // Compiled anew for each case, because the patch damages the bytes in place.
        auto bytes = compile(standardSource());
        c.patch(bytes);
        write(bytes);
        EXPECT_EQ(xmf_open(mPath.c_str(), recordError), -1);
        // Stops here if nothing was reported, since the next check indexes the first entry.
        ASSERT_EQ(gErrors.size(), 1u);
        EXPECT_EQ(gErrors[0], "XMFLIB : 4 Not a regular compiled message file '" + mPath + "'\n");
        EXPECT_EQ(fetch(4, 1), ""); // not open
        EXPECT_EQ(codes().back(), 16);
    }
    // The largest length the file allows is accepted.
    gErrors.clear();
    // One pad byte makes the file a byte longer than trailer and data block need, so a length of
    // size - 7 takes in the pad too. The trailer check lets that pass, but the header is then read
    // one byte early and fails with 15. Getting 15 and not 4 is the proof that the limit itself is
    // allowed.
    auto bytes = compile(standardSource());
    bytes.insert(bytes.begin(), 0);
    put32(bytes, bytes.size() - 7, static_cast<int32_t>(bytes.size() - 7));
    write(bytes);
    EXPECT_EQ(xmf_open(mPath.c_str(), recordError), -1); // data block now starts at the pad
    EXPECT_EQ(codes(), std::vector<int>{15});
}

// Each patch spoils one thing and must yield exactly one code, so opening stops at the first
// failed check. The record count of 1 << 27 at 8 bytes an entry asks for 1 GiB, far past the end
// while still fitting a signed 32-bit size.
TEST_F(XmfCatalogTest, HeaderAndTableRefusals) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> patch;
        int code;
    } cases[] = {
        {"version 2", [](auto& b) { b[134] = 2; }, 15},
        {"no messages per block", [](auto& b) { put32(b, kI(8), 0); }, 15},
        {"negative module count", [](auto& b) { put32(b, kI(6), -1); }, 15},
        {"header cut by the trailer",
         [](auto& b) {
             // Keeps the last 157 bytes: 150 in front of the 7-byte trailer. The header needs
             // more, since integer 12 alone ends at 136 + 48 + 4 = 188.
             b.erase(b.begin(), b.end() - 7 - 150);
             // The trailer must agree with the shortened file, or the open would already be
             // refused with code 4 and never get to the header.
             put32(b, b.size() - 7, 150);
         },
         11},
        {"class table past the end", [](auto& b) { put32(b, kI(1), get32(b, kI(12)) - 100); }, 2},
        {"no alphabetic mode", [](auto& b) { put32(b, kI(1), get32(b, kI(12)) + 7 - 1536); }, 3},
        {"module table past the end", [](auto& b) { put32(b, kI(6), get32(b, kI(12)) / 6 + 1); },
         12},
        {"record table past the end", [](auto& b) { put32(b, kI(9), 1 << 27); }, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gErrors.clear();
        auto bytes = compile(standardSource());
        c.patch(bytes);
        write(bytes);
        EXPECT_EQ(xmf_open(mPath.c_str(), recordError), -1);
        EXPECT_EQ(codes(), std::vector<int>{c.code});
    }
    // Looks at the report of the last case in the table, so the record table case has to stay at
    // the end.
    EXPECT_EQ(gErrors.back(), "XMFLIB :13 Error reading message offset table.\n");
}

TEST_F(XmfCatalogTest, MissingFileNamesThePath) {
    EXPECT_EQ(xmf_open("/nonexistent/brix.xmx", recordError), -1);
    EXPECT_EQ(gErrors,
              std::vector<std::string>{
                  "XMFLIB : 1 Can't open compiled message file '/nonexistent/brix.xmx'\n"});
}

TEST_F(XmfCatalogTest, LongPathIsCutToFitTheErrorText) {
    // The path has 13 + 400 + 21 = 434 characters, more than the 255 of a whole error text. The
    // front is replaced by "..." and the tail is kept, so the file name can still be read.
    std::string path = "/nonexistent/" + std::string(400, 'd') + "/tail-of-the-path.xmx";
    EXPECT_EQ(xmf_open(path.c_str(), recordError), -1);
    ASSERT_EQ(gErrors.size(), 1u);
    const std::string& text = gErrors[0];
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text.rfind("XMFLIB : 1 Can't open compiled message file '...", 0), 0u) << text;
    EXPECT_NE(text.find("/tail-of-the-path.xmx'\n"), std::string::npos) << text;
}

TEST_F(XmfCatalogTest, NumbersZeroAndMinusOneNeedNoFile) {
    ASSERT_NE(openBuilt(standardSource()), -1);
    // Opening has read the file already; counting restarts here so that the zero below speaks of
    // the fetches alone.
    gReads = 0;
    // A value the reader would not give, so that the 0 checked below must have been written by the
    // call.
    int length = 99;
    EXPECT_EQ(xmf_get_message(4, 0, &length), nullptr);
    EXPECT_EQ(fetch(4, -1, &length), "");
    EXPECT_EQ(length, 0);
    EXPECT_EQ(gReads, 0);
    EXPECT_TRUE(gErrors.empty());
}

// Module ids are checked before numbers: module 7 is out of range and gives 18, while module 5 is
// a valid id without messages and gives 7. Number -2 is an ordinary bad number, unlike -1, which
// quietly gives an empty text.
TEST_F(XmfCatalogTest, UnknownModulesAndNumbers) {
    ASSERT_NE(openBuilt(standardSource()), -1);
    struct Case {
        int module, number, code;
        const char* text;
    } cases[] = {
        {7, 1, 18, "XMFLIB :18 Invalid module id 7\n"}, // I6 is 7: modules 0 to 6
        {-1, 1, 18, "XMFLIB :18 Invalid module id -1\n"},
        {4, 26, 7, "XMFLIB : 7 Invalid message number 4:26\n"},
        {4, -2, 7, "XMFLIB : 7 Invalid message number 4:-2\n"},
        {5, 1, 7, "XMFLIB : 7 Invalid message number 5:1\n"}, // module without messages
        {6, 2, 7, "XMFLIB : 7 Invalid message number 6:2\n"}, // a gap in module 6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.module) + ":" + std::to_string(c.number));
        gErrors.clear();
        int length = 99;
        EXPECT_EQ(fetch(c.module, c.number, &length), "");
        EXPECT_EQ(length, 0);
        EXPECT_EQ(gErrors, std::vector<std::string>{c.text});
    }
    EXPECT_EQ(fetch(6, 3), "six three"); // the catalog goes on
}

// Numbers 1 and 25 fall in the ranges 1 to 10 and 21 to 30, leaving 11 to 20 without a record.
// Asking for 15 must be answered from the tables, without a read.
TEST_F(XmfCatalogTest, EmptyRangeOfNumbersHasNoMessages) {
    ASSERT_NE(openBuilt("$set 4\n1 one\n25 twenty-five\n"), -1);
    gReads = 0;
    EXPECT_EQ(fetch(4, 15), ""); // block 11..20 holds nothing
    EXPECT_EQ(codes(), std::vector<int>{7});
    EXPECT_EQ(gReads, 0);
    EXPECT_EQ(fetch(4, 25), "twenty-five");
}

// A module table whose modules share a block: each number is looked for in its own range, also
// once the block's texts have been fetched.
TEST_F(XmfCatalogTest, SharedBlockGivesEachModuleItsOwnNumbers) {
    auto bytes = compile(standardSource());
    // Module entries are 6 bytes, so module 6 starts 36 bytes into the table. The field at + 2 is
    // the index of the module's first record entry, and index 1 is the entry for 4:11 to 4:20.
    size_t module6 = static_cast<size_t>(get32(bytes, kI(7))) + 6 * 6;
    put32(bytes, module6 + 2, 1); // module 6 starts at module 4's second block (11 to 20)
    write(bytes);
    ASSERT_NE(xmf_open(mPath.c_str(), recordError), -1);
    EXPECT_EQ(fetch(4, 11), "text 11");
    // The repeat meets a text that is already unscrambled. Module 6 then looks for number 1 in the
    // position of 11 and must not be given that ready text.
    EXPECT_EQ(fetch(4, 11), "text 11");
    EXPECT_EQ(fetch(6, 1), ""); // slot of 11, not number 1
    EXPECT_EQ(codes(), std::vector<int>{7});
    EXPECT_EQ(fetch(4, 12), "text 12");
    EXPECT_EQ(fetch(6, 2), "");
    EXPECT_EQ(codes(), (std::vector<int>{7, 7}));
}

TEST_F(XmfCatalogTest, TenPerBlockSplitsAfterTen) {
    ASSERT_NE(openBuilt(standardSource()), -1);
    EXPECT_EQ(fetch(4, 1), "text 1");
    // Counts are compared and not fixed, because loading a block may take more than one read. What
    // matters is that 10 adds none and 11 adds some, which places the split after ten.
    long afterFirst = gReads;
    EXPECT_GT(afterFirst, 0);
    EXPECT_EQ(fetch(4, 10), "text 10");
    EXPECT_EQ(gReads, afterFirst); // same block
    EXPECT_EQ(fetch(4, 11), "text 11");
    EXPECT_GT(gReads, afterFirst); // the second block
    long afterSecond = gReads;
    EXPECT_EQ(fetch(4, 20), "text 20");
    EXPECT_EQ(gReads, afterSecond);
    EXPECT_TRUE(gErrors.empty());
}

TEST_F(XmfCatalogTest, ScrambledTextIsUnscrambledOnce) {
    xmfc::Options options = perBlock(10);
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        options.kind = kind;
        ASSERT_NE(openBuilt("$set 4\n1 first\n2 second text\n", options), -1);
        const char* a = xmf_get_message(4, 2, nullptr);
        ASSERT_NE(a, nullptr);
        // A copy is needed because both fetches return the same pointer. Were the second fetch to
        // unscramble the text in place again, the buffer would change under the first pointer as
        // well, and comparing the two would show nothing.
        std::string firstFetch = a;
        const char* b = xmf_get_message(4, 2, nullptr);
        EXPECT_EQ(a, b);
        EXPECT_EQ(firstFetch, "second text");
        EXPECT_STREQ(b, "second text");
        EXPECT_EQ(fetch(4, 1), "first"); // its neighbour's mark does not disturb it
        EXPECT_EQ(fetch(4, 2), "second text");
        int length = 0;
        EXPECT_EQ(xmf_get_message(4, 2, &length), a); // asked again with its length
        // "second text" has 11 characters; kind 1 counts the terminator too and gives 12.
        EXPECT_EQ(length, kind == 1 ? 12 : 11);
        xmf_close();
    }
    EXPECT_TRUE(gErrors.empty());
}

// Texts of every length around the unscrambling's 16-byte steps and its 256-byte key period,
// fetched out of order so that each neighbour is unscrambled after or before it.
TEST_F(XmfCatalogTest, TextsOfEveryLengthAroundTheSteps) {
    const size_t lengths[] = {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 255, 256, 257, 600};
    // Letters advance by 7 modulo 26 from a start that depends on the message: message index 0
    // gives a, h, o, v, c. Neighbours therefore differ from their first letter, and a shifted or
    // mixed-up text cannot pass.
    auto textOf = [](size_t n, size_t i) {
        std::string t;
        for (size_t k = 0; k < n; ++k)
            t += static_cast<char>('a' + (k * 7 + i) % 26);
        return t;
    };
    std::string source = "$quote \"\n$set 4\n";
    for (size_t i = 0; i < std::size(lengths); ++i)
        source += std::to_string(i + 1) + " \"" + textOf(lengths[i], i) + "\"\n";
    // Sixteen per block puts the 14 texts into one block, so they are real neighbours in memory.
    xmfc::Options options = perBlock(16);
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        options.kind = kind;
        ASSERT_NE(openBuilt(source, options), -1);
        // Steps 1 and 5 share no factor with 14, so both visit each text once: step 5 goes 3, 8,
        // 13, 4, 9, 0 and so on. If the list of lengths grows, its size must not become a multiple
        // of 5. The second pass meets texts the first has already unscrambled.
        for (size_t step : {size_t{1}, size_t{5}}) {
            for (size_t k = 0; k < std::size(lengths); ++k) {
                size_t i = (k * step + 3) % std::size(lengths);
                int length = 0;
                const char* text = xmf_get_message(4, static_cast<int>(i + 1), &length);
                // Takes a fixed number of characters, so the text is checked separately from the
                // reported length, which is one larger for kind 1.
                EXPECT_EQ(std::string(text, lengths[i]), textOf(lengths[i], i)) << i;
                EXPECT_EQ(length, static_cast<int>(lengths[i]) + (kind == 1)) << i;
                EXPECT_EQ(fetch(4, static_cast<int>(i + 1)).substr(0, lengths[i]),
                          textOf(lengths[i], i));
            }
        }
        xmf_close();
    }
    EXPECT_TRUE(gErrors.empty());
}

TEST_F(XmfCatalogTest, LengthsByKind) {
    struct Case {
        int kind;
        // Kinds 0 and 2 leave the terminator out, giving 5; the others here count it, giving 6.
        // For kind 9 the count is in 2-byte units, so 6 stands for 12 bytes.
        int length; // of "hello"
    } cases[] = {{0, 5}, {2, 5}, {1, 6}, {7, 6}, {9, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        xmfc::Options options = perBlock(10);
        options.kind = c.kind;
        ASSERT_NE(openBuilt("$set 4\n1 hello\n2 abc\n", options), -1);
        int length = -1;
        const char* text = xmf_get_message(4, 1, &length);
        EXPECT_EQ(length, c.length);
        // String comparison does not work for this kind: the zero high byte after 'h' would end
        // the text. The fifth letter lies at byte 2 * 4 = 8, and the third letter of "abc" at byte
        // 4.
        if (c.kind == 9) {
            // 2-byte units, the second text included.
            const auto* units = reinterpret_cast<const unsigned char*>(text);
            EXPECT_EQ(units[0], 'h');
            EXPECT_EQ(units[1], 0);
            EXPECT_EQ(units[8], 'o');
            const char* second = xmf_get_message(4, 2, &length);
            EXPECT_EQ(length, 4);
            EXPECT_EQ(second[4], 'c');
        } else {
            EXPECT_STREQ(text, "hello");
            EXPECT_EQ(fetch(4, 2), "abc");
        }
        xmf_close();
    }
    EXPECT_TRUE(gErrors.empty());
}

// A block that cannot hold even one 8-byte record header, because of its offset or its length,
// gives 10. One that starts well but ends too early gives 6. A damaged block must not stop the
// rest of the catalog from working.
TEST_F(XmfCatalogTest, BlockReadErrors) {
    struct Case {
        const char* what;
        std::function<void(uint32_t& offset, unsigned& length)> patch; // of the first block
        int code;
    } cases[] = {
        {"block past the end", [](uint32_t& o, unsigned&) { o += 1 << 20; }, 10},
        {"length below a record header", [](uint32_t&, unsigned& l) { l = 5; }, 10},
        {"block cut short", [](uint32_t&, unsigned& l) { l += 4000; }, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gErrors.clear();
        auto bytes = compile(standardSource());
        // The record table follows the module table directly, so its first entry lies after I6
        // entries of 6 bytes. In an entry, the block length takes 2 bytes at + 2 and the offset 4
        // bytes at + 4.
        size_t entry = static_cast<size_t>(get32(bytes, kI(7)) + 6 * get32(bytes, kI(6)));
        uint32_t offset = static_cast<uint32_t>(get32(bytes, entry + 4));
        unsigned length = bytes[entry + 2] | (bytes[entry + 3] << 8);
        c.patch(offset, length);
        put32(bytes, entry + 4, static_cast<int32_t>(offset));
        bytes[entry + 2] = static_cast<uint8_t>(length);
        bytes[entry + 3] = static_cast<uint8_t>(length >> 8);
        write(bytes);
        ASSERT_NE(xmf_open(mPath.c_str(), recordError), -1);
        EXPECT_EQ(fetch(4, 3), "");
        EXPECT_EQ(codes(), std::vector<int>{c.code});
        EXPECT_EQ(fetch(4, 13), "text 13"); // other blocks still load
        xmf_close();
    }
    // Reports are cleared at the start of each case, so this one belongs to the last case in the
    // table.
    EXPECT_EQ(gErrors[0], "XMFLIB : 6 Error loading message 4:3 from compiled message file.\n");
}

class XmfBudgetTest : public XmfCatalogTest {
protected:
    // Blocks of ten messages, a budget below two blocks.
    void openWithBudget(bool pinFirst) {
        // The budget lies between one block of 160 bytes and two of 320, so loading a second block
        // is enough to bring on a flush.
        xmfc::Options options = perBlock(10);
        options.budget = 200; // one block is 160 bytes
        if (pinFirst)
            options.pinned.push_back({4, 1});
        // A fatal assertion in a helper leaves only the helper; the calling test marks a failure
        // and continues.
        ASSERT_NE(openBuilt(standardSource(), options), -1);
    }
};

TEST_F(XmfBudgetTest, PinnedBlockSurvivesTheFlush) {
    openWithBudget(true);
    // Keeps the raw pointer and not a copy, since the point is that the address and the text
    // behind it outlast the flushes. Pinning 4:1 protects its whole block, and 4:3 with it.
    const char* first = xmf_get_message(4, 3, nullptr);
    EXPECT_STREQ(first, "text 3");
    EXPECT_EQ(fetch(4, 12), "text 12"); // reaches the budget: unpinned blocks go
    EXPECT_STREQ(first, "text 3");      // still valid
    long reads = gReads;
    EXPECT_EQ(xmf_get_message(4, 3, nullptr), first);
    EXPECT_EQ(fetch(4, 7), "text 7");
    EXPECT_EQ(gReads, reads); // no file read
    EXPECT_EQ(fetch(4, 21), "text 21");
    EXPECT_EQ(xmf_get_message(4, 3, nullptr), first);
    EXPECT_TRUE(gErrors.empty());
}

TEST_F(XmfBudgetTest, UnpinnedBlockIsDroppedAndReadAgain) {
    openWithBudget(false);
    EXPECT_EQ(fetch(4, 3), "text 3");
    EXPECT_EQ(fetch(4, 12), "text 12"); // drops the first block
    // Taken after 4:12 has been loaded, so any growth from here on comes from loading the first
    // block again.
    long reads = gReads;
    EXPECT_EQ(fetch(4, 3), "text 3"); // read again, unscrambled again
    EXPECT_GT(gReads, reads);
    EXPECT_TRUE(gErrors.empty());
}

// The kept handler matters: with the default one, the first report would end the test process.
TEST_F(XmfCatalogTest, NotOpenGivesEmptyText) {
    // A failed open keeps its handler, which returns.
    EXPECT_EQ(xmf_open("/nonexistent/brix.xmx", recordError), -1);
    gErrors.clear();
    int length = 99;
    EXPECT_EQ(fetch(4, 45, &length), "");
    EXPECT_EQ(length, 0);
    EXPECT_EQ(fetch(4, 0), ""); // nothing to look in, whatever the number
    ASSERT_EQ(gErrors.size(), 2u);
    EXPECT_EQ(gErrors[0],
              "XMFLIB :16 Not able to retrieve message 4:45. Initialization failure.\n");
    // After a close, the same.
    ASSERT_NE(openBuilt(standardSource()), -1);
    xmf_close();
    // Closing an already closed catalog has to be harmless; TearDown relies on that as well when a
    // test has closed its own.
    xmf_close();
    gErrors.clear();
    EXPECT_EQ(fetch(4, 1), "");
    EXPECT_EQ(codes(), std::vector<int>{16});
}

TEST_F(XmfCatalogTest, ReopenReplacesTheCatalog) {
    ASSERT_NE(openBuilt("$set 4\n1 old\n"), -1);
    EXPECT_EQ(fetch(4, 1), "old");
    // Opens without a close in between. Module and number are the same as before, so an answer
    // from the old catalog's loaded block would show as "old".
    ASSERT_NE(openBuilt("$set 4\n1 new\n"), -1);
    EXPECT_EQ(fetch(4, 1), "new");
    EXPECT_TRUE(gErrors.empty());
}

// With the platform's own file hooks the reader takes blocks from the file's image, read at
// open, instead of reading them through the hooks: each run of fetches must give what reading
// through the hooks gives (texts, lengths, errors).
struct Fetch {
    int module, number;
    // False passes a null pointer for the length, so that both ways of calling are compared.
    bool withLength;
};

// Turns a run of fetches into a list of strings, so that two ways of reading can be compared as a
// whole. The outcome of reading through the hooks is the standard; the tests do not spell out
// expected texts for damaged files.
class XmfOwnHooksTest : public XmfCatalogTest {
protected:
    // Each fetch as "text/length", then the codes reported, open and close included.
    std::vector<std::string> run(const std::vector<uint8_t>& bytes,
                                 const std::vector<Fetch>& fetches, XmfPlatformInit init) {
        xmf_set_platform_init(init);
        gErrors.clear();
        write(bytes);
        std::vector<std::string> out;
        out.push_back("open " + std::to_string(xmf_open(mPath.c_str(), recordError) != -1));
        std::vector<const char*> given;
        for (const Fetch& f : fetches) {
            // Shows up in the transcript as "/-7" when no length was asked for, and would equally
            // reveal a length that the reader failed to set.
            int length = -7;
            const char* text =
                xmf_get_message(f.module, f.number, f.withLength ? &length : nullptr);
            out.push_back(std::string(text ? text : "<null>") + "/" + std::to_string(length));
            given.push_back(text);
        }
        // Without a budget no block is dropped: every text given is still there, as it was.
        for (const char* text : given)
            if (mKeepsBlocks && text)
                out.push_back(std::string("again ") + text);
        // Comes after the second look at the texts, because the pointers lead into memory the
        // reader owns. The codes are listed afterwards to take in reports made while closing.
        xmf_close();
        for (int code : codes())
            out.push_back("error " + std::to_string(code));
        return out;
    }
    void expectSameAsThroughHooks(const std::vector<uint8_t>& bytes,
                                  const std::vector<Fetch>& fetches) {
        std::vector<std::string> throughHooks = run(bytes, fetches, countingPlatform);
        // Makes sure the first run really used the counting hooks; otherwise both runs could take
        // the same path and agree without proving anything.
        EXPECT_GT(gReads, 0);
        std::vector<std::string> own = run(bytes, fetches, nullptr);
        EXPECT_EQ(own, throughHooks);
    }

    // Must be false for catalogs with a budget: a flush may drop the block behind an earlier
    // pointer, and run would then read through it.
    bool mKeepsBlocks = true;

    std::vector<uint8_t> standardBytes(const xmfc::Options& options = perBlock(10)) {
        return compile(standardSource(), options);
    }
    static size_t recordEntry(const std::vector<uint8_t>& b, int i) {
        return static_cast<size_t>(get32(b, kI(7)) + 6 * get32(b, kI(6))) + 8 * i;
    }
    // Redirects a record entry to other bytes of the data block. The first two bytes of the entry
    // stay as they are, and the length is cut to 16 bits.
    static void setBlock(std::vector<uint8_t>& b, int i, uint32_t offset, unsigned length) {
        size_t entry = recordEntry(b, i);
        put32(b, entry + 4, static_cast<int32_t>(offset));
        b[entry + 2] = static_cast<uint8_t>(length);
        b[entry + 3] = static_cast<uint8_t>(length >> 8);
    }
    static int last(const std::vector<uint8_t>& b) { return get32(b, kI(9)) - 1; }
    static uint32_t blockOffset(const std::vector<uint8_t>& b, int i) {
        return static_cast<uint32_t>(get32(b, recordEntry(b, i) + 4));
    }
    static unsigned blockLength(const std::vector<uint8_t>& b, int i) {
        size_t entry = recordEntry(b, i);
        return b[entry + 2] | (b[entry + 3] << 8);
    }
};

// Mixes first fetches with repeats, with and without a length, over several blocks. It also asks
// for the gap 6:2, for 4:26 past the end, for the unknown module 9 and for the special numbers 0
// and -1, so error reports are compared too.
const std::vector<Fetch> kMixedFetches = {
    {4, 3, false}, {4, 3, true},  {4, 1, false}, {4, 12, true}, {4, 10, false}, {4, 25, true},
    {6, 3, false}, {6, 1, true},  {6, 2, true},  {4, 26, true}, {9, 1, false},  {4, 3, false},
    {4, 0, true},  {4, -1, true}, {4, 11, true}, {4, 20, false}};

TEST_F(XmfOwnHooksTest, TextsLengthsAndErrorsOfEveryKind) {
    // Transcripts hold a text up to its first zero byte, so for kind 9 they compare the first
    // letter and the full length.
    for (int kind : {0, 1, 2, 7, 9}) {
        SCOPED_TRACE(kind);
        xmfc::Options options = perBlock(10);
        options.kind = kind;
        expectSameAsThroughHooks(standardBytes(options), kMixedFetches);
    }
}

TEST_F(XmfOwnHooksTest, BudgetFlushesAndPinnedBlocks) {
    mKeepsBlocks = false;
    // Returns to 4:3 and 4:12 after other blocks were loaded, so blocks that were dropped have to
    // be supplied again with their texts still scrambled.
    const std::vector<Fetch> fetches = {{4, 3, false}, {4, 12, false}, {4, 3, true},
                                        {4, 7, false}, {4, 21, true},  {4, 13, false},
                                        {4, 3, false}, {6, 3, false},  {4, 12, true}};
    for (bool pin : {false, true}) {
        SCOPED_TRACE(pin);
        xmfc::Options options = perBlock(10);
        options.budget = 200;
        if (pin)
            options.pinned.push_back({4, 1});
        expectSameAsThroughHooks(standardBytes(options), fetches);
    }
    // A pinned text stays where it was given.
    xmfc::Options options = perBlock(10);
    options.budget = 200;
    options.pinned.push_back({4, 1});
    xmf_set_platform_init(nullptr);
    ASSERT_NE(openBuilt(standardSource(), options), -1);
    const char* first = xmf_get_message(4, 3, nullptr);
    EXPECT_EQ(fetch(4, 12), "text 12");
    EXPECT_EQ(fetch(4, 21), "text 21");
    EXPECT_EQ(xmf_get_message(4, 3, nullptr), first);
    EXPECT_STREQ(first, "text 3");
    EXPECT_TRUE(gErrors.empty());
}

// A read through the hooks delivers fresh bytes for a block, whereas in an image two entries can
// cover the same bytes. Unscrambling those in place for one block would spoil them for the other,
// hence the shared, overlapping and swapped entries. The case at size - 4 leaves 4 bytes, less
// than the 8 of a record header.
TEST_F(XmfOwnHooksTest, DamagedAndOverlappingBlocks) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> patch;
    } cases[] = {
        {"block past the end",
         [](auto& b) { setBlock(b, last(b), blockOffset(b, last(b)) + (1 << 20), 40); }},
        {"block past the end by less than a header",
         [](auto& b) { setBlock(b, last(b), static_cast<uint32_t>(b.size() - 4), 40); }},
        {"length below a record header", [](auto& b) { setBlock(b, 0, blockOffset(b, 0), 5); }},
        {"block cut short by the end",
         [](auto& b) {
             // The last block is followed by the 7-byte trailer, so 8 more bytes end one past the
             // file.
             setBlock(b, last(b), blockOffset(b, last(b)), blockLength(b, last(b)) + 8);
         }},
        {"block running into the trailer",
         [](auto& b) {
             // Seven more bytes end exactly with the file, so the block is complete but has the
             // trailer in it.
             setBlock(b, last(b), blockOffset(b, last(b)), blockLength(b, last(b)) + 7);
         }},
        {"block running into the next one",
         [](auto& b) { setBlock(b, 0, blockOffset(b, 0), 4000); }},
        {"two entries with one block",
         [](auto& b) { setBlock(b, 1, blockOffset(b, 0), blockLength(b, 0)); }},
        {"blocks overlapping by a record",
         [](auto& b) { setBlock(b, 1, blockOffset(b, 0) + 16, blockLength(b, 0) + 8); }},
        {"block over the tables",
         [](auto& b) { setBlock(b, 1, static_cast<uint32_t>(get32(b, kI(7))), 200); }},
        {"blocks out of order",
         [](auto& b) {
             // Saved first, because the next call overwrites entry 0.
             uint32_t first = blockOffset(b, 0);
             unsigned firstLength = blockLength(b, 0);
             setBlock(b, 0, blockOffset(b, 1), blockLength(b, 1));
             setBlock(b, 1, first, firstLength);
         }},
    };
    for (int kind : {0, 7}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", kind " + std::to_string(kind));
            xmfc::Options options = perBlock(10);
            options.kind = kind;
            auto bytes = standardBytes(options);
            c.patch(bytes);
            expectSameAsThroughHooks(bytes, kMixedFetches);
        }
    }
}

// A block inside another's text: fetching from the one leaves the texts given from the other as
// they were.
TEST_F(XmfOwnHooksTest, BlockInsideAnotherLeavesItsTextsAlone) {
    xmfc::Options options = perBlock(10);
    options.kind = 7; // plain texts
    std::string source = "$set 4\n1 " + std::string(40, 'a') + "\n";
    // These messages exist to give the catalog a second record entry, which is then redirected.
    for (int n = 11; n <= 12; ++n)
        source += std::to_string(n) + " other\n";
    auto bytes = compile(source, options);
    // Inside the text of 4:1, a record 4:11 of kind 0 whose header starts with a zero byte: the
    // text of 4:1 ends there until that record's mark is set.
    const size_t inside = blockOffset(bytes, 0) + 8 + 20;
    // Written over the text of 4:1 after its first 20 letters, so the leading zero cuts that text
    // to 20. If the reader marked the record in bytes shared with 4:1, the zero would be gone and
    // the text given earlier would run on.
    const uint8_t header[8] = {0x00, 11, 0, 0, 16, 0, 0, 0};
    std::memcpy(&bytes[inside], header, sizeof header);
    // The 16 bytes end at 20 + 16 = 36 of the 40 letters, so the second block lies wholly inside
    // the text of the first.
    setBlock(bytes, 1, static_cast<uint32_t>(inside), 16);
    const std::vector<Fetch> fetches = {{4, 1, false}, {4, 11, true}, {4, 1, true}};
    expectSameAsThroughHooks(bytes, fetches);
}

// A record whose text lacks its terminator runs on to the end of its block, and no further.
TEST_F(XmfOwnHooksTest, TextWithoutItsEndStopsAtItsBlock) {
    for (int kind : {7, 9, 1}) {
        SCOPED_TRACE(kind);
        xmfc::Options options = perBlock(10);
        options.kind = kind;
        auto bytes = compile("$set 4\n1 hello\n2 abc\n", options); // one block, then the trailer
        uint32_t offset = static_cast<uint32_t>(get32(bytes, recordEntry(bytes, 0) + 4));
        unsigned length = blockLength(bytes, 0);
        // The last bytes of the last record, its terminator included.
        bytes[offset + length - 1] = 'Z';
        // Two bytes are overwritten because the terminator of a 2-byte text is two bytes long. The
        // trailer comes right after the block, so a reader that ran on would bring its bytes into
        // the text.
        bytes[offset + length - 2] = 'Y';
        const std::vector<Fetch> fetches = {
            {4, 2, false}, {4, 1, true}, {4, 2, true}, {4, 2, false}};
        expectSameAsThroughHooks(bytes, fetches);
    }
}

TEST(XmfDefaultHandlerDeathTest, PrintsAndExitsWithStatusOne) {
    std::string path = ::testing::TempDir() + "xmf_death_" + std::to_string(getpid()) + ".xmx";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(xmfc::compile("$set 4\n1 one\n", "death.msg", xmfc::Options{}, bytes, error));
    {
        // The inner scope closes the stream, so the file is complete before the child process
        // opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // The statement runs in a child process, since the default handler ends the process. The
    // pattern is matched against standard error, which is why standard output is redirected there.
    // If the handler returned, the child would exit with 0 and fail the status check. The handler
    // ends its output with one more newline than the text itself has.
    EXPECT_EXIT(
        {
            dup2(2, 1); // the handler prints on standard output
            xmf_set_platform_init(nullptr);
            if (xmf_open(path.c_str(), nullptr) != -1)
                xmf_get_message(4, 99, nullptr);
            std::fputs("not reached", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "XMFLIB : 7 Invalid message number 4:99\n\n");
    std::remove(path.c_str());
}

} // namespace

namespace {

// The build compiles the toolkit's catalog next to the module.
TEST(XmfBuiltCatalog, OpensWithTheSharedTexts) {
    // There is no fixture here, so the reports are cleared, the hooks chosen and the catalog
    // closed by hand.
    gErrors.clear();
    xmf_set_platform_init(nullptr);
    std::string path = std::string(KV_BIN_DIR) + "/brix.xmx";
    ASSERT_NE(xmf_open(path.c_str(), recordError), -1);
    int length = 0;
    EXPECT_STRNE(xmf_get_message(4, 1, &length), "");
    EXPECT_GT(length, 0);
    EXPECT_STRNE(xmf_get_message(4, 2, nullptr), "");
    EXPECT_TRUE(gErrors.empty());
    xmf_close();
}

} // namespace
