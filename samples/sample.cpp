// Sample client module: registers its commands with the host and prompts through the toolkit.
#include "bx_qo.h"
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

} // namespace

extern "C" int kvrxEntryPoint(int message, void*) {
    switch (message) {
    case kvrxInitAppMsg:
        kvedRegCmds()->addCommand(kGroup, "QOSAMPLE", "QOSAMPLE", KVED_CMD_MODAL, qoSample);
        break;
    case kvrxUnloadAppMsg:
        kvedRegCmds()->removeGroup(kGroup);
        break;
    default:
        break;
    }
    return 0;
}
