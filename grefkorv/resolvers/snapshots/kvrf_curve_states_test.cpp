#include "kvgref_main.h"
#include "kvrf_curve_states.h"

#include "korvsim.h"
#include "kvgref_master.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class Snapshots : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        kvgref::registerClasses();
        initKvMeClasses(kKvGrefClassGroup);
        kvrxBuildClassHierarchy();
    }
    void TearDown() override {
        EXPECT_TRUE(korvsim::openObjects().empty());
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
};

const char* const kNames[] = {"KvRfLineState",      "KvRfCircArcState",  "KvRfEllipseState",
                              "KvRfNurbCurveState", "KvRfPolylineState", "KvRfCompositeCurveState",
                              "KvRfAuglineState",   "KvRfPlaneState",    "KvRfPointState"};

TEST_F(Snapshots, EachClassIsRegisteredWithAPseudoConstructor) {
    const auto group = kvmesim::classGroup(kKvGrefClassGroup);
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        KvRxClass* cls = kvrxFindClass(name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->myParent(), KvRfStateObj::desc());
        EXPECT_EQ(cls->flags(), 1);
        EXPECT_EQ(cls->dxfName(), nullptr);
        EXPECT_EQ(cls->appName(), nullptr);
        std::unique_ptr<KvRxObject> made(cls->create());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isA(), cls);
        EXPECT_EQ(static_cast<KvRfStateObj*>(made.get())->getChangedState(), 0);
        // Registered one by one at start-up, not through an engine initialiser.
        const auto named = [name](const std::pair<std::string, std::string>& entry) {
            return entry.first == name;
        };
        EXPECT_EQ(std::find_if(group.begin(), group.end(), named), group.end());
    }
}

KvGeNurbCurve3d quadratic(double lift = 0) {
    return KvGeNurbCurve3d(2, KvGeKnotVector({0, 0, 0, 1, 1, 1}),
                           {{0, 0, 0}, {1, 1, lift}, {2, 0, 0}}, {1, 0.5, 1});
}

KvGeCompositeCurve3d twoPieces(double lift = 0) {
    KvGeLineSeg3d seg({0, 0, 0}, {1, 0, 0});
    KvGeCircArc3d arc({1, 1, lift}, {0, 0, 1}, {0, -1, 0}, 1.0, 0.0, 1.5707963267948966);
    return KvGeCompositeCurve3d({&seg, &arc});
}

KvGeCircArc3d arc(double radius = 2.0, const KvGeVector3d& ref = {1, 0, 0}) {
    return KvGeCircArc3d({1, 2, 3}, {0, 0, 1}, ref, radius, 0.25, 2.5);
}

struct EqualCase {
    const char* what;
    std::function<std::unique_ptr<KvRfStateObj>()> a, b;
    int equal;
};

template <typename T, typename... A>
std::function<std::unique_ptr<KvRfStateObj>()> make(A... args) {
    return [=] { return std::unique_ptr<KvRfStateObj>(new T(args...)); };
}

TEST_F(Snapshots, EqualityFollowsEachClassRule) {
    const double below = 1e-11, above = 1e-9;
    const KvGeVector3d z(0, 0, 1);
    const EqualCase cases[] = {
        {"arcs, radius a last bit apart", make<KvRfCircArcState>(arc(2.0)),
         make<KvRfCircArcState>(arc(std::nextafter(2.0, 3.0))), 0},
        {"arcs, only the reference vectors differ", make<KvRfCircArcState>(arc(2.0, {1, 0, 0})),
         make<KvRfCircArcState>(arc(2.0, {0, 1, 0})), 1},
        {"arcs, a start angle a last bit apart", make<KvRfCircArcState>(arc()),
         make<KvRfCircArcState>(
             KvGeCircArc3d({1, 2, 3}, z, {1, 0, 0}, 2.0, std::nextafter(0.25, 1.0), 2.5)),
         0},
        {"arcs, centres within the tolerance", make<KvRfCircArcState>(arc()),
         make<KvRfCircArcState>(KvGeCircArc3d({1, 2, 3 + below}, z, {1, 0, 0}, 2.0, 0.25, 2.5)), 1},
        {"lines, within the tolerance",
         make<KvRfLineState>(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)),
         make<KvRfLineState>(KvGePoint3d(below, 0, 0), KvGePoint3d(1, below, 0)), 1},
        {"lines, beyond it", make<KvRfLineState>(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)),
         make<KvRfLineState>(KvGePoint3d(0, 0, 0), KvGePoint3d(1, above, 0)), 0},
        {"lines, reversed", make<KvRfLineState>(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)),
         make<KvRfLineState>(KvGePoint3d(1, 0, 0), KvGePoint3d(0, 0, 0)), 0},
        {"planes, opposite normals", make<KvRfPlaneState>(KvGePlane({0, 0, 0}, z)),
         make<KvRfPlaneState>(KvGePlane({0, 0, 0}, -z)), 0},
        {"planes, parallel 1e-9 apart", make<KvRfPlaneState>(KvGePlane({0, 0, 0}, z)),
         make<KvRfPlaneState>(KvGePlane({5, 5, above}, z)), 0},
        {"planes, parallel 1e-11 apart", make<KvRfPlaneState>(KvGePlane({0, 0, 0}, z)),
         make<KvRfPlaneState>(KvGePlane({5, 5, below}, z)), 1},
        {"planes, the same through another point and with other axes",
         make<KvRfPlaneState>(KvGePlane({0, 0, 1}, {1, 0, 0}, {0, 1, 0})),
         make<KvRfPlaneState>(KvGePlane({3, 4, 1}, {0, 2, 0}, {-2, 0, 0})), 1},
        {"points, within", make<KvRfPointState>(KvGePoint3d(1, 2, 3)),
         make<KvRfPointState>(KvGePoint3d(1, 2, 3 + below)), 1},
        {"points, beyond", make<KvRfPointState>(KvGePoint3d(1, 2, 3)),
         make<KvRfPointState>(KvGePoint3d(1, 2, 3 + above)), 0},
        {"ellipses, within",
         make<KvRfEllipseState>(KvGeEllipArc3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1)),
         make<KvRfEllipseState>(KvGeEllipArc3d({0, 0, below}, {1, 0, 0}, {0, 1, 0}, 2, 1)), 1},
        {"ellipses, another ratio",
         make<KvRfEllipseState>(KvGeEllipArc3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1)),
         make<KvRfEllipseState>(KvGeEllipArc3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 1.5)), 0},
        {"NURBS curves, within", make<KvRfNurbCurveState>(quadratic()),
         make<KvRfNurbCurveState>(quadratic(below)), 1},
        {"NURBS curves, beyond", make<KvRfNurbCurveState>(quadratic()),
         make<KvRfNurbCurveState>(quadratic(above)), 0},
        {"polylines, within", make<KvRfPolylineState>(KvGePolyline3d({{0, 0, 0}, {1, 1, 1}})),
         make<KvRfPolylineState>(KvGePolyline3d({{0, 0, below}, {1, 1, 1}})), 1},
        {"polylines, a point more", make<KvRfPolylineState>(KvGePolyline3d({{0, 0, 0}, {1, 1, 1}})),
         make<KvRfPolylineState>(KvGePolyline3d({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}})), 0},
        {"augmented polylines, another vector",
         make<KvRfAuglineState>(KvGeAugPolyline3d({{0, 0, 0}}, {{1, 0, 0}})),
         make<KvRfAuglineState>(KvGeAugPolyline3d({{0, 0, 0}}, {{0, 1, 0}})), 0},
        {"composite curves, within", make<KvRfCompositeCurveState>(twoPieces()),
         make<KvRfCompositeCurveState>(twoPieces(below)), 1},
        {"composite curves, beyond", make<KvRfCompositeCurveState>(twoPieces()),
         make<KvRfCompositeCurveState>(twoPieces(above)), 0},
        {"empty composite curves", make<KvRfCompositeCurveState>(), make<KvRfCompositeCurveState>(),
         1},
        {"a line and a polyline through its ends",
         make<KvRfLineState>(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)),
         make<KvRfPolylineState>(KvGePolyline3d({{0, 0, 0}, {1, 0, 0}})), 0},
        {"a point and a plane through it", make<KvRfPointState>(), make<KvRfPlaneState>(), 0},
        {"a polyline and the augmented polyline of its points",
         make<KvRfPolylineState>(KvGePolyline3d({{0, 0, 0}})),
         make<KvRfAuglineState>(KvGeAugPolyline3d({{0, 0, 0}}, {})), 0},
    };
    for (const EqualCase& c : cases) {
        auto a = c.a(), b = c.b();
        b->setChangedState(1);
        EXPECT_EQ(a->isEqual(*b), c.equal) << c.what;
        EXPECT_EQ(b->isEqual(*a), c.equal) << c.what << ", turned round";
        EXPECT_EQ(a->isEqual(*a), 1) << c.what << ": equal to itself";
    }
}

std::vector<std::unique_ptr<KvRfStateObj>> oneOfEach() {
    std::vector<std::unique_ptr<KvRfStateObj>> all;
    all.emplace_back(new KvRfLineState({1, 2, 3}, {4, 5, 6}));
    all.emplace_back(new KvRfCircArcState(arc()));
    all.emplace_back(
        new KvRfEllipseState(KvGeEllipArc3d({1, 1, 1}, {0, 1, 0}, {-1, 0, 0}, 3, 2, 0.5, 2)));
    all.emplace_back(new KvRfNurbCurveState(quadratic(0.5)));
    all.emplace_back(new KvRfPolylineState(KvGePolyline3d({{0, 0, 0}, {1, 2, 0}, {3, 1, 0}})));
    all.emplace_back(new KvRfCompositeCurveState(twoPieces(0.25)));
    all.emplace_back(
        new KvRfAuglineState(KvGeAugPolyline3d({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}})));
    all.emplace_back(new KvRfPlaneState(KvGePlane({0, 0, 5}, {1, 0, 0})));
    all.emplace_back(new KvRfPointState({7, 8, 9}));
    return all;
}

TEST_F(Snapshots, SetTakesTheGeometryOfItsOwnClassOnly) {
    auto from = oneOfEach();
    auto into = oneOfEach();
    for (size_t i = 0; i < from.size(); ++i) {
        for (size_t j = 0; j < into.size(); ++j) {
            std::unique_ptr<KvRfStateObj> target(
                static_cast<KvRfStateObj*>(into[j]->isA()->create()));
            target->setChangedState(1);
            const std::string what =
                std::string(from[i]->isA()->name()) + " into " + into[j]->isA()->name();
            if (i == j) {
                EXPECT_EQ(target->set(*from[i]), KvMe::eOk) << what;
                EXPECT_EQ(target->isEqual(*from[i]), 1) << what;
                EXPECT_EQ(target->getChangedState(), 1) << what << ": the flag is not copied";
                continue;
            }
            const int expected = into[j]->isA() == KvRfNurbCurveState::desc() ? KvMe::eWrongKind
                                                                              : KvMe::eInvalidInput;
            EXPECT_EQ(target->set(*from[i]), expected) << what;
            std::unique_ptr<KvRfStateObj> fresh(
                static_cast<KvRfStateObj*>(into[j]->isA()->create()));
            EXPECT_EQ(target->isEqual(*fresh), 1) << what << ": nothing changed";
        }
    }
    // The three the brief names.
    KvRfLineState line({0, 0, 0}, {1, 1, 1});
    KvRfCircArcState arcState;
    KvRfNurbCurveState nurbs;
    EXPECT_EQ(arcState.set(line), 3);
    EXPECT_EQ(nurbs.set(line), 1007);
}

TEST_F(Snapshots, EachSnapshotComesBackFromTheTape) {
    ASSERT_FALSE(KvGrefMaster::make(kvdbCurDwg()).isNull());
    for (int type : {KvDb::kFileFiler, KvDb::kUndoFiler, KvDb::kDeepCloneFiler}) {
        for (auto& s : oneOfEach()) {
            const std::string name = s->isA()->name();
            SCOPED_TRACE(name + ", filer type " + std::to_string(type));
            s->setChangedState(1);
            KvDbTapeFiler tape(type);
            ASSERT_EQ(KvRfStateObj::dwgOutFields(&tape, s.get()), Korv::eOk);
            EXPECT_EQ(tape.listing().at(0), "String \"" + name + "\"");
            EXPECT_EQ(tape.listing().at(1), "Boolean 1");
            tape.rewind();
            KvRfStateObj* read = nullptr;
            ASSERT_EQ(KvRfStateObj::dwgInFields(&tape, read, kvdbCurDwg()), 0);
            std::unique_ptr<KvRfStateObj> owned(read);
            EXPECT_EQ(tape.readPosition(), tape.size());
            EXPECT_EQ(read->isA(), s->isA());
            EXPECT_EQ(read->getChangedState(), 1);
            std::unique_ptr<KvRfStateObj> empty(static_cast<KvRfStateObj*>(s->isA()->create()));
            const bool keepsNoGeometry = name == "KvRfPlaneState" || name == "KvRfPointState";
            EXPECT_EQ(read->isEqual(*s), keepsNoGeometry ? 0 : 1);
            if (keepsNoGeometry) {
                EXPECT_EQ(read->isEqual(*empty), 1) << "the empty value";
                EXPECT_EQ(tape.size(), 2u) << "the name and the flag only";
            }
        }
    }
}

TEST_F(Snapshots, TheFieldsFollowTheFlagInTheirOrder) {
    KvRfCircArcState a(arc());
    KvDbTapeFiler tape;
    ASSERT_EQ(a.dwgOutFields(&tape), Korv::eOk);
    EXPECT_EQ(tape.listing(), (std::vector<std::string>{"Boolean 0", "Point3d 1,2,3",
                                                        "Vector3d 0,0,1", "Vector3d 1,0,0",
                                                        "Double 2", "Double 0.25", "Double 2.5"}));
    KvRfLineState l({1, 2, 3}, {4, 5, 6});
    KvDbTapeFiler lineTape;
    ASSERT_EQ(l.dwgOutFields(&lineTape), Korv::eOk);
    EXPECT_EQ(lineTape.listing(),
              (std::vector<std::string>{"Boolean 0", "Point3d 1,2,3", "Point3d 4,5,6"}));
}

TEST_F(Snapshots, ReadsTheLibraryFormTheMasterRecords) {
    // A master read from a drawing whose geometry was filed in the first release's form.
    KvDbTapeFiler masterTape;
    masterTape.writeSoftPointerId(KvDbObjectId());
    for (uint8_t n : {1, 1, 0})
        masterTape.writeUInt8(n);
    masterTape.writeUInt16(4);
    KvRfDwgIO mio(&masterTape);
    KvGeFileIO::outFields(&mio, KvGeLibVersion::kRelease0_95);
    masterTape.rewind();
    KvDbObjectId id = KvGrefMaster::make(kvdbCurDwg());
    KvGrefMaster* m = nullptr;
    ASSERT_EQ(kvdbOpenObject(m, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(m->dwgInFields(&masterTape), Korv::eOk);
    m->close();
    ASSERT_EQ(KvGrefMaster::gelibDatabaseVersion(kvdbCurDwg()), KvGeLibVersion::kRelease0_95);

    // A NURBS snapshot in that form: no periodic flag after the rational one.
    KvDbTapeFiler tape;
    tape.writeBoolean(false);
    KvRfDwgIO io(&tape);
    ASSERT_EQ(KvGeFileIO::outFields(&io, quadratic(), KvGeLibVersion::kRelease0_95), 0);
    tape.rewind();
    KvRfNurbCurveState read;
    ASSERT_EQ(read.dwgInFields(&tape, kvdbCurDwg()), Korv::eOk);
    EXPECT_EQ(tape.readPosition(), tape.size());
    EXPECT_TRUE(read.curve().isEqualTo(quadratic()));

    // Writing uses the running library's form, which the old reader does not take.
    KvDbTapeFiler out;
    ASSERT_EQ(read.dwgOutFields(&out), Korv::eOk);
    EXPECT_EQ(out.size(), tape.size() + 1) << "the periodic flag";
    out.rewind();
    KvRfNurbCurveState again;
    EXPECT_NE(again.dwgInFields(&out, kvdbCurDwg()), Korv::eOk);
}

TEST_F(Snapshots, FilerFailuresKeepWhatWasRead) {
    // The line keeps its start when the end does not read.
    KvDbTapeFiler tape;
    KvRfLineState({1, 2, 3}, {4, 5, 6}).dwgOutFields(&tape);
    tape.rewind();
    tape.failAtItem(2);
    KvRfLineState line;
    EXPECT_EQ(line.dwgInFields(&tape, kvdbCurDwg()), Korv::eFilerError);
    EXPECT_EQ(line.start(), KvGePoint3d(1, 2, 3));
    EXPECT_EQ(line.end(), KvGePoint3d::kOrigin);
    // The arc changes only when all six values were read.
    for (long at = 1; at < 7; ++at) {
        KvDbTapeFiler arcTape;
        KvRfCircArcState(arc()).dwgOutFields(&arcTape);
        arcTape.rewind();
        arcTape.failAtItem(at);
        KvRfCircArcState read;
        EXPECT_EQ(read.dwgInFields(&arcTape, kvdbCurDwg()), Korv::eFilerError) << at;
        EXPECT_EQ(read.isEqual(KvRfCircArcState()), 1) << at;
    }
    // Every class passes the filer's failures on, writing and reading.
    ASSERT_FALSE(KvGrefMaster::make(kvdbCurDwg()).isNull());
    for (auto& s : oneOfEach()) {
        KvDbTapeFiler whole;
        ASSERT_EQ(s->dwgOutFields(&whole), Korv::eOk);
        for (long at = 0; at < static_cast<long>(whole.size()); ++at) {
            SCOPED_TRACE(std::string(s->isA()->name()) + " item " + std::to_string(at));
            KvDbTapeFiler out;
            out.failAtItem(at);
            EXPECT_EQ(s->dwgOutFields(&out), Korv::eFilerError);
            whole.rewind();
            whole.resetFilerStatus();
            whole.failAtItem(at);
            std::unique_ptr<KvRfStateObj> read(static_cast<KvRfStateObj*>(s->isA()->create()));
            EXPECT_EQ(read->dwgInFields(&whole, kvdbCurDwg()), Korv::eFilerError);
        }
        EXPECT_EQ(s->dwgOutFields(nullptr), Korv::eNullObjectPointer);
    }
}

} // namespace
