/*
 * Exercises the geometry references against a simulated drawing, with test resolvers and protocol
 * objects standing behind them. The fixture attaches its protocols to the resolver class for each
 * test and takes them off afterwards, so a test can change the answers through the fixture's
 * members or detach a protocol to see the failure. Most tests bind references to fresh resolvers,
 * run one operation and compare statuses, outputs and the resolvers left in the drawing. The
 * utility functions are checked apart from that, through numbered slots that show which protocol
 * method each call reached.
 */
#include "korvsim.h"
#include "kvdbfiler.h"
#include "kvgeline.h"
#include "kvmegeomderived.h"
#include "kvmegeomkinds.h"
#include "kvmegeomprotocol.h"
#include "kvmegeomprotocols.h"
#include "kvmeresobject.h"
#include "kvmeservice.h"
#include "kvmesim.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine_geom_family_test {

// A resolver with a tag: two resolvers of one tag are equivalent.
class GeomFamilyRes : public KvDbResObject {
public:
    KVDB_DECLARE_MEMBERS(GeomFamilyRes);
    // The only state of the resolver. copyResolver carries it over, which is why a deep copy
    // compares equal to its original.
    int tag = 0;
};

// The unary plus turns the lambda, which captures nothing, into an ordinary function pointer for
// the macro's last argument.
KVDB_DEFINE_MEMBERS(
    GeomFamilyRes, KvDbResObject, "KVGEOMFAMILYRES",
    +[]() -> KvRxObject* { return new GeomFamilyRes; })

// The resolver protocol of the test resolvers, recording what it was asked.
class FamilyXGeom : public KvRfXGeom {
public:
    std::vector<std::string> calls;
    // What isValid answers. Tests change it to see how KvRfGeom::isValid translates a failure of
    // the protocol.
    KvMe::Status validStatus = KvMe::eOk;
    // Anything but eOk makes every copy fail at once, whatever copiesLeft says.
    KvMe::Status copyStatus = KvMe::eOk;
    int copiesLeft = -1; // copies before they fail; -1 no limit
    // Ids of the copies that entered the drawing, in order. They let a test check that a failed
    // deepCopy erased them again.
    std::vector<KvDbObjectId> copied;
    // Stays -1 until retarget is called, a length no set can have, so a call that never arrived is
    // noticed.
    int retargetLength = -1;
    int retargetFlag = -1;

    // An erased resolver counts as done, which makes a second erase of the same reference succeed.
    // Otherwise the object is made writable before it is erased.
    KvMe::Status removeResolver(KvRxObject* obj, int) override {
        calls.push_back("remove");
        auto* res = static_cast<KvDbObject*>(obj);
        if (res->isErased())
            return KvMe::eOk;
        if (res->assertWriteEnabled(false, true) != Korv::eOk)
            return KvMe::eFailure;
        return res->erase() == Korv::eOk ? KvMe::eOk : KvMe::eFailure;
    }
    KvMe::Status isValid(KvRxObject*, KvRfContext*) override {
        calls.push_back("isValid");
        return validStatus;
    }
    // Puts a new resolver with the same tag into the drawing and returns its id. The limits are
    // tested before the object is created, so a refused copy leaves nothing behind.
    KvMe::Status copyResolver(KvRxObject* obj, KvDbObjectId& id, KvRfContext*) override {
        calls.push_back("copy");
        if (copyStatus != KvMe::eOk)
            return copyStatus;
        // With copiesLeft at 1, the first call lowers it to 0 and succeeds and the second fails
        // here. At -1 neither this test nor the countdown applies.
        if (copiesLeft == 0)
            return KvMe::eFailure;
        if (copiesLeft > 0)
            --copiesLeft;
        auto* copy = new GeomFamilyRes;
        copy->tag = static_cast<GeomFamilyRes*>(obj)->tag;
        // Success is recognised by getting the same object back. Otherwise the drawing did not
        // take it, so it is still ours to delete.
        if (copy->addToDatabase(0) != copy) {
            delete copy;
            return KvMe::eFailure;
        }
        id = copy->objectId();
        copied.push_back(id);
        return KvMe::eOk;
    }
    KvMe::Status isEquivalentTo(KvRxObject* obj, KvRxObject* other, int& equivalent,
                                int* differentAdjuster) override {
        calls.push_back("equivalent");
        // Casting both sides is fine here because the fixture attaches this protocol to
        // GeomFamilyRes alone and the tests bind their references to that class.
        equivalent =
            static_cast<GeomFamilyRes*>(obj)->tag == static_cast<GeomFamilyRes*>(other)->tag;
        // Reports 1 for unequal tags and 0 for equal ones, so a test can follow the value up to
        // the second output of KvRfGeom::isEquivalentTo.
        if (differentAdjuster)
            *differentAdjuster = !equivalent;
        return KvMe::eOk;
    }
    KvMe::Status getEntity(KvRxObject* obj, DbRef__KvDbEntity&, int& count,
                           KvDbFullSubentPath*& paths, int& flag) override {
        // Answers one path that holds the id of the resolver itself, which shows the test whose
        // resolver was asked. The array comes from new[], and the caller has to release it with
        // delete[].
        calls.push_back("entity");
        count = flag = 1;
        paths = new KvDbFullSubentPath[1];
        paths[0] = KvDbFullSubentPath(static_cast<KvDbObject*>(obj)->objectId(), KvDbSubentId());
        return KvMe::eOk;
    }
    KvMe::Status retarget(KvRxObject*, KvDbBlockReferenceKvMeDbRefSet inserts,
                          int replace) override {
        calls.push_back("retarget");
        // Only the length and the flag are kept, which is enough to show that both arguments came
        // through.
        retargetLength = inserts.length();
        retargetFlag = replace;
        return KvMe::eOk;
    }
};

// The curve protocol of the test resolvers: the end points (1,2,3) and (4,5,6).
class FamilyXCurve : public KvRfXCurve {
public:
    // Fixed values that differ in every coordinate, so swapped ends or mixed-up coordinates would
    // show in the comparison.
    KvMe::Status endPoints(KvRxObject*, KvGePoint3d& start, KvGePoint3d& end,
                           KvRfContext*) override {
        start = KvGePoint3d(1, 2, 3);
        end = KvGePoint3d(4, 5, 6);
        return KvMe::eOk;
    }
};

// The utility protocol: each slot records its number.
class FamilyXUtil : public KvRfXUtil {
public:
    std::vector<int> slots; // answered 100 + slot, within the range of the status type
    // Records the slot and returns a status that names it: slot 7 answers 107. The caller can thus
    // check both that the right method ran and that its status came back unchanged.
    KvMe::Status answer(int slot) {
        slots.push_back(slot);
        return static_cast<KvMe::Status>(100 + slot);
    }
    // The overloads differ only in their parameters, so the numbers are the proof that the call
    // was resolved to the intended one. They must follow the order of the slots list in
    // TheFrontForwardsEachSlotToTheUtilityObject.
    KvMe::Status makePointRef(KvRxObject*, KvRfPoint*, KvRfPickObj&, RfUtil::PointType,
                              KvRfPoint*&) override {
        return answer(1);
    }
    KvMe::Status makePointRef(KvRxObject*, KvRfPickObj&, KvRfPickObj&, RfUtil::PointType,
                              KvRfPoint*&) override {
        return answer(2);
    }
    KvMe::Status makePointRef(KvRxObject*, KvRfPickObj&, RfUtil::PointType, KvRfPoint*&) override {
        return answer(3);
    }
    // From here the line overloads take 4 to 6 and the plane overloads 7 to 9, each group running
    // from a point with a pick, through two picks, to a single pick.
    KvMe::Status makeLineRef(KvRxObject*, KvRfPoint*, KvRfPickObj&, KvRfLine*&) override {
        return answer(4);
    }
    KvMe::Status makeLineRef(KvRxObject*, KvRfPickObj&, KvRfPickObj&, KvRfLine*&) override {
        return answer(5);
    }
    KvMe::Status makeLineRef(KvRxObject*, KvRfPickObj&, KvRfLine*&) override { return answer(6); }
    KvMe::Status makePlaneRef(KvRxObject*, KvRfPoint*, KvRfPickObj&, KvRfPlane*&) override {
        return answer(7);
    }
    KvMe::Status makePlaneRef(KvRxObject*, KvRfPickObj&, KvRfPickObj&, KvRfPlane*&) override {
        return answer(8);
    }
    KvMe::Status makePlaneRef(KvRxObject*, KvRfPickObj&, KvRfPlane*&) override { return answer(9); }
    KvMe::Status makeFaceRef(KvRxObject*, KvRfPickObj&, KvRfGeom*&) override { return answer(10); }
    KvMe::Status makeVectorRef(KvRxObject*, KvRfPickObj&, KvRfVector*&) override {
        return answer(11);
    }
    KvMe::Status makeVectorRef(KvRxObject*, KvRfGeom*, KvRfVector*&) override { return answer(12); }
    // The outputs are left untouched here and in the other slots; only the recorded number and the
    // status matter to the test.
    KvMe::Status retargetRef(KvRxObject*, KvRfGeom*, KvDbFullSubentPath*, int,
                             KvRfGeom*&) override {
        return answer(13);
    }
    KvMe::Status getXPick(KvRxObject*, KvRfPickObj&, KvRfXPick*&) override { return answer(14); }
    KvMe::Status fillPickObj(KvRxObject*, KvRfPickObj&, resbuf*, KvRfRefType, int, KvRfContext*,
                             int) override {
        return answer(15);
    }
    KvMe::Status pickEntity(KvRxObject*, KvRfPickObj&, const char*, KvRfRefType, resbuf*, int,
                            KvRfContext*) override {
        return answer(16);
    }
    KvMe::Status highlight(KvRxObject*, const KvRfGeom&, int, double) override {
        return answer(17);
    }
    KvMe::Status chordArrow(KvRxObject*, const KvGePoint3d&, const KvGeVector3d&,
                            KvDbVoidPtrArray&) override {
        return answer(18);
    }
    KvMe::Status highlightPointSet(KvRxObject*, KvDbVoidPtrArray&, int) override {
        return answer(19);
    }
    KvMe::Status highlightLine(KvRxObject*, const KvGePoint3d&, const KvGePoint3d&, int) override {
        return answer(20);
    }
    KvMe::Status highlightPoint(KvRxObject*, const KvGePoint3d&, int) override {
        return answer(21);
    }
    KvMe::Status getProjectionMatrix(KvRxObject*, const KvGeVector3d&, KvGeMatrix3d&) override {
        return answer(22);
    }
    KvMe::Status getPointOnAcisEntity(KvRxObject*, const KvDbFullSubentPath&,
                                      KvGePoint3d&) override {
        return answer(23);
    }
    // The attribute methods come in pairs, one taking an object pointer and one a reference.
    // Separate numbers make sure that the pointer version is not answered by the reference
    // version.
    KvMe::Status attachPtrAttribute(KvRxObject*, KvRxObject*, DbRef,
                                    RfUtil::AttrAssocType) override {
        return answer(24);
    }
    KvMe::Status detachPtrAttribute(KvRxObject*, KvRxObject*, DbRef) override { return answer(25); }
    KvMe::Status getPtrAttributes(KvRxObject*, KvRxObject*, DbRefKvMeValSet&) override {
        return answer(26);
    }
    KvMe::Status attachObjAttribute(KvRxObject*, const DbRef&, DbRef,
                                    RfUtil::AttrAssocType) override {
        return answer(27);
    }
    KvMe::Status detachObjAttribute(KvRxObject*, const DbRef&, DbRef) override {
        return answer(28);
    }
    KvMe::Status getObjAttributes(KvRxObject*, const DbRef&, DbRefKvMeValSet&) override {
        return answer(29);
    }
    KvMe::Status getAttributeHolders(KvRxObject*, const DbRef&, KvRxObjectKvMePtrArray&,
                                     DbRefKvMeValSet&) override {
        return answer(30);
    }
};

// The object the utility protocol is attached to.
class FamilyUtils : public KvRxObject {
public:
    // Needs a run-time class of its own, because protocols are attached to a class and looked up
    // through it.
    KVRX_DECLARE_MEMBERS(FamilyUtils);
};
KVRX_DEFINE_MEMBERS(FamilyUtils, KvRxObject)

// An object of a class without the utility protocol.
class FamilyBareUtils : public KvRxObject {
public:
    // Its parent is KvRxObject, not FamilyUtils, so the protocol attached to FamilyUtils is not
    // inherited.
    KVRX_DECLARE_MEMBERS(FamilyBareUtils);
};
KVRX_DEFINE_MEMBERS(FamilyBareUtils, KvRxObject)

} // namespace engine_geom_family_test

namespace {

using namespace engine_geom_family_test;

class GeomFamily : public ::testing::Test {
protected:
    // Both simulators start empty before the protocols are attached. addX hands back whatever was
    // attached before, and that is deleted.
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        delete GeomFamilyRes::desc()->addX(KvRfXGeom::desc(), &mXGeom);
        delete GeomFamilyRes::desc()->addX(KvRfXCurve::desc(), &mXCurve);
    }
    // The protocol objects are members of the fixture, so they have to be detached before it is
    // destroyed; the class description lives on and would keep pointers to them.
    void TearDown() override {
        GeomFamilyRes::desc()->delX(KvRfXGeom::desc());
        GeomFamilyRes::desc()->delX(KvRfXCurve::desc());
        std::string why;
        // Checked after every test and before the reset, so an object a test left open is reported
        // under that test's name.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        kvmesim::reset();
    }
    // A new resolver in the drawing, closed.
    static KvDbObjectId resolver(int tag = 1) {
        auto* res = new GeomFamilyRes;
        res->tag = tag;
        // Once added, the object belongs to the drawing, so the test keeps only its id.
        EXPECT_EQ(res->addToDatabase(0), res);
        return res->objectId();
    }
    // Creates a reference of the given class with a new resolver of its own. Two calls with one
    // tag therefore give equivalent but distinct resolvers.
    template <class T> static std::unique_ptr<T> bound(int tag = 1) {
        auto geom = std::make_unique<T>();
        EXPECT_EQ(geom->setResolver(DbRef(resolver(tag))), KvMe::eOk);
        return geom;
    }
    // The status is ignored on purpose: for an unbound reference the id simply comes back null.
    static KvDbObjectId resolverOf(const KvRfGeom& geom) {
        KvDbObjectId id;
        geom.getResolver(id);
        return id;
    }

    // Public settings on this object steer the answers for all resolvers of the running test, as
    // there is one protocol object per class and not one per resolver.
    FamilyXGeom mXGeom;
    FamilyXCurve mXCurve;
};

// Walks over the reference classes and checks for each the reference type, the family, and that
// create and clone give back the same class.
TEST_F(GeomFamily, EachKindAnswersItsReferenceTypeAndSitsUnderItsFamily) {
    struct Case {
        std::function<KvRfGeom*()> make;
        KvRfRefType type;
        KvRxClass* family;
    };
    // The third column is the run-time class the kind must sit under. Derived references report
    // the type of their family: a KvRfLineArc answers kRfLine and not kRfArc.
    const std::vector<Case> cases = {
        {[] { return new KvRfGeom; }, kRfAny, KvRfGeom::desc()},
        {[] { return new KvRfCurve; }, kRfCurve, KvRfGeom::desc()},
        {[] { return new KvRfLine; }, kRfLine, KvRfCurve::desc()},
        {[] { return new KvRfCircArc; }, kRfArc, KvRfCurve::desc()},
        {[] { return new KvRfPoint; }, kRfPoint, KvRfGeom::desc()},
        {[] { return new KvRfSurface; }, kRfSurface, KvRfGeom::desc()},
        {[] { return new KvRfPlane; }, kRfPlane, KvRfSurface::desc()},
        {[] { return new KvRfEllipse; }, kRfEllipse, KvRfCurve::desc()},
        {[] { return new KvRfPolyline; }, kRfPolyline, KvRfCurve::desc()},
        {[] { return new KvRfAugline; }, kRfAugline, KvRfCurve::desc()},
        {[] { return new KvRfSplineCrv; }, kRfSplineCurve, KvRfCurve::desc()},
        {[] { return new KvRfSphere; }, kRfSphere, KvRfSurface::desc()},
        {[] { return new KvRfCone; }, kRfCone, KvRfSurface::desc()},
        {[] { return new KvRfCylinder; }, kRfCylinder, KvRfSurface::desc()},
        {[] { return new KvRfTorus; }, kRfTorus, KvRfSurface::desc()},
        {[] { return new KvRfSplineSurf; }, kRfSplineSurface, KvRfSurface::desc()},
        {[] { return new KvRfVector; }, kRfVector, KvRfGeom::desc()},
        {[] { return new KvRfLineArc; }, kRfLine, KvRfLine::desc()},
        {[] { return new KvRfLineEllipse; }, kRfLine, KvRfLine::desc()},
        {[] { return new KvRfLineCone; }, kRfLine, KvRfLine::desc()},
        {[] { return new KvRfLineCylinder; }, kRfLine, KvRfLine::desc()},
        {[] { return new KvRfLineTorus; }, kRfLine, KvRfLine::desc()},
        {[] { return new KvRfLinePtPt; }, kRfLine, KvRfLine::desc()},
        {[] { return new KvRfPlaneArc; }, kRfPlane, KvRfPlane::desc()},
        {[] { return new KvRfPlaneEllipse; }, kRfPlane, KvRfPlane::desc()},
        {[] { return new KvRfPlaneLnLn; }, kRfPlane, KvRfPlane::desc()},
        {[] { return new KvRfPointLine; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfPointArc; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfPointEllipse; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfPointPolyline; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfPointAugline; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfPointSplineCrv; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfPointSphere; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfPointCone; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfPointCylinder; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfPointTorus; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfPtAlong2Pts; }, kRfPoint, KvRfPoint::desc()},
        {[] { return new KvRfVectorLine; }, kRfVector, KvRfVector::desc()},
        {[] { return new KvRfVectorArc; }, kRfVector, KvRfVector::desc()},
        {[] { return new KvRfVectorPlane; }, kRfVector, KvRfVector::desc()},
    };
    for (const Case& c : cases) {
        // The unique_ptr takes over the object the case made, so a failing assertion does not leak
        // it.
        std::unique_ptr<KvRfGeom> geom(c.make());
        ASSERT_NE(geom->isA(), nullptr);
        // The name comes from the class itself rather than from the table above, so it is the same
        // string that dwgOutFields would write.
        const std::string name = geom->isA()->name();
        EXPECT_EQ(geom->refType(), c.type) << name;
        EXPECT_TRUE(geom->isKindOf(c.family)) << name;
        // Every class is read back by its name.
        std::unique_ptr<KvRfGeom> made(KvRfGeom::create(name.c_str()));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->isA(), geom->isA()) << name;
        std::unique_ptr<KvRfGeom> copy(geom->clone());
        EXPECT_EQ(copy->isA(), geom->isA()) << name;
    }
    // Unknown and null names must give null, which dwgInFields turns into eInvalidInput.
    EXPECT_EQ(KvRfGeom::create("KvRfNothing"), nullptr);
    EXPECT_EQ(KvRfGeom::create(nullptr), nullptr);
}

// Follows one bound line from valid to erased, then repeats the questions on an unbound one.
// Erasing an unbound reference succeeds, as there is nothing to take out, but it is never valid.
TEST_F(GeomFamily, EraseTakesTheResolverOutAndValidityFollowsTheResolver) {
    auto line = bound<KvRfLine>();
    const KvDbObjectId id = resolverOf(*line);
    EXPECT_EQ(line->isValid(nullptr), KvMe::eOk);
    mXGeom.validStatus = KvMe::eFailure; // an adjuster gone counts as not valid too
    // The protocol answered eFailure, yet the reference reports eTargetDeleted, the one status
    // isValid uses for all causes.
    EXPECT_EQ(line->isValid(nullptr), KvMe::eTargetDeleted);
    mXGeom.validStatus = KvMe::eOk;

    ASSERT_EQ(line->erase(), KvMe::eOk);
    EXPECT_TRUE(id.isErased());
    EXPECT_TRUE(line->isBound()) << "bound to the erased resolver";
    EXPECT_EQ(line->isValid(nullptr), KvMe::eTargetDeleted);
    // The reference still names the erased resolver, so the protocol is asked again and answers
    // eOk for it.
    EXPECT_EQ(line->erase(), KvMe::eOk) << "erased already";

    KvRfLine unbound;
    EXPECT_EQ(unbound.erase(), KvMe::eOk);
    EXPECT_EQ(unbound.isValid(nullptr), KvMe::eTargetDeleted);
    // Every transaction opened during the calls must have been closed again, including those
    // around calls that failed.
    EXPECT_EQ(kvmesim::transactionsOpened(), kvmesim::transactionsClosed());
}

// Detaches the protocol after binding, so the reference is built but its resolver can answer
// nothing. Each operation must then report that and leave the resolver alone.
TEST_F(GeomFamily, WithoutTheResolverProtocolNothingIsServed) {
    auto line = bound<KvRfLine>();
    GeomFamilyRes::desc()->delX(KvRfXGeom::desc());
    EXPECT_EQ(line->erase(), KvMe::eNotSupported);
    EXPECT_FALSE(resolverOf(*line).isErased());
    // Starts out non-null so that the check below proves deepCopy cleared it.
    KvRfGeom* copy = line.get();
    EXPECT_EQ(line->deepCopy(copy, nullptr), KvMe::eNotSupported);
    EXPECT_EQ(copy, nullptr);
    // The missing protocol shows as eTargetDeleted here, while erase and deepCopy pass
    // eNotSupported on.
    EXPECT_EQ(line->isValid(nullptr), KvMe::eTargetDeleted);
}

// Contrasts the two ways to copy: deepCopy gives the new reference its own resolver, clone shares
// the one there is.
TEST_F(GeomFamily, DeepCopyBindsACopyOfTheResolverAndClonesShareIt) {
    auto arc = bound<KvRfCircArc>(7);
    KvRfGeom* copy = nullptr;
    ASSERT_EQ(arc->deepCopy(copy, nullptr), KvMe::eOk);
    std::unique_ptr<KvRfGeom> owned(copy);
    EXPECT_EQ(copy->isA(), KvRfCircArc::desc());
    // Different ids with one tag: the copy is a separate object in the drawing, but an equivalent
    // one.
    EXPECT_NE(resolverOf(*copy), resolverOf(*arc));
    int equal = 0;
    // Starts at -1 so that the 0 expected below can only come from isEquivalentTo.
    int second = -1;
    ASSERT_EQ(arc->isEquivalentTo(copy, equal, &second), KvMe::eOk);
    EXPECT_EQ(equal, 1) << "resolvers of one tag";
    EXPECT_EQ(second, 0);

    std::unique_ptr<KvRfGeom> clone(arc->clone());
    EXPECT_EQ(resolverOf(*clone), resolverOf(*arc));

    // Now the protocol refuses to copy. The output must be cleared, although it held a valid
    // pointer before the call.
    mXGeom.copyStatus = KvMe::eFailure;
    copy = arc.get();
    EXPECT_EQ(arc->deepCopy(copy, nullptr), KvMe::eFailure);
    EXPECT_EQ(copy, nullptr);
    KvRfLine unbound;
    EXPECT_EQ(unbound.deepCopy(copy, nullptr), KvMe::eNotBuilt);
}

// Every comparison returns eOk; only equal and second tell the results apart.
TEST_F(GeomFamily, EquivalenceNeedsOneClassAndEquivalentResolvers) {
    auto a = bound<KvRfLine>(1);
    auto sameTag = bound<KvRfLine>(1);
    auto otherTag = bound<KvRfLine>(2);
    KvRfCircArc arc;
    // The arc shares the resolver of a, so the class is the only difference left between the two.
    ASSERT_EQ(arc.setResolver(a->resolver()), KvMe::eOk);
    struct Case {
        const char* name;
        const KvRfGeom* other;
        int equal;
        int second;
    };
    // Only unequal resolvers set second to 1. Another class or a null stops before the protocol is
    // asked, so second remains 0 there.
    const std::vector<Case> cases = {
        {"itself", a.get(), 1, 0},
        {"same tag", sameTag.get(), 1, 0},
        {"other tag", otherTag.get(), 0, 1},
        {"other class", &arc, 0, 0},
        {"null", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at -1, a value none of the cases expects, so an output that is not written
        // fails the test.
        int equal = -1;
        int second = -1;
        EXPECT_EQ(a->isEquivalentTo(c.other, equal, &second), KvMe::eOk) << c.name;
        EXPECT_EQ(equal, c.equal) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
    }
}

// Checks that the arguments reach the protocol and its results come back, then that a missing
// protocol gives eNotSupported and an unbound line eNotBuilt.
TEST_F(GeomFamily, EntityRetargetAndEndPointsGoToTheResolver) {
    auto line = bound<KvRfLine>();
    DbRef__KvDbEntity entity;
    int count = 0;
    int direct = 0;
    KvDbFullSubentPath* paths = nullptr;
    ASSERT_EQ(line->getEntity(entity, count, paths, direct), KvMe::eOk);
    ASSERT_EQ(count, 1);
    // The last id of the path is the object the protocol was given, which must be the resolver of
    // this line.
    EXPECT_EQ(paths[0].objectIds().last(), resolverOf(*line));
    delete[] paths;

    KvDbBlockReferenceKvMeDbRefSet inserts;
    // Two empty entries are enough, since only the length of the set is compared.
    inserts.append(DbRef__KvDbBlockReference());
    inserts.append(DbRef__KvDbBlockReference());
    ASSERT_EQ(line->retarget(inserts, 1), KvMe::eOk);
    EXPECT_EQ(mXGeom.retargetLength, 2);
    EXPECT_EQ(mXGeom.retargetFlag, 1);

    KvGePoint3d s;
    KvGePoint3d e;
    ASSERT_EQ(line->endPoints(s, e, nullptr), KvMe::eOk);
    EXPECT_EQ(s, KvGePoint3d(1, 2, 3));
    EXPECT_EQ(e, KvGePoint3d(4, 5, 6));
    // Removing the curve protocol leaves the general one in place, so just the end points stop
    // being served.
    GeomFamilyRes::desc()->delX(KvRfXCurve::desc());
    EXPECT_EQ(line->endPoints(s, e, nullptr), KvMe::eNotSupported);
    KvRfLine unbound;
    EXPECT_EQ(unbound.endPoints(s, e, nullptr), KvMe::eNotBuilt);
    EXPECT_EQ(unbound.retarget(inserts, 1), KvMe::eNotBuilt);
    EXPECT_EQ(unbound.getEntity(entity, count, paths, direct), KvMe::eNotBuilt);
}

// Runs a table of setRefGeom calls, then looks at what the references kept. Several cases use one
// target on purpose, so a refused call after a successful one shows that the earlier state
// survives.
TEST_F(GeomFamily, SetRefGeomTakesUsablePartsAndRefusesTheRest) {
    auto arc = bound<KvRfCircArc>();
    auto ellipse = bound<KvRfEllipse>();
    auto point = bound<KvRfPoint>();
    auto line = bound<KvRfLine>();
    auto cone = bound<KvRfCone>();
    KvRfCircArc unboundArc;
    // Just a recognisable non-null address. The setters store it without using it, and the test
    // only compares it.
    KvRfContext* context = reinterpret_cast<KvRfContext*>(&mXGeom);
    // Differs from the identity, so that a projection that was not stored would be noticed below.
    const KvGeMatrix3d projection = KvGeMatrix3d::scaling(2.0);
    struct Case {
        const char* name;
        std::function<KvMe::Status()> set;
        KvMe::Status status;
    };
    // The targets are declared outside the table because the checks after the loop read them. The
    // lambdas hold references to them, so they must outlive cases.
    KvRfLineArc lineArc;
    KvRfLineEllipse lineEllipse;
    KvRfLinePtPt ptPt;
    KvRfPlaneLnLn lnLn;
    KvRfPointLine pointLine;
    KvRfPointArc pointArc;
    KvRfPointCone pointCone;
    KvRfPtAlong2Pts along;
    KvRfVectorPlane vectorPlane;
    // The order matters: the first case builds lineArc, and the case "two lines" later uses it as
    // a part, which works only once it is built. For the typed references an accepted type is
    // followed by one past the limit: 2 then 3 for the ellipse line and for the point on a line.
    const std::vector<Case> cases = {
        {"axis of an arc", [&] { return lineArc.setRefGeom(arc.get(), context); }, KvMe::eOk},
        {"axis of a line", [&] { return lineArc.setRefGeom(line.get()); }, KvMe::eWrongKind},
        {"axis of nothing", [&] { return lineArc.setRefGeom(nullptr); }, KvMe::eInvalidInput},
        {"axis of an unbound arc", [&] { return lineArc.setRefGeom(&unboundArc); },
         KvMe::eNotBuilt},
        {"ellipse line 2", [&] { return lineEllipse.setRefGeom(ellipse.get(), 2); }, KvMe::eOk},
        {"ellipse line 3", [&] { return lineEllipse.setRefGeom(ellipse.get(), 3); },
         KvMe::eInvalidInput},
        {"two points", [&] { return ptPt.setRefGeom(point.get(), point.get()); }, KvMe::eOk},
        {"a point and a line", [&] { return ptPt.setRefGeom(point.get(), line.get()); },
         KvMe::eWrongKind},
        {"two lines", [&] { return lnLn.setRefGeom(line.get(), &lineArc); }, KvMe::eOk},
        {"line point 2", [&] { return pointLine.setRefGeom(line.get(), 2); }, KvMe::eOk},
        {"line point 3", [&] { return pointLine.setRefGeom(line.get(), 3); }, KvMe::eInvalidInput},
        {"arc point 3", [&] { return pointArc.setRefGeom(arc.get(), 3); }, KvMe::eOk},
        {"cone point",
         [&] { return pointCone.setRefGeom(cone.get(), KvGePoint3d(1, 1, 1), projection); },
         KvMe::eOk},
        {"cone point on an arc",
         [&] { return pointCone.setRefGeom(arc.get(), KvGePoint3d(), projection); },
         KvMe::eWrongKind},
        {"middle of two points", [&] { return along.setRefGeom(point.get(), point.get(), 2); },
         KvMe::eOk},
        {"vector of a plane from a line", [&] { return vectorPlane.setRefGeom(line.get()); },
         KvMe::eWrongKind},
    };
    // All cases run even if one fails, and the name in the message tells which one it was.
    for (const Case& c : cases)
        EXPECT_EQ(c.set(), c.status) << c.name;

    // What each kept: copies sharing the resolvers, and the settings.
    ASSERT_EQ(lineArc.numParts(), 1);
    // A different object with the same resolver: the part was cloned, not taken over or deeply
    // copied.
    EXPECT_NE(lineArc.part(0), arc.get());
    EXPECT_EQ(resolverOf(*lineArc.part(0)), resolverOf(*arc));
    EXPECT_EQ(lineArc.context(), context) << "the refused calls kept what was set";
    // The call with type 3 came after the one with type 2 and was refused, so 2 has to remain.
    EXPECT_EQ(lineEllipse.lineType(), 2);
    ASSERT_EQ(lnLn.numParts(), 2);
    EXPECT_EQ(lnLn.part(1)->isA(), KvRfLineArc::desc());
    // The clone brought its own part with it, so nested references are copied whole.
    EXPECT_EQ(lnLn.part(1)->numParts(), 1);
    EXPECT_EQ(pointLine.pointType(), 2);
    // A point set by type carries no pick, while the cone point below was set by a pick and
    // carries both its point and projection.
    EXPECT_FALSE(pointLine.hasPickPoint());
    EXPECT_EQ(pointArc.pointType(), 3);
    EXPECT_TRUE(pointCone.hasPickPoint());
    EXPECT_EQ(pointCone.pickPoint(), KvGePoint3d(1, 1, 1));
    EXPECT_EQ(pointCone.projection(), projection);
    EXPECT_EQ(along.pointType(), 2);
    // Its only call was refused, so the reference must still be empty.
    EXPECT_EQ(vectorPlane.numParts(), 0);

    // The test hook: the next call fails and sets nothing.
    kvmesim::failSetRefGeom(1);
    KvRfVectorArc vectorArc;
    // The single armed failure hits a call that would otherwise succeed. It is then used up, and
    // the same call works two lines further down.
    EXPECT_EQ(vectorArc.setRefGeom(arc.get()), KvMe::eFailure);
    EXPECT_EQ(vectorArc.numParts(), 0);
    EXPECT_EQ(vectorArc.setRefGeom(arc.get()), KvMe::eOk);
}

// Uses a plane on two lines, the second of which is derived from an arc. The plane and the axis
// have no resolver of their own, so every operation has to reach the resolvers of the line and the
// arc through the parts.
TEST_F(GeomFamily, ADerivedReferenceErasesCopiesAndChecksItsParts) {
    auto arc = bound<KvRfCircArc>();
    auto line = bound<KvRfLine>();
    KvRfLineArc axis;
    ASSERT_EQ(axis.setRefGeom(arc.get()), KvMe::eOk);
    KvRfPlaneLnLn plane;
    ASSERT_EQ(plane.setRefGeom(line.get(), &axis), KvMe::eOk);
    EXPECT_EQ(plane.isValid(nullptr), KvMe::eOk);

    KvGePoint3d s;
    KvGePoint3d e;
    EXPECT_EQ(axis.endPoints(s, e, nullptr), KvMe::eNoEndPoints) << "an axis has no ends";

    DbRef__KvDbEntity entity;
    int count = 0;
    int direct = 0;
    KvDbFullSubentPath* paths = nullptr;
    ASSERT_EQ(plane.getEntity(entity, count, paths, direct), KvMe::eOk);
    // The plane itself is unbound, so getEntity goes to its first part, the plain line.
    EXPECT_EQ(paths[0].objectIds().last(), resolverOf(*line)) << "the first part's";
    delete[] paths;

    KvRfGeom* copy = nullptr;
    ASSERT_EQ(plane.deepCopy(copy, nullptr), KvMe::eOk);
    std::unique_ptr<KvRfGeom> owned(copy);
    ASSERT_EQ(copy->numParts(), 2);
    EXPECT_NE(resolverOf(*copy->part(0)), resolverOf(*line));
    // Looks two levels down: the axis inside the copy must rest on a new arc resolver, which shows
    // that deepCopy recursed.
    EXPECT_NE(resolverOf(*copy->part(1)->part(0)), resolverOf(*arc));
    int equal = 0;
    ASSERT_EQ(plane.isEquivalentTo(copy, equal, nullptr), KvMe::eOk);
    // Neither resolver is shared any more, yet the tags agree, so the parts and with them the
    // planes are equal.
    EXPECT_EQ(equal, 1);

    // A copy that fails half way takes out what it copied, and only that.
    mXGeom.copiesLeft = 1;
    // Cleared so that the size checked below counts the copies of the failing call only. That call
    // copies the line's resolver, brings copiesLeft from 1 to 0 and fails on the arc's.
    mXGeom.copied.clear();
    KvRfGeom* half = &plane;
    EXPECT_EQ(plane.deepCopy(half, nullptr), KvMe::eFailure);
    EXPECT_EQ(half, nullptr);
    ASSERT_EQ(mXGeom.copied.size(), 1u);
    // The one resolver that was copied must be erased again, while the originals checked next must
    // not be, although the unfinished copy still shared the arc's.
    EXPECT_TRUE(mXGeom.copied[0].isErased());
    EXPECT_FALSE(resolverOf(*line).isErased());
    EXPECT_FALSE(resolverOf(*arc).isErased());
    mXGeom.copiesLeft = -1;

    // Erasing the copy takes out its own resolvers.
    ASSERT_EQ(copy->erase(), KvMe::eOk);
    // The ids can still be read after erasing, because erase leaves the parts bound to their
    // erased resolvers.
    EXPECT_TRUE(resolverOf(*copy->part(0)).isErased());
    EXPECT_TRUE(resolverOf(*copy->part(1)->part(0)).isErased());
    EXPECT_FALSE(resolverOf(*line).isErased()) << "the original's stay";
    EXPECT_EQ(copy->isValid(nullptr), KvMe::eTargetDeleted);
    // The original is checked last: erasing its copy must not have touched any resolver it uses.
    EXPECT_EQ(plane.isValid(nullptr), KvMe::eOk);
}

// Writes a plane with a plain and a derived line to a tape and reads it back. This covers nested
// parts, a setting and the group manager in one pass.
TEST_F(GeomFamily, AReferenceFilesWithItsPartsAndSettings) {
    auto line = bound<KvRfLine>();
    auto ellipse = bound<KvRfEllipse>();
    KvRfLineEllipse minor;
    ASSERT_EQ(minor.setRefGeom(ellipse.get(), 1), KvMe::eOk);
    KvRfPlaneLnLn plane;
    ASSERT_EQ(plane.setRefGeom(line.get(), &minor), KvMe::eOk);
    // Any non-null id would serve as group manager; the resolver of the line is simply at hand.
    plane.setGroupManager(DbRef(resolverOf(*line)));

    // The undo filer takes another path through dwgOutFields and dwgInFields, recordState and
    // restoreState, so both kinds are run.
    for (int type : {KvDb::kFileFiler, KvDb::kUndoFiler}) {
        KvDbTapeFiler tape(type, kvdbCurDwg());
        ASSERT_EQ(KvRfGeom::dwgOutFields(&tape, nullptr, &plane), Korv::eOk);
        // Reading starts from the beginning of the same tape; without this it would go on behind
        // the data just written.
        tape.rewind();
        KvRfGeom* read = nullptr;
        ASSERT_EQ(KvRfGeom::dwgInFields(&tape, nullptr, read), Korv::eOk) << type;
        std::unique_ptr<KvRfGeom> owned(read);
        ASSERT_EQ(read->isA(), KvRfPlaneLnLn::desc());
        EXPECT_EQ(read->groupManager(), plane.groupManager());
        ASSERT_EQ(read->numParts(), 2);
        // Ids are the same as before, since filing keeps the link to the resolver and does not
        // copy it.
        EXPECT_EQ(resolverOf(*read->part(0)), resolverOf(*line));
        const auto* readMinor = static_cast<const KvRfLineEllipse*>(read->part(1));
        // The class is asserted before lineType is read, because the cast above is only valid for
        // that class.
        ASSERT_EQ(readMinor->isA(), KvRfLineEllipse::desc());
        EXPECT_EQ(readMinor->lineType(), 1);
        EXPECT_EQ(resolverOf(*readMinor->part(0)), resolverOf(*ellipse));
    }

    KvDbTapeFiler bad(KvDb::kFileFiler, kvdbCurDwg());
    // The tape holds nothing but an unknown class name, so reading must stop there and not go on
    // to any fields.
    bad.writeString("KvRfNothing");
    bad.rewind();
    // Points at an existing object, so the check below shows that a failed read clears the output.
    KvRfGeom* read = &plane;
    EXPECT_EQ(KvRfGeom::dwgInFields(&bad, nullptr, read), Korv::eInvalidInput);
    EXPECT_EQ(read, nullptr);
}

// Calls each utility function in turn and checks that it reaches the protocol method of the same
// number. Without a usable utility object, every one of them must fail and reach nothing.
TEST_F(GeomFamily, TheFrontForwardsEachSlotToTheUtilityObject) {
    KvRfPickObj pick;
    KvRfPickObj pick2;
    KvRfPoint* point = nullptr;
    KvRfLine* line = nullptr;
    KvRfPlane* plane = nullptr;
    KvRfGeom* geom = nullptr;
    KvRfVector* vector = nullptr;
    KvRfXPick* xpick = nullptr;
    KvDbVoidPtrArray points;
    KvGeMatrix3d matrix;
    KvGePoint3d p;
    DbRefKvMeValSet set;
    KvRxObjectKvMePtrArray objs;
    KvDbFullSubentPath path;
    KvRfLine ref;
    // The position in this list is the slot number less one: entry 0 must reach slot 1, which
    // answers 101. A new function has to be added here and in FamilyXUtil at the same place.
    const std::vector<std::function<KvMe::Status()>> slots = {
        [&] { return RfUtil::makePointRef(point, pick, RfUtil::kStartPoint, point); },
        [&] { return RfUtil::makePointRef(pick, pick2, RfUtil::kStartPoint, point); },
        [&] { return RfUtil::makePointRef(pick, RfUtil::kNoPoint, point); },
        [&] { return RfUtil::makeLineRef(point, pick, line); },
        [&] { return RfUtil::makeLineRef(pick, pick2, line); },
        [&] { return RfUtil::makeLineRef(pick, line); },
        [&] { return RfUtil::makePlaneRef(point, pick, plane); },
        [&] { return RfUtil::makePlaneRef(pick, pick2, plane); },
        [&] { return RfUtil::makePlaneRef(pick, plane); },
        [&] { return RfUtil::makeFaceRef(pick, geom); },
        [&] { return RfUtil::makeVectorRef(pick, vector); },
        [&] { return RfUtil::makeVectorRef(geom, vector); },
        [&] { return RfUtil::retargetRef(geom, &path, 0, geom); },
        [&] { return RfUtil::getXPick(pick, xpick); },
        [&] { return RfUtil::fillPickObj(pick, nullptr, kRfAny, 0, nullptr, 1); },
        [&] { return RfUtil::pickEntity(pick, "", kRfAny, nullptr, 0, nullptr); },
        [&] { return RfUtil::highlight(ref, 1, 0.0); },
        [&] { return RfUtil::chordArrow(p, KvGeVector3d::kZAxis, points); },
        [&] { return RfUtil::highlightPointSet(points, 1); },
        [&] { return RfUtil::highlightLine(p, p, 1); },
        [&] { return RfUtil::highlightPoint(p, 1); },
        [&] { return RfUtil::getProjectionMatrix(KvGeVector3d::kZAxis, matrix); },
        [&] { return RfUtil::getPointOnAcisEntity(path, p); },
        [&] { return RfUtil::attachPtrAttribute(&ref, DbRef(), RfUtil::kAssocNone); },
        [&] { return RfUtil::detachPtrAttribute(&ref, DbRef()); },
        [&] { return RfUtil::getPtrAttributes(&ref, set); },
        [&] { return RfUtil::attachObjAttribute(DbRef(), DbRef(), RfUtil::kAssocNone); },
        [&] { return RfUtil::detachObjAttribute(DbRef(), DbRef()); },
        [&] { return RfUtil::getObjAttributes(DbRef(), set); },
        [&] { return RfUtil::getAttributeHolders(DbRef(), objs, set); },
    };
    // Guards the numbering: a missing or extra entry would otherwise shift the comparison or leave
    // a slot untested.
    ASSERT_EQ(slots.size(), 30u);

    // None set, or an object without the protocol: a failure, nothing called.
    FamilyXUtil xutil;
    FamilyUtils utils;
    FamilyBareUtils bare;
    // The protocol is already attached during the failing rounds, so it is the object passed to
    // setUtils that makes them fail.
    delete FamilyUtils::desc()->addX(KvRfXUtil::desc(), &xutil);
    // The casts give both entries one type, which the braced list needs to be deduced.
    for (KvRxObject* set : {static_cast<KvRxObject*>(nullptr), static_cast<KvRxObject*>(&bare)}) {
        RfUtil::setUtils(set);
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ(slots[i](), KvMe::eFailure) << "slot " << i + 1;
    }
    // Confirms that the failures came from the front itself and not from a protocol method that
    // was called and refused.
    EXPECT_TRUE(xutil.slots.empty());

    RfUtil::setUtils(&utils);
    EXPECT_EQ(RfUtil::utils(), &utils);
    for (size_t i = 0; i < slots.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        EXPECT_EQ(slots[i](), static_cast<KvMe::Status>(100 + slot)) << "slot " << slot;
        // Asserted first because back() on an empty vector is undefined.
        ASSERT_FALSE(xutil.slots.empty());
        EXPECT_EQ(xutil.slots.back(), slot);
    }
    // utils and xutil are locals, so the global pointer is cleared and the protocol detached
    // before they go out of scope.
    RfUtil::setUtils(nullptr);
    EXPECT_EQ(RfUtil::makeLineRef(pick, line), KvMe::eFailure);
    FamilyUtils::desc()->delX(KvRfXUtil::desc());
}

// Creates protocol objects straight from the base classes. Their methods must answer eNotSupported
// without touching the null resolver, so that a protocol can override just the methods it serves.
TEST_F(GeomFamily, TheProtocolBasesServeNothing) {
    KvRfXUtil util;
    KvRfXLine xline;
    KvRfXCurve xcurve;
    KvRfPickObj pick;
    KvRfLine* line = nullptr;
    KvGeLine3d l;
    KvGePoint3d a;
    EXPECT_EQ(util.makeLineRef(nullptr, pick, line), KvMe::eNotSupported);
    EXPECT_EQ(xline.lineAr(nullptr, l, nullptr), KvMe::eNotSupported);
    EXPECT_EQ(xcurve.endPoints(nullptr, a, a, nullptr), KvMe::eNotSupported);
    // The class names are checked too, as two samples of the run-time registration of the
    // protocols.
    EXPECT_STREQ(KvRfXUtil::desc()->name(), "KvRfXUtil");
    EXPECT_STREQ(KvRfXSplineSurf::desc()->name(), "KvRfXSplineSurf");
}

} // namespace
