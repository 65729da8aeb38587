// The module's registered runtime classes: one row per class, parents before their children, in
// the order their initialisers are built. Row form in zel_rxclass.h.
#pragma once

#include "zel_rxclass.h"

#define ZEL_RX_CLASSES(ROW)

ZEL_RX_CLASSES(ZEL_RX_DECLARE_ROW)
