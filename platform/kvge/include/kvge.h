// The host's geometry library: tolerances, points, vectors, matrices, planes, curves and
// surfaces, NURBS and the file form.
#pragma once

#include "kvgecurve.h"
#include "kvgeentity.h"
#include "kvgeextsurf.h"
#include "kvgefile.h"
#include "kvgematrix.h"
#include "kvgenurbs.h"
#include "kvgeplane.h"
#include "kvgepoint.h"
#include "kvgepoly.h"
#include "kvgesurf.h"
#include "kvgetol.h"
