// The module's registered runtime classes: one row per class, parents before their children, in
// the order their initialisers are built. Row form in zel_rxclass.h.
#pragma once

#include "zel_rxclass.h"

#include "attributes/zel_att_class_record.h"

#define ZEL_RX_CLASSES(ROW) ZEL_RX_ATTRIBUTE_CLASSES(ROW)

// The attribute classes.
#define ZEL_RX_ATTRIBUTE_CLASSES(ROW)                                                              \
    ROW(ZelInstAttClassRecord, KvMeObject, 0, ZEL_RX_NEW, "ZELINSTATTCLASSRECORD")

ZEL_RX_CLASSES(ZEL_RX_DECLARE_ROW)
