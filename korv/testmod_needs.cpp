// A module for the host's tests that links against another module.
#include "kds.h"
#include "kved.h"

extern "C" int korvTestmodRecordMark();

namespace {

void needs() {
    kds_printf("needs %d\n", korvTestmodRecordMark());
}

} // namespace

extern "C" int kvrxEntryPoint(int message, void*) {
    if (message == 1)
        kvedRegCmds()->addCommand("NEEDSMOD", "NEEDS", "NEEDS", KVED_CMD_MODAL, needs);
    else if (message == 2)
        kvedRegCmds()->removeGroup("NEEDSMOD");
    return 0;
}
