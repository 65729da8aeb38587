// Sample command BXREAL: a real number with limits and an angle, typed or shown with points.
#include "sample.h"

#include "bx_angle_field.h"
#include "bx_command.h"
#include "bx_real_field.h"
#include "kds.h"

#include <cmath>

namespace {

// Asks for a wall thickness (0.5 to 20, zero refused) and a draft angle (0 to 90 degrees) and
// prints what it got, from the command line or from the LISP arguments of
// (BXREAL thickness "angle").
void bxReal() {
    Bx_Command::kdsBegin();
    {
        const double quarter = std::acos(0.0); // 90 degrees
        Bx_Command cmd("BXREAL", BX_BIDIR_CLI);
        Bx_Real thickness("Wall thickness", "THICKNESS", 0.5, 20.0, 2.0, Bx_Real::BX_ZERO_REFUSED);
        thickness.setKwdLabel("Thickness _Thickness");
        Bx_Angle draft("Draft angle", "DRAFT", 0.0, quarter, quarter / 18.0,
                       Bx_Real::BX_ZERO_ALLOWED);
        draft.setKwdLabel("Draft _Draft");

        cmd.setNext(thickness);
        thickness.setNext(draft);

        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            kds_printf("%s, %s (%.6f radians)\n", thickness.equation().data(),
                       draft.equation().data(), draft.value());
        }
    }
    Bx_Command::kdsEnd();
}

const SampleCommand kBxReal("BXREAL", bxReal);

} // namespace
