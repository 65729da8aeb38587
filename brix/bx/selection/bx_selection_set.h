// The selection-set field: asks for entities of the drawing and keeps them as selections, with
// counts, allowed entity types, method and duplicate rules, highlighting, client hooks, its own
// entity filters, and the entity-type registry.
#pragma once

#include "bx_collection.h"
#include "bx_entity_type.h"
#include "bx_field.h"
#include "bx_selection.h"
#include "bx_typed_lists.h"

#include "kds.h"
#include "kvdbid.h"

// What the last host request of a field produced: nothing (state 0), one selection (1: from a
// LISP point argument, face resolution or the empty-pick hook), a host selection set the holder
// frees (2) or one that belongs to someone else (3: the pick-first set or a pre-built set).
class Bx_SelectionHolder {
public:
    enum State { BX_EMPTY = 0, BX_ONE_SELECTION = 1, BX_OWNED_SET = 2, BX_BORROWED_SET = 3 };

    Bx_SelectionHolder() = default;
    Bx_SelectionHolder(const Bx_SelectionHolder&) = delete;
    Bx_SelectionHolder& operator=(const Bx_SelectionHolder&) = delete;
    ~Bx_SelectionHolder() { clear(); }

    // Frees an owned set and deletes the selection; state 0.
    void clear();
    // Clears, then keeps the set (owned when the flag is non-zero): RTNORM.
    int takeSet(const long name[2], int owned);
    // RTERROR for null, changing nothing; else clears and keeps it: RTNORM.
    int takeSelection(Bx_Selection* sel);
    // 1 with a selection; else the host's count of the set (0 when there is none or the host
    // cannot count it).
    int count() const;

    int state() const { return mState; }
    const long* setName() const { return mName; }
    Bx_Selection* selection() const { return mpSelection; }

private:
    int mState = BX_EMPTY;
    long mName[2] = {0, 0};
    Bx_Selection* mpSelection = nullptr;
};

class Bx_SelectionSet : public InputField {
    BX_DECLARE_CLASSDESC()

    // Stored as int. 0 none; 1 ordered and located; 2 located; 3 ordered. Any other value acts
    // as 0.
    enum SelMethConstraint : int {
        BX_NO_CONSTRAINT = 0,
        BX_ORDERED_AND_LOCATED = 1,
        BX_LOCATED = 2,
        BX_ORDERED = 3
    };
    // 0 no entity twice; 1 the same entity again only for another subentity; 2 duplicates.
    enum MultipleFlag : int { BX_NO_DUPLICATES = 0, BX_SUBENT_DUPLICATES = 1, BX_DUPLICATES = 2 };
    // Entities on locked layers: 0 accepted; 1 rejected; 2 rejected while DELOBJ is not 0.
    enum LockedEntPicking : int { BX_LOCKED_OK = 0, BX_LOCKED_REJECTED = 1, BX_LOCKED_DELOBJ = 2 };
    // 0 the toolkit highlights each accepted pick and unhighlights all at the end; 1 they stay
    // highlighted; 2 the toolkit never highlights.
    enum HighlightMethod : int { BX_HIGHLIGHT = 0, BX_HIGHLIGHT_KEEP = 1, BX_NO_HIGHLIGHT = 2 };
    // Answer of the unknown-input callback: 1 ends the host's selection prompt, other values
    // let it go on.
    enum Return : int { BX_CONTINUE = 0, BX_END_PROMPT = 1 };

    // A maximum of 32767 or more selects with one host prompt (windows, fences and the like),
    // a smaller one pick by pick. A negative minimum becomes 0, a maximum below the minimum the
    // minimum, and a maximum of 0 or less 1 (each reported).
    Bx_SelectionSet(const Bx_Str& prompt, const Bx_Str& label, int minAmount, int maxAmount,
                    const Bx_Bitfield& allowTypes, SelMethConstraint constraint,
                    MultipleFlag multiple);
    // Deep copies of the value, the texts and the own entity filters; the copy gets its own
    // empty holder and holds the unknown-input callback as a field of its own.
    Bx_SelectionSet(const Bx_SelectionSet& other);
    Bx_SelectionSet& operator=(const Bx_SelectionSet& other);
    ~Bx_SelectionSet() override;

    // Prints nothing.
    void print() override;

    // Filtering hooks a client's field may override.
    // Zeroes the three rejection counters.
    virtual void resetFilterStats();
    // Appends the rejection messages: duplicates, locked layers, wrong types; a count of 1,
    // or any count with singularFlag, gives the singular text.
    virtual void getFilterMessages(Bx_StrBx_GdlistNonvirtual& out, int singularFlag);
    // Chooses the faces of an empty pick among the candidate entities (new[] paths); none in
    // the base, so face picking needs a client subclass.
    virtual void hackPickFaces(const KvDbObjectIdBx_GdlistNonvirtual& candidates,
                               const KvGePoint3d& pickPoint, KvDbFullSubentPath*& paths,
                               int& count);
    // The type's make function when it has one, else a plain selection.
    virtual Bx_Selection* newSelection(const EntityType* type) const;
    // More than one new selection arrived where one was wanted: 1 keeps the first new one,
    // any other answer is the result.
    virtual int reduceToSingleNewSelectionCB(Bx_SelectionBx_GdlistVirtual& sels, int previousCount);
    // After each accepted pick: 1 goes on.
    virtual int selectionCB(Bx_SelectionBx_GdlistVirtual& sels);
    // Undo: 9 lets the toolkit undo the last pick, 10 says the hook edited the list itself.
    virtual int undoSelectionCB(Bx_Selection* last, Bx_SelectionBx_GdlistVirtual& sels);
    // An empty pick: 0 cancels, 6 ends with the answer, others ask again.
    virtual int nothingSelectedCB(Bx_SelectionBx_GdlistVirtual& sels, Bx_Str& answer);
    // A pick that hit nothing: 1 takes the selection made in sel.
    virtual int selectionFromPickCB(const KvGePoint3d& point, Bx_Selection*& sel);
    // One of the additional keywords was typed.
    virtual int additionalKeywordCB(const Bx_Str& keyword);

    // The value, owned.
    Bx_SelectionBx_GdlistVirtual& value() { return mValue; }
    // 0 for a count outside the limits; else copies of the list (nothing for the value itself),
    // the value-set flag and valueSetCB: 1.
    int setValue(const Bx_SelectionBx_GdlistVirtual& sels);
    // Deletes every selection of the value; no callback.
    void emptySelectionSet();

    int minAmount() const { return mMinAmount; }
    int maxAmount() const { return mMaxAmount; }
    // 2 when the other count had to follow, else 1.
    int setMinAmount(int n);
    int setMaxAmount(int n);
    Bx_Bitfield allowTypes() const { return mAllowTypes; }
    void setAllowTypes(const Bx_Bitfield& types) { mAllowTypes = types; }
    SelMethConstraint methConstraint() const { return mMethConstraint; }
    MultipleFlag multipleFlag() const { return mMultipleFlag; }
    int orderConstrained() const;
    int locationConstrained() const;
    HighlightMethod highlightMethod() const { return mHighlightMethod; }
    void setHighlightMethod(HighlightMethod method) { mHighlightMethod = method; }
    LockedEntPicking lockedEntityPicking() const { return mLockedEntPicking; }
    void setLockedEntityPicking(LockedEntPicking rule) { mLockedEntPicking = rule; }
    void setUndoAsKeyword(int on) { mUndoAsKeyword = on; }
    void useCancelCmdMessageOnCancel(int on) { mCancelNotice = on; }
    // Whether a selection stands for its outermost entity (recomputed at every prompt).
    int allowsBlockRefs() const { return mAllowsBlockRefs; }
    // One prompt per pick; fewer than the maximum are refused (-2, reported). 1.
    int setAutoPrompts(const Bx_StrBx_GdlistNonvirtual& prompts);
    // Keyword labels offered at every pick. 1.
    int setAdditionalKeywords(const Bx_StrBx_GdlistNonvirtual& keywords);
    // One keyword label per pick for direct mode 1; the first becomes the keyword label. -2 for
    // an empty list; a count other than the maximum is reported. 1.
    int setDirectAutoLabels(const Bx_StrBx_GdlistNonvirtual& labels);
    // Text typed at the selection prompt that is no keyword goes to fn (null: nobody). The
    // host's other-input callback is registered while any field holds one.
    void setUnknownCallBack(Return (*fn)(const char*));
    // 1 when the field picks one entity at a time from interactive input and does not hold the
    // pick-first set.
    int singleEntityRequired();
    // 1 when the holder holds the input layer's remembered pick-first set.
    int pickfirstRetrieved();

    // Highlighting: through each selection, as the highlight method and HIGHLIGHT allow; ERRNO
    // is written 0 after every callback.
    void highlightSels(int on, const Bx_SelectionBx_GdlistVirtual& sels);
    void highlightCallback(Bx_Selection* sel, int on);
    void selectedCallback(Bx_Selection* sel);
    int verifyCallback(Bx_Selection* sel, int& result);
    void postSelectionCallback();

    // Filtering and intake.
    // The host filter of the allowed types (the caller frees it), null without type filtering.
    resbuf* buildMasterFilterList();
    // The field's own custom filter and/or filter list (not owned: kept alive by the caller
    // while the field lives) for the registered types sharing a bit with types (every type for
    // BX_ALL_ETYPES).
    void setEntityFilter(const Bx_Bitfield& types, const Bx_CustomFilter& filter);
    void setEntityFilter(const Bx_Bitfield& types, resbuf* filterList);
    void setEntityFilter(const Bx_Bitfield& types, const Bx_CustomFilter* filter,
                         resbuf* filterList);
    // Puts the own filters in the registry's place, or back: calls alternate, and the second
    // undoes the first in reverse order.
    void toggleFilters();
    // 1 accepts, 0 rejects (counting the reason).
    int postFilter(Bx_Selection* sel, const Bx_SelectionBx_GdlistVirtual& current);
    // Filters, verifies and appends one selection (sel is null once the list took it).
    int addSelection(Bx_Selection*& sel, Bx_SelectionBx_GdlistVirtual& list);
    // The same for every entity of a host set.
    int addSelectionSet(long name[2], Bx_SelectionBx_GdlistVirtual& list);
    // Keeps the first new selection after previousCount.
    int reduceToSingleNewSelection(Bx_SelectionBx_GdlistVirtual& list, int previousCount);
    // RTNORM when every entity of the set was selected by a method the constraint allows.
    int checkForValidSelectionMethods(const long name[2]);
    // Keeps the remembered pick-first set for the next request, or drops it.
    void checkForPickfirst();
    // A set named by the next LISP argument (after the pre-built keyword), filtered by type: 1.
    int getPreBuiltSelectionSet(long (&name)[2]);
    void displayFilterMessages(const Bx_StrBx_GdlistNonvirtual& messages);

    // Face resolution of a pick that hit nothing: RTNORM with the chosen face in the holder,
    // RTCAN when the user cancelled, RTERROR when there was nothing to choose.
    int resolveToFace();
    // Asks "Accept" or "Next" for the candidate shown; accepted is 1 for Accept. The field
    // result of the question.
    int acceptNextPrompt(int& accepted);

    // The holder of the last host request.
    Bx_SelectionHolder& holder() { return *mpHolder; }

    // The field that last prepared a host selection prompt, or null.
    static Bx_SelectionSet* mThis;

    // The host's other-input callback: hands text to mThis's callback; ends the host prompt
    // when it answers 1.
    static resbuf* unknownCallBack(const char* text);
    static resbuf* invokeUnknownCallback(const char* text) { return unknownCallBack(text); }

    // The host request. ssgetPrepare fills the mode text, the two prompts (heap copies the
    // caller frees with std::free), the keyword text and the filter (the caller frees it with
    // kds_relrb) for one request; single is non-zero for the pick-by-pick flow. The field
    // becomes mThis.
    void ssgetPrepare(int single, Bx_Str& mode, char** prompts, Bx_Str& keywords, resbuf*& filter);
    // One host request, or the next LISP argument: a host status; on RTNORM the holder holds
    // the answer. The keyword outcome is 1 until the keyword callback sets it.
    int ssgetCall(const Bx_Str& mode, char** prompts, const Bx_Str& keywords, resbuf* filter);
    // The multiple-selection flow (a maximum of 32767 or more): a field result.
    int ssgetPrompt(int fwdAllowed);
    // The pick-by-pick flow: a field result, or 5 in direct mode when the field is full or the
    // user ended it, or what a hook gave.
    int entselPrompt(int fwdAllowed);
    // The owner's keyword text and prompt at the field's prompt. Besides the field
    // results: 5 (the field took the answer and the owner ends), 6 (the field's own keyword was
    // typed); chosen gets the keyword typed, or the compare label of the field's keyword label
    // after a pick. 0 with a report for a maximum of exactly 32767.
    int keyWordPrompt(Bx_Str keywords, Bx_Str prompt, Bx_Str& chosen) override;
    // Switches the keyword label and the direct texts to the direct label of one pick.
    void processDirectAutoLabels(int pickIndex);

    // The keyword callback of the host's selection prompt (registered at the first drawing):
    // turns Undo, the additional keywords, "<<", ">>", "??", the pre-built keyword and a direct
    // keyword into the keyword outcome, and ends the prompt (a new result buffer) or lets it go
    // on (null).
    static resbuf* additionalKeyWordCB(char* keyword);

    // Keyword outcomes of the last host request.
    enum KeywordOutcome : int {
        BX_KWD_CANCEL = 0,     // "??" cancelled
        BX_KWD_NONE = 1,       // no keyword
        BX_KWD_FORWARD = 2,    // ">>"
        BX_KWD_BACK = 3,       // "<<"
        BX_KWD_DIRECT = 6,     // a keyword of the owner (direct mode)
        BX_KWD_PREBUILT = 7,   // the pre-built set keyword
        BX_KWD_UNDO = 8,       // Undo
        BX_KWD_ADDITIONAL = 12 // an additional keyword (with the keyword index)
    };

protected:
    // The own filters in the registry's place, then the multiple-selection flow for a
    // maximum of 32767 or more, else the pick-by-pick flow.
    int commandLinePrompt(int fwdAllowed) override;

private:
    friend struct Bx_SelectionSetProbe; // tests read the counters and recompute the flag

    void setAllowsBlockRefs();
    void copyFrom(const Bx_SelectionSet& other);
    // The field's own claim on the host's other-input callback.
    void holdUnknownCallback(Return (*fn)(const char*));
    int filterName(const Bx_Selection* sel, long (&name)[2]) const;
    // SORTENTS as it was before a request that set it to 0; restored after the flow.
    void restoreSortents();
    // The entity count warning of an empty answer with too few picks.
    void tooFewPicksWarning(int count) const;
    // Undo of the last pick of the working list: 0 when a hook left the list full, else 1.
    int undoLastPick(Bx_SelectionBx_GdlistVirtual& working, int& count);
    // The parent is a loop whose direct member stays direct (its direct flag 2).
    int keepingLoopParent() const;
    // Unhighlights the list whatever the highlight method, which is kept.
    void unhighlightAll(const Bx_SelectionBx_GdlistVirtual& sels);

    // The selection unit's state while a host prompt runs (one at a time).
    static int mKeywordOutcome;
    static Bx_SelectionSet* mKeywordField;
    static int mKeywordIndex;
    static Bx_StrBx_GdlistNonvirtual mKeywordList;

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

private:
    Bx_SelectionBx_GdlistVirtual mValue;
    Bx_SelectionHolder* mpHolder;
    int mMinAmount;
    int mMaxAmount;
    Bx_Bitfield mAllowTypes;
    SelMethConstraint mMethConstraint;
    MultipleFlag mMultipleFlag;
    HighlightMethod mHighlightMethod = BX_HIGHLIGHT;
    LockedEntPicking mLockedEntPicking = BX_LOCKED_OK;
    Bx_StrBx_GdlistNonvirtual mAutoPrompts;
    Bx_StrBx_GdlistNonvirtual mAdditionalKeywords;
    int mLockedCount = 0;
    int mDuplicateCount = 0;
    int mWrongTypeCount = 0;
    Bx_Str mDirectKeywords;
    Bx_Str mDirectPrompt;
    Bx_Str mDirectAnswer;
    Bx_StrBx_GdlistNonvirtual mDirectAutoLabels;
    Bx_List mEntityFilters;
    int mAllowsBlockRefs = 0;
    int mCancelNotice = 1;
    int mUndoAsKeyword = 1;
    Return (*mpUnknownCB)(const char*) = nullptr;
    // How many own filters toggleFilters put in the registry's place (0 while none is).
    int mFiltersSwapped = 0;
    // SORTENTS before ssgetPrepare set it to 0, while it has not been restored.
    int mSortentsSaved = 0;
    int mSavedSortents = 0;
};

// The built-in entity types, registered once at the first drawing, in this order, each with
// the make function given, a default custom filter and no application name: lines, points,
// arcs, circles, splines, ellipses, solids, regions, construction lines, rays and bodies without
// a filter list; then 2-D polylines with list A (flags below 8 or above 64), 3-D polylines with
// list B (flags 8, 9 or 12) and lightweight polylines with list A. The lists are built here and
// kept until bxFreeBuiltInFilterLists, which the module's unload calls after clearEntityTypes.
void bxRegisterBuiltInEntityTypes(Bx_SelectionMakeFcn make);
void bxFreeBuiltInFilterLists();
