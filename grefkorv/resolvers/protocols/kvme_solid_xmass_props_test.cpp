/*
 * Checks the mass-property protocol on simulated solids. A box with a hole is compared with values
 * worked out by hand, the form for several entities must leave its outputs alone, and a separate
 * case hides the solid library to see both queries fail. The cases open each entity for read and
 * close it themselves.
 */
#include "kvme_solid_xmass_props.h"

#include "korvsim.h"
#include "korvsim_solid.h"
#include "kvdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class SolidMassProps : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        // Set after the reset, so the solid library can be found in the build's binary directory.
        korvsim::setSearchPath({KV_BIN_DIR});
    }
    void TearDown() override {
        std::string why;
        // Reports an imbalance in the database ledger after each case, with the reason in why.
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    KvMeSolidXMassProps mProps;
};

// The 10 x 10 x 10 box less the hole of radius 2 along z through (5, 5), at density 2.
TEST_F(SolidMassProps, TheBoxWithAHoleHasItsClosedFormProperties) {
    KvDbObjectId id = korvsim::makeBoxWithHole();
    KvDbEntity* ent = nullptr;
    ASSERT_EQ(kvdbOpenObject(ent, id, KvDb::kForRead), Korv::eOk);
    const double pi = 3.14159265358979323846;
    // The hole is a cylinder of volume pi x 2 x 2 x 10 = 40 pi, about 125.66, which leaves a
    // volume of 874.34 and, at density 2, a mass of 1748.67.
    const double box = 1000.0, hole = 40.0 * pi;
    const double density = 2.0;
    // The library's moments are about the centroid: the box's less the hole's.
    const double boxMoment = box * (100.0 + 100.0) / 12.0;
    // A solid cylinder has V(3r² + h²)/12 across its axis and Vr²/2 along it: with r² = 4 and h =
    // 10, about 1172.86 and 251.33. No parallel-axis term is needed, as the hole passes through
    // the box's centre.
    const double holeX = hole * (3.0 * 4.0 + 100.0) / 12.0;
    const double holeZ = hole * 4.0 / 2.0;
    double mass = 0, volume = 0;
    KvGePoint3d centroid;
    KvGeMatrix3d inertia;
    KvGeVector3d axes[3];
    double moments[3] = {0, 0, 0}, radii[3] = {0, 0, 0};
    ASSERT_EQ(mProps.massProperties(ent, density, kPrincipalProperties, 0.01, mass, volume,
                                    centroid, inertia, axes, moments, radii),
              0);
    EXPECT_NEAR(volume, box - hole, 1e-6);
    EXPECT_NEAR(mass, density * (box - hole), 1e-6);
    EXPECT_LT(centroid.distanceTo({5, 5, 5}), 1e-7);
    EXPECT_NEAR(inertia(0, 0), density * (boxMoment - holeX), 1e-3);
    EXPECT_NEAR(inertia(1, 1), density * (boxMoment - holeX), 1e-3);
    EXPECT_NEAR(inertia(2, 2), density * (boxMoment - holeZ), 1e-3);
    // The principal moments are those moments, in some order.
    std::sort(moments, moments + 3);
    // The hole takes more from the x and y moments than from z, so after sorting the equal pair,
    // about 30987.6, comes before z, about 32830.7.
    EXPECT_NEAR(moments[0], density * (boxMoment - holeX), 1e-3);
    EXPECT_NEAR(moments[1], density * (boxMoment - holeX), 1e-3);
    EXPECT_NEAR(moments[2], density * (boxMoment - holeZ), 1e-3);
    for (double r : radii)
        EXPECT_GT(r, 0.0);

    KvDbExtents ext;
    ASSERT_EQ(mProps.bodyExtents(ent, ext), 0);
    EXPECT_LT(ext.minPoint().distanceTo({0, 0, 0}), 1e-6);
    EXPECT_LT(ext.maxPoint().distanceTo({10, 10, 10}), 1e-6);
    ent->close();
}

TEST_F(SolidMassProps, SeveralEntitiesAtOnceAreNotServed) {
    KvDbObjectId id = korvsim::makeBox({0, 0, 0}, 1, 2, 3);
    KvDbEntity* ent = nullptr;
    ASSERT_EQ(kvdbOpenObject(ent, id, KvDb::kForRead), Korv::eOk);
    const KvDbEntity* ents[] = {ent, ent};
    const double densities[] = {1, 1};
    // The outputs start at values no solid would give, so the checks after the call show that
    // nothing was written.
    double mass = -1, volume = -1;
    KvGePoint3d centroid(9, 9, 9);
    KvGeMatrix3d inertia;
    EXPECT_EQ(mProps.massProperties(ents, 2, densities, kVolumeAndMass, 0.01, mass, volume,
                                    centroid, inertia, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(mass, -1);
    EXPECT_EQ(volume, -1);
    EXPECT_EQ(centroid, KvGePoint3d(9, 9, 9));
    ent->close();
}

// Runs alone (each case is a process of its own): the library is hidden before it loads.
TEST(SolidMassPropsWithoutLibrary, PropertiesAndExtentsFail) {
    korvsim::reset();
    kvwin32sim::hideLibrary("grefsolid.dll");
    // Cleared so that the list read further down holds only loads attempted from here on.
    kvwin32sim::clearLibraryLoads();
    KvDbObjectId id = korvsim::makeBox({0, 0, 0}, 1, 2, 3);
    KvDbEntity* ent = nullptr;
    ASSERT_EQ(kvdbOpenObject(ent, id, KvDb::kForRead), Korv::eOk);
    KvMeSolidXMassProps props;
    double mass = 0, volume = 0;
    KvGePoint3d centroid;
    KvGeMatrix3d inertia;
    // This call comes before the skip test because it is what makes the library load; the status
    // is kept until then.
    const int st = props.massProperties(ent, 1.0, kVolumeAndMass, 0.01, mass, volume, centroid,
                                        inertia, nullptr, nullptr, nullptr);
    // No load attempt means the library was already in the process, so hiding it had no effect.
    // The entity is closed and the library made visible again before skipping.
    if (kvwin32sim::libraryLoads().empty()) {
        ent->close();
        kvwin32sim::hideLibrary("grefsolid.dll", false);
        GTEST_SKIP() << "the library was loaded before in this process";
    }
    EXPECT_EQ(st, 1000);
    KvDbExtents ext;
    EXPECT_EQ(props.bodyExtents(ent, ext), 1000);
    ent->close();
    kvwin32sim::hideLibrary("grefsolid.dll", false);
}

} // namespace
