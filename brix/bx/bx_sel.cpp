// The selection-set field: its data, the selection holder, construction and copying, the base
// behaviour of its hooks, highlighting and the selection callbacks; and the entity-type
// registry.
#include "bx_sel.h"

#include "bx_assert.h"
#include "bx_cmd.h"
#include "bx_qo.h"
#include "bx_util.h"

#include "kvdb.h"

BX_DEFINE_CLASSDESC(Bx_SelectionSet, InputField);

Bx_SelectionSet* Bx_SelectionSet::mThis = nullptr;
Bx_List Bx_SelectionSet::mEtypes;

namespace {

constexpr int kUnlimited = 32767;

// How many fields hold an unknown-input callback: the host's other-input callback stays
// registered while any does.
int gUnknownCallbackHolders = 0;

// A host 16-bit variable; false when it cannot be read.
bool readShort(const char* name, int* out) {
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM || rb.restype != KV_T_SHORT)
        return false;
    *out = rb.resval.rint;
    return true;
}

void writeShort(const char* name, int value) {
    resbuf rb{};
    rb.restype = KV_T_SHORT;
    rb.resval.rint = static_cast<int16_t>(value);
    kds_setvar(name, &rb);
}

void clearErrno() {
    writeShort("ERRNO", 0);
}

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

void copyEntityFilters(const Bx_List& from, Bx_List& to) {
    Bx_CollIterator it(from);
    while (auto* type = static_cast<EntityType*>(it()))
        to.insert(new EntityType(*type));
}

} // namespace

// --- The holder ----------------------------------------------------------------------------

void Bx_SelectionHolder::clear() {
    if (mState == BX_OWNED_SET && (mName[0] != 0 || mName[1] != 0))
        kds_ssfree(mName);
    mName[0] = mName[1] = 0;
    delete mpSelection;
    mpSelection = nullptr;
    mState = BX_EMPTY;
}

int Bx_SelectionHolder::takeSet(const long name[2], int owned) {
    clear();
    mState = owned ? BX_OWNED_SET : BX_BORROWED_SET;
    mName[0] = name[0];
    mName[1] = name[1];
    return KV_NORM;
}

int Bx_SelectionHolder::takeSelection(Bx_Selection* sel) {
    if (!sel)
        return KV_ERROR;
    if (sel != mpSelection)
        clear();
    mState = BX_ONE_SELECTION;
    mpSelection = sel;
    return KV_NORM;
}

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

Bx_SelectionSet::Bx_SelectionSet(const Bx_SelectionSet& other)
    : InputField(other), mValue(other.mValue), mpHolder(new Bx_SelectionHolder) {
    copyFrom(other);
}

Bx_SelectionSet& Bx_SelectionSet::operator=(const Bx_SelectionSet& other) {
    if (this == &other)
        return *this;
    InputField::operator=(other);
    if (mFiltersSwapped)
        toggleFilters();
    mEntityFilters.clearAndDestroy();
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
    holdUnknownCallback(other.mpUnknownCB);
}

Bx_SelectionSet::~Bx_SelectionSet() {
    // The registry must not keep lists of a field that is gone.
    if (mFiltersSwapped)
        toggleFilters();
    mEntityFilters.clearAndDestroy();
    delete mpHolder;
    mpHolder = nullptr;
    if (mHighlightMethod == BX_HIGHLIGHT_KEEP || mHighlightMethod == BX_NO_HIGHLIGHT) {
        mHighlightMethod = BX_HIGHLIGHT;
        highlightSels(0, mValue);
    }
    holdUnknownCallback(nullptr);
    if (mThis == this)
        mThis = nullptr;
}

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

int Bx_SelectionSet::commandLinePrompt(int) {
    resetFilterStats();
    toggleFilters();
    setAllowsBlockRefs();
    hook(1);
    // The pick-by-pick flow (a maximum below 32767) and the multiple-selection flow come with
    // the host requests; until then nothing is asked.
    const int result = BX_FIELD_CANCELLED;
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

void Bx_SelectionSet::hackPickFaces(const KvDbObjectIdBx_GdlistNonvirtual&, const KvGePoint3d&,
                                    KvDbFullSubentPath*& paths, int& count) {
    paths = nullptr;
    count = 0;
}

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

int Bx_SelectionSet::undoSelectionCB(Bx_Selection*, Bx_SelectionBx_GdlistVirtual&) {
    return 9;
}

int Bx_SelectionSet::nothingSelectedCB(Bx_SelectionBx_GdlistVirtual&, Bx_Str&) {
    return 1;
}

int Bx_SelectionSet::selectionFromPickCB(const KvGePoint3d&, Bx_Selection*&) {
    return 0;
}

int Bx_SelectionSet::additionalKeywordCB(const Bx_Str&) {
    return 1;
}

// --- Value and settings --------------------------------------------------------------------

int Bx_SelectionSet::setValue(const Bx_SelectionBx_GdlistVirtual& sels) {
    const int n = sels.entries();
    if (n < mMinAmount || n > mMaxAmount)
        return 0;
    if (&sels != &mValue)
        mValue.copy(sels);
    flagValueAsSet();
    valueSetCB();
    return 1;
}

void Bx_SelectionSet::emptySelectionSet() {
    mValue.clear();
}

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
    if (labels.entries() == 0)
        return -2;
    mDirectAutoLabels.copy(labels);
    setKwdLabel(*mDirectAutoLabels.first());
    return 1;
}

void Bx_SelectionSet::setUnknownCallBack(Return (*fn)(const char*)) {
    setArbitraryInput(fn ? 1 : 0);
    holdUnknownCallback(fn);
}

int Bx_SelectionSet::singleEntityRequired() {
    return mMaxAmount < kUnlimited && !pickfirstRetrieved() && Bx_Command::interactive() ? 1 : 0;
}

int Bx_SelectionSet::pickfirstRetrieved() {
    const int state = mpHolder->state();
    if (state == Bx_SelectionHolder::BX_EMPTY || state == Bx_SelectionHolder::BX_ONE_SELECTION)
        return 0;
    const long* name = mpHolder->setName();
    if (name[0] == 0 && name[1] == 0)
        return 0;
    long implied[2] = {0, 0};
    qo_get_implied(implied);
    return name[0] == implied[0] && name[1] == implied[1] ? 1 : 0;
}

// --- Highlighting and the selection callbacks ----------------------------------------------

void Bx_SelectionSet::highlightCallback(Bx_Selection* sel, int on) {
    int hostHighlight = 0;
    if (!sel || mHighlightMethod == BX_NO_HIGHLIGHT || !readShort("HIGHLIGHT", &hostHighlight) ||
        hostHighlight == 0 || (on == 0 && mHighlightMethod == BX_HIGHLIGHT_KEEP))
        return;
    sel->highlight(on, this);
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
    const int answer = sel ? sel->verifyCB(this, result) : 1;
    clearErrno();
    return answer;
}

void Bx_SelectionSet::postSelectionCallback() {
    Bx_SelectionBx_GdlistVirtualIterator it(mValue);
    while (Bx_Selection* sel = ++it)
        if (Bx_Selection::postCB(sel, this) == 0)
            break;
    clearErrno();
}

// --- The host's other-input callback -------------------------------------------------------

resbuf* Bx_SelectionSet::unknownCallBack(const char* text) {
    Bx_SelectionSet* field = mThis;
    if (!field || !field->mpUnknownCB)
        return nullptr;
    Bx_Str typed;
    typed.setFromUserInput(text);
    field->correctArbitrarySpaces(typed);
    const Return answer = field->mpUnknownCB(typed.data());
    if (answer == BX_END_PROMPT) {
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
    mEtypes.insert(new EntityType(mask, cls, make, filter, filterList, appName));
}

void Bx_SelectionSet::clearEntityTypes() {
    mEtypes.clearAndDestroy();
}

int Bx_SelectionSet::getEntityType(const KvDbObjectId& id, EntityType*& type) {
    KvDbObject* obj = nullptr;
    if (Bx_Util::openObject(obj, id, KvDb::kForRead) != Korv::eOk)
        return 0;
    KvRxClass* cls = obj->isA();
    Bx_Util::closeObject(obj);
    if (!cls)
        return 0;
    EntityType probe;
    probe.setClassObj(cls);
    type = static_cast<EntityType*>(mEtypes.find(&probe));
    return 1;
}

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

void bxFreeBuiltInFilterLists() {
    kds_relrb(gListA);
    kds_relrb(gListB);
    gListA = nullptr;
    gListB = nullptr;
}
