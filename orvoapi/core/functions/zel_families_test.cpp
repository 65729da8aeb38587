/*
 * Checks how the module's exported functions choose an application, refuse bad input and hand back
 * results. Tests register small implementations with the registerImp_ twins, call the public
 * function, then read what the implementation recorded in file-level state and how many
 * transactions were opened. The Families fixture needs just the application manager, while the
 * containing-component tests go further, first with the engine doubles and then with the loaded
 * reference server. The recorders are globals, so a test has to reset them, and the transaction
 * count, before the call it wants to observe.
 */
#include "korvsim.h"
#include "kvdbent.h"
#include "kvmeservice.h"
#include "kvmesim.h"
#include "kvmesim_state.h"
#include "zel_appmgr.h"
#include "zel_engine_front_double.h"
#include "zel_functable.h"
#include "zel_value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every function of the feature, assembly, constraint, drawing-view, parameter, part, sketch and
// surface families as the interface names them, with its registration twin. Taking both addresses
// links against the module's exported symbols: a missing one does not link.
struct Exported {
    // The name is the key that ties the two addresses to the function table: it is compared as
    // text with the row names.
    const char* name;
    const void* function;
    const void* twin;
};
// Function and Twin are deduced as whole function types, so functions of different signatures fit
// one array after the cast to const void*. An overloaded name would be ambiguous here and would
// not compile.
template <typename Function, typename Twin>
Exported exported(const char* name, Function* function, Twin* twin) {
    return {name, reinterpret_cast<const void*>(function), reinterpret_cast<const void*>(twin)};
}
// For example ZEL_EXPORTED(zelGetFeatType) becomes exported("zelGetFeatType", &zelGetFeatType,
// &registerImp_zelGetFeatType), so name and addresses cannot drift apart.
#define ZEL_EXPORTED(NAME) exported(#NAME, &NAME, &registerImp_##NAME)
const Exported kExported[] = {
    ZEL_EXPORTED(zelGetFeatType),
    ZEL_EXPORTED(zelIsFeatKindOf),
    ZEL_EXPORTED(zelGetFeatDescrip),
    ZEL_EXPORTED(zelCreateFeatDescrip),
    ZEL_EXPORTED(zelDeleteFeatDescrip),
    ZEL_EXPORTED(zelGetDescripType),
    ZEL_EXPORTED(zelIsDescripKindOf),
    ZEL_EXPORTED(zelGetCombinerType),
    ZEL_EXPORTED(zelCreateFeature),
    ZEL_EXPORTED(zelGetHoleTapData),
    ZEL_EXPORTED(zelGetBaseData),
    ZEL_EXPORTED(zelGetHoleData),
    ZEL_EXPORTED(zelGetCBoreHoleData),
    ZEL_EXPORTED(zelGetCSinkHoleData),
    ZEL_EXPORTED(zelGetExtrusionData),
    ZEL_EXPORTED(zelGetRevolveData),
    ZEL_EXPORTED(zelGetChamferData),
    ZEL_EXPORTED(zelGetUniFilletData),
    ZEL_EXPORTED(zelGetIndFilletData),
    ZEL_EXPORTED(zelGetFixedFilletData),
    ZEL_EXPORTED(zelGetCubicFilletData),
    ZEL_EXPORTED(zelGetLinearFilletData),
    ZEL_EXPORTED(zelGetSweepData),
    ZEL_EXPORTED(zelGetArrayData),
    ZEL_EXPORTED(zelGetRecArrayData),
    ZEL_EXPORTED(zelGetPolarArrayData),
    ZEL_EXPORTED(zelGetSurfCutData),
    ZEL_EXPORTED(zelGetShellData),
    ZEL_EXPORTED(zelGetParametricBoolData),
    ZEL_EXPORTED(zelGetConstrGeomDescrip),
    ZEL_EXPORTED(zelGetConstrGeomData),
    ZEL_EXPORTED(zelGetWorkPlaneData),
    ZEL_EXPORTED(zelDeleteInformer),
    ZEL_EXPORTED(zelGetLocator),
    ZEL_EXPORTED(zelGetAtomLocators),
    ZEL_EXPORTED(zelGetAtomLocType),
    ZEL_EXPORTED(zelGetAtomLocData),
    ZEL_EXPORTED(zelGetDistFromLocData),
    ZEL_EXPORTED(zelGetOnPlaneLocData),
    ZEL_EXPORTED(zelGetAbsoluteLocData),
    ZEL_EXPORTED(zelGetAngledLocData),
    ZEL_EXPORTED(zelGetOffsetLocData),
    ZEL_EXPORTED(zelGetTerminator),
    ZEL_EXPORTED(zelGetTermType),
    ZEL_EXPORTED(zelGetBlindTermData),
    ZEL_EXPORTED(zelGetToPlaneTermData),
    ZEL_EXPORTED(zelGetToFaceTermData),
    ZEL_EXPORTED(zelGetFromToTermData),
    ZEL_EXPORTED(zelGetMidPlaneTermData),
    ZEL_EXPORTED(zelGetInsideTermData),
    ZEL_EXPORTED(zelGetOutsideTermData),
    ZEL_EXPORTED(zelSetChamferEdges),
    ZEL_EXPORTED(zelSetChamferType),
    ZEL_EXPORTED(zelSetChamferAngle),
    ZEL_EXPORTED(zelSetChamferAngleFace),
    ZEL_EXPORTED(zelSetChamferDist1),
    ZEL_EXPORTED(zelSetChamferDist2),
    ZEL_EXPORTED(zelSetFilletEdges),
    ZEL_EXPORTED(zelSetUniFilletRadius),
    ZEL_EXPORTED(zelSetIndFilletRadii),
    ZEL_EXPORTED(zelSetFixedFilletChordLength),
    ZEL_EXPORTED(zelSetCubicFilletRadii),
    ZEL_EXPORTED(zelSetLinearFilletRadii),
    ZEL_EXPORTED(zelGetCompDef),
    ZEL_EXPORTED(zelGetCompOwner),
    ZEL_EXPORTED(zelGetCompChildren),
    ZEL_EXPORTED(zelGetCompName),
    ZEL_EXPORTED(zelSetCompName),
    ZEL_EXPORTED(zelGetCompPosition),
    ZEL_EXPORTED(zelSetCompPosition),
    ZEL_EXPORTED(zelCreateCompDef),
    ZEL_EXPORTED(zelCreateCompDefFromFile),
    ZEL_EXPORTED(zelGetMasterCompDef),
    ZEL_EXPORTED(zelGetActiveCompDef),
    ZEL_EXPORTED(zelGetCompKeyFromPath),
    ZEL_EXPORTED(zelMapToDisplayStructure),
    ZEL_EXPORTED(zelMapToStableStructure),
    ZEL_EXPORTED(zelGetContainingComp),
    ZEL_EXPORTED(zelGetActiveLeafNode),
    ZEL_EXPORTED(zelGetCompDefChildren),
    ZEL_EXPORTED(zelGetAllCompDefs),
    ZEL_EXPORTED(zelIsCompDefExternal),
    ZEL_EXPORTED(zelIsCompDefMaster),
    ZEL_EXPORTED(zelIsCompDefLeafNode),
    ZEL_EXPORTED(zelGetCompDefName),
    ZEL_EXPORTED(zelSetCompDefName),
    ZEL_EXPORTED(zelAddCompToCompDef),
    ZEL_EXPORTED(zelRemoveCompFromCompDef),
    ZEL_EXPORTED(zelGetBodyFromCompDef),
    ZEL_EXPORTED(zelGetCompInDef),
    ZEL_EXPORTED(zelGetConstrsActingOnComp),
    ZEL_EXPORTED(zelGetConstrSketches),
    ZEL_EXPORTED(zelGetConstrsFromComp),
    ZEL_EXPORTED(zelGetConstrOperands),
    ZEL_EXPORTED(zelGetCompsFromConstr),
    ZEL_EXPORTED(zelGetConstrValue),
    ZEL_EXPORTED(zelGetConstrExpr),
    ZEL_EXPORTED(zelSetConstrValue),
    ZEL_EXPORTED(zelSetConstrExpr),
    ZEL_EXPORTED(zelGetConstrType),
    ZEL_EXPORTED(zelGetDimConstrLoc),
    ZEL_EXPORTED(zelGetNumDwVws),
    ZEL_EXPORTED(zelGetAllDwVws),
    ZEL_EXPORTED(zelGetAllDwAnnots),
    ZEL_EXPORTED(zelGetDwVwObjs),
    ZEL_EXPORTED(zelCreateBaseDwVw),
    ZEL_EXPORTED(zelCreateOrthoDwVw),
    ZEL_EXPORTED(zelCreateAuxDwVw),
    ZEL_EXPORTED(zelCreateIsoDwVw),
    ZEL_EXPORTED(zelCreateDetailDwVw),
    ZEL_EXPORTED(zelRegDwVwNotifFcn),
    ZEL_EXPORTED(zelUnregDwVwNotifFcn),
    ZEL_EXPORTED(zelRegGlobDwVwNotifFcn),
    ZEL_EXPORTED(zelUnregGlobDwVwNotifFcn),
    ZEL_EXPORTED(zelGetGlobalParams),
    ZEL_EXPORTED(zelGetParamDeps),
    ZEL_EXPORTED(zelGetParamUsers),
    ZEL_EXPORTED(zelCreateParam),
    ZEL_EXPORTED(zelGetParamName),
    ZEL_EXPORTED(zelGetParamFromName),
    ZEL_EXPORTED(zelGetParamValue),
    ZEL_EXPORTED(zelSetParamValue),
    ZEL_EXPORTED(zelGetParamExpress),
    ZEL_EXPORTED(zelSetParamExpress),
    ZEL_EXPORTED(zelGetParamComment),
    ZEL_EXPORTED(zelSetParamComment),
    ZEL_EXPORTED(zelRegenPart),
    ZEL_EXPORTED(zelGetPartParams),
    ZEL_EXPORTED(zelGetContainingPart),
    ZEL_EXPORTED(zelGetPartFeats),
    ZEL_EXPORTED(zelGetNumPartFeats),
    ZEL_EXPORTED(zelGetPartState),
    ZEL_EXPORTED(zelGetActivePart),
    ZEL_EXPORTED(zelSuppressFeat),
    ZEL_EXPORTED(zelUnsuppressFeat),
    ZEL_EXPORTED(zelIsFeatSuppressed),
    ZEL_EXPORTED(zelGetFeatParams),
    ZEL_EXPORTED(zelGetFeatFaces),
    ZEL_EXPORTED(zelGetFeatEdges),
    ZEL_EXPORTED(zelGetFeatVertices),
    ZEL_EXPORTED(zelGetFeatsFromGeom),
    ZEL_EXPORTED(zelGetFeatSketch),
    ZEL_EXPORTED(zelGetExtSketchConstrs),
    ZEL_EXPORTED(zelGetSketchConstrs),
    ZEL_EXPORTED(zelGetSketchGeom),
    ZEL_EXPORTED(zelGetSketchParams),
    ZEL_EXPORTED(zelGetConstrParam),
    ZEL_EXPORTED(zelRegenSketch),
    ZEL_EXPORTED(zelGetFeatsFromSketch),
    ZEL_EXPORTED(zelGetSketchesFromGeom),
    ZEL_EXPORTED(zelGetUnusedSketchesFromPart),
    ZEL_EXPORTED(zelGetSketchCoordSys),
    ZEL_EXPORTED(zelCreateSurfFromGeom),
};
#undef ZEL_EXPORTED

// ZEL_FUNCTIONS applies this macro to its rows; of the five columns just the name is kept, as a
// string, and the trailing comma makes the result an array initializer.
#define ZEL_ROW_NAME(NAME, ROUTE, BUILTIN, PARAMS, ARGS) #NAME,
const char* const kTableRows[] = {ZEL_FUNCTIONS(ZEL_ROW_NAME)};
#undef ZEL_ROW_NAME

TEST(FamilyFunctions, EveryOneIsExportedWithItsTwinAndHasOneRow) {
    // A fixed count catches an entry that was dropped from the list by accident, which the loops
    // below could not notice. Adding or removing a function means changing this number as well.
    EXPECT_EQ(std::size(kExported), 153u);
    std::set<std::string> rows;
    for (const char* row : kTableRows)
        EXPECT_TRUE(rows.insert(row).second) << row << " has two rows";
    std::set<std::string> names;
    for (const Exported& e : kExported) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name << " listed twice";
        EXPECT_NE(e.function, nullptr) << e.name;
        EXPECT_NE(e.twin, nullptr) << e.name;
        // The check runs one way: a listed function must have a row, but a row whose function is
        // not in this list passes unnoticed.
        EXPECT_TRUE(rows.count(e.name)) << e.name << " has no row";
    }
}

// What the implementations saw.
struct Seen {
    std::vector<std::string> calls;
    // "unset" is a marker no test passes as a name, so it can be told apart from a null name that
    // was really handed over.
    const char* application = "unset";
    int transactionsInside = -1;
    int environment = 0;
};
// Registered implementations are plain function pointers and cannot carry state of their own, so
// what they see has to go into a global. SetUp replaces it with a new Seen.
Seen gSeen;

// Counts the transactions open at this moment. opened() in the fixture counts those started since
// the last simulator reset, so a call that opens and closes one gives opened 1 and active 0.
int active() {
    return KvMeService::service()->transactionMgr()->numActiveTransactions();
}
void saw(const char* what, const char* application = "unset") {
    gSeen.calls.push_back(what);
    gSeen.application = application;
    gSeen.transactionsInside = active();
}

// Registered to prove that it is not called: if the module did ask it, "design mode" would appear
// in gSeen.calls and the comparisons on that list would fail.
Zel::Status designMode(Zel::DesignEnvironmentType& environment, Zel::DesignModeType& mode,
                       char* application) {
    saw("design mode", application);
    environment = static_cast<Zel::DesignEnvironmentType>(gSeen.environment);
    mode = static_cast<Zel::DesignModeType>(0);
    return Zel::eOk;
}
// Leaves the output key alone and reports success, so the caller has nothing to delete afterwards.
// The record in gSeen is what the test looks at.
Zel::Status createCompDef(ZelCompDefKey*&, ZelBodyKey*, char*, char* application) {
    saw("create", application);
    return Zel::eOk;
}
Zel::Status addComp(ZelCompKey*&, ZelCompDefKey*, ZelCompDefKey*, const KvGeMatrix3d&) {
    saw("add");
    return Zel::eOk;
}

// The application manager started as the module starts it, no transaction open.
struct Families : testing::Test {
    void SetUp() override {
        korvsim::reset();
        kvmesim::reset();
        ZelAppMgr::initialize();
        // The record is shared by the tests in this file, so it starts over here; otherwise calls
        // seen in an earlier test would still be listed.
        gSeen = Seen{};
    }
    void TearDown() override {
        ZelAppMgr::destroy();
        kvmesim::reset();
    }
    // getAppId registers a name it does not know yet, so calling this helper is also how a test
    // makes an application known. Before that, a public function that needs the name answers
    // eBadArgument.
    static long app(const char* name) {
        long id = -1;
        EXPECT_EQ(ZelAppMgr::getAppId(name, id), Zel::eOk);
        return id;
    }
    // A running total since kvmesim::reset(), not the number open now. Tests reset just before the
    // calls they want to count.
    static int opened() { return kvmesim::transactionsOpened(); }
};

TEST_F(Families, NullFirstHandleIsRefusedBeforeTheTransaction) {
    struct Case {
        const char* what;
        // A plain function pointer lets calls with quite different signatures share one table; the
        // lambdas convert to it because they capture nothing.
        Zel::Status (*call)();
    };
    const Case cases[] = {
        {"feature key",
         [] {
             Zel::FeatType type{};
             return zelGetFeatType(nullptr, type);
         }},
        {"descriptor",
         [] {
             ZelValue diameter, depth;
             KvGeVector3d direction;
             return zelGetHoleData(nullptr, diameter, depth, direction);
         }},
        {"informer", [] { return zelDeleteInformer(nullptr); }},
        {"setter", [] { return zelSetChamferDist1(nullptr, ZelValue(1.0)); }},
        {"component key",
         [] {
             char* name = nullptr;
             return zelGetCompName(nullptr, name);
         }},
        {"constraint key",
         [] {
             char* expr = nullptr;
             return zelGetConstrExpr(nullptr, expr);
         }},
        {"second argument",
         [] {
             // The first parameter is the output, so the handle under test is the second one. This
             // function also passes the design mode gate, which makes it show that the null check
             // comes before the gate.
             ZelCompKey* comp = nullptr;
             return zelAddCompToCompDef(comp, nullptr, nullptr, KvGeMatrix3d());
         }},
        {"parameter key",
         [] {
             double value = 0;
             return zelGetParamValue(nullptr, value);
         }},
        {"sketch key", [] { return zelRegenSketch(nullptr); }},
        {"containing component",
         [] {
             ZelCompKey* comp = nullptr;
             return zelGetContainingComp(nullptr, comp);
         }},
        {"required name",
         [] {
             // Here the required argument is a text, not a key: a null name to look up is refused
             // just like a null handle.
             ZelParamKey* param = nullptr;
             return zelGetParamFromName(nullptr, param, nullptr, nullptr);
         }},
        {"required file",
         [] {
             ZelCompDefKey* def = nullptr;
             return zelCreateCompDefFromFile(def, nullptr, nullptr, nullptr);
         }},
        {"geometry key of a fixed application",
         [] {
             // This function takes its application from a fixed name and not from the key, yet a
             // null key is still refused.
             int count = 0;
             ZelFeatKey** feats = nullptr;
             return zelGetFeatsFromGeom(nullptr, count, feats);
         }},
    };
    // An unregistered application also gives eBadArgument. Registering both names first makes sure
    // that the status seen below comes from the null argument.
    app("Fathom");
    app("Fathom_Assemblies");
    ASSERT_EQ(registerImp_zelGetDesignMode(&designMode, app("Fathom_Assemblies")), Zel::eOk);
    for (const Case& c : cases) {
        // Clears the transaction count so that each case is judged alone. The registrations made
        // above live in the application manager and survive this reset.
        kvmesim::reset();
        EXPECT_EQ(c.call(), Zel::eBadArgument) << c.what;
        // Zero also rules out the design mode query, which opens a transaction of its own.
        EXPECT_EQ(opened(), 0) << c.what;
    }
    EXPECT_TRUE(gSeen.calls.empty()) << "nothing asked, the design mode included";
}

TEST_F(Families, DesignModeGateRefusesBeforeTheTransaction) {
    const long assemblies = app("Fathom_Assemblies");
    ASSERT_EQ(registerImp_zelCreateCompDef(&createCompDef, assemblies), Zel::eOk);
    ASSERT_EQ(registerImp_zelAddCompToCompDef(&addComp, assemblies), Zel::eOk);
    // The design mode is the module's own answer: what is registered for it is never asked.
    ASSERT_EQ(registerImp_zelGetDesignMode(&designMode, assemblies), Zel::eOk);
    ZelCompDefKey def;
    // The two gated calls find their application in different ways: zelAddCompToCompDef through
    // the id in this key, zelCreateCompDef through its null name, which leads to the same assembly
    // application.
    def.setAppId(assemblies);
    struct Case {
        int environment;
        Zel::Status expected;
    };
    // Environments 0 and 4 let both calls through; 1, 2, 3 and 5 refuse them. A change to the gate
    // has to be matched in this table.
    const Case cases[] = {{0, Zel::eOk},         {1, Zel::eNotAllowed}, {2, Zel::eNotAllowed},
                          {3, Zel::eNotAllowed}, {4, Zel::eOk},         {5, Zel::eNotAllowed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        kvmesim::reset();
        kvmesim::setModelState(c.environment);
        // Must be renewed for each environment, or the "create" and "add" recorded for environment
        // 0 would make the refused cases look as if they had run.
        gSeen = Seen{};
        ZelCompDefKey* made = nullptr;
        EXPECT_EQ(zelCreateCompDef(made, nullptr, nullptr, nullptr), c.expected);
        ZelCompKey* comp = nullptr;
        EXPECT_EQ(zelAddCompToCompDef(comp, &def, nullptr, KvGeMatrix3d()), c.expected);
        if (c.expected == Zel::eOk) {
            // The exact list matters: a "design mode" entry would show that the registered
            // implementation was asked instead of the module's own answer.
            EXPECT_EQ(gSeen.calls, (std::vector<std::string>{"create", "add"}));
            // Two calls, and for each one transaction for the design mode and one for the call
            // itself: 2 x 2 = 4.
            EXPECT_EQ(opened(), 4) << "the design mode's own brackets and the calls'";
        } else {
            EXPECT_TRUE(gSeen.calls.empty());
            // Only the two design mode queries are left: each call stops at the gate before
            // opening its own transaction.
            EXPECT_EQ(opened(), 2) << "the refused calls open none of their own";
        }
    }
}

TEST_F(Families, NamedFunctionsHandTheirDefaultTheNull) {
    // A static local can be used inside a lambda without capturing it, which keeps the lambdas
    // convertible to the function pointers the twins expect.
    static const char* sApplication = "unset";
    const long fathom = app("Fathom");
    const long velvane = app("Velvane");
    const long assemblies = app("Fathom_Assemblies");
    ASSERT_EQ(registerImp_zelCreateFeatDescrip(
                  [](Zel::FeatType, ZelFeatDescrip*&, char* application) {
                      sApplication = application;
                      return Zel::eOk;
                  },
                  fathom),
              Zel::eOk);
    ASSERT_EQ(
        registerImp_zelCreateSurfFromGeom(
            [](ZelSurfKey*&, const KvGeSurface*, int, const KvGeCurveBoundary*, char* application) {
                sApplication = application;
                return Zel::eOk;
            },
            velvane),
        Zel::eOk);
    ASSERT_EQ(
        registerImp_zelMapToDisplayStructure(
            [](const KvDbFullSubentPath& path, KvDbFullSubentPath& mapped, char* application) {
                sApplication = application;
                mapped = path;
                return Zel::eOk;
            },
            assemblies),
        Zel::eOk);
    // Succeeds just for a null key, so the eOk expected further down proves two things: the call
    // reached this implementation, and the key arrived as null.
    ASSERT_EQ(
        registerImp_zelGetConstrGeomDescrip([](ZelGeomKey* key, ZelConstrGeomDescrip*&, int, int,
                                               char*) { return key ? Zel::eFailure : Zel::eOk; },
                                            fathom),
        Zel::eOk);

    ZelFeatDescrip* descrip = nullptr;
    EXPECT_EQ(zelCreateFeatDescrip(Zel::FeatType{}, descrip, nullptr), Zel::eOk);
    // The null name picks the implementation registered for Fathom but is handed on as null; the
    // default's name is not filled in.
    EXPECT_EQ(sApplication, nullptr);
    ZelSurfKey* surface = nullptr;
    // Set back to the marker, because the previous call already left a null here and the next
    // check would pass without the implementation being called.
    sApplication = "unset";
    EXPECT_EQ(zelCreateSurfFromGeom(surface, nullptr, 0, nullptr, nullptr), Zel::eOk);
    // The surface call with no name reaches the Velvane implementation, so the default application
    // differs from function to function.
    EXPECT_EQ(sApplication, nullptr);
    // The holder protocol's mapping names its application; a null name finds it as well.
    KvDbFullSubentPath path(KvDbObjectId(), KvDbSubentId(KvDb::kFaceSubentType, 4));
    KvDbFullSubentPath mapped;
    char assembliesName[] = "Fathom_Assemblies";
    EXPECT_EQ(zelMapToDisplayStructure(path, mapped, assembliesName), Zel::eOk);
    // Compares addresses, not text: the implementation receives the very buffer the caller passed.
    EXPECT_EQ(sApplication, assembliesName);
    EXPECT_EQ(mapped, path);
    EXPECT_EQ(zelMapToDisplayStructure(path, mapped, nullptr), Zel::eOk);
    EXPECT_EQ(sApplication, nullptr);
    // The default application is known but has nothing registered for this function, which gives
    // eNoImplementation. An unknown name gives eBadArgument instead.
    EXPECT_EQ(zelMapToStableStructure(path, mapped, nullptr), Zel::eNoImplementation);
    // Only the name chooses: a null geometry key is routed all the same.
    ZelConstrGeomDescrip* geom = nullptr;
    EXPECT_EQ(zelGetConstrGeomDescrip(nullptr, geom, 0, 0, nullptr), Zel::eOk);
    // An unknown name is refused.
    char nobody[] = "Nobody";
    EXPECT_EQ(zelCreateFeatDescrip(Zel::FeatType{}, descrip, nobody), Zel::eBadArgument);
}

TEST_F(Families, CreateParamChoosesNameThenPartThenFathom) {
    static std::vector<std::string> sSeen;
    const long fathom = app("Fathom");
    const long velvane = app("Velvane");
    // Known to the manager but given no implementation, so the case that names it can show that
    // the choice does not move on to the part or to Fathom.
    app("Sample");
    sSeen.clear();
    ASSERT_EQ(registerImp_zelCreateParam(
                  [](ZelParamKey*&, const char*, const char*, const char*, const ZelPartKey*,
                     char* application) {
                      // Each record joins the implementation that ran with the name it was given,
                      // as in "Velvane:Fathom". The two can differ, and the null test is needed
                      // because a std::string cannot be built from a null pointer.
                      sSeen.push_back(std::string("Fathom:") +
                                      (application ? application : "null"));
                      return Zel::eOk;
                  },
                  fathom),
              Zel::eOk);
    ASSERT_EQ(registerImp_zelCreateParam(
                  [](ZelParamKey*&, const char*, const char*, const char*, const ZelPartKey*,
                     char* application) {
                      sSeen.push_back(std::string("Velvane:") +
                                      (application ? application : "null"));
                      return Zel::eOk;
                  },
                  velvane),
              Zel::eOk);
    ZelPartKey velvanePart;
    velvanePart.setAppId(velvane);
    // Has no application id set. Passing it is not the same as passing no part: it ends in
    // eNoImplementation and does not fall back to Fathom.
    ZelPartKey unbound;
    char fathomName[] = "Fathom";
    char sample[] = "Sample";
    char nobody[] = "Nobody";
    struct Case {
        const char* what;
        char* application;
        const ZelPartKey* part;
        Zel::Status expected;
        const char* seen;
    };
    // A name wins over the part. Without a name the part's application runs, yet it is told
    // "Fathom": with velvanePart the record reads "Velvane:Fathom". With neither, Fathom runs and
    // is given its own name.
    const Case cases[] = {
        {"name over part", fathomName, &velvanePart, Zel::eOk, "Fathom:Fathom"},
        {"part without a name", nullptr, &velvanePart, Zel::eOk, "Velvane:Fathom"},
        {"neither", nullptr, nullptr, Zel::eOk, "Fathom:Fathom"},
        {"name without implementation", sample, &velvanePart, Zel::eNoImplementation, nullptr},
        {"unbound part", nullptr, &unbound, Zel::eNoImplementation, nullptr},
        {"unknown name", nobody, nullptr, Zel::eBadArgument, nullptr},
    };
    for (const Case& c : cases) {
        sSeen.clear();
        kvmesim::reset();
        ZelParamKey* param = nullptr;
        EXPECT_EQ(zelCreateParam(param, "Depth", "10", "", c.part, c.application), c.expected)
            << c.what;
        // A null seen stands for no call at all, so it is compared with an empty list rather than
        // with a list holding an empty text.
        EXPECT_EQ(sSeen, c.seen ? std::vector<std::string>{c.seen} : std::vector<std::string>{})
            << c.what;
        // Unlike the null handle checks, a refusal here comes after the transaction was opened:
        // even the unknown name counts 1, and active() at 0 shows that it was closed again.
        EXPECT_EQ(opened(), 1) << c.what << ": opened before the choice, closed on every way out";
        EXPECT_EQ(active(), 0) << c.what;
    }
}

TEST_F(Families, FixedApplicationsMustBeRegistered) {
    // The key has no application id, so the application these calls look for cannot come from it.
    ZelLineKey line;
    ZelPartKey* part = nullptr;
    EXPECT_EQ(zelGetContainingPart(&line, part), Zel::eBadArgument);
    EXPECT_EQ(opened(), 0) << "\"Fathom\" is looked up before the transaction";
    int count = 0;
    EXPECT_EQ(zelGetNumDwVws(count), Zel::eBadArgument);
    app("Fathom");
    app("Tiru_Works");
    kvmesim::reset();
    // With the names registered the same calls get one step further: the application is found and
    // the answer changes from eBadArgument to eNoImplementation.
    EXPECT_EQ(zelGetContainingPart(&line, part), Zel::eNoImplementation);
    EXPECT_EQ(zelGetNumDwVws(count), Zel::eNoImplementation);
    // One transaction for each of the two calls, opened even though no implementation was there to
    // run.
    EXPECT_EQ(opened(), 2);
}

TEST_F(Families, OutputsSetToNullOnceTheApplicationIsChosen) {
    const long assemblies = app("Fathom_Assemblies");
    const long fathom = app("Fathom");
    // A live object serves as the old value, so the output starts as a valid non-null pointer and
    // the change to null can be seen. A caller that ignores the status then cannot mistake it for
    // a result.
    ZelCompDefKey stale;
    ZelCompDefKey* def = &stale;
    EXPECT_EQ(zelGetMasterCompDef(def, nullptr), Zel::eNoImplementation);
    EXPECT_EQ(def, nullptr);
    def = &stale;
    EXPECT_EQ(zelGetActiveCompDef(def, nullptr), Zel::eNoImplementation);
    EXPECT_EQ(def, nullptr);
    ZelCompKey staleComp;
    ZelCompKey* leaf = &staleComp;
    EXPECT_EQ(zelGetActiveLeafNode(leaf, nullptr), Zel::eNoImplementation);
    EXPECT_EQ(leaf, nullptr);
    ZelParamKey* staleParams[1] = {nullptr};
    ZelParamKey** params = staleParams;
    int count = 7;
    EXPECT_EQ(zelGetGlobalParams(count, params, nullptr), Zel::eNoImplementation);
    // Only the array pointer is checked; the test makes no statement about what becomes of count.
    EXPECT_EQ(params, nullptr);
    // An unknown name is refused first: the output stays.
    ZelParamKey staleParam;
    ZelParamKey* param = &staleParam;
    char nobody[] = "Nobody";
    char depth[] = "Depth";
    // The same function shows both sides: with an unknown name the output is untouched, while the
    // null name below finds its application and the output is cleared before the missing
    // implementation is reported.
    EXPECT_EQ(zelGetParamFromName(depth, param, nullptr, nobody), Zel::eBadArgument);
    EXPECT_EQ(param, &staleParam);
    EXPECT_EQ(zelGetParamFromName(depth, param, nullptr, nullptr), Zel::eNoImplementation);
    EXPECT_EQ(param, nullptr);
    // An implementation sees the null and may answer.
    ASSERT_EQ(
        registerImp_zelGetMasterCompDef(
            [](ZelCompDefKey*& out, char*) { return out == nullptr ? Zel::eOk : Zel::eFailure; },
            assemblies),
        Zel::eOk);
    def = &stale;
    EXPECT_EQ(zelGetMasterCompDef(def, nullptr), Zel::eOk);

    // A failed expression query leaves no text behind; a good one keeps it.
    static char sText[] = "d1 * 2";
    ASSERT_EQ(registerImp_zelGetConstrExpr(
                  [](ZelConstrKey* key, char*& expr) {
                      // The text is set before the status is decided, so the failing case returns
                      // with a non-null expr and the module has to clear it.
                      expr = sText;
                      return key->imp() ? Zel::eOk : Zel::eFailure;
                  },
                  fathom),
              Zel::eOk);
    ZelSketchConstrKey constraint;
    constraint.setAppId(fathom);
    char* expr = nullptr;
    // The key holds no imp yet, so the implementation sets the text and fails; the null expected
    // next is the module's doing.
    EXPECT_EQ(zelGetConstrExpr(&constraint, expr), Zel::eFailure);
    EXPECT_EQ(expr, nullptr);
    KvRxObject imp;
    constraint.setImp(&imp);
    EXPECT_EQ(zelGetConstrExpr(&constraint, expr), Zel::eOk);
    EXPECT_EQ(expr, sText);
    ZelSketchConstrKey other;
    other.setAppId(assemblies);
    // Starts with a text in place to show that a missing implementation clears it too, not just a
    // failing one.
    expr = sText;
    EXPECT_EQ(zelGetConstrExpr(&other, expr), Zel::eNoImplementation);
    EXPECT_EQ(expr, nullptr);
    // imp was declared after the key and is therefore destroyed first. Taking it out here keeps
    // the key from holding a pointer to a dead object.
    constraint.setImp(nullptr);
}

// The containing component's own answer: the key's path, then the component at that path.
struct Containing {
    // The face index 9 makes this path recognisable, so compFromPath can tell it from a default or
    // altered one.
    KvDbFullSubentPath path{KvDbObjectId(), KvDbSubentId(KvDb::kFaceSubentType, 9)};
    Zel::Status pathStatus = Zel::eOk;
    // Separate from pathStatus so that a test can combine them freely, for instance a non-ok
    // status with a path, or the same status without one.
    bool givePath = true;
    std::vector<std::string> calls;
    const char* application = "unset";
};
Containing gContaining;

Zel::Status declineComp(ZelObjectKey*, ZelCompKey*&) {
    gContaining.calls.push_back("declined");
    // eNotHandled is the answer that lets the module go on to the path; an ordinary failure would
    // end the search.
    return Zel::eNotHandled;
}
Zel::Status subentPath(ZelObjectKey*, KvDbFullSubentPath*& path, int&) {
    gContaining.calls.push_back("path");
    if (gContaining.givePath)
        path = new KvDbFullSubentPath[1]{gContaining.path};
    return gContaining.pathStatus;
}
Zel::Status compFromPath(const KvDbFullSubentPath& path, Zel::KeyType& type, ZelObjectKey*& key,
                         char* application) {
    // The comparison is recorded as text, so one look at the call list shows both the order of the
    // calls and whether the path arrived unchanged.
    gContaining.calls.push_back(path == gContaining.path ? "comp at the path" : "comp elsewhere");
    gContaining.application = application;
    type = Zel::kCompKey;
    // The new key passes through the module to the test, which deletes it.
    key = new ZelCompKey;
    return Zel::eOk;
}

TEST_F(Families, ContainingCompFallsBackToThePathsComponent) {
    // The module's classes tell geometry keys from the others.
    korvsim::fullReset();
    kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
    ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi"));
    const long fathom = app("Fathom");
    const long assemblies = app("Fathom_Assemblies");
    gContaining = Containing{};
    KvRxObject imp;
    ZelFeatKey feat;
    feat.setAppId(fathom);
    ZelCompKey* comp = nullptr;
    // Without an imp the call stops at once with eNullImp. The imp is set next so that the later
    // checks reach the routing.
    EXPECT_EQ(zelGetContainingComp(&feat, comp), Zel::eNullImp);
    feat.setImp(&imp);
    // No implementation and no path query: the path query's 2002.
    EXPECT_EQ(zelGetContainingComp(&feat, comp), Zel::eNoImplementation);

    ASSERT_EQ(registerImp_zelGetContainingComp(&declineComp, fathom), Zel::eOk);
    ASSERT_EQ(registerImp_zelGetSubentPath(&subentPath, fathom), Zel::eOk);
    // Two applications take part: Fathom owns the feature and gives its path, the assembly
    // application turns that path into a component.
    ASSERT_EQ(registerImp_zelGetCompKeyFromPath(&compFromPath, assemblies), Zel::eOk);
    struct Case {
        const char* what;
        Zel::Status pathStatus;
        bool givePath;
        Zel::Status expected;
        std::vector<std::string> calls;
    };
    // Status 1013 is judged by whether a path came with it: with a path the search goes on and
    // succeeds, without one 1013 itself is returned. For eFailure the path is ignored and the
    // assembly application is not asked.
    const Case cases[] = {
        {"path found", Zel::eOk, true, Zel::eOk, {"declined", "path", "comp at the path"}},
        {"no subentity counts as found",
         static_cast<Zel::Status>(1013),
         true,
         Zel::eOk,
         {"declined", "path", "comp at the path"}},
        {"no path: the query's status",
         static_cast<Zel::Status>(1013),
         false,
         static_cast<Zel::Status>(1013),
         {"declined", "path"}},
        {"query failed", Zel::eFailure, true, Zel::eFailure, {"declined", "path"}},
    };
    for (const Case& c : cases) {
        gContaining.calls.clear();
        gContaining.pathStatus = c.pathStatus;
        gContaining.givePath = c.givePath;
        gContaining.application = "unset";
        // Cleared because the pointer from the round before was deleted; without this, a failed
        // case would compare against the dangling value.
        comp = nullptr;
        EXPECT_EQ(zelGetContainingComp(&feat, comp), c.expected) << c.what;
        EXPECT_EQ(gContaining.calls, c.calls) << c.what;
        EXPECT_EQ(comp != nullptr, c.expected == Zel::eOk) << c.what;
        if (c.expected == Zel::eOk) {
            // The assembly application is given its name in full here, whereas the functions
            // called with a null name pass the null on.
            EXPECT_STREQ(gContaining.application, "Fathom_Assemblies") << c.what;
        }
        delete comp;
    }
    // A geometry key holding no engine reference has no path of its own: the owner's answer
    // stands.
    ZelLineKey line;
    line.setAppId(fathom);
    line.setImp(&imp);
    gContaining.calls.clear();
    // The list holds "declined" alone, so the path implementation registered for Fathom is skipped
    // for geometry keys, although it would have given a path.
    EXPECT_EQ(zelGetContainingComp(&line, comp), Zel::eNotHandled);
    EXPECT_EQ(gContaining.calls, std::vector<std::string>{"declined"});
    // Both keys point to the local imp, so they let go of it before the reset and before they
    // leave scope.
    line.setImp(nullptr);
    feat.setImp(nullptr);
    korvsim::fullReset();
}

// A geometry key's containing component comes from the path of its engine reference: the
// double's resolver answers the entity query as the test sets it.
class ContainingCompOfGeometry : public zel_front_double::EngineFront {
protected:
    void SetUp() override {
        // Has to come first: it resets the simulators and starts the application manager, so
        // entities or registrations made before it would be lost.
        EngineFront::SetUp();
        gContaining = Containing{};
        ASSERT_EQ(ZelAppMgr::getAppId("Fathom", mFathom), Zel::eOk);
        ASSERT_EQ(ZelAppMgr::getAppId("Fathom_Assemblies", mAssemblies), Zel::eOk);
        ASSERT_EQ(registerImp_zelGetCompKeyFromPath(&compInBlock, mAssemblies), Zel::eOk);
        // Never asked: a geometry key's path is its reference's.
        ASSERT_EQ(registerImp_zelGetSubentPath(&subentPath, mFathom), Zel::eOk);
        // The line sits inside the block DETAIL and the insert refers to that block, so the full
        // path to the line is the pair {mInsert, mLine}.
        mLine = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "DETAIL");
        mInsert = korvsim::makeBlockReference("DETAIL", {5, 0, 0});
    }
    // The assembly application: a path through a block reference lies in the component of the
    // outermost one; the paths it was asked for are kept.
    static Zel::Status compInBlock(const KvDbFullSubentPath& path, Zel::KeyType& type,
                                   ZelObjectKey*& key, char* application) {
        gAsked.push_back(path);
        gContaining.application = application;
        // A path of two ids, {mInsert, mLine}, gets a component; {mLine} alone has length 1 and
        // fails. The path is recorded before this test, so refused ones are listed as well.
        if (path.objectIds().length() < 2)
            return Zel::eFailure;
        type = Zel::kCompKey;
        key = new ZelCompKey;
        return Zel::eOk;
    }
    // The whole entity along the ids, outermost first.
    static KvDbFullSubentPath wholeAlong(std::initializer_list<KvDbObjectId> along) {
        KvDbObjectIdArray ids;
        for (const KvDbObjectId& id : along)
            ids.append(id);
        // The default subentity id names no face or edge, which makes the path mean the entity as
        // a whole.
        return KvDbFullSubentPath(ids, KvDbSubentId());
    }
    // Static because compInBlock is registered as a plain function. It outlives the single test,
    // so each case clears it first.
    static std::vector<KvDbFullSubentPath> gAsked;
    long mFathom = -1, mAssemblies = -1;
    KvDbObjectId mLine, mInsert;
};
std::vector<KvDbFullSubentPath> ContainingCompOfGeometry::gAsked;

TEST_F(ContainingCompOfGeometry, TheReferencesPathGivesTheComponent) {
    const KvDbFullSubentPath inBlock = wholeAlong({mInsert, mLine});
    const KvDbFullSubentPath inModel = wholeAlong({mLine});
    struct Case {
        const char* what;
        std::vector<KvDbFullSubentPath> paths;
        KvMe::Status status;
        KvMe::Status answer;
        Zel::Status expected;
        std::vector<KvDbFullSubentPath> asked;
    };
    // A path outweighs the query's answer: eNoEndPoints with {inBlock} still gives a component.
    // The same answer without a path is returned as the result, cast to Zel::Status. In the erased
    // case the status fails first, so the double does not even hand out the path it holds.
    const Case cases[] = {
        {"in a block reference", {inBlock}, KvMe::eOk, KvMe::eNoEndPoints, Zel::eOk, {inBlock}},
        {"in model space", {inModel}, KvMe::eOk, KvMe::eOk, Zel::eFailure, {inModel}},
        {"no path: the query's own answer",
         {},
         KvMe::eOk,
         KvMe::eNoEndPoints,
         static_cast<Zel::Status>(KvMe::eNoEndPoints),
         {}},
        {"target erased",
         {inBlock},
         KvMe::eTargetDeleted,
         KvMe::eOk,
         static_cast<Zel::Status>(KvMe::eTargetDeleted),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* res = new zel_front_double::ZelFrontDoubleRes;
        res->entity = mLine;
        res->paths = c.paths;
        res->direct = 1;
        res->status = c.status;
        res->answer = c.answer;
        // From here the drawing holds the resolver, and the test goes on with its id alone.
        ASSERT_EQ(res->addToDatabase(0), res);
        // The reference belongs to the key, and the key to this round of the loop, so both are
        // gone before the next resolver is made.
        auto key = keyOn<ZelLineKey>(bound<KvRfLine>(res->objectId()));
        gAsked.clear();
        gContaining.calls.clear();
        ZelCompKey* comp = nullptr;
        EXPECT_EQ(zelGetContainingComp(key.get(), comp), c.expected);
        EXPECT_EQ(comp != nullptr, c.expected == Zel::eOk);
        delete comp;
        // Comparing the whole list shows that the path was asked for once and unchanged, or not at
        // all where the list is empty.
        EXPECT_EQ(gAsked, c.asked);
        if (!c.asked.empty()) {
            EXPECT_STREQ(gContaining.application, "Fathom_Assemblies");
        }
    }
}

TEST_F(ContainingCompOfGeometry, TheOwnersAnswerComesFirst) {
    const KvDbFullSubentPath inBlock = wholeAlong({mInsert, mLine});
    auto* res = new zel_front_double::ZelFrontDoubleRes;
    res->entity = mLine;
    res->paths = {inBlock};
    ASSERT_EQ(res->addToDatabase(0), res);
    auto key = keyOn<ZelLineKey>(bound<KvRfLine>(res->objectId()));
    // keyOn gave the key the module's own id. Changing it to Fathom makes Fathom the owner whose
    // implementation is asked before the path is tried.
    key->setAppId(mFathom);
    struct Case {
        const char* what;
        Zel::Status (*owner)(ZelObjectKey*, ZelCompKey*&);
        Zel::Status expected;
        size_t asked;
    };
    // Only the two statuses for "not handled" and "not implemented" lead on to the path, shown by
    // asked being 1. Success and failure are both final answers.
    const Case cases[] = {
        {"declined with 2003", &declineComp, Zel::eOk, 1},
        {"not implemented, 2002",
         [](ZelObjectKey*, ZelCompKey*&) { return Zel::eNoImplementation; }, Zel::eOk, 1},
        {"answered", [](ZelObjectKey*, ZelCompKey*&) { return Zel::eOk; }, Zel::eOk, 0},
        {"failed", [](ZelObjectKey*, ZelCompKey*&) { return Zel::eFailure; }, Zel::eFailure, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Registering again under the same id replaces the owner's implementation from the round
        // before.
        ASSERT_EQ(registerImp_zelGetContainingComp(c.owner, mFathom), Zel::eOk);
        gAsked.clear();
        gContaining.calls.clear();
        ZelCompKey* comp = nullptr;
        EXPECT_EQ(zelGetContainingComp(key.get(), comp), c.expected);
        EXPECT_EQ(std::count(gContaining.calls.begin(), gContaining.calls.end(), "path"), 0)
            << "the owner's path query is not the reference's";
        EXPECT_EQ(gAsked.size(), c.asked);
        // The "answered" owner reports success without setting a key, and the module passes that
        // on as it is: eOk with a null component. A key appears only when the path was used.
        EXPECT_EQ(comp != nullptr, c.asked == 1);
        delete comp;
    }
    // The module's key again, deleted with its reference.
    key->setAppId(ZelUtil::OrvoApiId);
}

// The same through the reference server: real line references made from paths.
class ContainingCompThroughTheServer : public testing::Test {
protected:
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        std::string why;
        // Loading the module also starts the application manager, which this fixture does not do
        // itself, so the application ids and registrations have to follow. The server comes after
        // it.
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi", &why)) << why;
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("grefkorv", &why)) << why;
        long assemblies = -1;
        ASSERT_EQ(ZelAppMgr::getAppId("Fathom_Assemblies", assemblies), Zel::eOk);
        ASSERT_EQ(registerImp_zelGetCompKeyFromPath(&compInBlock, assemblies), Zel::eOk);
        gAsked.clear();
        mLine = korvsim::makeLine({0, 0, 0}, {1, 0, 0}, "DETAIL");
        mInsert = korvsim::makeBlockReference("DETAIL", {5, 0, 0});
        // Made without a block name, so this line lies in model space and its path has one id.
        mLoose = korvsim::makeLine({0, 3, 0}, {1, 3, 0});
    }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        // The drawing goes first: its resolvers are the server's objects.
        korvsim::reset();
        korvsim::fullReset();
        kvmesim::reset();
    }
    static Zel::Status compInBlock(const KvDbFullSubentPath& path, Zel::KeyType& type,
                                   ZelObjectKey*& key, char*) {
        // Keeps just the ids, so the test below compares them one by one, outermost first.
        gAsked.push_back(path.objectIds());
        if (path.objectIds().length() < 2)
            return Zel::eFailure;
        type = Zel::kCompKey;
        key = new ZelCompKey;
        return Zel::eOk;
    }
    // A line key of the module on the line along the ids, outermost first.
    static std::unique_ptr<ZelObjectKey> lineKey(std::initializer_list<KvDbObjectId> along) {
        KvDbObjectIdArray ids;
        for (const KvDbObjectId& id : along)
            ids.append(id);
        ZelObjectKey* key = nullptr;
        EXPECT_EQ(zelGetKeyFromPath(KvDbFullSubentPath(ids, KvDbSubentId()), Zel::kLineKey, key, 1,
                                    nullptr),
                  Zel::eOk);
        // If the call failed, key is still null and the result is empty; the test checks for that
        // before using it.
        return std::unique_ptr<ZelObjectKey>(key);
    }
    static std::vector<KvDbObjectIdArray> gAsked;
    KvDbObjectId mLine, mInsert, mLoose;
};
std::vector<KvDbObjectIdArray> ContainingCompThroughTheServer::gAsked;

TEST_F(ContainingCompThroughTheServer, ALineInABlockReferenceLiesInItsComponent) {
    std::unique_ptr<ZelObjectKey> inBlock = lineKey({mInsert, mLine});
    std::unique_ptr<ZelObjectKey> loose = lineKey({mLoose});
    ASSERT_TRUE(inBlock && loose);
    ASSERT_NE(ZelLineKey::cast(inBlock.get()), nullptr);

    ZelCompKey* comp = nullptr;
    EXPECT_EQ(zelGetContainingComp(inBlock.get(), comp), Zel::eOk);
    // Takes ownership of the new component key, so it is deleted even if a later ASSERT leaves the
    // test early.
    std::unique_ptr<ZelCompKey> found(comp);
    EXPECT_NE(found, nullptr);
    ASSERT_EQ(gAsked.size(), 1u);
    ASSERT_EQ(gAsked[0].length(), 2);
    EXPECT_EQ(gAsked[0][0], mInsert);
    EXPECT_EQ(gAsked[0][1], mLine);

    // In model space the path is the line's alone, and the assembly application's answer stands.
    comp = nullptr;
    EXPECT_EQ(zelGetContainingComp(loose.get(), comp), Zel::eFailure);
    EXPECT_EQ(comp, nullptr);
    ASSERT_EQ(gAsked.size(), 2u);
    ASSERT_EQ(gAsked[1].length(), 1);
    EXPECT_EQ(gAsked[1][0], mLoose);

    // Erased, the line has no path: the reference's failure, and nothing asked.
    KvDbEntity* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, mLine, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(line->erase(), Korv::eOk);
    // The line must be closed again before the query, which has to find it erased and not still
    // open for writing.
    line->close();
    EXPECT_EQ(zelGetContainingComp(inBlock.get(), comp),
              static_cast<Zel::Status>(KvMe::eTargetDeleted));
    EXPECT_EQ(comp, nullptr);
    // Still 2, from the two earlier queries: for the erased line the assembly application was not
    // asked, though inBlock had given a component before.
    EXPECT_EQ(gAsked.size(), 2u);

    EXPECT_EQ(zelGetContainingComp(nullptr, comp), Zel::eBadArgument);
}

} // namespace
