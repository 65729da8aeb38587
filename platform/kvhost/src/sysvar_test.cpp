#include "korvsim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

class SysVars : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
};

TEST_F(SysVars, DefaultsWithTheirTypes) {
    struct Case {
        const char* name;
        int type;
    } cases[] = {{"CMDECHO", KV_T_SHORT},     {"CMDDIA", KV_T_SHORT},    {"FILEDIA", KV_T_SHORT},
                 {"MENUCTL", KV_T_SHORT},     {"CMDACTIVE", KV_T_SHORT}, {"PICKBOX", KV_T_SHORT},
                 {"PDMODE", KV_T_SHORT},      {"HIGHLIGHT", KV_T_SHORT}, {"SORTENTS", KV_T_SHORT},
                 {"AUNITS", KV_T_SHORT},      {"AUPREC", KV_T_SHORT},    {"LUNITS", KV_T_SHORT},
                 {"LUPREC", KV_T_SHORT},      {"CECOLOR", KV_T_STR},     {"ERRNO", KV_T_SHORT},
                 {"LASTPOINT", KV_T_3DPOINT}, {"CVPORT", KV_T_SHORT},    {"VIEWDIR", KV_T_3DPOINT},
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
    EXPECT_EQ(kds_setvar("AUNITS", &realVal), KV_ERROR);     // wrong type
    EXPECT_EQ(kds_setvar("CECOLOR", &shortVal), KV_ERROR);   // wrong type
    EXPECT_EQ(kds_setvar("CMDACTIVE", &shortVal), KV_ERROR); // read-only
    EXPECT_EQ(kds_setvar("LASTPOINT", &shortVal), KV_ERROR);
    std::string why;
    EXPECT_FALSE(korvsim::setSysVarFromText("AUNITS", "1.5", &why));
    EXPECT_FALSE(why.empty());
}

// Each variable's range at its boundaries, through both ways of setting it.
TEST_F(SysVars, ValuesOutsideTheHostsRangeAreRefused) {
    struct Case {
        const char* name;
        int lo, hi;
    } ranges[] = {
        {"CMDECHO", 0, 1},    {"CMDDIA", 0, 1},     {"FILEDIA", 0, 1},     {"MENUCTL", 0, 1},
        {"PICKBOX", 0, 50},   {"PDMODE", 0, 100},   {"HIGHLIGHT", 0, 1},   {"DELOBJ", -2, 2},
        {"SORTENTS", 0, 127}, {"AUNITS", 0, 4},     {"AUPREC", 0, 8},      {"ANGDIR", 0, 1},
        {"LUNITS", 1, 5},     {"LUPREC", 0, 8},     {"TILEMODE", 0, 1},    {"UCSICON", 0, 3},
        {"BLIPMODE", 0, 1},   {"OSMODE", 0, 32767}, {"GRIPCOLOR", 1, 255},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.name);
        for (int v : {r.lo - 1, r.lo, r.hi, r.hi + 1}) {
            bool inRange = v >= r.lo && v <= r.hi;
            if (v > 32767)
                continue;
            int before = korvsim::sysVarInt(r.name);
            resbuf rb{};
            rb.restype = KV_T_SHORT;
            rb.resval.rint = static_cast<int16_t>(v);
            EXPECT_EQ(kds_setvar(r.name, &rb), inRange ? KV_NORM : KV_ERROR) << v;
            std::string why;
            EXPECT_EQ(korvsim::setSysVarFromText(r.name, std::to_string(v).c_str(), &why), inRange)
                << v;
            if (!inRange) {
                EXPECT_EQ(why, "Requires an integer between " + std::to_string(r.lo) + " and " +
                                   std::to_string(r.hi) + ".");
                EXPECT_EQ(korvsim::sysVarInt(r.name), before) << "unchanged";
            }
        }
    }
    struct Text {
        const char* name;
        const char* value;
        bool taken;
    } texts[] = {
        {"AUNITS", "99", false},         {"AUPREC", "99", false},
        {"PICKBOX", "-5", false},        {"FILEDIA", "2", false},
        {"AUNITS", "0x1", false},        {"AUNITS", "1.0", false},
        {"AUNITS", "+1", true},          {"ERRNO", "-32768", true},
        {"ERRNO", "32768", false},       {"LASTPOINT", "nan,1", false},
        {"LASTPOINT", "1,2,3,4", false}, {"LASTPOINT", "1e400,0", false},
        {"LASTPOINT", "1,2", true},      {"PDSIZE", "nan", false},
        {"PDSIZE", "inf", false},        {"PDSIZE", "-2.5", true},
        {"ANGBASE", "1e400", false},     {"CECOLOR", "red", true},
        {"CECOLOR", "ByBlock", true},    {"CECOLOR", "255", true},
        {"CECOLOR", "256", false},       {"CECOLOR", "0", false},
        {"CECOLOR", "mauve", false},     {"CECOLOR", "1.5", false},
        {"CLAYER", "walls", true},       {"CLAYER", "Nowhere", false},
        {"CLAYER", "", false},           {"CLAYER", "Frozen", false},
        {"CLAYER", "0", true},
    };
    korvsim::makeLayer("Walls");
    korvsim::makeLayer("Frozen", false, true);
    for (const auto& t : texts) {
        std::string why;
        EXPECT_EQ(korvsim::setSysVarFromText(t.name, t.value, &why), t.taken)
            << t.name << " " << t.value;
        EXPECT_EQ(why.empty(), t.taken) << t.name << " " << t.value;
    }
    resbuf real{};
    real.restype = KV_T_REAL;
    real.resval.rreal = std::nan("");
    EXPECT_EQ(kds_setvar("PDSIZE", &real), KV_ERROR);
    resbuf point{};
    point.restype = KV_T_3DPOINT;
    point.resval.rpoint[0] = HUGE_VAL;
    EXPECT_EQ(kds_setvar("LASTPOINT", &point), KV_ERROR);
    resbuf colour{};
    colour.restype = KV_T_STR;
    char mauve[] = "mauve";
    colour.resval.rstring = mauve;
    EXPECT_EQ(kds_setvar("CECOLOR", &colour), KV_ERROR);
    EXPECT_EQ(korvsim::sysVarStr("CECOLOR"), "255");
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
