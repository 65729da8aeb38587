/*
 * Tests the bit constants, the custom filter's state rules and the entity type's equality and
 * copying. Filters are mostly judged through their conversion to a plain bitfield, where positive
 * and neutral bits both read as on. The fixtures' asserts() list shows whether a call reported
 * misuse, so the tests check it for being empty after legal calls and for its size after illegal
 * ones.
 */
#include "bx_entity_type.h"

#include "bx_testkit.h"
#include "kvdb.h"

#include <gtest/gtest.h>

namespace {

// The conversion merges the three states into on and off, so this cannot tell a positive bit from
// a neutral one.
int on(const Bx_CustomFilter& filter, const Bx_Bitfield& bit) {
    return static_cast<int>(Bx_Bitfield(filter) & bit) != 0;
}

// A bit of the second word.
Bx_Bitfield highBit(unsigned int bit) {
    // Words are given from the highest to the lowest, so the trailing 0 is the word with bits 0 to
    // 31.
    return Bx_Bitfield(NumWords(2), bit, 0u);
}

TEST(EntityTypeBits, Constants) {
    EXPECT_TRUE(BX_PLINE == Bx_Bitfield(8240u));
    EXPECT_EQ(BX_PLINE.numWords(), 1);
    EXPECT_TRUE(static_cast<int>(BX_PLINE & BX_2DPLINE));
    EXPECT_FALSE(static_cast<int>(BX_PLINE & BX_LINE));
    for (const Bx_Bitfield* bit :
         {&BX_LINE, &BX_POINT, &BX_ARC, &BX_CIRCLE, &BX_2DPLINE, &BX_3DPLINE, &BX_SPLINE,
          &BX_ELLIPSE, &BX_3DSOLID, &BX_BODY, &BX_REGION, &BX_XLINE, &BX_RAY, &BX_LWPLINE}) {
        EXPECT_TRUE(static_cast<int>(BX_ALL_ETYPES & *bit));
        EXPECT_FALSE(static_cast<int>(BX_NO_FILTERING & *bit));
    }
    EXPECT_TRUE(BX_ALL_ETYPES == Bx_Bitfield(0xFFFFFFFFu));
    EXPECT_TRUE(BX_BLOCKED_ENT == Bx_Bitfield(4u));
}

class CustomFilter : public BxTest {};

TEST_F(CustomFilter, DefaultHoldsEverythingButTheCustomBits) {
    Bx_CustomFilter filter;
    for (const Bx_Bitfield* bit : {&BX_FACE_SUBENT, &BX_EDGE_SUBENT, &BX_BLOCKED_ENT})
        EXPECT_FALSE(on(filter, *bit));
    EXPECT_TRUE(on(filter, Bx_Bitfield(8u)));
    EXPECT_TRUE(on(filter, Bx_Bitfield(0x80000000u)));
    // Beyond the stored word every bit is neutral, so on, the custom ones' places included.
    EXPECT_TRUE(on(filter, highBit(1u)));
    EXPECT_TRUE(on(filter, highBit(0x80000000u)));
    Bx_Bitfield wide = filter;
    wide.resize(3);
    // The two added words are filled with ones because growth takes the neutral state. The lowest
    // word lacks 1 + 2 + 4 = 7, which gives 0xFFFFFFF8.
    EXPECT_TRUE(wide == Bx_Bitfield(NumWords(3), 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFF8u));
    EXPECT_TRUE(filter.negFilter() == Bx_Bitfield(7u));
    EXPECT_FALSE(static_cast<int>(filter.posFilter()));
}

TEST_F(CustomFilter, FaceAndEdgeNeverTogether) {
    Bx_CustomFilter filter;
    filter.setPosFilter(BX_FACE_SUBENT);
    EXPECT_TRUE(on(filter, BX_FACE_SUBENT));
    EXPECT_FALSE(on(filter, BX_EDGE_SUBENT));
    filter.setPosFilter(BX_EDGE_SUBENT);
    EXPECT_TRUE(on(filter, BX_EDGE_SUBENT));
    EXPECT_FALSE(on(filter, BX_FACE_SUBENT));
    filter.setNeutral(BX_FACE_SUBENT);
    EXPECT_TRUE(on(filter, BX_FACE_SUBENT));
    EXPECT_FALSE(on(filter, BX_EDGE_SUBENT));
    filter.setNeutral(BX_FACE_SUBENT | BX_EDGE_SUBENT);
    EXPECT_FALSE(on(filter, BX_FACE_SUBENT));
    EXPECT_FALSE(on(filter, BX_EDGE_SUBENT));
    EXPECT_TRUE(asserts().empty());

    // All three bits together are the illegal case: one report, face kept, edge made negative, and
    // the blocked bit unaffected by the conflict.
    filter.setPosFilter(BX_FACE_SUBENT | BX_EDGE_SUBENT | BX_BLOCKED_ENT);
    EXPECT_EQ(asserts().size(), 1u);
    EXPECT_TRUE(on(filter, BX_FACE_SUBENT));
    EXPECT_FALSE(on(filter, BX_EDGE_SUBENT));
    EXPECT_TRUE(on(filter, BX_BLOCKED_ENT));

    // Making edge positive turns face off without naming it in the negative argument. The zero
    // neutral argument changes nothing.
    Bx_CustomFilter given(BX_EDGE_SUBENT | BX_BLOCKED_ENT, Bx_Bitfield(8u), Bx_Bitfield(0u));
    EXPECT_TRUE(on(given, BX_EDGE_SUBENT));
    EXPECT_TRUE(on(given, BX_BLOCKED_ENT));
    EXPECT_FALSE(on(given, BX_FACE_SUBENT));
    EXPECT_FALSE(on(given, Bx_Bitfield(8u)));
    Bx_CustomFilter copy;
    copy = given;
    EXPECT_TRUE(Bx_Bitfield(copy) == Bx_Bitfield(given));
}

// The setters' follow-up calls go through the virtual table.
TEST_F(CustomFilter, SubclassSeesFollowUps) {
    // The base class constructor also calls setNegFilter, but this override is not active until
    // the base part is built, so the count starts at 0.
    struct Counting : Bx_CustomFilter {
        int negatives = 0;
        void setNegFilter(const Bx_Bitfield& bits) override {
            ++negatives;
            Bx_CustomFilter::setNegFilter(bits);
        }
    } filter;
    filter.setPosFilter(BX_FACE_SUBENT);
    filter.setNeutral(BX_EDGE_SUBENT);
    // One follow-up makes edge negative for the positive face, and one makes face negative for the
    // neutral edge.
    EXPECT_EQ(filter.negatives, 2);
}

class EntityTypes : public BxTest {};

TEST_F(EntityTypes, EqualityByClassOrNonEmptyMask) {
    EntityType line(BX_LINE, KvDbLine::desc(), nullptr, Bx_CustomFilter(), nullptr, nullptr);
    EntityType otherMask(BX_ARC, KvDbLine::desc(), nullptr, Bx_CustomFilter(), nullptr, "APP");
    EntityType noClass(BX_LINE, nullptr, nullptr, Bx_CustomFilter(), nullptr, nullptr);
    EntityType arc(BX_ARC, KvDbArc::desc(), nullptr, Bx_CustomFilter(), nullptr, nullptr);
    EntityType empty;
    EntityType emptyArc(Bx_Bitfield(), KvDbArc::desc(), nullptr, Bx_CustomFilter(), nullptr,
                        nullptr);
    EntityType zeroArc(BX_NO_FILTERING, KvDbArc::desc(), nullptr, Bx_CustomFilter(), nullptr,
                       nullptr);
    // Has a class but an empty mask, like a key for looking a type up by its class.
    EntityType lineProbe;
    lineProbe.setClassObj(KvDbLine::desc());

    EXPECT_EQ(line == &otherMask, 1); // same class
    EXPECT_EQ(line == &noClass, 1);   // same mask
    EXPECT_EQ(noClass == &line, 1);
    EXPECT_EQ(line == &arc, 0);
    EXPECT_EQ(line.isEqual(&lineProbe), 1);
    // Empty masks answer for no class.
    EXPECT_EQ(emptyArc == &lineProbe, 0);
    EXPECT_EQ(zeroArc == &lineProbe, 0);
    EXPECT_EQ(empty == &lineProbe, 0);
    // With neither a class nor a mask there is nothing to match on, so the object does not equal
    // even itself.
    EXPECT_EQ(empty == &empty, 0);
    EXPECT_TRUE(asserts().empty());

    Bx_Short notAType(1);
    EXPECT_EQ(line == &notAType, 0);
    EXPECT_EQ(line == nullptr, 0);
    // One report comes from the item of another kind and one from the null pointer.
    EXPECT_EQ(asserts().size(), 2u);
}

TEST_F(EntityTypes, Members) {
    Bx_CustomFilter blocked(BX_BLOCKED_ENT, Bx_Bitfield(0u), Bx_Bitfield(0u));
    resbuf* list = kds_buildlist(70, 1, 0);
    // The unary plus turns the lambda into a plain function pointer, which can be stored as the
    // make function and compared later.
    auto make = +[]() -> Bx_Selection* { return nullptr; };
    EntityType type(BX_LWPLINE, KvDbPolyline::desc(), make, blocked, list, "APP");
    EntityType copy(type);
    EXPECT_TRUE(copy.maskNum() == BX_LWPLINE);
    EXPECT_EQ(copy.classObj(), KvDbPolyline::desc());
    EXPECT_EQ(copy.makeFcn(), make);
    // Pointer equality shows that the list is shared and not duplicated.
    EXPECT_EQ(copy.filterList(), list);
    EXPECT_STREQ(copy.appName(), "APP");
    EXPECT_TRUE(on(copy.customFilter(), BX_BLOCKED_ENT));
    EXPECT_EQ(copy.isA(), 0);

    EntityType plain;
    EXPECT_STREQ(plain.appName(), "");
    EXPECT_EQ(plain.filterList(), nullptr);
    EXPECT_FALSE(on(plain.customFilter(), BX_BLOCKED_ENT));
    plain = type;
    plain.setAppName(nullptr);
    plain.setCustomFilter(Bx_CustomFilter());
    EXPECT_STREQ(plain.appName(), "");
    EXPECT_FALSE(on(plain.customFilter(), BX_BLOCKED_ENT));
    EXPECT_EQ(plain.filterList(), list);
    // Three entity types have pointed to this list, yet it is released once, here, because none of
    // them owns it.
    kds_relrb(list);
}

} // namespace
