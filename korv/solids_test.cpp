#include "solids.h"

#include "korvsim.h"

#include <gtest/gtest.h>

namespace {

struct Line {
    const char* kind;
    std::vector<std::string> args;
    bool ok;
    const char* why; // the start of the reason when refused
};

TEST(SolidLines, MakeRealSolidsOrSayWhyNot) {
    const Line lines[] = {
        {"BOX", {"0,0,0", "10,10,10"}, true, ""},
        {"BOX", {"0,0,0", "10,0,10"}, false, "the modeller refused"},
        {"BOX", {"0,0,0"}, false, "usage: make box"},
        {"CYLINDER", {"5,5,-1", "2", "12"}, true, ""},
        {"CYLINDER", {"5,5,-1", "-2", "12"}, false, "usage: make cylinder"},
        {"CONE", {"0,0", "2", "0", "3"}, true, ""},
        {"SPHERE", {"0,0,0", "3"}, true, ""},
        {"SPHERE", {"0,0,0", "x"}, false, "usage: make sphere"},
        {"TORUS", {"0,0,0", "5", "1"}, true, ""},
        {"REGION", {"0,0", "4,0", "4,3"}, true, ""},
        {"REGION", {"0,0", "4,0"}, false, "a region needs at least three points"},
        {"REGION", {"0,0", "4,0", "4,3,1", "0,3,2"}, false, "the modeller refused"},
        {"SUBTRACT", {"20", "21"}, true, ""},
        {"SUBTRACT", {"20", "21"}, false, "the second entity is not a solid"},
        {"UNION", {"20", "99"}, false, "no entity 99"},
        {"UNION", {"20"}, false, "usage: make subtract"},
    };
    korvsim::reset();
    for (const Line& l : lines) {
        ASSERT_TRUE(isSolidLine(l.kind, l.args)) << l.kind;
        KvDbObjectId id;
        std::string why;
        bool ok = makeSolid(l.kind, l.args, "*MODEL_SPACE", &id, &why);
        EXPECT_EQ(ok, l.ok) << l.kind << ": " << why;
        if (ok)
            EXPECT_FALSE(id.isNull()) << l.kind;
        else
            EXPECT_EQ(why.rfind(l.why, 0), 0u) << l.kind << ": " << why;
    }
    EXPECT_FALSE(isSolidLine("REGION", {})) << "an empty region is the plain make line";
    EXPECT_FALSE(isSolidLine("LINE", {"0,0", "1,1"}));
    std::vector<std::string> list = korvsim::subentityListing(korvsim::findEntity("20"));
    ASSERT_EQ(list.size(), 22u);
    EXPECT_EQ(list[0], "face 1 plane");
    std::string why;
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

} // namespace
