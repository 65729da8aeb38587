#include "kvrf_state_obj.h"

#include "korvsim.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A snapshot of a point, as the concrete snapshots are made; counts its live instances.
class TestPointState : public KvRfStateObj {
public:
    static KvRxClass* desc() {
        KvRfStateObj::desc();
        KvRxClass* cls = kvrxFindClass("TestPointState");
        if (!cls) {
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
    KvMe::Status set(const KvRfStateObj& other) override {
        point = static_cast<const TestPointState&>(other).point;
        return KvMe::eOk;
    }
    int isEqual(const KvRfStateObj& other) const override {
        return point == static_cast<const TestPointState&>(other).point;
    }
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* db) override {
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
        TestPointState::desc();
        KvDbLine::desc();
    }
    void TearDown() override {
        EXPECT_EQ(TestPointState::live, 0);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
};

TEST_F(Snapshot, RoundTripsItsClassChangedFlagAndFields) {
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
        std::unique_ptr<KvRfStateObj> owned(read);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->isA(), TestPointState::desc());
        EXPECT_EQ(read->getChangedState(), changed);
        EXPECT_TRUE(read->isEqual(s));
    }
    KvDbTapeFiler tape;
    EXPECT_EQ(KvRfStateObj::dwgOutFields(&tape, nullptr), Korv::eNullObjectPointer);
    TestPointState s;
    tape.failAtItem(0);
    EXPECT_EQ(KvRfStateObj::dwgOutFields(&tape, &s), Korv::eFilerError);
    EXPECT_EQ(tape.size(), 0u);
}

TEST_F(Snapshot, ReadingOverAnOldSnapshotReleasesIt) {
    TestPointState s;
    KvDbTapeFiler tape;
    KvRfStateObj::dwgOutFields(&tape, &s);
    KvRfStateObj::dwgOutFields(&tape, &s);
    tape.rewind();
    KvRfStateObj* held = nullptr;
    ASSERT_EQ(KvRfStateObj::dwgInFields(&tape, held, kvdbCurDwg()), 0);
    KvRfStateObj* first = held;
    ASSERT_EQ(KvRfStateObj::dwgInFields(&tape, held, kvdbCurDwg()), 0);
    EXPECT_NE(held, first);
    EXPECT_EQ(TestPointState::live, 2) << "the test's own and the one read last";
    delete held;
}

// What the drawing holds where the class name belongs, and what the reader answers.
struct BadName {
    const char* what;
    std::function<void(KvDbTapeFiler&)> write;
    int expected;
};

TEST_F(Snapshot, OnlyANameOfASnapshotClassMakesAnything) {
    const BadName cases[] = {
        {"an unregistered class",
         [](KvDbTapeFiler& t) {
             t.writeString("NoSuchState");
             t.writeBoolean(true);
         },
         KvMe::eFailure},
        {"a class that is no snapshot",
         [](KvDbTapeFiler& t) {
             t.writeString("KvDbLine");
             t.writeSoftPointerId(KvDbObjectId());
         },
         KvMe::eFailure},
        {"the abstract base", [](KvDbTapeFiler& t) { t.writeString("KvRfStateObj"); },
         KvMe::eFailure},
        {"an item that is no text", [](KvDbTapeFiler& t) { t.writeInt16(7); }, Korv::eFilerError},
        {"nothing", [](KvDbTapeFiler&) {}, Korv::eEndOfObject},
    };
    for (const BadName& c : cases) {
        KvDbTapeFiler tape;
        c.write(tape);
        tape.rewind();
        TestPointState* old = new TestPointState;
        KvRfStateObj* held = old;
        EXPECT_EQ(KvRfStateObj::dwgInFields(&tape, held, kvdbCurDwg()), c.expected) << c.what;
        EXPECT_EQ(held, old) << c.what << ": nothing made, the old snapshot kept";
        delete held;
    }
    EXPECT_TRUE(korvsim::openObjects().empty());
}

} // namespace
