// A client module of the toolkit: one command, PLATE, asking for a width and a number of holes.
#include "bx_command.h"
#include "bx_integer_field.h"
#include "bx_message.h"
#include "bx_real_field.h"
#include "kved.h"
#include "kvrx.h"

namespace {

// The module's command group: registered when it loads, removed when it unloads.
const char* const kGroup = "PLATE_COMMANDS";

// PLATE on the command line, or (PLATE width holes) from LISP.
void plate() {
    Bx_Command::kdsBegin(); // answers from the LISP arguments when there are any
    {
        Bx_Command cmd("PLATE", BX_BIDIR_CLI); // "<<" and ">>" move between the fields
        Bx_Real width("Plate width", "WIDTH", 10.0, 500.0, 100.0, Bx_Real::BX_ZERO_REFUSED);
        width.setKwdLabel("Width _Width"); // the local keyword, then "_" and the English one
        Bx_Int holes("Number of holes", "HOLES", 0, 12, 4);
        holes.setKwdLabel("Holes _Holes");

        cmd.setNext(width); // the chain the command prompts, in order
        width.setNext(holes);

        if (cmd.getUserInput(0) == BX_FIELD_DONE)
            Bx_Msg::message("Plate: %1$s, %2$s.", width.equation().data(), holes.equation().data());
    }
    Bx_Command::kdsEnd(); // back to interactive input
}

} // namespace

// The host calls it with kvrxInitAppMsg when it loads the module, kvrxUnloadAppMsg when it
// unloads it.
extern "C" int kvrxEntryPoint(int message, void*) {
    switch (message) {
    case kvrxInitAppMsg:
        kvedRegCmds()->addCommand(kGroup, "PLATE", "PLATE", KVED_CMD_MODAL, plate);
        break;
    case kvrxUnloadAppMsg:
        kvedRegCmds()->removeGroup(kGroup);
        break;
    default:
        break;
    }
    return 0;
}
