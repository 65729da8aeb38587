#include "kds.h"
#include "kds_tbl.h"
#include "korvsim.h"
#include "kvdbsymtb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string groups(const resbuf* rb) {
    std::string out;
    for (; rb; rb = rb->rbnext) {
        out += std::to_string(rb->restype) + "=";
        if (rb->restype == 0 || rb->restype == 2)
            out += rb->resval.rstring;
        else
            out += std::to_string(rb->resval.rint);
        out += rb->rbnext ? " " : "";
    }
    return out;
}

TEST(TableSearch, ALayerRecordWithoutItsOwnNames) {
    korvsim::reset();
    KvDbObjectId id = korvsim::makeLayer("Walls", true, false, true);
    KvDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(kvdbOpenObject(layer, id, KvDb::kForWrite), Korv::eOk);
    layer->setColorIndex(5);
    layer->close();

    resbuf* rec = kds_tblsearch("layer", "WALLS", 1);
    EXPECT_EQ(groups(rec), "0=LAYER 2=Walls 70=4 62=-5") << "an off layer's colour is negative";
    kds_relrb(rec);
    rec = kds_tblsearch("LAYER", "0", 0);
    EXPECT_EQ(groups(rec), "0=LAYER 2=0 70=0 62=7");
    kds_relrb(rec);

    EXPECT_EQ(kds_tblsearch("LAYER", "Doors", 0), nullptr);
    EXPECT_EQ(kds_tblsearch("LAYERS", "0", 0), nullptr);
    EXPECT_EQ(kds_tblsearch(nullptr, "0", 0), nullptr);
    EXPECT_EQ(kds_tblsearch("LAYER", nullptr, 0), nullptr);

    ASSERT_EQ(kvdbOpenObject(layer, id, KvDb::kForWrite), Korv::eOk);
    layer->erase();
    layer->close();
    EXPECT_EQ(kds_tblsearch("LAYER", "Walls", 0), nullptr) << "erased records are not found";
    std::string why;
    EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
}

} // namespace
