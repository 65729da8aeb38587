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
    EXPECT_EQ(korvsim::vectorsOnScreen(), 1u);
    EXPECT_EQ(kds_grdraw(nullptr, b, -1, 0), KV_ERROR);
}

} // namespace
