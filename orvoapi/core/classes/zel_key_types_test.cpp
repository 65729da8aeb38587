#include "kvmepick.h"
#include "zel_util.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// The ancestors of each key type, as the interface fixes them (the type itself left out).
std::set<int> ancestors(int type) {
    std::set<int> a;
    if (type < 0 || type > 28)
        return a;
    if (type != 0)
        a.insert(0);
    if ((type >= 2 && type <= 16) || type == 28)
        a.insert(1);
    if (type >= 4 && type <= 9)
        a.insert(3);
    if (type >= 11 && type <= 16)
        a.insert(10);
    if (type == 18 || type == 19)
        a.insert(17);
    if (type == 24 || type == 25)
        a.insert(23);
    return a;
}

TEST(KeyTypeDerivation, EveryPairFollowsTheTree) {
    for (int type = -2; type <= 32; ++type) {
        const std::set<int> a = ancestors(type);
        for (int base = -2; base <= 32; ++base) {
            int result = -1;
            EXPECT_EQ(ZelUtil::isKeyTypeDerived(type, base, result), Zel::eOk);
            const bool inTree = type >= 0 && type <= 28;
            const int expected = inTree && (type == base || a.count(base)) ? 1 : 0;
            EXPECT_EQ(result, expected) << type << " from " << base;
        }
    }
}

TEST(KeyTypeDerivation, DrawingKeysAndStrangersDeriveFromNothing) {
    for (int type : {29, 30, 31, -1}) {
        int result = -1;
        ZelUtil::isKeyTypeDerived(type, type, result);
        EXPECT_EQ(result, 0) << type;
        ZelUtil::isKeyTypeDerived(type, Zel::kObjectKey, result);
        EXPECT_EQ(result, 0) << type;
    }
}

// The one-to-one table of key types and engine reference types.
const std::pair<int, int> kMapped[] = {
    {1, kRfAny},      {3, kRfCurve},     {4, kRfLine},        {5, kRfArc},
    {2, kRfPoint},    {10, kRfSurface},  {11, kRfPlane},      {6, kRfEllipse},
    {8, kRfPolyline}, {9, kRfAugline},   {7, kRfSplineCurve}, {14, kRfSphere},
    {12, kRfCone},    {13, kRfCylinder}, {15, kRfTorus},      {16, kRfSplineSurface},
    {28, kRfVector},
};

TEST(KeyTypeMapping, BothWaysOverTheTable) {
    for (const auto& [keyType, refType] : kMapped) {
        int ref = -1;
        EXPECT_EQ(ZelUtil::mapTypesKeyToRef(keyType, ref), Zel::eOk) << keyType;
        EXPECT_EQ(ref, refType) << keyType;
        int key = -1;
        EXPECT_EQ(ZelUtil::mapTypesRefToKey(refType, key), Zel::eOk) << refType;
        EXPECT_EQ(key, keyType) << refType;
    }
    // Key type 0 asks for any reference; any reference maps back to the geometry key.
    int ref = -1;
    EXPECT_EQ(ZelUtil::mapTypesKeyToRef(Zel::kObjectKey, ref), Zel::eOk);
    EXPECT_EQ(ref, kRfAny);
    int key = -1;
    EXPECT_EQ(ZelUtil::mapTypesRefToKey(kRfAny, key), Zel::eOk);
    EXPECT_EQ(key, Zel::kGeomKey);
}

TEST(KeyTypeMapping, TypesOutsideTheTableGiveNoMappingAndLeaveTheOutput) {
    for (int keyType : {17, 18, 20, 21, 24, 26, 29, 30, 31, -1}) {
        int ref = 77;
        EXPECT_EQ(ZelUtil::mapTypesKeyToRef(keyType, ref), Zel::eNoTypeMapping) << keyType;
        EXPECT_EQ(ref, 77);
    }
    for (int refType : {17, 18, -1}) {
        int key = 77;
        EXPECT_EQ(ZelUtil::mapTypesRefToKey(refType, key), Zel::eNoTypeMapping) << refType;
        EXPECT_EQ(key, 77);
    }
}

} // namespace
