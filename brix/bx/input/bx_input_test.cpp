/*
 * Exercises the input layer against a simulated host. Requests on LISP arguments run inside
 * callWith, which passes a chain of result buffers to a registered function and runs the test's
 * lambda as its body; interactive requests read answers queued with pushAnswers. Afterwards the
 * tests compare result codes, written values, printed texts and the layer's global state. Much of
 * this is table-driven, with a trace naming the failing row. Because the layer keeps its state in
 * globals, the fixture resets mode, flags and implied selection around each test.
 */
#include "bx_input.h"

#include "bx_selection_set.h"
#include "bx_testkit.h"
#include "kved.h"
#include "kvmbctype.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The command is registered as a plain function without captures, so the lambda to run is kept
// here, where runLispBody finds it.
std::function<void()>& lispBody() {
    static std::function<void()> body;
    return body;
}
void runLispBody() {
    if (lispBody())
        lispBody()();
}

// Runs body as the code of the LISP function QOTEST called with args (not taken over).
void callWith(const resbuf* args, std::function<void()> body) {
    kvedRegCmds()->addCommand("BX_QO_TEST", "QOTEST", "QOTEST", KVED_CMD_MODAL, runLispBody);
    // Must be in place before callLisp, which runs it, and is dropped afterwards because the
    // lambdas capture locals of the test by reference.
    lispBody() = std::move(body);
    ASSERT_TRUE(korvsim::callLisp("QOTEST", args, "(QOTEST)"));
    lispBody() = nullptr;
}

void callWith(const std::string& argsText, std::function<void()> body) {
    std::string name, why;
    resbuf* args = nullptr;
    // Parses the arguments as the LISP call would be typed. This overload owns the resulting chain
    // and releases it once the body has run; on a parse failure the reason is shown.
    ASSERT_TRUE(korvsim::parseLispCall("(QOTEST " + argsText + ")", &name, &args, &why)) << why;
    callWith(args, std::move(body));
    kds_relrb(args);
}

resbuf* text(const char* s) {
    return kds_buildlist(KV_T_STR, s, 0);
}

// The module-5 text n as printed, the refused text in place of its directive.
std::string refusal(int n, const std::string& refused = "") {
    // Taken from the same catalog the layer prints from, so the tests check which text appears and
    // not its wording. A text without a directive ignores the refused string, so callers may pass
    // one regardless.
    const char* t = xmf_get_message(5, n, nullptr);
    std::string s = t ? t : "";
    size_t at = s.find("%s");
    if (at != std::string::npos)
        s.replace(at, 2, refused);
    return s;
}

class InputLayer : public BxTest {
protected:
    void SetUp() override {
        BxTest::SetUp();
        // The layer's variables outlive a test, so what an earlier one left is cleared first. The
        // transcript comes last, to drop whatever the resets themselves may print.
        qo_release_implied();
        qo_set_input_mode(2);
        qo_initget(0, nullptr);
        korvsim::clearTranscript();
    }
    void TearDown() override {
        qo_release_implied();
        // Interactive mode also drops the argument pointer, which may still point into a chain the
        // test has released.
        qo_set_input_mode(2);
        // The double-byte tests change the code page for the whole process, so it is put back even
        // when one of them stops early.
        _setmbcp(1252);
        BxTest::TearDown();
    }
};

// --- Arguments by request kind ---------------------------------------------------------------

enum Kind { kD, kR, kI, kP, kS, kK, kKinds };
// Also compared with the kind letter the simulated host records for a prompt, so the letters are
// more than labels for traces.
const char* const kKindNames = "DRIPSK";

struct Expect {
    int rc;
    int text; // module-5 text printed, 0 for none
};
constexpr Expect N{KV_NORM, 0};
constexpr Expect NONE{KV_NONE, 0};
constexpr Expect KW{KV_KWORD, 0};
// A refusal comes with its own printed text, so a table entry names just the text number. Refusals
// that print nothing are tested separately.
constexpr Expect E(int n) {
    return Expect{KV_ERROR, n};
}

// One argument and what the six requests make of it. The value fields matter only for requests
// that accept it; a zero or empty string elsewhere in a row is filler.
struct TypeRow {
    const char* name;
    resbuf* (*make)(); // the argument, null for none left
    double number;     // the value of an accepted number
    double point[3];   // an accepted point
    const char* str;   // the string request's answer
    const char* kword; // the keyword request's answer
    // Indexed by Kind: by[kI] is what the integer request answers.
    Expect by[kKinds];
};

// Arguments come from functions, not ready-made chains, because each case links and releases its
// own; a table can also compare the function's address to recognise a row.
resbuf* argReal() {
    return kds_buildlist(KV_T_REAL, 2.5, 0);
}
resbuf* argAngle() {
    return kds_buildlist(KV_T_ANGLE, 0.5, 0);
}
resbuf* argOrient() {
    return kds_buildlist(KV_T_ORIENT, 1.5, 0);
}
resbuf* argShort() {
    return kds_buildlist(KV_T_SHORT, 3, 0);
}
resbuf* argLong() {
    // Does not fit in 16 bits. The integer request refuses it because of its type, while distance
    // and real accept it as 70000.
    return kds_buildlist(KV_T_LONG, static_cast<int32_t>(70000), 0);
}
resbuf* argPoint2() {
    const double p[3] = {1, 2, 9}; // a 2-D point's third coordinate is not part of it
    return kds_buildlist(KV_T_POINT, p, 0);
}
resbuf* argPoint3() {
    const double p[3] = {1, 2, 3};
    return kds_buildlist(KV_T_3DPOINT, p, 0);
}
resbuf* argSet() {
    // An invented name is enough: these requests refuse a set by its type and never use it.
    const long ss[2] = {5, 0};
    return kds_buildlist(KV_T_PICKS, ss, 0);
}
resbuf* argList() {
    return kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_SHORT, 2, KV_T_SHORT, 3, KV_T_SHORT, 4,
                         KV_T_LE, 0);
}
resbuf* argNested() {
    // The inner list ends before the outer one, so code that stopped at the first list end would
    // leave the pointer on "a" and not on the next argument.
    return kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_LB, KV_T_SHORT, 2, KV_T_LE, KV_T_STR, "a",
                         KV_T_LE, 0);
}
resbuf* argKeyword() {
    // Short for "Yes" in the list "Yes No" that the test sets, so value requests answer a keyword
    // and the string request gives back the plain letter.
    return text("y");
}
resbuf* argHello() {
    return text("hello");
}
resbuf* argBlanks() {
    return text("a b");
}
resbuf* argEmpty() {
    return text("");
}
resbuf* argNil() {
    return kds_newrb(KV_T_NIL);
}

// The string column differs in the last three rows: an empty, nil or absent argument answers
// KV_NORM with an empty string there, and KV_NONE elsewhere. Its refusals also follow the blank
// rule, hence 22 for "a b".
const TypeRow kTypeRows[] = {
    // name, argument, accepted number, point, string answer, keyword answer; then by request:
    // distance, real, integer, point, string, keyword.
    {"real", argReal, 2.5, {}, "", "", {N, N, E(10), E(12), E(23), E(25)}},
    {"angle", argAngle, 0.5, {}, "", "", {N, N, E(10), E(12), E(23), E(25)}},
    {"orientation", argOrient, 1.5, {}, "", "", {N, N, E(10), E(12), E(23), E(25)}},
    {"16-bit", argShort, 3, {}, "", "", {N, N, N, E(12), E(23), E(25)}},
    {"32-bit", argLong, 70000, {}, "", "", {N, N, E(10), E(12), E(23), E(25)}},
    {"2-D point", argPoint2, 0, {1, 2, 0}, "", "", {E(11), E(11), E(10), N, E(23), E(25)}},
    {"3-D point", argPoint3, 0, {1, 2, 3}, "", "", {E(11), E(11), E(10), N, E(23), E(25)}},
    {"set", argSet, 0, {}, "", "", {E(11), E(11), E(10), E(12), E(23), E(25)}},
    {"list", argList, 0, {}, "", "", {E(11), E(11), E(10), E(12), E(23), E(25)}},
    {"nested list", argNested, 0, {}, "", "", {E(11), E(11), E(10), E(12), E(23), E(25)}},
    {"keyword", argKeyword, 0, {}, "y", "Yes", {KW, KW, KW, KW, N, N}},
    {"other text", argHello, 0, {}, "hello", "", {E(9), E(9), E(9), E(9), N, E(24)}},
    {"blanks", argBlanks, 0, {}, "", "", {E(9), E(9), E(9), E(9), E(22), E(24)}},
    {"empty", argEmpty, 0, {}, "", "", {NONE, NONE, NONE, NONE, N, NONE}},
    {"nil", argNil, 0, {}, "", "", {NONE, NONE, NONE, NONE, N, NONE}},
    {"none left", nullptr, 0, {}, "", "", {NONE, NONE, NONE, NONE, N, NONE}},
};

// Puts each of the 16 arguments to each of the 6 requests, 96 calls in all, and checks the result,
// printed text, error flag and where the argument pointer ends up.
TEST_F(InputLayer, ArgumentTypesByRequestKind) {
    for (const TypeRow& row : kTypeRows) {
        for (int kind = 0; kind < kKinds; ++kind) {
            SCOPED_TRACE(std::string(row.name) + " to request " + kKindNames[kind]);
            const Expect& want = row.by[kind];
            resbuf* args = nullptr;
            if (row.make) {
                args = row.make();
                // An argument may span several buffers, as the lists do, so the marker is linked
                // behind the last one. If the request passed over the argument whole, the pointer
                // is on "END".
                resbuf* t = args;
                while (t->rbnext)
                    t = t->rbnext;
                t->rbnext = text("END");
            }
            // Cleared for each case, since the comparison below is with the whole transcript and
            // an earlier refusal would still be in it.
            korvsim::clearTranscript();
            callWith(args, [&] {
                // Mode 1: LISP input even for the case without arguments.
                qo_set_input_mode(1);
                qo_initget(0, "Yes No");
                // Start values no row expects, so a request that wrongly writes, or fails to
                // write, its result shows up.
                double v = -1;
                double p[3] = {-1, -1, -1};
                int n = -1;
                char s[QO_MAX_ANSWER + 1] = "unset";
                int rc = 0;
                switch (kind) {
                case kD:
                    rc = qo_getdist(nullptr, "D: ", &v);
                    break;
                case kR:
                    rc = qo_getreal("R: ", &v);
                    break;
                case kI:
                    rc = qo_getint("I: ", &n);
                    break;
                case kP:
                    rc = qo_getpoint(nullptr, "P: ", p);
                    break;
                case kS:
                    rc = qo_getstring(0, "S: ", s);
                    break;
                case kK:
                    rc = qo_getkword("K: ", s);
                    break;
                }
                EXPECT_EQ(rc, want.rc);
                std::string refused;
                // Only string arguments have a text to show in the message; for other types the
                // expected text has nothing to fill in.
                if (row.make && args->restype == KV_T_STR)
                    refused = args->resval.rstring;
                EXPECT_EQ(transcript(), want.text ? refusal(want.text, refused) : "");
                EXPECT_EQ(qo_arg_error, want.rc == KV_ERROR ? 1 : 0);
                // Nothing may be asked of the user, not even when the argument is missing; the
                // string request merely switches over for later prompts.
                EXPECT_TRUE(korvsim::prompts().empty());
                if (rc == KV_NORM) {
                    if (kind == kD || kind == kR) {
                        // Exact comparison is fine: the number is passed along without arithmetic.
                        EXPECT_EQ(v, row.number);
                    }
                    if (kind == kI) {
                        EXPECT_EQ(n, static_cast<int>(row.number));
                    }
                    if (kind == kP) {
                        EXPECT_THAT(p, testing::ElementsAreArray(row.point));
                    }
                    if (kind == kS) {
                        EXPECT_STREQ(s, row.str);
                    }
                    if (kind == kK) {
                        EXPECT_STREQ(s, row.kword);
                    }
                } else if (rc == KV_KWORD) {
                    // Value requests leave the keyword for qo_getinput. The keyword request has it
                    // in s already and answers KV_NORM, so it does not come this way.
                    char kw[QO_MAX_KWORD + 1];
                    EXPECT_EQ(qo_getinput(kw), KV_NORM);
                    EXPECT_STREQ(kw, row.kword);
                } else if (kind != kI) {
                    // Only the integer request writes its answer without a number.
                    EXPECT_EQ(v, -1);
                    EXPECT_EQ(p[0], -1);
                }
                // The start value was -1, so 0 shows that the integer request wrote its output
                // despite a refusal, null answer or keyword.
                if (kind == kI && rc != KV_NORM) {
                    EXPECT_EQ(n, 0);
                }
                // The argument is passed over whole, except that the string request leaves a
                // nil where it is and asks interactively from then on.
                bool stays = kind == kS && (!row.make || args->restype == KV_T_NIL);
                if (!row.make) {
                    EXPECT_EQ(qo_current_rb, nullptr);
                } else if (stays) {
                    ASSERT_NE(qo_current_rb, nullptr);
                    EXPECT_EQ(qo_current_rb->restype, KV_T_NIL);
                } else {
                    ASSERT_NE(qo_current_rb, nullptr);
                    // Asserted before the string is read, because the union member is meaningful
                    // for this type only.
                    ASSERT_EQ(qo_current_rb->restype, KV_T_STR);
                    EXPECT_STREQ(qo_current_rb->resval.rstring, "END");
                }
                // After a nil or absent string argument the layer is interactive; in the other
                // cases it goes on reading arguments, even after a refusal.
                EXPECT_EQ(qo_lisp_input, stays ? 0 : 1);
                EXPECT_EQ(qo_last_cancelled, 0);
            });
            // Released after the call, because the checks in the body still read the chain.
            kds_relrb(args);
        }
    }
}

// The same text that is refused with 22 where blanks are not allowed. The integer read after it
// shows that the string was one argument and was passed over.
TEST_F(InputLayer, StringArgumentWithBlanksWhereAllowed) {
    callWith("\"a b\" 4", [] {
        qo_set_input_mode(0);
        char s[QO_MAX_ANSWER + 1];
        EXPECT_EQ(qo_getstring(1, "S: ", s), KV_NORM);
        EXPECT_STREQ(s, "a b");
        EXPECT_EQ(qo_arg_error, 0);
        int n = 0;
        EXPECT_EQ(qo_getint("I: ", &n), KV_NORM);
        EXPECT_EQ(n, 4);
    });
}

// --- Input flags -----------------------------------------------------------------------------

resbuf* argZero() {
    return kds_buildlist(KV_T_REAL, 0.0, 0);
}
resbuf* argMinusZero() {
    // Equal to zero in comparisons but with the sign bit set, so it separates a test for zero from
    // one for negative values.
    return kds_buildlist(KV_T_REAL, -0.0, 0);
}
resbuf* argMinusOne() {
    return kds_buildlist(KV_T_REAL, -1.0, 0);
}
resbuf* argShortZero() {
    return kds_buildlist(KV_T_SHORT, 0, 0);
}
resbuf* argShortMinusOne() {
    return kds_buildlist(KV_T_SHORT, -1, 0);
}
resbuf* argLongNegative() {
    return kds_buildlist(KV_T_LONG, static_cast<int32_t>(-70000), 0);
}
resbuf* argOrigin() {
    // Zero in every coordinate, to show that the zero flag does not apply to points.
    const double p[3] = {0, 0, 0};
    return kds_buildlist(KV_T_3DPOINT, p, 0);
}

// Flag 1 refuses a missing argument, 2 zero, 4 negative numbers, and 128 lets arbitrary text
// through. Sums combine them: 6 is 2 and 4, and 129 shows that nil is still refused when arbitrary
// text is allowed.
TEST_F(InputLayer, InputFlagsOnArguments) {
    struct Row {
        int flags;
        Kind kind;
        resbuf* (*make)();
        Expect want;
    } rows[] = {
        {1, kD, argNil, E(8)},
        {1, kD, argEmpty, E(8)},
        {1, kD, nullptr, E(7)},
        {1, kI, nullptr, E(7)},
        {1, kK, argNil, E(8)},
        {1, kK, nullptr, E(7)},
        {0, kD, argNil, NONE},
        {0, kK, nullptr, NONE},
        {2, kR, argZero, E(13)},
        {2, kR, argMinusZero, E(13)},
        {2, kI, argShortZero, E(13)},
        {2, kD, argShort, N},
        {4, kR, argMinusOne, E(14)},
        {4, kI, argShortMinusOne, E(14)},
        {4, kD, argLongNegative, E(14)},
        {4, kR, argZero, N},
        // Minus zero is zero, not a negative value.
        {4, kR, argMinusZero, N},
        {6, kR, argMinusZero, E(13)},
        {6, kD, argMinusOne, E(14)},
        {2 | 4, kP, argOrigin, N},
        {128, kR, argHello, KW},
        {128, kK, argHello, N},
        {129, kK, argNil, E(8)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("flags ") + std::to_string(row.flags) + " request " +
                     kKindNames[row.kind]);
        resbuf* args = row.make ? row.make() : nullptr;
        korvsim::clearTranscript();
        callWith(args, [&] {
            // Mode 1, because mode 0 would turn interactive in the rows without an argument.
            qo_set_input_mode(1);
            // No keyword list, so "hello" can be accepted through flag 128 alone.
            qo_initget(row.flags, nullptr);
            double v = 0;
            double p[3];
            int n = 0;
            char s[QO_MAX_ANSWER + 1] = "";
            int rc = 0;
            if (row.kind == kD)
                rc = qo_getdist(nullptr, "", &v);
            else if (row.kind == kR)
                rc = qo_getreal("", &v);
            else if (row.kind == kI)
                rc = qo_getint("", &n);
            else if (row.kind == kP)
                rc = qo_getpoint(nullptr, "", p);
            else
                rc = qo_getkword("", s);
            EXPECT_EQ(rc, row.want.rc);
            // No refused string is passed, since the refusals in this table concern missing, zero
            // or negative arguments, not texts.
            EXPECT_EQ(transcript(), row.want.text ? refusal(row.want.text) : "");
            EXPECT_EQ(qo_arg_error, row.want.rc == KV_ERROR ? 1 : 0);
            // The same text reaches the caller in two ways: from a number request through
            // qo_getinput, from a keyword request directly in s.
            if (row.flags == 128 && row.kind == kR) {
                char kw[QO_MAX_KWORD + 1];
                EXPECT_EQ(qo_getinput(kw), KV_NORM);
                EXPECT_STREQ(kw, "hello");
            }
            if (row.flags == 128 && row.kind == kK) {
                EXPECT_STREQ(s, "hello");
            }
            // The == operator cannot tell minus zero from zero, so the sign bit is checked to show
            // that the accepted value was passed on unchanged.
            if (row.make == argMinusZero && rc == KV_NORM) {
                EXPECT_TRUE(std::signbit(v));
            }
            // The flags last for one request.
            EXPECT_EQ(qo_shared::inputFlags(), 0);
        });
        kds_relrb(args);
    }
}

TEST_F(InputLayer, FlagsAndKeywordsReachTheHostForOneRequest) {
    korvsim::pushAnswers({"5", "6"});
    // 7 is 1, 2 and 4 together. The first request uses it up, and the second must reach the host
    // with no flags and an empty list although the test did not reset them.
    qo_initget(7, "Yes No");
    int n = 0;
    EXPECT_EQ(qo_getint("First: ", &n), KV_NORM);
    EXPECT_EQ(qo_getint("Second: ", &n), KV_NORM);
    ASSERT_EQ(korvsim::prompts().size(), 2u);
    // What the simulated host had in force when it prompted, so this checks that the layer passed
    // flags and list on rather than just remembering them.
    EXPECT_EQ(korvsim::prompts()[0].flags, 7);
    EXPECT_EQ(korvsim::prompts()[0].keywords, "Yes No");
    EXPECT_EQ(korvsim::prompts()[1].flags, 0);
    EXPECT_EQ(korvsim::prompts()[1].keywords, "");
}

// --- Keyword matching ------------------------------------------------------------------------

TEST_F(InputLayer, KeywordMatching) {
    // Typed text is looked up in the local half and answered from the same place in the global
    // half: "fi" finds "Fin", second, and gives "End". "next" finds nothing because global
    // keywords need the underscore.
    struct Row {
        const char* list;
        const char* typed;
        const char* keyword; // null: no match
    } rows[] = {
        {"Suivant Fin _Next End", "s", "Next"},
        {"Suivant Fin _Next End", "_n", "Next"},
        {"Suivant Fin _Next End", "next", nullptr},
        {"Suivant Fin _Next End", "FIN", "End"},
        {"Suivant Fin _Next End", "fi", "End"},
        {"Suivant Fin _Next End", "fine", nullptr},
        {"Suivant Fin _Next End", "_END", "End"},
        {"Yes No", "y", "Yes"},
        {"Yes No", "_n", "No"},
        {"Yes No", "YES", "Yes"},
        {"Yes No", "x", nullptr},
        {"Yes No", "_", nullptr},
        // Capitals mark the abbreviation.
        {"LIne LAyer _LIne LAyer", "l", nullptr},
        {"LIne LAyer _LIne LAyer", "li", "LIne"},
        {"LIne LAyer _LIne LAyer", "lay", "LAyer"},
        // Starting in lower case, or without lower case, a keyword is typed whole.
        {"exit Quit _exit Quit", "e", nullptr},
        {"exit Quit _exit Quit", "exit", "exit"},
        {"END _END", "en", nullptr},
        {"END _END", "end", "END"},
        // Abbreviations after ",": the answer is the keyword without its abbreviation.
        {"Oui,O Non,N _Yes,Y No,N", "o", "Yes"},
        {"Oui,O Non,N _Yes,Y No,N", "non", "No"},
        {"Oui,O Non,N _Yes,Y No,N", "_y", "Yes"},
        {"Ouvrir,OU Fermer _Open Close", "o", nullptr},
        {"Ouvrir,OU Fermer _Open Close", "ouv", "Open"},
        {"Ouvrir,OU Fermer _Open Close", "ouvrirs", nullptr},
        // No global keyword at that place.
        {"Un Deux Trois _One Two", "t", nullptr},
        {"Un Deux Trois _One Two", "d", "Two"},
        // Navigation keywords and extra blanks as the commands build them.
        {" << >> Suivant  _<< >> Next", "<<", "<<"},
        {" << >> Suivant  _<< >> Next", "s", "Next"},
        {"", "y", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("'") + row.list + "' with '" + row.typed + "'");
        resbuf* args = text(row.typed);
        korvsim::clearTranscript();
        callWith(args, [&] {
            qo_set_input_mode(0);
            // Without flag 128, text that matches no keyword is refused with text 24, which a null
            // keyword in the table stands for.
            qo_initget(0, row.list);
            char out[QO_MAX_ANSWER + 1] = "";
            int rc = qo_getkword("K: ", out);
            if (row.keyword) {
                EXPECT_EQ(rc, KV_NORM);
                EXPECT_STREQ(out, row.keyword);
                EXPECT_EQ(transcript(), "");
            } else {
                EXPECT_EQ(rc, KV_ERROR);
                EXPECT_EQ(transcript(), refusal(24, row.typed));
            }
        });
        kds_relrb(args);
    }
}

TEST_F(InputLayer, DoubleByteKeywords) {
    // In code page 932 the byte 0x82 is a lead byte, so each pair below is handled as one
    // character. With 1252 the same bytes would be separate characters.
    ASSERT_EQ(_setmbcp(932), 0);
    // Full-width letters: the upper-case one marks the abbreviation, the lower-case one ends it.
    const std::string local = "\x82\x60\x82\x81";
    // The first keyword is two double-byte letters, upper then lower case, so its abbreviation is
    // the first letter, two bytes long. The comparison goes to "First", its partner in the global
    // half.
    const std::string list = local + " Other _First Other";
    std::string args =
        "\"" + std::string("\x82\x60") + "\" \"" + local + "\" \"" + "\x82\x81" + "\"";
    callWith(args, [&] {
        qo_set_input_mode(0);
        char out[QO_MAX_ANSWER + 1];
        // The first argument is the abbreviation, the second the whole keyword; both select the
        // same answer.
        for (const char* want : {"First", "First"}) {
            // Set again before each request, because the previous one cleared the list.
            qo_initget(0, list.c_str());
            EXPECT_EQ(qo_getkword("", out), KV_NORM);
            EXPECT_STREQ(out, want);
        }
        qo_initget(0, list.c_str());
        // The lower-case letter alone is refused: double-byte letters are not upper-cased, so it
        // does not match the beginning of the keyword.
        EXPECT_EQ(qo_getkword("", out), KV_ERROR);
    });
}

// --- Argument error and modes ----------------------------------------------------------------

TEST_F(InputLayer, ArgumentErrorHoldsUntilTheModeIsSetAgain) {
    callWith("\"zzz\" 3 \"Yes\"", [] {
        qo_set_input_mode(0);
        // Kept to show further down that setting the mode again returns to the same buffer.
        resbuf* first = qo_current_rb;
        qo_initget(0, "Yes No");
        int n = 0;
        EXPECT_EQ(qo_getint("", &n), KV_ERROR);
        EXPECT_EQ(transcript(), refusal(9, "zzz"));
        EXPECT_EQ(qo_arg_error, 1);
        // The refused "zzz" has been passed over and the pointer is on the 3, where it has to stay
        // during the failing requests.
        resbuf* at = qo_current_rb;
        ASSERT_NE(at, nullptr);
        EXPECT_EQ(at->restype, KV_T_SHORT);

        // Every request now fails without looking at the arguments.
        korvsim::clearTranscript();
        double v = 0, p[3];
        char s[QO_MAX_ANSWER + 1];
        qo_initget(0, "Yes No");
        // The waiting 3 would suit this request, so KV_ERROR shows that the argument was not
        // looked at.
        EXPECT_EQ(qo_getint("", &n), KV_ERROR);
        EXPECT_EQ(qo_getreal("", &v), KV_ERROR);
        EXPECT_EQ(qo_getdist(nullptr, "", &v), KV_ERROR);
        EXPECT_EQ(qo_getpoint(nullptr, "", p), KV_ERROR);
        EXPECT_EQ(qo_getstring(1, "", s), KV_ERROR);
        // The requests in between cleared the list. It is set again so that a missing keyword list
        // cannot be the reason for the refusal.
        qo_initget(0, "Yes No");
        EXPECT_EQ(qo_getkword("", s), KV_ERROR);
        EXPECT_EQ(qo_current_rb, at);
        EXPECT_EQ(qo_arg_error, 1);
        // Only the first refusal prints its text; the requests that fail because of it stay
        // silent.
        EXPECT_EQ(transcript(), "");
        EXPECT_TRUE(korvsim::prompts().empty());

        // Setting the mode again starts the arguments afresh.
        EXPECT_EQ(qo_set_input_mode(0), KV_NORM);
        EXPECT_EQ(qo_arg_error, 0);
        EXPECT_EQ(qo_current_rb, first);
        // Under flag 128 the same "zzz" is accepted as arbitrary text, and the next request gets
        // to the 3.
        qo_initget(128, nullptr);
        EXPECT_EQ(qo_getint("", &n), KV_KWORD);
        EXPECT_EQ(qo_getint("", &n), KV_NORM);
        EXPECT_EQ(n, 3);
    });
}

TEST_F(InputLayer, ModesWithAndWithoutArguments) {
    // Outside a LISP call there are no arguments.
    EXPECT_EQ(qo_set_input_mode(0), KV_NORM);
    EXPECT_EQ(qo_lisp_input, 0);
    // A call without arguments: modes 0 and 1 differ only here, since both read the arguments when
    // there are some.
    callWith("", [] {
        // Mode 0 without arguments asks the host.
        EXPECT_EQ(qo_set_input_mode(0), KV_NORM);
        EXPECT_EQ(qo_lisp_input, 0);
        EXPECT_EQ(qo_current_rb, nullptr);
        korvsim::pushAnswers({"7"});
        int n = 0;
        EXPECT_EQ(qo_getint("I: ", &n), KV_NORM);
        EXPECT_EQ(n, 7);
        EXPECT_EQ(korvsim::prompts().size(), 1u);

        // Mode 1 takes LISP input all the same; the first request finds nothing.
        EXPECT_EQ(qo_set_input_mode(1), KV_NORM);
        EXPECT_EQ(qo_lisp_input, 1);
        // No flag 1 is set, so an absent argument is a null answer and leaves no error behind for
        // the next request.
        EXPECT_EQ(qo_getint("I: ", &n), KV_NONE);
        qo_initget(1, nullptr);
        korvsim::clearTranscript();
        EXPECT_EQ(qo_getint("I: ", &n), KV_ERROR);
        EXPECT_EQ(transcript(), refusal(7));
        // Still the one prompt from mode 0: in mode 1 the host was not asked, even with no
        // argument to read.
        EXPECT_EQ(korvsim::prompts().size(), 1u);
    });
    callWith("1 2", [] {
        EXPECT_EQ(qo_set_input_mode(0), KV_NORM);
        EXPECT_EQ(qo_lisp_input, 1);
        EXPECT_EQ(qo_get_current_rb(), kds_getargs());
        // Any other mode is interactive, and every mode clears the error and cancel flags.
        qo_arg_error = 1;
        qo_last_cancelled = 1;
        EXPECT_EQ(qo_set_input_mode(2), KV_NORM);
        EXPECT_EQ(qo_lisp_input, 0);
        EXPECT_EQ(qo_current_rb, nullptr);
        EXPECT_EQ(qo_arg_error, 0);
        EXPECT_EQ(qo_last_cancelled, 0);
    });
}

// --- Interactive answers ---------------------------------------------------------------------

TEST_F(InputLayer, InteractiveAnswers) {
    // Base point of the distance rows: "3,4" lies 5 away from it.
    const double origin[3] = {0, 0, 0};
    struct Row {
        Kind kind;
        int blanks; // string request: blanks allowed
        const char* answer;
        // The simulated host answers "^C" with a cancel and "^E" with an error; an empty answer is
        // a null answer.
        int rc;
        double number;
        const char* str; // string or keyword answer, or the keyword text
    } rows[] = {
        {kD, 0, "4.5", KV_NORM, 4.5, nullptr},
        {kD, 0, "3,4", KV_NORM, 5, nullptr}, // a point measured from the base point
        {kD, 0, "y", KV_KWORD, 0, "Yes"},
        {kD, 0, "^E", KV_ERROR, 0, nullptr},
        {kR, 0, "2.5", KV_NORM, 2.5, nullptr},
        {kR, 0, "", KV_NONE, 0, nullptr},
        {kR, 0, "^C", KV_CANCEL, 0, nullptr},
        {kI, 0, "7", KV_NORM, 7, nullptr},
        {kI, 0, "n", KV_KWORD, 0, "No"},
        {kI, 0, "^C", KV_CANCEL, 0, nullptr},
        {kP, 0, "1,2,3", KV_NORM, 0, nullptr},
        {kP, 0, "_y", KV_KWORD, 0, "Yes"},
        {kP, 0, "^C", KV_CANCEL, 0, nullptr},
        {kS, 1, "hello world", KV_NORM, 0, "hello world"},
        {kS, 0, "hello world", KV_NORM, 0, "hello"},
        {kS, 0, "^C", KV_CANCEL, 0, nullptr},
        {kK, 0, "n", KV_NORM, 0, "No"},
        {kK, 0, "", KV_NONE, 0, ""},
        {kK, 0, "^C", KV_CANCEL, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("request ") + kKindNames[row.kind] + " answered '" + row.answer +
                     "'");
        korvsim::pushAnswers({row.answer});
        qo_initget(0, "Yes No");
        double v = -1;
        double p[3] = {-1, -1, -1};
        // Neither 0 nor a number from the table, so the 0 expected after a keyword or cancel must
        // have been written by the request.
        int n = 99;
        char s[QO_MAX_ANSWER + 1] = "unset";
        int rc = 0;
        switch (row.kind) {
        case kD:
            rc = qo_getdist(origin, "D: ", &v);
            break;
        case kR:
            rc = qo_getreal("R: ", &v);
            break;
        case kI:
            rc = qo_getint("I: ", &n);
            break;
        case kP:
            rc = qo_getpoint(nullptr, "P: ", p);
            break;
        case kS:
            rc = qo_getstring(row.blanks, "S: ", s);
            break;
        case kK:
            rc = qo_getkword("K: ", s);
            break;
        default:
            break;
        }
        EXPECT_EQ(rc, row.rc);
        // No answer left over means that the request read its own row's answer, and the next row
        // does not start with an old one.
        EXPECT_EQ(korvsim::pendingAnswers(), 0u);
        ASSERT_FALSE(korvsim::prompts().empty());
        // The last prompt is taken because the loop does not clear the recorded ones between rows.
        EXPECT_EQ(korvsim::prompts().back().kind, kKindNames[row.kind]);
        EXPECT_EQ(qo_last_cancelled, rc == KV_CANCEL ? 1 : 0);
        if (rc == KV_NORM && (row.kind == kD || row.kind == kR)) {
            EXPECT_EQ(v, row.number);
        }
        // Checked whatever the result, unlike the others: rows with a keyword or cancel carry 0 as
        // their number, which the integer request has to write.
        if (row.kind == kI) {
            EXPECT_EQ(n, static_cast<int>(row.number));
        }
        if (rc == KV_NORM && row.kind == kP) {
            EXPECT_THAT(p, testing::ElementsAre(1, 2, 3));
        }
        if (rc != KV_NORM && row.kind == kP) {
            EXPECT_EQ(p[0], -1);
        }
        if (row.kind == kS || row.kind == kK) {
            // Rows without an expected text, such as a cancel, make no claim about the buffer.
            if (row.str) {
                EXPECT_STREQ(s, row.str);
            }
        }
        char kw[QO_MAX_KWORD + 1] = "";
        // An interactive keyword takes the same way out as one from an argument: the layer fetches
        // it from the host and keeps it for qo_getinput.
        if (rc == KV_KWORD) {
            EXPECT_EQ(qo_getinput(kw), KV_NORM);
            EXPECT_STREQ(kw, row.str);
        }
        // Handed out once.
        EXPECT_EQ(qo_getinput(kw), KV_ERROR);
    }
}

TEST_F(InputLayer, InitgetClearsTheLastKeyword) {
    callWith("\"n\"", [] {
        qo_set_input_mode(0);
        qo_initget(0, "Yes No");
        double v = 0;
        EXPECT_EQ(qo_getreal("", &v), KV_KWORD);
        // Preparing the next request drops a keyword nobody fetched, so it cannot be mistaken for
        // that request's answer.
        qo_initget(0, nullptr);
        char kw[QO_MAX_KWORD + 1];
        EXPECT_EQ(qo_getinput(kw), KV_ERROR);
        // The buffer was uninitialised, so this shows that it is emptied even though the result is
        // an error.
        EXPECT_STREQ(kw, "");
    });
}

// --- Implied selection -----------------------------------------------------------------------

TEST_F(InputLayer, ImpliedSelectionCapturedAndReleased) {
    // Two entities selected before the command, which the capture has to find as one set.
    korvsim::setPickfirst({{11, 0}, {12, 0}});
    qo_capture_implied();
    long set[2] = {0, 0};
    qo_get_implied(set);
    ASSERT_NE(set[0], 0);
    int32_t length = 0;
    EXPECT_EQ(kds_sslength(set, &length), KV_NORM);
    EXPECT_EQ(length, 2);
    // One live set: the one the layer now owns and has to free.
    EXPECT_EQ(korvsim::liveSelectionSets(), 1u);

    // A second capture keeps the remembered set.
    qo_shared::setImpliedHandedOut(true);
    // The handed-out flag was set by hand just before, so a second capture that started over would
    // show as a cleared flag or another set.
    qo_capture_implied();
    long again[2] = {0, 0};
    qo_get_implied(again);
    EXPECT_EQ(again[0], set[0]);
    EXPECT_TRUE(qo_shared::impliedHandedOut());
    EXPECT_EQ(korvsim::liveSelectionSets(), 1u);

    // Releasing undoes the whole capture: name, flag and set, and the host's pick-first selection
    // too.
    qo_release_implied();
    qo_get_implied(set);
    EXPECT_EQ(set[0], 0);
    EXPECT_EQ(set[1], 0);
    EXPECT_FALSE(qo_shared::impliedHandedOut());
    EXPECT_TRUE(korvsim::pickfirst().empty());
    EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
}

TEST_F(InputLayer, ImpliedSelectionLeavesNoGrippedSetBehind) {
    // Held in variables, because e1 and e2 point into them and must stay valid until the sets are
    // built.
    auto n1 = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    auto n2 = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {0, 1, 0}));
    const long* e1 = n1.data();
    const long* e2 = n2.data();
    long grips[2], picks[2];
    ASSERT_EQ(kds_ssadd(e1, nullptr, grips), KV_NORM);
    ASSERT_EQ(kds_ssadd(e2, nullptr, picks), KV_NORM);
    resbuf* g = kds_buildlist(KV_T_PICKS, grips, 0);
    resbuf* p = kds_buildlist(KV_T_PICKS, picks, 0);
    ASSERT_EQ(kds_sssetfirst(g, p), KV_NORM);
    kds_relrb(g);
    kds_relrb(p);
    // The test frees its own two sets, and the count then has to be 0, so whatever is live after
    // the capture was made by the capture.
    kds_ssfree(grips);
    kds_ssfree(picks);
    ASSERT_EQ(korvsim::liveSelectionSets(), 0u);

    qo_capture_implied();
    // The host hands out two sets, gripped and picked. Only the picked one may remain; a count of
    // 2 would mean that the gripped one was not freed.
    EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
    qo_release_implied();
    EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
}

TEST_F(InputLayer, NoImpliedSelectionWithoutPickFirst) {
    qo_capture_implied();
    // Starts at -1, so the zeros below must have been written by the call.
    long set[2] = {-1, -1};
    qo_get_implied(set);
    EXPECT_EQ(set[0], 0);
    EXPECT_EQ(set[1], 0);
    EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
    // Nothing remembered: the host's pick-first selection is left alone.
    korvsim::setPickfirst({{31, 0}});
    // The selection is made after the capture, so the layer has no set of its own and must leave
    // the user's selection in place.
    qo_release_implied();
    EXPECT_EQ(korvsim::pickfirst().size(), 1u);
}

// --- The selection request ------------------------------------------------------------------

struct SsgetAnswer {
    int rc = 0;
    long set[2] = {0, 0};
    // -1 is neither of the two values the request writes, so an output that was left out would be
    // noticed.
    int built = -1;
    resbuf* list = nullptr;
};

// Passes no points and no filter. Without a mode it is therefore a plain request, which takes the
// implied selection first and a LISP argument next.
SsgetAnswer ssget(const char* mode = nullptr) {
    SsgetAnswer a;
    a.rc = qo_ssget(mode, nullptr, nullptr, nullptr, a.set, &a.built, &a.list);
    return a;
}

long impliedName() {
    long set[2] = {0, 0};
    qo_get_implied(set);
    return set[0];
}

TEST_F(InputLayer, SelectionRequestTakesAListArgumentWhole) {
    // A nested list, a pair of numbers that arrives as a single point buffer, and a string. If
    // either of the first two were passed over wrongly, the string request would not find "after".
    callWith("'(1 (2 3 4 5) 6) '(7 8) \"after\"", [&] {
        qo_set_input_mode(0);
        SsgetAnswer nested = ssget();
        EXPECT_EQ(nested.rc, KV_T_LB);
        ASSERT_NE(nested.list, nullptr);
        // The answer points at the opening buffer, so the elements start one further on.
        EXPECT_EQ(nested.list->restype, KV_T_LB);
        ASSERT_NE(nested.list->rbnext, nullptr);
        EXPECT_EQ(nested.list->rbnext->resval.rint, 1);
        EXPECT_EQ(nested.built, 0);
        EXPECT_EQ(qo_arg_error, 0);
        SsgetAnswer point = ssget();
        // A point gives the same result code as a list; the caller tells them apart by the type of
        // the first buffer.
        EXPECT_EQ(point.rc, KV_T_LB);
        ASSERT_NE(point.list, nullptr);
        EXPECT_EQ(point.list->restype, KV_T_POINT);
        char out[QO_MAX_ANSWER + 1] = "";
        EXPECT_EQ(qo_getstring(0, "", out), KV_NORM);
        EXPECT_STREQ(out, "after");
    });
    // The host's own selection request was not used once.
    EXPECT_TRUE(korvsim::ssgets().empty());
}

TEST_F(InputLayer, SelectionRequestStopsInsideATruncatedList) {
    // The arguments end before the list does.
    resbuf* open = kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_LB, KV_T_SHORT, 2, 0);
    callWith(open, [&] {
        qo_set_input_mode(0);
        EXPECT_EQ(ssget().rc, KV_NONE);
        EXPECT_EQ(qo_get_current_rb(), nullptr);
        // Goes back to the start of the same arguments, this time with flag 1, which turns the
        // null answer into a refusal.
        qo_set_input_mode(0);
        qo_initget(KV_INP_NONULL, nullptr);
        EXPECT_EQ(ssget().rc, KV_ERROR);
        EXPECT_EQ(qo_arg_error, 1);
    });
    // One text for two requests: the first, without flag 1, printed nothing.
    EXPECT_EQ(transcript(), refusal(7));
    kds_relrb(open);

    // A nil inside the list stops there; the request after it starts past the nil.
    korvsim::clearTranscript();
    resbuf* holed =
        kds_buildlist(KV_T_LB, KV_T_SHORT, 1, KV_T_NIL, KV_T_SHORT, 2, KV_T_LE, KV_T_STR, "x", 0);
    callWith(holed, [&] {
        qo_set_input_mode(0);
        SsgetAnswer a = ssget();
        // Without flag 1 the nil gives a null answer, but the start of the list has already been
        // handed out.
        EXPECT_EQ(a.rc, KV_NONE);
        ASSERT_NE(a.list, nullptr);
        EXPECT_EQ(a.list->restype, KV_T_LB);
        ASSERT_NE(qo_get_current_rb(), nullptr);
        EXPECT_EQ(qo_get_current_rb()->restype, KV_T_SHORT);
        // The pointer is inside the list, on the 2: the request stopped at the nil and moved one
        // buffer on, and the rest of the list was not skipped.
        EXPECT_EQ(qo_get_current_rb()->resval.rint, 2);
    });
    kds_relrb(holed);
}

TEST_F(InputLayer, SelectionRequestArgumentsOfOtherKinds) {
    long made[2] = {0, 0};
    auto line = korvsim::entityName(korvsim::makeLine({0, 0, 0}, {1, 0, 0}));
    ASSERT_EQ(kds_ssadd(line.data(), nullptr, made), KV_NORM);
    // Six arguments: a set, a global and a local keyword, a text that matches nothing, a number
    // and the set again. The test walks through them in this order.
    resbuf* args = kds_buildlist(KV_T_PICKS, made, KV_T_STR, "_Window", KV_T_STR, "w", KV_T_STR,
                                 "nothing", KV_T_REAL, 2.5, KV_T_PICKS, made, 0);
    callWith(args, [&] {
        qo_set_input_mode(0);
        SsgetAnswer set = ssget();
        EXPECT_EQ(set.rc, KV_NORM);
        // The same set comes back, not a copy, and 0 for built tells the receiver not to free it.
        EXPECT_EQ(set.set[0], made[0]);
        EXPECT_EQ(set.built, 0);
        // Needed before each keyword, since every request clears the list when it ends.
        qo_initget(0, "Window _Window");
        EXPECT_EQ(ssget().rc, KV_KWORD);
        char kword[QO_MAX_KWORD + 1] = "";
        EXPECT_EQ(qo_getinput(kword), KV_NORM);
        EXPECT_STREQ(kword, "Window");
        qo_initget(0, "Window _Window");
        EXPECT_EQ(ssget().rc, KV_KWORD);
        // Without a match and without flag 128 the text is refused, and so is every later
        // argument of the call, without a look.
        qo_initget(0, "Window _Window");
        EXPECT_EQ(ssget().rc, KV_ERROR);
        EXPECT_EQ(transcript(), refusal(70, "nothing"));
        const resbuf* at = qo_get_current_rb();
        EXPECT_EQ(ssget().rc, KV_ERROR);
        // The pointer has not moved, so the number after "nothing" was not consumed by the failing
        // request.
        EXPECT_EQ(qo_get_current_rb(), at);
        qo_set_input_mode(0);
        // Four steps by hand from the start lead to the 2.5, past the arguments already tested, so
        // the wrong type can be tried without the earlier refusal in the way.
        for (int i = 0; i < 4; ++i)
            qo_current_rb = qo_current_rb->rbnext;
        korvsim::clearTranscript();
        EXPECT_EQ(ssget().rc, KV_ERROR);
        EXPECT_EQ(transcript(), refusal(71));
    });
    kds_relrb(args);
    // Passing a set as an argument does not give it away, so the test still has to free it.
    kds_ssfree(made);
}

// The callback is a plain function without captures, so its answer and the text it received go
// through globals.
Bx_SelectionSet::Return gTypedAnswer = Bx_SelectionSet::BX_CONTINUE;
std::string gTypedText;
Bx_SelectionSet::Return typedAtSelection(const char* text) {
    gTypedText = text;
    return gTypedAnswer;
}

TEST_F(InputLayer, SelectionRequestHandsOtherTextToTheFieldsCallback) {
    Bx_SelectionSet f(Bx_Str("Objects"), Bx_Str("Objects"), 0, 1, BX_NO_FILTERING,
                      Bx_SelectionSet::BX_NO_CONSTRAINT, Bx_SelectionSet::BX_NO_DUPLICATES);
    f.setUnknownCallBack(typedAtSelection);
    callWith("\"go on\" \"stop\" \"again\"", [&] {
        qo_set_input_mode(0);
        // Makes f the field that prepared the request; the layer's callback finds it here.
        Bx_SelectionSet::mThis = &f;
        // A value other than 0, so that the 0 expected after the callback shows it was reset.
        korvsim::setSysVarInt("ERRNO", 7);
        gTypedAnswer = Bx_SelectionSet::BX_CONTINUE;
        qo_initget(KV_INP_ARB, "Window _Window");
        // The field looked at the text but did not end the prompt, so the request is refused and
        // the field stays the current one.
        EXPECT_EQ(ssget().rc, KV_ERROR);
        EXPECT_EQ(gTypedText, "go on");
        EXPECT_EQ(korvsim::sysVarInt("ERRNO"), 0);
        EXPECT_EQ(Bx_SelectionSet::mThis, &f);

        qo_set_input_mode(0);
        // The refusal set the argument error, so the mode is set again, and one step by hand
        // passes over "go on" to reach "stop".
        qo_current_rb = qo_current_rb->rbnext;
        gTypedAnswer = Bx_SelectionSet::BX_END_PROMPT;
        qo_initget(KV_INP_ARB, "Window _Window");
        // Ending the prompt turns the text into a keyword answer, available from qo_getinput, and
        // the field is no longer the current one.
        EXPECT_EQ(ssget().rc, KV_KWORD);
        EXPECT_EQ(gTypedText, "stop");
        EXPECT_EQ(Bx_SelectionSet::mThis, nullptr);
        char kword[QO_MAX_KWORD + 1] = "";
        EXPECT_EQ(qo_getinput(kword), KV_NORM);
        EXPECT_STREQ(kword, "stop");

        // No field prepared the request: refused.
        gTypedText.clear();
        qo_initget(KV_INP_ARB, "Window _Window");
        // mThis is null after the previous answer, so flag 128 alone does not accept "again", and
        // the callback's text stays empty.
        EXPECT_EQ(ssget().rc, KV_ERROR);
        EXPECT_EQ(gTypedText, "");
    });
    // Refusals after a callback print nothing, in contrast to text 70 when flag 128 is missing.
    EXPECT_EQ(transcript(), "");
}

TEST_F(InputLayer, SelectionRequestImpliedModes) {
    struct Row {
        const char* mode;
        bool implied;
    };
    // Upper or lower case does not matter. "MPLIED" starts at the third character of "_IMPLIED";
    // "_X" and "_P" do not occur in it at all, so these three go to the host.
    for (const Row& r :
         {Row{"_I", true}, Row{"i", true}, Row{"_imp", true}, Row{"IMPLIED", true},
          Row{"_IMPLIED", true}, Row{"MPLIED", false}, Row{"_X", false}, Row{"_P", false}}) {
        korvsim::reset();
        korvsim::setPickfirst({{11, 0}, {12, 0}});
        qo_capture_implied();
        const long implied = impliedName();
        SsgetAnswer a = ssget(r.mode);
        // Either the implied selection or the host answers, so the host's list of selection
        // requests is empty exactly in the implied rows.
        EXPECT_EQ(korvsim::ssgets().empty(), r.implied) << r.mode;
        if (r.implied) {
            EXPECT_EQ(a.rc, KV_NORM) << r.mode;
            EXPECT_EQ(a.set[0], implied) << r.mode;
            EXPECT_EQ(a.built, 0) << r.mode;
            // Handed out, it is released by the next request, implied or not.
            SsgetAnswer again = ssget(r.mode);
            // The set was handed out before, so this request releases it first and then finds
            // none. That is an error result, not a question to the host.
            EXPECT_EQ(again.rc, KV_ERROR) << r.mode;
            EXPECT_EQ(again.set[0], 0) << r.mode;
            EXPECT_EQ(impliedName(), 0) << r.mode;
        } else {
            EXPECT_EQ(a.rc, KV_ERROR) << r.mode;
            // A mode that is neither implied nor plain leaves the remembered set for a later
            // request.
            EXPECT_EQ(impliedName(), implied) << r.mode;
        }
        // Frees the set in the rows that did not use it, so the count below is 0 for both kinds.
        qo_release_implied();
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u) << r.mode;
    }
}

TEST_F(InputLayer, SelectionRequestPlainGetsTheImpliedSelectionOnce) {
    auto line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
    // The three forms of a plain request: no mode at all, one with ":" and one with "+". The
    // second also carries prompts.
    for (const char* mode : {static_cast<const char*>(nullptr), "_:k:$", "_+.:N"}) {
        korvsim::reset();
        // Made again after the reset, so that the pick below refers to an entity in the current
        // drawing.
        line = korvsim::makeLine({0, 0, 0}, {1, 0, 0});
        korvsim::setPickfirst({{11, 0}});
        qo_capture_implied();
        const long implied = impliedName();
        const char* prompts[2] = {"Objects: ", "Remove: "};
        // The ":$" mode passes its two prompts through p1. A point argument would normally rule
        // out a plain request, but the ":" decides first.
        const void* p1 = mode && std::strstr(mode, ":$") ? prompts : nullptr;
        long set[2] = {0, 0};
        int built = -1;
        resbuf* list = nullptr;
        EXPECT_EQ(qo_ssget(mode, p1, nullptr, nullptr, set, &built, &list), KV_NORM);
        EXPECT_EQ(set[0], implied);
        EXPECT_EQ(built, 0);
        EXPECT_TRUE(korvsim::ssgets().empty());

        // For the second request: the implied selection is used up, so the host asks, and this
        // answer picks the line.
        korvsim::pushAnswers({("^P " + korvsim::handleText(line) + " 0,0").c_str()});
        EXPECT_EQ(qo_ssget(mode, p1, nullptr, nullptr, set, &built, &list), KV_NORM);
        EXPECT_NE(set[0], implied);
        // The host built this set for the caller, which is why the test frees it below.
        EXPECT_EQ(built, 1);
        EXPECT_EQ(impliedName(), 0);
        // The second request also emptied the host's pick-first selection when it released the
        // implied one.
        EXPECT_TRUE(korvsim::pickfirst().empty());
        kds_ssfree(set);

        korvsim::pushAnswers({"^C"});
        EXPECT_EQ(qo_ssget(mode, p1, nullptr, nullptr, set, &built, &list), KV_CANCEL);
        EXPECT_EQ(qo_last_cancelled, 1);
        // A cancelled request made no set, so there is nothing for the caller to free, and no live
        // set may remain.
        EXPECT_EQ(built, 0);
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
    }
}

// --- Bounded copies --------------------------------------------------------------------------

// A buffer with a guard region after the part a request may write.
struct Guarded {
    // Fills the whole buffer, so a write beyond room changes a '#', even if it is just the closing
    // NUL.
    explicit Guarded(size_t room) : room(room) { std::memset(buf, '#', sizeof buf); }
    bool guardIntact() const {
        for (size_t i = room; i < sizeof buf; ++i)
            if (buf[i] != '#')
                return false;
        return true;
    }
    // Bytes the request may write, NUL included; the guard starts right after them.
    size_t room;
    char buf[1024];
};

TEST_F(InputLayer, StringArgumentsAreCutToTheAnswerSize) {
    const std::string longText(300, 'a');
    // A double-byte character across the last byte is left out whole.
    const std::string doubleByte = std::string(131, 'b') + "\x82\xa0" + "c";
    callWith("\"" + longText + "\" \"" + doubleByte + "\" \"" + longText + "\"", [&] {
        qo_set_input_mode(0);
        Guarded s(QO_MAX_ANSWER + 1);
        EXPECT_EQ(qo_getstring(0, "", s.buf), KV_NORM);
        EXPECT_EQ(std::string(s.buf), longText.substr(0, QO_MAX_ANSWER));
        EXPECT_TRUE(s.guardIntact());

        // From here on 0x82 is a lead byte, so the copy has to keep the pair together.
        ASSERT_EQ(_setmbcp(932), 0);
        Guarded d(QO_MAX_ANSWER + 1);
        EXPECT_EQ(qo_getstring(0, "", d.buf), KV_NORM);
        // Neither half of the pair is copied, and the "c" after it does not move up: copying ends
        // at the first character that does not fit.
        EXPECT_EQ(std::string(d.buf), std::string(131, 'b'));
        EXPECT_TRUE(d.guardIntact());
        _setmbcp(1252);

        // Arbitrary text at a keyword request.
        qo_initget(128, "Yes No");
        Guarded k(QO_MAX_ANSWER + 1);
        EXPECT_EQ(qo_getkword("", k.buf), KV_NORM);
        EXPECT_EQ(std::string(k.buf), longText.substr(0, QO_MAX_ANSWER));
        EXPECT_TRUE(k.guardIntact());
        // Cutting a long text is not a refusal, so the following arguments would still be read.
        EXPECT_EQ(qo_arg_error, 0);
    });
}

TEST_F(InputLayer, KeywordTextIsCutToItsSize) {
    // Longer than the 502 bytes kept, and without a match, so flag 128 takes it as arbitrary text.
    const std::string longText(700, 'k');
    callWith("\"" + longText + "\" \"" + longText + "\"", [&] {
        qo_set_input_mode(0);
        double v = 0;
        qo_initget(128, nullptr);
        EXPECT_EQ(qo_getreal("", &v), KV_KWORD);
        Guarded kw(QO_MAX_KWORD + 1);
        EXPECT_EQ(qo_getinput(kw.buf), KV_NORM);
        EXPECT_EQ(std::string(kw.buf), longText.substr(0, QO_MAX_KWORD));
        EXPECT_TRUE(kw.guardIntact());

        // The sized form cuts to the caller's buffer.
        qo_initget(128, nullptr);
        EXPECT_EQ(qo_getreal("", &v), KV_KWORD);
        // Ten bytes of room hold nine letters and the NUL, although 502 letters are stored.
        Guarded small(10);
        EXPECT_EQ(qo_getinput(small.buf, 10), KV_NORM);
        EXPECT_EQ(std::string(small.buf), longText.substr(0, 9));
        EXPECT_TRUE(small.guardIntact());
    });
}

TEST_F(InputLayer, LongKeywordListKeepsWholeKeywordsOfBothHalves) {
    std::string local, global, single;
    for (int i = 1; i <= 120; ++i) {
        char w[8];
        // Fixed width makes each keyword four bytes long. 50 of them joined by blanks take 249
        // bytes, so two halves and the separator make 249 + 2 + 249 = 500; a single list reaches
        // 499 with 100.
        std::snprintf(w, sizeof w, "%03d", i);
        local += std::string(i > 1 ? " " : "") + "L" + w;
        global += std::string(i > 1 ? " " : "") + "G" + w;
        single += std::string(i > 1 ? " " : "") + "W" + w;
    }
    const std::string twoHalves = local + " _" + global;
    struct Row {
        // References to the strings built above, which outlive the table.
        const std::string& list;
        const char* typed;
        const char* keyword;
    } rows[] = {
        // 50 keywords of each half fit in 500 characters.
        {twoHalves, "L001", "G001"},
        {twoHalves, "L050", "G050"},
        {twoHalves, "L051", nullptr},
        {twoHalves, "_G050", "G050"},
        {twoHalves, "_G051", nullptr},
        // Without a separator, 100 keywords fit.
        {single, "W100", "W100"},
        {single, "W101", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        resbuf* args = text(row.typed);
        callWith(args, [&] {
            qo_set_input_mode(0);
            qo_initget(0, row.list.c_str());
            // Checked on the list itself too: a lookup could succeed even if the stored list were
            // longer than allowed.
            EXPECT_LE(std::strlen(qo_shared::keywordList()), size_t{QO_MAX_KEYWORDS});
            char out[QO_MAX_ANSWER + 1] = "";
            int rc = qo_getkword("", out);
            if (row.keyword) {
                EXPECT_EQ(rc, KV_NORM);
                EXPECT_STREQ(out, row.keyword);
            } else {
                // A keyword that was cut off is refused like an unknown one.
                EXPECT_EQ(rc, KV_ERROR);
            }
        });
        kds_relrb(args);
    }
}

// --- Stopwatch and table ---------------------------------------------------------------------

TEST_F(InputLayer, Stopwatch) {
    using testing::ContainsRegex;
    using testing::HasSubstr;
    // Nothing is running yet, so the stop warns and prints no time.
    qo_stopwatch_stop("a");
    EXPECT_THAT(transcript(), HasSubstr(cat(4, 2) + "(a) Stopwatch stopped without a start"));
    korvsim::clearTranscript();
    qo_stopwatch_start("a");
    // The second start is refused under its own label, and the measurement begun by "a" goes on,
    // as the stop below shows.
    qo_stopwatch_start("b");
    EXPECT_THAT(transcript(), HasSubstr(cat(4, 2) + "(b) Stopwatch already running"));
    korvsim::clearTranscript();
    qo_stopwatch_stop("a");
    // Six decimals come from the number format. The blank before the newline is part of the stop
    // text; the report has none.
    EXPECT_THAT(transcript(), ContainsRegex("^\\(a\\) Stopwatch CPU time = [0-9]+\\.[0-9]{6} \n$"));
    korvsim::clearTranscript();
    // The stopwatch has been stopped by now, and the total is still reported.
    qo_stopwatch_report("t");
    EXPECT_THAT(transcript(), ContainsRegex("^\\(t\\) Total CPU time = [0-9]+\\.[0-9]{6}\n$"));
}

TEST_F(InputLayer, ClearTable) {
    unsigned char table[QO_TABLE_BYTES];
    // Filled with a value other than 0 first, so the zeros can only come from the call.
    std::memset(table, 0x5a, sizeof table);
    qo_clear_table(table);
    for (unsigned char b : table)
        EXPECT_EQ(b, 0);
}

} // namespace
