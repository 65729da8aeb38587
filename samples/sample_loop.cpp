// Sample command BXLOOP: the options of a flange, set in a loop until its exit keyword. The
// number of bends is the loop's direct member (a number typed at the loop's prompt sets it), the
// height and the bend radius are chosen by keyword, and a status line shows the three values
// whenever one changed.
#include "sample.h"

#include "bx_command.h"
#include "bx_integer_field.h"
#include "bx_loop_field.h"
#include "bx_real_field.h"
#include "kds.h"

namespace {

// From the command line or from the LISP arguments of (BXLOOP bends-or-keyword ... "Exit").
void bxLoop() {
    Bx_Command::kdsBegin();
    {
        Bx_Command cmd("BXLOOP", BX_BIDIR_CLI);
        Bx_Loop flange("Flange", "FLANGE");
        Bx_Int bends("Number of bends", "Bends", 1, 8, 2);
        Bx_Real height("Flange height", "Height", 1.0, 500.0, 20.0, Bx_Real::BX_ZERO_REFUSED);
        Bx_Real radius("Bend radius", "Radius", 0.0, 50.0, 1.0, Bx_Real::BX_ZERO_ALLOWED);

        cmd.setNext(flange);
        // Members join the command once the loop is linked; the first brings the exit keyword.
        flange.addDirect(bends, "Bends _Bends", Bx_Loop::DIRECT_ENDS);
        flange.add(height, "Height _Height");
        flange.add(radius, "Radius _Radius");

        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            kds_printf("Flange: %s, %s, %s\n", bends.equation().data(), height.equation().data(),
                       radius.equation().data());
        }
    }
    Bx_Command::kdsEnd();
}

const SampleCommand kBxLoop("BXLOOP", bxLoop);

} // namespace
