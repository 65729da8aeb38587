// Entity types of the selection: the type and custom selection bits, the custom filter and the
// registry entry that ties a type bit to a host class (the registry is Bx_SelectionSet's,
// bx_selection_set.h).
#pragma once

#include "bx_bitfield.h"
#include "bx_collection.h"
#include "bx_string.h"

class KvRxClass;
class Bx_Selection;
struct resbuf;

// Makes the selection object for picks of an entity type.
using Bx_SelectionMakeFcn = Bx_Selection* (*)();

// Entity-type bits, one word each.
extern const Bx_Bitfield BX_NO_FILTERING; // 0
extern const Bx_Bitfield BX_LINE;         // 1
extern const Bx_Bitfield BX_POINT;        // 2
extern const Bx_Bitfield BX_ARC;          // 4
extern const Bx_Bitfield BX_CIRCLE;       // 8
extern const Bx_Bitfield BX_2DPLINE;      // 16
extern const Bx_Bitfield BX_3DPLINE;      // 32
extern const Bx_Bitfield BX_SPLINE;       // 64
extern const Bx_Bitfield BX_ELLIPSE;      // 128
extern const Bx_Bitfield BX_3DSOLID;      // 256
extern const Bx_Bitfield BX_BODY;         // 512
extern const Bx_Bitfield BX_REGION;       // 1024
extern const Bx_Bitfield BX_XLINE;        // 2048
extern const Bx_Bitfield BX_RAY;          // 4096
extern const Bx_Bitfield BX_LWPLINE;      // 8192
extern const Bx_Bitfield BX_ALL_ETYPES;   // all 32 bits
extern const Bx_Bitfield BX_PLINE;        // 2-D, 3-D and lightweight polylines: 8240

// Custom selection bits: picks resolve to a face or an edge of a solid, body or region; entities
// nested in block references are taken.
extern const Bx_Bitfield BX_FACE_SUBENT; // 1
extern const Bx_Bitfield BX_EDGE_SUBENT; // 2
extern const Bx_Bitfield BX_BLOCKED_ENT; // 4

// Custom selection bits in three states: positive (first), negative (second) and neutral
// (third). Converted to a Bx_Bitfield, positive and neutral bits are on and negative ones off,
// also beyond the stored words; such a bit is held by the filter. The setters keep the face and
// edge bits from being on together: making one positive or neutral makes the other negative, and
// making both neutral makes both negative. They call each other through the virtual table.
class Bx_CustomFilter : public Bx_TriBitfield {
public:
    // The three custom bits negative, every other bit neutral.
    Bx_CustomFilter();
    // As the default, then setPosFilter, setNegFilter and setNeutral in that order.
    Bx_CustomFilter(const Bx_Bitfield& pos, const Bx_Bitfield& neg, const Bx_Bitfield& neutral);
    Bx_CustomFilter(const Bx_CustomFilter& other) = default;
    Bx_CustomFilter& operator=(const Bx_CustomFilter& other) = default;
    ~Bx_CustomFilter() = default;

    const Bx_Bitfield& posFilter() const { return firstStateBits(); }
    const Bx_Bitfield& negFilter() const { return secondStateBits(); }

    virtual void setPosFilter(const Bx_Bitfield& bits);
    virtual void setNegFilter(const Bx_Bitfield& bits);
    virtual void setNeutral(const Bx_Bitfield& bits);

private:
    void setStateBooleans();
};

// A registered entity type: its type bit(s), the host class whose entities it stands for (not
// owned; null allowed), the function that makes selection objects for its picks, its custom
// filter, a host filter list (not owned: whoever registers the type keeps it alive and frees it)
// and the application whose extended data the list tests (empty for the entity's own data).
class EntityType : public Bx_Collectable {
public:
    EntityType();
    EntityType(const Bx_Bitfield& mask, KvRxClass* cls, Bx_SelectionMakeFcn make,
               const Bx_CustomFilter& filter, resbuf* filterList, const char* appName);
    // Every member is copied; the filter list is shared.
    EntityType(const EntityType& other) = default;
    EntityType& operator=(const EntityType& other) = default;
    ~EntityType() override;

    // 0.
    unsigned short isA() const override;
    int isEqual(const Bx_Collectable* other) const override { return *this == other; }
    // 1 for another entity type of the same class, or without one of the same non-empty mask.
    // A null item or one of another kind is reported and gives 0.
    int operator==(const Bx_Collectable* other) const;

    Bx_Bitfield maskNum() const { return mMask; }
    KvRxClass* classObj() const { return mpClass; }
    Bx_SelectionMakeFcn makeFcn() const { return mpMake; }
    resbuf* filterList() const { return mpFilterList; }
    const Bx_CustomFilter& customFilter() const { return mFilter; }
    const char* appName() const { return mAppName.data(); }

    void setMaskNum(const Bx_Bitfield& mask) { mMask = mask; }
    void setClassObj(KvRxClass* cls) { mpClass = cls; }
    void setMakeFcn(Bx_SelectionMakeFcn make) { mpMake = make; }
    void setFilterList(resbuf* filterList) { mpFilterList = filterList; }
    void setCustomFilter(const Bx_CustomFilter& filter) { mFilter = filter; }
    void setAppName(const char* appName);

private:
    Bx_Bitfield mMask;
    KvRxClass* mpClass = nullptr;
    Bx_SelectionMakeFcn mpMake = nullptr;
    Bx_CustomFilter mFilter;
    resbuf* mpFilterList = nullptr;
    Bx_Str mAppName;
};
