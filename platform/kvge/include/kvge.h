// The host's geometry library: tolerances, points, vectors, matrices, planes, curves and
// surfaces, NURBS and the file form.
#pragma once

#include "kvgecurve.h"
#include "kvgeentity.h"
#include "kvgeexternal.h"
#include "kvgeextsurf.h"
#include "kvgefile.h"
#include "kvgeinterval.h"
#include "kvgeline.h"
#include "kvgematrix.h"
#include "kvgenurbs.h"
#include "kvgeplane.h"
#include "kvgepoint.h"
#include "kvgepoly.h"
#include "kvgeposition.h"
#include "kvgesurf.h"
#include "kvgetol.h"
