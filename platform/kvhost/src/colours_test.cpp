/*
 * Runs the colour dialog behind kds_invoke against scripted answers and checks the palette and the
 * current colours. The colour state lives as long as the process, so the fixture resets the host
 * on both sides of each test, and the table of dialog answers does so again for each row. invoke()
 * makes one dialog call and flattens its outcome into a status, a type and a value.
 */
#include "korvsim.h"
#include "korvsim_colors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Colours : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
    void TearDown() override { korvsim::reset(); }
    // Invokes (korv_colordlg initial) and gives the status and the result's type and value.
    int invoke(int initial, int* type, int* value) {
        resbuf* args = kds_buildlist(KV_T_STR, "korv_colordlg", KV_T_SHORT, initial, 0);
        resbuf* result = nullptr;
        int status = kds_invoke(args, &result);
        *type = result ? result->restype : 0;
        *value = result && result->restype == KV_T_SHORT ? result->resval.rint : -1;
        // The result belongs to the caller, so it is released here along with the arguments.
        kds_relrb(args);
        kds_relrb(result);
        return status;
    }
};

TEST_F(Colours, TheColourDialogIsAnsweredFromTheScript) {
    struct Case {
        std::vector<const char*> lines;
        int status;
        int type;
        int value;
        const char* shows;
    };
    // The dialog opens on colour 3, so an empty argument and Enter both give 3. Where no number
    // comes back the value is -1. The row without lines shows that a used-up script counts as a
    // cancel.
    const Case cases[] = {
        {{"^K 5"}, KV_NORM, KV_T_SHORT, 5, "[colour dialog] <3>: 5\n"},
        {{"^K 256"}, KV_NORM, KV_T_SHORT, 256, "256\n"},
        {{"^K 0"}, KV_NORM, KV_T_SHORT, 0, "0\n"},
        {{"^K"}, KV_NORM, KV_T_SHORT, 3, "3\n"},
        {{""}, KV_NORM, KV_T_SHORT, 3, "3\n"},
        {{"^K 257", "^K 9"}, KV_NORM, KV_T_SHORT, 9, "Requires a colour number 0 to 256."},
        {{"^K red", "^C"}, KV_NORM, KV_T_NIL, -1, "*Cancel*"},
        {{"^C"}, KV_NORM, KV_T_NIL, -1, "*Cancel*"},
        {{"^E"}, KV_ERROR, 0, -1, "[colour dialog] <3>: "},
        {{"7"}, KV_ERROR, 0, -1, "not a dialog answer: 7"},
        {{}, KV_NORM, KV_T_NIL, -1, "*Cancel*"},
    };
    for (const Case& c : cases) {
        korvsim::reset();
        for (const char* line : c.lines)
            korvsim::pushAnswer(korvsim::Answer::fromLine(line));
        int type = 0, value = 0;
        EXPECT_EQ(invoke(3, &type, &value), c.status) << c.lines.size();
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(value, c.value);
        EXPECT_NE(korvsim::transcript().find(c.shows), std::string::npos) << korvsim::transcript();
        ASSERT_EQ(korvsim::colourDialogs().size(), 1u);
        // Cancelled and failed dialogs keep chosen at -1, the same mark invoke() gives, so one
        // comparison serves all rows.
        EXPECT_EQ(korvsim::colourDialogs()[0].chosen, c.value);
    }
}

TEST_F(Colours, BadCallsAreRefused) {
    // Starts as a pointer that is not null, so that the check below proves kds_invoke wrote the
    // null. It is never read through.
    resbuf* result = reinterpret_cast<resbuf*>(this);
    EXPECT_EQ(kds_invoke(nullptr, &result), KV_ERROR);
    EXPECT_EQ(result, nullptr);
    struct Case {
        resbuf* args;
        const char* what;
    };
    const Case cases[] = {
        {kds_buildlist(KV_T_STR, "no_such_function", 0), "unknown function"},
        {kds_buildlist(KV_T_SHORT, 3, 0), "no function name"},
        {kds_buildlist(KV_T_STR, "korv_colordlg", 0), "no colour"},
        {kds_buildlist(KV_T_STR, "korv_colordlg", KV_T_SHORT, 257, 0), "colour out of range"},
        {kds_buildlist(KV_T_STR, "korv_colordlg", KV_T_STR, "red", 0), "colour not a number"},
    };
    for (const Case& c : cases) {
        // A valid answer lies ready, so the refusal comes from the arguments and not from a lack
        // of answers. clearAnswers() drops the unused line before the next row.
        korvsim::pushAnswers({"^K 1"});
        EXPECT_EQ(kds_invoke(c.args, &result), KV_ERROR) << c.what;
        EXPECT_EQ(result, nullptr) << c.what;
        kds_relrb(c.args);
        korvsim::clearAnswers();
    }
    EXPECT_EQ(korvsim::transcript().find("[colour dialog]"), std::string::npos);
}

TEST_F(Colours, ALineOfTheColourDialogIsRefusedAtAPrompt) {
    korvsim::pushAnswers({"^K 5"});
    int v = 0;
    EXPECT_EQ(kds_getint("Number: ", &v), KV_ERROR);
    EXPECT_EQ(korvsim::refusedAnswers(), 1);
}

TEST_F(Colours, PaletteAndCurrentColours) {
    EXPECT_EQ(kvdbGetRGB(1), 0x0000ffu);
    EXPECT_EQ(kvdbGetRGB(5), 0xff0000u);
    EXPECT_EQ(kvdbGetRGB(7), 0xffffffu);
    EXPECT_EQ(kvdbGetRGB(0), 0u);
    // Colour 10 is hue 0 at full brightness and saturation: the same red as colour 1, but worked
    // out and not read from the table.
    EXPECT_EQ(kvdbGetRGB(10), 0x0000ffu);
    EXPECT_EQ(kvdbGetRGB(255), 0xffffffu);
    EXPECT_EQ(kvdbGetRGB(256), 0u);
    EXPECT_EQ(kvdbGetRGB(-1), 0u);
    KvColorSettings s{};
    ASSERT_EQ(kvedGetCurrentColors(&s), 1);
    EXPECT_EQ(s.modelBackground, 0u);
    korvsim::setCurrentColors(KvColorSettings{0x123456, 0, 0, 0, 0, 0});
    ASSERT_EQ(kvedGetCurrentColors(&s), 1);
    EXPECT_EQ(s.modelBackground, 0x123456u);
    korvsim::setCurrentColorsAvailable(false);
    // A marker value, to show that the failed call leaves the struct alone.
    s.modelBackground = 7;
    EXPECT_EQ(kvedGetCurrentColors(&s), 0);
    EXPECT_EQ(s.modelBackground, 7u);
    EXPECT_EQ(kvedGetCurrentColors(nullptr), 0);
}

} // namespace
