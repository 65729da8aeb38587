// The module's registered runtime classes: one row per class, parents before their children, in
// the order their initialisers are built. Row form in zel_rxclass.h.
#pragma once

#include "zel_rxclass.h"

#include "attributes/zel_att_class_record.h"
#include "attributes/zel_attribute.h"
#include "attributes/zel_inst_att_imp.h"

#define ZEL_RX_CLASSES(ROW) ZEL_RX_ATTRIBUTE_CLASSES(ROW)

// The attribute classes.
#define ZEL_RX_ATTRIBUTE_CLASSES(ROW)                                                              \
    ROW(ZelInstAttClassRecord, KvMeObject, 0, ZEL_RX_NEW, "ZELINSTATTCLASSRECORD")                 \
    ROW(ZelAttribute, KvDbObject, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                               \
    ROW(ZelInstAtt, ZelAttribute, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                               \
    ROW(ZelInstAttImp, ZelInstAtt, 1, ZEL_RX_NEW, "ZELINSTATTIMP")

ZEL_RX_CLASSES(ZEL_RX_DECLARE_ROW)
