// Sample command BXPOINTS: an outline of points with the lines between them, and a wall thickness
// measured from the outline's first point.
#include "sample.h"

#include "bx_command.h"
#include "bx_distance_field.h"
#include "bx_location_set.h"
#include "kds.h"

namespace {

// Asks for two to four outline points (the lines between them stay while the command runs) and
// a wall thickness from the first point (typed, or shown with a second point), and prints what
// it got. From the command line or from the LISP arguments of
// (BXPOINTS point point ... nil thickness).
void bxPoints() {
    Bx_Command::kdsBegin();
    {
        Bx_Command cmd("BXPOINTS", BX_BIDIR_CLI);
        Bx_LocationSet outline("Point of the outline", "OUTLINE", 2, 4);
        outline.setKwdLabel("Outline _Outline");
        outline.setRubberbandFlag(Bx_LocationSet::KEEP_LINES);
        Bx_Distance thickness("Wall thickness", "THICKNESS", 0.0, 20.0, 1.0,
                              Bx_Real::BX_ZERO_REFUSED);
        thickness.setKwdLabel("Thickness _Thickness");
        thickness.setFirstLocationSet(outline);

        cmd.setNext(outline);
        outline.setNext(thickness);

        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            kds_printf("%d points:", outline.value().entries());
            KvGePoint3dBx_GdlistNonvirtualIterator it(outline.value());
            while (const KvGePoint3d* p = ++it)
                kds_printf(" %g,%g,%g", p->x, p->y, p->z);
            kds_printf("; %s\n", thickness.equation().data());
        }
        outline.eraseLines();
    }
    Bx_Command::kdsEnd();
}

const SampleCommand kBxPoints("BXPOINTS", bxPoints);

} // namespace
