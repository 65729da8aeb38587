/*
 * Checks snapshot filing and the geometry filer against an in-memory tape. A small concrete
 * snapshot holding one point is written, the tape rewound and the snapshot read back through the
 * base class's static functions, then the reader is given names it must refuse. A live-instance
 * count, checked after each fixture test, shows whether replaced or rejected snapshots were
 * released properly. The last test sends geometry library values through KvRfDwgIO, with a host
 * filer and without one.
 */
#include "kvrf_state_obj.h"

#include "korvsim.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A snapshot of a point, as the concrete snapshots are made; counts its live instances.
class TestPointState : public KvRfStateObj {
public:
    static KvRxClass* desc() {
        // The base must be in the dictionary before a class that names it as parent.
        KvRfStateObj::desc();
        // Looked up afresh on each call, with no cached pointer, since every test resets the
        // simulated host.
        KvRxClass* cls = kvrxFindClass("TestPointState");
        if (!cls) {
            // The constructor callback is what lets the reader make an instance from the name
            // alone; the unary plus turns the lambda into a plain function pointer.
            cls = newKvRxClass(
                "TestPointState", "KvRfStateObj",
                +[]() -> KvRxObject* { return new TestPointState; });
            kvrxBuildClassHierarchy();
        }
        return cls;
    }
    KvRxClass* isA() const override { return desc(); }
    TestPointState() { ++live; }
    ~TestPointState() override { --live; }
    void set(const KvRfStateObj& other) override {
        // The cast is unchecked: other must be a TestPointState, here and in isEqual.
        point = static_cast<const TestPointState&>(other).point;
    }
    bool isEqual(const KvRfStateObj& other) const override {
        return point == static_cast<const TestPointState&>(other).point;
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* db) override {
        // Base part first, in the same order as dwgOutFields, and a base failure stops before the
        // point is touched.
        if (Korv::ErrorStatus es = KvRfStateObj::dwgInFields(filer, db))
            return es;
        return filer->readPoint3d(&point);
    }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override {
        if (Korv::ErrorStatus es = KvRfStateObj::dwgOutFields(filer))
            return es;
        return filer->writePoint3d(point);
    }
    KvGePoint3d point;
    static int live;
};
int TestPointState::live = 0;

class Snapshot : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        // Registered up front because the reader finds classes by name only. KvDbLine is there so
        // that its case fails on the derivation check and not on the lookup.
        TestPointState::desc();
        KvDbLine::desc();
    }
    void TearDown() override {
        // Runs after the test body's locals are gone, so any count left over is a leak, and a
        // negative one a double delete.
        EXPECT_EQ(TestPointState::live, 0);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
};

TEST_F(Snapshot, RoundTripsItsClassChangedFlagAndFields) {
    // Both flag values are tried, since a flag that was never read would still pass with 0, the
    // default.
    for (int changed : {0, 1}) {
        TestPointState s;
        s.point.set(1, 2, 3);
        s.setChangedState(changed);
        KvDbTapeFiler tape;
        ASSERT_EQ(KvRfStateObj::dwgOutFields(&tape, &s), Korv::eOk);
        EXPECT_EQ(tape.listing(), (std::vector<std::string>{"String \"TestPointState\"",
                                                            "Boolean " + std::to_string(changed),
                                                            "Point3d 1,2,3"}));
        tape.rewind();
        KvRfStateObj* read = nullptr;
        ASSERT_EQ(KvRfStateObj::dwgInFields(&tape, read, kvdbCurDwg()), 0);
        // The reader hands over ownership, so the result is held before the checks that follow.
        std::unique_ptr<KvRfStateObj> owned(read);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->isA(), TestPointState::desc());
        EXPECT_EQ(read->getChangedState(), changed);
        EXPECT_TRUE(read->isEqual(s));
    }
    KvDbTapeFiler tape;
    EXPECT_EQ(KvRfStateObj::dwgOutFields(&tape, nullptr), Korv::eNullObjectPointer);
    TestPointState s;
    // The very first item, the class name, fails to write, so the writer returns before the fields
    // and the tape stays empty.
    tape.failAtItem(0);
    EXPECT_EQ(KvRfStateObj::dwgOutFields(&tape, &s), Korv::eFilerError);
    EXPECT_EQ(tape.size(), 0u);
}

TEST_F(Snapshot, ReadingOverAnOldSnapshotReleasesIt) {
    TestPointState s;
    KvDbTapeFiler tape;
    // Two records back to back: the second read starts where the first one ended.
    KvRfStateObj::dwgOutFields(&tape, &s);
    KvRfStateObj::dwgOutFields(&tape, &s);
    tape.rewind();
    KvRfStateObj* held = nullptr;
    ASSERT_EQ(KvRfStateObj::dwgInFields(&tape, held, kvdbCurDwg()), 0);
    KvRfStateObj* first = held;
    ASSERT_EQ(KvRfStateObj::dwgInFields(&tape, held, kvdbCurDwg()), 0);
    // The addresses must differ because the new snapshot is created while the old one is still
    // alive. The old pointer is only compared, as its object is gone by now.
    EXPECT_NE(held, first);
    EXPECT_EQ(TestPointState::live, 2) << "the test's own and the one read last";
    delete held;
}

// What the drawing holds where the class name belongs, and what the reader answers.
struct BadName {
    const char* what;
    std::function<void(KvDbTapeFiler&)> write;
    // An int, because the expected values come from two enums, KvMe::eFail and the host's own
    // statuses.
    int expected;
};

TEST_F(Snapshot, OnlyANameOfASnapshotClassMakesAnything) {
    const BadName cases[] = {
        {"an unregistered class",
         [](KvDbTapeFiler& t) {
             // The name reads well but is not in the dictionary, so the lookup gives null and the
             // Boolean behind it is not read.
             t.writeString("NoSuchState");
             t.writeBoolean(true);
         },
         KvMe::eFail},
        {"a class that is no snapshot",
         [](KvDbTapeFiler& t) {
             t.writeString("KvDbLine");
             t.writeSoftPointerId(KvDbObjectId());
         },
         KvMe::eFail},
        {"the abstract base", [](KvDbTapeFiler& t) { t.writeString("KvRfStateObj"); }, KvMe::eFail},
        {"an item that is no text", [](KvDbTapeFiler& t) { t.writeInt16(7); }, Korv::eFilerError},
        {"nothing", [](KvDbTapeFiler&) {}, Korv::eEndOfObject},
    };
    for (const BadName& c : cases) {
        KvDbTapeFiler tape;
        c.write(tape);
        tape.rewind();
        // A live snapshot is passed in, so the case also shows that a refusal neither deletes nor
        // replaces it.
        TestPointState* old = new TestPointState;
        KvRfStateObj* held = old;
        EXPECT_EQ(KvRfStateObj::dwgInFields(&tape, held, kvdbCurDwg()), c.expected) << c.what;
        EXPECT_EQ(held, old) << c.what << ": nothing made, the old snapshot kept";
        delete held;
    }
    EXPECT_TRUE(korvsim::openObjects().empty());
}

TEST(DwgIO, ForwardsEachTypeOrAnswers124WithoutAFiler) {
    // This test does not use the fixture, so it resets the host itself.
    korvsim::reset();
    KvDbTapeFiler tape;
    KvRfDwgIO io(&tape);
    EXPECT_EQ(io.dwgFiler(), &tape);
    ASSERT_EQ(KvGeFileIO::outFields(&io, KvGeLibVersion(1, 2, 3, 4, 5)), 0);
    KvGeNurbCurve3d curve(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}), {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}},
                          {1, 0.5, 1});
    ASSERT_EQ(KvGeFileIO::outFields(&io, curve), 0);
    io.writeChar('x');
    io.writeShort(-3);
    io.writeUShort(7);
    io.writeULong(9);
    io.writePoint2d({1, 2});
    io.writeVector2d({3, 4});
    io.writeVector3d({5, 6, 7});
    // The version files five one-byte items, 0 to 4, so item 5 is the first item of the curve, its
    // degree.
    EXPECT_EQ(tape.itemType(0), KvDbTapeFiler::Item::kUInt8);
    EXPECT_EQ(tape.itemType(5), KvDbTapeFiler::Item::kInt32) << "the degree as a long";
    tape.rewind();
    KvGeLibVersion v;
    KvGeNurbCurve3d back;
    ASSERT_EQ(KvGeFileIO::inFields(&io, v), 0);
    EXPECT_EQ(v, KvGeLibVersion(1, 2, 3, 4, 5));
    ASSERT_EQ(KvGeFileIO::inFields(&io, back), 0);
    EXPECT_TRUE(back.isEqualTo(curve));
    char c = 0;
    short s = 0;
    unsigned short us = 0;
    uint32_t ul = 0;
    KvGePoint2d p2;
    KvGeVector2d v2;
    KvGeVector3d v3;
    // The reads follow the order of the writes above, as the tape is sequential. They use up its
    // last items, so the null readDouble at the end meets the end of the tape and its pointer is
    // not written through.
    EXPECT_EQ(io.readChar(&c), 0);
    EXPECT_EQ(io.readShort(&s), 0);
    EXPECT_EQ(io.readUShort(&us), 0);
    EXPECT_EQ(io.readULong(&ul), 0);
    EXPECT_EQ(io.readPoint2d(&p2), 0);
    EXPECT_EQ(io.readVector2d(&v2), 0);
    EXPECT_EQ(io.readVector3d(&v3), 0);
    EXPECT_EQ(c, 'x');
    // The sign survives the trip through Int16.
    EXPECT_EQ(s, -3);
    EXPECT_EQ(us, 7);
    EXPECT_EQ(ul, 9u);
    EXPECT_EQ(v3, KvGeVector3d(5, 6, 7));
    // The host filer's statuses pass through.
    EXPECT_EQ(io.readDouble(nullptr), Korv::eEndOfObject);

    // Built without a host filer, so each call answers before it touches its argument; the
    // variables below can stay uninitialised.
    KvRfDwgIO none;
    bool b;
    double d;
    KvGePoint3d p;
    int32_t l;
    EXPECT_EQ(none.dwgFiler(), nullptr);
    EXPECT_EQ(none.readBoolean(&b), 124);
    EXPECT_EQ(none.writeDouble(1.0), 124);
    EXPECT_EQ(none.readDouble(&d), 124);
    EXPECT_EQ(none.readPoint3d(&p), 124);
    EXPECT_EQ(none.writeLong(1), 124);
    EXPECT_EQ(none.readLong(&l), 124);
    // The geometry library passes the filer's status on to its own caller.
    EXPECT_EQ(KvGeFileIO::outFields(&none, KvGe::gLibVersion), 124);
}

} // namespace
