#include "bx_real_field.h"

#include "bx_field_helpers.h"

#include "bx_angle_field.h"
#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_message.h"
#include "bx_percentage_field.h"
#include "bx_system_variable.h"
#include "bx_util.h"

#include "kds.h"
#include "xmf.h"

#include <cstdio>

using bxfield::matches;
using bxfield::userText;

BX_DEFINE_CLASSDESC(Bx_Real, InputField);

namespace {

// "%lf", as the texts of the limit keywords and of a default taken without asking.
Bx_Str fixedText(double v) {
    return Bx_Str("%lf", v);
}

// A number typed at an owner's prompt for an angle, read in the drawing's angle units as the
// angle's own prompt reads typed text.
int typedAngle(double typed, double* radians) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", typed);
    return Bx_Util::ConvertStringToRadians(text, radians);
}

} // namespace

// --- Construction ----------------------------------------------------------------------------

Bx_Real::Bx_Real(const Bx_Str& prompt, const Bx_Str& label, double minVal, double maxVal,
                 double defaultValue, ZeroFlag zero)
    : InputField(prompt, label, Bx_Str()), mMinVal(minVal), mMaxVal(maxVal), mValue(defaultValue),
      mZeroFlag(zero), mDefault(defaultValue) {
    if (maxVal < minVal) {
        BX_ASSERT(maxVal >= minVal);
        mMaxVal = mMinVal;
    }
    if (mValue < mMinVal) {
        BX_ASSERT(mValue >= mMinVal);
        mValue = mMinVal;
    }
    if (mValue > mMaxVal && mValue != BX_REAL_UNSET) {
        BX_ASSERT(mValue <= mMaxVal || mValue == BX_REAL_UNSET);
        mValue = mMaxVal;
    }
}

Bx_Real::Bx_Real(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable,
                 ZeroFlag zero)
    : InputField(prompt, label, variable, Bx_Str()), mZeroFlag(zero) {
    mDefault = value();
    double bound = 0.0;
    if (variable.getMinReal(bound))
        mMinVal = bound;
    if (variable.getMaxReal(bound))
        mMaxVal = bound;
}

Bx_Real::~Bx_Real() = default;

// --- Bounds and value ------------------------------------------------------------------------

int Bx_Real::setMinVal(double v) {
    if (v <= -BX_REAL_NO_LIMIT)
        v = -BX_REAL_NO_LIMIT;
    mMinVal = v;
    if (mMaxVal >= v)
        return 1;
    mMaxVal = v;
    return 2;
}

int Bx_Real::setMaxVal(double v) {
    if (v >= BX_REAL_NO_LIMIT)
        v = BX_REAL_NO_LIMIT;
    mMaxVal = v;
    if (!(mMinVal > v))
        return 1;
    mMinVal = v;
    return 2;
}

int Bx_Real::setDefault(double v) {
    if (!(mMinVal <= v && v <= mMaxVal))
        return 1;
    mValue = mDefault = v;
    return 2;
}

double Bx_Real::value() {
    bxfield::readBound(systemVariable(), valueIsSet(), mValue);
    return mValue;
}

int Bx_Real::setValue(double v) {
    if (!inRange(v))
        return 0;
    mValue = v;
    flagValueAsSet();
    valueSetCB();
    return 1;
}

int Bx_Real::inBand(double v) const {
    return -BX_REAL_ZERO_BAND < v && v < BX_REAL_ZERO_BAND ? 1 : 0;
}

int Bx_Real::inRange(double v) const {
    const bool within = (mMinVal <= v && v <= mMaxVal) || v == BX_REAL_UNSET;
    if (!within)
        return 0;
    return inBand(v) && mZeroFlag != BX_ZERO_ALLOWED ? 0 : 1;
}

int Bx_Real::inRange(double v, Bx_Str& reason) const {
    if (inRange(v))
        return 1;
    reason = rangeReason(v);
    return 0;
}

Bx_Str Bx_Real::rangeReason(double v) const {
    const bool within = (mMinVal <= v && v <= mMaxVal) || v == BX_REAL_UNSET;
    if (within)
        return Bx_Str(xmf_get_message(4, 181, nullptr));
    const Bx_Str minText = numberText(mMinVal, -1);
    const Bx_Str maxText = numberText(mMaxVal, -1);
    Bx_Str reason;
    if (mMinVal <= -BX_REAL_NO_LIMIT || mMaxVal >= BX_REAL_NO_LIMIT) {
        if (v < mMinVal) {
            reason = Bx_Str(xmf_get_message(4, 158, nullptr));
            reason += minText;
        } else {
            reason = Bx_Str(xmf_get_message(4, 154, nullptr));
            reason += maxText;
        }
        return reason;
    }
    reason = Bx_Str(xmf_get_message(4, 142, nullptr));
    reason += minText;
    reason += Bx_Str(xmf_get_message(4, 143, nullptr));
    reason += maxText;
    reason += ".";
    return reason;
}

int Bx_Real::verifyCB(const Bx_Str&, double&, int&) {
    return 1;
}

int Bx_Real::realValuePrompt(const Bx_Str& prompt, double& value) {
    return qo_getreal(prompt.data(), &value);
}

Bx_Str Bx_Real::equation() {
    return bxfield::equationText(kwdLabel(), haveArbitraryInput() ? arbitraryInputString()
                                                                  : numberText(value(), -1));
}

void Bx_Real::reset() {
    mValue = mDefault;
}

void Bx_Real::print() {}

void Bx_Real::setSystemVariable() {
    Bx_SystemVariable* variable = systemVariable();
    if (variable && value() != BX_REAL_UNSET)
        variable->setReal(value());
}

// --- What the prompts share ------------------------------------------------------------------

int Bx_Real::isAngleField() const {
    return isKindOf(Bx_Angle::desc());
}

int Bx_Real::isPercentageField() const {
    return isKindOf(Bx_Percentage::desc());
}

Bx_Str Bx_Real::numberText(double v, int precision) const {
    // The utility cuts every number text to its own size.
    char text[Bx_Util::kNumberTextSize] = "";
    Bx_Util::convertDoubleToString(v, text, isAngleField(), isPercentageField(), precision);
    return userText(text);
}

Bx_Real::Default Bx_Real::promptDefault() {
    Default d;
    double v = value();
    if (v == BX_REAL_UNSET) {
        d.text = Bx_Str(xmf_get_message(4, 182, nullptr));
    } else if (haveArbitraryInput()) {
        d.text = arbitraryInputString();
        d.arbitrary = true;
    } else if (v <= -BX_REAL_NO_LIMIT || v >= BX_REAL_NO_LIMIT) {
        v = v <= -BX_REAL_NO_LIMIT ? -BX_REAL_NO_LIMIT : BX_REAL_NO_LIMIT;
        d.shown = false;
    } else {
        d.text = numberText(v, -1);
    }
    d.value = v;
    return d;
}

int Bx_Real::takeAnsweredAtParent() {
    if (!mAnsweredAtParent)
        return 0;
    mAnsweredAtParent = 0;
    return 1;
}

Bx_Str Bx_Real::promptKeywords() const {
    Bx_StrBx_GdlistNonvirtual extra;
    extra.append(Bx_Str(xmf_get_message(4, 75, nullptr)));
    extra.append(Bx_Str(xmf_get_message(4, 76, nullptr)));
    Bx_Str keywords;
    commandKeywords(&keywords, extra);
    return keywords;
}

Bx_Real::Taken Bx_Real::takeAnswer(Answer& a) {
    int accept = 1;
    if (!verifyCB(a.text, a.n, accept))
        return TAKEN_REFUSED;
    if (arbitraryInput())
        setArbitraryInputString(a.arbitrary);
    if (!accept)
        return TAKEN_REFUSED;
    Bx_Str reason;
    if (!inRange(a.n, reason)) {
        return bxfield::askAgainOutOfRange(reason) ? TAKEN_OUT_OF_RANGE : TAKEN_CANCELLED;
    }
    setValue(a.n);
    valueSetByUserCB();
    return TAKEN_STORED;
}

// --- Prompts ---------------------------------------------------------------------------------

int Bx_Real::commandLinePrompt(int fwdAllowed) {
    if (takeAnsweredAtParent())
        return BX_FIELD_DONE;
    int result = BX_FIELD_DONE;
    const Default d = promptDefault();

    Bx_Str ask = prompt();
    if (d.shown) {
        ask += " <";
        ask += d.text;
        ask += ">: ";
    } else {
        ask += ": ";
    }
    if (!haveArbitraryInput())
        BX_ASSERT(inRange(d.value));

    const Bx_Str keywords = promptKeywords();
    const int percentage = isPercentageField();
    const int flags = arbitraryInput() || percentage ? KV_INP_ARB : 0;

    // Navigation only with the command's services; a field without a command has none.
    Bx_Command* cmd = command();
    const bool bidir = cmd && static_cast<int>(cmd->services() & BX_BIDIR_CLI);
    const bool advanced = cmd && static_cast<int>(cmd->services() & BX_ADV_OPTIONS);
    const Bx_Str largestKey = Bx_Util::GetCompareLabel(Bx_Str(xmf_get_message(4, 75, nullptr)));
    const Bx_Str smallestKey = Bx_Util::GetCompareLabel(Bx_Str(xmf_get_message(4, 76, nullptr)));
    const Bx_Str backKey = Bx_Util::GetCompareLabel("<<");
    const Bx_Str forwardKey = Bx_Util::GetCompareLabel(">>");
    const Bx_Str advancedKey = Bx_Util::GetCompareLabel("??");

    hook(1);
    for (;;) {
        Answer a;
        updateSidebar();
        qo_initget(flags, keywords.data());
        double n = 0.0;
        const int rc = realValuePrompt(ask, n);
        a.n = n;
        if (bxfield::cancelOrError(rc)) {
            result = BX_FIELD_CANCELLED;
            break;
        }
        if (rc == KV_NONE) {
            if (d.arbitrary) {
                a.setArbitrary(d.text);
            } else {
                a.n = d.value;
                a.text = numberText(a.n, 9);
            }
        } else if (rc == KV_NORM) {
            a.text = numberText(n, 9);
        } else if (rc == KV_KWORD) {
            char typed[QO_MAX_KWORD + 1] = "";
            qo_getinput(typed);
            Bx_Str keyword = userText(typed);
            if (matches(keyword, largestKey)) {
                a.n = BX_REAL_NO_LIMIT;
                a.text = fixedText(a.n);
            } else if (matches(keyword, smallestKey)) {
                a.n = -BX_REAL_NO_LIMIT;
                a.text = fixedText(a.n);
            } else if (bidir && matches(keyword, backKey)) {
                if (bxfield::endsAfterBackup(backup(), result))
                    break;
                continue;
            } else if (bidir && matches(keyword, forwardKey)) {
                if (bxfield::endsOnForward(fwdAllowed, childCalled(), result))
                    break;
                continue;
            } else if (advanced && matches(keyword, advancedKey)) {
                result = cmd->getAdvancedUserInput();
                if (result == BX_FIELD_CANCELLED)
                    break;
                continue;
            } else if (arbitraryInput()) {
                correctArbitrarySpaces(keyword);
                a.setArbitrary(keyword);
            } else if (percentage) {
                double read = 0.0;
                if (!Bx_Util::convertStringToDouble(keyword, &read, 0, 1)) {
                    Bx_Msg::message(Bx_Str(xmf_get_message(4, 3, nullptr)));
                    continue;
                }
                a.n = read;
            } else if (Bx_Command::interactive()) {
                BX_ASSERT_FAIL();
                continue;
            } else {
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
                result = BX_FIELD_CANCELLED;
                break;
            }
        } else {
            if (bxfield::askAgainAfter(rc))
                continue;
            result = BX_FIELD_CANCELLED;
            break;
        }
        const Taken taken = takeAnswer(a);
        if (taken == TAKEN_REFUSED || taken == TAKEN_OUT_OF_RANGE)
            continue;
        if (taken == TAKEN_CANCELLED)
            result = BX_FIELD_CANCELLED;
        break;
    }
    hook(0);
    return result;
}

int Bx_Real::keyWordPrompt(Bx_Str keywords, Bx_Str ownerPrompt, Bx_Str& chosen) {
    chosen.setToNull();
    Default d;
    if (mIsDefaultField)
        d = promptDefault();
    else
        d.value = value();

    Bx_Str ask = ownerPrompt;
    if (d.shown) {
        ask += "<";
        ask += d.text;
        ask += ">: ";
    } else {
        ask += ": ";
    }
    if (!haveArbitraryInput() && !inRange(d.value)) {
        Bx_Str text = Bx_Str(xmf_get_message(4, 39, nullptr));
        text += label();
        Bx_Msg::warning(text);
    }

    // The owner's list with the largest and smallest keywords in front of each half. A list
    // without "_" serves as both halves.
    const Bx_Str largest = Bx_Str(xmf_get_message(4, 75, nullptr));
    const Bx_Str smallest = Bx_Str(xmf_get_message(4, 76, nullptr));
    const Bx_Str list = bxfield::limitKeywordList(keywords);

    const Bx_Str largestKey = Bx_Util::GetCompareLabel(largest);
    const Bx_Str smallestKey = Bx_Util::GetCompareLabel(smallest);
    const Bx_Str ownKey = Bx_Util::GetCompareLabel(kwdLabel());
    const int percentage = isPercentageField();
    // An angle reads what is typed in the drawing's angle units, which may be text ("10d30'").
    const int angle = isAngleField();
    const int flags = arbitraryInput() || percentage || angle ? KV_INP_ARB : 0;

    int result = BX_FIELD_DONE;
    hook(1);
    for (;;) {
        chosen.setToNull();
        Answer a;
        qo_initget(flags, list.data());
        double n = 0.0;
        const int rc = realValuePrompt(ask, n);
        a.n = n;
        // An angle answer that is no angle in the drawing's units, as the angle's own prompt
        // refuses it: 1 asks again, 0 cancels.
        auto refuseAngle = [&]() {
            if (Bx_Command::interactive()) {
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 3, nullptr)));
                return 1;
            }
            Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
            result = BX_FIELD_CANCELLED;
            return 0;
        };
        if (bxfield::cancelOrError(rc)) {
            result = BX_FIELD_CANCELLED;
            break;
        }
        if (rc == KV_NONE) {
            if (!mIsDefaultField)
                break; // the owner takes its own default
            if (d.arbitrary) {
                a.setArbitrary(d.text);
            } else {
                a.n = d.value;
                a.text = numberText(a.n, 9);
            }
        } else if (rc == KV_NORM) {
            if (angle) {
                double radians = 0.0;
                if (!typedAngle(n, &radians)) {
                    if (refuseAngle())
                        continue;
                    break;
                }
                a.n = radians == BX_REAL_UNSET ? BX_REAL_UNSET + 1.0 : radians;
            }
            a.text = numberText(a.n, 9);
        } else if (rc == KV_KWORD) {
            char typed[QO_MAX_KWORD + 1] = "";
            qo_getinput(typed);
            Bx_Str keyword = userText(typed);
            chosen = keyword;
            double read = 0.0;
            if (matches(keyword, largestKey)) {
                a.n = BX_REAL_NO_LIMIT;
                a.text = fixedText(a.n);
            } else if (matches(keyword, smallestKey)) {
                a.n = -BX_REAL_NO_LIMIT;
                a.text = fixedText(a.n);
            } else if (matches(keyword, ownKey) && !mPromptForValue) {
                a.n = d.value;
                a.text = fixedText(a.n);
            } else if (list.contains(Bx_Str(" ") + chosen + " ")) {
                break; // the owner acts on chosen
            } else if (percentage) {
                if (!Bx_Util::convertStringToDouble(keyword, &read, 0, 1))
                    break; // chosen as typed
                a.n = read;
                a.text = fixedText(a.n);
            } else if (angle && Bx_Util::ConvertStringToRadians(keyword.data(), &read)) {
                a.n = read == BX_REAL_UNSET ? BX_REAL_UNSET + 1.0 : read;
                a.text = numberText(a.n, 9);
            } else if (arbitraryInput()) {
                correctArbitrarySpaces(keyword);
                a.setArbitrary(keyword);
            } else if (angle) {
                if (refuseAngle())
                    continue;
                break;
            } else {
                break; // chosen as typed
            }
        } else {
            if (bxfield::askAgainAfter(rc))
                continue;
            result = BX_FIELD_CANCELLED;
            break;
        }
        const Taken taken = takeAnswer(a);
        if (taken == TAKEN_REFUSED || taken == TAKEN_OUT_OF_RANGE)
            continue;
        if (taken == TAKEN_CANCELLED) {
            result = BX_FIELD_CANCELLED;
            break;
        }
        mAnsweredAtParent = 1;
        chosen = ownKey;
        break;
    }
    hook(0);
    return result;
}
