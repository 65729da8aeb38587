// A module for the host's tests whose initialisation fails after it registered a command.
#include "kds.h"
#include "kved.h"

namespace {

void never() {
    kds_printf("failmod command ran\n");
}

} // namespace

extern "C" int kvrxEntryPoint(int message, void*) {
    kds_printf("failmod message %d\n", message);
    if (message == 1) {
        kvedRegCmds()->addCommand("FAILMOD", "FAILCMD", "FAILCMD", KVED_CMD_MODAL, never);
        return 3;
    }
    if (message == 2)
        kvedRegCmds()->removeGroup("FAILMOD");
    return 0;
}
