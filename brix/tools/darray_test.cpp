#include "darray.h"

#include "bx_assert.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct DarrayProbe {
    static int capacity(const Darray& a) { return a.capacity; }
    static bool isInline(const Darray& a) { return a.items == a.inlineItems; }
};

namespace {

char gCells[40];
void* P(int i) {
    return &gCells[i];
}

std::vector<std::string> gChecks;

class DarrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        gChecks.clear();
        bxSetAssertObserver([](const char*, int, const char* e) { gChecks.emplace_back(e); });
    }
    void TearDown() override { bxSetAssertObserver(nullptr); }
};

int storedLength(const Darray& a) {
    int n = -1;
    a.getLength(n);
    return n;
}

Darray filled(int n) {
    Darray a;
    for (int i = 0; i < n; ++i)
        a.add(P(i));
    return a;
}

TEST_F(DarrayTest, ConstructorsSizeTheStorage) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<Darray>()> make;
        int capacity;
        int stored;
        bool inlineSlots;
    } cases[] = {
        {"Darray()", [] { return std::make_unique<Darray>(); }, 0, 0, true},
        {"Darray(3)", [] { return std::make_unique<Darray>(3); }, 4, 0, true},
        {"Darray(7)", [] { return std::make_unique<Darray>(7); }, 7, 0, false},
        {"Darray(p)", [] { return std::make_unique<Darray>(P(1)); }, 4, 1, true},
    };
    for (auto& c : cases) {
        auto a = c.make();
        EXPECT_EQ(DarrayProbe::capacity(*a), c.capacity) << c.what;
        EXPECT_EQ(storedLength(*a), c.stored) << c.what;
        EXPECT_EQ(DarrayProbe::isInline(*a), c.inlineSlots) << c.what;
    }
    EXPECT_TRUE(gChecks.empty());
}

TEST_F(DarrayTest, GrowthAndResize) {
    struct Case {
        const char* what;
        std::function<void(Darray&)> op;
        int capacity;
        int stored;
        int length;
        bool inlineSlots;
        std::vector<std::string> checks;
    } cases[] = {
        {"empty", [](Darray&) {}, 0, 0, 0, true, {}},
        {"slot 6 of an empty array", [](Darray& a) { a[6] = P(6); }, 10, 7, 7, false, {}},
        {"four adds stay inline", [](Darray& a) { a = filled(4); }, 4, 4, 4, true, {}},
        {"need 5 from 4",
         [](Darray& a) {
             a = filled(4);
             a.add(P(4));
         },
         8,
         5,
         5,
         false,
         {}},
        {"need 9 from 8",
         [](Darray& a) {
             for (int i = 0; i < 9; ++i)
                 a.add(P(i));
         },
         13,
         9,
         9,
         false,
         {}},
        {"need 20 from 13",
         [](Darray& a) {
             for (int i = 0; i < 9; ++i)
                 a.add(P(i));
             a[19] = P(19);
         },
         30,
         20,
         20,
         false,
         {}},
        {"resize(2) on inline [a b c d]",
         [](Darray& a) {
             a = filled(4);
             a.resize(2);
         },
         4,
         4,
         2,
         true,
         {}},
        {"resize(3) on a heap array of 10",
         [](Darray& a) {
             for (int i = 0; i < 10; ++i)
                 a.add(P(i));
             a.resize(3);
         },
         4,
         4,
         3,
         true,
         {}},
        {"resize(6) on a heap array of 10",
         [](Darray& a) {
             for (int i = 0; i < 10; ++i)
                 a.add(P(i));
             a.resize(6);
         },
         6,
         6,
         6,
         false,
         {}},
        {"resize(12) on inline [a b]",
         [](Darray& a) {
             a = filled(2);
             a.resize(12);
         },
         12,
         2,
         2,
         false,
         {}},
        {"resize(0)",
         [](Darray& a) {
             a = filled(9);
             a.resize(0);
         },
         0,
         0,
         0,
         true,
         {}},
        {"resize(-1) changes nothing",
         [](Darray& a) {
             a = filled(2);
             a.resize(-1);
         },
         4,
         2,
         2,
         true,
         {"len >= 0"}},
        {"init(-1) on capacity 13",
         [](Darray& a) {
             for (int i = 0; i < 9; ++i)
                 a.add(P(i));
             a.init(-1);
         },
         13,
         0,
         0,
         false,
         {}},
        {"init(-1) on capacity 4",
         [](Darray& a) {
             a = filled(3);
             a.init(-1);
         },
         4,
         0,
         0,
         true,
         {}},
        {"init(-1) without storage", [](Darray& a) { a.init(-1); }, 0, 0, 0, true, {}},
        {"init(6)",
         [](Darray& a) {
             a = filled(2);
             a.init(6);
         },
         6,
         0,
         0,
         false,
         {}},
        {"init(-2)",
         [](Darray& a) {
             a = filled(2);
             a.init(-2);
         },
         0,
         0,
         0,
         true,
         {"len >= -1", "len >= 0"}},
        {"init()",
         [](Darray& a) {
             a = filled(7);
             a.init();
         },
         0,
         0,
         0,
         true,
         {}},
        {"add after a trailing null",
         [](Darray& a) {
             a[0] = P(0);
             a[1] = nullptr;
             EXPECT_EQ(a.add(P(5)), 1);
         },
         4,
         2,
         2,
         true,
         {}},
        {"add on a full array of trailing nulls",
         [](Darray& a) {
             a = filled(4);
             a[2] = nullptr;
             a[3] = nullptr;
             EXPECT_EQ(a.add(P(5)), 2);
         },
         4,
         3,
         3,
         true,
         {}},
        {"add(index) on a full inline array",
         [](Darray& a) {
             a = filled(4);
             a.add(1, P(9));
         },
         8,
         5,
         5,
         false,
         {}},
        {"add(other) grows once for the whole need",
         [](Darray& a) {
             a = filled(3);
             Darray b = filled(6);
             a.add(b);
         },
         13,
         9,
         9,
         false,
         {}},
    };
    for (auto& c : cases) {
        gChecks.clear();
        Darray a;
        c.op(a);
        EXPECT_EQ(DarrayProbe::capacity(a), c.capacity) << c.what;
        EXPECT_EQ(storedLength(a), c.stored) << c.what;
        EXPECT_EQ(a.length(), c.length) << c.what;
        EXPECT_EQ(DarrayProbe::isInline(a), c.inlineSlots) << c.what;
        EXPECT_EQ(gChecks, c.checks) << c.what;
        // Every slot at or past the stored length reads null.
        for (int i = storedLength(a); i < DarrayProbe::capacity(a); ++i)
            EXPECT_EQ(static_cast<const Darray&>(a)[i], nullptr) << c.what << " slot " << i;
    }
}

TEST_F(DarrayTest, SlotsKeepTheirValuesThroughGrowthAndShrink) {
    Darray a;
    a[6] = P(6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a[i], nullptr);
    for (int i = 0; i < 6; ++i)
        a[i] = P(i);
    a.resize(3);
    ASSERT_TRUE(DarrayProbe::isInline(a));
    const Darray& c = a;
    EXPECT_EQ(c[0], P(0));
    EXPECT_EQ(c[2], P(2));
    EXPECT_EQ(c[3], nullptr);
    a.resize(20);
    EXPECT_EQ(c[2], P(2));
    EXPECT_EQ(c[3], nullptr);
    EXPECT_EQ(c[19], nullptr);
}

TEST_F(DarrayTest, LengthDropsTrailingNullsGetLengthDoesNot) {
    Darray a;
    a[0] = P(0);
    a[1] = P(1);
    a[2] = nullptr;
    a[3] = nullptr;
    EXPECT_EQ(storedLength(a), 4);
    EXPECT_EQ(static_cast<const Darray&>(a).length(), 2);
    EXPECT_EQ(storedLength(a), 4) << "the const length stores nothing";
    EXPECT_EQ(a.length(), 2);
    EXPECT_EQ(storedLength(a), 2);
}

TEST_F(DarrayTest, CopyAndAssignmentDropTrailingNulls) {
    Darray a;
    a[0] = P(0);
    a[1] = P(1);
    a[2] = nullptr;
    Darray copy(a);
    EXPECT_EQ(storedLength(copy), 2);
    EXPECT_EQ(DarrayProbe::capacity(copy), 4);
    EXPECT_TRUE(DarrayProbe::isInline(copy));
    EXPECT_EQ(copy[1], P(1));

    Darray big = filled(10);
    Darray target = filled(12);
    target = big;
    EXPECT_EQ(storedLength(target), 10);
    EXPECT_EQ(DarrayProbe::capacity(target), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(target[i], P(i));
    target = copy;
    EXPECT_EQ(storedLength(target), 2);
    EXPECT_TRUE(DarrayProbe::isInline(target));
    const auto& self = target;
    target = self;
    EXPECT_EQ(storedLength(target), 2);

    Darray empty;
    target = empty;
    EXPECT_EQ(DarrayProbe::capacity(target), 0);
    Darray fromEmpty(empty);
    EXPECT_EQ(DarrayProbe::capacity(fromEmpty), 0);
    EXPECT_TRUE(gChecks.empty());
}

TEST_F(DarrayTest, InsertDeleteMergeFindSwap) {
    Darray a = filled(2); // [0 1]
    a.add(5, P(7));       // appended
    EXPECT_EQ(a[2], P(7));
    a.add(0, P(9)); // [9 0 1 7]
    EXPECT_EQ(a[0], P(9));
    EXPECT_EQ(a[1], P(0));
    EXPECT_EQ(a[3], P(7));
    EXPECT_EQ(a.length(), 4);

    Darray b = filled(3); // [0 1 2]
    b.del(0);
    EXPECT_EQ(storedLength(b), 2);
    EXPECT_EQ(b[0], P(1));
    EXPECT_EQ(b[1], P(2));
    EXPECT_EQ(static_cast<const Darray&>(b)[2], nullptr);
    EXPECT_EQ(b.del(P(2)), 1);
    EXPECT_EQ(b.del(P(2)), -1);
    EXPECT_EQ(storedLength(b), 1);

    Darray m;
    EXPECT_EQ(m.merge(P(3)), 1);
    EXPECT_EQ(m.merge(P(3)), 0);
    EXPECT_EQ(m.merge(nullptr), 0);
    EXPECT_EQ(m.length(), 1);
    Darray other = filled(5);
    EXPECT_EQ(m.merge(other), 4);
    EXPECT_EQ(m.length(), 5);
    EXPECT_EQ(m.merge(m), 0);

    EXPECT_EQ(other.find(P(3), 0), 3);
    EXPECT_EQ(other.find(P(3), 4), -1);
    EXPECT_EQ(other.find(P(3), 5), -1);
    EXPECT_EQ(other.contains(P(4)), 1);
    EXPECT_EQ(other.contains(P(6)), 0);

    other.swap(0, 4);
    EXPECT_EQ(other[0], P(4));
    EXPECT_EQ(other[4], P(0));
    other.swap(2, 2);
    EXPECT_EQ(other[2], P(2));

    a.add(a); // adding an array to itself does nothing
    EXPECT_EQ(a.length(), 4);
    EXPECT_TRUE(gChecks.empty());
}

TEST_F(DarrayTest, RefusedIndexesReportAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Darray&)> op;
        std::vector<std::string> checks;
    } cases[] = {
        {"const read at -1",
         [](Darray& a) { EXPECT_EQ(static_cast<const Darray&>(a)[-1], nullptr); },
         {"index >= 0"}},
        {"write at -1", [](Darray& a) { a[-1] = P(9); }, {"index >= 0"}},
        {"del(-1)", [](Darray& a) { a.del(-1); }, {"index >= 0"}},
        {"del past the length", [](Darray& a) { a.del(3); }, {"0"}},
        {"add(-1, p)", [](Darray& a) { a.add(-1, P(9)); }, {"index >= 0"}},
        {"swap past the length",
         [](Darray& a) { a.swap(0, 3); },
         {"(index1 >= 0) && (index1 < usedLength) && (index2 >= 0) && (index2 < usedLength)"}},
    };
    for (auto& c : cases) {
        gChecks.clear();
        Darray a = filled(3);
        c.op(a);
        EXPECT_EQ(gChecks, c.checks) << c.what;
        EXPECT_EQ(storedLength(a), 3) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(a[i], P(i)) << c.what;
    }
}

} // namespace
