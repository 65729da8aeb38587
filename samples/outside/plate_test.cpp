// The client module in the host stand-in: the toolkit loaded first, from the host folder.
#include "korvsim.h"
#include "kvrx.h"

#include <gtest/gtest.h>

#include <string>

class Plate : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        korvsim::setSearchPath({KORVANE_HOST_DIR}); // where brix finds its catalog brix.xmx
        kvrxDynamicLinker()->addModuleFolder(KORVANE_HOST_DIR);
        kvrxDynamicLinker()->addModuleFolder(PLATE_DIR);
        std::string why;
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("brix", &why)) << why;
        ASSERT_TRUE(kvrxDynamicLinker()->loadModule("plate", &why)) << why;
    }
    void TearDown() override { kvrxDynamicLinker()->unloadAll(); }
};

TEST_F(Plate, AnswersOnTheCommandLine) {
    korvsim::pushAnswers({"250", ""}); // Enter takes the default number of holes
    ASSERT_TRUE(korvsim::runCommand("PLATE"));
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    EXPECT_NE(korvsim::transcript().find("Plate: Width = 250.0000, Holes = 4.\n"),
              std::string::npos)
        << korvsim::transcript();
}

// 5 and 20 are out of range; "<<" goes back to the width.
TEST_F(Plate, OutOfRangeAskedAgainAndBack) {
    korvsim::pushAnswers({"5", "250", "20", "<<", "30", "2"});
    ASSERT_TRUE(korvsim::runCommand("PLATE"));
    EXPECT_EQ(korvsim::pendingAnswers(), 0u);
    EXPECT_NE(korvsim::transcript().find("The value must be between 10.0000 and 500.0000.\n"),
              std::string::npos)
        << korvsim::transcript();
    EXPECT_NE(korvsim::transcript().find("Plate: Width = 30.0000, Holes = 2.\n"), std::string::npos)
        << korvsim::transcript();
}

TEST_F(Plate, Cancelled) {
    korvsim::pushAnswers({"^C"});
    ASSERT_TRUE(korvsim::runCommand("PLATE"));
    EXPECT_EQ(korvsim::transcript().find("Plate:"), std::string::npos) << korvsim::transcript();
}
