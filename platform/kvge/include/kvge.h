// The host's geometry library: tolerances, points, vectors, matrices, planes and curves.
#pragma once

#include "kvgecurve.h"
#include "kvgematrix.h"
#include "kvgeplane.h"
#include "kvgepoint.h"
#include "kvgetol.h"
