// The module's registered runtime classes: one row per class, parents before their children, in
// the order their initialisers are built. Row form in zel_rxclass.h.
#pragma once

#include "zel_att_class_record.h"
#include "zel_attribute.h"
#include "zel_descrip.h"
#include "zel_inst_att_imp.h"
#include "zel_master.h"
#include "zel_objectkey.h"
#include "zel_pick.h"
#include "zel_rxclass.h"

#define ZEL_RX_CLASSES(ROW)                                                                        \
    ZEL_RX_DESCRIPTOR_CLASSES(ROW)                                                                 \
    ZEL_RX_LOCATOR_CLASSES(ROW)                                                                    \
    ROW(ZelObjectKey, KvRxObject, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                               \
    ROW(ZelGeomKey, ZelObjectKey, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                               \
    ROW(ZelCurveKey, ZelGeomKey, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                                \
    ROW(ZelSurfKey, ZelGeomKey, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                                 \
    ROW(ZelBodyKey, ZelObjectKey, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                               \
    ROW(ZelConstrKey, ZelObjectKey, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                             \
    ROW(ZelXPick, KvRxObject, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                                   \
    ROW(ZelAttribute, KvDbObject, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                               \
    ROW(ZelPointKey, ZelGeomKey, 1, ZEL_RX_NEW, "ZELPOINT")                                        \
    ROW(ZelVectorKey, ZelGeomKey, 1, ZEL_RX_NEW, "ZELVECTOR")                                      \
    ROW(ZelLineKey, ZelCurveKey, 1, ZEL_RX_NEW, "ZELLINE")                                         \
    ROW(ZelArcKey, ZelCurveKey, 1, ZEL_RX_NEW, "ZELARC")                                           \
    ROW(ZelEllipseKey, ZelCurveKey, 1, ZEL_RX_NEW, "ZELELLIPSE")                                   \
    ROW(ZelSplineCrvKey, ZelCurveKey, 1, ZEL_RX_NEW, "ZELSPLINECRV")                               \
    ROW(ZelPolylineKey, ZelCurveKey, 1, ZEL_RX_NEW, "ZELPOLYLINE")                                 \
    ROW(ZelAuglineKey, ZelCurveKey, 1, ZEL_RX_NEW, "ZELAUGLINE")                                   \
    ROW(ZelPlaneKey, ZelSurfKey, 1, ZEL_RX_NEW, "ZELPLANE")                                        \
    ROW(ZelConeKey, ZelSurfKey, 1, ZEL_RX_NEW, "ZELCONE")                                          \
    ROW(ZelCylinderKey, ZelSurfKey, 1, ZEL_RX_NEW, "ZELCYLINDER")                                  \
    ROW(ZelSphereKey, ZelSurfKey, 1, ZEL_RX_NEW, "ZELSPHERE")                                      \
    ROW(ZelTorusKey, ZelSurfKey, 1, ZEL_RX_NEW, "ZELTORUS")                                        \
    ROW(ZelSplineSrfKey, ZelSurfKey, 1, ZEL_RX_NEW, "ZELSPLINESRF")                                \
    ROW(ZelPartKey, ZelBodyKey, 1, ZEL_RX_NEW, "ZELPART")                                          \
    ROW(ZelSolidKey, ZelBodyKey, 1, ZEL_RX_NEW, "ZELSOLID")                                        \
    ROW(ZelCompConstrKey, ZelConstrKey, 1, ZEL_RX_NEW, "ZELCOMPCONSTR")                            \
    ROW(ZelSketchConstrKey, ZelConstrKey, 1, ZEL_RX_NEW, "ZELSKETCHCONSTR")                        \
    ROW(ZelSketchKey, ZelObjectKey, 1, ZEL_RX_NEW, "ZELSKETCH")                                    \
    ROW(ZelCompKey, ZelObjectKey, 1, ZEL_RX_NEW, "ZELCOMP")                                        \
    ROW(ZelCompDefKey, ZelObjectKey, 1, ZEL_RX_NEW, "ZELCOMPDEF")                                  \
    ROW(ZelFeatKey, ZelObjectKey, 1, ZEL_RX_NEW, "ZELFEAT")                                        \
    ROW(ZelParamKey, ZelObjectKey, 1, ZEL_RX_NEW, "ZELPARAM")                                      \
    ROW(ZelDwVwKey, ZelObjectKey, 1, ZEL_RX_NEW, "ZELDRAWINGVIEW")                                 \
    ROW(ZelDwAnnotKey, ZelObjectKey, 1, ZEL_RX_NEW, "ZELANNOTATION")                               \
    ROW(ZelMaster, KvDbObject, 0, ZEL_RX_NEW, "ZELMASTER")                                         \
    ZEL_RX_ATTRIBUTE_CLASSES(ROW)

// The feature descriptors.
#define ZEL_RX_DESCRIPTOR_CLASSES(ROW)                                                             \
    ROW(ZelFeatDescrip, KvRxObject, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                  \
    ROW(ZelBaseDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                              \
    ROW(ZelHoleDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                              \
    ROW(ZelDrilledHoleDescrip, ZelHoleDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                       \
    ROW(ZelCBoreHoleDescrip, ZelHoleDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                         \
    ROW(ZelCSinkHoleDescrip, ZelHoleDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                         \
    ROW(ZelExtrusionDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                         \
    ROW(ZelRevolveDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                           \
    ROW(ZelChamferDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                           \
    ROW(ZelFilletDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                            \
    ROW(ZelUniFilletDescrip, ZelFilletDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                       \
    ROW(ZelIndFilletDescrip, ZelFilletDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                       \
    ROW(ZelFixedFilletDescrip, ZelFilletDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                     \
    ROW(ZelCubicFilletDescrip, ZelFilletDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                     \
    ROW(ZelLinearFilletDescrip, ZelFilletDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                    \
    ROW(ZelSweepDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                             \
    ROW(ZelParametricBoolDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                    \
    ROW(ZelConstrGeomDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                        \
    ROW(ZelWorkPointDescrip, ZelConstrGeomDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                   \
    ROW(ZelWorkAxisDescrip, ZelConstrGeomDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                    \
    ROW(ZelWorkPlaneDescrip, ZelConstrGeomDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                   \
    ROW(ZelArrayDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                             \
    ROW(ZelRecArrayDescrip, ZelArrayDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                         \
    ROW(ZelPolarArrayDescrip, ZelArrayDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                       \
    ROW(ZelSurfCutDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                           \
    ROW(ZelShellDescrip, ZelFeatDescrip, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)

// The locators and terminators.
#define ZEL_RX_LOCATOR_CLASSES(ROW)                                                                \
    ROW(ZelInformer, KvRxObject, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                     \
    ROW(ZelLocator, ZelInformer, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                     \
    ROW(ZelAtomLocator, ZelInformer, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                 \
    ROW(ZelConcentricLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                            \
    ROW(ZelDistFromLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                              \
    ROW(ZelAlignedLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                               \
    ROW(ZelPerpendicLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                             \
    ROW(ZelParallelLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                              \
    ROW(ZelCollinearLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                             \
    ROW(ZelTangentLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                               \
    ROW(ZelHorizontalLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                            \
    ROW(ZelVerticalLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                              \
    ROW(ZelCoincidentLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                            \
    ROW(ZelOnPlaneLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                               \
    ROW(ZelAbsoluteLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                              \
    ROW(ZelAngledLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                \
    ROW(ZelOffsetLoc, ZelAtomLocator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                \
    ROW(ZelTerminator, ZelInformer, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                  \
    ROW(ZelBlindTerm, ZelTerminator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                 \
    ROW(ZelThroughTerm, ZelTerminator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                               \
    ROW(ZelToPlaneTerm, ZelTerminator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                               \
    ROW(ZelToFaceTerm, ZelTerminator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                \
    ROW(ZelFromToTerm, ZelTerminator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                \
    ROW(ZelMidPlaneTerm, ZelTerminator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                              \
    ROW(ZelInsideTerm, ZelTerminator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)                                \
    ROW(ZelOutsideTerm, ZelTerminator, 1, ZEL_RX_NEW, ZEL_RX_NO_DXF)

// The attribute classes.
#define ZEL_RX_ATTRIBUTE_CLASSES(ROW)                                                              \
    ROW(ZelInstAttClassRecord, KvMeObject, 0, ZEL_RX_NEW, "ZELINSTATTCLASSRECORD")                 \
    ROW(ZelInstAtt, ZelAttribute, 0, ZEL_RX_ABSTRACT, ZEL_RX_NO_DXF)                               \
    ROW(ZelInstAttImp, ZelInstAtt, 1, ZEL_RX_NEW, "ZELINSTATTIMP")

ZEL_RX_CLASSES(ZEL_RX_DECLARE_ROW)
