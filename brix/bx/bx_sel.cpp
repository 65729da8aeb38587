// The selection-set field: the entity-type registry.
#include "bx_sel.h"

#include "bx_util.h"
#include "kvdb.h"

// Keeps one shared list of entity types, each tying a class to its mask, make function and
// optional filters. The register functions add entries, and getEntityType finds one by the class
// of an opened object. The built-in types take two filter lists that are built on first use and
// held until bxFreeBuiltInFilterLists.
Bx_List Bx_SelectionSet::mEtypes;

namespace {

// Filter lists A and B of the built-in polyline types.
resbuf* gListA = nullptr;
resbuf* gListB = nullptr;

} // namespace

void Bx_SelectionSet::registerEntityType(const Bx_Bitfield& mask, KvRxClass* cls,
                                         Bx_SelectionMakeFcn make) {
    registerEntityType(mask, cls, make, Bx_CustomFilter(), nullptr, nullptr);
}

void Bx_SelectionSet::registerEntityType(const Bx_Bitfield& mask, KvRxClass* cls,
                                         Bx_SelectionMakeFcn make, const Bx_CustomFilter& filter,
                                         resbuf* filterList, const char* appName) {
    // Nothing here looks for an earlier entry of the same class.
    mEtypes.insert(new EntityType(mask, cls, make, filter, filterList, appName));
}

void Bx_SelectionSet::clearEntityTypes() {
    mEtypes.clearAndDestroy();
}

int Bx_SelectionSet::getEntityType(const KvDbObjectId& id, EntityType*& type) {
    KvDbObject* obj = nullptr;
    // On failure the result is 0 and type keeps its old value.
    if (Bx_Util::openObject(obj, id, KvDb::kForRead) != Korv::eOk)
        return 0;
    KvRxClass* cls = obj->isA();
    Bx_Util::closeObject(obj);
    if (!cls)
        return 0;
    // The search key is an entry with only its class set.
    EntityType probe;
    probe.setClassObj(cls);
    type = static_cast<EntityType*>(mEtypes.find(&probe));
    // Says that the class was read; the outcome of the search is in type alone.
    return 1;
}

void bxRegisterBuiltInEntityTypes(Bx_SelectionMakeFcn make) {
    // Built only while null, so registering again reuses the list. The final 0 ends the arguments.
    if (!gListA)
        gListA = kds_buildlist(-4, "<or", -4, "<", 70, 8, -4, ">", 70, 64, -4, "or>", 0);
    if (!gListB)
        gListB =
            kds_buildlist(-4, "<or", -4, "=", 70, 8, -4, "=", 70, 9, -4, "=", 70, 12, -4, "or>", 0);
    const struct {
        const Bx_Bitfield& mask;
        KvRxClass* cls;
    } plain[] = {
        {BX_LINE, KvDbLine::desc()},       {BX_POINT, KvDbPoint::desc()},
        {BX_ARC, KvDbArc::desc()},         {BX_CIRCLE, KvDbCircle::desc()},
        {BX_SPLINE, KvDbSpline::desc()},   {BX_ELLIPSE, KvDbEllipse::desc()},
        {BX_3DSOLID, KvDb3dSolid::desc()}, {BX_REGION, KvDbRegion::desc()},
        {BX_XLINE, KvDbXline::desc()},     {BX_RAY, KvDbRay::desc()},
        {BX_BODY, KvDbBody::desc()},
    };
    for (const auto& t : plain)
        Bx_SelectionSet::registerEntityType(t.mask, t.cls, make);
    // List A also serves BX_LWPLINE below, yet is released once.
    Bx_SelectionSet::registerEntityType(BX_2DPLINE, KvDb2dPolyline::desc(), make, Bx_CustomFilter(),
                                        gListA, nullptr);
    Bx_SelectionSet::registerEntityType(BX_3DPLINE, KvDb3dPolyline::desc(), make, Bx_CustomFilter(),
                                        gListB, nullptr);
    Bx_SelectionSet::registerEntityType(BX_LWPLINE, KvDbPolyline::desc(), make, Bx_CustomFilter(),
                                        gListA, nullptr);
}

void bxFreeBuiltInFilterLists() {
    kds_relrb(gListA);
    kds_relrb(gListB);
    // Null lets a later registration build the lists anew instead of passing on released ones.
    gListA = nullptr;
    gListB = nullptr;
}
