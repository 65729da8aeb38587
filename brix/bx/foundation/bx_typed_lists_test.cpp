/*
 * Checks who owns and destroys the elements of the typed lists, using element types that count
 * their copies and destructions in static counters. A table of small operations runs against a
 * fresh two-element list per case, comparing contents and both counts, then deletes the list and
 * counts again. Further tests cover deep copying, iterator walks, polymorphic elements and the
 * instances declared in the header. The fixture zeroes the shared counters before each test, and
 * the tests that compare counts zero them again after their own setup, so that the setup is not
 * counted.
 */
#include "bx_typed_lists.h"

#include "bx_assert.h"
#include "korvsim.h"
#include "korvsim_db.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts its copies and destructions.
struct Counted {
    static int copies;
    static int destroyed;
    // Building from an int is not counted as a copy, so adopting a new Counted leaves copies at 0.
    explicit Counted(int v) : value(v) {}
    Counted(const Counted& other) : value(other.value) { ++copies; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { ++destroyed; }
    int value;
};
int Counted::copies = 0;
int Counted::destroyed = 0;

// Token pasting makes CountedBx_GdlistNonvirtual and CountedBx_GdlistNonvirtualIterator from this
// one line.
BX_GDLIST_NONVIRTUAL(Counted);

// A polymorphic element copied through its virtual copy().
struct Shape {
    static int copies;
    static int destroyed;
    Shape() = default;
    Shape(const Shape&) { ++copies; }
    virtual ~Shape() { ++destroyed; }
    // A derived class has to override this, or a copy taken through a Shape reference would be
    // sliced to a plain Shape.
    virtual Shape* copy() const { return new Shape(*this); }
    virtual int kind() const { return 0; }
};
int Shape::copies = 0;
int Shape::destroyed = 0;
struct Circle : Shape {
    // Circle's implicit copy constructor runs Shape's, so copying a Circle also raises
    // Shape::copies by one.
    Shape* copy() const override { return new Circle(*this); }
    int kind() const override { return 1; }
};

BX_GDLIST_VIRTUAL(Shape);

// Texts of the assertions raised, kept at namespace scope because the observer lambda captures
// nothing.
std::vector<std::string> gChecks;

class TypedListTest : public ::testing::Test {
protected:
    void SetUp() override {
        gChecks.clear();
        Counted::copies = Counted::destroyed = 0;
        Shape::copies = Shape::destroyed = 0;
        bxSetAssertObserver([](const char*, int, const char* e) { gChecks.emplace_back(e); });
    }
    void TearDown() override { bxSetAssertObserver(nullptr); }
};

// Reads from head to tail through borrowed pointers, so no counter changes. A null element ends
// the walk just as the end of the list does, hiding whatever follows it.
std::vector<int> values(const CountedBx_GdlistNonvirtual& list) {
    std::vector<int> out;
    CountedBx_GdlistNonvirtualIterator it(list);
    while (Counted* c = it())
        out.push_back(c->value);
    return out;
}

TEST_F(TypedListTest, Ownership) {
    using List = CountedBx_GdlistNonvirtual;
    struct Case {
        const char* what;
        // May hand elements to the test (which then owns them).
        std::function<void(List&, std::vector<Counted*>& handed)> op;
        std::vector<int> contents;
        int copies;    // made by the operation
        int destroyed; // by the operation
    } cases[] = {
        {"append by reference copies",
         [](List& l, auto&) { l.append(Counted(3)); },
         {1, 2, 3},
         1,
         1 /* the temporary */},
        {"append by pointer adopts",
         [](List& l, auto&) { l.append(new Counted(3)); },
         {1, 2, 3},
         0,
         0},
        {"insert by reference",
         [](List& l, auto&) {
             const Counted c(0);
             l.insert(c);
         },
         {0, 1, 2},
         1,
         1},
        {"insertAt by reference",
         [](List& l, auto&) {
             const Counted c(9);
             l.insertAt(1, c);
         },
         {1, 9, 2},
         1,
         1},
        {"insertAt a refused position keeps no copy",
         [](List& l, auto&) {
             // Position 2 is one past the last index of {1, 2} and is refused. insertAt has
             // already made its copy by then, sees the length unchanged and destroys it; together
             // with c itself that makes 2 destructions.
             const Counted c(9);
             l.insertAt(2, c);
         },
         {1, 2},
         1,
         2},
        {"insertAt by pointer",
         [](List& l, auto&) { l.insertAt(0, new Counted(0)); },
         {0, 1, 2},
         0,
         0},
        {"clear destroys", [](List& l, auto&) { l.clear(); }, {}, 0, 2},
        {"copy destroys, then copies",
         [](List& l, auto&) {
             List other;
             other.append(new Counted(7));
             l.copy(other);
         },
         {7},
         1,
         3 /* two old, and other's own */},
        {"assignment",
         [](List& l, auto&) {
             List other;
             other.append(new Counted(7));
             l = other;
         },
         {7},
         1,
         3},
        {"self-assignment changes nothing",
         [](List& l, auto&) {
             List& same = l;
             l = same;
             // copy() returns early when given its own list; otherwise it would destroy the
             // elements before it could copy them.
             l.copy(same);
         },
         {1, 2},
         0,
         0},
        {"iterator remove destroys",
         [](List& l, auto&) {
             CountedBx_GdlistNonvirtualIterator it(l);
             // remove() acts on the element last yielded, so a step has to come first; here it
             // destroys 1 and leaves 2.
             ++it;
             it.remove();
         },
         {2},
         0,
         1},
        {"iterator remove before a step does nothing",
         [](List& l, auto&) {
             CountedBx_GdlistNonvirtualIterator it(l);
             it.remove();
         },
         {1, 2},
         0,
         0},
        {"detachHead hands over",
         [](List& l, auto& handed) { handed.push_back(l.detachHead()); },
         {2},
         0,
         0},
        {"detachTail hands over",
         [](List& l, auto& handed) { handed.push_back(l.detachTail()); },
         {1},
         0,
         0},
        {"removeReference hands over",
         [](List& l, auto& handed) { handed.push_back(l.removeReference(l.at(1))); },
         {1},
         0,
         0},
        {"removeReference with an equal other object finds nothing",
         [](List& l, auto& handed) {
             // Equal in value to the head but at another address, so neither search matches. The
             // one destruction expected is that of this local.
             Counted same(1);
             EXPECT_EQ(l.removeReference(&same), nullptr);
             EXPECT_EQ(l.findReference(&same, 0), nullptr);
             (void)handed;
         },
         {1, 2},
         0,
         1},
        {"replaceElement adopts the new, hands back the old",
         [](List& l, auto& handed) {
             // The old pointer has to be saved before the call: replaceElement returns the
             // replacement, and the unlinked element now belongs to the caller.
             Counted* old = l.at(0);
             auto* fresh = new Counted(5);
             EXPECT_EQ(l.replaceElement(old, fresh), fresh);
             handed.push_back(old);
         },
         {5, 2},
         0,
         0},
        {"borrowing leaves everything",
         [](List& l, auto&) {
             EXPECT_EQ(l.peekAtHead()->value, 1);
             EXPECT_EQ(l.first(), l.peekAtHead());
             EXPECT_EQ(l.peekAtTail()->value, 2);
             EXPECT_EQ(l.findReference(l.at(1), 0), l.at(1));
             EXPECT_EQ(l.entries(), 2);
             EXPECT_EQ(l.isEmpty(), 0);
         },
         {1, 2},
         0,
         0},
    };
    for (auto& c : cases) {
        auto list = std::make_unique<List>();
        list->append(new Counted(1));
        list->append(new Counted(2));
        // Clears what deleting the previous case's list and handed-over elements has added.
        Counted::copies = Counted::destroyed = 0;
        std::vector<Counted*> handed;
        c.op(*list, handed);
        EXPECT_EQ(values(*list), c.contents) << c.what;
        EXPECT_EQ(Counted::copies, c.copies) << c.what;
        EXPECT_EQ(Counted::destroyed, c.destroyed) << c.what;
        // Destroying the list destroys exactly what it holds; handed-over elements live on.
        Counted::destroyed = 0;
        Bx_gDlist* base = list.release();
        delete base; // through the generic list: the typed destructor runs
        EXPECT_EQ(Counted::destroyed, static_cast<int>(c.contents.size())) << c.what;
        // These are deleted only after the count was checked, as their destructions would be added
        // to it. After detachHead, for example, the list destroys 2 alone and element 1 must still
        // be readable here.
        for (Counted* h : handed) {
            ASSERT_NE(h, nullptr) << c.what;
            EXPECT_GT(h->value, 0) << c.what;
            delete h;
        }
    }
}

TEST_F(TypedListTest, CopiesAreDeepAndStopAtANullElement) {
    CountedBx_GdlistNonvirtual source;
    source.append(Counted(1));
    source.append(Counted(2));
    CountedBx_GdlistNonvirtual copy(source);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    ASSERT_EQ(values(copy), (std::vector<int>{1, 2}));
    EXPECT_NE(copy.at(0), source.at(0));
    copy.at(0)->value = 10;
    EXPECT_EQ(source.at(0)->value, 1);

    CountedBx_GdlistNonvirtual withNull;
    withNull.append(new Counted(1));
    // The null is stored as an element. The copying walk ends here because the iterator gives
    // null, so partial gets 1 but not 3; destroyAll goes by length instead, and deleting null does
    // nothing.
    withNull.append(static_cast<const Counted*>(nullptr));
    withNull.append(new Counted(3));
    CountedBx_GdlistNonvirtual partial(withNull);
    EXPECT_EQ(values(partial), (std::vector<int>{1}));
    // Destroying withNull destroys the element after the null one too (no leak).
}

TEST_F(TypedListTest, IteratorWalksAndApply) {
    CountedBx_GdlistNonvirtual list;
    for (int i = 1; i <= 3; ++i)
        list.append(new Counted(i));
    CountedBx_GdlistNonvirtualIterator back(list, 1);
    // An iterator begun at the tail has 3 as its current element before any step, and the first
    // step yields that same 3 rather than moving past it.
    EXPECT_EQ(back.key()->value, 3);
    EXPECT_EQ((--back)->value, 3);
    EXPECT_EQ((--back)->value, 2);
    // The conversion gives the element last yielded and does not move the iterator.
    EXPECT_EQ(static_cast<Counted*>(back)->value, 2);
    EXPECT_EQ((--back)->value, 1);
    EXPECT_EQ(--back, nullptr);
    EXPECT_EQ(back.key(), nullptr);
    // After reset() a forward step starts from the head, even though this iterator was begun at
    // the tail.
    back.reset();
    EXPECT_EQ((++back)->value, 1);
    // A copied iterator carries on from the original's position: back last gave 1, so the copy
    // gives 2.
    CountedBx_GdlistNonvirtualIterator copy(back);
    EXPECT_EQ(copy()->value, 2);

    std::vector<int> seen;
    // apply() takes a plain function pointer, so the lambda captures nothing and receives the
    // vector through data. Returning 0 at value 2 ends the walk before 3 is visited.
    auto stopAtTwo = [](Counted* c, void* data) {
        static_cast<std::vector<int>*>(data)->push_back(c->value);
        return c->value == 2 ? 0 : 1;
    };
    EXPECT_EQ(list.apply(stopAtTwo, &seen), 0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    CountedBx_GdlistNonvirtual empty;
    // With no element there is no call, so the result keeps its initial 1.
    EXPECT_EQ(empty.apply(stopAtTwo, &seen), 1);
    EXPECT_EQ(empty.isEmpty(), 1);
    EXPECT_EQ(list.at(3), nullptr);
    // One assertion is expected from the whole test, so the walks past the ends, the empty apply
    // and the out-of-range at(3) may raise no more than that between them.
    EXPECT_EQ(gChecks, std::vector<std::string>{"0"});
}

TEST_F(TypedListTest, VirtualCopiesKeepTheDerivedKind) {
    ShapeBx_GdlistVirtual list;
    // The temporary is passed as a const Shape&, and its virtual copy() makes a heap Circle;
    // Shape's copy constructor alone would lose the derived kind.
    list.append(Circle());
    list.append(new Shape);
    EXPECT_EQ(list.at(0)->kind(), 1);
    Shape::copies = Shape::destroyed = 0;
    {
        ShapeBx_GdlistVirtual copy(list);
        EXPECT_EQ(copy.at(0)->kind(), 1);
        EXPECT_EQ(copy.at(1)->kind(), 0);
        EXPECT_EQ(Shape::copies, 2);
        ShapeBx_GdlistVirtualIterator it(copy);
        ++it;
        // Destroys the copied Circle. The copied Shape goes with its list at the end of the scope,
        // bringing the count to 2, while the two elements of the outer list are still alive.
        it.remove();
        EXPECT_EQ(Shape::destroyed, 1);
        EXPECT_EQ(copy.entries(), 1);
    }
    EXPECT_EQ(Shape::destroyed, 2);
}

TEST_F(TypedListTest, StringListsOwnTheirStrings) {
    Bx_StrBx_GdlistNonvirtual source;
    source.append(Bx_Str("alpha"));
    // The literal converts to a temporary Bx_Str, which selects the by-reference overload, so the
    // list stores a heap copy of it.
    source.append("beta");
    Bx_StrBx_GdlistNonvirtual copy(source);
    ASSERT_EQ(copy.entries(), 2);
    EXPECT_NE(copy.at(0), source.at(0));
    EXPECT_EQ(*copy.at(1), Bx_Str("beta"));
    *copy.at(0) = "gamma";
    EXPECT_EQ(*source.at(0), Bx_Str("alpha"));

    // By pointer the list destroys the string (the sanitizer build reports a leak otherwise); by
    // reference it destroys only its own copy.
    Bx_Str kept("kept");
    source.append(new Bx_Str("adopted"));
    source.append(kept);
    source.clear();
    EXPECT_EQ(kept, Bx_Str("kept"));

    // Found by address, never by text.
    Bx_Str sameText("beta");
    EXPECT_EQ(copy.removeReference(&sameText), nullptr);
    EXPECT_EQ(copy.entries(), 2);
    Bx_Str* head = copy.detachHead();
    EXPECT_EQ(*head, Bx_Str("gamma"));
    EXPECT_EQ(copy.entries(), 1);
    // detachHead() gave up the string, so the test has to delete it.
    delete head;
    Bx_StrBx_GdlistNonvirtualIterator it(copy);
    EXPECT_EQ(*it(), Bx_Str("beta"));
    EXPECT_EQ(it(), nullptr);
}

TEST_F(TypedListTest, ObjectIdListsAndListsOfThem) {
    korvsim::reset();
    const KvDbObjectId line = korvsim::makeLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    const KvDbObjectId point = korvsim::makePoint(KvGePoint3d(2, 2, 0));
    ASSERT_FALSE(line.isNull());
    ASSERT_NE(line, point);

    Bx_DlistId ids;
    ids.append(line);
    ids.append(point);
    KvDbObjectIdBx_GdlistNonvirtualIterator it(ids);
    EXPECT_EQ(*it(), line);
    EXPECT_EQ(*it(), point);

    // A list of id lists copies every inner list with its ids.
    Bx_DlistIdBx_GdlistNonvirtual groups;
    // Copying ids runs its own copy constructor, which copies both ids in turn; ids, groups and
    // copy therefore hold separate id objects.
    groups.append(ids);
    // An empty inner list is an ordinary element and is copied as an empty list, not as a null
    // one.
    groups.append(new Bx_DlistId);
    Bx_DlistIdBx_GdlistNonvirtual copy(groups);
    ASSERT_EQ(copy.entries(), 2);
    EXPECT_NE(copy.at(0), groups.at(0));
    EXPECT_NE(copy.at(0)->at(0), groups.at(0)->at(0));
    EXPECT_EQ(*copy.at(0)->at(1), point);
    copy.at(0)->clear();
    EXPECT_EQ(groups.at(0)->entries(), 2);
    EXPECT_EQ(copy.at(1)->entries(), 0);
    // Begun at the tail, the iterator yields the tail element itself on its first forward step.
    Bx_DlistIdBx_GdlistNonvirtualIterator git(copy, 1);
    EXPECT_EQ(git(), copy.at(1));
}

TEST_F(TypedListTest, ToolkitInstances) {
    KvGePoint3dBx_GdlistNonvirtual points;
    points.append(KvGePoint3d(1, 2, 3));
    // insert() adds at the head, so (1, 2, 3) moves to index 1, the element changed in the copy
    // below.
    points.insert(KvGePoint3d(0, 0, 0));
    KvGePoint3dBx_GdlistNonvirtual pointCopy = points;
    pointCopy.at(1)->x = 9;
    EXPECT_EQ(*points.at(1), KvGePoint3d(1, 2, 3));
    KvGePoint3dBx_GdlistNonvirtualIterator pit(points);
    EXPECT_EQ(*pit(), KvGePoint3d(0, 0, 0));

    longBx_GdlistNonvirtual longs;
    longs.append(5L);
    longs.append(new long(6));
    longBx_GdlistNonvirtualIterator lit(longs, 1);
    EXPECT_EQ(*lit(), 6);

    // The field-pointer list owns its cells, never the fields.
    int fieldStandIns[2] = {0, 0};
    auto* f1 = reinterpret_cast<InputField*>(&fieldStandIns[0]);
    auto* f2 = reinterpret_cast<InputField*>(&fieldStandIns[1]);
    {
        InputField_PBx_GdlistNonvirtual fields;
        // f1 is itself the element type, so this selects the by-reference overload and puts the
        // pointer in a new heap cell; the next line passes a ready cell for the list to adopt.
        fields.append(f1);
        fields.append(new InputField_P(f2));
        InputField_PBx_GdlistNonvirtualIterator fit(fields);
        EXPECT_EQ(*fit(), f1);
        EXPECT_EQ(*fit(), f2);
        InputField_PBx_GdlistNonvirtual copy(fields);
        EXPECT_EQ(*copy.at(1), f2);
    }
    EXPECT_EQ(fieldStandIns[0], 0);
}

} // namespace
