/*
 * Runs Bx_Bitfield and Bx_TriBitfield through tables of cases and compares the results word by
 * word. Sets are built and read through Bx_BitfieldProbe, since the public interface gives no
 * access to single words or the fill. The fixture installs an observer around each test, so
 * gChecks holds the text of the checks that failed, and a test can demand an exact list or none.
 * Word vectors have word 0 first, the reverse of the argument order of the NumWords constructor.
 */
#include "bx_bitfield.h"

#include "bx_assert.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Words = std::vector<uint32_t>;

// Reaches private members by friendship, so its name must match the friend declaration and it must
// stay outside the unnamed namespace.
struct Bx_BitfieldProbe {
    static Words words(const Bx_Bitfield& b) {
        Words w;
        for (int i = 0; i < b.numWords(); ++i)
            w.push_back(b[i]);
        return w;
    }
    static int fill(const Bx_Bitfield& b) { return b.mResizeFill; }
    static uint32_t word(const Bx_Bitfield& b, int i) { return b[i]; }
    // b is not const here, so the write goes through WordRef and can extend the set; make builds
    // its sets this way.
    static void setWord(Bx_Bitfield& b, int i, uint32_t w) { b[i] = w; }
};

namespace {

constexpr uint32_t ONES = 0xFFFFFFFFu;

std::vector<std::string> gChecks;

// Clearing before and removing the observer after each test keeps reports from one test out of the
// next.
class BitsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        gChecks.clear();
        // The observer is a plain function pointer, so the lambda cannot capture and writes to the
        // global gChecks.
        bxSetAssertObserver([](const char*, int, const char* e) { gChecks.emplace_back(e); });
    }
    void TearDown() override { bxSetAssertObserver(nullptr); }
};

Words words(const Bx_Bitfield& b) {
    return Bx_BitfieldProbe::words(b);
}
int fill(const Bx_Bitfield& b) {
    return Bx_BitfieldProbe::fill(b);
}

// A set with the given words (word 0 first) and fill.
Bx_Bitfield make(const Words& w, int fillValue = 0) {
    // Starts without words; each write at the current count adds one, so zero words at the top are
    // kept and an empty list gives an empty set.
    Bx_Bitfield b;
    for (size_t i = 0; i < w.size(); ++i)
        Bx_BitfieldProbe::setWord(b, static_cast<int>(i), w[i]);
    b.setResizeBoolean(fillValue);
    return b;
}

// The cases hold functions instead of finished sets, so a constructor's reports arrive after
// gChecks has been cleared for its own case.
TEST_F(BitsetTest, Constructors) {
    struct Case {
        const char* what;
        std::function<Bx_Bitfield()> make;
        Words words;
        std::vector<std::string> checks;
    } cases[] = {
        {"default", [] { return Bx_Bitfield(); }, {}, {}},
        {"one word", [] { return Bx_Bitfield(5u); }, {5}, {}},
        {"all bits from -1", [] { return Bx_Bitfield(static_cast<unsigned>(-1)); }, {ONES}, {}},
        {"word list, most significant first",
         [] { return Bx_Bitfield(NumWords(2), 1u, 2u); },
         {2, 1},
         {}},
        {"word list with zero top words",
         [] { return Bx_Bitfield(NumWords(3), 0u, 0u, 7u); },
         {7, 0, 0},
         {}},
        {"word list of 0", [] { return Bx_Bitfield(NumWords(0)); }, {}, {}},
        {"word list of -1", [] { return Bx_Bitfield(NumWords(-1)); }, {}, {}},
        {"word list of 10 takes every word",
         [] { return Bx_Bitfield(NumWords(10), 10u, 9u, 8u, 7u, 6u, 5u, 4u, 3u, 2u, 1u); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {"numWords < 10"}},
    };
    for (auto& c : cases) {
        gChecks.clear();
        Bx_Bitfield b = c.make();
        EXPECT_EQ(words(b), c.words) << c.what;
        EXPECT_EQ(fill(b), 0) << c.what;
        EXPECT_EQ(b.numBits(), 32 * static_cast<int>(c.words.size())) << c.what;
        EXPECT_EQ(gChecks, c.checks) << c.what;
    }
}

// Each row gives both operands with their fills. {1} with fill one widens to {1, ONES, ONES}, so |
// with {2, 0, 0} gives {3, ONES, ONES}. The letters a, o and x select the compound operators.
TEST_F(BitsetTest, OperatorsWidenTheShorterOperandWithItsOwnFill) {
    struct Case {
        const char* what;
        Words a;
        int fillA;
        Words b;
        int fillB;
        char op;
        Words result;
    } cases[] = {
        {"& widens with ones", {0xF0}, 1, {0xFF, 0x0F, 0}, 0, '&', {0xF0, 0x0F, 0}},
        {"& widens with zeros", {0xF0}, 0, {0xFF, 0x0F, 0}, 0, '&', {0xF0, 0, 0}},
        {"| widens with ones", {1}, 1, {2, 0, 0}, 0, '|', {3, ONES, ONES}},
        {"| keeps zero top words", {1}, 0, {2, 0, 0}, 0, '|', {3, 0, 0}},
        {"^ widens the right operand", {1, 2, 0}, 0, {1}, 1, '^', {0, ~2u, ONES}},
        {"equal counts: no widening", {6}, 1, {3}, 1, '^', {5}},
        {"the longer operand's fill plays no part", {4, 0}, 1, {4}, 0, '|', {4, 0}},
        {"empty & two words", {}, 0, {5, 0}, 0, '&', {0, 0}},
        {"empty | two words with ones", {}, 1, {5, 0}, 0, '|', {ONES, ONES}},
        {"two empty sets", {}, 1, {}, 1, '|', {}},
        {"~ complements every word", {5, 0}, 1, {}, 0, '~', {~5u, ONES}},
        {"&= on a fill-one set", {1}, 1, {3, 0, 0}, 0, 'a', {1, 0, 0}},
        {"|= on a fill-one set", {1}, 1, {2, 0, 0}, 0, 'o', {3, ONES, ONES}},
        {"^= with a longer set", {1}, 0, {1, 4}, 0, 'x', {0, 4}},
    };
    for (auto& c : cases) {
        gChecks.clear();
        Bx_Bitfield a = make(c.a, c.fillA);
        Bx_Bitfield b = make(c.b, c.fillB);
        Bx_Bitfield r;
        // Starts with fill one, so the later check for zero proves that assignment brings over the
        // operator's fill.
        r.setResizeBoolean(1);
        switch (c.op) {
        case '&':
            r = a & b;
            break;
        case '|':
            r = a | b;
            break;
        case '^':
            r = a ^ b;
            break;
        case '~':
            r = ~a;
            break;
        case 'a':
            // The compound operator stores into a and returns it, so both a and r carry the
            // result, and the fill a had before is gone.
            r = (a &= b);
            EXPECT_EQ(fill(a), 0) << c.what;
            EXPECT_EQ(words(a), c.result) << c.what;
            break;
        case 'o':
            r = (a |= b);
            EXPECT_EQ(fill(a), 0) << c.what;
            break;
        case 'x':
            r = (a ^= b);
            EXPECT_EQ(fill(a), 0) << c.what;
            break;
        }
        EXPECT_EQ(words(r), c.result) << c.what;
        EXPECT_EQ(fill(r), 0) << c.what;
        // A report here would mean that an operator read past the end of an operand instead of
        // widening it first.
        EXPECT_TRUE(gChecks.empty()) << c.what << ": " << (gChecks.empty() ? "" : gChecks[0]);
    }
}

// Fills matter only through widening: {5} with fill one becomes {5, ONES} and differs from {5, 0},
// yet it equals {5} with fill zero, where nothing is widened.
TEST_F(BitsetTest, EqualityWidensButIgnoresFills) {
    struct Case {
        Words a;
        int fillA;
        Words b;
        int fillB;
        int equal;
    } cases[] = {
        {{5}, 0, {5, 0}, 0, 1},    {{5}, 1, {5, 0}, 0, 0},    {{5, 0}, 0, {5}, 0, 1},
        {{5, 0}, 0, {5}, 1, 0},    {{5}, 1, {5}, 0, 1},       {{}, 0, {}, 1, 1},
        {{5, ONES}, 0, {5}, 1, 1}, {{1, 2}, 0, {1, 3}, 0, 0}, {{}, 0, {0, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        Bx_Bitfield a = make(c.a, c.fillA);
        Bx_Bitfield b = make(c.b, c.fillB);
        EXPECT_EQ(a == b, c.equal) << words(a).size() << " vs " << words(b).size();
        EXPECT_EQ(a != b, 1 - c.equal);
        // The operands themselves are not widened.
        EXPECT_EQ(words(a), c.a);
        EXPECT_EQ(words(b), c.b);
    }
    EXPECT_TRUE(gChecks.empty());
}

TEST_F(BitsetTest, ResizeAndTruth) {
    Bx_Bitfield b(7u);
    b.resize(3);
    EXPECT_EQ(words(b), (Words{7, 0, 0}));
    b.setResizeBoolean(0x101); // only the low byte counts
    EXPECT_EQ(fill(b), 1);
    // Only the two new words take the fill; the zero words added earlier stay zero.
    b.resize(5);
    EXPECT_EQ(words(b), (Words{7, 0, 0, ONES, ONES}));
    b.resize(2);
    EXPECT_EQ(words(b), (Words{7, 0}));
    b.resize(2);
    EXPECT_EQ(words(b), (Words{7, 0}));
    // Dropping every word leaves the fill at one, which the truth test below depends on.
    b.resize(0);
    EXPECT_EQ(words(b), Words{});
    EXPECT_EQ(fill(b), 1);

    EXPECT_EQ(static_cast<int>(Bx_Bitfield()), 0);
    EXPECT_EQ(static_cast<int>(b), 0) << "the fill plays no part";
    EXPECT_EQ(static_cast<int>(make({0, 0, 0})), 0);
    EXPECT_EQ(static_cast<int>(make({0, 0, 8})), 1);
    EXPECT_TRUE(gChecks.empty());
}

TEST_F(BitsetTest, ZeroTopWordsSurviveCopies) {
    // The last argument is word 0, so the two zeros are the top words that a copy has to keep.
    Bx_Bitfield b(NumWords(3), 0u, 0u, 5u);
    b.setResizeBoolean(1);
    Bx_Bitfield copy(b);
    EXPECT_EQ(words(copy), (Words{5, 0, 0}));
    EXPECT_EQ(fill(copy), 1);
    // Begins with one word and fill zero, so the assignment must change both the count and the
    // fill.
    Bx_Bitfield assigned(9u);
    assigned = b;
    EXPECT_EQ(words(assigned), (Words{5, 0, 0}));
    EXPECT_EQ(fill(assigned), 1);
    // Names the same object, so the assignment takes the early return and the words must survive.
    const auto& self = assigned;
    assigned = self;
    EXPECT_EQ(words(assigned), (Words{5, 0, 0}));
    Bx_Bitfield zeros(NumWords(2), 0u, 0u);
    Bx_Bitfield zeroCopy(zeros);
    EXPECT_EQ(words(zeroCopy), (Words{0, 0}));
    // Each complement keeps the word count, so two of them give back both zero words.
    EXPECT_EQ(words(~~zeros), (Words{0, 0}));
    Bx_Bitfield many;
    many.resize(12);
    Bx_Bitfield manyCopy = many;
    EXPECT_EQ(manyCopy.numWords(), 12);
}

TEST_F(BitsetTest, ConstWordAccessOutsideTheWordsReportsAndGivesZero) {
    Bx_Bitfield b(NumWords(2), 1u, 2u);
    EXPECT_EQ(Bx_BitfieldProbe::word(b, 1), 1u);
    EXPECT_TRUE(gChecks.empty());
    // Index 2 is one past the last word; the set is not empty, so only the range check reports.
    EXPECT_EQ(Bx_BitfieldProbe::word(b, 2), 0u);
    EXPECT_EQ(gChecks, std::vector<std::string>{"idx >= 0 && idx < numWords()"});
    gChecks.clear();
    // Without words both checks fail, and they report in the order in which operator[] makes them.
    EXPECT_EQ(Bx_BitfieldProbe::word(Bx_Bitfield(), 0), 0u);
    EXPECT_EQ(gChecks,
              (std::vector<std::string>{"numWords() > 0", "idx >= 0 && idx < numWords()"}));
}

TEST_F(BitsetTest, ShiftsStayWithinTheWords) {
    // Bits 0 and 31 of 64 are set: << 1 carries bit 31 into word 1, while >> 1 drops bit 0 and
    // moves bit 31 to bit 30.
    Bx_Bitfield b(NumWords(2), 0u, 0x80000001u);
    b.setResizeBoolean(1);
    EXPECT_EQ(words(b << 1), (Words{2, 1}));
    EXPECT_EQ(words(b >> 1), (Words{0x40000000u, 0}));
    // A shift by the full width of 64 bits loses every bit but keeps both words.
    EXPECT_EQ(words(b << 64), (Words{0, 0}));
    EXPECT_EQ(words(b << -1), words(b >> 1));
    EXPECT_EQ(fill(b << 1), 0);
    // Moves a whole word: bits 0 and 31 become bits 32 and 63.
    b <<= 32;
    EXPECT_EQ(words(b), (Words{0, 0x80000001u}));
    // Bit 63 arrives at bit 0, and bit 32 falls off the low end.
    b >>= 63;
    EXPECT_EQ(words(b), (Words{1, 0}));
}

// Three-state sets

Bx_Bitfield convert(const Bx_TriBitfield& t) {
    return t;
}

// The rows cover all eight combinations of the booleans, and each is tried with every state as the
// source of the resize boolean. For 1, 0, 1 every bit outside S is set, which gives {~0xC, ONES}.
TEST_F(BitsetTest, TriStateConversionTable) {
    // F = {3, 0} first state, S = {0xC, 0} second state, every other bit third.
    struct Row {
        int b1, b2, b3;
        Words withBits;  // F and S as above
        Words withEmpty; // F and S without words
    } rows[] = {
        {1, 1, 1, {ONES, ONES}, {ONES}}, {1, 1, 0, {0xF, 0}, {}},    {1, 0, 1, {~0xCu, ONES}, {}},
        {1, 0, 0, {3, 0}, {}},           {0, 1, 1, {~3u, ONES}, {}}, {0, 1, 0, {0xC, 0}, {}},
        {0, 0, 1, {~0xFu, ONES}, {}},    {0, 0, 0, {0, 0}, {0}},
    };
    // f has one word and s has two, so the expected {3, 0} also shows the first-state set widening
    // to the count of s.
    const Bx_Bitfield f(3u);
    const Bx_Bitfield s(NumWords(2), 0u, 0xCu);
    for (const auto& r : rows) {
        for (int resizeState = 0; resizeState < 3; ++resizeState) {
            auto state = static_cast<Bx_TriBitfield::BitState>(resizeState);
            // Mirrors the constructor, which copies the boolean of the chosen state into the
            // resize boolean.
            const int resizeBool = resizeState == 0 ? r.b1 : resizeState == 1 ? r.b2 : r.b3;
            Bx_TriBitfield t(f, s, Bx_Bitfield(), state, r.b3, r.b2, r.b1);
            ASSERT_EQ(words(t.firstStateBits()), (Words{3, 0}));
            ASSERT_EQ(words(t.secondStateBits()), (Words{0xC, 0}));
            Bx_Bitfield c = convert(t);
            EXPECT_EQ(words(c), r.withBits) << r.b1 << r.b2 << r.b3;
            EXPECT_EQ(fill(c), resizeBool) << r.b1 << r.b2 << r.b3 << " resize " << resizeState;

            // Without bits the result has no words, except where the formula brings in a one-word
            // operand: all booleans one gives {ONES}, all zero gives {0}.
            Bx_TriBitfield e(Bx_Bitfield(), Bx_Bitfield(), Bx_Bitfield(), state, r.b3, r.b2, r.b1);
            Bx_Bitfield ce = convert(e);
            EXPECT_EQ(words(ce), r.withEmpty) << r.b1 << r.b2 << r.b3;
            EXPECT_EQ(fill(ce), resizeBool);
        }
    }
    EXPECT_TRUE(gChecks.empty());
}

TEST_F(BitsetTest, TriStateBitsAndBooleans) {
    Bx_TriBitfield t;
    Bx_Bitfield c = convert(t);
    EXPECT_EQ(words(c), Words{});
    EXPECT_EQ(fill(c), 1);

    // By default the second state maps to 0 and the others to 1, so moving 6 there clears bits 1
    // and 2 alone.
    t.setStateBits(Bx_TriBitfield::BX_SECOND_STATE, Bx_Bitfield(6u));
    c = convert(t);
    EXPECT_EQ(words(c), Words{~6u});
    EXPECT_EQ(fill(c), 1);

    // A set moved from the first into the second state ends in the second only.
    Bx_TriBitfield m;
    Bx_Bitfield x(NumWords(3), 0u, 0x10u, 0x21u);
    // The untouched second-state set widens too, since both sets keep the same word count.
    m.setStateBits(Bx_TriBitfield::BX_FIRST_STATE, x);
    EXPECT_EQ(words(m.firstStateBits()), (Words{0x21, 0x10, 0}));
    EXPECT_EQ(words(m.secondStateBits()), (Words{0, 0, 0})) << "zero top words kept";
    m.setStateBits(Bx_TriBitfield::BX_SECOND_STATE, x);
    EXPECT_EQ(words(m.firstStateBits()), (Words{0, 0, 0}));
    EXPECT_EQ(words(m.secondStateBits()), (Words{0x21, 0x10, 0}));
    // A shorter set moved into the third state leaves the bits past its words alone.
    m.setStateBits(Bx_TriBitfield::BX_THIRD_STATE, Bx_Bitfield(1u));
    // Only bit 0 of word 0 leaves, so 0x21 becomes 0x20; the 0x10 in word 1 is past the given set
    // and stays.
    EXPECT_EQ(words(m.secondStateBits()), (Words{0x20, 0x10, 0}));
    EXPECT_EQ(words(m.firstStateBits()), (Words{0, 0, 0}));
    // The complement of an empty set has no words and widens to ones, so no bit changes state.
    m.setStateBits(Bx_TriBitfield::BX_THIRD_STATE, Bx_Bitfield());
    EXPECT_EQ(words(m.secondStateBits()), (Words{0x20, 0x10, 0}));
    m.setStateBits(static_cast<Bx_TriBitfield::BitState>(7), Bx_Bitfield(ONES));
    EXPECT_EQ(words(m.firstStateBits()), (Words{0, 0, 0})) << "unknown states are ignored";
    EXPECT_EQ(words(m.secondStateBits()), (Words{0x20, 0x10, 0}));

    // The resize boolean is copied, not linked.
    Bx_TriBitfield r;
    r.setStateForResize(Bx_TriBitfield::BX_THIRD_STATE);
    r.setStateBoolean(Bx_TriBitfield::BX_THIRD_STATE, 0);
    EXPECT_EQ(fill(convert(r)), 1);
    // Calling it again picks up the boolean that was cleared above.
    r.setStateForResize(Bx_TriBitfield::BX_THIRD_STATE);
    EXPECT_EQ(fill(convert(r)), 0);
    r.setStateBoolean(static_cast<Bx_TriBitfield::BitState>(5), 1); // counts as the third
    r.setStateForResize(Bx_TriBitfield::BX_THIRD_STATE);
    EXPECT_EQ(fill(convert(r)), 1);

    // The booleans of the seven-argument constructor come third state first.
    Bx_TriBitfield s(Bx_Bitfield(1u), Bx_Bitfield(2u), Bx_Bitfield(),
                     Bx_TriBitfield::BX_FIRST_STATE, 1, 0, 0);
    // Only the third state maps to 1, so bits 0 and 1 are clear and the rest are set. The resize
    // boolean follows the first state, which is 0.
    c = convert(s);
    EXPECT_EQ(words(c), Words{~3u});
    EXPECT_EQ(fill(c), 0);

    // A bit given for two states ends in the later one.
    Bx_TriBitfield later(Bx_Bitfield(3u), Bx_Bitfield(2u), Bx_Bitfield(1u),
                         Bx_TriBitfield::BX_FIRST_STATE, 0, 0, 1);
    // Bit 1 went on to the second state and bit 0 to the third, which leaves one zero word, not an
    // empty set.
    EXPECT_EQ(words(later.firstStateBits()), Words{0});
    EXPECT_EQ(words(later.secondStateBits()), Words{2});

    Bx_TriBitfield copy(later);
    EXPECT_EQ(words(copy.secondStateBits()), Words{2});
    // Equal conversions show that the copy carries the booleans as well as the bits.
    EXPECT_EQ(words(convert(copy)), words(convert(later)));
    EXPECT_TRUE(gChecks.empty());
}

} // namespace
