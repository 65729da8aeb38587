/*
 * Tests the untyped linked list and its iterator with pointers to distinct cells, which are
 * compared but not read through. A derived class makes the protected operations callable and
 * builds a list from a vector. The main helper walks a list in both directions, so damage to
 * either chain of links shows up after an edit. Out-of-range calls are checked through an
 * assertion observer, whose record the fixture empties before each test.
 */
#include "bx_linked_list.h"

#include "bx_assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Supplies addresses that are non-null and differ from one another.
char gCells[8];
void* const A = &gCells[0];
void* const B = &gCells[1];
void* const C = &gCells[2];
void* const P = &gCells[3];
void* const X = &gCells[4];

// Holds the text of each assertion reported while the fixture's observer is installed.
std::vector<std::string> gChecks;

// Opens the protected members the typed lists use.
class OpenList : public Bx_gDlist {
public:
    OpenList() = default;
    explicit OpenList(const std::vector<void*>& items) {
        for (void* p : items)
            append(p);
    }
    using Bx_gDlist::detachHead;
    using Bx_gDlist::detachTail;
    using Bx_gDlist::findReference;
    using Bx_gDlist::getReference;
    using Bx_gDlist::peekAtHead;
    using Bx_gDlist::peekAtTail;
    using Bx_gDlist::removeReference;
    using Bx_gDlist::replaceElement;
};

using Items = std::vector<void*>;

// The list from head to tail, checked against the walk from tail to head.
Items contents(const Bx_gDlist& l) {
    // Takes one step more than the length, so a walk that wrapped round and did not end would
    // collect an extra pointer. Null data is left out of both vectors, so the length check below
    // suits only lists without any.
    Items forward;
    Bx_gDlistIterator it(l);
    for (int i = 0; i <= l.getLength(); ++i)
        if (void* p = ++it)
            forward.push_back(p);
    Items backward;
    Bx_gDlistIterator back(l, 1);
    // Putting each pointer at the front reverses the backward walk, so the two vectors must match.
    for (int i = 0; i <= l.getLength(); ++i)
        if (void* p = --back)
            backward.insert(backward.begin(), p);
    EXPECT_EQ(forward, backward) << "links disagree";
    EXPECT_EQ(static_cast<int>(forward.size()), l.getLength());
    return forward;
}

class GenericListTest : public ::testing::Test {
protected:
    void SetUp() override {
        gChecks.clear();
        bxSetAssertObserver([](const char*, int, const char* e) { gChecks.emplace_back(e); });
    }
    void TearDown() override { bxSetAssertObserver(nullptr); }
};

// The start node and the direction are chosen independently. Starting at the tail and going
// forward yields C alone, because the next node is already the head; starting at the head and
// going backward yields A alone.
TEST_F(GenericListTest, WalksBothWaysEndAtTheWrap) {
    struct Case {
        const char* what;
        Items list;
        int fromTail;
        bool forward;
        Items yields; // then null, twice
    } cases[] = {
        {"head, forward", {A, B, C}, 0, true, {A, B, C}},
        {"tail, backward", {A, B, C}, 1, false, {C, B, A}},
        {"tail, forward", {A, B, C}, 1, true, {C}},
        {"head, backward", {A, B, C}, 0, false, {A}},
        {"one node, forward", {A}, 0, true, {A}},
        {"one node, backward", {A}, 1, false, {A}},
        {"empty, forward", {}, 0, true, {}},
        {"empty, backward", {}, 1, false, {}},
    };
    for (const auto& c : cases) {
        OpenList l(c.list);
        Bx_gDlistIterator it(l, c.fromTail);
        auto step = [&] { return c.forward ? ++it : --it; };
        for (void* expected : c.yields)
            EXPECT_EQ(step(), expected) << c.what;
        EXPECT_EQ(step(), nullptr) << c.what;
        EXPECT_EQ(step(), nullptr) << c.what << ": stays at the end";
        // An empty list has no front or back to compare with.
        if (!c.list.empty()) {
            it.reset();
            EXPECT_EQ(++it, c.list.front()) << c.what;
            it.resetToTail();
            EXPECT_EQ(--it, c.list.back()) << c.what;
            it.resetToHead();
            // The first step after a reset yields the start node whichever way it goes, so
            // stepping back from the head still gives the front.
            EXPECT_EQ(--it, c.list.front()) << c.what;
        }
        // The copy takes over the position and the fact that a node was already yielded. The
        // original stands on the head, so one step back reaches the tail and ends the walk; for an
        // empty list it was at the end already.
        Bx_gDlistIterator copy(it);
        EXPECT_EQ(--copy, nullptr) << c.what;
    }
    EXPECT_TRUE(gChecks.empty());
}

TEST_F(GenericListTest, AppendInsertAndInsertAt) {
    OpenList l;
    l.append(B);
    l.insert(A);
    l.append(C);
    EXPECT_EQ(contents(l), (Items{A, B, C}));
    EXPECT_EQ(l.peekAtHead(), A);
    EXPECT_EQ(l.peekAtTail(), C);

    // A position equal to the length is refused, as {A, B} with 2 shows, while 0 is accepted on an
    // empty list.
    struct Case {
        Items list;
        int position;
        Items result; // empty with refused set means unchanged
        bool refused;
    } cases[] = {
        {{A, B}, 0, {P, A, B}, false},
        {{A, B}, 1, {A, P, B}, false},
        {{A, B}, 2, {A, B}, true},
        {{A, B}, -1, {A, B}, true},
        {{}, 0, {P}, false},
        {{}, 1, {}, true},
        {{A, B, C}, 2, {A, B, P, C}, false},
    };
    for (const auto& c : cases) {
        gChecks.clear();
        OpenList t(c.list);
        void* tail = t.peekAtTail();
        t.insertAt(c.position, P);
        EXPECT_EQ(contents(t), c.result) << c.position;
        EXPECT_EQ(gChecks, c.refused ? std::vector<std::string>{"0"} : std::vector<std::string>{})
            << c.position;
        // An empty list had no tail before; there the inserted node becomes the tail.
        if (tail) {
            EXPECT_EQ(t.peekAtTail(), tail) << "the tail never moves";
        }
    }
}

// Each case steps forward, removes the node reached and checks what the next step yields. For the
// tail case the iterator falls back to B, whose next is now the head, so the walk ends.
TEST_F(GenericListTest, IteratorRemoveAtHeadMiddleAndTail) {
    struct Case {
        const char* what;
        Items list;
        int steps; // forward steps before remove
        void* removed;
        Items rest;
        void* next;
    } cases[] = {
        {"head", {A, B, C}, 1, A, {B, C}, B},
        {"middle", {A, B, C}, 2, B, {A, C}, C},
        {"tail", {A, B, C}, 3, C, {A, B}, nullptr},
        {"only node", {A}, 1, A, {}, nullptr},
    };
    for (const auto& c : cases) {
        OpenList l(c.list);
        Bx_gDlistIterator it(l);
        for (int i = 0; i < c.steps; ++i)
            ++it;
        EXPECT_EQ(it.remove(), c.removed) << c.what;
        // This check walks with iterators of its own, so it does not move the one under test.
        EXPECT_EQ(contents(l), c.rest) << c.what;
        EXPECT_EQ(++it, c.next) << c.what;
    }

    // Removing every node while walking forward.
    OpenList l(Items{A, B, C});
    Bx_gDlistIterator it(l);
    Items seen;
    // Each node is the head when it is removed, so remove already stands on the follower and the
    // next step yields it without skipping. After C the list is empty and the step gives null.
    while (void* p = ++it) {
        seen.push_back(p);
        it.remove();
    }
    EXPECT_EQ(seen, (Items{A, B, C}));
    EXPECT_EQ(l.getLength(), 0);

    // Nothing yielded yet: nothing removed.
    OpenList fresh(Items{A, B});
    Bx_gDlistIterator f(fresh);
    EXPECT_EQ(f.remove(), nullptr);
    EXPECT_EQ(contents(fresh), (Items{A, B}));
}

TEST_F(GenericListTest, AtRefusesOutOfRange) {
    OpenList l(Items{A, B, C});
    EXPECT_EQ(l.at(0), A);
    EXPECT_EQ(l.at(2), C);
    EXPECT_TRUE(gChecks.empty());
    EXPECT_EQ(l.at(-1), nullptr);
    EXPECT_EQ(l.at(3), nullptr);
    EXPECT_EQ(OpenList().at(0), nullptr);
    // One report each for -1, for 3 and for index 0 of an empty list.
    EXPECT_EQ(gChecks, (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(GenericListTest, CopiesShareTheDataAndStopAtANullPointer) {
    OpenList src(Items{A, B, C});
    Bx_gDlist copy(src);
    EXPECT_EQ(contents(copy), (Items{A, B, C}));
    // Changes the source after copying; a copy using the same nodes would lose A as well.
    src.detachHead();
    EXPECT_EQ(contents(copy), (Items{A, B, C})) << "own nodes";

    OpenList withNull(Items{A, nullptr, C});
    EXPECT_EQ(Bx_gDlist(withNull).getLength(), 1);
    OpenList assigned(Items{P});
    // P is dropped and copying stops at the null, leaving A alone.
    assigned = withNull;
    EXPECT_EQ(contents(assigned), (Items{A}));
    const auto& self = assigned;
    assigned = self;
    EXPECT_EQ(contents(assigned), (Items{A}));
}

TEST_F(GenericListTest, ProtectedAccess) {
    OpenList l(Items{A, B, A});
    EXPECT_EQ(l.replaceElement(A, X), X);
    EXPECT_EQ(contents(l), (Items{A, B, X})) << "the tail is examined first";
    // The tail now holds X, so the search goes on to the head and replaces the A there.
    EXPECT_EQ(l.replaceElement(A, X), X);
    EXPECT_EQ(contents(l), (Items{X, B, X}));
    EXPECT_EQ(l.replaceElement(C, X), nullptr);
    EXPECT_EQ(OpenList().replaceElement(A, X), nullptr);

    OpenList r(Items{A, nullptr, C});
    EXPECT_EQ(r.getReference(A), A);
    EXPECT_EQ(r.getReference(C), nullptr) << "a null data pointer ends the search";
    EXPECT_EQ(r.findReference(A, 0), A);
    EXPECT_EQ(r.getLength(), 3);
    EXPECT_EQ(r.removeReference(A), A);
    EXPECT_EQ(r.getLength(), 2);
    // The list is now null, C, so the search ends at its first node.
    EXPECT_EQ(r.removeReference(A), nullptr);

    // Taking both ends leaves B, which is head and tail at once; detaching it from the tail side
    // must empty the list for the head side too.
    OpenList d(Items{A, B, C});
    EXPECT_EQ(d.detachHead(), A);
    EXPECT_EQ(d.detachTail(), C);
    EXPECT_EQ(contents(d), (Items{B}));
    EXPECT_EQ(d.detachTail(), B);
    EXPECT_EQ(d.detachHead(), nullptr);
    EXPECT_EQ(d.detachTail(), nullptr);
    EXPECT_EQ(d.peekAtHead(), nullptr);
    EXPECT_EQ(d.peekAtTail(), nullptr);
}

TEST_F(GenericListTest, ClearListFreesDataOnlyWhenAsked) {
    Bx_gDlist owned;
    // Data made with new and having no destructor to run, as clearList with destroy set requires.
    for (int i = 0; i < 3; ++i)
        owned.append(new long(i));
    owned.clearList(1); // the sanitizer build reports a leak if these survive
    EXPECT_EQ(owned.getLength(), 0);

    long kept = 7;
    {
        Bx_gDlist borrowed;
        borrowed.append(&kept);
        borrowed.clearList(0);
        // Leaves a node in place for the destructor, which must also spare the data: kept is a
        // local variable, not heap memory.
        borrowed.append(&kept);
    }
    EXPECT_EQ(kept, 7);
}

} // namespace
