#include "korvsim.h"
#include "kvmesim.h"
#include "zel_rxtable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// Every runtime class the interface registers, as the interface defines it: class, parent, flag,
// whether it can be made, DXF name.
struct InterfaceClass {
    const char* name;
    const char* parent;
    int flag;
    bool made;
    const char* dxf;
};
const InterfaceClass kInterfaceClasses[] = {
    {"ZelInstAttClassRecord", "KvMeObject", 0, true, "ZELINSTATTCLASSRECORD"},
    {"ZelFeatDescrip", "KvRxObject", 1, true, nullptr},
    {"ZelBaseDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelHoleDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelDrilledHoleDescrip", "ZelHoleDescrip", 1, true, nullptr},
    {"ZelCBoreHoleDescrip", "ZelHoleDescrip", 1, true, nullptr},
    {"ZelCSinkHoleDescrip", "ZelHoleDescrip", 1, true, nullptr},
    {"ZelExtrusionDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelRevolveDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelChamferDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelFilletDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelUniFilletDescrip", "ZelFilletDescrip", 1, true, nullptr},
    {"ZelIndFilletDescrip", "ZelFilletDescrip", 1, true, nullptr},
    {"ZelFixedFilletDescrip", "ZelFilletDescrip", 1, true, nullptr},
    {"ZelCubicFilletDescrip", "ZelFilletDescrip", 1, true, nullptr},
    {"ZelLinearFilletDescrip", "ZelFilletDescrip", 1, true, nullptr},
    {"ZelSweepDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelParametricBoolDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelConstrGeomDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelWorkPointDescrip", "ZelConstrGeomDescrip", 1, true, nullptr},
    {"ZelWorkAxisDescrip", "ZelConstrGeomDescrip", 1, true, nullptr},
    {"ZelWorkPlaneDescrip", "ZelConstrGeomDescrip", 1, true, nullptr},
    {"ZelArrayDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelRecArrayDescrip", "ZelArrayDescrip", 1, true, nullptr},
    {"ZelPolarArrayDescrip", "ZelArrayDescrip", 1, true, nullptr},
    {"ZelSurfCutDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelShellDescrip", "ZelFeatDescrip", 1, true, nullptr},
    {"ZelInformer", "KvRxObject", 1, true, nullptr},
    {"ZelLocator", "ZelInformer", 1, true, nullptr},
    {"ZelAtomLocator", "ZelInformer", 1, true, nullptr},
    {"ZelConcentricLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelDistFromLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelAlignedLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelPerpendicLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelParallelLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelCollinearLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelTangentLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelHorizontalLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelVerticalLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelCoincidentLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelOnPlaneLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelAbsoluteLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelAngledLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelOffsetLoc", "ZelAtomLocator", 1, true, nullptr},
    {"ZelTerminator", "ZelInformer", 1, true, nullptr},
    {"ZelBlindTerm", "ZelTerminator", 1, true, nullptr},
    {"ZelThroughTerm", "ZelTerminator", 1, true, nullptr},
    {"ZelToPlaneTerm", "ZelTerminator", 1, true, nullptr},
    {"ZelToFaceTerm", "ZelTerminator", 1, true, nullptr},
    {"ZelFromToTerm", "ZelTerminator", 1, true, nullptr},
    {"ZelMidPlaneTerm", "ZelTerminator", 1, true, nullptr},
    {"ZelInsideTerm", "ZelTerminator", 1, true, nullptr},
    {"ZelOutsideTerm", "ZelTerminator", 1, true, nullptr},
    {"ZelObjectKey", "KvRxObject", 0, false, nullptr},
    {"ZelGeomKey", "ZelObjectKey", 0, false, nullptr},
    {"ZelCurveKey", "ZelGeomKey", 0, false, nullptr},
    {"ZelSurfKey", "ZelGeomKey", 0, false, nullptr},
    {"ZelBodyKey", "ZelObjectKey", 0, false, nullptr},
    {"ZelConstrKey", "ZelObjectKey", 0, false, nullptr},
    {"ZelXPick", "KvRxObject", 0, false, nullptr},
    {"ZelAttribute", "KvDbObject", 0, false, nullptr},
    {"ZelInstAtt", "ZelAttribute", 0, false, nullptr},
    {"ZelPointKey", "ZelGeomKey", 1, true, "ZELPOINT"},
    {"ZelVectorKey", "ZelGeomKey", 1, true, "ZELVECTOR"},
    {"ZelLineKey", "ZelCurveKey", 1, true, "ZELLINE"},
    {"ZelArcKey", "ZelCurveKey", 1, true, "ZELARC"},
    {"ZelEllipseKey", "ZelCurveKey", 1, true, "ZELELLIPSE"},
    {"ZelSplineCrvKey", "ZelCurveKey", 1, true, "ZELSPLINECRV"},
    {"ZelPolylineKey", "ZelCurveKey", 1, true, "ZELPOLYLINE"},
    {"ZelAuglineKey", "ZelCurveKey", 1, true, "ZELAUGLINE"},
    {"ZelPlaneKey", "ZelSurfKey", 1, true, "ZELPLANE"},
    {"ZelConeKey", "ZelSurfKey", 1, true, "ZELCONE"},
    {"ZelCylinderKey", "ZelSurfKey", 1, true, "ZELCYLINDER"},
    {"ZelSphereKey", "ZelSurfKey", 1, true, "ZELSPHERE"},
    {"ZelTorusKey", "ZelSurfKey", 1, true, "ZELTORUS"},
    {"ZelSplineSrfKey", "ZelSurfKey", 1, true, "ZELSPLINESRF"},
    {"ZelPartKey", "ZelBodyKey", 1, true, "ZELPART"},
    {"ZelSolidKey", "ZelBodyKey", 1, true, "ZELSOLID"},
    {"ZelCompConstrKey", "ZelConstrKey", 1, true, "ZELCOMPCONSTR"},
    {"ZelSketchConstrKey", "ZelConstrKey", 1, true, "ZELSKETCHCONSTR"},
    {"ZelSketchKey", "ZelObjectKey", 1, true, "ZELSKETCH"},
    {"ZelCompKey", "ZelObjectKey", 1, true, "ZELCOMP"},
    {"ZelCompDefKey", "ZelObjectKey", 1, true, "ZELCOMPDEF"},
    {"ZelFeatKey", "ZelObjectKey", 1, true, "ZELFEAT"},
    {"ZelParamKey", "ZelObjectKey", 1, true, "ZELPARAM"},
    {"ZelInstAttImp", "ZelInstAtt", 1, true, "ZELINSTATTIMP"},
    {"ZelDwVwKey", "ZelObjectKey", 1, true, "ZELDRAWINGVIEW"},
    {"ZelDwAnnotKey", "ZelObjectKey", 1, true, "ZELANNOTATION"},
    {"ZelMaster", "KvDbObject", 0, true, "ZELMASTER"},
};

// Classes of the interface whose code is not in the module yet: absent until they land, when
// they leave this list.
const std::set<std::string> kNotYetBuilt = {};

struct InterfaceClasses : testing::Test {
    void SetUp() override {
        korvsim::fullReset();
        kvmesim::reset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("orvoapi"));
    }
    void TearDown() override {
        korvsim::fullReset();
        kvmesim::reset();
    }
};

TEST_F(InterfaceClasses, AllEightyNineAreRegisteredAsDefined) {
    ASSERT_EQ(std::size(kInterfaceClasses), 89u);
    for (const InterfaceClass& c : kInterfaceClasses) {
        SCOPED_TRACE(c.name);
        KvRxClass* cls = kvrxFindClass(c.name);
        if (kNotYetBuilt.count(c.name)) {
            EXPECT_EQ(cls, nullptr) << "built now: take it off the list of classes not built";
            continue;
        }
        ASSERT_NE(cls, nullptr);
        ASSERT_NE(cls->myParent(), nullptr);
        EXPECT_STREQ(cls->myParent()->name(), c.parent);
        EXPECT_EQ(cls->flags(), c.flag);
        if (c.dxf) {
            EXPECT_STREQ(cls->dxfName(), c.dxf);
            EXPECT_STREQ(cls->appName(), "ZelServices");
        } else {
            EXPECT_EQ(cls->dxfName(), nullptr);
            EXPECT_EQ(cls->appName(), nullptr);
        }
        KvRxObject* made = cls->create();
        EXPECT_EQ(made != nullptr, c.made);
        if (made) {
            EXPECT_EQ(made->isA(), cls);
        }
        delete made;
    }
    for (const char* never : {"ZelReactor", "ZelReactor2", "ZelAttXProtocol"})
        EXPECT_EQ(kvrxFindClass(never), nullptr) << never;
}

TEST_F(InterfaceClasses, TheModuleRegistersNoOtherAndParentsComeFirst) {
    std::map<std::string, const InterfaceClass*> known;
    for (const InterfaceClass& c : kInterfaceClasses)
        known[c.name] = &c;
    std::set<std::string> seen;
    for (const auto& entry : kvmesim::classGroup("ZelServices")) {
        const std::string& name = entry.first;
        if (name.rfind("ZelTest", 0) == 0)
            continue; // the test program's own rows
        auto it = known.find(name);
        ASSERT_NE(it, known.end()) << name << " is no class of the interface";
        const std::string parent = it->second->parent;
        if (known.count(parent)) {
            EXPECT_TRUE(seen.count(parent)) << name << " comes before its parent " << parent;
        }
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
    }
    EXPECT_EQ(seen.size(), std::size(kInterfaceClasses) - kNotYetBuilt.size());
}

} // namespace
