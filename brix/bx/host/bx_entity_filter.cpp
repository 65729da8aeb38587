// The entity filter evaluator.
#include "bx_entity_filter.h"

#include "bx_assert.h"
#include "bx_message.h"
#include "bx_util.h"
#include "geom.h"
#include "kvdb.h"
#include "xmf.h"

#include <cstring>
#include <vector>

namespace {

// Group 0 as the list builder writes it.
int groupOf(const resbuf* item) {
    // The list builder's KV_T_DXF0 and a plain 0 fold to the same code, so a filter item written
    // either way finds the type item of a data list.
    return item->restype == KV_T_DXF0 ? 0 : item->restype;
}

const resbuf* findItem(const resbuf* data, int groupCode) {
    // The cast only suits scanrb's parameter; the item found goes back to const at once.
    return scanrb(const_cast<resbuf*>(data), groupCode, 0);
}

// Stack entries: operands hold the 0 or 1 of a test or a closed group; openers hold their
// grouping code and are a kind of their own, so no operand is ever taken for one.
struct Entry {
    bool opener;
    short value;
};

// The working stack. Entries left at the end go with it.
class FilterStack {
public:
    FilterStack() { mEntries.reserve(16); }

    // Any nonzero value is stored as 1, which the final test for exactly 1 in evaluateEntityFilter
    // relies on.
    void pushOperand(int value) { mEntries.push_back({false, static_cast<short>(value ? 1 : 0)}); }
    void pushOpener(int code) { mEntries.push_back({true, static_cast<short>(code)}); }
    // False when the stack is empty.
    bool pop(Entry& entry) {
        if (mEntries.empty())
            return false;
        entry = mEntries.back();
        mEntries.pop_back();
        return true;
    }
    size_t entries() const { return mEntries.size(); }

private:
    std::vector<Entry> mEntries;
};

// Closes the group on top of the stack and pushes its result. False when the list must be
// refused: a closer without its opener (none, or one of another kind) or an empty group.
bool closeGroup(FilterStack& stack, int closer) {
    // Operands come off last to first, which AND, OR and XOR do not mind. For "<OR" 0 1 "OR>" the
    // 1 is taken first, then 1 or 0 gives 1, then opener 2 matches closer -2 and 1 is pushed in
    // place of the group.
    int count = 0;
    int result = 0;
    Entry entry{false, 0};
    for (;;) {
        if (!stack.pop(entry) || (entry.opener && entry.value != -closer)) {
            BX_ASSERT_FAIL();
            return false;
        }
        if (entry.opener)
            break;
        // NOT has no pair to combine, so it inverts the operand directly; a second operand would
        // overwrite the result and is caught by the count below.
        if (closer == -4)
            result = entry.value ? 0 : 1;
        else
            result = count == 0 ? entry.value : combineFilterOperands(result, closer, entry.value);
        // The first operand seeds the result above instead of being combined with the initial 0,
        // which would make each AND group 0.
        ++count;
    }
    if (count == 0) {
        BX_ASSERT_FAIL();
        return false;
    }
    // Too many operands for XOR or NOT are reported, but the group still closes with 0, so the
    // enclosing group gets its operand and evaluation goes on. XOR of a single operand is that
    // operand.
    if ((closer == -3 && count > 2) || (closer == -4 && count > 1)) {
        BX_ASSERT_FAIL();
        result = 0;
    }
    stack.pushOperand(result);
    return true;
}

// Doubles are compared without tolerance, so 1.0000000001 is not equal to 1.0. Code 1, the
// existence test, is settled in evaluateEntityFilter and would land in the default here.
template <class T> int relate(T e, T f, int code) {
    switch (code) {
    case 2:
        return e == f;
    case 3:
        return e != f;
    case 4:
        return e < f;
    case 5:
        return e <= f;
    case 6:
        return e > f;
    case 7:
        return e >= f;
    default:
        BX_ASSERT_FAIL();
        return 0;
    }
}

// Bytes are compared unsigned, so an accented letter such as 0xE9 sorts after "z" whether or not
// char is signed. A null text counts as an empty one.
int compareTexts(const char* e, const char* f) {
    const auto* a = reinterpret_cast<const unsigned char*>(e ? e : "");
    const auto* b = reinterpret_cast<const unsigned char*>(f ? f : "");
    // If b ends first, its zero byte differs from *a and stops the loop, so neither text is read
    // past its end.
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

} // namespace

int relationalOperatorCode(const char* text) {
    if (!text)
        return 0;
    const char c0 = text[0];
    // Each character is read only once the one before it is known not to be the terminator, so
    // short texts are not overrun.
    const char c1 = c0 ? text[1] : '\0';
    const bool two = c1 && text[2] == '\0';
    if (c0 && !c1) {
        switch (c0) {
        case '*':
            return 1;
        case '=':
            return 2;
        case '<':
            return 4;
        case '>':
            return 6;
        default:
            return 0;
        }
    }
    if (!two)
        return 0;
    if (c1 == '=') {
        switch (c0) {
        case '!':
        case '/':
            return 3;
        case '<':
            return 5;
        case '>':
            return 7;
        default:
            return 0;
        }
    }
    return c0 == '<' && c1 == '>' ? 3 : 0;
}

int groupingOperatorCode(const char* text) {
    static const struct {
        const char* text;
        int code;
    } table[] = {{"<and", 1}, {"and>", -1}, {"<or", 2},  {"or>", -2},
                 {"<xor", 3}, {"xor>", -3}, {"<not", 4}, {"not>", -4}};
    if (!text)
        return 0;
    // Room for five characters and the terminator. A sixth character ends the scan with 0, while a
    // five-letter text such as "<NOTE" fits and simply misses the table.
    char lower[6];
    size_t n = 0;
    for (; text[n]; ++n) {
        if (n + 1 >= sizeof lower)
            return 0;
        const char c = text[n];
        lower[n] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    lower[n] = '\0';
    for (const auto& entry : table)
        if (std::strcmp(lower, entry.text) == 0)
            return entry.code;
    return 0;
}

int combineFilterOperands(int a, int closerCode, int b) {
    switch (closerCode) {
    case -1:
        return a && b ? 1 : 0;
    case -2:
        return a || b ? 1 : 0;
    case -3:
        return (a != 0) != (b != 0) ? 1 : 0;
    default:
        BX_ASSERT_FAIL();
        return 0;
    }
}

int compareFilterValue(const resbuf* entityItem, int code, const resbuf* filterItem) {
    if (!entityItem || !filterItem) {
        BX_ASSERT_FAIL();
        return 0;
    }
    int xdata = 0;
    const short type = Bx_Util::dxftype(static_cast<short>(groupOf(entityItem)), 1, &xdata);
    // Both items must hold the same value type because the switch below reads one member of resval
    // for both. The group codes themselves may differ.
    if (type != Bx_Util::dxftype(static_cast<short>(groupOf(filterItem)), 1, &xdata)) {
        BX_ASSERT_FAIL();
        return 0;
    }
    const kds_resval& e = entityItem->resval;
    const kds_resval& f = filterItem->resval;
    switch (type) {
    case KV_T_REAL:
    case KV_T_ANGLE:
    case KV_T_ORIENT: // held as a double like the other two
        return relate(e.rreal, f.rreal, code);
    case KV_T_SHORT:
        return relate(e.rint, f.rint, code);
    case KV_T_STR:
        // The sign of the text comparison is related to 0: "LAYERA" against "LAYERB" gives -1, and
        // -1 < 0 makes code 4 true.
        return relate(compareTexts(e.rstring, f.rstring), 0, code);
    case KV_T_LONG:
        return relate(e.rlong, f.rlong, code);
    default:
        BX_ASSERT_FAIL();
        return 0;
    }
}

int filterIsTypeOnly(const resbuf* filter) {
    // A null filter is not type-only, so callers settle the null case before they ask.
    if (!filter)
        return 0;
    for (const resbuf* item = filter; item; item = item->rbnext)
        if (groupOf(item) != 0)
            return 0;
    return 1;
}

int matchTypeOnlyFilter(const KvDbObject* object, const resbuf* filter) {
    const KvRxClass* cls = object ? object->isA() : nullptr;
    const char* dxf = cls ? cls->dxfName() : nullptr;
    if (!dxf)
        return 0;
    // One equal text is enough. The whole text is compared, so commas and wild cards in it have no
    // special meaning.
    for (const resbuf* item = filter; item; item = item->rbnext)
        if (item->resval.rstring && std::strcmp(item->resval.rstring, dxf) == 0)
            return 1;
    return 0;
}

int evaluateEntityFilter(const resbuf* dataList, const resbuf* filter) {
    if (!filter)
        return 1;
    FilterStack stack;
    for (const resbuf* item = filter; item; item = item->rbnext) {
        if (item->restype != -4) {
            const resbuf* found = findItem(dataList, groupOf(item));
            // A missing item counts as a failed test, not as an error, so a NOT group around it
            // yields 1.
            stack.pushOperand(found ? compareFilterValue(found, 2, item) : 0);
            continue;
        }
        const char* text = item->resval.rstring;
        if (const int relation = relationalOperatorCode(text)) {
            const resbuf* test = item->rbnext;
            // A relational operator with no test after it is reported and dropped; the operands
            // already on the stack still decide the result.
            if (!test) {
                BX_ASSERT_FAIL();
                break;
            }
            // The operator consumes its test here, so the loop's own step moves past both items.
            item = test;
            const resbuf* found = findItem(dataList, groupOf(test));
            int operand = 0;
            // A missing item gives 0 for all relations, "/=" included. Code 1 asks only whether
            // the item exists, which is why it also works on points, whose values cannot be
            // compared.
            if (found)
                operand = relation == 1 ? 1 : compareFilterValue(found, relation, test);
            stack.pushOperand(operand);
            continue;
        }
        // A -4 item that is neither kind of operator, or has no text, gives 0 here and is skipped;
        // a test after it is then read as a plain equality.
        const int grouping = groupingOperatorCode(text);
        if (grouping > 0)
            stack.pushOpener(grouping);
        else if (grouping < 0 && !closeGroup(stack, grouping))
            return 0;
    }
    // Several entries mean tests side by side or an opener left open; none means that the list
    // held no test at all.
    if (stack.entries() != 1) {
        BX_ASSERT_FAIL();
        return 0;
    }
    Entry last{false, 0};
    stack.pop(last);
    // A lone "<AND" leaves an opener whose code is also 1, so the opener flag is what keeps it
    // from counting as a match.
    return !last.opener && last.value == 1 ? 1 : 0;
}

int matchFilterOnEntityData(const kds_name entityName, const resbuf* filter, const char* appName) {
    resbuf* data = nullptr;
    if (appName && *appName) {
        KvDbObjectId id;
        KvDbObject* obj = nullptr;
        // If the object cannot be opened, data stays null and the filter is still evaluated: plain
        // tests fail, but a NOT group around one passes.
        if (entityName && kvdbGetObjectId(id, entityName) == Korv::eOk &&
            Bx_Util::openObject(obj, id, KvDb::kForRead) == Korv::eOk) {
            data = obj->xData(appName);
            Bx_Util::closeObject(obj);
        }
    } else {
        data = entityName ? kds_entget(entityName) : nullptr;
        // An entity's own list must begin with its -1 name item followed by the type item;
        // anything else ends in a message and 0 before the filter is looked at.
        if (!data || data->restype != -1 || !data->rbnext) {
            Bx_Msg::error(xmf_get_message(4, 148, nullptr));
            kds_relrb(data);
            return 0;
        }
        if (data->rbnext->restype != 0) {
            Bx_Msg::error(xmf_get_message(4, 93, nullptr));
            BX_ASSERT_FAIL();
            kds_relrb(data);
            return 0;
        }
    }
    // The evaluator reads the items in place, so the list is released only after the result is
    // known.
    const int result = evaluateEntityFilter(data, filter);
    kds_relrb(data);
    return result;
}

int matchFilterOnEntity(const kds_name entityName, const resbuf* filter, const char* appName) {
    if (!filter)
        return 1;
    // Type-only filters need just the object's class, so no data list is fetched for them and the
    // application name plays no part.
    if (!filterIsTypeOnly(filter))
        return matchFilterOnEntityData(entityName, filter, appName);
    KvDbObjectId id;
    KvDbObject* obj = nullptr;
    if (!entityName || kvdbGetObjectId(id, entityName) != Korv::eOk ||
        Bx_Util::openObject(obj, id, KvDb::kForRead) != Korv::eOk)
        return 0;
    const int result = matchTypeOnlyFilter(obj, filter);
    Bx_Util::closeObject(obj);
    return result;
}

int matchFilterOnObject(KvDbObject* object, const resbuf* filter, const char* appName) {
    if (!object) {
        BX_ASSERT_FAIL();
        return 0;
    }
    if (!filter)
        return 1;
    if (filterIsTypeOnly(filter))
        return matchTypeOnlyFilter(object, filter);
    kds_name name = {0, 0};
    kvdbGetKdsName(name, object->objectId());
    // The data path works by entity name, so the object's id is turned into one first. The object
    // stays open throughout, and closing it remains the caller's job.
    return matchFilterOnEntityData(name, filter, appName);
}
