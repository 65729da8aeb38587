#include "bx_class_desc.h"

#include <gtest/gtest.h>

namespace {

// A small tree: Field <- Number <- Angle, Field <- Text; Pick is a separate root.
class Field {
    BX_DECLARE_ROOT_CLASSDESC()
    virtual ~Field() = default;
};
class Number : public Field {
    BX_DECLARE_CLASSDESC()
};
class Angle : public Number {
    BX_DECLARE_CLASSDESC()
};
class Text : public Field {
    BX_DECLARE_CLASSDESC()
};
class Pick {
    BX_DECLARE_ROOT_CLASSDESC()
    virtual ~Pick() = default;
};

BX_DEFINE_ROOT_CLASSDESC(Field);
// Defined before its parent: a descriptor records only the parent's address.
BX_DEFINE_CLASSDESC(Angle, Number);
BX_DEFINE_CLASSDESC(Number, Field);
BX_DEFINE_CLASSDESC(Text, Field);
BX_DEFINE_ROOT_CLASSDESC(Pick);

TEST(ClassDescriptors, IsKindOfWalksTheParentChain) {
    const Bx_ClassDesc* descs[] = {&Field::desc(), &Number::desc(), &Angle::desc(), &Text::desc(),
                                   &Pick::desc()};
    // kindOf[i][j]: descriptor i is of kind j.
    const int kindOf[5][5] = {
        {1, 0, 0, 0, 0}, // Field
        {1, 1, 0, 0, 0}, // Number
        {1, 1, 1, 0, 0}, // Angle
        {1, 0, 0, 1, 0}, // Text
        {0, 0, 0, 0, 1}, // Pick
    };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(descs[i]->isKindOf(*descs[j]), kindOf[i][j]) << i << " of " << j;
}

TEST(ClassDescriptors, ObjectsAskTheirOwnDescriptor) {
    Angle angle;
    Text text;
    const Field* fields[] = {&angle, &text};
    EXPECT_EQ(&fields[0]->vDesc(), &Angle::desc());
    EXPECT_EQ(fields[0]->isKindOf(Number::desc()), 1);
    EXPECT_EQ(fields[0]->isKindOf(Field::desc()), 1);
    EXPECT_EQ(fields[1]->isKindOf(Number::desc()), 0);
    EXPECT_EQ(fields[1]->isKindOf(Text::desc()), 1);
    Pick pick;
    EXPECT_EQ(pick.isKindOf(Field::desc()), 0);
}

TEST(ClassDescriptors, AssignmentTakesTheParentButKeepsItsIdentity) {
    Bx_ClassDesc root;
    Bx_ClassDesc child(root);
    Bx_ClassDesc grandChild(child);
    EXPECT_EQ(grandChild.isKindOf(root), 1);
    Bx_ClassDesc other;
    other = grandChild; // now a child of child, but not grandChild itself
    EXPECT_EQ(other.isKindOf(child), 1);
    EXPECT_EQ(other.isKindOf(root), 1);
    EXPECT_EQ(other.isKindOf(grandChild), 0);
    EXPECT_EQ(grandChild.isKindOf(other), 0);
    EXPECT_EQ(root.isKindOf(child), 0);
}

} // namespace
