// Sample command BXPLANE: a work plane and a drilling direction, the direction shown with an
// arrow until the command ends.
#include "sample.h"

#include "bx_command.h"
#include "bx_plane_field.h"
#include "bx_vector_field.h"
#include "kds.h"

namespace {

// No "-0" in what is printed.
double tidy(double v) {
    return v + 0.0;
}

// Asks for the work plane in any of its ways and for the drilling direction (its length is the
// depth), and prints the plane's origin and normal and the direction with its start.
void bxPlane() {
    Bx_Command::kdsBegin();
    {
        Bx_Command cmd("BXPLANE", BX_NO_SERVICES);
        Bx_Plane plane("Work plane", "WORKPLANE");
        Bx_Vector drill("Drilling direction", "DRILL", Bx_Vector::BX_FREE_VECTOR);
        // The arrow goes with the field.
        drill.eraseVectorArrowAtDeletion(1);

        cmd.setNext(plane);
        plane.setNext(drill);

        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            const KvGePlane p = plane.value();
            const KvGePoint3d o = p.pointOnPlane();
            const KvGeVector3d n = p.normal();
            const KvGeVector3d d = drill.value();
            const KvGePoint3d b = drill.arrowBase();
            kds_printf("Plane at %g,%g,%g, normal %g,%g,%g; drilling %g,%g,%g from %g,%g,%g\n",
                       tidy(o.x), tidy(o.y), tidy(o.z), tidy(n.x), tidy(n.y), tidy(n.z), tidy(d.x),
                       tidy(d.y), tidy(d.z), tidy(b.x), tidy(b.y), tidy(b.z));
        }
    }
    Bx_Command::kdsEnd();
}

const SampleCommand kBxPlane("BXPLANE", bxPlane);

} // namespace
