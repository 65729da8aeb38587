// The selection-set field.
#pragma once

#include "bx_coll.h"
#include "bx_etype.h"
#include "kvdbid.h"

class Bx_Selection;

class Bx_SelectionSet {
public:
    // ---------------------------------------------------------------------------------------
    // Entity-type registry
    // ---------------------------------------------------------------------------------------

    // The registered entity types (EntityType entries the registry owns), in the order they
    // were registered; lookups take the first equal entry.
    static Bx_List mEtypes;

    // Appends a new entry; nothing checks for one of the same class or mask. The first form
    // gives it a default custom filter, no filter list and no application name.
    static void registerEntityType(const Bx_Bitfield& mask, KvRxClass* cls,
                                   Bx_SelectionMakeFcn make);
    static void registerEntityType(const Bx_Bitfield& mask, KvRxClass* cls,
                                   Bx_SelectionMakeFcn make, const Bx_CustomFilter& filter,
                                   resbuf* filterList, const char* appName);
    // Deletes every entry.
    static void clearEntityTypes();
    // The first entry of the object's own class (base classes are not searched): type is it,
    // or null when none is registered, and the result 1. 0 with type untouched when the object
    // cannot be opened.
    static int getEntityType(const KvDbObjectId& id, EntityType*& type);
};

// The built-in entity types, registered once at the first drawing, in this order, each with
// the make function given, a default custom filter and no application name: lines, points,
// arcs, circles, splines, ellipses, solids, regions, construction lines, rays and bodies without
// a filter list; then 2-D polylines with list A (flags below 8 or above 64), 3-D polylines with
// list B (flags 8, 9 or 12) and lightweight polylines with list A. The lists are built here and
// kept until bxFreeBuiltInFilterLists, which the module's unload calls after clearEntityTypes.
void bxRegisterBuiltInEntityTypes(Bx_SelectionMakeFcn make);
void bxFreeBuiltInFilterLists();
