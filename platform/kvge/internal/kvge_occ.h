// External curves on the modeller's side. Only for the few sources that make or read them: the
// modeller's headers compile slowly.
#pragma once

#include "kvgeexternal.h"

#include <Geom_Curve.hxx>

struct KvGeExternalCurve3d::Curve {
    Handle(Geom_Curve) curve;
    double first = 0.0;
    double last = 0.0;
};

// The curve over first to last (swapped when first is the larger); an external curve holding
// nothing for a null curve.
KvGeExternalCurve3d kvgeExternalCurve(const Handle(Geom_Curve) & curve, double first, double last);
