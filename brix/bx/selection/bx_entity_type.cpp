// Entity-type bits, custom filters and entity types.
#include "bx_entity_type.h"

#include "bx_assert.h"

// Defines the selection bits and implements the rules for combining them. In a filter,
// setPosFilter and setNeutral store their own state and then hand the opposing face or edge bit to
// setNegFilter, so a later call overrides an earlier one where they touch the same bits. An entity
// type pairs such a filter with a mask and a host class, and its equality looks at the class first
// and the mask second.
const Bx_Bitfield BX_NO_FILTERING(0u);
const Bx_Bitfield BX_LINE(1u);
const Bx_Bitfield BX_POINT(2u);
const Bx_Bitfield BX_ARC(4u);
const Bx_Bitfield BX_CIRCLE(8u);
const Bx_Bitfield BX_2DPLINE(16u);
const Bx_Bitfield BX_3DPLINE(32u);
const Bx_Bitfield BX_SPLINE(64u);
const Bx_Bitfield BX_ELLIPSE(128u);
const Bx_Bitfield BX_3DSOLID(256u);
const Bx_Bitfield BX_BODY(512u);
const Bx_Bitfield BX_REGION(1024u);
const Bx_Bitfield BX_XLINE(2048u);
const Bx_Bitfield BX_RAY(4096u);
const Bx_Bitfield BX_LWPLINE(8192u);
const Bx_Bitfield BX_ALL_ETYPES(static_cast<unsigned int>(-1));
// 16 + 32 + 8192 = 8240. The three operands must stay above this line, because constants in one
// source file are constructed in the order they are written.
const Bx_Bitfield BX_PLINE(BX_2DPLINE | BX_3DPLINE | BX_LWPLINE);

const Bx_Bitfield BX_FACE_SUBENT(1u);
const Bx_Bitfield BX_EDGE_SUBENT(2u);
const Bx_Bitfield BX_BLOCKED_ENT(4u);

namespace {

// The custom bits as the filters use them; built on first use, so filters made while the module
// loads do not depend on the order the constants are made in.
const Bx_Bitfield& faceBit() {
    static const Bx_Bitfield bit(1u);
    return bit;
}
const Bx_Bitfield& edgeBit() {
    static const Bx_Bitfield bit(2u);
    return bit;
}
const Bx_Bitfield& allCustomBits() {
    static const Bx_Bitfield bits(1u | 2u | 4u);
    return bits;
}

bool holds(const Bx_Bitfield& bits, const Bx_Bitfield& bit) {
    return static_cast<int>(bits & bit) != 0;
}

} // namespace

// Bx_CustomFilter

Bx_CustomFilter::Bx_CustomFilter() {
    setNegFilter(allCustomBits());
    setStateBooleans();
}

// The order decides conflicts: a face bit in neg overrides one in pos, and a face bit in neutral
// turns off an edge bit that pos turned on.
Bx_CustomFilter::Bx_CustomFilter(const Bx_Bitfield& pos, const Bx_Bitfield& neg,
                                 const Bx_Bitfield& neutral)
    : Bx_CustomFilter() {
    setPosFilter(pos);
    setNegFilter(neg);
    setNeutral(neutral);
    setStateBooleans();
}

void Bx_CustomFilter::setStateBooleans() {
    setStateBoolean(BX_FIRST_STATE, 1);
    setStateBoolean(BX_SECOND_STATE, 0);
    setStateBoolean(BX_THIRD_STATE, 1);
    setStateForResize(BX_THIRD_STATE);
}

void Bx_CustomFilter::setPosFilter(const Bx_Bitfield& bits) {
    setStateBits(BX_FIRST_STATE, bits);
    // Face is tested first, so it wins when both bits arrive: 7 raises the assertion, then leaves
    // face and blocked positive and edge negative.
    if (holds(bits, faceBit())) {
        BX_ASSERT(!holds(bits, edgeBit()));
        setNegFilter(edgeBit());
    } else if (holds(bits, edgeBit())) {
        setNegFilter(faceBit());
    }
}

void Bx_CustomFilter::setNegFilter(const Bx_Bitfield& bits) {
    setStateBits(BX_SECOND_STATE, bits);
}

void Bx_CustomFilter::setNeutral(const Bx_Bitfield& bits) {
    setStateBits(BX_THIRD_STATE, bits);
    const bool face = holds(bits, faceBit());
    const bool edge = holds(bits, edgeBit());
    // Neutral bits read as on, so leaving both neutral would put face and edge on together.
    if (face && edge)
        setNegFilter(faceBit() | edgeBit());
    else if (face)
        setNegFilter(edgeBit());
    else if (edge)
        setNegFilter(faceBit());
}

// EntityType

EntityType::EntityType() = default;

EntityType::EntityType(const Bx_Bitfield& mask, KvRxClass* cls, Bx_SelectionMakeFcn make,
                       const Bx_CustomFilter& filter, resbuf* filterList, const char* appName)
    : mMask(mask), mpClass(cls), mpMake(make), mFilter(filter), mpFilterList(filterList) {
    setAppName(appName);
}

EntityType::~EntityType() = default;

unsigned short EntityType::isA() const {
    return 0;
}

// The isA test has to come before the cast, since 0 is the id that marks an entity type.
int EntityType::operator==(const Bx_Collectable* other) const {
    if (!other || other->isA() != 0) {
        BX_ASSERT_FAIL();
        return 0;
    }
    const auto* type = static_cast<const EntityType*>(other);
    if (mpClass && mpClass == type->mpClass)
        return 1;
    // An empty mask stands for no type, so it answers for none.
    return static_cast<int>(mMask) && mMask == type->mMask ? 1 : 0;
}

void EntityType::setAppName(const char* appName) {
    mAppName.setFromUserInput(appName);
}
