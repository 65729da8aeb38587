/*
 * Checks file reading through the hooks that xmf_init_platform fills in, and how
 * xmf_init_byte_order picks a byte swap. The fixture writes a file of known bytes before a test,
 * opens it through the hooks and removes it afterwards. Tests move with seek and then call
 * expectRead, which compares what arrives with byteAt from the position tell gave. The count from
 * xmf_file_system_reads tells reads answered from memory from those that went to the file.
 * Expected counts build on the window left by earlier steps, so the order of reads inside a test
 * matters.
 */
#include "xmf_platform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class XmfFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing one file.
        mPath = ::testing::TempDir() + "xmf_file_" + std::to_string(getpid()) + ".bin";
        std::ofstream out(mPath, std::ios::binary);
        for (size_t i = 0; i < kSize; ++i)
            out.put(byteAt(i));
        // Buffered bytes must reach the file before the hooks open it.
        out.close();
        xmf_init_platform(&mHooks);
        mFile = mHooks.open(mPath.c_str());
        ASSERT_NE(mFile, nullptr);
    }
    void TearDown() override {
        // googletest calls TearDown even after a fatal failure in SetUp, when mFile may still be
        // null.
        if (mFile)
            mHooks.close(mFile);
        std::remove(mPath.c_str());
    }
    // i * 7 alone repeats every 256 bytes; i / 251 shifts the pattern, so data taken from a wrong
    // block shows. For example byteAt(0) is 0 and byteAt(256) is 1.
    static char byteAt(size_t i) { return static_cast<char>((i * 7 + i / 251) & 0xFF); }
    // Reads count bytes at the logical position and checks them.
    void expectRead(size_t count, size_t expectedItems) {
        // Taken before the read moves the position; both the byte check and the final tell check
        // count from it.
        long at = mHooks.tell(mFile);
        std::vector<char> buf(count);
        EXPECT_EQ(mHooks.read(buf.data(), 1, count, mFile), expectedItems);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        for (size_t i = 0; i < expectedItems; ++i)
            ASSERT_EQ(buf[i], byteAt(static_cast<size_t>(at) + i)) << "at " << at + i;
        EXPECT_EQ(mHooks.tell(mFile), at + static_cast<long>(expectedItems));
    }
    long systemReads() const { return xmf_file_system_reads(mFile); }

    static constexpr size_t kSize = 20000;
    std::string mPath;
    XmfPlatform mHooks{};
    XmfFile* mFile = nullptr;
};

TEST_F(XmfFileTest, SmallReadsComeFromTheWindow) {
    ASSERT_EQ(mHooks.seek(mFile, 1000, SEEK_SET), 0);
    EXPECT_EQ(systemReads(), 0); // seeking only moves the position
    expectRead(100, 100);
    EXPECT_EQ(systemReads(), 1); // window from 512
    expectRead(100, 100);
    ASSERT_EQ(mHooks.seek(mFile, 2000, SEEK_CUR), 0);
    // The refill starts at 3200 rounded down to a multiple of 512, which is 3072.
    expectRead(2000, 2000);      // 3200 .. 5200 goes past the window [512, 4608)
    EXPECT_EQ(systemReads(), 2); // refilled from 3072
    ASSERT_EQ(mHooks.seek(mFile, 3100, SEEK_SET), 0);
    expectRead(kXmfWindowRead, kXmfWindowRead); // still inside [3072, 7168)
    EXPECT_EQ(systemReads(), 2);
    // The position is 3100 + kXmfWindowRead, so this goes back behind the start of the last read
    // but stays after 3072.
    ASSERT_EQ(mHooks.seek(mFile, -3000, SEEK_CUR), 0);
    expectRead(10, 10); // 3684: inside
    EXPECT_EQ(systemReads(), 2);
    ASSERT_EQ(mHooks.seek(mFile, 100, SEEK_SET), 0);
    expectRead(10, 10); // before the window: refilled from 0
    EXPECT_EQ(systemReads(), 3);
}

TEST_F(XmfFileTest, LargeReadsGoToTheFile) {
    ASSERT_EQ(mHooks.seek(mFile, 700, SEEK_SET), 0);
    // One byte more than the largest read the window serves.
    expectRead(kXmfWindowRead + 1, kXmfWindowRead + 1);
    EXPECT_EQ(systemReads(), 1);
    expectRead(10, 10); // the window was not filled by the large read
    EXPECT_EQ(systemReads(), 2);
}

TEST_F(XmfFileTest, EndOfFile) {
    ASSERT_EQ(mHooks.seek(mFile, 0, SEEK_END), 0);
    EXPECT_EQ(mHooks.tell(mFile), static_cast<long>(kSize));
    ASSERT_EQ(mHooks.seek(mFile, -6, SEEK_END), 0);
    int32_t items[3];
    // Six bytes are left from 19994: one item of 4 is complete, and the position stops at 19998,
    // before the 2 odd bytes.
    EXPECT_EQ(mHooks.read(items, 4, 3, mFile), 1u); // whole items only
    EXPECT_EQ(mHooks.tell(mFile), static_cast<long>(kSize) - 2);
    EXPECT_EQ(mHooks.seek(mFile, -1, SEEK_SET), -1);
    // Seeking past the end succeeds; the reads there give 0 items, both for a size the window
    // serves and for a larger one.
    ASSERT_EQ(mHooks.seek(mFile, 50000, SEEK_SET), 0);
    expectRead(10, 0);
    expectRead(5000, 0);
    char c;
    EXPECT_EQ(mHooks.write(&c, 1, 1, mFile), 0u); // opened for reading only
}

TEST_F(XmfFileTest, ImageReadAtOpen) {
    EXPECT_TRUE(xmf_platform_file_hooks(&mHooks));
    XmfPlatform other = mHooks;
    // One replaced hook is enough for the whole set to be refused.
    other.read = [](void*, size_t, size_t, XmfFile*) -> size_t { return 0; };
    EXPECT_FALSE(xmf_platform_file_hooks(&other));

    size_t size = 0;
    unsigned char* image = xmf_file_image(mFile, &size);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(size, kSize);
    for (size_t i = 0; i < kSize; ++i)
        ASSERT_EQ(static_cast<char>(image[i]), byteAt(i)) << i;
    for (size_t i = 0; i < kXmfImageSlack; ++i)
        EXPECT_EQ(image[kSize + i], 0) << i;
    EXPECT_EQ(systemReads(), 0); // the read at open is not counted

    // Reads give what was changed through it.
    image[5000] = static_cast<unsigned char>(byteAt(5000) ^ 0xFF);
    ASSERT_EQ(mHooks.seek(mFile, 5000, SEEK_SET), 0);
    char c = 0;
    ASSERT_EQ(mHooks.read(&c, 1, 1, mFile), 1u);
    EXPECT_EQ(c, static_cast<char>(byteAt(5000) ^ 0xFF));

    // A write, even one refused, lets the file be read as it is.
    EXPECT_EQ(mHooks.write(&c, 1, 1, mFile), 0u);
    EXPECT_EQ(xmf_file_image(mFile, &size), nullptr);
    ASSERT_EQ(mHooks.seek(mFile, 5000, SEEK_SET), 0);
    // Were the image still in use, this would give the inverted byte.
    ASSERT_EQ(mHooks.read(&c, 1, 1, mFile), 1u);
    EXPECT_EQ(c, byteAt(5000));
}

TEST(XmfByteOrder, ProbeChoosesTheSwap) {
    struct Case {
        unsigned char first;
        int result;
        uint8_t swapped[4]; // of 01 02 03 04
    } cases[] = {
        {0x34, 0, {1, 2, 3, 4}},
        {0x12, 0, {4, 3, 2, 1}},
        {0x00, -1, {}},
        {0x56, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.first));
        XmfPlatform hooks{};
        // Rows with -1 have no swap to try, so their swapped bytes are not looked at.
        ASSERT_EQ(xmf_init_byte_order(&hooks, c.first), c.result);
        if (c.result != 0)
            continue;
        uint8_t item[4] = {1, 2, 3, 4};
        // swap works in place and copySwapped from one array to another; both must give the same
        // order.
        hooks.swap(item, 4);
        EXPECT_EQ(std::memcmp(item, c.swapped, 4), 0);
        uint8_t from[4] = {1, 2, 3, 4}, to[4] = {};
        hooks.copySwapped(to, from, 4);
        EXPECT_EQ(std::memcmp(to, c.swapped, 4), 0);
    }
}

} // namespace
