#include "korvsim.h"
#include "kvrx.h"

#include <gtest/gtest.h>

namespace {

struct PlainLibrary : testing::Test {
    void SetUp() override {
        korvsim::fullReset();
        kvrxDynamicLinker()->addModuleFolder(KV_BIN_DIR);
    }
    void TearDown() override { korvsim::fullReset(); }
};

TEST_F(PlainLibrary, LinkerSitsInTheSystemRegistry) {
    EXPECT_EQ(dynamic_cast<KvRxDynamicLinker*>(kvrxSysRegistry()->at("DynamicLinker")),
              kvrxDynamicLinker());
}

TEST_F(PlainLibrary, FlagOneLoadsALibraryWithoutEntryPoint) {
    KvRxDynamicLinker* linker = kvrxDynamicLinker();
    // As a module it is refused: it has no entry point.
    EXPECT_FALSE(linker->loadModule("korv_testmod_noentry.dll", 0));
    EXPECT_FALSE(linker->isLoaded("korv_testmod_noentry"));
    EXPECT_TRUE(linker->loadModule("korv_testmod_noentry.dll", 1));
    EXPECT_TRUE(linker->isLoaded("korv_testmod_noentry"));
    EXPECT_FALSE(linker->loadModule("korv_testmod_noentry.dll", 1)) << "loaded twice";
    EXPECT_TRUE(linker->unloadModule("korv_testmod_noentry"));
    EXPECT_FALSE(linker->isLoaded("korv_testmod_noentry"));
}

TEST_F(PlainLibrary, RefusedNames) {
    KvRxDynamicLinker* linker = kvrxDynamicLinker();
    EXPECT_FALSE(linker->loadModule(static_cast<const char*>(nullptr), 1));
    EXPECT_FALSE(linker->loadModule("", 1));
    EXPECT_FALSE(linker->loadModule("no_such_library.dll", 1));
    EXPECT_TRUE(linker->loadedModules().empty());
}

TEST_F(PlainLibrary, BrepLibraryBringsItsEntityClass) {
    ASSERT_TRUE(kvrxDynamicLinker()->loadModule("libkvbr.dll", 1));
    EXPECT_TRUE(kvrxDynamicLinker()->isLoaded("libkvbr"));
    EXPECT_NE(kvrxFindClass("KvBrEntity"), nullptr);
}

} // namespace
