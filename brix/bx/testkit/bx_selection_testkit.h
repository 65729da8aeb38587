// What the selection tests share: the built-in entity types registered, the host's sets and
// the drawing checked after every case, host sets answered from a script line, and a probe into
// the field's private state.
#pragma once

#include "bx_field_testkit.h"
#include "bx_selection.h"
#include "bx_selection_set.h"
#include "bx_util.h"

#include "kvdb.h"

#include <string>

struct Bx_SelectionSetProbe {
    using Return = Bx_SelectionSet::Return;
    static void setAllowsBlockRefs(Bx_SelectionSet& f) { f.setAllowsBlockRefs(); }
    static const Bx_Str& page(const Bx_SelectionSet& f) { return f.page(); }
    static int lockedCount(const Bx_SelectionSet& f) { return f.mLockedCount; }
    static int duplicateCount(const Bx_SelectionSet& f) { return f.mDuplicateCount; }
    static int wrongTypeCount(const Bx_SelectionSet& f) { return f.mWrongTypeCount; }
    static Return (*unknownCallback(const Bx_SelectionSet& f))(const char*) {
        return f.mpUnknownCB;
    }
    // The keyword state of the selection unit and the direct texts.
    static int keywordOutcome() { return Bx_SelectionSet::mKeywordOutcome; }
    static void setKeywordOutcome(int outcome) { Bx_SelectionSet::mKeywordOutcome = outcome; }
    static int keywordIndex() { return Bx_SelectionSet::mKeywordIndex; }
    static void setKeywordField(Bx_SelectionSet* f) { Bx_SelectionSet::mKeywordField = f; }
    static Bx_StrBx_GdlistNonvirtual& keywordList() { return Bx_SelectionSet::mKeywordList; }
    static const Bx_Str& directAnswer(const Bx_SelectionSet& f) { return f.mDirectAnswer; }
    static const Bx_Str& directKeywords(const Bx_SelectionSet& f) { return f.mDirectKeywords; }
    static const Bx_Str& directPrompt(const Bx_SelectionSet& f) { return f.mDirectPrompt; }
    static void setDirectTexts(Bx_SelectionSet& f, const char* keywords, const char* prompt) {
        f.mDirectKeywords.setFromUserInput(keywords);
        f.mDirectPrompt.setFromUserInput(prompt);
    }
};

namespace bxsel {

inline Bx_Selection* makeNothing() {
    return nullptr;
}

// A field with a label and prompt "Objects".
inline Bx_SelectionSet
field(int minAmount, int maxAmount, const Bx_Bitfield& types,
      Bx_SelectionSet::SelMethConstraint constraint = Bx_SelectionSet::BX_NO_CONSTRAINT,
      Bx_SelectionSet::MultipleFlag multiple = Bx_SelectionSet::BX_NO_DUPLICATES) {
    return Bx_SelectionSet(Bx_Str("Objects"), Bx_Str("Objects"), minAmount, maxAmount, types,
                           constraint, multiple);
}

inline std::string handle(KvDbObjectId id) {
    return korvsim::handleText(id);
}

// The registered type of a class, or null.
inline EntityType* registered(KvRxClass* cls) {
    Bx_CollIterator it(Bx_SelectionSet::mEtypes);
    while (auto* type = static_cast<EntityType*>(it()))
        if (type->classObj() == cls)
            return type;
    return nullptr;
}

class SelectionTest : public bxfield::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        bxRegisterBuiltInEntityTypes(&Bx_Selection::make);
    }
    void TearDown() override {
        qo_release_implied();
        Bx_SelectionSet::clearEntityTypes();
        bxFreeBuiltInFilterLists();
        EXPECT_EQ(korvsim::liveSelectionSets(), 0u);
        std::string why;
        EXPECT_TRUE(korvsim::dbLedgerBalanced(&why)) << why;
        FieldTest::TearDown();
    }

    // A host set answered by the script line ("^S ..." or "^P ..."), selected nested with
    // duplicates allowed; the caller frees it.
    static bool hostSet(const std::string& line, long (&ss)[2]) {
        korvsim::pushAnswer(korvsim::Answer::fromLine(line));
        return kds_ssget("_:N:d", nullptr, nullptr, nullptr, ss) == KV_NORM;
    }
    // One selection made for the field from entity 0 of such a set.
    static Bx_Selection* picked(Bx_SelectionSet& f, const std::string& line) {
        long ss[2] = {0, 0};
        if (!hostSet(line, ss))
            return nullptr;
        resbuf* d = nullptr;
        Bx_Selection* sel = nullptr;
        if (kds_ssnamex(ss, 0, &d) == KV_NORM)
            Bx_Selection::make(&f, d, Bx_Selection::BX_SSNAME_DATA, sel);
        kds_relrb(d);
        kds_ssfree(ss);
        return sel;
    }
};

} // namespace bxsel
