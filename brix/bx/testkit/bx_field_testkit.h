// What the field engine's tests share: running code as a host command or as a LISP function,
// a binding to a host integer variable, and an integer field that logs its callbacks.
#pragma once

#include "bx_command.h"
#include "bx_input.h"
#include "bx_integer_field.h"
#include "bx_message.h"
#include "bx_system_variable.h"
#include "bx_testkit.h"

#include "kds.h"
#include "korvsim.h"
#include "kved.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace bxfield {

inline std::function<void()>& body() {
    static std::function<void()> fn;
    return fn;
}
inline void runBody() {
    if (body())
        body()();
}
inline void registerBody() {
    kvedRegCmds()->addCommand("BX_FIELD_TEST", "FTEST", "FTEST", KVED_CMD_MODAL, runBody);
}

// Runs fn as the host command FTEST, with the editor notifications around it.
inline void asCommand(std::function<void()> fn) {
    registerBody();
    body() = std::move(fn);
    ASSERT_TRUE(korvsim::runCommand("FTEST"));
    body() = nullptr;
}

// Runs fn as the LISP function FTEST called with the arguments of call, "(FTEST ...)".
inline void asLisp(const std::string& call, std::function<void()> fn) {
    registerBody();
    std::string name, why;
    resbuf* args = nullptr;
    ASSERT_TRUE(korvsim::parseLispCall(call, &name, &args, &why)) << why;
    body() = std::move(fn);
    bool called = korvsim::callLisp(name.c_str(), args, call);
    body() = nullptr;
    kds_relrb(args);
    ASSERT_TRUE(called);
}

// A binding to a host 16-bit variable with fixed bounds, counting its reads and writes.
class HostShort : public Bx_SystemVariable {
public:
    HostShort(const char* name, int readOnly, short minVal = -32768, short maxVal = 32767)
        : Bx_SystemVariable(Bx_Str(name), readOnly), mMin(minVal), mMax(maxVal) {}

    int getLong(long&) override { return 0; }
    int getPoint(KvGePoint3d&) override { return 0; }
    int getText(Bx_Str&) override { return 0; }
    int getReal(double&) override { return 0; }
    int getShort(short& out) override {
        ++reads;
        resbuf rb{};
        if (kds_getvar(name().data(), &rb) != KV_NORM || rb.restype != KV_T_SHORT)
            return 0;
        out = rb.resval.rint;
        return 1;
    }
    int setLong(long) override { return 0; }
    int setPoint(const KvGePoint3d&) override { return 0; }
    int setText(const Bx_Str&) override { return 0; }
    int setReal(double) override { return 0; }
    int setShort(int value) override {
        ++writes;
        resbuf rb{};
        rb.restype = KV_T_SHORT;
        rb.resval.rint = static_cast<int16_t>(value);
        return kds_setvar(name().data(), &rb) == KV_NORM ? 1 : 0;
    }
    int getMinReal(double&) override { return 0; }
    int getMinShort(short& out) override {
        out = mMin;
        return 1;
    }
    int getMaxReal(double&) override { return 0; }
    int getMaxShort(short& out) override {
        out = mMax;
        return 1;
    }

    int reads = 0;
    int writes = 0;

private:
    short mMin;
    short mMax;
};

// An integer field that logs its callbacks as "label:callback" and answers goingToNextCB
// from a queue (BX_FIELD_DONE once it is empty).
class LoggedInt : public Bx_Int {
public:
    LoggedInt(const char* label, std::vector<std::string>& log, int minVal = -32768,
              int maxVal = 32767, int defaultValue = 0)
        : Bx_Int(Bx_Str(label), Bx_Str(label), minVal, maxVal, defaultValue), mLog(log) {}

    int enterFieldCB() override { return note("enter"); }
    int returnFromFieldCB() override { return note("return"); }
    int goingToNextCB() override {
        note("goingToNext");
        if (goingToNext.empty())
            return BX_FIELD_DONE;
        int r = goingToNext.front();
        goingToNext.pop_front();
        return r;
    }
    int returningFromNextCB() override { return note("returningFromNext"); }
    int backupCB() override {
        note("backup");
        return backupAnswer;
    }
    void reset() override {
        note("reset");
        Bx_Int::reset();
    }
    void valueSetByUserCB() override { note("setByUser"); }

    std::deque<int> goingToNext;
    int backupAnswer = BX_FIELD_DONE;

    using InputField::hook;
    using InputField::updateSidebar;

private:
    int note(const char* what) {
        mLog.push_back(std::string(label().data()) + ":" + what);
        return BX_FIELD_DONE;
    }
    std::vector<std::string>& mLog;
};

// The prompt texts the host was asked, in order.
inline std::vector<std::string> promptTexts() {
    std::vector<std::string> out;
    for (const auto& p : korvsim::prompts())
        out.push_back(p.prompt);
    return out;
}

// The shared fixture of the field tests: interactive input, message output on, no LISP state.
class FieldTest : public BxTest {
protected:
    void SetUp() override {
        BxTest::SetUp();
        qo_set_input_mode(2);
        Bx_Command::setRxLispInput(0);
        Bx_Msg::turnOnMessageOutput();
        korvsim::clearTranscript();
    }
    void TearDown() override {
        qo_set_input_mode(2);
        Bx_Command::setRxLispInput(0);
        BxTest::TearDown();
    }
    static bool shows(const std::string& text) {
        return korvsim::transcript().find(text) != std::string::npos;
    }
};

} // namespace bxfield
