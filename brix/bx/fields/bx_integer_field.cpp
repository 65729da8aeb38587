/*
 * Drives a whole-number field through three stages: bounds and stored value, a prompt loop, and
 * one shared tail that judges an answer. commandLinePrompt asks for the field itself, while
 * keyWordPrompt asks inside an owner's keyword list; both build an Answer per pass and hand it to
 * takeAnswer, which verifies, range-checks and stores through setValue. A result of 0 from
 * takeAnswer sends either loop round again. The two prompts also share mAnsweredAtParent: an
 * answer stored at the owner's prompt makes the field's next own prompt return at once.
 */
#include "bx_integer_field.h"

#include "bx_field_helpers.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_message.h"
#include "bx_system_variable.h"
#include "bx_util.h"

#include "kds.h"
#include "xmf.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>

using bxfield::intText;
using bxfield::matches;
using bxfield::userText;

BX_DEFINE_CLASSDESC(Bx_Int, InputField);

namespace {

// The limits serve twice: they clip bounds and defaults, and they are the numbers that the
// smallest and largest keywords stand for. BX_INT_UNSET lies just above kHostMax, so it can't
// collide with a number inside the limits.
constexpr int kHostMin = -32768;
constexpr int kHostMax = 32767;
// Where an answer that is no number of the host's range stands: just above BX_INT_UNSET.
constexpr int kNoNumber = 0x8001;

// The text reads as a decimal integer, as "%d" reads it: blanks, a sign and at least one
// digit. Values past the long range come back saturated.
bool readsAsInteger(const char* text, long* value) {
    // Only the start of the text counts, so "12abc" reads as 12. An overflow yields LONG_MAX or
    // LONG_MIN, which still fails a 16-bit check made on the result.
    const char* p = text;
    // The cast matters because std::isspace and std::isdigit are undefined for negative char
    // values, as accented letters can be.
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
    // strtol gives 0 when it finds no digits, so without this test "Foo" or a lone "-" would pass
    // as the number 0.
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return false;
    errno = 0;
    *value = std::strtol(p, nullptr, 10);
    return true;
}

// A null format, as from a message lookup that finds nothing, is formatted as an empty text.
Bx_Str formatted(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    xmf_snprintf(out, size, format ? format : "", args);
    va_end(args);
    return userText(out);
}

// Only tells the user; the prompt still follows and still offers the value as its default.
void warnCurrentOutside(const Bx_Str& label) {
    Bx_Str text(xmf_get_message(4, 39, nullptr));
    text += label;
    Bx_Msg::warning(text);
}

} // namespace

// --- Construction ----------------------------------------------------------------------------

Bx_Int::Bx_Int(const Bx_Str& prompt, const Bx_Str& label, int minVal, int maxVal, int defaultValue)
    : InputField(prompt, label, Bx_Str()), mValue(defaultValue), mDefault(defaultValue),
      mMinVal(minVal), mMaxVal(maxVal) {
    // The maximum is repaired before the value is compared with it. With minVal 10, maxVal 5 and
    // defaultValue 3, the maximum becomes 10 and then the value becomes 10, while mDefault stays
    // 3.
    if (maxVal < minVal) {
        BX_ASSERT(maxVal >= minVal);
        mMaxVal = mMinVal;
    }
    if (mValue < mMinVal) {
        BX_ASSERT(mValue >= mMinVal);
        mValue = mMinVal;
    }
    // BX_INT_UNSET is above any 16-bit maximum, so without the exemption an unset field would
    // silently become the maximum.
    if (mValue > mMaxVal && mValue != BX_INT_UNSET) {
        BX_ASSERT(mValue <= mMaxVal || mValue == BX_INT_UNSET);
        mValue = mMaxVal;
    }
}

Bx_Int::Bx_Int(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable)
    : InputField(prompt, label, variable, Bx_Str()) {
    // A snapshot: later changes of the variable show in value() while nothing is set, but not in
    // mDefault.
    mDefault = value();
    short bound = 0;
    // A limit the variable doesn't report leaves the 16-bit limit from the member's initializer in
    // place.
    if (variable.getMinShort(bound))
        mMinVal = bound;
    if (variable.getMaxShort(bound))
        mMaxVal = bound;
}

Bx_Int::~Bx_Int() = default;

// --- Bounds and value ------------------------------------------------------------------------

int Bx_Int::setMinVal(int v) {
    // Only the lower side is clipped here. On a field of 0 to 5, setMinVal(7) gives 7 to 7 and
    // returns 2. The stored value isn't checked against the new bounds; the prompts do that later.
    if (v < kHostMin)
        v = kHostMin;
    mMinVal = v;
    if (mMaxVal >= v)
        return 1;
    mMaxVal = v;
    return 2;
}

int Bx_Int::setMaxVal(int v) {
    if (v > kHostMax)
        v = kHostMax;
    mMaxVal = v;
    if (v >= mMinVal)
        return 1;
    mMinVal = v;
    return 2;
}

int Bx_Int::value() {
    // valueIsSet() decides whether the variable is read, so once a value is flagged as set, the
    // variable no longer shows through.
    bxfield::readBound(systemVariable(), valueIsSet(), mValue);
    return mValue;
}

int Bx_Int::setValue(int v) {
    if (!inRange(v))
        return 0;
    mValue = v;
    // The mark comes before the callback, so a valueSetCB that calls value() on a bound field gets
    // the new number and not the variable's.
    flagValueAsSet();
    valueSetCB();
    return 1;
}

Bx_Str Bx_Int::rangeReason() const {
    char text[200];
    return formatted(text, sizeof text, xmf_get_message(4, 190, nullptr), mMinVal, mMaxVal);
}

int Bx_Int::inRange(int v, Bx_Str& reason) const {
    if (inRange(v))
        return 1;
    reason = rangeReason();
    return 0;
}

int Bx_Int::inRange(int v) const {
    // The unset value passes whatever the bounds are. Arbitrary text relies on this, because its
    // Answer carries BX_INT_UNSET as the number.
    return (mMinVal <= v && v <= mMaxVal) || v == BX_INT_UNSET ? 1 : 0;
}

int Bx_Int::verifyCB(const Bx_Str&, int&, int&) {
    return 1;
}

Bx_Str Bx_Int::equation() {
    // Arbitrary text wins over the number; an unset value without such text is written as its
    // plain number.
    return bxfield::equationText(kwdLabel(), haveArbitraryInput() ? arbitraryInputString()
                                                                  : Bx_Str("%d", value()));
}

void Bx_Int::reset() {
    // The set mark is left alone, so a bound field with nothing set reads its variable again at
    // the next value() call.
    mValue = mDefault;
}

void Bx_Int::print() {}

void Bx_Int::setSystemVariable() {
    Bx_SystemVariable* variable = systemVariable();
    // The unset number is one past the largest short, so it has no form that setShort could write.
    if (variable && value() != BX_INT_UNSET)
        variable->setShort(value());
}

// --- Prompts ---------------------------------------------------------------------------------

void Bx_Int::Answer::setNumber(int v) {
    n = v;
    text = intText(v);
}

int Bx_Int::takeAnswer(Answer& a) {
    int accept = 1;
    // a.n goes in by reference, so the range check below judges the number as the callback leaves
    // it: a 3 changed to 9 is stored as 9. a.text isn't rebuilt to match. A 0 here leaves the
    // field untouched.
    if (!verifyCB(a.text, a.n, accept))
        return 0;
    // For a number a.arbitrary is empty, so the call clears text kept from an earlier answer. It
    // runs before the range check, so a refused number clears the text too.
    if (arbitraryInput())
        setArbitraryInputString(a.arbitrary);
    if (!accept)
        return 0;
    Bx_Str reason;
    // noNumber is tested first because kNoNumber, 32769, can lie inside bounds that were passed to
    // the constructor beyond 16 bits.
    if (a.noNumber || !inRange(a.n, reason)) {
        // The short circuit above skipped inRange, which otherwise fills in the reason.
        if (a.noNumber)
            reason = rangeReason();
        return bxfield::askAgainOutOfRange(reason) ? 0 : -1;
    }
    // The range check has already passed, so the store can't be refused; valueSetCB runs inside
    // it, ahead of valueSetByUserCB.
    setValue(a.n);
    valueSetByUserCB();
    return 1;
}

int Bx_Int::commandLinePrompt(int fwdAllowed) {
    // Works once: the flag is cleared on use, so the call after this one prompts normally.
    if (mAnsweredAtParent) {
        mAnsweredAtParent = 0;
        return BX_FIELD_DONE;
    }
    int result = BX_FIELD_DONE;
    int v = value();
    Bx_Str defaultText;
    bool defaultArbitrary = false;
    // Must come before the clipping below, which would turn the unset 32768 into 32767 and offer
    // it as a real default.
    if (v == BX_INT_UNSET) {
        defaultText = Bx_Str(xmf_get_message(4, 182, nullptr));
    } else if (haveArbitraryInput()) {
        defaultText = arbitraryInputString();
        defaultArbitrary = true;
    } else {
        // A value the host can't return is offered at the nearest limit, and Enter stores that:
        // 40000 in a field of 0 to 50000 shows and stores 32767.
        v = v <= kHostMin ? kHostMin : v >= kHostMax ? kHostMax : v;
        defaultText = intText(v);
    }
    const int defaultValue = v;

    Bx_Str ask = prompt();
    ask += " <";
    ask += defaultText;
    ask += ">: ";
    if (!haveArbitraryInput() && !inRange(v))
        warnCurrentOutside(label());

    const Bx_Str largest(xmf_get_message(4, 75, nullptr));
    const Bx_Str smallest(xmf_get_message(4, 76, nullptr));
    Bx_StrBx_GdlistNonvirtual extra;
    extra.append(largest);
    extra.append(smallest);
    Bx_Str keywords;
    commandKeywords(&keywords, extra);
    const int flags = arbitraryInput() ? KV_INP_ARB : 0;

    const Bx_Str largestKey = Bx_Util::GetCompareLabel(largest);
    const Bx_Str smallestKey = Bx_Util::GetCompareLabel(smallest);
    const Bx_Str backKey = Bx_Util::GetCompareLabel("<<");
    const Bx_Str forwardKey = Bx_Util::GetCompareLabel(">>");
    const Bx_Str advancedKey = Bx_Util::GetCompareLabel("??");

    hook(1);
    for (;;) {
        Answer a;
        updateSidebar();
        qo_initget(flags, keywords.data());
        int n = 0;
        const int rc = qo_getint(ask.data(), &n);
        a.n = n;
        if (bxfield::cancelOrError(rc)) {
            result = BX_FIELD_CANCELLED;
            break;
        }
        if (rc == KV_NONE) {
            // Enter goes through takeAnswer like typed input, so the default is verified and
            // range-checked too, and a default outside the bounds is refused.
            if (defaultArbitrary)
                a.setArbitrary(defaultText);
            else
                a.setNumber(defaultValue);
        } else if (rc == KV_NORM) {
            a.setNumber(n);
        } else if (rc == KV_KWORD) {
            char typed[QO_MAX_KWORD + 1] = "";
            qo_getinput(typed);
            Bx_Str keyword = userText(typed);
            if (matches(keyword, largestKey)) {
                a.setNumber(kHostMax);
            } else if (matches(keyword, smallestKey)) {
                a.setNumber(kHostMin);
            } else if (matches(keyword, backKey)) {
                // A step that doesn't end the prompt returns to the top of the loop, with the
                // default text taken before the loop unchanged.
                if (bxfield::endsAfterBackup(backup(), result))
                    break;
                continue;
            } else if (matches(keyword, forwardKey)) {
                if (bxfield::endsOnForward(fwdAllowed, childCalled(), result))
                    break;
                continue;
            } else if (matches(keyword, advancedKey)) {
                result = advancedUserInputPrompt();
                if (result == BX_FIELD_CANCELLED)
                    break;
                continue;
            } else if (arbitraryInput()) {
                correctArbitrarySpaces(keyword);
                // Outside interactive use an unknown keyword ends the prompt with an error instead
                // of another question.
                a.setArbitrary(keyword);
            } else if (!Bx_Command::interactive()) {
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
                result = BX_FIELD_CANCELLED;
                break;
            } else {
                a.n = kNoNumber;
                a.noNumber = true;
            }
        } else {
            if (bxfield::askAgainAfter(rc))
                continue;
            result = BX_FIELD_CANCELLED;
            break;
        }
        const int taken = takeAnswer(a);
        if (taken == 0)
            continue;
        if (taken < 0)
            result = BX_FIELD_CANCELLED;
        break;
    }
    // The loop is left only by break, so this call pairs with hook(1) on every way out.
    hook(0);
    return result;
}

int Bx_Int::keyWordPrompt(Bx_Str keywords, Bx_Str ownerPrompt, Bx_Str& chosen) {
    chosen.setToNull();
    int v = value();
    Bx_Str defaultText;
    bool defaultArbitrary = false;
    bool noDefault = false; // none shown because the value sits on a limit
    if (mIsDefaultField) {
        // As in commandLinePrompt, unset is tested first; its 32768 would otherwise count as
        // sitting on the upper limit.
        if (v == BX_INT_UNSET) {
            defaultText = Bx_Str(xmf_get_message(4, 182, nullptr));
        } else if (haveArbitraryInput()) {
            defaultText = arbitraryInputString();
            defaultArbitrary = true;
        } else if (v <= kHostMin || v >= kHostMax) {
            // The default is hidden, not dropped: Enter still takes defaultValue, here the limit
            // itself.
            v = v <= kHostMin ? kHostMin : kHostMax;
            noDefault = true;
        } else {
            defaultText = intText(v);
        }
    }
    const int defaultValue = v;

    Bx_Str ask = ownerPrompt;
    if (noDefault) {
        ask += ": ";
    } else {
        ask += "<";
        ask += defaultText;
        ask += ">: ";
    }
    if (!haveArbitraryInput() && !inRange(v))
        warnCurrentOutside(label());

    // The owner's list with the largest and smallest keywords in front of each half. A list
    // without "_" serves as both halves.
    const Bx_Str largest(xmf_get_message(4, 75, nullptr));
    const Bx_Str smallest(xmf_get_message(4, 76, nullptr));
    const Bx_Str list = bxfield::limitKeywordList(keywords);

    const Bx_Str largestKey = Bx_Util::GetCompareLabel(largest);
    const Bx_Str smallestKey = Bx_Util::GetCompareLabel(smallest);
    const int flags = arbitraryInput() ? KV_INP_ARB : 0;

    int result = BX_FIELD_DONE;
    hook(1);
    for (;;) {
        chosen.setToNull();
        Answer a;
        qo_initget(flags, list.data());
        int n = 0;
        const int rc = qo_getint(ask.data(), &n);
        a.n = n;
        if (bxfield::cancelOrError(rc)) {
            result = BX_FIELD_CANCELLED;
            break;
        }
        if (rc == KV_NONE) {
            // chosen is still null here, which is how the owner tells this from an answer; nothing
            // is stored and the result is BX_FIELD_DONE.
            if (!mIsDefaultField)
                break; // the owner takes its own default
            if (defaultArbitrary)
                a.setArbitrary(defaultText);
            else
                a.setNumber(defaultValue);
        } else if (rc == KV_NORM) {
            a.setNumber(n);
        } else if (rc == KV_KWORD) {
            char typed[QO_MAX_KWORD + 1] = "";
            qo_getinput(typed);
            Bx_Str keyword = userText(typed);
            chosen = keyword;
            long number = 0;
            if (matches(keyword, largestKey)) {
                a.setNumber(kHostMax);
            } else if (matches(keyword, smallestKey)) {
                a.setNumber(kHostMin);
            } else if (list.contains(Bx_Str(" ") + chosen + " ")) {
                // A refused number earlier in the loop may have cleared the text: with "many" as
                // default, 42 and then "Arc" must still leave "many" in the field.
                if (defaultArbitrary)
                    setArbitraryInputString(defaultText);
                break; // the owner acts on chosen
            } else if (arbitraryInput()) {
                correctArbitrarySpaces(keyword);
                a.setArbitrary(keyword);
            } else if (readsAsInteger(chosen.data(), &number) &&
                       (number < kHostMin || number > kHostMax)) {
                a.n = kNoNumber;
                a.noNumber = true;
            } else {
                break; // chosen as typed
            }
        } else {
            if (bxfield::askAgainAfter(rc))
                continue;
            result = BX_FIELD_CANCELLED;
            break;
        }
        const int taken = takeAnswer(a);
        if (taken == 0)
            continue;
        if (taken < 0) {
            result = BX_FIELD_CANCELLED;
            break;
        }
        // Lets the owner run the field next without a second question; chosen then names this
        // field by its compare label, such as "Count".
        mAnsweredAtParent = 1;
        chosen = Bx_Util::GetCompareLabel(kwdLabel());
        break;
    }
    hook(0);
    return result;
}
