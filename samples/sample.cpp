// Sample client module: registers its commands with the host and prompts through the toolkit.
#include "sample.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_integer_field.h"
#include "bx_system_variable.h"
#include "kds.h"
#include "kved.h"

#include <cstdio>

namespace {

const char* const kGroup = "BRIX_SAMPLE";

// Asks for a count, a centre and a shape, from the command line or from the LISP arguments of
// (QOSAMPLE count centre shape), and prints what it got.
void qoSample() {
    // Called with arguments, the answers come from them; the LISP result is then nil.
    qo_set_input_mode(0);
    if (qo_lisp_input)
        kds_retnil();
    else
        kds_retvoid();

    int count = 0;
    double centre[3] = {0.0, 0.0, 0.0};
    char shape[QO_MAX_ANSWER + 1] = "";

    qo_initget(KV_INP_NONULL | KV_INP_NOZERO | KV_INP_NONEG, nullptr);
    int rc = qo_getint("Number of holes: ", &count);
    if (rc == KV_NORM) {
        qo_initget(KV_INP_NONULL, nullptr);
        rc = qo_getpoint(nullptr, "Centre of the pattern: ", centre);
    }
    if (rc == KV_NORM) {
        qo_initget(0, "Round Square _Round Square");
        rc = qo_getkword("Hole shape [Round/Square] <Round>: ", shape);
        if (rc == KV_NONE) {
            std::snprintf(shape, sizeof shape, "Round");
            rc = KV_NORM;
        }
    }

    if (rc == KV_NORM)
        kds_printf("%d %s holes around %g,%g,%g\n", count, shape, centre[0], centre[1], centre[2]);
    else if (qo_last_cancelled)
        kds_printf("*Cancel*\n");
    else
        kds_printf("QOSAMPLE ends without an answer (%d).\n", rc);

    qo_set_input_mode(2);
}

// A host system variable holding a 16-bit integer, with the bounds the command accepts for it.
class HostShortVariable : public Bx_SystemVariable {
public:
    HostShortVariable(const char* name, short minVal, short maxVal)
        : Bx_SystemVariable(Bx_Str(name), 0), mMin(minVal), mMax(maxVal) {}

    int getShort(short& out) override {
        resbuf rb{};
        if (kds_getvar(name().data(), &rb) != KV_NORM || rb.restype != KV_T_SHORT)
            return 0;
        out = rb.resval.rint;
        return 1;
    }
    int setShort(int value) override {
        resbuf rb{};
        rb.restype = KV_T_SHORT;
        rb.resval.rint = static_cast<int16_t>(value);
        return kds_setvar(name().data(), &rb) == KV_NORM ? 1 : 0;
    }
    int getMinShort(short& out) override {
        out = mMin;
        return 1;
    }
    int getMaxShort(short& out) override {
        out = mMax;
        return 1;
    }

    // Not used by integer fields.
    int getLong(long&) override { return 0; }
    int getPoint(KvGePoint3d&) override { return 0; }
    int getText(Bx_Str&) override { return 0; }
    int getReal(double&) override { return 0; }
    int setLong(long) override { return 0; }
    int setPoint(const KvGePoint3d&) override { return 0; }
    int setText(const Bx_Str&) override { return 0; }
    int setReal(double) override { return 0; }
    int getMinReal(double&) override { return 0; }
    int getMaxReal(double&) override { return 0; }

private:
    short mMin;
    short mMax;
};

// A hole pattern through the toolkit's fields: rows, columns and the pick box size (bound to
// PICKBOX, written back when the command succeeds), with the spacing as an advanced option. From
// the command line or from the LISP arguments of (BXSAMPLE rows columns pickbox).
void bxSample() {
    Bx_Command::kdsBegin();
    {
        Bx_Command cmd("BXSAMPLE", BX_BIDIR_CLI | BX_ADV_OPTIONS);
        Bx_Int rows("Number of rows", "ROWS", 1, 20, 3);
        rows.setKwdLabel("Rows _Rows");
        Bx_Int columns("Number of columns", "COLUMNS", 1, 20, 4);
        columns.setKwdLabel("Columns _Columns");
        HostShortVariable pickbox("PICKBOX", 0, 50);
        Bx_Int box("Pick box size", "PICKBOX", pickbox);
        box.setKwdLabel("Pickbox _Pickbox");
        Bx_Int spacing("Spacing between holes", "SPACING", 1, 1000, 10);
        spacing.setKwdLabel("Spacing _Spacing");

        cmd.setNext(rows);
        rows.setNext(columns);
        columns.setNext(box);
        cmd.setAdvanced(spacing);

        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            kds_printf("%s, %s, %s, %s\n", rows.equation().data(), columns.equation().data(),
                       spacing.equation().data(), box.equation().data());
        }
    }
    Bx_Command::kdsEnd();
}

} // namespace

SampleCommand::SampleCommand(const char* n, Fn f) : name(n), fn(f) {
    all().push_back(this);
}

std::vector<const SampleCommand*>& SampleCommand::all() {
    static std::vector<const SampleCommand*> commands;
    return commands;
}

namespace {
const SampleCommand kQoSample("QOSAMPLE", qoSample);
const SampleCommand kBxSample("BXSAMPLE", bxSample);
} // namespace

extern "C" int kvrxEntryPoint(int message, void*) {
    switch (message) {
    case kvrxInitAppMsg:
        for (const SampleCommand* c : SampleCommand::all())
            kvedRegCmds()->addCommand(kGroup, c->name, c->name, KVED_CMD_MODAL, c->fn);
        break;
    case kvrxUnloadAppMsg:
        kvedRegCmds()->removeGroup(kGroup);
        break;
    default:
        break;
    }
    return 0;
}
