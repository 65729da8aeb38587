/*
 * Round-trips the bytes of external surfaces through an in-memory filer and compares the results.
 * It also checks that failed, oversized and null-filer calls return their codes and leave the
 * target surface alone.
 */
#include "kvge.h"
#include "list_filer_testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ExternalSurface, HoldsComparesAndFilesItsBytes) {
    // The explicit length keeps the bytes after the embedded zero; without it the string would
    // stop at "face".
    const std::string bytes("face\0data of 14", 15);
    const struct {
        const char* name;
        std::string data;
    } rows[] = {{"empty", ""}, {"three", "abc"}, {"four", "abcd"}, {"with a zero", bytes}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KvGeExternalBoundedSurface s(row.data);
        EXPECT_EQ(s.isDefined(), !row.data.empty());
        EXPECT_TRUE(s.isKindOf(KvGe::kSurface));
        ListFiler f;
        ASSERT_EQ(KvGeFileIO::outFields(&f, s), 0);
        // One item for the count, then one per four bytes, rounded up: 15 bytes give 1 + 4 = 5
        // items.
        EXPECT_EQ(f.items.size(), 1 + (row.data.size() + 3) / 4);
        KvGeExternalBoundedSurface back("old");
        ASSERT_EQ(KvGeFileIO::inFields(&f, back), 0);
        EXPECT_EQ(back.externalData(), row.data);
        EXPECT_TRUE(back.isEqualTo(s));
        std::unique_ptr<KvGeEntity3d> copy(s.copy());
        EXPECT_TRUE(copy->isEqualTo(s));
    }
    EXPECT_FALSE(KvGeExternalBoundedSurface("a").isEqualTo(KvGeExternalBoundedSurface("b")));
    EXPECT_FALSE(KvGeExternalBoundedSurface().isEqualTo(KvGePlane()));
}

TEST(ExternalSurface, AFailedReadLeavesItAsItWas) {
    KvGeExternalBoundedSurface s("abcdefgh");
    ListFiler f;
    ASSERT_EQ(KvGeFileIO::outFields(&f, s), 0);
    f.failAt = 2;
    KvGeExternalBoundedSurface back("old");
    EXPECT_EQ(KvGeFileIO::inFields(&f, back), 124);
    EXPECT_EQ(back.externalData(), "old");
    ListFiler huge;
    // Above the limit of 1 << 26, so it is refused before any data word is read.
    huge.items.push_back(uint32_t(1) << 30);
    EXPECT_EQ(KvGeFileIO::inFields(&huge, back), 3);
    EXPECT_EQ(KvGeFileIO::outFields(nullptr, s), 3);
}

} // namespace
