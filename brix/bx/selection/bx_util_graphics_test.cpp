#include "bx_util.h"

#include "bx_selection.h"
#include "bx_selection_set.h"
#include "bx_testkit.h"

#include "kds.h"
#include "korvsim.h"
#include "kvge.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

class TempGraphics : public BxTest {
protected:
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        BxTest::TearDown();
    }

    static std::vector<KvGePoint3d> points(const resbuf* chain) {
        std::vector<KvGePoint3d> out;
        for (const resbuf* rb = chain; rb; rb = rb->rbnext)
            if (rb->restype == KV_T_3DPOINT)
                out.emplace_back(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
        return out;
    }
    static bool near(const double* a, const KvGePoint3d& b) {
        return KvGePoint3d(a[0], a[1], a[2]).distanceTo(b) < 1e-9;
    }
    // Vectors of the viewport between the two points, either way round.
    static int shown(int viewport, const KvGePoint3d& a, const KvGePoint3d& b) {
        int n = 0;
        for (const auto& v : korvsim::vectorsOnScreen(viewport))
            if ((near(v.from, a) && near(v.to, b)) || (near(v.from, b) && near(v.to, a)))
                ++n;
        return n;
    }
    // Two viewports: 2 looking down the z axis, 3 looking along x.
    static void twoViewports() {
        korvsim::Viewport top, side;
        side.number = 3;
        side.viewDir[0] = 1;
        side.viewDir[2] = 0;
        korvsim::setViewports({top, side});
    }
    static std::vector<std::string> redraws() {
        std::vector<std::string> out;
        for (const auto& e : korvsim::displayEvents())
            if (e.rfind("redraw ", 0) == 0)
                out.push_back(e);
        return out;
    }
};

TEST_F(TempGraphics, ArrowChainIsSizedFromTheView) {
    korvsim::setSysVarReal("VIEWSIZE", 25.0);
    const double from[3] = {0, 0, 0}, to[3] = {10, 0, 0};
    resbuf* chain = nullptr;
    ASSERT_EQ(Bx_Util::drawTempLineAndArrow(from, to, 3, chain), 1);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->restype, KV_T_SHORT);
    EXPECT_EQ(chain->resval.rint, 3);

    // Shaft, four spokes and 120 steps round the head's base: 25 * 0.2 * 0.2 = 1 back from the
    // tip, radius 1/3.
    const std::vector<KvGePoint3d> p = points(chain);
    ASSERT_EQ(p.size(), 2u + 2u * 4u + 2u * 120u);
    const KvGePoint3d tip(10, 0, 0), centre(9, 0, 0);
    EXPECT_EQ(p[0], KvGePoint3d(0, 0, 0));
    EXPECT_EQ(p[1], tip);
    int spokes = 0;
    for (size_t i = 2; i < p.size(); i += 2) {
        const bool spoke = p[i + 1] == tip;
        spokes += spoke ? 1 : 0;
        EXPECT_NEAR(p[i].distanceTo(centre), 1.0 / 3.0, 1e-9) << i;
        EXPECT_NEAR(p[i].x, 9.0, 1e-9) << i;
        if (!spoke) {
            EXPECT_NEAR(p[i + 1].distanceTo(centre), 1.0 / 3.0, 1e-9) << i;
            // Each step goes on from where the last one ended.
            if (i > 2 && p[i - 1] != tip) {
                EXPECT_EQ(p[i], p[i - 1]) << i;
            }
        }
    }
    EXPECT_EQ(spokes, 4);
    // The spokes sit at the quarters: steps 0, 30, 60 and 90.
    for (size_t step : {0u, 30u, 60u, 90u}) {
        const size_t at = 2 + 2 * (step + step / 30);
        EXPECT_EQ(p[at + 1], tip) << step;
    }

    // Everything drawn in viewport 2 (seen from above, not along the shaft) in its colour.
    const auto drawn = korvsim::vectorsOnScreen(2);
    EXPECT_EQ(drawn.size(), 125u);
    for (const auto& v : drawn)
        EXPECT_EQ(v.colour, 3);
    EXPECT_EQ(korvsim::vectorListDraws(), 1);

    // Drawn again in colour 0 it is gone; the chain keeps the colour it was drawn in.
    EXPECT_EQ(Bx_Util::drawTempLineAndArrow(chain, 0), 1);
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    EXPECT_EQ(chain->resval.rint, 0);
    chain->resval.rint = 3;
    EXPECT_EQ(Bx_Util::drawResbuf(chain, KvDbIntArray(), -1), 1);
    EXPECT_EQ(korvsim::vectorsOnScreen(2).front().colour, 3);
    korvsim::clearVectors();

    // Equal points: nothing drawn and the chain held stays.
    resbuf* held = chain;
    EXPECT_EQ(Bx_Util::drawTempLineAndArrow(to, to, 3, chain), 0);
    EXPECT_EQ(chain, held);
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    EXPECT_EQ(Bx_Util::drawTempLineAndArrow(to, to, 3), 0);
    // A new arrow replaces the chain held.
    EXPECT_EQ(Bx_Util::drawTempLineAndArrow(from, to, 2, chain), 1);
    EXPECT_EQ(chain->resval.rint, 2);
    kds_relrb(chain);
}

TEST_F(TempGraphics, SeenAlongTheShaftTheTipIsACross) {
    twoViewports();
    korvsim::setSysVarInt("CVPORT", 3);
    const double from[3] = {0, 0, 0}, to[3] = {0, 0, 5};
    resbuf* chain = nullptr;
    ASSERT_EQ(Bx_Util::drawTempLineAndArrow(from, to, 4, chain), 1);
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 3);

    const std::vector<KvGePoint3d> p = points(chain);
    const KvGePoint3d tip(0, 0, 5);
    // From the side everything shows.
    EXPECT_EQ(korvsim::vectorsOnScreen(3).size(), 125u);
    // Looking down the shaft the third to tenth points (the first spoke and the first three
    // steps round the head) are left out, and a cross of arm 10 * 0.2 / 120 marks the tip.
    const auto top = korvsim::vectorsOnScreen(2);
    EXPECT_EQ(top.size(), 125u - 4u + 2u);
    for (size_t i = 2; i < 10; i += 2)
        EXPECT_EQ(shown(2, p[i], p[i + 1]), 0) << i;
    for (size_t i = 10; i < p.size(); i += 2)
        EXPECT_EQ(shown(2, p[i], p[i + 1]), 1) << i;
    const double arm = 10.0 * 0.2 / 120.0;
    EXPECT_EQ(shown(2, tip + KvGeVector3d(arm, 0, 0), tip - KvGeVector3d(arm, 0, 0)), 1);
    EXPECT_EQ(shown(2, tip + KvGeVector3d(0, arm, 0), tip - KvGeVector3d(0, arm, 0)), 1);
    for (const auto& v : top)
        EXPECT_EQ(v.colour, 4);
    // The chain is whole again.
    EXPECT_EQ(points(chain).size(), p.size());

    // Erased in colour 0 in both, the cross with it.
    EXPECT_EQ(Bx_Util::drawTempLineAndArrow(chain, 0), 1);
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);

    // Only the viewports asked for.
    KvDbIntArray only;
    only.append(3);
    EXPECT_EQ(Bx_Util::drawResbuf(chain, only, 4), 1);
    EXPECT_EQ(korvsim::vectorsOnScreen(2).size(), 0u);
    EXPECT_EQ(korvsim::vectorsOnScreen(3).size(), 125u);
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 3);
    kds_relrb(chain);
    korvsim::clearVectors();

    korvsim::clearTranscript();
    EXPECT_EQ(Bx_Util::drawResbuf(nullptr, KvDbIntArray(), 4), 0);
    EXPECT_EQ(transcript(), cat(4, 1) + cat(4, 175) + "\n");
}

TEST_F(TempGraphics, EntitiesAreRedrawnPerViewport) {
    twoViewports();
    const KvDbObjectId a = korvsim::makeLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    const KvDbObjectId b = korvsim::makeLine(KvGePoint3d(0, 1, 0), KvGePoint3d(1, 1, 0));
    Bx_SelectionBx_GdlistVirtual sels;
    for (KvDbObjectId id : {a, b}) {
        auto* sel = new Bx_Selection;
        sel->setObjectId(id);
        sels.append(sel);
    }
    const std::string ha = korvsim::handleText(a), hb = korvsim::handleText(b);
    korvsim::setSysVarInt("CVPORT", 3);

    const std::array<long, 2> name = korvsim::entityName(a);
    Bx_Util::redrawEntity(name.data(), 3);
    EXPECT_EQ(redraws(), (std::vector<std::string>{"redraw " + ha + " 3 vport 3",
                                                   "redraw " + ha + " 3 vport 2"}));
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 3);

    // The first viewport of the host's list (the current one), or all of them.
    korvsim::clearDisplayEvents();
    Bx_Util::redrawEntities(sels, 4, 0);
    EXPECT_EQ(redraws(), (std::vector<std::string>{"redraw " + ha + " 4 vport 3",
                                                   "redraw " + hb + " 4 vport 3"}));
    korvsim::clearDisplayEvents();
    Bx_Selection* one = sels.first()->copy();
    Bx_SelectionSet field(Bx_Str("Objects"), Bx_Str("OBJ"), 0, 5, BX_ALL_ETYPES,
                          Bx_SelectionSet::BX_NO_CONSTRAINT, Bx_SelectionSet::BX_NO_DUPLICATES);
    Bx_SelectionBx_GdlistVirtual value;
    value.append(one);
    ASSERT_EQ(field.setValue(value), 1);
    Bx_Util::redrawEntities(&field, 1, 1);
    EXPECT_EQ(redraws(), (std::vector<std::string>{"redraw " + ha + " 1 vport 3",
                                                   "redraw " + ha + " 1 vport 2"}));
    EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 3);
    korvsim::clearDisplayEvents();
    Bx_Util::redrawEntities(static_cast<Bx_SelectionSet*>(nullptr), 1, 1);
    EXPECT_TRUE(redraws().empty());

    // A chain drawn with entities redraws them after it in every viewport it is drawn in.
    resbuf* chain = nullptr;
    const double from[3] = {0, 0, 0}, to[3] = {3, 0, 0};
    ASSERT_EQ(Bx_Util::drawTempLineAndArrow(from, to, 1, chain), 1);
    korvsim::clearDisplayEvents();
    EXPECT_EQ(Bx_Util::drawTempLineAndArrow(chain, sels, 0), 1);
    EXPECT_EQ(redraws().size(), 4u);
    EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    kds_relrb(chain);
}

} // namespace
