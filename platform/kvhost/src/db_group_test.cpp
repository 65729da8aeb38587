#include "korvsim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A drawing with the lines P, Q, R, S and a group "PARTS" filed in the group dictionary.
class Groups : public ::testing::Test {
protected:
    void SetUp() override {
        korvsim::reset();
        for (int i = 0; i < 4; ++i)
            lines.push_back(korvsim::makeLine({0, double(i), 0}, {1, double(i), 0}));
        KvDbDictionary* dict = nullptr;
        ASSERT_EQ(kvdbCurDwg()->getGroupDictionary(dict, KvDb::kForWrite), Korv::eOk);
        auto* g = new KvDbGroup("the parts", false);
        EXPECT_EQ(g->append(lines[0]), Korv::eNotInDatabase); // not filed yet
        ASSERT_EQ(dict->setAt("PARTS", g, group), Korv::eOk);
        g->close();
        dict->close();
    }
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
    }
    KvDbGroup* open(KvDb::OpenMode mode) {
        KvDbGroup* g = nullptr;
        EXPECT_EQ(kvdbOpenObject(g, group, mode), Korv::eOk);
        return g;
    }
    std::vector<KvDbObjectId> members() {
        KvDbGroup* g = open(KvDb::kForRead);
        std::vector<KvDbObjectId> out;
        KvDbGroupIterator* it = g->newIterator();
        for (; !it->done(); it->next())
            out.push_back(it->objectId());
        delete it;
        g->close();
        return out;
    }
    std::vector<KvDbObjectId> ids(std::initializer_list<int> which) {
        std::vector<KvDbObjectId> out;
        for (int i : which)
            out.push_back(lines[i]);
        return out;
    }
    std::vector<KvDbObjectId> lines;
    KvDbObjectId group;
};

TEST_F(Groups, MemberListInTheGroupsOrder) {
    KvDbGroup* g = open(KvDb::kForWrite);
    EXPECT_STREQ(g->description(), "the parts");
    EXPECT_FALSE(g->isSelectable());
    ASSERT_EQ(g->append(lines[0]), Korv::eOk);
    ASSERT_EQ(g->append(lines[2]), Korv::eOk);
    ASSERT_EQ(g->insertAt(1, lines[1]), Korv::eOk);
    ASSERT_EQ(g->prepend(lines[3]), Korv::eOk);
    g->close();
    EXPECT_EQ(members(), ids({3, 0, 1, 2}));

    g = open(KvDb::kForWrite);
    uint32_t index = 99;
    ASSERT_EQ(g->getIndex(lines[1], index), Korv::eOk);
    EXPECT_EQ(index, 2u);
    ASSERT_EQ(g->remove(lines[3]), Korv::eOk);
    ASSERT_EQ(g->reverse(), Korv::eOk);
    EXPECT_EQ(g->numEntities(), 3u);
    KvDbObjectIdArray all;
    EXPECT_EQ(g->allEntityIds(all), 3u);
    EXPECT_EQ(all[0], lines[2]);
    g->close();
    EXPECT_EQ(members(), ids({2, 1, 0}));

    // An erased member counts as absent; a change drops it for good.
    KvDbObject* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, lines[1], KvDb::kForWrite), Korv::eOk);
    line->erase();
    line->close();
    EXPECT_EQ(members(), ids({2, 0}));
    g = open(KvDb::kForWrite);
    EXPECT_EQ(g->append(lines[1]), Korv::eWasErased);
    ASSERT_EQ(g->insertAt(2, lines[3]), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(line, lines[1], KvDb::kForWrite, true), Korv::eOk);
    line->erase(false);
    line->close();
    EXPECT_EQ(g->numEntities(), 3u);
    ASSERT_EQ(g->clear(), Korv::eOk);
    EXPECT_EQ(g->numEntities(), 0u);
    g->close();
}

TEST_F(Groups, RefusalsWithTheHostsCodes) {
    // An entity of another live drawing, and one whose drawing is gone.
    KvDbDatabase other;
    KvDbObjectId foreign, gone;
    auto* line = new KvDbLine({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(other.addKvDbObject(foreign, line), Korv::eOk);
    line->close();
    {
        KvDbDatabase brief;
        line = new KvDbLine({0, 0, 0}, {1, 0, 0});
        ASSERT_EQ(brief.addKvDbObject(gone, line), Korv::eOk);
        line->close();
    }
    KvDbObjectId layer = korvsim::makeLayer("OTHER");

    KvDbGroup* g = open(KvDb::kForWrite);
    ASSERT_EQ(g->append(lines[0]), Korv::eOk);
    uint32_t index = 0;
    struct Case {
        const char* what;
        Korv::ErrorStatus got, want;
    };
    const Case cases[] = {
        {"null id", g->append(KvDbObjectId()), Korv::eNullObjectId},
        {"drawing gone", g->append(gone), Korv::eUnknownHandle},
        {"another drawing", g->prepend(foreign), Korv::eWrongDatabase},
        {"not an entity", g->append(layer), Korv::eNotAnEntity},
        {"already a member", g->prepend(lines[0]), Korv::eAlreadyInGroup},
        {"past the end", g->insertAt(2, lines[1]), Korv::eInvalidIndex},
        {"remove a non-member", g->remove(lines[1]), Korv::eNotInGroup},
        {"index of a non-member", g->getIndex(lines[1], index), Korv::eNotInGroup},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    g->close();
    EXPECT_EQ(members(), ids({0}));

    // Changes need the group open for write.
    g = open(KvDb::kForRead);
    EXPECT_EQ(g->append(lines[1]), Korv::eNotOpenForWrite);
    EXPECT_EQ(g->clear(), Korv::eNotOpenForWrite);
    EXPECT_EQ(g->setColorIndex(1), Korv::eNotOpenForWrite);
    EXPECT_EQ(g->numEntities(), 1u);
    g->close();
    EXPECT_EQ(korvsim::dbFaults().size(), 3u);
    korvsim::clearDbFaults();
}

TEST_F(Groups, PropertiesGoToEveryMember) {
    KvDbGroup* g = open(KvDb::kForWrite);
    g->append(lines[0]);
    g->append(lines[1]);
    korvsim::makeLayer("PARTS");
    KvCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Korv::eOk);
    EXPECT_EQ(g->setColor(red), Korv::eOk);
    EXPECT_EQ(g->setLayer("PARTS"), Korv::eOk);
    EXPECT_EQ(g->setLinetypeScale(2.5), Korv::eOk);
    EXPECT_EQ(g->setVisibility(KvDb::kInvisible), Korv::eOk);
    EXPECT_EQ(g->setLayer("NO SUCH LAYER"), Korv::eKeyNotFound);
    EXPECT_EQ(g->setColorIndex(300), Korv::eInvalidInput);
    ASSERT_EQ(g->setHighlight(true), Korv::eOk);
    g->close();
    for (int i : {0, 1}) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, lines[i], KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(e->colorIndex(), 1);
        EXPECT_EQ(e->layer(), "PARTS");
        EXPECT_EQ(e->linetypeScale(), 2.5);
        EXPECT_EQ(e->visibility(), KvDb::kInvisible);
        e->close();
    }
    EXPECT_EQ(korvsim::displayEvents(),
              (std::vector<std::string>{"redraw 20 3 vport 2", "redraw 21 3 vport 2"}));

    // A member open elsewhere stops the walk with its status; the members before keep the change.
    KvDbEntity* held = nullptr;
    ASSERT_EQ(kvdbOpenObject(held, lines[1], KvDb::kForRead), Korv::eOk);
    g = open(KvDb::kForWrite);
    EXPECT_EQ(g->setColorIndex(5), Korv::eWasOpenForRead);
    g->close();
    EXPECT_EQ(held->colorIndex(), 1);
    held->close();
    KvDbEntity* first = nullptr;
    ASSERT_EQ(kvdbOpenObject(first, lines[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(first->colorIndex(), 5);
    first->close();

    // The group's data list names its members.
    KvDbDictionary* dict = nullptr;
    ASSERT_EQ(kvdbCurDwg()->getGroupDictionary(dict, KvDb::kForRead), Korv::eOk);
    char* name = nullptr;
    ASSERT_EQ(dict->nameAt(group, name), Korv::eOk);
    EXPECT_STREQ(name, "PARTS");
    std::free(name);
    dict->close();
    EXPECT_EQ(group.objectClass(), KvDbGroup::desc());
    EXPECT_STREQ(KvDbGroup::desc()->dxfName(), "GROUP");
}

} // namespace
