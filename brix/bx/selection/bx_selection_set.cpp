// The selection-set field: its data, the selection holder, construction and copying, the base
// behaviour of its hooks, highlighting and the selection callbacks; the host requests, the
// keyword callback and the two prompt flows (multiple selection and pick by pick) with the
// direct prompt; and the entity-type registry.
#include "bx_selection_set.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_field_helpers.h"
#include "bx_input.h"
#include "bx_loop_field.h"
#include "bx_message.h"
#include "bx_util.h"

#include "kvdb.h"
#include "xmf.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Lets a command field collect drawing entities, either as one host selection set or pick by pick,
// and keeps the accepted ones as the field's value. commandLinePrompt chooses the flow by the
// maximum amount; both flows prepare a request, pass it to the host through ssgetCall and find the
// answer in the holder. New selections are gathered in a list apart from mValue and stored when
// the prompt ends. The host's callbacks are static and get no object, so the active field and the
// keyword outcome travel in static members shared by all fields. Host variables and registry
// filters changed for a prompt have to be put back after it.
BX_DEFINE_CLASSDESC(Bx_SelectionSet, InputField);

// Set by ssgetPrepare so that unknownCallBack can find the field whose request is running; the
// destructor resets it, or the callback would reach a destroyed field.
Bx_SelectionSet* Bx_SelectionSet::mThis = nullptr;
Bx_List Bx_SelectionSet::mEtypes;
// Written by the keyword callback while the host request runs and read by the prompt loops after
// it returns. ssgetCall resets it before each request.
int Bx_SelectionSet::mKeywordOutcome = Bx_SelectionSet::BX_KWD_NONE;
Bx_SelectionSet* Bx_SelectionSet::mKeywordField = nullptr;
int Bx_SelectionSet::mKeywordIndex = -1;
// A copy of the active field's additional keywords, refreshed by ssgetCall. mKeywordIndex counts
// from 0 in this list and is used by the prompts to index mAdditionalKeywords.
Bx_StrBx_GdlistNonvirtual Bx_SelectionSet::mKeywordList;

namespace {

// A maximum amount at or above this value sends a field through the one-set prompt; a smaller one,
// such as 3, has it pick step by step.
constexpr int kUnlimited = 32767;

// How many fields hold an unknown-input callback: the host's other-input callback stays
// registered while any does.
int gUnknownCallbackHolders = 0;

// Text that is no keyword at a selection request made from LISP arguments goes to the field that
// prepared the request.
const bool gUnknownInputInstalled =
    (qo_set_unknown_input_handler(&Bx_SelectionSet::invokeUnknownCallback), true);

// A host 16-bit variable; false when it cannot be read.
bool readShort(const char* name, int* out) {
    // A variable that exists but is not a 16-bit integer also counts as unreadable, and out then
    // keeps the caller's value.
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM || rb.restype != KV_T_SHORT)
        return false;
    *out = rb.resval.rint;
    return true;
}

void writeShort(const char* name, int value) {
    resbuf rb{};
    rb.restype = KV_T_SHORT;
    // The value is narrowed to 16 bits, so callers have to stay within that range.
    rb.resval.rint = static_cast<int16_t>(value);
    kds_setvar(name, &rb);
}

void clearErrno() {
    writeShort("ERRNO", 0);
}

// Located fields share one page whether or not they are ordered. ssgetPrepare may append
// "_WITH_PREV" to the name returned here.
const char* constraintPage(int constraint) {
    switch (constraint) {
    case Bx_SelectionSet::BX_ORDERED_AND_LOCATED:
    case Bx_SelectionSet::BX_LOCATED:
        return "BX_SELOBJ_LOC";
    case Bx_SelectionSet::BX_ORDERED:
        return "BX_SELOBJ_ORDER";
    default:
        return "BX_SELOBJ_NOORDER_NOLOC";
    }
}

// Each entry is cloned because every field destroys its own filter list; sharing the pointers
// would delete them twice.
void copyEntityFilters(const Bx_List& from, Bx_List& to) {
    Bx_CollIterator it(from);
    while (auto* type = static_cast<EntityType*>(it()))
        to.insert(new EntityType(*type));
}

} // namespace

// --- The holder ----------------------------------------------------------------------------

void Bx_SelectionHolder::clear() {
    // Only a set taken as owned is freed here. A borrowed one, such as a prebuilt set, is merely
    // forgotten and stays with whoever supplied it.
    if (mState == BX_OWNED_SET && (mName[0] != 0 || mName[1] != 0))
        kds_ssfree(mName);
    mName[0] = mName[1] = 0;
    delete mpSelection;
    mpSelection = nullptr;
    mState = BX_EMPTY;
}

int Bx_SelectionHolder::takeSet(const long name[2], int owned) {
    // Whatever was held before is released first, so taking a new set can't leak the last one. A
    // nonzero owned passes the duty to free the set to the holder.
    clear();
    mState = owned ? BX_OWNED_SET : BX_BORROWED_SET;
    mName[0] = name[0];
    mName[1] = name[1];
    return KV_NORM;
}

// On success the holder owns sel and deletes it in clear. On null it returns KV_ERROR and keeps
// what it had.
int Bx_SelectionHolder::takeSelection(Bx_Selection* sel) {
    if (!sel)
        return KV_ERROR;
    // Taking the selection already held must not clear, as that would delete the very object being
    // stored.
    if (sel != mpSelection)
        clear();
    mState = BX_ONE_SELECTION;
    mpSelection = sel;
    return KV_NORM;
}

// One selection counts as 1 and an empty holder as 0. A set whose length the host won't give
// counts as 0 too, so callers treat it as an empty answer.
int Bx_SelectionHolder::count() const {
    if (mState == BX_ONE_SELECTION)
        return 1;
    if (mState == BX_EMPTY)
        return 0;
    int32_t n = 0;
    if (kds_sslength(mName, &n) != KV_NORM)
        return 0;
    return static_cast<int>(n);
}

// --- Construction --------------------------------------------------------------------------

Bx_SelectionSet::Bx_SelectionSet(const Bx_Str& prompt, const Bx_Str& label, int minAmount,
                                 int maxAmount, const Bx_Bitfield& allowTypes,
                                 SelMethConstraint constraint, MultipleFlag multiple)
    : InputField(prompt, label, Bx_Str()), mpHolder(new Bx_SelectionHolder), mMinAmount(minAmount),
      mMaxAmount(maxAmount), mAllowTypes(allowTypes), mMethConstraint(constraint),
      mMultipleFlag(multiple) {
    // The three corrections run in this order so that each can rely on the one before. A minimum
    // of -1 with a maximum of -5 becomes 0 and 0, and the last step raises the maximum to 1,
    // leaving 0 to 1.
    if (mMinAmount < 0) {
        BX_ASSERT(mMinAmount >= 0);
        mMinAmount = 0;
    }
    if (mMaxAmount < mMinAmount) {
        BX_ASSERT(mMaxAmount >= mMinAmount);
        mMaxAmount = mMinAmount;
    }
    if (mMaxAmount <= 0) {
        BX_ASSERT(mMaxAmount > 0);
        mMaxAmount = 1;
    }
    setPage(Bx_Str(constraintPage(mMethConstraint)));
}

// The new field starts with an empty holder. Sharing the other's holder would let two fields free
// the same host set.
Bx_SelectionSet::Bx_SelectionSet(const Bx_SelectionSet& other)
    : InputField(other), mValue(other.mValue), mpHolder(new Bx_SelectionHolder) {
    copyFrom(other);
}

Bx_SelectionSet& Bx_SelectionSet::operator=(const Bx_SelectionSet& other) {
    // Self-assignment has to stop here, because the steps below destroy the filters before copying
    // them from other.
    if (this == &other)
        return *this;
    InputField::operator=(other);
    // Filters lent to the registry have to come back before they are destroyed, otherwise the
    // registry would go on using deleted entries.
    if (mFiltersSwapped)
        toggleFilters();
    mEntityFilters.clearAndDestroy();
    // The holder is emptied and not copied: it describes the answer to this field's last request,
    // not its value.
    mpHolder->clear();
    mValue.copy(other.mValue);
    copyFrom(other);
    return *this;
}

void Bx_SelectionSet::copyFrom(const Bx_SelectionSet& other) {
    mMinAmount = other.mMinAmount;
    mMaxAmount = other.mMaxAmount;
    mAllowTypes = other.mAllowTypes;
    mMethConstraint = other.mMethConstraint;
    mMultipleFlag = other.mMultipleFlag;
    mHighlightMethod = other.mHighlightMethod;
    mLockedEntPicking = other.mLockedEntPicking;
    mAutoPrompts = other.mAutoPrompts;
    mAdditionalKeywords = other.mAdditionalKeywords;
    mLockedCount = other.mLockedCount;
    mDuplicateCount = other.mDuplicateCount;
    mWrongTypeCount = other.mWrongTypeCount;
    mDirectKeywords = other.mDirectKeywords;
    mDirectPrompt = other.mDirectPrompt;
    mDirectAnswer = other.mDirectAnswer;
    mDirectAutoLabels = other.mDirectAutoLabels;
    copyEntityFilters(other.mEntityFilters, mEntityFilters);
    mAllowsBlockRefs = other.mAllowsBlockRefs;
    mCancelNotice = other.mCancelNotice;
    mUndoAsKeyword = other.mUndoAsKeyword;
    mFiltersSwapped = 0;
    // Goes through holdUnknownCallback and not a plain assignment, so that the count of holders
    // stays right when a copy gains or loses a callback.
    holdUnknownCallback(other.mpUnknownCB);
}

Bx_SelectionSet::~Bx_SelectionSet() {
    // The registry must not keep lists of a field that is gone.
    if (mFiltersSwapped)
        toggleFilters();
    mEntityFilters.clearAndDestroy();
    delete mpHolder;
    mpHolder = nullptr;
    // Under these two methods highlightSels would refuse to switch highlighting off, so the method
    // is changed first. Otherwise entities could stay lit after the field is gone.
    if (mHighlightMethod == BX_HIGHLIGHT_KEEP || mHighlightMethod == BX_NO_HIGHLIGHT) {
        mHighlightMethod = BX_HIGHLIGHT;
        highlightSels(0, mValue);
    }
    // Gives up this field's share in the host callback, which is unregistered when the last holder
    // goes.
    holdUnknownCallback(nullptr);
    restoreSortents();
    if (mThis == this)
        mThis = nullptr;
    if (mKeywordField == this)
        mKeywordField = nullptr;
}

// Counts fields, not calls. The host callback is registered when the count leaves 0 and removed
// when it returns to 0, while swapping one function for another changes nothing. With two holders,
// clearing one leaves a count of 1 and the callback in place.
void Bx_SelectionSet::holdUnknownCallback(Return (*fn)(const char*)) {
    const bool held = mpUnknownCB != nullptr;
    mpUnknownCB = fn;
    if (!held && fn) {
        if (gUnknownCallbackHolders++ == 0)
            kds_ssSetOtherCallbackPtr(&Bx_SelectionSet::unknownCallBack);
    } else if (held && !fn) {
        if (gUnknownCallbackHolders > 0 && --gUnknownCallbackHolders == 0)
            kds_ssSetOtherCallbackPtr(nullptr);
    }
}

void Bx_SelectionSet::print() {}

// Both toggleFilters and hook come in pairs around the prompt: the field's filters and the hooks
// are active only while it runs. Neither prompt flow may skip the second half, so both return here
// normally on cancel too.
int Bx_SelectionSet::commandLinePrompt(int fwdAllowed) {
    resetFilterStats();
    toggleFilters();
    setAllowsBlockRefs();
    hook(1);
    const int result =
        mMaxAmount >= kUnlimited ? ssgetPrompt(fwdAllowed) : entselPrompt(fwdAllowed);
    hook(0);
    toggleFilters();
    return result;
}

// --- Hooks ---------------------------------------------------------------------------------

void Bx_SelectionSet::resetFilterStats() {
    mLockedCount = 0;
    mDuplicateCount = 0;
    mWrongTypeCount = 0;
}

// The base version reports no faces, as a null array with a count of 0.
void Bx_SelectionSet::hackPickFaces(const KvDbObjectIdBx_GdlistNonvirtual&, const KvGePoint3d&,
                                    KvDbFullSubentPath*& paths, int& count) {
    paths = nullptr;
    count = 0;
}

// A registered type may bring its own factory; a null type or one without a factory yields a plain
// Bx_Selection.
Bx_Selection* Bx_SelectionSet::newSelection(const EntityType* type) const {
    if (type && type->makeFcn())
        return type->makeFcn()();
    return new Bx_Selection;
}

int Bx_SelectionSet::reduceToSingleNewSelectionCB(Bx_SelectionBx_GdlistVirtual&, int) {
    return 1;
}

int Bx_SelectionSet::selectionCB(Bx_SelectionBx_GdlistVirtual&) {
    return 1;
}

// 9 asks undoLastPick for the standard removal. An override that has changed the list itself
// answers 10, and the count is then read again from the list.
int Bx_SelectionSet::undoSelectionCB(Bx_Selection*, Bx_SelectionBx_GdlistVirtual&) {
    return 9;
}

// Any answer but 0 and 6 makes entselPrompt show its own messages. 0 cancels the prompt, and 6
// ends it with the text an override put in the second argument.
int Bx_SelectionSet::nothingSelectedCB(Bx_SelectionBx_GdlistVirtual&, Bx_Str&) {
    return 1;
}

// Anything but 1 rejects the pick, and entselPrompt deletes the selection. An override may replace
// the selection through the reference.
int Bx_SelectionSet::selectionFromPickCB(const KvGePoint3d&, Bx_Selection*&) {
    return 0;
}

int Bx_SelectionSet::additionalKeywordCB(const Bx_Str&) {
    return 1;
}

// --- Value and settings --------------------------------------------------------------------

int Bx_SelectionSet::setValue(const Bx_SelectionBx_GdlistVirtual& sels) {
    // A list whose size lies outside the minimum and maximum is refused with 0, and the old value
    // stays. With limits 2 to 4, one selection is refused and three are taken.
    const int n = sels.entries();
    if (n < mMinAmount || n > mMaxAmount)
        return 0;
    // keyWordPrompt passes mValue itself to run the checks and callbacks on a value already in
    // place, so that case must not copy onto itself.
    if (&sels != &mValue)
        mValue.copy(sels);
    flagValueAsSet();
    valueSetCB();
    return 1;
}

void Bx_SelectionSet::emptySelectionSet() {
    mValue.clear();
}

// Keeps the minimum from passing the maximum by raising the maximum, and returns 2 to tell the
// caller so. Setting 5 on a field with a maximum of 3 gives 5 to 5. setMaxAmount does the same in
// the other direction.
int Bx_SelectionSet::setMinAmount(int n) {
    mMinAmount = n;
    if (mMaxAmount < n) {
        mMaxAmount = n;
        return 2;
    }
    return 1;
}

int Bx_SelectionSet::setMaxAmount(int n) {
    mMaxAmount = n;
    if (mMinAmount > n) {
        mMinAmount = n;
        return 2;
    }
    return 1;
}

int Bx_SelectionSet::orderConstrained() const {
    return mMethConstraint == BX_ORDERED_AND_LOCATED || mMethConstraint == BX_ORDERED ? 1 : 0;
}

int Bx_SelectionSet::locationConstrained() const {
    return mMethConstraint == BX_ORDERED_AND_LOCATED || mMethConstraint == BX_LOCATED ? 1 : 0;
}

int Bx_SelectionSet::setAutoPrompts(const Bx_StrBx_GdlistNonvirtual& prompts) {
    // entselPrompt picks the prompt by the number of picks made so far, so there must be one for
    // each pick up to the maximum. A shorter list is refused with -2 and the old prompts stay.
    if (prompts.entries() < mMaxAmount) {
        BX_ASSERT(prompts.entries() >= mMaxAmount);
        return -2;
    }
    mAutoPrompts.copy(prompts);
    return 1;
}

int Bx_SelectionSet::setAdditionalKeywords(const Bx_StrBx_GdlistNonvirtual& keywords) {
    mAdditionalKeywords.copy(keywords);
    return 1;
}

int Bx_SelectionSet::setDirectAutoLabels(const Bx_StrBx_GdlistNonvirtual& labels) {
    BX_ASSERT(labels.entries() == mMaxAmount);
    // An empty list is refused because its first label becomes the field's keyword label at once.
    // processDirectAutoLabels then changes the label as picks are made.
    if (labels.entries() == 0)
        return -2;
    mDirectAutoLabels.copy(labels);
    setKwdLabel(*mDirectAutoLabels.first());
    return 1;
}

void Bx_SelectionSet::setUnknownCallBack(Return (*fn)(const char*)) {
    // Arbitrary input is switched along with the callback: ssgetCall asks for it in the LISP
    // request, and without it the host would not be told to accept free text.
    setArbitraryInput(fn ? 1 : 0);
    holdUnknownCallback(fn);
}

// True only for a prompt with a limited amount whose answer is not the set selected beforehand, in
// an interactive session. entselPrompt then cuts the answer down to one new selection.
int Bx_SelectionSet::singleEntityRequired() {
    return mMaxAmount < kUnlimited && !pickfirstRetrieved() && Bx_Command::interactive() ? 1 : 0;
}

// Tells whether the held set is the host's implied selection by comparing the two-part names.
int Bx_SelectionSet::pickfirstRetrieved() {
    const int state = mpHolder->state();
    if (state == Bx_SelectionHolder::BX_EMPTY || state == Bx_SelectionHolder::BX_ONE_SELECTION)
        return 0;
    const long* name = mpHolder->setName();
    // A zero name has to be turned away here; it would otherwise equal the zeros in implied when
    // the host has no such set.
    if (name[0] == 0 && name[1] == 0)
        return 0;
    long implied[2] = {0, 0};
    qo_get_implied(implied);
    return name[0] == implied[0] && name[1] == implied[1] ? 1 : 0;
}

// --- Highlighting and the selection callbacks ----------------------------------------------

void Bx_SelectionSet::highlightCallback(Bx_Selection* sel, int on) {
    // Highlighting depends on the host's HIGHLIGHT variable, so entselPrompt has to restore the
    // variable after its request before calling this. Switching off is ignored while the method
    // keeps highlights.
    int hostHighlight = 0;
    if (!sel || mHighlightMethod == BX_NO_HIGHLIGHT || !readShort("HIGHLIGHT", &hostHighlight) ||
        hostHighlight == 0 || (on == 0 && mHighlightMethod == BX_HIGHLIGHT_KEEP))
        return;
    sel->highlight(on, this);
    // Leaves ERRNO at 0, so that a code set during highlighting isn't mistaken for the result of a
    // later request. The other selection callbacks do the same.
    clearErrno();
}

void Bx_SelectionSet::highlightSels(int on, const Bx_SelectionBx_GdlistVirtual& sels) {
    int hostHighlight = 0;
    if (mHighlightMethod == BX_NO_HIGHLIGHT || !readShort("HIGHLIGHT", &hostHighlight) ||
        hostHighlight == 0 || (on == 0 && mHighlightMethod == BX_HIGHLIGHT_KEEP))
        return;
    Bx_SelectionBx_GdlistVirtualIterator it(sels);
    if (on) {
        while (Bx_Selection* sel = ++it)
            sel->highlight(on, this);
        return;
    }
    // Switching highlights off may change the current viewport, so it is noted before the loop and
    // set again after it.
    const int viewport = Bx_Util::currentViewport();
    while (Bx_Selection* sel = ++it)
        sel->highlight(0, this);
    Bx_Util::setCurrentViewport(viewport);
}

void Bx_SelectionSet::selectedCallback(Bx_Selection* sel) {
    if (sel)
        sel->selectedCB(this);
    clearErrno();
}

int Bx_SelectionSet::verifyCallback(Bx_Selection* sel, int& result) {
    // A null selection counts as accepted, with result left as the caller set it.
    const int answer = sel ? sel->verifyCB(this, result) : 1;
    clearErrno();
    return answer;
}

// Walks the stored value, not the prompt's working list, so the value has to be set before this is
// called. The first selection whose callback answers 0 ends the walk.
void Bx_SelectionSet::postSelectionCallback() {
    Bx_SelectionBx_GdlistVirtualIterator it(mValue);
    while (Bx_Selection* sel = ++it)
        if (Bx_Selection::postCB(sel, this) == 0)
            break;
    clearErrno();
}

// --- Host requests -------------------------------------------------------------------------

namespace {

// A heap copy the receiver frees with std::free.
char* heapCopy(const Bx_Str& text) {
    // One byte more than the text for its terminating zero: "abc" takes 4.
    const size_t n = std::strlen(text.data()) + 1;
    auto* copy = static_cast<char*>(std::malloc(n));
    std::memcpy(copy, text.data(), n);
    return copy;
}

// What ends the host's selection prompt from one of its callbacks.
resbuf* endOfPrompt() {
    // The receiver of this buffer takes it over. A callback returns null instead to leave the
    // prompt running.
    resbuf* rb = kds_newrb(KV_T_SHORT);
    rb->resval.rint = -1;
    return rb;
}

Bx_Str catalogText(int number) {
    // catalog: 4:168 4:193
    return Bx_Str(xmf_get_message(4, number, nullptr));
}

} // namespace

void Bx_SelectionSet::restoreSortents() {
    // The flag makes repeated calls harmless: both the end of ssgetPrompt and the destructor call
    // this, and only the first one after a save writes the variable.
    if (!mSortentsSaved)
        return;
    mSortentsSaved = 0;
    writeShort("SORTENTS", mSavedSortents);
}

// Builds everything a request needs. The caller must free both prompts with std::free, release
// filter and, after a multiple selection, call restoreSortents. With single set, no filter list is
// built and SORTENTS is left alone.
void Bx_SelectionSet::ssgetPrepare(int single, Bx_Str& mode, char** prompts, Bx_Str& keywords,
                                   resbuf*& filter) {
    Bx_Str first = prompt();
    first += ": ";
    Bx_Str second(xmf_get_message(4, 101, nullptr));
    second += ": ";
    prompts[0] = heapCopy(first);
    prompts[1] = heapCopy(second);
    // From here on, text the host can't place goes to this field through unknownCallBack.
    mThis = this;

    const Bx_Command* cmd = command();
    if (cmd) {
        Bx_StrBx_GdlistNonvirtual labels;
        // The prebuilt-set keyword is offered only for a multiple selection, in LISP use, and when
        // the command provides that service.
        if (!single && Bx_Command::rxLisp() && bxfield::hasService(cmd, BX_PRE_BUILT_SET))
            labels.append(Bx_Str(xmf_get_message(4, 193, nullptr)));
        cmd->buildKeywords(&keywords, labels);
    }

    mode = "_";
    const int constraint = mMethConstraint;
    if (single) {
        // The range test relies on the enum placing the order and location constraints next to
        // each other, from BX_ORDERED_AND_LOCATED to BX_ORDERED.
        mode += "+.:N:S:E";
    } else if (constraint >= BX_ORDERED_AND_LOCATED && constraint <= BX_ORDERED) {
        if (constraint == BX_ORDERED) {
            mode += "+.+F+L+G";
            int sortents = 0;
            // The value is saved only once. A second preparation before the restore would
            // otherwise save the 0 written below and lose the user's setting.
            if (!mSortentsSaved && readShort("SORTENTS", &sortents)) {
                mSortentsSaved = 1;
                mSavedSortents = sortents;
            }
            writeShort("SORTENTS", 0);
        } else {
            mode += bxfield::hasService(cmd, BX_DISABLE_FENCE) ? "+." : "+.+F";
        }
        Bx_Str page(constraintPage(constraint));
        if (!Bx_Command::kdsLisp()) {
            long previous[2] = {0, 0};
            int built = 0;
            resbuf* list = nullptr;
            // Fetches the previous selection set just to judge it. Only if its entities were
            // chosen by methods the constraint allows is "+P" added and the page changed, for
            // instance from BX_SELOBJ_ORDER to BX_SELOBJ_ORDER_WITH_PREV.
            if (qo_ssget("_P", nullptr, nullptr, nullptr, previous, &built, &list) == KV_NORM) {
                const int judged = checkForValidSelectionMethods(previous);
                // The set was needed only for the check, and is freed only when the host built it
                // for this call.
                if (built)
                    kds_ssfree(previous);
                if (judged == KV_NORM) {
                    mode += "+P";
                    page += "_WITH_PREV";
                }
            }
        }
        setPage(page);
        mode += ":N";
    }
    // Asks the host for its other-input callback only if the field has a function to receive the
    // text.
    if (mpUnknownCB)
        mode += ":?";
    mode += ":k:$";
    if (mMultipleFlag == BX_SUBENT_DUPLICATES || mMultipleFlag == BX_DUPLICATES)
        mode += ":d";
    filter = single ? nullptr : buildMasterFilterList();
}

int Bx_SelectionSet::ssgetCall(const Bx_Str& mode, char** prompts, const Bx_Str& keywords,
                               resbuf* filter) {
    // The static results are cleared before the host runs, because its callbacks fill them in
    // during the call and the prompts act on them afterwards.
    mKeywordOutcome = BX_KWD_NONE;
    mKeywordIndex = -1;
    mKeywordList.copy(mAdditionalKeywords);
    checkForPickfirst();

    long name[2] = {0, 0};
    int built = 0;
    resbuf* list = nullptr;
    if (Bx_Command::kdsLisp()) {
        // In LISP use the keywords go to the host ahead of the request, and the request itself is
        // made without mode, prompts or filter.
        qo_initget(arbitraryInput() ? KV_INP_ARB : 0, keywords.data());
        const int status = qo_ssget(nullptr, nullptr, nullptr, nullptr, name, &built, &list);
        switch (status) {
        case KV_NORM:
            // built says whether the host made the set for this call, and so whether the holder
            // has to free it.
            return mpHolder->takeSet(name, built);
        case KV_T_LB: {
            // A point argument can give one selection but not a whole set, so a field without a
            // limit refuses it.
            if (mMaxAmount == kUnlimited)
                return KV_ERROR;
            Bx_Selection* sel = nullptr;
            const int made = Bx_Selection::make(this, list, Bx_Selection::BX_RAW_PICK_DATA, sel);
            // The holder takes over a selection that was made; after a failure it is deleted here,
            // as nobody else owns it.
            if (made == KV_NORM)
                return mpHolder->takeSelection(sel);
            delete sel;
            return made;
        }
        case KV_NONE:
            // An empty LISP argument is turned into the same error code that entselPrompt reads as
            // an empty answer, so both kinds of request end the picking alike.
            writeShort("ERRNO", 52);
            return KV_ERROR;
        default:
            return status;
        }
    }
    const int status = qo_ssget(mode.data(), prompts, keywords.data(), filter, name, &built, &list);
    if (status == KV_NORM)
        return mpHolder->takeSet(name, built);
    return status;
}

// Turns typed text into an outcome for the prompt that is waiting. A returned buffer ends the
// host's prompt and null lets it go on. The order of the tests matters: undo comes first, then the
// field's own keywords, the fixed signs, the prebuilt set and last the owner's keywords.
resbuf* Bx_SelectionSet::additionalKeyWordCB(char* keyword) {
    Bx_SelectionSet* field = mKeywordField;
    if (!field || !keyword)
        return nullptr;
    const Bx_Str typed = bxfield::userText(keyword);
    auto is = [&typed](const Bx_Str& label) { return typed == Bx_Util::GetCompareLabel(label); };

    if (is(catalogText(168))) {
        mKeywordOutcome = BX_KWD_UNDO;
        return endOfPrompt();
    }
    int index = 0;
    Bx_StrBx_GdlistNonvirtualIterator it(mKeywordList);
    for (Bx_Str* label = ++it; label; label = ++it, ++index) {
        // The position in the list is handed on, not the text, so the second label gives index 1.
        if (is(*label)) {
            mKeywordOutcome = BX_KWD_ADDITIONAL;
            mKeywordIndex = index;
            return endOfPrompt();
        }
    }
    if (is(Bx_Str("<<"))) {
        mKeywordOutcome = BX_KWD_BACK;
        return endOfPrompt();
    }
    if (is(Bx_Str(">>"))) {
        mKeywordOutcome = BX_KWD_FORWARD;
        return endOfPrompt();
    }
    if (is(Bx_Str("??"))) {
        Bx_Command* cmd = field->command();
        if (!cmd) {
            BX_ASSERT(cmd);
            if (Bx_Command::interactive()) {
                mKeywordOutcome = BX_KWD_CANCEL;
                return endOfPrompt();
            }
            Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
            return nullptr;
        }
        // Runs further input while the host's selection prompt is still open. Unless that is
        // cancelled, null is returned and the selection goes on where it was.
        if (cmd->getAdvancedUserInput() == BX_FIELD_CANCELLED) {
            mKeywordOutcome = BX_KWD_CANCEL;
            return endOfPrompt();
        }
        return nullptr;
    }
    if (is(catalogText(193))) {
        mKeywordOutcome = BX_KWD_PREBUILT;
        return endOfPrompt();
    }
    // Has to stay last: with an owner's prompt active, any text left over is taken as an answer
    // for the owner, so a test placed after it would never be reached.
    if (field->directEnabled()) {
        mKeywordOutcome = BX_KWD_DIRECT;
        field->mDirectAnswer = typed;
        return endOfPrompt();
    }
    return nullptr;
}

// --- Multiple selection --------------------------------------------------------------------

int Bx_SelectionSet::ssgetPrompt(int fwdAllowed) {
    int result = BX_FIELD_DONE;
    int status = KV_NORM;
    int haveSet = 1;
    int stop = 0;
    Bx_Str mode, keywords;
    char* prompts[2] = {nullptr, nullptr};
    resbuf* filter = nullptr;
    ssgetPrepare(0, mode, prompts, keywords, filter);
    const Bx_Command* cmd = command();
    const bool bidir = bxfield::hasService(cmd, BX_BIDIR_CLI);

    int again = 0;
    do {
        again = 0;
        int count = 0;
        while (result == BX_FIELD_DONE) {
            mKeywordField = this;
            updateSidebar();
            if (Bx_Command::interactive())
                kds_graphscr();
            status = ssgetCall(mode, prompts, keywords, filter);
            // LISP arguments can't be asked for again, so a keyword there ends the prompt as
            // cancelled.
            if (Bx_Command::kdsLisp() && status == KV_KWORD) {
                BX_ASSERT_FAIL();
                status = KV_CANCEL;
                break;
            }
            // Keywords that leave the selection as it is ask again, whatever the count. Undo, the
            // additional keywords and the owner's keywords count only when a keyword ended the
            // request (a prompt nested in "??" may have left its outcome behind).
            bool askAgain = false;
            const int outcome = mKeywordOutcome;
            if (outcome == BX_KWD_CANCEL) {
                status = KV_CANCEL;
                break;
            } else if (outcome == BX_KWD_BACK && bidir) {
                // Moves to an earlier field. If that finishes or cancels, its result becomes this
                // prompt's result; with haveSet at 0 and the status normal, none of the branches
                // after the loop change it.
                result = backup();
                if (result == BX_FIELD_CANCELLED || result == BX_FIELD_DONE) {
                    haveSet = 0;
                    status = KV_NORM;
                    break;
                }
                result = BX_FIELD_DONE;
                askAgain = true;
            } else if (outcome == BX_KWD_FORWARD && bidir) {
                // Going forward needs the caller's permission or a child call. In the second case
                // the prompt simply counts as done.
                if (fwdAllowed || childCalled()) {
                    result = fwdAllowed ? BX_FIELD_FORWARD : BX_FIELD_DONE;
                    status = KV_NORM;
                    haveSet = 0;
                    break;
                }
                Bx_Msg::message(Bx_Str(xmf_get_message(4, 87, nullptr)));
                askAgain = true;
            } else if (status == KV_KWORD && outcome == BX_KWD_DIRECT) {
                // The owner's keyword: the value stays and the owner goes on with it.
                status = KV_NORM;
                haveSet = 0;
                break;
            } else if (status == KV_KWORD && outcome == BX_KWD_UNDO) {
                Bx_Msg::message(Bx_Str(xmf_get_message(4, 20, nullptr)));
                askAgain = true;
            } else if (status == KV_KWORD && outcome == BX_KWD_ADDITIONAL) {
                if (mKeywordIndex >= 0 && mKeywordIndex < mAdditionalKeywords.entries()) {
                    additionalKeywordCB(*mAdditionalKeywords.at(mKeywordIndex));
                } else {
                    BX_ASSERT_FAIL();
                    Bx_Msg::message(Bx_Str(xmf_get_message(4, 20, nullptr)));
                }
                askAgain = true;
            } else {
                if (outcome == BX_KWD_PREBUILT && bxfield::hasService(cmd, BX_PRE_BUILT_SET)) {
                    long name[2] = {0, 0};
                    result = getPreBuiltSelectionSet(name);
                    if (result == 1) {
                        // Borrowed, because the set belongs to the command that supplied it, so
                        // the holder must not free it.
                        mpHolder->takeSet(name, 0);
                        haveSet = 1;
                        status = KV_NORM;
                    } else {
                        haveSet = 0;
                        status = KV_ERROR;
                    }
                }
                count = mpHolder->count();
                // Too few entities end a prompt without a user, while a user is warned and asked
                // again. With a minimum of 2 and one entity, the warning names 2 and the loop runs
                // once more.
                if (status == KV_NORM && count < mMinAmount) {
                    if (!Bx_Command::interactive()) {
                        Bx_Msg::error(Bx_Str(xmf_get_message(4, 137, nullptr)));
                        result = BX_FIELD_CANCELLED;
                        haveSet = 0;
                        break;
                    }
                    Bx_Msg::warning(xmf_get_message(4, 105, nullptr), mMinAmount);
                    count = 0;
                }
                if (status == KV_ERROR && count == 0)
                    stop = 1;
            }
            if (askAgain)
                continue;
            // Another request is made only in an interactive session, with too few entities, no
            // cancel and no stop. With a minimum of 0 an empty set is enough, since 0 is not below
            // 0.
            if (!(Bx_Command::interactive() && count < mMinAmount && status != KV_CANCEL && !stop))
                break;
        }

        if (result == BX_FIELD_DONE && status == KV_NORM && haveSet == 1) {
            Bx_SelectionBx_GdlistVirtual list;
            if (mpHolder->state() == Bx_SelectionHolder::BX_ONE_SELECTION) {
                // A point argument made one selection.
                Bx_Selection* copy =
                    mpHolder->selection() ? mpHolder->selection()->copy() : nullptr;
                // The holder keeps its selection; only a copy goes to addSelection, and it is
                // deleted here afterwards.
                result = copy ? addSelection(copy, list) : BX_FIELD_CANCELLED;
                delete copy;
            } else {
                long name[2] = {mpHolder->setName()[0], mpHolder->setName()[1]};
                // Builds a fresh list from the set, so the old value stays in place until setValue
                // accepts the new one.
                result = addSelectionSet(name, list);
            }
            if (result != BX_FIELD_CANCELLED) {
                Bx_StrBx_GdlistNonvirtual messages;
                getFilterMessages(messages, 0);
                displayFilterMessages(messages);
                resetFilterStats();
                // The limits are tested again here because filtering may have dropped entities. If
                // the host returned 3, 2 were rejected and the minimum is 2, setValue answers 0
                // and an interactive user starts over.
                result = setValue(list);
                if (result == 1) {
                    valueSetByUserCB();
                } else if (result == 0) {
                    list.clear();
                    if (Bx_Command::interactive()) {
                        Bx_Msg::message(Bx_Str(xmf_get_message(4, 186, nullptr)));
                        result = BX_FIELD_DONE;
                        again = 1;
                    } else {
                        Bx_Msg::error(Bx_Str(xmf_get_message(4, 137, nullptr)));
                        result = BX_FIELD_CANCELLED;
                    }
                }
            }
        } else if (status == KV_CANCEL) {
            if (mCancelNotice)
                Bx_Msg::message(Bx_Str(xmf_get_message(4, 45, nullptr)));
            result = BX_FIELD_CANCELLED;
        } else if (status == KV_ERROR) {
            int errnoValue = 0;
            const bool readable = readShort("ERRNO", &errnoValue);
            if (readable && errnoValue == 4 && mMinAmount <= 0) {
                // An empty answer where nothing is required: the value stays.
            } else if (readable && stop) {
                result = BX_FIELD_CANCELLED;
            } else {
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 104, nullptr)));
                result = BX_FIELD_CANCELLED;
            }
        } else if (haveSet == 1) {
            Bx_Msg::error(Bx_Str(xmf_get_message(4, 21, nullptr)));
            result = BX_FIELD_CANCELLED;
        }
    } while (again);

    // Runs after every end but a cancel, also when the old value was kept, and works on whatever
    // value the field now has.
    if (result != BX_FIELD_CANCELLED)
        postSelectionCallback();
    std::free(prompts[0]);
    std::free(prompts[1]);
    kds_relrb(filter);
    restoreSortents();
    return result;
}

// --- Pick by pick --------------------------------------------------------------------------

namespace {

bool holdsPoint(const resbuf* chain) {
    for (; chain; chain = chain->rbnext)
        if (chain->restype == KV_T_3DPOINT)
            return true;
    return false;
}

// Every entity of the set is drawn unhighlighted.
void redrawUnhighlighted(const long* set) {
    // The loop has no length to go by; it ends when the host has no entity at the index, which for
    // an empty set is at once.
    for (int32_t i = 0;; ++i) {
        long ent[2] = {0, 0};
        if (kds_ssname(set, i, ent) != KV_NORM)
            break;
        kds_redraw(ent, 4);
    }
}

} // namespace

void Bx_SelectionSet::unhighlightAll(const Bx_SelectionBx_GdlistVirtual& sels) {
    // The method is switched for a moment because highlightSels ignores a request to switch off
    // under the keeping method. The field's own method is put back afterwards.
    const HighlightMethod method = mHighlightMethod;
    mHighlightMethod = BX_HIGHLIGHT;
    highlightSels(0, sels);
    mHighlightMethod = method;
}

// Names the allowed amount as a range only when the limits differ: 2 and 4 give "2-4", while 2 and
// 2 give "2". The closing word depends on whether exactly one was picked.
void Bx_SelectionSet::tooFewPicksWarning(int count) const {
    Bx_Str text(xmf_get_message(4, 144, nullptr));
    text += bxfield::intText(mMinAmount);
    if (mMinAmount != mMaxAmount) {
        text += "-";
        text += bxfield::intText(mMaxAmount);
    }
    text += xmf_get_message(4, 146, nullptr);
    text += xmf_get_message(4, 147, nullptr);
    text += bxfield::intText(count);
    if (count == 1)
        text += xmf_get_message(4, 145, nullptr);
    else
        text += xmf_get_message(4, 146, nullptr);
    Bx_Msg::warning(text);
}

// Takes back the last pick through the undo hook and keeps count in step with the list. The return
// value becomes entselPrompt's result, so 0 hands the end of the prompt on to the caller.
int Bx_SelectionSet::undoLastPick(Bx_SelectionBx_GdlistVirtual& working, int& count) {
    if (count < 1) {
        BX_ASSERT(count >= 1);
        return 1;
    }
    Bx_Selection* last = working.at(count - 1);
    if (!last) {
        BX_ASSERT(last);
        return 1;
    }
    const int answer = undoSelectionCB(last, working);
    if (answer == 9) {
        const int viewport = Bx_Util::currentViewport();
        // The pick has to go dark even if the field keeps highlights, and this must happen before
        // the selection is deleted below.
        const HighlightMethod method = mHighlightMethod;
        mHighlightMethod = BX_HIGHLIGHT;
        highlightCallback(last, 0);
        mHighlightMethod = method;
        Bx_Util::setCurrentViewport(viewport);
        delete working.removeReference(last);
        // In a direct prompt the earlier picks are already stored in mValue, so the last one has
        // to leave there as well as the working list.
        if (directEnabled())
            delete mValue.detachTail();
        --count;
    } else if (answer == 10) {
        // The hook has changed the list itself, so its new length is the count. If it is still
        // full, there is no room for another pick and the prompt ends.
        count = working.entries();
        if (count >= mMaxAmount) {
            BX_ASSERT(count < mMaxAmount);
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 183, nullptr)));
            return 0;
        }
    }
    return 1;
}

// Collects picks one request at a time until the maximum is reached or an answer ends it. store at
// 0 leaves mValue as it is, and setting count to the maximum is the way to finish early. 5 tells
// keyWordPrompt that the value is complete.
int Bx_SelectionSet::entselPrompt(int fwdAllowed) {
    int result = BX_FIELD_DONE;
    int store = 1;
    int count = mValue.entries();
    const int direct = directEnabled();
    if (count > mMaxAmount) {
        BX_ASSERT(count <= mMaxAmount);
        return BX_FIELD_CANCELLED;
    }
    // A full value needs no prompt. This returns before anything is allocated or switched off.
    if (count == mMaxAmount)
        return direct ? 5 : BX_FIELD_DONE;

    // Picks go into a copy of the value, so cancelling can drop them. Picks from earlier direct
    // calls are in it and count toward the maximum.
    Bx_SelectionBx_GdlistVirtual working(mValue);
    setPage(Bx_Str("BX_SELOBJ"));
    Bx_Str mode, keywords;
    char* prompts[2] = {nullptr, nullptr};
    resbuf* filter = nullptr;
    ssgetPrepare(1, mode, prompts, keywords, filter);
    // The first prompt is made anew for each pick below, so the copy from ssgetPrepare isn't
    // needed. The second one is kept until the end.
    std::free(prompts[0]);
    prompts[0] = nullptr;
    // Switched on again after the loop. Exits from here on have to leave by break, since a return
    // would keep the timer off and leak the second prompt and the filter.
    Bx_Util::SetProcessTimerOff();
    const bool bidir = bxfield::hasService(command(), BX_BIDIR_CLI);
    const Bx_Str undoLabel = catalogText(168);

    while (result == BX_FIELD_DONE) {
        if (count >= mMaxAmount)
            break;
        kds_graphscr();
        mKeywordField = this;
        updateSidebar();

        Bx_Str keywordText, promptText;
        if (directMode() == DIRECT_ONCE) {
            // The label is changed for this pick before the keywords and prompt are read, as both
            // contain it.
            processDirectAutoLabels(count);
            keywordText = mDirectKeywords;
            promptText = mDirectPrompt;
        } else {
            keywordText = keywords;
            if (mAutoPrompts.entries() > 0) {
                if (const Bx_Str* autoPrompt = mAutoPrompts.at(count))
                    promptText = *autoPrompt;
            } else {
                promptText = prompt();
            }
        }
        promptText += ": ";
        std::string firstPrompt = promptText.data();
        // The pointer refers to the local string and is valid for this turn only, which is why it
        // is set to null after the request.
        prompts[0] = &firstPrompt[0];

        Bx_Str requestKeywords = keywordText;
        // Undo is offered only when there is a pick to take back.
        if (mUndoAsKeyword == 1 && count > 0)
            Bx_Util::AddKeywordToKeywordList(requestKeywords, undoLabel);
        Bx_StrBx_GdlistNonvirtualIterator extra(mAdditionalKeywords);
        while (const Bx_Str* label = ++extra)
            Bx_Util::AddKeywordToKeywordList(requestKeywords, *label);

        int hostHighlight = 0;
        const bool haveHighlight = readShort("HIGHLIGHT", &hostHighlight);
        // Host highlighting is off during the request, as this loop lights new picks itself. The
        // old value has to return before highlightCallback, which does nothing while the variable
        // is 0.
        writeShort("HIGHLIGHT", 0);
        int status = ssgetCall(mode, prompts, requestKeywords, filter);
        if (haveHighlight)
            writeShort("HIGHLIGHT", hostHighlight);
        prompts[0] = nullptr;
        if (Bx_Command::kdsLisp() && status == KV_KWORD) {
            // In LISP use the keyword comes back as a status, so its text is fetched here and
            // treated as an answer for the owner.
            mKeywordOutcome = BX_KWD_DIRECT;
            char typed[513] = "";
            qo_getinput(typed, sizeof typed);
            mDirectAnswer = bxfield::userText(typed);
        }

        switch (mKeywordOutcome) {
        case BX_KWD_CANCEL:
            status = KV_CANCEL;
            break;
        case BX_KWD_DIRECT:
            store = 0;
            break;
        case BX_KWD_BACK:
            if (!bidir)
                break;
            // The picks of this prompt are given up.
            unhighlightAll(working);
            working.clear();
            result = backup();
            if (result == BX_FIELD_CANCELLED || result == BX_FIELD_DONE) {
                store = 0;
                break;
            }
            // Nowhere to go: picking starts over, and the count follows the emptied list.
            result = BX_FIELD_DONE;
            count = 0;
            continue;
        case BX_KWD_FORWARD:
            if (!bidir)
                break;
            if (fwdAllowed || childCalled()) {
                result = fwdAllowed ? BX_FIELD_FORWARD : BX_FIELD_DONE;
                store = 0;
                break;
            }
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 87, nullptr)));
            continue;
        case BX_KWD_UNDO:
            // Undo asks for the next pick without looking at the status, since the request ended
            // by keyword and brought no set.
            result = undoLastPick(working, count);
            continue;
        case BX_KWD_ADDITIONAL:
            if (mAdditionalKeywords.entries() > 0 && mKeywordIndex >= 0 &&
                mKeywordIndex < mAdditionalKeywords.entries()) {
                additionalKeywordCB(*mAdditionalKeywords.at(mKeywordIndex));
            } else {
                BX_ASSERT_FAIL();
                Bx_Msg::message(Bx_Str(xmf_get_message(4, 20, nullptr)));
            }
            continue;
        default:
            break;
        }
        const int outcome = mKeywordOutcome;
        if (outcome == BX_KWD_DIRECT)
            break;
        // The break statements in the switch leave only the switch; this is where the loop ends
        // for an owner's keyword or a move. Back and forward without the service go on to the
        // status tests below.
        if ((outcome == BX_KWD_BACK || outcome == BX_KWD_FORWARD) && bidir)
            break;

        if (status == KV_ERROR) {
            // Cancelling is the default for an error, and the branches below take it back where
            // the prompt may go on. An empty answer with no picks and a minimum above 0 therefore
            // cancels.
            result = BX_FIELD_CANCELLED;
            int errnoValue = 0;
            if (!readShort("ERRNO", &errnoValue)) {
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 104, nullptr)));
            } else if (errnoValue == 52) {
                // An empty answer ends the picking.
                if (count > 0 && count < mMinAmount) {
                    tooFewPicksWarning(count);
                    if (Bx_Command::interactive())
                        result = BX_FIELD_DONE;
                    else
                        Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
                } else if (count > 0) {
                    result = direct ? 5 : BX_FIELD_DONE;
                    // Ends the loop while keeping the picks. With limits 1 to 5 and two picks,
                    // count becomes 5, the loop stops and the two in working are stored.
                    if (!direct)
                        count = mMaxAmount;
                } else if (mMinAmount == 0) {
                    count = mMaxAmount;
                    // Nothing was picked and nothing is required, so the field keeps its value.
                    store = 0;
                    result = direct ? 5 : BX_FIELD_DONE;
                }
            } else if (errnoValue == 0 || errnoValue == 7) {
                // The pick hit nothing: a face behind it, or what the client makes of it.
                const int face = resolveToFace();
                if (face == KV_NORM) {
                    result = BX_FIELD_DONE;
                    status = KV_NORM;
                } else if (face == KV_ERROR) {
                    resbuf* description = nullptr;
                    if (kds_ssnamex(nullptr, -1, &description) == KV_NORM &&
                        holdsPoint(description)) {
                        Bx_Selection* sel = nullptr;
                        if (Bx_Selection::make(this, description, Bx_Selection::BX_SSNAME_DATA,
                                               sel) != KV_NORM) {
                            delete sel;
                            // The break leaves the loop past the normal release, so the
                            // description is released here first.
                            kds_relrb(description);
                            BX_ASSERT_FAIL();
                            result = BX_FIELD_CANCELLED;
                            break;
                        }
                        // The point is copied out beforehand because the hook may replace the
                        // selection through its reference.
                        const KvGePoint3d at = sel->pickLocation();
                        // Once the holder has taken the selection, the pick is handled further
                        // down like any other with a normal status. In all other cases the
                        // selection is deleted here.
                        if (selectionFromPickCB(at, sel) == 1 &&
                            mpHolder->takeSelection(sel) == KV_NORM) {
                            status = KV_NORM;
                            result = BX_FIELD_DONE;
                        } else {
                            delete sel;
                        }
                    }
                    kds_relrb(description);
                }
                if (status == KV_ERROR) {
                    Bx_Str answer;
                    const int r = nothingSelectedCB(working, answer);
                    if (r == 0) {
                        // Changes only the status; the cancel branch below gives the notice and
                        // sets the result.
                        status = KV_CANCEL;
                    } else if (r == 6) {
                        mDirectAnswer = answer;
                        result = BX_FIELD_DONE;
                        store = 0;
                        break;
                    } else {
                        Bx_StrBx_GdlistNonvirtual messages;
                        getFilterMessages(messages, 1);
                        displayFilterMessages(messages);
                        resetFilterStats();
                        // The general message appears only when the filters had nothing to say
                        // about why the pick failed.
                        if (messages.entries() == 0)
                            Bx_Msg::message(Bx_Str(xmf_get_message(4, 46, nullptr)));
                        if (Bx_Command::interactive())
                            result = BX_FIELD_DONE;
                    }
                }
            }
        }

        if (status == KV_NORM) {
            const int single = singleEntityRequired();
            int r;
            if (mpHolder->state() == Bx_SelectionHolder::BX_ONE_SELECTION) {
                if (!mpHolder->selection()) {
                    BX_ASSERT(mpHolder->selection());
                    Bx_Msg::error(Bx_Str(xmf_get_message(4, 21, nullptr)));
                    result = BX_FIELD_CANCELLED;
                    break;
                }
                Bx_Selection* copy = mpHolder->selection()->copy();
                r = addSelection(copy, working);
                delete copy;
            } else {
                long name[2] = {mpHolder->setName()[0], mpHolder->setName()[1]};
                r = addSelectionSet(name, working);
            }
            if (r != 1) {
                result = r;
                break;
            }
            if (single) {
                // Only the selections after the first count entries are new, so the picks made
                // earlier are left out of the choice.
                r = reduceToSingleNewSelection(working, count);
                if (r != 1) {
                    result = r;
                    break;
                }
            }
            int added = working.entries() - count;
            if (added < 0) {
                BX_ASSERT(added >= 0);
                added = 0;
            }
            // A successful single pick reports nothing about other entities that were rejected; a
            // pick that added nothing does, so that the user learns why.
            if (!single || added == 0) {
                Bx_StrBx_GdlistNonvirtual messages;
                getFilterMessages(messages, single);
                displayFilterMessages(messages);
            }
            resetFilterStats();
            // Can happen when one answer brings several entities: with a maximum of 3, two picks
            // made and two more returned, 4 is too many. All picks are dropped, not only the new
            // ones, and an interactive user starts from 0.
            if (count + added > mMaxAmount) {
                Bx_Msg::message(Bx_Str(xmf_get_message(4, 183, nullptr)));
                if (mpHolder->state() != Bx_SelectionHolder::BX_ONE_SELECTION)
                    redrawUnhighlighted(mpHolder->setName());
                working.clear();
                count = 0;
                if (Bx_Command::interactive())
                    continue;
                result = BX_FIELD_CANCELLED;
                break;
            }
            if (added == 0)
                continue;
            // Only the new tail of the list is announced and lit. After two picks and one more,
            // this handles index 2 alone.
            for (int i = count; i < count + added; ++i) {
                Bx_Selection* sel = working.at(i);
                selectedCallback(sel);
                highlightCallback(sel, 1);
            }
            result = selectionCB(working);
            if (result != BX_FIELD_DONE)
                break;
            if (direct) {
                // A direct prompt takes one answer per call: the field's own label stands for the
                // pick, and the raised count ends the loop.
                mDirectAnswer = Bx_Util::GetCompareLabel(kwdLabel());
                count = mMaxAmount;
            } else {
                count += added;
            }
        } else if (status == KV_CANCEL) {
            if (mCancelNotice)
                Bx_Msg::message(Bx_Str(xmf_get_message(4, 45, nullptr)));
            result = BX_FIELD_CANCELLED;
        } else if (status != KV_ERROR) {
            if (store == 1) {
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 21, nullptr)));
                result = BX_FIELD_CANCELLED;
            }
        }
    }

    // Cancelled, even picks the method keeps highlighted go dark.
    if (result == BX_FIELD_CANCELLED)
        unhighlightAll(working);
    else
        highlightSels(0, working);
    if (result != BX_FIELD_CANCELLED && store == 1) {
        // A direct prompt stores its picks without callbacks, because the value may still be
        // growing over several calls; keyWordPrompt runs them for a repeating loop once the value
        // is complete.
        if (!direct) {
            setValue(working);
            valueSetByUserCB();
            postSelectionCallback();
        } else {
            mValue.copy(working);
        }
    }
    Bx_Util::SetProcessTimerOn();
    std::free(prompts[1]);
    kds_relrb(filter);
    return result;
}

// --- The direct prompt ---------------------------------------------------------------------

int Bx_SelectionSet::keepingLoopParent() const {
    // Only a loop parent that repeats its direct prompt counts. keyWordPrompt then treats the
    // value as complete on 5 and not when the maximum is reached.
    const InputField* owner = parent();
    return owner && owner->isKindOf(Bx_Loop::desc()) &&
                   static_cast<const Bx_Loop*>(owner)->directFlag() == Bx_Loop::DIRECT_REPEATS
               ? 1
               : 0;
}

// Asks for a pick within the owner's prompt, so that the user can pick or type one of the owner's
// keywords. chosen receives the answer, and 6 means that the user typed this field's own keyword.
int Bx_SelectionSet::keyWordPrompt(Bx_Str keywords, Bx_Str ownerPrompt, Bx_Str& chosen) {
    if (mMaxAmount == kUnlimited) {
        BX_ASSERT(mMaxAmount != kUnlimited);
        return BX_FIELD_CANCELLED;
    }
    // The texts have to be in place before commandLinePrompt, where entselPrompt reads them. The
    // answer is emptied so that a former one isn't returned.
    mDirectKeywords = keywords;
    mDirectPrompt = ownerPrompt;
    mDirectAnswer = Bx_Str();
    const HighlightMethod method = mHighlightMethod;
    // Picks stay lit between the calls that make up one value. A field that doesn't highlight at
    // all keeps its method.
    if (mHighlightMethod != BX_NO_HIGHLIGHT)
        mHighlightMethod = BX_HIGHLIGHT_KEEP;
    const int result = commandLinePrompt(0);
    mHighlightMethod = method;

    if (keepingLoopParent()) {
        if (result == 5) {
            // Sets the value to itself to run the limit check and the callbacks that entselPrompt
            // left out while the picks came in.
            setValue(mValue);
            valueSetByUserCB();
            highlightSels(0, mValue);
            postSelectionCallback();
        }
    } else if (result == BX_FIELD_DONE && mValue.entries() == mMaxAmount) {
        highlightSels(0, mValue);
    }
    chosen = mDirectAnswer;
    if (mKeywordOutcome == BX_KWD_DIRECT && mDirectAnswer == Bx_Util::GetCompareLabel(kwdLabel()))
        return 6;
    return result;
}

// Moves the field to the label for the given pick and rewrites the owner's keywords and prompt to
// match. With no labels, or an index outside the list, all stay as they are.
void Bx_SelectionSet::processDirectAutoLabels(int pickIndex) {
    const int n = mDirectAutoLabels.entries();
    if (n == 0)
        return;
    if (pickIndex < 0 || pickIndex >= n) {
        BX_ASSERT(pickIndex >= 0 && pickIndex < n);
        return;
    }
    // The old label is kept because it is what has to be found in the keywords, after the field
    // already carries the new one.
    const Bx_Str before = kwdLabel();
    const Bx_Str now = *mDirectAutoLabels.at(pickIndex);
    setKwdLabel(now);

    const std::string oldEnglish = Bx_Util::GetEnglishKeyWordLabel(before).data();
    const std::string newEnglish = Bx_Util::GetEnglishKeyWordLabel(now).data();
    const std::string oldLocal = Bx_Util::GetTranslatedKeyWordLabel(before).data();
    const std::string newLocal = Bx_Util::GetTranslatedKeyWordLabel(now).data();
    // Words split at single blanks; from the first word beginning with "_" on they are global.
    const std::string text = mDirectKeywords.data();
    std::vector<std::string> words;
    // Two blanks in a row give an empty word, so joining the words again restores the same
    // spacing. The last word runs to the end of the text.
    for (size_t start = 0;;) {
        const size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string::npos ? blank : blank - start));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    std::string rebuilt;
    bool global = false;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i];
        if (i)
            rebuilt += ' ';
        // If the old label is Erste locally and First in English, and the new one Zweite and
        // Second, "Erste Exit _First Exit" becomes "Zweite Exit _Second Exit". The underscore is
        // taken off for the comparison and put back.
        if (!word.empty() && word[0] == '_') {
            word.erase(0, 1);
            rebuilt += '_';
            global = true;
        }
        if (global && word == oldEnglish)
            word = newEnglish;
        else if (!global && word == oldLocal)
            word = newLocal;
        rebuilt += word;
    }
    mDirectKeywords.setFromUserInput(rebuilt.c_str());

    const std::string shown = mDirectPrompt.data();
    const size_t open = shown.find('<');
    const size_t close = shown.find('>');
    // Only the text between the first "<" and the first ">" is replaced, so "Pick <First>" becomes
    // "Pick <Second>". A prompt without such a pair in this order stays unchanged.
    if (open != std::string::npos && close != std::string::npos && close > open) {
        const std::string replaced = shown.substr(0, open) + "<" +
                                     Bx_Util::GetPromptDisplayLabel(now).data() + ">" +
                                     shown.substr(close + 1);
        mDirectPrompt.setFromUserInput(replaced.c_str());
    }
}

// --- The host's other-input callback -------------------------------------------------------

resbuf* Bx_SelectionSet::unknownCallBack(const char* text) {
    Bx_SelectionSet* field = mThis;
    // Null leaves the text to the host when no prepared field has a callback.
    if (!field || !field->mpUnknownCB)
        return nullptr;
    Bx_Str typed;
    typed.setFromUserInput(text);
    field->correctArbitrarySpaces(typed);
    const Return answer = field->mpUnknownCB(typed.data());
    if (answer == BX_END_PROMPT) {
        // The prompt is over, so further text must not reach this field until ssgetPrepare names
        // one again.
        mThis = nullptr;
        return kds_buildlist(KV_T_SHORT, -1, 0);
    }
    if (answer == BX_CONTINUE) {
        int errnoValue = 0;
        if (readShort("ERRNO", &errnoValue))
            clearErrno();
    }
    return nullptr;
}

// --- The entity-type registry --------------------------------------------------------------

namespace {

// Filter lists A and B of the built-in polyline types.
resbuf* gListA = nullptr;
resbuf* gListB = nullptr;

} // namespace

void Bx_SelectionSet::registerEntityType(const Bx_Bitfield& mask, KvRxClass* cls,
                                         Bx_SelectionMakeFcn make) {
    registerEntityType(mask, cls, make, Bx_CustomFilter(), nullptr, nullptr);
}

void Bx_SelectionSet::registerEntityType(const Bx_Bitfield& mask, KvRxClass* cls,
                                         Bx_SelectionMakeFcn make, const Bx_CustomFilter& filter,
                                         resbuf* filterList, const char* appName) {
    // The registry owns the entry until clearEntityTypes. Nothing is checked for duplicates; for a
    // class registered twice, getEntityType returns the first entry it meets.
    mEtypes.insert(new EntityType(mask, cls, make, filter, filterList, appName));
}

void Bx_SelectionSet::clearEntityTypes() {
    mEtypes.clearAndDestroy();
}

// 0 means that the entity could not be opened or has no class, and type is not set. 1 with a null
// type means that the class is not registered, so callers must test both.
int Bx_SelectionSet::getEntityType(const KvDbObjectId& id, EntityType*& type) {
    KvDbObject* obj = nullptr;
    if (Bx_Util::openObject(obj, id, KvDb::kForRead) != Korv::eOk)
        return 0;
    KvRxClass* cls = obj->isA();
    // Closed before the search, because only the class descriptor is needed from here on.
    Bx_Util::closeObject(obj);
    if (!cls)
        return 0;
    // The first type of the class, as a find with a probe of that class gives, without making
    // the probe for every entity.
    type = nullptr;
    Bx_CollIterator it(mEtypes);
    while (auto* registered = static_cast<EntityType*>(it()))
        if (registered->classObj() == cls) {
            type = registered;
            break;
        }
    return 1;
}

// Adds an entry for each built-in type on every call, while the filter lists are built only if
// they don't exist yet.
void bxRegisterBuiltInEntityTypes(Bx_SelectionMakeFcn make) {
    if (!gListA)
        gListA = kds_buildlist(-4, "<or", -4, "<", 70, 8, -4, ">", 70, 64, -4, "or>", 0);
    if (!gListB)
        gListB =
            kds_buildlist(-4, "<or", -4, "=", 70, 8, -4, "=", 70, 9, -4, "=", 70, 12, -4, "or>", 0);
    const struct {
        const Bx_Bitfield& mask;
        KvRxClass* cls;
    } plain[] = {
        {BX_LINE, KvDbLine::desc()},       {BX_POINT, KvDbPoint::desc()},
        {BX_ARC, KvDbArc::desc()},         {BX_CIRCLE, KvDbCircle::desc()},
        {BX_SPLINE, KvDbSpline::desc()},   {BX_ELLIPSE, KvDbEllipse::desc()},
        {BX_3DSOLID, KvDb3dSolid::desc()}, {BX_REGION, KvDbRegion::desc()},
        {BX_XLINE, KvDbXline::desc()},     {BX_RAY, KvDbRay::desc()},
        {BX_BODY, KvDbBody::desc()},
    };
    for (const auto& t : plain)
        Bx_SelectionSet::registerEntityType(t.mask, t.cls, make);
    Bx_SelectionSet::registerEntityType(BX_2DPLINE, KvDb2dPolyline::desc(), make, Bx_CustomFilter(),
                                        gListA, nullptr);
    Bx_SelectionSet::registerEntityType(BX_3DPLINE, KvDb3dPolyline::desc(), make, Bx_CustomFilter(),
                                        gListB, nullptr);
    Bx_SelectionSet::registerEntityType(BX_LWPLINE, KvDbPolyline::desc(), make, Bx_CustomFilter(),
                                        gListA, nullptr);
}

// The pointers are reset after the release, so a second call doesn't free the lists again and a
// later registration builds new ones.
void bxFreeBuiltInFilterLists() {
    kds_relrb(gListA);
    kds_relrb(gListB);
    gListA = nullptr;
    gListB = nullptr;
}
