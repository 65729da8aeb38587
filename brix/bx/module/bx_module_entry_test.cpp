#include "bx_module_entry.h"

#include "bx_command.h"
#include "bx_editor_reactor.h"
#include "bx_field_testkit.h"
#include "bx_input.h"
#include "bx_selection_set.h"

#include "kved.h"
#include "kvmbctype.h"
#include "kvrx.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

class ModuleEntry : public BxTest {
protected:
    void SetUp() override {
        BxTest::SetUp();
        mLocale = std::setlocale(LC_ALL, nullptr);
        korvsim::setSearchPath({KV_BIN_DIR});
        korvsim::clearTranscript();
    }
    void TearDown() override {
        if (bxModuleState() == 0)
            kvrxEntryPoint(kvrxUnloadAppMsg);
        bxModuleResetForTest();
        qo_release_implied();
        Bx_Command::setRxLispInput(0);
        std::setlocale(LC_ALL, mLocale.c_str());
        _setmbcp(1252);
        BxTest::TearDown();
    }

    static bool reactorInstalled() {
        const auto& rs = kvedEditor()->reactors();
        return bxEditorReactor() && std::find(rs.begin(), rs.end(), bxEditorReactor()) != rs.end();
    }

    std::string mLocale;
};

TEST_F(ModuleEntry, MissingCatalogLeavesTheModuleInert) {
    korvsim::setSearchPath({KV_BIN_DIR "/no-such-folder"});
    EXPECT_EQ(kvrxEntryPoint(kvrxInitAppMsg), 0);
    EXPECT_EQ(korvsim::transcript().rfind(
                  "Unable to find BRIX message file 'brix.xmx'. Load aborted.\n", 0),
              0u)
        << korvsim::transcript();
    ASSERT_EQ(korvsim::alerts().size(), 1u);
    EXPECT_EQ(korvsim::alerts()[0],
              "Cannot find the message file \"brix.xmx\" in the KORV paths. You must quit and "
              "place this file in the KORV path before proceeding.");
    EXPECT_EQ(bxModuleState(), 3);
    EXPECT_FALSE(kvrxServiceIsRegistered("BrixServices"));
    EXPECT_EQ(bxEditorReactor(), nullptr);

    // Every later message is ignored, even once the catalog can be found.
    korvsim::setSearchPath({KV_BIN_DIR});
    EXPECT_EQ(kvrxEntryPoint(kvrxLoadDwgMsg), 0);
    EXPECT_EQ(kvrxEntryPoint(kvrxUnloadAppMsg), 0);
    EXPECT_STREQ(xmf_get_message(4, 45, nullptr), cat(4, 45).c_str()); // still open
    EXPECT_EQ(kvrxEntryPoint(kvrxInitAppMsg), 0);
    EXPECT_FALSE(kvrxServiceIsRegistered("BrixServices"));
    EXPECT_EQ(bxEditorReactor(), nullptr);
}

TEST_F(ModuleEntry, InitialiseAndUnload) {
    xmf_close();
    EXPECT_EQ(kvrxEntryPoint(kvrxInitAppMsg), 0);
    EXPECT_EQ(bxModuleState(), 0);
    EXPECT_EQ(korvsim::transcript(), "");
    EXPECT_TRUE(korvsim::alerts().empty());
    EXPECT_NE(xmf_get_message(4, 45, nullptr), nullptr);
    EXPECT_TRUE(kvrxServiceIsRegistered("BrixServices"));
    EXPECT_TRUE(reactorInstalled());
    // Numbers keep the English form, and the code page follows the locale.
    char number[16];
    std::snprintf(number, sizeof number, "%g", 1.5);
    EXPECT_STREQ(number, "1.5");
    EXPECT_EQ(_getmbcp(), 1252);
    EXPECT_EQ(kvrxEntryPoint(kvrxLoadDwgMsg), 0);
    EXPECT_EQ(kvrxEntryPoint(kvrxLoadDwgMsg), 0);
    EXPECT_EQ(kvrxEntryPoint(99), 0);

    Bx_EditorReactor* reactor = bxEditorReactor();
    EXPECT_EQ(kvrxEntryPoint(kvrxUnloadAppMsg), 0);
    EXPECT_FALSE(kvrxServiceIsRegistered("BrixServices"));
    EXPECT_EQ(bxEditorReactor(), nullptr);
    const auto& rs = kvedEditor()->reactors();
    EXPECT_EQ(std::find(rs.begin(), rs.end(), reactor), rs.end());
    // A second unload has nothing left to undo.
    EXPECT_EQ(kvrxEntryPoint(kvrxUnloadAppMsg), 0);
}

TEST_F(ModuleEntry, UnloadTakesOutOnlyWhatTheModuleMade) {
    // Somebody else's service of the same name stays.
    ASSERT_NE(kvrxRegisterService("BrixServices"), nullptr);
    EXPECT_EQ(kvrxEntryPoint(kvrxInitAppMsg), 0);
    EXPECT_EQ(kvrxEntryPoint(kvrxUnloadAppMsg), 0);
    EXPECT_TRUE(kvrxServiceIsRegistered("BrixServices"));
    delete kvrxServiceDictionary()->remove("BrixServices");

    // Unloaded without having been initialised: nothing to free.
    size_t reactors = kvedEditor()->reactors().size();
    EXPECT_EQ(kvrxEntryPoint(kvrxUnloadAppMsg), 0);
    EXPECT_EQ(kvedEditor()->reactors().size(), reactors);
}

TEST_F(ModuleEntry, FirstDrawingSetsUpSelectionOnceAndUnloadTakesItOut) {
    kdsi_kcabtes(nullptr);
    kdsi_fencemode(0);
    korvsim::reset();
    korvsim::setSearchPath({KV_BIN_DIR});
    ASSERT_EQ(kvrxEntryPoint(kvrxInitAppMsg), 0);
    ASSERT_EQ(bxModuleState(), 0);
    EXPECT_EQ(korvsim::selectionKeywordCallback(), nullptr);
    EXPECT_EQ(Bx_SelectionSet::mEtypes.entries(), 0);
    EXPECT_EQ(kvrxEntryPoint(kvrxLoadDwgMsg), 0);
    EXPECT_EQ(kvrxEntryPoint(kvrxLoadDwgMsg), 0);
    EXPECT_EQ(Bx_SelectionSet::mEtypes.entries(), 14);
    EXPECT_EQ(korvsim::selectionKeywordCallback(), &Bx_SelectionSet::additionalKeyWordCB);
    EXPECT_EQ(korvsim::fenceSelectionMode(), 1);
    EXPECT_EQ(korvsim::fenceModeSettings(), (std::vector<int>{1}));

    EXPECT_EQ(kvrxEntryPoint(kvrxUnloadAppMsg), 0);
    EXPECT_EQ(Bx_SelectionSet::mEtypes.entries(), 0);
    EXPECT_EQ(korvsim::selectionKeywordCallback(), nullptr);
    EXPECT_EQ(korvsim::fenceSelectionMode(), 0);
    bxModuleResetForTest();
}

resbuf* someoneElsesKeywords(char*) {
    return nullptr;
}

TEST_F(ModuleEntry, UnloadBeforeAnyDrawingLeavesTheSelectionPromptAlone) {
    kdsi_kcabtes(someoneElsesKeywords);
    kdsi_fencemode(1);
    korvsim::reset();
    korvsim::setSearchPath({KV_BIN_DIR});
    ASSERT_EQ(kvrxEntryPoint(kvrxInitAppMsg), 0);
    ASSERT_EQ(bxModuleState(), 0);
    EXPECT_EQ(kvrxEntryPoint(kvrxUnloadAppMsg), 0);
    EXPECT_EQ(korvsim::selectionKeywordCallback(), &someoneElsesKeywords);
    EXPECT_EQ(korvsim::fenceSelectionMode(), 1);
    EXPECT_TRUE(korvsim::fenceModeSettings().empty());
    EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
    kdsi_kcabtes(nullptr);
    kdsi_fencemode(0);
    bxModuleResetForTest();
}

// The implied selection as the input layer holds it.
long implied() {
    long set[2] = {0, 0};
    qo_get_implied(set);
    return set[0];
}

TEST_F(ModuleEntry, NestedCommandsCaptureAndReleaseTheImpliedSelectionOnce) {
    ASSERT_EQ(kvrxEntryPoint(kvrxInitAppMsg), 0);
    korvsim::setPickfirst({{11, 0}, {12, 0}});
    long outerBefore = 0, inner = 0, outerAfter = 0;
    int depth = 0;
    bxfield::asCommand([&] {
        outerBefore = implied();
        static std::function<void()> innerBody;
        innerBody = [&] {
            inner = implied();
            depth = bxEditorReactor()->impliedCount();
        };
        kvedRegCmds()->addCommand("BX_MAIN_TEST", "INNER", "INNER", KVED_CMD_TRANSPARENT,
                                  [] { innerBody(); });
        ASSERT_TRUE(korvsim::runCommand("INNER"));
        outerAfter = implied();
    });
    EXPECT_NE(outerBefore, 0);
    EXPECT_EQ(inner, outerBefore);
    EXPECT_EQ(outerAfter, outerBefore);
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(implied(), 0);
    EXPECT_EQ(bxEditorReactor()->impliedCount(), 0);
    EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
    EXPECT_TRUE(korvsim::pickfirst().empty());
    kvedRegCmds()->removeGroup("BX_MAIN_TEST");
}

TEST_F(ModuleEntry, LispInsideACommandKeepsTheImpliedSelection) {
    ASSERT_EQ(kvrxEntryPoint(kvrxInitAppMsg), 0);
    korvsim::setPickfirst({{11, 0}});
    long outer = 0, inLisp = 0, after = 0;
    int depth = 0;
    static std::function<void()> lispBody;
    lispBody = [&] {
        inLisp = implied();
        depth = bxEditorReactor()->impliedCount();
    };
    kvedRegCmds()->addCommand("BX_MAIN_TEST", "INNERL", "INNERL", KVED_CMD_TRANSPARENT,
                              [] { lispBody(); });
    bxfield::asCommand([&] {
        outer = implied();
        // What the pick-first selection is now does not matter to the running command.
        korvsim::setPickfirst({{12, 0}});
        ASSERT_TRUE(korvsim::callLisp("INNERL", nullptr, "(innerl)"));
        after = implied();
    });
    EXPECT_NE(outer, 0);
    EXPECT_EQ(inLisp, outer);
    EXPECT_EQ(after, outer);
    EXPECT_EQ(depth, 2);
    EXPECT_EQ(implied(), 0);
    EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
    EXPECT_TRUE(korvsim::pickfirst().empty());
    kvedRegCmds()->removeGroup("BX_MAIN_TEST");
}

TEST_F(ModuleEntry, LispExpressionWithTheWordCommandIsNotInteractive) {
    ASSERT_EQ(kvrxEntryPoint(kvrxInitAppMsg), 0);
    struct Row {
        const char* expression;
        int rx;
    };
    for (const Row& r : {Row{"(COMMAND \"LINE\" pause)", 1}, Row{"(ftest 1 2)", 0},
                         Row{"(setq a (vl-cmdf-command))", 1}}) {
        int rx = -1, interactive = -1;
        bxfield::registerBody();
        bxfield::body() = [&] {
            rx = Bx_Command::rxLisp();
            interactive = Bx_Command::interactive();
        };
        ASSERT_TRUE(korvsim::callLisp("FTEST", nullptr, r.expression));
        bxfield::body() = nullptr;
        EXPECT_EQ(rx, r.rx) << r.expression;
        EXPECT_EQ(interactive, !r.rx) << r.expression;
        EXPECT_EQ(Bx_Command::rxLisp(), 0);
    }
    // A cancelled expression ends it as well.
    bxEditorReactor()->lispWillStart("(command)");
    EXPECT_EQ(Bx_Command::rxLisp(), 1);
    bxEditorReactor()->lispCancelled();
    EXPECT_EQ(Bx_Command::rxLisp(), 0);
    EXPECT_EQ(bxEditorReactor()->impliedCount(), 0);
}

TEST_F(ModuleEntry, UnbalancedEndReleasesAgainAndStaysAtZero) {
    Bx_EditorReactor reactor;
    korvsim::setPickfirst({{11, 0}});
    qo_capture_implied();
    ASSERT_NE(implied(), 0);
    reactor.commandEnded("X");
    EXPECT_EQ(reactor.impliedCount(), 0);
    EXPECT_EQ(implied(), 0);
    EXPECT_TRUE(asserts().empty());
    reactor.commandWillStart("X");
    reactor.commandFailed("X");
    reactor.lispWillStart("(x)");
    reactor.commandWillStart("Y");
    reactor.commandCancelled("Y");
    EXPECT_EQ(reactor.impliedCount(), 1);
    reactor.lispEnded();
    EXPECT_EQ(reactor.impliedCount(), 0);
}

} // namespace
