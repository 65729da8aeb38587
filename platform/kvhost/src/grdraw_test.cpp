/*
 * Exercises temporary vectors through kds_grdraw and kds_grvecs, and reads the outcome back from
 * the korvsim queries for vectors held and calls counted. Both tests start with a reset and expect
 * viewport 2 to be current after it. Within a test the steps build on each other: what one draw
 * leaves is what the next erases or replaces, so their order matters.
 */
#include "korvsim.h"

#include <gtest/gtest.h>

namespace {

TEST(TemporaryVectors, ComplementDrawingTogglesPerViewport) {
    korvsim::reset();
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ASSERT_EQ(kds_grdraw(a, b, -1, 0), KV_NORM);
    EXPECT_EQ(korvsim::vectorsOnScreen(2).size(), 1u);
    korvsim::setSysVarInt("CVPORT", 3);
    ASSERT_EQ(kds_grdraw(b, a, -1, 0), KV_NORM); // another viewport: drawn there
    // One vector in each of viewports 2 and 3: the same segment does not toggle across viewports.
    EXPECT_EQ(korvsim::vectorsOnScreen(), 2u);
    ASSERT_EQ(kds_grdraw(b, a, -1, 0), KV_NORM); // reversed ends still erase
    EXPECT_EQ(korvsim::vectorsOnScreen(3).size(), 0u);
    korvsim::setSysVarInt("CVPORT", 2);
    ASSERT_EQ(kds_grdraw(a, b, 0, 0), KV_NORM); // background colour erases
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    ASSERT_EQ(kds_grdraw(a, b, 7, 1), KV_NORM);
    ASSERT_EQ(korvsim::vectorsOnScreen(2).size(), 1u);
    EXPECT_EQ(korvsim::vectorsOnScreen(2)[0].colour, 7);
    korvsim::failNextDraws(1);
    EXPECT_EQ(kds_grdraw(a, b, -1, 0), KV_ERROR);
    // The colour 7 vector is still there; had the draw gone through, -1 would have erased it.
    EXPECT_EQ(korvsim::vectorsOnScreen(), 1u);
    EXPECT_EQ(kds_grdraw(nullptr, b, -1, 0), KV_ERROR);
}

TEST(TemporaryVectors, VectorListsDrawInTheirColours) {
    korvsim::reset();
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 5};
    resbuf* list = kds_buildlist(KV_T_SHORT, 3, KV_T_3DPOINT, a, KV_T_3DPOINT, b, KV_T_SHORT, 6,
                                 KV_T_POINT, b, KV_T_3DPOINT, c, 0);
    ASSERT_EQ(kds_grvecs(list), KV_NORM);
    auto shown = korvsim::vectorsOnScreen(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].colour, 3);
    EXPECT_EQ(shown[1].colour, 6);
    EXPECT_EQ(shown[1].from[2], 0.0); // a 2-D point lies at z 0
    EXPECT_EQ(korvsim::vectorListDraws(), 1);
    EXPECT_EQ(korvsim::vectorDraws(), 0);

    // Colour 0 erases every vector of the list; a single vector erases one drawn by a list.
    list->resval.rint = 0;
    // Three links on from the first colour, past points a and b, sits the second colour.
    list->rbnext->rbnext->rbnext->resval.rint = 0;
    ASSERT_EQ(kds_grvecs(list), KV_NORM);
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    list->resval.rint = -1;
    list->rbnext->rbnext->rbnext->resval.rint = -1;
    ASSERT_EQ(kds_grvecs(list), KV_NORM);
    ASSERT_EQ(kds_grdraw(b, a, -1, 0), KV_NORM);
    // The list put a-b and b-c on the screen; the single reversed draw took a-b away and left b-c.
    EXPECT_EQ(korvsim::vectorsOnScreen(), 1u);
    kds_relrb(list);

    korvsim::clearVectors();
    // Refused whole: no colour first, a point without partner, an item of another type.
    resbuf* noColour = kds_buildlist(KV_T_3DPOINT, a, KV_T_3DPOINT, b, 0);
    resbuf* odd =
        kds_buildlist(KV_T_SHORT, 1, KV_T_3DPOINT, a, KV_T_3DPOINT, b, KV_T_3DPOINT, c, 0);
    resbuf* other = kds_buildlist(KV_T_SHORT, 1, KV_T_3DPOINT, a, KV_T_REAL, 2.0, 0);
    for (resbuf* bad : {noColour, odd, other, static_cast<resbuf*>(nullptr)}) {
        EXPECT_EQ(kds_grvecs(bad), KV_ERROR);
        kds_relrb(bad);
    }
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    resbuf* good = kds_buildlist(KV_T_SHORT, 1, KV_T_3DPOINT, a, KV_T_3DPOINT, b, 0);
    // This list is well formed, so the error can only come from the planned failure.
    korvsim::failNextDraws(1);
    EXPECT_EQ(kds_grvecs(good), KV_ERROR);
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    kds_relrb(good);
}

} // namespace
