#include "bx_message.h"

#include "bx_testkit.h"
#include "kvmbctype.h"

namespace {

class Messages : public BxTest {
protected:
    void TearDown() override {
        Bx_Msg::turnOnMessageOutput();
        BxTest::TearDown();
    }
};

TEST_F(Messages, FormsAndPrefixes) {
    Bx_Msg::message("plain %d", 3);
    Bx_Msg::messageNoScroll("spin");
    Bx_Msg::warning("w%s", "1");
    Bx_Msg::error(Bx_Str("e"));
    EXPECT_EQ(transcript(), "plain 3\nspin\r" + cat(4, 2) + "w1\n" + cat(4, 1) + "e\n");
}

TEST_F(Messages, ArgumentsAndLiteralsPrintPercentSignsAsTheyStand) {
    Bx_Msg::message("%s", "100% %s done");
    Bx_Msg::message("50%% and %s");
    EXPECT_EQ(transcript(), "100% %s done\n50% and %s\n");
}

TEST_F(Messages, CutAt130Characters) {
    struct Case {
        std::string text;
        std::string printed;
    } cases[] = {
        {std::string(200, 'a'), std::string(130, 'a')},
        {std::string(130, 'b'), std::string(130, 'b')},
    };
    for (const auto& c : cases) {
        korvsim::clearTranscript();
        Bx_Msg::message("%s", c.text.c_str());
        EXPECT_EQ(transcript(), c.printed + "\n");
    }
    // A double-byte character at the boundary counts as one and is kept whole.
    ASSERT_EQ(_setmbcp(932), 0);
    std::string text = std::string(129, 'c') + "\x82\x60" + "tail";
    korvsim::clearTranscript();
    Bx_Msg::message("%s", text.c_str());
    EXPECT_EQ(transcript(), std::string(129, 'c') + "\x82\x60\n");
    _setmbcp(1252);
}

TEST_F(Messages, SwitchSilencesEverything) {
    Bx_Msg::turnOffMessageOutput();
    Bx_Msg::message("m");
    Bx_Msg::warning("w");
    Bx_Msg::error("e");
    Bx_Msg::messageNoScroll("n");
    EXPECT_EQ(transcript(), "");
    Bx_Msg::turnOnMessageOutput();
    Bx_Msg::message("m");
    EXPECT_EQ(transcript(), "m\n");
}

} // namespace
