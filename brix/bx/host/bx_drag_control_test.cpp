/*
 * Runs drag controls against the simulated host and checks what they leave on the screen, in the
 * settings and in the drawing. An answer line scripts a drag: sample positions and viewport
 * changes stand before the bar, the way the prompt ends after it, where ^C cancels, ^E fails and
 * nothing gives KV_NONE. Probe records the state at every sample from inside the hooks, and the
 * fixture checks after each case that no set or entity is left. The asserts() list holds the text
 * of failed consistency checks, so those expectations depend on the exact expressions in the
 * control's code.
 */
#include "bx_drag_control.h"

#include "bx_testkit.h"
#include "kds.h"
#include "kvdb.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Mode = Bx_DragControl::dragMode;
constexpr Mode kFeedback = Bx_DragControl::POINT_FEEDBACK_MODE;
constexpr Mode kTransform = Bx_DragControl::TRANSFORM_MODE;

// The default direction (0, 0, 1) lies along neither x nor y, so a rubber rectangle there has all
// four sides.
korvsim::Viewport viewport(int number, double dx = 0, double dy = 0, double dz = 1) {
    korvsim::Viewport v;
    v.number = static_cast<int16_t>(number);
    v.viewDir[0] = dx;
    v.viewDir[1] = dy;
    v.viewDir[2] = dz;
    return v;
}

// Watches a drag from the inside: the host settings and the positions of every sample, and
// what each viewport shows once a sample's feedback is drawn.
class Probe : public Bx_RubberBandBox {
public:
    explicit Probe(Mode mode) : Bx_RubberBandBox(mode) {}

    // Every sample's position, then the final point.
    void adjustCurrentPosition(KvGePoint3d& position) override {
        // The base runs first, so the recorded position is the flattened one. The settings are
        // read while the drag still has them changed, since dragEnd comes after the last call.
        Bx_DragControl::adjustCurrentPosition(position);
        pickbox.push_back(korvsim::sysVarInt("PICKBOX"));
        pdmode.push_back(korvsim::sysVarInt("PDMODE"));
        positions.push_back(position);
    }
    // Runs once per feedback pass, after all viewports are drawn, so each entry is a finished
    // picture: 4 vectors for a whole rectangle, 0 after an erase.
    void viewportEnd() override {
        std::map<int, size_t> shown;
        for (const korvsim::Viewport& v : korvsim::viewports())
            shown[v.number] = korvsim::vectorsOnScreen(v.number).size();
        screens.push_back(shown);
    }
    int transform(const KvGePoint3d& position, double (*matrix)[4]) override {
        if (!move)
            return Bx_DragControl::transform(position, matrix);
        KvGePoint3d o;
        origin(o);
        // Just the translation column is written; the rest of the matrix stays as the host passed
        // it. With origin (1, 1, 0) a position (4, 5, 2) gives 3, 4, 2.
        matrix[0][3] = position.x - o.x;
        matrix[1][3] = position.y - o.y;
        matrix[2][3] = position.z - o.z;
        return KV_NORM;
    }

    bool move = false;
    std::vector<int> pickbox, pdmode;
    std::vector<KvGePoint3d> positions;
    std::vector<std::map<int, size_t>> screens;
};

class DragControl : public BxTest {
protected:
    void SetUp() override {
        BxTest::SetUp();
        // Both values differ from the 0 and 1 a drag sets, so a setting left alone, changed or put
        // back can be told apart.
        korvsim::setSysVarInt("PICKBOX", 7);
        korvsim::setSysVarInt("PDMODE", 35);
    }
    void TearDown() override {
        // Every control of the case is gone: nothing it made may be left.
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
        kds_name last;
        // KV_ERROR means that no entity was found; a temporary point that outlived its control
        // would be returned here.
        EXPECT_EQ(kds_entlast(last), KV_ERROR) << "an entity is left in the drawing";
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        BxTest::TearDown();
    }

    // A set holding a temporary entity made for a transform drag.
    static void transformSet(long* set) {
        KvDbObjectId id = korvsim::makePoint({0, 0, 0});
        auto name = korvsim::entityName(id);
        // A failed ASSERT leaves this helper but not the case that called it.
        ASSERT_EQ(kds_ssadd(name.data(), nullptr, set), KV_NORM);
    }

    static void threeViewports() { korvsim::setViewports({viewport(2), viewport(3), viewport(4)}); }
};

// Pairs each mode and cursor kind with the ways a prompt can end. PICKBOX drops to 0 just for
// cursor 1 in feedback mode, PDMODE becomes 1 for every cursor kind there, and a transform drag
// changes neither.
TEST_F(DragControl, HostSettingsComeBackOnEveryWayOut) {
    struct Case {
        Mode mode;
        int cursor;
        const char* answer;
        int status;
        int hostCursor;
        int pickboxDuring;
        int pdmodeDuring;
    } cases[] = {
        {kFeedback, 1, "^D 1,1 | 2,2", KV_NORM, 2, 0, 1},
        {kFeedback, 1, "^D 1,1 | ^C", KV_CANCEL, 2, 0, 1},
        {kFeedback, 1, "^D 1,1 |", KV_NONE, 2, 0, 1},
        {kFeedback, 0, "^D 1,1 | 2,2", KV_NORM, 0, 7, 1},
        {kFeedback, 0, "^D 1,1 | ^C", KV_CANCEL, 0, 7, 1},
        {kFeedback, 2, "^D 1,1 | ^E", KV_ERROR, 2, 7, 1},
        {kTransform, 1, "^D 1,1 | 2,2", KV_NORM, 2, 7, 35},
        {kTransform, 1, "^D 1,1 | ^C", KV_CANCEL, 2, 7, 35},
        {kTransform, 0, "^D 1,1 |", KV_NONE, 0, 7, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " cursor " + std::to_string(c.cursor) +
                     (c.mode == kTransform ? " transform" : " feedback"));
        {
            // The inner block ends the control's life before the sets are counted below.
            Probe drag(c.mode);
            drag.setCursor(c.cursor);
            drag.setPrompt("Other corner: ");
            if (c.mode == kTransform) {
                long set[2];
                transformSet(set);
                drag.setSelSet(set);
            }
            korvsim::pushAnswers({c.answer});
            EXPECT_EQ(drag.invoke(), c.status);
            // The sample and the final point.
            EXPECT_EQ(drag.pickbox, std::vector<int>(2, c.pickboxDuring));
            EXPECT_EQ(drag.pdmode, std::vector<int>(2, c.pdmodeDuring));
            EXPECT_EQ(korvsim::drags().back().cursor, c.hostCursor);
            EXPECT_EQ(korvsim::drags().back().prompt, "Other corner: ");
            EXPECT_EQ(korvsim::sysVarInt("PICKBOX"), 7);
            EXPECT_EQ(korvsim::sysVarInt("PDMODE"), 35);
        }
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
    }
    // Only the host error is a consistency failure.
    EXPECT_EQ(asserts(), (std::vector<std::string>{"status != RTERROR"}));
}

TEST_F(DragControl, PickBoxSavedForOneDragOnly) {
    Probe drag(kFeedback);
    korvsim::pushAnswers({"^D 1,1 | 2,2"});
    drag.invoke();
    // The user changes the pick box; a drag that leaves it alone does not put the old one back.
    korvsim::setSysVarInt("PICKBOX", 9);
    drag.setCursor(0);
    korvsim::pushAnswers({"^D 1,1 | ^C"});
    drag.invoke();
    // The first drag put 7 back and reset its saved value to -1, and the second, with cursor 0,
    // saved none. A kept 7 would overwrite the 9 here.
    EXPECT_EQ(korvsim::sysVarInt("PICKBOX"), 9);
    EXPECT_EQ(korvsim::sysVarInt("PDMODE"), 35);
}

TEST_F(DragControl, FeedbackGoesFromEveryViewportWhateverTheEnd) {
    threeViewports();
    for (const char* end : {"5,5", "", "^C", "^E"}) {
        SCOPED_TRACE(end);
        Probe drag(kFeedback);
        drag.setOrigin(KvGePoint3d(0, 0, 0));
        // Start in viewport 3, move into 2 (first in the list once current), then 4.
        korvsim::setSysVarInt("CVPORT", 3);
        // Five samples give eight feedback passes: two in viewport 3, an erase and a draw on
        // entering 2, an erase and a draw on entering 4, one more draw there, and the erase in
        // dragEnd.
        std::string line = std::string("^D 1,2 2,3 vport=2 3,4 vport=4 4,5 6,7 | ") + end;
        korvsim::pushAnswers({line.c_str()});
        drag.invoke();
        // After every sample each viewport shows one rectangle, never two and never none.
        ASSERT_EQ(drag.screens.size(), 8u);
        // Four vectors are the sides of one rectangle; a missed erase would leave more, and a
        // repeated draw in one viewport would cancel to none.
        const std::map<int, size_t> oneBox{{2, 4}, {3, 4}, {4, 4}};
        const std::map<int, size_t> clear{{2, 0}, {3, 0}, {4, 0}};
        for (size_t i : {0u, 1u, 3u, 5u, 6u})
            EXPECT_EQ(drag.screens[i], oneBox) << "after draw " << i;
        // The erases on entering another viewport, and at the end.
        EXPECT_EQ(drag.screens[2], clear);
        EXPECT_EQ(drag.screens[4], clear);
        EXPECT_EQ(drag.screens[7], clear);
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
        // Each pass makes every viewport current in turn and then puts back the one it found, so
        // the drag ends in the viewport the mouse last entered, not in the starting one.
        EXPECT_EQ(korvsim::sysVarInt("CVPORT"), 4);
    }
}

TEST_F(DragControl, RubberRectangleSides) {
    struct Case {
        double dir[3];
        // The two-sided rows use an opposite direction and a length of 2, as viewAxis must accept
        // both; (1, 1, 1) is parallel to neither axis.
        size_t sides;
    } cases[] = {{{0, 0, 1}, 4}, {{1, 1, 1}, 4}, {{-1, 0, 0}, 2}, {{0, 2, 0}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dir[0]) + "," + std::to_string(c.dir[1]));
        korvsim::setViewports({viewport(2, c.dir[0], c.dir[1], c.dir[2])});
        korvsim::clearVectors();
        Bx_RubberBandBox box;
        box.setOrigin(KvGePoint3d(1, 2, 3));
        // feedback is called without a drag, so nothing is erased in between and the sides can be
        // read in drawing order.
        box.feedback(KvGePoint3d(4, 6, 9));
        std::vector<korvsim::Vector> shown = korvsim::vectorsOnScreen(2);
        ASSERT_EQ(shown.size(), c.sides);
        // From the origin along x to the cursor's x, then along y to its y.
        EXPECT_EQ(shown[0].from[0], 1.0);
        EXPECT_EQ(shown[0].from[1], 2.0);
        EXPECT_EQ(shown[0].to[0], 4.0);
        EXPECT_EQ(shown[0].to[1], 2.0);
        EXPECT_EQ(shown[1].to[0], 4.0);
        EXPECT_EQ(shown[1].to[1], 6.0);
        if (c.sides == 4) {
            // The third side returns to the origin's x and the fourth to its y, which closes the
            // rectangle.
            EXPECT_EQ(shown[2].to[0], 1.0);
            EXPECT_EQ(shown[3].to[1], 2.0);
        }
        for (const korvsim::Vector& v : shown) {
            EXPECT_EQ(v.colour, -1);
            EXPECT_EQ(v.highlight, 0);
            EXPECT_EQ(v.from[2], 3.0); // in the origin's plane
            EXPECT_EQ(v.to[2], 3.0);
        }
        // Drawing the same rectangle again has to remove it; the erasing in internalFeedback rests
        // on this.
        box.feedback(KvGePoint3d(4, 6, 9));
        EXPECT_EQ(korvsim::vectorsOnScreen(), 0u);
    }
}

TEST_F(DragControl, ViewAlongAnAxisFlattensEverySampleAndTheEnd) {
    struct Case {
        double dir[3];
        // The last row is off the x axis by a thousandth, which is enough for nothing to be
        // flattened.
        int zeroed; // 0 x, 1 y, -1 none
    } cases[] = {{{1, 0, 0}, 0}, {{0, -3, 0}, 1}, {{0, 0, 1}, -1}, {{1, 1e-3, 0}, -1}};
    for (const Case& c : cases) {
        for (Mode mode : {kFeedback, kTransform}) {
            SCOPED_TRACE(std::to_string(c.zeroed) + (mode == kTransform ? " transform" : ""));
            korvsim::setViewports({viewport(2, c.dir[0], c.dir[1], c.dir[2])});
            Probe drag(mode);
            if (mode == kTransform) {
                long set[2];
                transformSet(set);
                drag.setSelSet(set);
            }
            // No coordinate is 0, so a zero found later can come from the flattening alone. Along
            // x the sample (1, 2, 3) becomes (0, 2, 3) and the end (0, 8, 9).
            korvsim::pushAnswers({"^D 1,2,3 4,5,6 | 7,8,9"});
            ASSERT_EQ(drag.invoke(), KV_NORM);
            ASSERT_EQ(drag.positions.size(), 3u);
            KvGePoint3d end;
            drag.prevPoint(end);
            std::vector<KvGePoint3d> seen = drag.positions;
            // The stored point is checked as well, since that is what a caller reads after the
            // drag.
            seen.push_back(end);
            for (const KvGePoint3d& p : seen) {
                EXPECT_EQ(p.x == 0.0, c.zeroed == 0);
                EXPECT_EQ(p.y == 0.0, c.zeroed == 1);
                EXPECT_NE(p.z, 0.0);
            }
            // A z of 9 belongs to the final point; the last sample would have left 6.
            EXPECT_EQ(end.z, 9.0);
        }
    }
}

TEST_F(DragControl, TransformModeHandsTheHostItsMatrix) {
    long set[2];
    transformSet(set);
    kds_name first;
    // Fetched while the set is still alive, to look the entity up after the control has freed the
    // set.
    ASSERT_EQ(kds_ssname(set, 0, first), KV_NORM);
    {
        Probe drag(kTransform);
        drag.setSelSet(set);
        drag.setOrigin(KvGePoint3d(1, 1, 0));
        korvsim::pushAnswers({"^D 4,5,2 | ^C"});
        EXPECT_EQ(drag.invoke(), KV_CANCEL);
        // The first drag used the base transform; from here on the override fills in the matrix.
        drag.move = true;
        korvsim::pushAnswers({"^D 4,5,2 | 4,5,2"});
        EXPECT_EQ(drag.invoke(), KV_NORM);
        ASSERT_EQ(korvsim::drags().size(), 2u);
        for (const auto& r : korvsim::drags()) {
            // Both drags hand over the set given by setSelSet; no temporary point takes its place.
            EXPECT_EQ(r.set[0], set[0]);
            ASSERT_EQ(r.samples.size(), 1u);
        }
        // Not overridden: the set stays where it is.
        const korvsim::DragSample& still = korvsim::drags()[0].samples[0];
        EXPECT_EQ(still.status, KV_NONE);
        EXPECT_EQ(still.matrix[0][3], 0.0);
        const korvsim::DragSample& moved = korvsim::drags()[1].samples[0];
        EXPECT_EQ(moved.status, KV_NORM);
        // The identity with the move from origin (1, 1, 0) to sample (4, 5, 2) in its last column.
        const double want[4][4] = {{1, 0, 0, 3}, {0, 1, 0, 4}, {0, 0, 1, 2}, {0, 0, 0, 1}};
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(moved.matrix[r][col], want[r][col]) << r << "," << col;
        // No feedback and no host settings in this mode; the set is the caller's, kept.
        EXPECT_EQ(korvsim::vectorDraws(), 0);
        EXPECT_TRUE(drag.screens.empty());
        EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
    }
    // The set passed to the control: freed with it, its entity deleted.
    EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
    EXPECT_EQ(kds_entget(first), nullptr);
}

TEST_F(DragControl, CurrentControlGoesWithItsControl) {
    double position[3] = {1, 1, 0};
    kds_matrix m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // No control is current, so the sampler reports the failed check and still returns KV_NONE
    // instead of using a null pointer.
    EXPECT_EQ(Bx_DragControl::dragCB(position, m), KV_NONE);
    EXPECT_EQ(asserts(), (std::vector<std::string>{"mpCurrentDragControl"}));
    asserts().clear();

    auto box = std::make_unique<Probe>(kFeedback);
    korvsim::pushAnswers({"^D 1,1 | ^C"});
    box->invoke();
    {
        // Another control coming and going leaves the current one.
        Bx_RubberBandBox other;
    }
    // Drops the two positions of the drag itself, its sample and its final point, so that the
    // count below is of the direct call.
    box->positions.clear();
    // The control stays current after its drag has ended. KV_NONE is also the answer without a
    // control, so the recorded position is what shows that the call arrived.
    EXPECT_EQ(Bx_DragControl::dragCB(position, m), KV_NONE);
    EXPECT_EQ(box->positions.size(), 1u);
    // The sampler must not reach a destroyed control.
    box.reset();
    EXPECT_EQ(Bx_DragControl::dragCB(position, m), KV_NONE);
    EXPECT_EQ(asserts(), (std::vector<std::string>{"mpCurrentDragControl"}));
    korvsim::clearVectors();
}

TEST_F(DragControl, TemporaryPointMadeOnceAndDeletedOnALockedLayer) {
    // The layer is locked from the start, so the temporary point can go away just by way of the
    // unlocking in deleteEntity.
    korvsim::makeLayer("0", true);
    {
        Bx_RubberBandBox box;
        for (const char* end : {"2,2", "^C"}) {
            korvsim::pushAnswers({(std::string("^D 1,1 | ") + end).c_str()});
            box.invoke();
            EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
        }
        ASSERT_EQ(korvsim::drags().size(), 2u);
        // The same set name in both drags shows that createDragSet reused the first set rather
        // than making another.
        EXPECT_EQ(korvsim::drags()[0].set[0], korvsim::drags()[1].set[0]);
        kds_name first;
        ASSERT_EQ(kds_ssname(korvsim::drags()[0].set, 0, first), KV_NORM);
        resbuf* data = kds_entget(first);
        ASSERT_NE(data, nullptr);
        std::string kind;
        bool byLayer = true;
        for (const resbuf* rb = data; rb; rb = rb->rbnext) {
            if (rb->restype == 0)
                kind = rb->resval.rstring;
            // An entity coloured by layer is expected to come back without group 62, so finding
            // that group means it has a colour of its own.
            if (rb->restype == 62)
                byLayer = false;
            if (rb->restype == 10) {
                EXPECT_EQ(rb->resval.rpoint[0], 0.0);
            }
        }
        kds_relrb(data);
        EXPECT_EQ(kind, "POINT");
        EXPECT_TRUE(byLayer);
    }
    // Gone, and the layer locked again.
    KvDbLayerTable* table = nullptr;
    ASSERT_EQ(kvdbCurDwg()->getLayerTable(table, KvDb::kForRead), Korv::eOk);
    KvDbLayerTableRecord* rec = nullptr;
    EXPECT_EQ(table->getAt("0", rec, KvDb::kForRead), Korv::eOk);
    table->close();
    ASSERT_NE(rec, nullptr);
    // The delete unlocked the layer for a moment; the user's lock has to be back afterwards.
    EXPECT_TRUE(rec->isLocked());
    rec->close();
    EXPECT_TRUE(asserts().empty());
}

TEST_F(DragControl, DragWithoutItsSetWhenTheHostRefusesThePoint) {
    korvsim::setDrawingOpen(false);
    {
        Bx_RubberBandBox box;
        korvsim::pushAnswers({"^D 1,1 | 2,2"});
        EXPECT_EQ(box.invoke(), KV_ERROR);
        // The refused point gives the first failure and ends createDragSet; the drag then runs
        // with an empty set, and the host's error gives the second.
        EXPECT_EQ(asserts(), (std::vector<std::string>{"status == RTNORM", "status != RTERROR"}));
        EXPECT_EQ(korvsim::sysVarInt("PICKBOX"), 7);
        EXPECT_EQ(korvsim::sysVarInt("PDMODE"), 35);
        KvGePoint3d p(5, 5, 5);
        box.prevPoint(p);
        // The 5 survives because there is no previous point: no sample was stored, and an error
        // does not store the final point.
        EXPECT_EQ(p.x, 5.0);
    }
    // Opened again before TearDown, which asks the drawing for its last entity.
    korvsim::setDrawingOpen(true);
}

TEST_F(DragControl, ReplacedAndCopiedSetsAreFreedOnce) {
    long a[2], b[2];
    transformSet(a);
    transformSet(b);
    {
        Bx_DragControl drag(kTransform);
        drag.setSelSet(a);
        // The same set again is a no-op. Had it been released first, the count of two, a and b,
        // would fall to one.
        drag.setSelSet(a);
        EXPECT_EQ(korvsim::liveSelectionSets(), 2u);
        drag.setSelSet(b);
        EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
        {
            Bx_DragControl copy(drag);
            Bx_DragControl assigned(kFeedback);
            // Now three controls hold set b. The end of this block drops two of them, and the set
            // must live on for the drag below.
            assigned = copy;
            Bx_DragControl& same = assigned;
            assigned = same;
            EXPECT_EQ(assigned.mode(), kTransform);
        }
        EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
        korvsim::pushAnswers({"^D 1,1 | ^C"});
        EXPECT_EQ(drag.invoke(), KV_CANCEL);
    }
    // One free, one delete: the entity stays erased.
    EXPECT_TRUE(asserts().empty());

    // A set given in point-feedback mode replaces the temporary point's set.
    long c[2];
    transformSet(c);
    Bx_RubberBandBox box;
    korvsim::pushAnswers({"^D 1,1 | ^C"});
    box.invoke();
    EXPECT_EQ(korvsim::liveSelectionSets(), 2u);
    // The mode check is reported but does not stop the call: the temporary point's set is freed
    // and c is taken over, so the count falls from 2 to 1.
    box.setSelSet(c);
    EXPECT_EQ(asserts(), (std::vector<std::string>{"mMode == TRANSFORM_MODE"}));
    EXPECT_EQ(korvsim::liveSelectionSets(), 1u);
}

TEST_F(DragControl, PreviousPointAndFinalPoint) {
    Bx_RubberBandBox box;
    box.setPrompt("Corner: ");
    double out[3] = {7, 7, 7};
    box.prevPoint(out);
    EXPECT_EQ(out[0], 7.0);
    EXPECT_EQ(asserts(), (std::vector<std::string>{"mpPrevPoint"}));
    asserts().clear();

    // The drag prompt takes no keywords, whatever was asked before it.
    kds_initget(KV_INP_NONULL, "Undo");
    korvsim::pushAnswers({"^D 1,1 2,2 | 3,4"});
    ASSERT_EQ(box.invoke(), KV_NORM);
    EXPECT_EQ(korvsim::prompts().back().kind, 'G');
    EXPECT_EQ(korvsim::prompts().back().keywords, "");
    EXPECT_EQ(korvsim::prompts().back().flags, 0);
    box.prevPoint(out);
    // The accepted point (3, 4) has replaced the last sample (2, 2).
    EXPECT_EQ(out[0], 3.0);
    EXPECT_EQ(out[1], 4.0);
    // Cancelled: the last position fed back.
    korvsim::pushAnswers({"^D 5,6 | ^C"});
    box.invoke();
    KvGePoint3d p;
    box.prevPoint(p);
    EXPECT_EQ(p.x, 5.0);
    // Cancelled without a move: none.
    korvsim::pushAnswers({"^C"});
    box.invoke();
    // dragBegin dropped the (5, 6) of the drag before, and no sample followed, so the check fails
    // once more.
    box.prevPoint(out);
    EXPECT_EQ(asserts(), (std::vector<std::string>{"mpPrevPoint"}));

    double o[3] = {1, 2, 3};
    box.setOrigin(o);
    KvGePoint3d back;
    box.origin(back);
    EXPECT_EQ(back.z, 3.0);
    Bx_RubberBandBox copy(box);
    EXPECT_EQ(copy.prompt().compareTo("Corner: "), 0);
    EXPECT_EQ(copy.cursor(), 1);
}

} // namespace
