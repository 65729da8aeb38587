/*
 * Asks for a real value through the host's distance request, while the Bx_Real base supplies the
 * limits, default, prompting and everything else.
 */
#include "bx_distance_field.h"

#include "bx_input.h"
#include "bx_location_set.h"
#include "geom.h"

#include "kds.h"

BX_DEFINE_CLASSDESC(Bx_Distance, Bx_Real);

Bx_Distance::Bx_Distance(const Bx_Str& prompt, const Bx_Str& label, double minVal, double maxVal,
                         double defaultValue, Bx_Real::ZeroFlag zero)
    : Bx_Real(prompt, label, minVal, maxVal, defaultValue, zero) {}

Bx_Distance::Bx_Distance(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable,
                         Bx_Real::ZeroFlag zero)
    : Bx_Real(prompt, label, variable, zero) {}

Bx_Distance::~Bx_Distance() = default;

void Bx_Distance::print() {
    Bx_Real::print();
}

int Bx_Distance::realValuePrompt(const Bx_Str& prompt, double& value) {
    double base[3] = {0, 0, 0};
    bool haveBase = false;
    // An empty set, or a first point with no place in the user system, gives no base point.
    if (mpFirstLocationSet && !mpFirstLocationSet->value().isEmpty()) {
        const KvGePoint3d first = mpFirstLocationSet->firstValue();
        const double world[3] = {first.x, first.y, first.z};
        // The request takes its base in user coordinates: with the user origin at (10,0,0), a
        // world point (10,0,0) becomes (0,0,0).
        haveBase = qo_wc2uc(world, base, 0) != 0;
    }
    const int status = qo_getdist(haveBase ? base : nullptr, prompt.data(), &value);
    // Written before the status is passed on, so cancelled and keyword answers get it too.
    kds_printf("\n");
    return status;
}
