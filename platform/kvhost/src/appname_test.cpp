/*
 * Checks that a path given to setAppName comes back from kds_getappname unchanged, and that reset
 * empties it.
 */
#include "kds.h"
#include "korvsim.h"
#include "korvsim_app.h"

#include <gtest/gtest.h>

TEST(AppName, SetByTestsAndClearedByReset) {
    korvsim::reset();
    EXPECT_STREQ(kds_getappname(), "");
    korvsim::setAppName("C:\\Program Files\\Korv\\PEVO.KVX");
    EXPECT_STREQ(kds_getappname(), "C:\\Program Files\\Korv\\PEVO.KVX");
    korvsim::reset();
    EXPECT_STREQ(kds_getappname(), "");
}
