#include "kvrf_dwg_io.h"

#include "korvsim.h"

#include <gtest/gtest.h>

namespace {

TEST(DwgIO, ForwardsEachTypeOrAnswers124WithoutAFiler) {
    korvsim::reset();
    KvDbTapeFiler tape;
    KvRfDwgIO io(&tape);
    EXPECT_EQ(io.dwgFiler(), &tape);
    ASSERT_EQ(KvGeFileIO::outFields(&io, KvGeLibVersion(1, 2, 3, 4, 5)), 0);
    KvGeNurbCurve3d curve(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}},
                          {1, 0.5, 1});
    ASSERT_EQ(KvGeFileIO::outFields(&io, curve), 0);
    io.writeChar('x');
    io.writeShort(-3);
    io.writeUShort(7);
    io.writeULong(9);
    io.writePoint2d({1, 2});
    io.writeVector2d({3, 4});
    io.writeVector3d({5, 6, 7});
    EXPECT_EQ(tape.itemType(0), KvDbTapeFiler::Item::kUInt8);
    EXPECT_EQ(tape.itemType(5), KvDbTapeFiler::Item::kInt32) << "the degree as a long";
    tape.rewind();
    KvGeLibVersion v;
    KvGeNurbCurve3d back;
    ASSERT_EQ(KvGeFileIO::inFields(&io, v), 0);
    EXPECT_EQ(v, KvGeLibVersion(1, 2, 3, 4, 5));
    ASSERT_EQ(KvGeFileIO::inFields(&io, back), 0);
    EXPECT_TRUE(back.isEqualTo(curve));
    char c = 0;
    short s = 0;
    unsigned short us = 0;
    uint32_t ul = 0;
    KvGePoint2d p2;
    KvGeVector2d v2;
    KvGeVector3d v3;
    EXPECT_EQ(io.readChar(&c), 0);
    EXPECT_EQ(io.readShort(&s), 0);
    EXPECT_EQ(io.readUShort(&us), 0);
    EXPECT_EQ(io.readULong(&ul), 0);
    EXPECT_EQ(io.readPoint2d(&p2), 0);
    EXPECT_EQ(io.readVector2d(&v2), 0);
    EXPECT_EQ(io.readVector3d(&v3), 0);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(s, -3);
    EXPECT_EQ(us, 7);
    EXPECT_EQ(ul, 9u);
    EXPECT_EQ(v3, KvGeVector3d(5, 6, 7));
    // The host filer's statuses pass through.
    EXPECT_EQ(io.readDouble(nullptr), Korv::eEndOfObject);

    KvRfDwgIO none;
    bool b;
    double d;
    KvGePoint3d p;
    int32_t l;
    EXPECT_EQ(none.dwgFiler(), nullptr);
    EXPECT_EQ(none.readBoolean(&b), 124);
    EXPECT_EQ(none.writeDouble(1.0), 124);
    EXPECT_EQ(none.readDouble(&d), 124);
    EXPECT_EQ(none.readPoint3d(&p), 124);
    EXPECT_EQ(none.writeLong(1), 124);
    EXPECT_EQ(none.readLong(&l), 124);
    EXPECT_EQ(KvGeFileIO::outFields(&none, KvGe::gLibVersion), 124);
}

} // namespace
