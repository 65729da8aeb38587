#include "korvsim.h"
#include "kved.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class Prompts : public ::testing::Test {
protected:
    void SetUp() override { korvsim::reset(); }
};

TEST_F(Prompts, ValueRequestsReadTheirAnswers) {
    korvsim::pushAnswers({"1,2", "3,4,5", "2.5", "-7", "hello world", "abc"});
    double p[3];
    ASSERT_EQ(kds_getpoint(nullptr, "Point: ", p), KV_NORM);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 0);
    ASSERT_EQ(kds_getpoint(nullptr, "Point: ", p), KV_NORM);
    EXPECT_EQ(p[2], 5);
    double r = 0;
    ASSERT_EQ(kds_getreal("Real: ", &r), KV_NORM);
    EXPECT_EQ(r, 2.5);
    int i = 0;
    ASSERT_EQ(kds_getint("Int: ", &i), KV_NORM);
    EXPECT_EQ(i, -7);
    char s[KDS_MAX_ANSWER + 1];
    ASSERT_EQ(kds_getstring(1, "Text: ", s), KV_NORM);
    EXPECT_STREQ(s, "hello world");
    ASSERT_EQ(kds_getstring(0, "Word: ", s), KV_NORM);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(korvsim::transcript(),
              "Point: 1,2\nPoint: 3,4,5\nReal: 2.5\nInt: -7\nText: hello world\nWord: abc\n");
}

TEST_F(Prompts, EnterCancelErrorAndExhaustedQueue) {
    struct Case {
        const char* line;
        int rc;
    } cases[] = {{"", KV_NONE}, {"^C", KV_CANCEL}, {"^E", KV_ERROR}};
    for (const auto& c : cases) {
        korvsim::pushAnswers({c.line});
        double r = 0;
        EXPECT_EQ(kds_getreal("Real: ", &r), c.rc) << c.line;
    }
    // Nothing left: the prompt is cancelled, never waits.
    int i = 0;
    EXPECT_EQ(kds_getint("Int: ", &i), KV_CANCEL);
    char s[KDS_MAX_ANSWER + 1];
    EXPECT_EQ(kds_getkword("Kw: ", s), KV_CANCEL);
}

TEST_F(Prompts, BadAnswersAreAskedAgain) {
    korvsim::pushAnswers({"x", "1.5", "40000", "12"});
    int i = 0;
    ASSERT_EQ(kds_getint("Int: ", &i), KV_NORM);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(korvsim::answersTaken(), 4);
    EXPECT_NE(korvsim::transcript().find("Requires an integer between -32768 and 32767."),
              std::string::npos);
}

TEST_F(Prompts, InputFlags) {
    // No null input: Enter asks again; no zero; no negative (minus zero included).
    kds_initget(KV_INP_NONULL | KV_INP_NOZERO | KV_INP_NONEG, nullptr);
    korvsim::pushAnswers({"", "0", "-0.0", "-1", "3"});
    double r = 0;
    ASSERT_EQ(kds_getreal("Real: ", &r), KV_NORM);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(korvsim::answersTaken(), 5);
    // The flags hold for one request only.
    korvsim::pushAnswers({""});
    EXPECT_EQ(kds_getreal("Real: ", &r), KV_NONE);
    ASSERT_EQ(korvsim::prompts().size(), 2u);
    EXPECT_EQ(korvsim::prompts()[0].flags, 7);
    EXPECT_EQ(korvsim::prompts()[1].flags, 0);
    // Minus zero is not negative.
    kds_initget(KV_INP_NONEG, nullptr);
    korvsim::pushAnswers({"-0.0"});
    ASSERT_EQ(kds_getreal("Real: ", &r), KV_NORM);
    EXPECT_EQ(r, 0.0);
}

TEST_F(Prompts, Keywords) {
    struct Case {
        const char* list;
        const char* typed;
        const char* global; // null: no match
    } cases[] = {
        {"Suivant Fin _Next End", "s", "Next"},
        {"Suivant Fin _Next End", "SUIV", "Next"},
        {"Suivant Fin _Next End", "_n", "Next"},
        {"Suivant Fin _Next End", "_End", "End"},
        {"Suivant Fin _Next End", "next", nullptr},
        {"Suivant Fin _Next End", "sx", nullptr},
        {"Yes No", "y", "Yes"},
        {"Yes No", "no", "No"},
        {"LType Last _LType Last", "l", "Last"},
        {"LType Last _LType Last", "lt", "LType"},
        {"LType Last _LType Last", "la", "Last"},
        {"Rotate,R Remove,RE _Rotate Remove", "r", "Rotate"},
        {"Rotate,R Remove,RE _Rotate Remove", "rem", "Remove"},
        {"lower UPPER", "low", nullptr},             // lower case: typed whole
        {"lower UPPER", "lower", "lower"},
        {"lower UPPER", "UPPER", "UPPER"},
        {"A B _X", "b", nullptr},                  // no global keyword at that place
        {"<< >> _<< >>", "<<", "<<"},
        {"Yes No", "", nullptr},
    };
    for (const auto& c : cases) {
        korvsim::reset();
        kds_initget(0, c.list);
        korvsim::pushAnswers({c.typed, "^C"});
        char out[KDS_MAX_ANSWER + 1] = "";
        int rc = kds_getkword("Option: ", out);
        if (c.global) {
            EXPECT_EQ(rc, KV_NORM) << c.list << " / " << c.typed;
            EXPECT_STREQ(out, c.global) << c.list << " / " << c.typed;
        } else {
            EXPECT_NE(rc, KV_NORM) << c.list << " / " << c.typed;
        }
    }
}

TEST_F(Prompts, KeywordAtValuePromptAndArbitraryInput) {
    kds_initget(0, "Undo Exit _Undo Exit");
    korvsim::pushAnswers({"e"});
    double p[3];
    ASSERT_EQ(kds_getpoint(nullptr, "Point: ", p), KV_KWORD);
    char kw[KDS_MAX_ANSWER + 1];
    ASSERT_EQ(kds_getinput(kw), KV_NORM);
    EXPECT_STREQ(kw, "Exit");

    kds_initget(KV_INP_ARB, "Undo _Undo");
    korvsim::pushAnswers({"=a+b"});
    double r;
    ASSERT_EQ(kds_getreal("Real: ", &r), KV_KWORD);
    ASSERT_EQ(kds_getinput(kw), KV_NORM);
    EXPECT_STREQ(kw, "=a+b");

    // A new request forgets the last keyword.
    korvsim::pushAnswers({"1"});
    ASSERT_EQ(kds_getreal("Real: ", &r), KV_NORM);
    EXPECT_EQ(kds_getinput(kw), KV_ERROR);
}

TEST_F(Prompts, LongAnswersAreCut) {
    std::string longText(400, 'x');
    korvsim::pushAnswer(korvsim::Answer::typed(longText));
    char s[KDS_MAX_ANSWER + 1];
    ASSERT_EQ(kds_getstring(1, "Text: ", s), KV_NORM);
    EXPECT_EQ(std::strlen(s), static_cast<size_t>(KDS_MAX_ANSWER));
}

TEST_F(Prompts, DistanceFromBasePointOrTwoPoints) {
    double base[3] = {1, 1, 0};
    double d = 0;
    korvsim::pushAnswers({"4,5"});
    ASSERT_EQ(kds_getdist(base, "Distance: ", &d), KV_NORM);
    EXPECT_DOUBLE_EQ(d, 5.0);
    korvsim::pushAnswers({"0,0", "0,2"});
    ASSERT_EQ(kds_getdist(nullptr, "Distance: ", &d), KV_NORM);
    EXPECT_DOUBLE_EQ(d, 2.0);
    korvsim::pushAnswers({"0,0", "^C"});
    EXPECT_EQ(kds_getdist(nullptr, "Distance: ", &d), KV_CANCEL);
}

TEST_F(Prompts, FeederAnswersWhenQueueIsEmpty) {
    int calls = 0;
    korvsim::setAnswerFeeder([&](korvsim::Answer& a) {
        if (calls++ > 0)
            return false;
        a = korvsim::Answer::typed("9");
        return true;
    });
    int i = 0;
    EXPECT_EQ(kds_getint("Int: ", &i), KV_NORM);
    EXPECT_EQ(i, 9);
    EXPECT_EQ(kds_getint("Int: ", &i), KV_CANCEL);
}

TEST_F(Prompts, MessagesAndAlertsAreRecorded) {
    kds_printf("%d %s\n", 3, "x");
    kds_prompt("prompt ");
    kds_alert("careful");
    EXPECT_EQ(korvsim::transcript(), "3 x\nprompt [alert] careful\n");
    ASSERT_EQ(korvsim::alerts().size(), 1u);
    EXPECT_EQ(korvsim::alerts()[0], "careful");
}

TEST_F(Prompts, UserBreakIsScripted) {
    EXPECT_EQ(kds_usrbrk(), 0);
    korvsim::pushUserBreak();
    EXPECT_EQ(kds_usrbrk(), 1);
    EXPECT_EQ(kds_usrbrk(), 0);
}

} // namespace

namespace {

void substituteBlanks(const tagMSG* msg) {
    auto* m = const_cast<tagMSG*>(msg);
    if (m->message == WM_CHAR && m->wParam == ' ')
        m->wParam = 0x8140;
}

TEST(WinMsgWatch, TypedCharactersPassTheWatchers) {
    korvsim::reset();
    EXPECT_TRUE(kvedRegisterWatchWinMsg(substituteBlanks));
    EXPECT_FALSE(kvedRegisterWatchWinMsg(substituteBlanks));
    korvsim::pushAnswers({"a b"});
    char s[KDS_MAX_ANSWER + 1];
    ASSERT_EQ(kds_getstring(1, "Text: ", s), KV_NORM);
    EXPECT_STREQ(s, "a\x81\x40" "b");
    EXPECT_TRUE(kvedRemoveWatchWinMsg(substituteBlanks));
    EXPECT_FALSE(kvedRemoveWatchWinMsg(substituteBlanks));
    EXPECT_EQ(korvsim::winMsgWatchers(), 0u);
    kds_menucmd("S=X");
    ASSERT_EQ(korvsim::menuCommands().size(), 1u);
    EXPECT_EQ(korvsim::menuCommands()[0], "S=X");
}

} // namespace
