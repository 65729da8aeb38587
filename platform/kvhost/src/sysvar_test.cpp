#include "korvsim.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SysVars : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
};

TEST_F(SysVars, DefaultsWithTheirTypes) {
    struct Case {
        const char* name;
        int type;
    } cases[] = {{"CMDECHO", KV_T_SHORT},     {"CMDDIA", KV_T_SHORT},   {"FILEDIA", KV_T_SHORT},
                 {"MENUCTL", KV_T_SHORT},     {"CMDACTIVE", KV_T_SHORT}, {"PICKBOX", KV_T_SHORT},
                 {"PDMODE", KV_T_SHORT},      {"HIGHLIGHT", KV_T_SHORT}, {"SORTENTS", KV_T_SHORT},
                 {"AUNITS", KV_T_SHORT},      {"AUPREC", KV_T_SHORT},   {"LUNITS", KV_T_SHORT},
                 {"LUPREC", KV_T_SHORT},      {"CECOLOR", KV_T_STR},    {"ERRNO", KV_T_SHORT},
                 {"LASTPOINT", KV_T_3DPOINT}, {"CVPORT", KV_T_SHORT},   {"VIEWDIR", KV_T_3DPOINT},
                 {"DWGNAME", KV_T_STR}};
    for (const auto& c : cases) {
        resbuf rb{};
        ASSERT_EQ(kds_getvar(c.name, &rb), KV_NORM) << c.name;
        EXPECT_EQ(rb.restype, c.type) << c.name;
        if (rb.restype == KV_T_STR)
            std::free(rb.resval.rstring);
    }
    resbuf rb{};
    kds_getvar("pickbox", &rb);
    EXPECT_EQ(rb.resval.rint, 3);
}

TEST_F(SysVars, SetAndReadBack) {
    resbuf v{};
    v.restype = KV_T_SHORT;
    v.resval.rint = 3;
    ASSERT_EQ(kds_setvar("AUNITS", &v), KV_NORM);
    resbuf out{};
    ASSERT_EQ(kds_getvar("AUNITS", &out), KV_NORM);
    EXPECT_EQ(out.resval.rint, 3);

    resbuf s{};
    s.restype = KV_T_STR;
    char red[] = "1";
    s.resval.rstring = red;
    ASSERT_EQ(kds_setvar("CECOLOR", &s), KV_NORM);
    resbuf o{};
    ASSERT_EQ(kds_getvar("CECOLOR", &o), KV_NORM);
    EXPECT_STREQ(o.resval.rstring, "1");
    EXPECT_NE(o.resval.rstring, red); // a heap copy
    std::free(o.resval.rstring);
}

TEST_F(SysVars, RefusedWithTheHostsError) {
    resbuf shortVal{};
    shortVal.restype = KV_T_SHORT;
    resbuf realVal{};
    realVal.restype = KV_T_REAL;
    resbuf out{};
    EXPECT_EQ(kds_getvar("NOSUCHVAR", &out), KV_ERROR);
    EXPECT_EQ(kds_setvar("NOSUCHVAR", &shortVal), KV_ERROR);
    EXPECT_EQ(kds_setvar("AUNITS", &realVal), KV_ERROR);   // wrong type
    EXPECT_EQ(kds_setvar("CECOLOR", &shortVal), KV_ERROR); // wrong type
    EXPECT_EQ(kds_setvar("CMDACTIVE", &shortVal), KV_ERROR); // read-only
    EXPECT_EQ(kds_setvar("LASTPOINT", &shortVal), KV_ERROR);
    std::string why;
    EXPECT_FALSE(korvsim::setSysVarFromText("AUNITS", "1.5", &why));
    EXPECT_FALSE(why.empty());
}

TEST_F(SysVars, ResetRestoresDefaults) {
    korvsim::setSysVarInt("PICKBOX", 10);
    korvsim::reset();
    EXPECT_EQ(korvsim::sysVarInt("PICKBOX"), 3);
}

TEST_F(SysVars, PointAnswersSetLastPoint) {
    korvsim::pushAnswers({"4,5,6", "@1,1"});
    double p[3];
    ASSERT_EQ(kds_getpoint(nullptr, "Point: ", p), KV_NORM);
    ASSERT_EQ(kds_getpoint(nullptr, "Point: ", p), KV_NORM);
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(p[1], 6);
    EXPECT_EQ(p[2], 6);
}

} // namespace
