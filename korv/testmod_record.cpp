// A module for the host's tests: prints every message it gets and registers one command.
#include "kds.h"
#include "kved.h"

namespace {

void hello() {
    int n = 0;
    int rc = kds_getint("Number: ", &n);
    if (rc == KV_NORM)
        kds_printf("got %d\n", n);
    else
        kds_printf("rc %d\n", rc);
    kds_retint(n);
}

} // namespace

// What a module linking against this one calls.
extern "C" int korvTestmodRecordMark() {
    return 7;
}

extern "C" int kvrxEntryPoint(int message, void*) {
    kds_printf("testmod message %d\n", message);
    if (message == 1)
        kvedRegCmds()->addCommand("TESTMOD", "HELLO", "HELLO", KVED_CMD_MODAL, hello);
    else if (message == 2)
        kvedRegCmds()->removeGroup("TESTMOD");
    return 0;
}
