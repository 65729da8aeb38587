/*
 * Exercises the list and stack forms, the iterator and the collectable short through their public
 * interface. The fixture empties two globals before each test: the texts of failed assertions,
 * gathered by an observer, and a count of destroyed test items, which tells unlinking from
 * deleting. Local item classes supply their own isEqual, so the searches can show which side of a
 * comparison is asked. Expected contents are compared by pointer, which makes sharing and order
 * visible.
 */
#include "bx_collection.h"

#include "bx_assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the observer lambda captures nothing and so has no other place to store what it
// hears.
std::vector<std::string> gChecks;
// Counts Valued objects alone, locals included, so a test must read it before its own locals go
// out of scope.
int gDestroyed = 0;

// Equal to every item of its own kind with the same value.
class Valued : public Bx_Collectable {
public:
    explicit Valued(int v) : value(v) {}
    ~Valued() override { ++gDestroyed; }
    unsigned short isA() const override { return 7; }
    // The kind is checked before the cast, so a Bx_Short of value 2, whose kind is 1, does not
    // match a Valued of value 2.
    int isEqual(const Bx_Collectable* other) const override {
        return other && other->isA() == 7 && static_cast<const Valued*>(other)->value == value;
    }
    int value;
};

// Equal to anything: shows whose isEqual a search asks.
class Greedy : public Bx_Collectable {
public:
    int isEqual(const Bx_Collectable*) const override { return 1; }
};

class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        gChecks.clear();
        gDestroyed = 0;
        bxSetAssertObserver([](const char*, int, const char* e) { gChecks.emplace_back(e); });
    }
    void TearDown() override { bxSetAssertObserver(nullptr); }
};

// Lists the items from the head; a null item would end the walk early, so callers pass collections
// without one.
std::vector<const Bx_Collectable*> items(const Bx_Collection& c) {
    std::vector<const Bx_Collectable*> out;
    Bx_CollIterator it(c);
    while (Bx_Collectable* p = it())
        out.push_back(p);
    return out;
}

TEST_F(CollectionTest, FindAsksTheItemNotTheKey) {
    Valued one(1), two(2), otherTwo(2);
    Bx_Short s1(1), s2(2);
    Greedy greedy;
    struct Case {
        const char* what;
        std::vector<const Bx_Collectable*> list;
        const Bx_Collectable* key;
        const Bx_Collectable* found;
    } cases[] = {
        {"an equal item that is another object", {&one, &two}, &otherTwo, &two},
        {"the identical object", {&one, &two}, &one, &one},
        {"an item of another kind", {&one, &two}, &s2, nullptr},
        {"a key that equals anything finds nothing under identity", {&s1, &s2}, &greedy, nullptr},
        {"an item that equals anything is found by any key", {&s1, &greedy, &s2}, &one, &greedy},
        {"a null key", {&one}, nullptr, nullptr},
        {"empty", {}, &one, nullptr},
    };
    for (const auto& c : cases) {
        // Built anew for each case, because remove below changes it.
        Bx_List list;
        for (auto* p : c.list)
            list.insert(const_cast<Bx_Collectable*>(p));
        EXPECT_EQ(list.find(c.key), c.found) << c.what;
        EXPECT_EQ(list.contains(c.key), c.found ? 1 : 0) << c.what;
        EXPECT_EQ(list.remove(c.key), c.found) << c.what;
        EXPECT_EQ(list.entries(), static_cast<int>(c.list.size()) - (c.found ? 1 : 0)) << c.what;
        // Where nothing was found this asks for null, which neither the Valued nor the Bx_Short
        // items left in those lists accept as equal.
        EXPECT_EQ(list.contains(c.found), 0) << c.what;
    }
    EXPECT_EQ(gDestroyed, 0);
}

TEST_F(CollectionTest, ClearLeavesItemsClearAndDestroyDeletesThem) {
    auto* a = new Valued(1);
    auto* b = new Valued(2);
    auto* c = new Valued(3);
    {
        Bx_List list;
        list.insert(a);
        list.insert(b);
        list.insert(c);
        list.clear();
        EXPECT_EQ(list.entries(), 0);
        EXPECT_EQ(gDestroyed, 0);
        // A cleared list can be filled again; these nodes are left for the destructor to free.
        list.insert(a);
        list.insert(b);
        list.insert(c);
    } // destroying the collection leaves the items too
    EXPECT_EQ(gDestroyed, 0);

    Bx_Stack stack;
    stack.push(a);
    stack.push(b);
    stack.push(c);
    Valued key(2);
    // The stack reads c, b, a from the head. The key is a separate object but has b's value 2, so
    // b is deleted and c, a remain.
    stack.removeAndDestroy(&key);
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(items(stack), (std::vector<const Bx_Collectable*>{c, a}));
    // With b gone no item equals the key, so the count stays at 1.
    stack.removeAndDestroy(&key);
    EXPECT_EQ(gDestroyed, 1);
    stack.append(nullptr); // a null item is skipped
    stack.clearAndDestroy();
    // One from removeAndDestroy, plus c and a; the null item adds nothing.
    EXPECT_EQ(gDestroyed, 3);
    EXPECT_EQ(stack.isEmpty(), 1);
}

TEST_F(CollectionTest, CopiesShareItemsWithOwnNodes) {
    Valued a(1), b(2), c(3);
    auto* source = new Bx_List;
    source->insert(&a);
    source->insert(&b);
    source->insert(&c);
    Bx_List copy(*source);
    Bx_List assigned;
    // Gives the target an item beforehand, to show that assignment replaces the contents and does
    // not add to them.
    assigned.insert(&c);
    assigned = *source;
    const auto& self = assigned;
    assigned = self;
    delete source; // frees only its own nodes
    EXPECT_EQ(items(copy), (std::vector<const Bx_Collectable*>{&a, &b, &c}));
    EXPECT_EQ(items(assigned), (std::vector<const Bx_Collectable*>{&a, &b, &c}));

    // From the head this reads a, null, c, so the copy receives a and stops.
    Bx_Stack withNull;
    withNull.push(&c);
    withNull.push(nullptr);
    withNull.push(&a);
    Bx_Stack stackCopy(withNull);
    EXPECT_EQ(stackCopy.entries(), 1) << "a null item ends the copy";
    EXPECT_EQ(gDestroyed, 0);
}

TEST_F(CollectionTest, StackPopsFromTheHead) {
    Valued a(1), b(2);
    Bx_Stack stack;
    EXPECT_EQ(stack.insert(&b), &b);
    stack.push(&a);
    EXPECT_EQ(stack.pop(), &a);
    EXPECT_EQ(items(stack), (std::vector<const Bx_Collectable*>{&b}));
    EXPECT_EQ(stack.pop(), &b);
    EXPECT_EQ(stack.pop(), nullptr);

    Bx_Short values[4] = {1, 2, 3, 4};
    for (auto& v : values)
        stack.push(&v);
    int popped = 0;
    short last = 0;
    // The values come off as 4, 3, 2, 1, so the last one seen is the first one pushed. The cast
    // holds because the stack was empty before these Bx_Short items went in.
    while (Bx_Collectable* item = stack.pop()) {
        last = *static_cast<Bx_Short*>(item);
        ++popped;
    }
    EXPECT_EQ(popped, 4);
    EXPECT_EQ(last, 1);
}

TEST_F(CollectionTest, IteratorIndexAndApply) {
    Valued a(1), b(2), c(3);
    Bx_List list;
    EXPECT_EQ(list.insert(&a), &a);
    list.append(&b);
    list.append(&c);
    Bx_CollIterator it(list);
    EXPECT_EQ(it.key(), &a);
    EXPECT_EQ(it(), &a);
    EXPECT_EQ(it.key(), &b);
    EXPECT_EQ(it(), &b);
    EXPECT_EQ(it(), &c);
    EXPECT_EQ(it(), nullptr);
    EXPECT_EQ(it(), nullptr);
    it.reset();
    EXPECT_EQ(it(), &a);

    // The list is now c, a, b, c: one item may sit in two nodes, and indexes 0 and 3 both give it.
    list.prepend(&c);
    EXPECT_EQ(list[0], &c);
    EXPECT_EQ(list[3], &c);
    EXPECT_TRUE(gChecks.empty());
    EXPECT_EQ(list[4], nullptr);
    EXPECT_EQ(list[-1], nullptr);
    // One report for each refused index; BX_ASSERT_FAIL hands the observer the text 0.
    EXPECT_EQ(gChecks, (std::vector<std::string>{"0", "0"}));

    std::vector<int> seen;
    auto record = [](Bx_Collectable* item, void* data) {
        auto* v = static_cast<Valued*>(item);
        static_cast<std::vector<int>*>(data)->push_back(v->value);
        return v->value == 1 ? 0 : 1;
    };
    // The items carry 3, 1, 2, 3; record returns 0 at the second, so the last two are not visited.
    EXPECT_EQ(list.apply(record, &seen), 0);
    EXPECT_EQ(seen, (std::vector<int>{3, 1}));
    seen.clear();
    EXPECT_EQ(Bx_List().apply(record, &seen), 1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(CollectionTest, ShortIsACollectableInteger) {
    Bx_Short s(static_cast<short>(-5));
    Bx_Short copy(s);
    EXPECT_EQ(static_cast<short>(copy), -5);
    copy = static_cast<short>(32767);
    EXPECT_EQ(static_cast<short>(copy), 32767);
    s = copy;
    EXPECT_EQ(static_cast<short>(s), 32767);
    EXPECT_EQ(s.isA(), 1);
    // Both hold 32767, but Bx_Short keeps the base comparison, which looks at the address.
    EXPECT_EQ(s.isEqual(&copy), 0) << "identity only";
    EXPECT_EQ(s.isEqual(&s), 1);
    Valued v(0);
    // The qualified call bypasses the override, which would give 7.
    EXPECT_EQ(v.Bx_Collectable::isA(), 0x8000);
}

} // namespace
