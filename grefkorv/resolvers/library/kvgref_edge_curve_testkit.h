// Tests' access to a solid's edge curves: the curve of the solid's first edge whose listing names
// the kind ("line", "circle", "ellipse"), in the modeller's form, from the solid-reference library.
#pragma once

#include "korvsim.h"
#include "korvsim_solid.h"
#include "kvdbent.h"
#include "kvgeexternal.h"
#include "kvgref_solid_lib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

inline std::unique_ptr<KvGeExternalCurve3d> kvgrefTestEdgeCurve(KvDbObjectId solid,
                                                                const std::string& kind) {
    for (const std::string& line : korvsim::subentityListing(solid)) {
        char what[16] = {}, curve[16] = {};
        int index = 0;
        if (std::sscanf(line.c_str(), "%15s %d %15s", what, &index, curve) != 3 ||
            std::string(what) != "edge" || kind != curve)
            continue;
        KvDbEntity* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, solid, KvDb::kForRead), Korv::eOk);
        KvGeExternalCurve3d* c = nullptr;
        EXPECT_EQ(
            KvGrefSolid::subentExternalCurve(e, KvDbSubentId(KvDb::kEdgeSubentType, index), c),
            KvMe::eOk);
        e->close();
        return std::unique_ptr<KvGeExternalCurve3d>(c);
    }
    ADD_FAILURE() << "no " << kind << " edge";
    return nullptr;
}
