#include "korvsim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the sampler saw: the position and CVPORT of each call. It moves the set by the position
// (a translation) at every other call.
struct Seen {
    double point[3];
    int viewport;
};
std::vector<Seen>& seen() {
    static std::vector<Seen> s;
    return s;
}

int sampler(double* position, double (*matrix)[4]) {
    seen().push_back({{position[0], position[1], position[2]}, korvsim::sysVarInt("CVPORT")});
    if (seen().size() % 2)
        return KV_NONE;
    for (int i = 0; i < 3; ++i)
        matrix[i][3] = position[i];
    return KV_NORM;
}

class Drag : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        seen().clear();
        korvsim::Viewport a, b;
        a.number = 2;
        b.number = 3;
        korvsim::setViewports({a, b});
        ASSERT_EQ(kds_ssadd(nullptr, nullptr, set), KV_NORM);
    }
    void TearDown() override { kds_ssfree(set); }

    int drag(const char* line, double* out) {
        korvsim::pushAnswers({line});
        return kds_draggen(set, "Corner: ", 2, sampler, out);
    }

    long set[2] = {0, 0};
};

TEST_F(Drag, SamplerSeesEveryPositionInItsViewport) {
    double out[3] = {9, 9, 9};
    ASSERT_EQ(drag("^D 1,2 3,4,5 vport=3 6,7 | 8,9", out), KV_NORM);
    EXPECT_EQ(out[0], 8.0);
    EXPECT_EQ(out[1], 9.0);
    EXPECT_EQ(out[2], 0.0);
    double last[3];
    korvsim::sysVarPoint("LASTPOINT", last);
    EXPECT_EQ(last[1], 9.0);
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 3);

    ASSERT_EQ(seen().size(), 3u);
    EXPECT_EQ(seen()[1].point[2], 5.0);
    EXPECT_EQ(seen()[1].viewport, 2);
    EXPECT_EQ(seen()[2].viewport, 3);
    EXPECT_EQ(seen()[2].point[0], 6.0);

    ASSERT_EQ(korvsim::drags().size(), 1u);
    const korvsim::DragRecord& r = korvsim::drags()[0];
    EXPECT_EQ(r.set[0], set[0]);
    EXPECT_EQ(r.prompt, "Corner: ");
    EXPECT_EQ(r.cursor, 2);
    EXPECT_EQ(r.status, KV_NORM);
    ASSERT_EQ(r.samples.size(), 3u);
    // The matrix is the identity at every call; the sampler's changes are recorded.
    EXPECT_EQ(r.samples[0].status, KV_NONE);
    EXPECT_EQ(r.samples[0].matrix[0][3], 0.0);
    EXPECT_EQ(r.samples[0].matrix[3][3], 1.0);
    EXPECT_EQ(r.samples[1].status, KV_NORM);
    EXPECT_EQ(r.samples[1].matrix[0][3], 3.0);
    EXPECT_EQ(r.samples[1].matrix[2][3], 5.0);
    EXPECT_EQ(r.samples[1].matrix[1][1], 1.0);
    EXPECT_EQ(r.samples[2].viewport, 3);
    EXPECT_EQ(r.samples[2].matrix[0][3], 0.0);

    EXPECT_EQ(korvsim::transcript(), "Corner: 8,9\n");
    ASSERT_EQ(korvsim::prompts().size(), 1u);
    EXPECT_EQ(korvsim::prompts()[0].kind, 'G');
}

TEST_F(Drag, EndsAsTheScriptSays) {
    struct Case {
        const char* line;
        int flags;
        const char* keywords;
        int status;
        const char* input; // kds_getinput after a keyword
    } cases[] = {
        {"^D 1,1 |", 0, nullptr, KV_NONE, nullptr},
        {"^D 1,1 | ^C", 0, nullptr, KV_CANCEL, nullptr},
        {"^D 1,1 | ^E", 0, nullptr, KV_ERROR, nullptr},
        {"^D 1,1 | und", 0, "Undo Close", KV_KWORD, "Undo"},
        {"^D 1,1 | whatever", KV_INP_ARB, nullptr, KV_KWORD, "whatever"},
        {"^C", 0, nullptr, KV_CANCEL, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        seen().clear();
        kds_initget(c.flags, c.keywords);
        double out[3] = {0, 0, 0};
        EXPECT_EQ(drag(c.line, out), c.status);
        EXPECT_EQ(seen().size(), c.line[1] == 'D' ? 1u : 0u);
        if (c.input) {
            char text[KDS_MAX_ANSWER + 1];
            ASSERT_EQ(kds_getinput(text), KV_NORM);
            EXPECT_STREQ(text, c.input);
        }
        EXPECT_EQ(korvsim::drags().back().status, c.status);
        EXPECT_EQ(korvsim::prompts().back().flags, c.flags);
    }
}

TEST_F(Drag, RefusedAnswersAskAgain) {
    // Enter under the no-null flag and text that is neither point nor keyword: the prompt is
    // shown again, and the cursor moves of every answer reach the sampler.
    kds_initget(KV_INP_NONULL, "Undo");
    korvsim::pushAnswers({"^D 1,1 |", "^D 2,2 | nonsense", "^D 3,3 | 4,4"});
    double out[3] = {0, 0, 0};
    ASSERT_EQ(kds_draggen(set, "Point: ", 0, sampler, out), KV_NORM);
    EXPECT_EQ(out[0], 4.0);
    EXPECT_EQ(seen().size(), 3u);
    EXPECT_EQ(korvsim::transcript(), "Point: \nPoint: nonsense\nInvalid point.\nPoint: 4,4\n");
    // The flags were for that prompt only.
    korvsim::pushAnswers({""});
    EXPECT_EQ(kds_draggen(set, "Point: ", 0, sampler, out), KV_NONE);
}

TEST_F(Drag, HostRefusals) {
    double out[3];
    long freed[2];
    ASSERT_EQ(kds_ssadd(nullptr, nullptr, freed), KV_NORM);
    ASSERT_EQ(kds_ssfree(freed), KV_NORM);
    long zero[2] = {0, 0};
    kds_initget(KV_INP_NONULL, "Undo");
    korvsim::pushAnswers({"^D 1,1 | 2,2"});
    EXPECT_EQ(kds_draggen(freed, "P: ", 0, sampler, out), KV_ERROR);
    EXPECT_EQ(kds_draggen(zero, "P: ", 0, sampler, out), KV_ERROR);
    EXPECT_EQ(kds_draggen(nullptr, "P: ", 0, sampler, out), KV_ERROR);
    EXPECT_EQ(kds_draggen(set, "P: ", 0, nullptr, out), KV_ERROR);
    EXPECT_EQ(kds_draggen(set, "P: ", 0, sampler, nullptr), KV_ERROR);
    EXPECT_TRUE(korvsim::drags().empty());
    EXPECT_TRUE(korvsim::prompts().empty());
    EXPECT_EQ(korvsim::pendingAnswers(), 1u);
    // The refused call used up the kds_initget settings.
    ASSERT_EQ(kds_draggen(set, "P: ", 0, sampler, out), KV_NORM);
    EXPECT_EQ(korvsim::prompts().back().flags, 0);

    // A viewport the drawing lacks fails the drag at that step.
    korvsim::pushAnswers({"^D 1,1 vport=7 2,2 | 3,3"});
    seen().clear();
    EXPECT_EQ(kds_draggen(set, "P: ", 0, sampler, out), KV_ERROR);
    EXPECT_EQ(seen().size(), 1u);
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 2);
}

TEST_F(Drag, ScriptLines) {
    korvsim::Answer a = korvsim::Answer::fromLine("^D 1,2 vport=3 4,5,6 | Undo");
    EXPECT_EQ(a.kind, korvsim::Answer::Text);
    EXPECT_EQ(a.text, "Undo");
    ASSERT_EQ(a.drag.size(), 3u);
    EXPECT_EQ(a.drag[0].viewport, 0);
    EXPECT_EQ(a.drag[0].point[1], 2.0);
    EXPECT_EQ(a.drag[1].viewport, 3);
    EXPECT_EQ(a.drag[2].point[2], 6.0);
    EXPECT_EQ(korvsim::Answer::fromLine("^D |").kind, korvsim::Answer::Enter);
    EXPECT_TRUE(korvsim::Answer::fromLine("^D | ^C").drag.empty());
    EXPECT_EQ(korvsim::Answer::fromLine("^Dx").kind, korvsim::Answer::Text);

    for (const char* bad : {"^D 1,1", "^D 1 | 2,2", "^D vport=0 |", "^D vport=x |", "^D 1,2,3,4 |",
                            "^D | ^D 1,1 |", "^D | ^P 99 1,1"}) {
        SCOPED_TRACE(bad);
        korvsim::Answer b = korvsim::Answer::fromLine(bad);
        EXPECT_EQ(b.kind, korvsim::Answer::Error);
        EXPECT_FALSE(b.text.empty());
        EXPECT_TRUE(b.drag.empty());
    }
}

TEST_F(Drag, OtherPromptsTakeOnlyTheEnd) {
    korvsim::pushAnswers({"^D 1,1 vport=3 | 5,6", "7,8"});
    double out[3];
    ASSERT_EQ(kds_getpoint(nullptr, "P: ", out), KV_NORM);
    EXPECT_EQ(out[0], 5.0);
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 2);
    // A plain answer at the drag prompt is a drag without cursor moves.
    ASSERT_EQ(kds_draggen(set, "Q: ", 0, sampler, out), KV_NORM);
    EXPECT_EQ(out[1], 8.0);
    EXPECT_TRUE(seen().empty());
}

TEST_F(Drag, PointPromptsRecordTheirBase) {
    double base[3] = {1, 2, 3}, out[3];
    double d;
    korvsim::pushAnswers({"4,4", "5,5", "6"});
    kds_initget(KV_INP_DASH, nullptr);
    ASSERT_EQ(kds_getpoint(base, "P: ", out), KV_NORM);
    ASSERT_EQ(kds_getcorner(nullptr, "C: ", out), KV_NORM);
    ASSERT_EQ(kds_getdist(base, "D: ", &d), KV_NORM);
    ASSERT_EQ(korvsim::prompts().size(), 3u);
    EXPECT_TRUE(korvsim::prompts()[0].hasBase);
    EXPECT_EQ(korvsim::prompts()[0].base[2], 3.0);
    EXPECT_EQ(korvsim::prompts()[0].flags, KV_INP_DASH);
    EXPECT_FALSE(korvsim::prompts()[1].hasBase);
    EXPECT_TRUE(korvsim::prompts()[2].hasBase);
}

} // namespace
