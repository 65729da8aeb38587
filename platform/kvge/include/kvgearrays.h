// The geometry library's arrays.
#pragma once

#include "kvarray.h"
#include "kvgepoint.h"

using KvGePoint2dArray = KvArray<KvGePoint2d>;
using KvGePoint3dArray = KvArray<KvGePoint3d>;
using KvGeVector3dArray = KvArray<KvGeVector3d>;
using KvGeDoubleArray = KvArray<double>;
using KvGeIntArray = KvArray<int>;
// Pointers the array does not own.
using KvGeVoidPointerArray = KvArray<void*>;
