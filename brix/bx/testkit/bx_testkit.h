// Shared fixture of the toolkit's tests: a fresh host, the toolkit's catalog open, and the
// consistency checks that failed during the case.
#pragma once

#include "bx_assert.h"
#include "korvsim.h"
#include "kvmbctype.h"
#include "kvwin32.h"
#include "xmf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class BxTest : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        kvwin32sim::setUserDefaultLCID(0x0409);
        _setmbcp(1252);
        asserts().clear();
        bxSetAssertObserver([](const char*, int, const char* expr) { asserts().push_back(expr); });
        ASSERT_NE(xmf_open(KV_BIN_DIR "/brix.xmx", nullptr), -1);
    }
    void TearDown() override {
        xmf_close();
        bxSetAssertObserver(nullptr);
    }

    // The catalog text module:number.
    static std::string cat(int module, int number) {
        const char* t = xmf_get_message(module, number, nullptr);
        return t ? t : "";
    }
    // Condition texts of the failed consistency checks so far.
    static std::vector<std::string>& asserts() {
        static std::vector<std::string> seen;
        return seen;
    }
    static const std::string& transcript() { return korvsim::transcript(); }
};
