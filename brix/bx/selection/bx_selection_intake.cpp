// The selection-set field's filtering and intake: the host filter of the allowed types, the
// field's own entity filters, the post-filter with its rejection counters and messages, the
// intake of host sets and single picks, the selection-method check, and the pick-first and
// pre-built sets.
#include "bx_selection_set.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_entity_filter.h"
#include "bx_input.h"
#include "bx_message.h"
#include "bx_util.h"

#include "kvdb.h"
#include "xmf.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace {

// The mMaxAmount value that postFilter reads as no limit; a smaller value switches on its type and
// filter-list test.
constexpr int kUnlimited = 32767;

// One common bit is enough, so bit may be a whole mask such as mAllowTypes and the answer is
// whether the two overlap.
bool holdsBit(const Bx_Bitfield& bits, const Bx_Bitfield& bit) {
    return static_cast<int>(bits & bit) != 0;
}

Bx_Bitfield customBits(const EntityType* type) {
    return static_cast<Bx_Bitfield>(type->customFilter());
}

// A chain item of a group code and a text (a heap copy the chain owns).
resbuf* textItem(int code, const char* text) {
    resbuf* rb = kds_newrb(code);
    const size_t n = std::strlen(text) + 1;
    rb->resval.rstring = static_cast<char*>(std::malloc(n));
    std::memcpy(rb->resval.rstring, text, n);
    return rb;
}

bool sameName(const long* a, const long* b) {
    return a[0] == b[0] && a[1] == b[1];
}

// The host's description of entity i of the set, made into a selection of the field.
int selectionOf(Bx_SelectionSet* set, const long* name, int i, Bx_Selection*& sel) {
    // Cleared first, so a caller can delete sel after any failure, even when no selection was
    // made.
    sel = nullptr;
    resbuf* description = nullptr;
    // A normal status with a null description also counts as a failure.
    if (kds_ssnamex(name, i, &description) != KV_NORM || !description) {
        kds_relrb(description);
        return KV_ERROR;
    }
    const int status = Bx_Selection::make(set, description, Bx_Selection::BX_SSNAME_DATA, sel);
    kds_relrb(description);
    return status;
}

struct NameHash {
    size_t operator()(const std::pair<long, long>& n) const {
        // The multiplier keeps equal halves from cancelling: with a plain exclusive or, the names
        // {7, 7} and {9, 9} would both hash to 0.
        return std::hash<long>()(n.first) ^ (std::hash<long>()(n.second) * 0x9E3779B97F4A7C15u);
    }
};

// The names of the selections in the list a host set is being taken into, so that the
// post-filter's duplicate test of each new entity need not walk the list. It answers only while
// the list is as it left it (same count, same last entry); otherwise the list is walked.
struct ListNames {
    const Bx_SelectionSet* field = nullptr;
    const Bx_SelectionBx_GdlistVirtual* list = nullptr;
    int entries = 0;
    const Bx_Selection* tail = nullptr;
    std::unordered_set<std::pair<long, long>, NameHash> names;

    bool covers(const Bx_SelectionSet* f, const Bx_SelectionBx_GdlistVirtual& l) const {
        // A constant-time check. It would not notice an entry replaced in the middle of the list
        // with count and tail unchanged, so code that changes the list during an intake must not
        // rely on it for that.
        return field == f && list == &l && l.entries() == entries && l.peekAtTail() == tail;
    }
};
// Set only while addSelectionSet runs, and points to a local of that call; null at other times,
// when postFilter walks the list.
ListNames* gListNames = nullptr;

void methodRefused(int constraint) {
    if (constraint == Bx_SelectionSet::BX_ORDERED_AND_LOCATED ||
        constraint == Bx_SelectionSet::BX_LOCATED)
        Bx_Msg::error(Bx_Str(xmf_get_message(4, 177, nullptr)));
    else
        Bx_Msg::error(Bx_Str(xmf_get_message(4, 178, nullptr)));
    Bx_Msg::message(Bx_Str(xmf_get_message(4, 179, nullptr)));
}

} // namespace

// --- The host filter and the own entity filters --------------------------------------------

resbuf* Bx_SelectionSet::buildMasterFilterList() {
    // A null chain stands for no filter, so callers must not take it for a failure.
    if (mAllowTypes == BX_NO_FILTERING)
        return nullptr;
    // For two allowed types the chain reads "<or", "<and", name, filter items, "and>", "<and",
    // name, filter items, "and>", "or>". The caller owns it and releases it with kds_relrb.
    resbuf* head = textItem(-4, "<or");
    resbuf* tail = head;
    // Moves tail to the end of whatever was linked, since a copied filter list may bring several
    // items at once.
    auto append = [&tail](resbuf* rb) {
        tail->rbnext = rb;
        while (tail->rbnext)
            tail = tail->rbnext;
    };
    Bx_CollIterator it(mEtypes);
    while (auto* type = static_cast<EntityType*>(it())) {
        if (!holdsBit(type->maskNum(), mAllowTypes))
            continue;
        append(textItem(-4, "<and"));
        const char* dxf = type->classObj() ? type->classObj()->dxfName() : nullptr;
        // A type without a class or a DXF name gets the wildcard, so only its filter list narrows
        // the match.
        append(textItem(0, dxf ? dxf : "*"));
        if (type->filterList())
            append(Bx_Util::copyChain(type->filterList()));
        append(textItem(-4, "and>"));
    }
    append(textItem(-4, "or>"));
    return head;
}

void Bx_SelectionSet::setEntityFilter(const Bx_Bitfield& types, const Bx_CustomFilter& filter) {
    setEntityFilter(types, &filter, nullptr);
}

void Bx_SelectionSet::setEntityFilter(const Bx_Bitfield& types, resbuf* filterList) {
    setEntityFilter(types, nullptr, filterList);
}

// Stores the field's own filters as changed copies of the matching registered types. The registry
// itself stays as it was until toggleFilters swaps the copies in. With neither filter given
// nothing is added.
void Bx_SelectionSet::setEntityFilter(const Bx_Bitfield& types, const Bx_CustomFilter* filter,
                                      resbuf* filterList) {
    if (!filter && !filterList)
        return;
    const bool all = types == BX_ALL_ETYPES;
    Bx_CollIterator it(mEtypes);
    while (auto* type = static_cast<EntityType*>(it())) {
        if (!all && !holdsBit(type->maskNum(), types))
            continue;
        auto* own = new EntityType(*type);
        if (filter)
            own->setCustomFilter(*filter);
        if (filterList)
            own->setFilterList(filterList);
        mEntityFilters.insert(own);
    }
}

namespace {

// Exchanges the filter list and custom filter of the registered twin with the copy's; false
// when the copy has no twin.
bool swapWithTwin(EntityType* own) {
    auto* twin = static_cast<EntityType*>(Bx_SelectionSet::mEtypes.find(own));
    if (!twin)
        return false;
    // The twin's values are saved before they are overwritten. As this is an exchange, a second
    // call on the same pair puts both sides back.
    resbuf* list = twin->filterList();
    const Bx_CustomFilter custom = twin->customFilter();
    twin->setFilterList(own->filterList());
    twin->setCustomFilter(own->customFilter());
    own->setFilterList(list);
    own->setCustomFilter(custom);
    return true;
}

} // namespace

// Works as a switch: one call puts the field's own filters into the shared registry, the next
// takes them out. Calls must come in pairs, or other fields would see this field's filters, and
// mEntityFilters must not change in between because the way back goes by index.
void Bx_SelectionSet::toggleFilters() {
    // With registry value R and copies A and B of one type, the way in leaves B in the registry, R
    // in the first copy and A in the second. Undoing the second first brings back A, then the
    // first brings back R.
    if (mFiltersSwapped > 0) {
        // Back in reverse order, so two copies of one type give the registry its own again.
        for (int i = mFiltersSwapped - 1; i >= 0; --i)
            swapWithTwin(static_cast<EntityType*>(mEntityFilters[i]));
        mFiltersSwapped = 0;
        return;
    }
    Bx_CollIterator it(mEntityFilters);
    while (auto* own = static_cast<EntityType*>(it())) {
        if (!swapWithTwin(own)) {
            BX_ASSERT_FAIL();
            break;
        }
        // Counts only swaps that took place, so after an early break the next call undoes just
        // those.
        ++mFiltersSwapped;
    }
}

void Bx_SelectionSet::setAllowsBlockRefs() {
    // Starts at 0 for the case that no block reference type is registered. The flag is stored, so
    // it has to be worked out again when mAllowTypes changes.
    mAllowsBlockRefs = 0;
    Bx_CollIterator it(mEtypes);
    while (auto* type = static_cast<EntityType*>(it()))
        if (type->classObj() == KvDbBlockReference::desc())
            mAllowsBlockRefs = holdsBit(type->maskNum(), mAllowTypes) ? 1 : 0;
}

// --- The post-filter -----------------------------------------------------------------------

int Bx_SelectionSet::filterName(const Bx_Selection* sel, long (&name)[2]) const {
    // Decides which entity a nested pick counts as. With block references allowed, two lines
    // picked inside one insert share the insert's name and are duplicates; otherwise each goes by
    // its own name. Returns 0 for a null name.
    if (mAllowsBlockRefs)
        sel->entityName(name);
    else
        sel->subentName(name);
    return name[0] != 0 || name[1] != 0;
}

// Returns 1 to keep the selection and 0 to reject it. Type, locked layer and duplicates are tested
// in that order, and the first hit raises one counter for getFilterMessages. A null selection, or
// an id that does not open as an entity, is rejected without being counted. The selection is never
// deleted here.
int Bx_SelectionSet::postFilter(Bx_Selection* sel, const Bx_SelectionBx_GdlistVirtual& current) {
    if (!sel) {
        BX_ASSERT(sel);
        return 0;
    }
    long name[2] = {0, 0};
    filterName(sel, name);
    // The same choice as in filterName, so id and name mean the same entity.
    const KvDbObjectId id = mAllowsBlockRefs ? sel->objectId() : sel->subObjectId();
    KvDbObject* obj = nullptr;
    if (Bx_Util::openObject(obj, id, KvDb::kForRead) != Korv::eOk) {
        BX_ASSERT_FAIL();
        return 0;
    }
    auto* ent = KvDbEntity::cast(obj);
    if (!ent) {
        BX_ASSERT(ent);
        Bx_Util::closeObject(obj);
        return 0;
    }

    // The first reason to reject ends the tests: an entity is counted once.
    const EntityType* type = sel->etype();
    const bool filtering = !(mAllowTypes == BX_NO_FILTERING);
    int* rejectedBy = nullptr;
    if (!type && filtering) {
        rejectedBy = &mWrongTypeCount;
    } else if (type && !mAllowsBlockRefs && sel->path()->objectIds().length() > 1 &&
               !holdsBit(customBits(type), BX_BLOCKED_ENT)) {
        // (The custom bits are converted last: only a nested pick needs them.)
        rejectedBy = &mWrongTypeCount;
    } else if (type && filtering &&
               (pickfirstRetrieved() || Bx_Command::kdsLisp() || mMaxAmount < kUnlimited) &&
               (!holdsBit(type->maskNum(), mAllowTypes) ||
                matchFilterOnEntity(name, type->filterList(), type->appName()) != 1)) {
        // Reached when the type lies outside mAllowTypes or its filter list does not match, but
        // only for a pickfirst set, under kdsLisp() or with a limited amount. In other cases a
        // typed entity passes without this test.
        rejectedBy = &mWrongTypeCount;
    }

    if (!rejectedBy) {
        KvDbObject* layer = nullptr;
        if (Bx_Util::openObject(layer, ent->layerId(), KvDb::kForRead) != Korv::eOk) {
            // A layer that cannot be opened does not reject the entity.
            BX_ASSERT_FAIL();
        } else {
            auto* record = KvDbLayerTableRecord::cast(layer);
            if (record && record->isLocked()) {
                resbuf delobj{};
                // If DELOBJ cannot be read or is not a short, deleting is false and
                // BX_LOCKED_DELOBJ lets the entity through.
                const bool deleting = kds_getvar("DELOBJ", &delobj) == KV_NORM &&
                                      delobj.restype == KV_T_SHORT && delobj.resval.rint != 0;
                if (mLockedEntPicking == BX_LOCKED_REJECTED ||
                    (mLockedEntPicking == BX_LOCKED_DELOBJ && deleting))
                    rejectedBy = &mLockedCount;
            }
            Bx_Util::closeObject(layer);
        }
    }

    // No duplicate test is made for a pickfirst set, for an unlimited field with BX_NO_DUPLICATES,
    // or when duplicates are allowed.
    const bool checkDuplicates = !pickfirstRetrieved() &&
                                 !(mMaxAmount == kUnlimited && mMultipleFlag == BX_NO_DUPLICATES) &&
                                 mMultipleFlag != BX_DUPLICATES;
    // The name set can answer only for BX_NO_DUPLICATES; BX_SUBENT_DUPLICATES also needs the
    // markers of the entries and must walk the list.
    if (!rejectedBy && checkDuplicates && mMultipleFlag == BX_NO_DUPLICATES && gListNames &&
        gListNames->covers(this, current)) {
        if (gListNames->names.count({name[0], name[1]}))
            rejectedBy = &mDuplicateCount;
    } else if (!rejectedBy && checkDuplicates) {
        Bx_SelectionBx_GdlistVirtualIterator it(current);
        while (Bx_Selection* entry = ++it) {
            long other[2] = {0, 0};
            filterName(entry, other);
            if (!sameName(name, other))
                continue;
            bool duplicate = mMultipleFlag == BX_NO_DUPLICATES;
            if (mMultipleFlag == BX_SUBENT_DUPLICATES) {
                const short m = sel->marker();
                // Marker 0 never makes a duplicate. On one entity, picks with markers 3 and 5 are
                // both kept, while a second pick with marker 3 and the same subentity type is
                // rejected.
                duplicate =
                    m != 0 && entry->marker() == m && entry->subentType() == sel->subentType();
            }
            if (duplicate) {
                rejectedBy = &mDuplicateCount;
                break;
            }
        }
    }
    Bx_Util::closeObject(obj);
    if (rejectedBy) {
        ++*rejectedBy;
        return 0;
    }
    return 1;
}

// --- Intake --------------------------------------------------------------------------------

int Bx_SelectionSet::addSelection(Bx_Selection*& sel, Bx_SelectionBx_GdlistVirtual& list) {
    // Returns 1 also when the post-filter rejects the selection, so that an intake loop goes on; 0
    // tells it to stop. If sel is not null afterwards, the caller still owns it.
    int result = 1;
    if (!postFilter(sel, list))
        return 1;
    if (sel->etype() && holdsBit(customBits(sel->etype()), BX_FACE_SUBENT))
        result = sel->resolveToFace(this);
    int answer = verifyCallback(sel, result);
    if (result == 0) {
        Bx_Msg::message(Bx_Str(xmf_get_message(4, 45, nullptr)));
        answer = 0;
    }
    if (answer != 0 && result == 1) {
        // Has to be asked before the append, which changes the count and tail that covers
        // compares.
        const bool named = gListNames && gListNames->covers(this, list);
        list.append(sel);
        if (named) {
            long added[2] = {0, 0};
            filterName(sel, added);
            // Name, count and tail are updated together; otherwise covers would fail for the next
            // entity and the list would be walked again.
            gListNames->names.insert({added[0], added[1]});
            gListNames->entries = list.entries();
            gListNames->tail = sel;
        }
        // The list owns the selection now, so the caller's delete must find null.
        sel = nullptr;
    }
    return result;
}

// Returns 0 on a user break, a failed description or a cancelled selection; entries appended
// before that stay in the list. An empty or unreadable set gives 1.
int Bx_SelectionSet::addSelectionSet(long name[2], Bx_SelectionBx_GdlistVirtual& list) {
    int32_t n = 0;
    if (kds_sslength(name, &n) != KV_NORM)
        n = 0;
    const int before = list.entries();
    if (n <= 0)
        return 1;
    // The names of what the list holds, kept up to date by addSelection while this runs.
    ListNames names;
    names.field = this;
    names.list = &list;
    names.entries = before;
    names.tail = list.peekAtTail();
    names.names.reserve(static_cast<size_t>(before) + static_cast<size_t>(n));
    {
        Bx_SelectionBx_GdlistVirtualIterator it(list);
        while (Bx_Selection* entry = ++it) {
            long held[2] = {0, 0};
            filterName(entry, held);
            names.names.insert({held[0], held[1]});
        }
    }
    // Puts the previous pointer back on every return path, which also covers nested intakes. It is
    // declared after names, so it is destroyed first and the global never points to a dead object.
    struct Installed {
        ListNames* previous;
        explicit Installed(ListNames* now) : previous(gListNames) { gListNames = now; }
        ~Installed() { gListNames = previous; }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
    } installed(&names);
    int r = 1;
    for (int32_t i = 0; i < n; ++i) {
        if (Bx_Util::CheckBreak())
            return 0;
        Bx_Selection* sel = nullptr;
        if (selectionOf(this, name, i, sel) != KV_NORM) {
            delete sel;
            Bx_Msg::error(Bx_Str(xmf_get_message(4, 21, nullptr)));
            return 0;
        }
        r = addSelection(sel, list);
        // Frees a rejected selection; does nothing when the list took it, as addSelection then set
        // sel to null.
        delete sel;
        if (r == 0)
            return 0;
        // Rejected entities do not count: with 2 entries before, the loop runs on until the list
        // holds 3.
        if (singleEntityRequired() && list.entries() == before + 1)
            return r;
    }
    return r;
}

int Bx_SelectionSet::reduceToSingleNewSelection(Bx_SelectionBx_GdlistVirtual& list,
                                                int previousCount) {
    if (list.entries() <= previousCount + 1)
        return 1;
    // The callback gets the first chance to choose or shorten the list; any result but 1 goes
    // straight back to the caller.
    const int r = reduceToSingleNewSelectionCB(list, previousCount);
    if (r != 1)
        return r;
    // Drops from the end, so the first new entry survives: with previousCount 2 and 5 entries, the
    // fifth and fourth are deleted and the third stays.
    while (list.entries() > previousCount + 1)
        delete list.detachTail();
    return 1;
}

int Bx_SelectionSet::checkForValidSelectionMethods(const long name[2]) {
    // Without one of these constraints the set passes unread. With one, an empty set passes too,
    // since the loop finds nothing to refuse.
    if (mMethConstraint != BX_ORDERED_AND_LOCATED && mMethConstraint != BX_LOCATED &&
        mMethConstraint != BX_ORDERED)
        return KV_NORM;
    int32_t n = 0;
    if (kds_sslength(name, &n) != KV_NORM)
        return KV_ERROR;
    for (int32_t i = 0; i < n; ++i) {
        Bx_Selection* sel = nullptr;
        // A selection that cannot be made leaves its method unknown: not a valid one.
        if (selectionOf(this, name, i, sel) != KV_NORM || !sel) {
            delete sel;
            return KV_ERROR;
        }
        const int method = sel->selectionMethod();
        delete sel;
        // Codes 1 and 4 pass under all three constraints, code 8 only under BX_ORDERED. One bad
        // entity refuses the whole set.
        const bool valid =
            method == 1 || method == 4 || (mMethConstraint == BX_ORDERED && method == 8);
        if (!valid)
            return KV_ERROR;
    }
    return KV_NORM;
}

void Bx_SelectionSet::checkForPickfirst() {
    long implied[2] = {0, 0};
    qo_get_implied(implied);
    // Leaves the implied set alone when the field already holds values or when there is none.
    if (mpHolder->count() > 0 || (implied[0] == 0 && implied[1] == 0))
        return;
    const Bx_Command* cmd = command();
    if (cmd && holdsBit(cmd->services(), BX_USE_PICKFIRST) && Bx_Command::interactive()) {
        if (checkForValidSelectionMethods(implied) == KV_NORM)
            return;
        methodRefused(mMethConstraint);
    }
    // Reached without a message when the command does not use pickfirst or is not interactive, and
    // after the message when a selection method was refused.
    qo_release_implied();
}

int Bx_SelectionSet::getPreBuiltSelectionSet(long (&name)[2]) {
    if (!Bx_Command::rxLisp()) {
        BX_ASSERT(Bx_Command::rxLisp());
        return 0;
    }
    char symbol[KDS_MAX_ANSWER + 1] = "";
    // The input is the name of a LISP symbol, whose value must be a selection set.
    if (kds_getstring(0, nullptr, symbol) != KV_NORM)
        return 0;
    resbuf* value = nullptr;
    if (kds_getsym(symbol, &value) != KV_NORM || !value || value->restype != KV_T_PICKS) {
        kds_relrb(value);
        return 0;
    }
    // The name is copied out before the value that holds it is released.
    name[0] = value->resval.rlname[0];
    name[1] = value->resval.rlname[1];
    kds_relrb(value);

    const int checked = checkForValidSelectionMethods(name);
    const int result = checked == KV_NORM ? 1 : 0;
    if (checked != KV_NORM)
        methodRefused(mMethConstraint);
    if (checked != KV_NORM || mAllowTypes == BX_NO_FILTERING)
        return result;

    qo_release_implied();
    resbuf picks{};
    picks.restype = KV_T_PICKS;
    picks.resval.rlname[0] = name[0];
    picks.resval.rlname[1] = name[1];
    // The set is made the implied one so that kds_ssget with "_I" can run the host filter over it.
    // The result is a second set holding only what passed.
    kds_sssetfirst(nullptr, &picks);
    resbuf* filter = buildMasterFilterList();
    long filtered[2] = {0, 0};
    const int status = kds_ssget("_I", nullptr, nullptr, filter, filtered);
    kds_relrb(filter);
    if (status != KV_NORM)
        return 0;
    int32_t before = 0, kept = 0;
    kds_sslength(name, &before);
    kds_sslength(filtered, &kept);
    int removed = 0;
    // The index moves on only past a kept entity, because a deletion shifts the rest down. If B
    // fails in A, B, C, it is deleted at index 1 and C is tested there next. The named set itself
    // is changed.
    for (int32_t i = 0;;) {
        long ent[2] = {0, 0};
        if (kds_ssname(name, i, ent) != KV_NORM)
            break;
        if (kds_ssmemb(ent, filtered) == KV_NORM) {
            ++i;
            continue;
        }
        kds_ssdel(ent, name);
        ++removed;
    }
    kds_ssfree(filtered);
    BX_ASSERT(before - removed == kept);
    if (removed == 1)
        Bx_Msg::message(Bx_Str(xmf_get_message(4, 135, nullptr)));
    else if (removed > 1)
        Bx_Msg::message(xmf_get_message(4, 136, nullptr), removed);
    return result;
}

// --- Messages ------------------------------------------------------------------------------

void Bx_SelectionSet::getFilterMessages(Bx_StrBx_GdlistNonvirtual& out, int singularFlag) {
    // The row order is the message order, and displayFilterMessages may show only the first. With
    // counts 0, 1 and 3 the output is message 184, then 136 with the number 3; with singularFlag
    // set, 184, then 135. The counters are not reset here.
    const struct {
        int count;
        int singular;
        int plural;
    } rows[] = {{mDuplicateCount, 152, 153}, {mLockedCount, 184, 185}, {mWrongTypeCount, 135, 136}};
    for (const auto& row : rows) {
        // catalog: 4:152 4:153 4:184 4:185 4:135 4:136
        if (row.count == 1 || (row.count > 1 && singularFlag))
            out.append(Bx_Str(xmf_get_message(4, row.singular, nullptr)));
        else if (row.count > 1)
            out.append(Bx_Str(xmf_get_message(4, row.plural, nullptr), row.count));
    }
}

void Bx_SelectionSet::displayFilterMessages(const Bx_StrBx_GdlistNonvirtual& messages) {
    const int onlyFirst = singleEntityRequired();
    Bx_StrBx_GdlistNonvirtualIterator it(messages);
    while (Bx_Str* text = ++it) {
        Bx_Msg::message(*text);
        if (onlyFirst)
            break;
    }
}
