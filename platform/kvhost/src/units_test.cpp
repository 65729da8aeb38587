/*
 * Checks the conversions between numbers and their texts in both directions. Fixed tables pin the
 * exact wording and rounding, further lists hold texts that must be refused, and a sweep over
 * units, precisions and values writes, reads and writes again. Each test starts from a reset host,
 * because a unit or precision of -1 is taken from system variables that a test may have changed.
 */
#include "korvsim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

class Units : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
};

TEST_F(Units, LinearTexts) {
    char out[KDS_MAX_NUMBER];
    // The rows cover a small negative that must lose its sign, rounding up at zero digits, and -1
    // for both settings, which relies on the values left by the reset.
    struct Case {
        double v;
        int unit, prec;
        const char* text;
    } cases[] = {
        {12.5, 2, 4, "12.5000"}, {12.5, 1, 4, "1.2500E+01"}, {-0.00001, 2, 2, "0.00"},
        {2.0 / 3.0, 2, 0, "1"},  {12.5, -1, -1, "12.5000"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(kds_rtos(c.v, c.unit, c.prec, out), KV_NORM);
        EXPECT_STREQ(out, c.text);
    }
    EXPECT_EQ(kds_rtos(1.0, 4, 2, out), KV_ERROR);
    double v;
    EXPECT_EQ(kds_distof(" 1.5e2 ", 2, &v), KV_NORM);
    EXPECT_EQ(v, 150);
    EXPECT_EQ(kds_distof("1.5x", 2, &v), KV_ERROR);
    EXPECT_EQ(kds_distof("", 2, &v), KV_ERROR);
}

TEST_F(Units, AngleTextsBothWays) {
    // Each row is written, compared and read back. 359.99999999 degrees rounds to 1296000 seconds,
    // a full turn, and must therefore show as zero.
    struct Case {
        int unit, prec;
        double deg;
        const char* text;
    } cases[] = {
        {0, 4, 45, "45.0000"},
        {0, 0, 49, "49"},
        {1, 0, 45, "45d"},
        {1, 2, 45.5, "45d30'"},
        {1, 4, 45.5125, "45d30'45\""},
        {1, 2, 49, "49d0'"},
        {1, 4, 359.99999999, "0d0'0\""},
        {2, 2, 90, "100.00g"},
        {3, 4, 180, "3.1416r"},
        {4, 2, 90, "N"},
        {4, 2, 45, "N 45d0' E"},
        {4, 2, 135, "N 45d0' W"},
        {4, 2, 200, "S 70d0' W"},
        {4, 0, 0, "E"},
    };
    for (const auto& c : cases) {
        char out[KDS_MAX_NUMBER];
        ASSERT_EQ(kds_angtos(c.deg * kPi / 180.0, c.unit, c.prec, out), KV_NORM);
        EXPECT_STREQ(out, c.text) << c.unit << " " << c.deg;
        double back = -1;
        ASSERT_EQ(kds_angtof(out, c.unit, &back), KV_NORM) << out;
        // An angle just short of a turn reads back as 0, so that is the value expected for it. At
        // precision 0 the text may be off by half a degree, hence the wider tolerance.
        double shown = std::fmod(c.deg, 360.0);
        EXPECT_NEAR(back * 180.0 / kPi, shown > 359.999 ? 0 : shown, c.prec == 0 ? 0.5 : 0.01)
            << out;
    }
}

TEST_F(Units, AngleTextRefusals) {
    double v = 7;
    for (const char* bad : {"", "abc", "10x", "10d30", "30'10d", "N 100d E", "X 10d E"}) {
        // Texts starting with N or X are tried as bearings, the rest as degrees, minutes and
        // seconds. "N 100d E" is refused because a bearing may not exceed 90.
        int unit = bad[0] == 'N' || bad[0] == 'X' ? 4 : 1;
        EXPECT_EQ(kds_angtof(bad, unit, &v), KV_ERROR) << bad;
    }
    EXPECT_EQ(kds_angtof("1", 9, &v), KV_ERROR);
    EXPECT_EQ(kds_angtof("-10d30'", 1, &v), KV_NORM);
    // The leading minus covers the minutes too, giving -10.5 and not -9.5.
    EXPECT_NEAR(v * 180 / kPi, -10.5, 1e-12);
}

TEST_F(Units, OnlyFiniteTextsOfTheUnitRead) {
    // Many rows end in the unit letter on purpose: with the d removed, "nand" becomes "nan", which
    // a plain strtod would accept. Others overflow a double or carry a sign inside the text.
    struct Case {
        const char* text;
        int unit;
    } bad[] = {
        {"nand", 0},     {"infd", 0},      {"nan", 0},        {"0x10", 0},         {"0x1d", 0},
        {"1e400", 0},    {"1e309", 0},     {"99036E0360", 0}, {"nand", 1},         {"infd", 1},
        {"nan'", 1},     {"0x10d", 1},     {"99036E0360", 1}, {"1e308d1e309'", 1}, {"10d-5'", 1},
        {"-10d-5'", 1},  {"10d+5'", 1},    {"--10d", 1},      {"N nan E", 4},      {"N inf E", 4},
        {"N -10d E", 4}, {"N 0x10d E", 4}, {"N 1e400d E", 4}, {"nang", 2},         {"0x10g", 2},
        {"1e400g", 2},   {"nanr", 3},      {"0x1r", 3},       {"1e400r", 3},       {"1,5", 0},
    };
    for (const auto& c : bad) {
        // The 7 is a marker: a refused text must leave the caller's value as it was.
        double v = 7;
        EXPECT_EQ(kds_angtof(c.text, c.unit, &v), KV_ERROR) << c.text << " in unit " << c.unit;
        EXPECT_EQ(v, 7) << c.text;
    }
    for (const char* text : {"nan", "inf", "0x10", "1e400", "1.5 2", "1.5e", "+-1"}) {
        for (int unit : {1, 2}) {
            double v = 7;
            EXPECT_EQ(kds_distof(text, unit, &v), KV_ERROR) << text;
            EXPECT_EQ(v, 7) << text;
        }
    }
    double v = 0;
    EXPECT_EQ(kds_angtof("+10d30'", 1, &v), KV_NORM);
    EXPECT_NEAR(v * 180 / kPi, 10.5, 1e-12);
}

// What kds_angtos and kds_rtos write, the matching readers read back to the same text.
TEST_F(Units, WrittenTextsReadBack) {
    // Includes values just below a full turn, which round up to it, and negative or many-turn
    // angles, which are first brought into one turn.
    const double angles[] = {0,     1e-9,  0.1,     0.5,        kPi / 4, 1,      kPi / 2,
                             2,     kPi,   3.9,     4.71238898, 5.5,     6.2831, 2 * kPi - 1e-9,
                             -0.75, 12.34, -100.25, 1e6};
    for (int unit = 0; unit <= 4; ++unit) {
        for (int prec = 0; prec <= 8; ++prec) {
            for (double a : angles) {
                char text[KDS_MAX_NUMBER], again[KDS_MAX_NUMBER];
                ASSERT_EQ(kds_angtos(a, unit, prec, text), KV_NORM);
                double back = 0;
                ASSERT_EQ(kds_angtof(text, unit, &back), KV_NORM)
                    << text << " unit " << unit << " prec " << prec;
                ASSERT_TRUE(std::isfinite(back));
                ASSERT_EQ(kds_angtos(back, unit, prec, again), KV_NORM);
                // Texts are compared and not angles, since rounding at low precision loses part of
                // the value. Reading a text and writing it again must not shift it any further.
                EXPECT_STREQ(again, text) << a << " unit " << unit << " prec " << prec;
            }
        }
    }
    // The largest magnitudes matter in scientific form: 1.797E+308 at precision 0 would round to
    // 2E+308, which no double can hold.
    const double lengths[] = {0,
                              1e-7,
                              0.5,
                              -2.25,
                              12345.678,
                              1e300,
                              -1e-300,
                              1.7976931348623157e308,
                              -1.7976931348537831e+308};
    for (int unit = 1; unit <= 2; ++unit) {
        for (int prec = 0; prec <= 8; ++prec) {
            for (double d : lengths) {
                char text[KDS_MAX_NUMBER], again[KDS_MAX_NUMBER];
                // A refusal is accepted only for huge values; for a small one the expectation
                // fails.
                if (kds_rtos(d, unit, prec, text) != KV_NORM) {
                    // Too long for the buffer, or rounded past the largest number: refused.
                    EXPECT_TRUE(std::fabs(d) > 1e50) << d;
                    continue;
                }
                double back = 0;
                // Records the failure and moves on, so one unreadable text does not end the sweep.
                if (kds_distof(text, unit, &back) != KV_NORM) {
                    ADD_FAILURE() << text;
                    continue;
                }
                ASSERT_EQ(kds_rtos(back, unit, prec, again), KV_NORM);
                EXPECT_STREQ(again, text) << d << " unit " << unit << " prec " << prec;
            }
        }
    }
}

TEST_F(Units, DefaultsComeFromTheSystemVariables) {
    korvsim::setSysVarInt("AUNITS", 1);
    korvsim::setSysVarInt("AUPREC", 2);
    char out[KDS_MAX_NUMBER];
    // Unit 1 with precision 2 stops at minutes, so an eighth of a turn reads 45d0'.
    ASSERT_EQ(kds_angtos(kPi / 4, -1, -1, out), KV_NORM);
    EXPECT_STREQ(out, "45d0'");
}

} // namespace
