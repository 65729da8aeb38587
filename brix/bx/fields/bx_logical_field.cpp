/*
 * Asks a two-way question, stores the answer as 1 or 0 and then prompts the field hung on that
 * answer. Both routes, commandLinePrompt and dialogPrompt, lead into promptValueChild, which wraps
 * the child's prompt in a going-to and a returning-from callback and lets a result other than
 * BX_FIELD_DONE stop the sequence. The command-line route stores through setValue first, so the
 * value is marked as set and valueSetCB has run before a branch starts. Without a command the
 * command-line route cancels before it asks.
 */
#include "bx_logical_field.h"

#include "bx_field_helpers.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_message.h"
#include "bx_system_variable.h"
#include "bx_util.h"

#include "kds.h"
#include "xmf.h"

using bxfield::matches;
using bxfield::userText;

BX_DEFINE_CLASSDESC(Bx_Logical, InputField);

namespace {

void refused() {
    Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
}

} // namespace

// --- Construction ----------------------------------------------------------------------------

Bx_Logical::Bx_Logical(const Bx_Str& prompt, const Bx_Str& label, LogicalType type,
                       int defaultValue, const Bx_Str& page)
    : InputField(prompt, label, page), mValue(defaultValue), mLogicalType(type) {
    // A default of 3 asserts and leaves mValue at 0. The field isn't marked as set by this, so
    // valueIsSet stays false.
    if (defaultValue != 0 && defaultValue != 1) {
        BX_ASSERT(defaultValue == 0 || defaultValue == 1);
        mValue = 0;
    }
}

Bx_Logical::Bx_Logical(const Bx_Str& prompt, const Bx_Str& label, LogicalType type,
                       Bx_SystemVariable& variable, const Bx_Str& page)
    : InputField(prompt, label, variable, page), mLogicalType(type) {}

Bx_Logical::~Bx_Logical() = default;

// --- Value and labels ------------------------------------------------------------------------

Bx_Str Bx_Logical::trueLabel() const {
    // A type outside the enum, such as a cast 5, matches no case and ends at the empty string
    // below. Callers must cope with an empty label.
    switch (mLogicalType) {
    case BX_YES_NO:
        return Bx_Str(xmf_get_message(4, 80, nullptr));
    case BX_TRUE_FALSE:
        return Bx_Str(xmf_get_message(4, 82, nullptr));
    case BX_YES_NO_ALT:
        return Bx_Str(xmf_get_message(4, 78, nullptr));
    }
    return Bx_Str();
}

Bx_Str Bx_Logical::falseLabel() const {
    switch (mLogicalType) {
    case BX_YES_NO:
        return Bx_Str(xmf_get_message(4, 81, nullptr));
    case BX_TRUE_FALSE:
        return Bx_Str(xmf_get_message(4, 83, nullptr));
    case BX_YES_NO_ALT:
        return Bx_Str(xmf_get_message(4, 79, nullptr));
    }
    return Bx_Str();
}

int Bx_Logical::value() {
    // While no value is set, a bound field refreshes mValue here, so two calls can give different
    // results. Code that needs one consistent value has to keep it, as commandLinePrompt does with
    // v.
    bxfield::readBound(systemVariable(), valueIsSet(), mValue);
    return mValue;
}

int Bx_Logical::setValue(int v) {
    if (v != 0 && v != 1)
        return 0;
    mValue = v;
    // The flag goes up before the callback, so an override of valueSetCB already finds the new
    // value in place and marked as set.
    flagValueAsSet();
    valueSetCB();
    return 1;
}

Bx_Str Bx_Logical::valueStr() {
    return value() ? trueLabel() : falseLabel();
}

void Bx_Logical::setNegative(InputField& field) {
    mpNegative = &field;
    field.setCommand(command());
}

void Bx_Logical::setPositive(InputField& field) {
    mpPositive = &field;
    field.setCommand(command());
}

Bx_Str Bx_Logical::equation() {
    return bxfield::equationText(kwdLabel(), Bx_Util::GetGeneralDisplayLabel(valueStr()));
}

void Bx_Logical::print() {}

void Bx_Logical::setSystemVariable() {
    if (Bx_SystemVariable* variable = systemVariable())
        variable->setShort(value());
}

// --- Branches --------------------------------------------------------------------------------

int Bx_Logical::goingToNegativeCB() {
    return BX_FIELD_DONE;
}
int Bx_Logical::returningFromNegativeCB() {
    return BX_FIELD_DONE;
}
int Bx_Logical::goingToPositiveCB() {
    return BX_FIELD_DONE;
}
int Bx_Logical::returningFromPositiveCB() {
    return BX_FIELD_DONE;
}

int Bx_Logical::promptValueChild() {
    if (value() == 1) {
        int r = goingToPositiveCB();
        if (r != BX_FIELD_DONE)
            return r;
        // Without a child r is still BX_FIELD_DONE, so the returning-from callback follows the
        // going-to callback directly.
        if (mpPositive) {
            // The parent is linked before the prompt, because the user can type "<<" in the child
            // and come back to this field.
            mpPositive->setParent(this);
            r = mpPositive->getUserInput(0);
        }
        return r == BX_FIELD_DONE ? returningFromPositiveCB() : r;
    }
    int r = goingToNegativeCB();
    if (r != BX_FIELD_DONE)
        return r;
    if (mpNegative) {
        mpNegative->setParent(this);
        setChildCalled();
        r = mpNegative->getUserInput(0);
    }
    return r == BX_FIELD_DONE ? returningFromNegativeCB() : r;
}

int Bx_Logical::dialogPrompt() {
    const int r = InputField::dialogPrompt();
    // Any result but a cancel runs the branch, and the branch's result then replaces r.
    if (r == BX_FIELD_CANCELLED)
        return r;
    return promptValueChild();
}

// --- The command-line prompt -----------------------------------------------------------------

int Bx_Logical::commandLinePrompt(int fwdAllowed) {
    if (!command()) {
        BX_ASSERT(command());
        return BX_FIELD_CANCELLED;
    }
    const int v = value();
    const Bx_Str one = trueLabel();
    const Bx_Str zero = falseLabel();
    Bx_Str keywords;
    const bool labelled =
        mLogicalType == BX_YES_NO || mLogicalType == BX_TRUE_FALSE || mLogicalType == BX_YES_NO_ALT;
    // For a type without labels keywords stays null, and the host is then given no keyword list at
    // all.
    if (labelled) {
        Bx_StrBx_GdlistNonvirtual extra;
        extra.append(one);
        extra.append(zero);
        commandKeywords(&keywords, extra);
    }

    // The label in angle brackets is the one Enter takes.
    const Bx_Str pdOne = Bx_Util::GetPromptDisplayLabel(one);
    const Bx_Str pdZero = Bx_Util::GetPromptDisplayLabel(zero);
    // With v = 1 and the opposite flag off, Enter takes 1 and the label of 1 stands in the
    // brackets; with the flag on, Enter takes 0 and the labels swap. A bound value of 2 shows the
    // label of 1 but passes 2 on as enterValue, which setValue refuses.
    const bool enterTakesOne = v ? !mOppositeValueAsDefault : mOppositeValueAsDefault != 0;
    const int enterValue =
        v ? (mOppositeValueAsDefault ? 0 : v) : (mOppositeValueAsDefault ? 1 : 0);
    Bx_Str ask = prompt();
    ask += " ";
    ask += enterTakesOne ? pdZero : pdOne;
    ask += "/<";
    ask += enterTakesOne ? pdOne : pdZero;
    ask += ">: ";

    const Bx_Str backKey = Bx_Util::GetCompareLabel("<<");
    const Bx_Str forwardKey = Bx_Util::GetCompareLabel(">>");
    const Bx_Str advancedKey = Bx_Util::GetCompareLabel("??");
    const Bx_Str oneKey = Bx_Util::GetCompareLabel(one);
    const Bx_Str zeroKey = Bx_Util::GetCompareLabel(zero);

    int result = BX_FIELD_DONE;
    bool store = false;
    int chosen = 0;
    // Each way out of the loop is a break, not a return, so hook(0) is reached whatever the
    // outcome. Keep it so when adding a case.
    hook(1);
    for (;;) {
        // The host's keyword request writes up to QO_MAX_ANSWER bytes.
        char typed[QO_MAX_ANSWER + 1] = "";
        updateSidebar();
        // The keyword list is handed over on each pass, directly before the request it belongs to.
        qo_initget(0, keywords.isNull() ? nullptr : keywords.data());
        const int rc = qo_getkword(ask.data(), typed);
        if (bxfield::cancelOrError(rc)) {
            result = BX_FIELD_CANCELLED;
            break;
        }
        if (rc == KV_NONE) {
            chosen = enterValue;
            store = true;
            break;
        }
        if (rc != KV_NORM && rc != KV_KWORD) {
            if (bxfield::askAgainAfter(rc))
                continue;
            result = BX_FIELD_CANCELLED;
            break;
        }
        const Bx_Str answer = userText(typed);
        if (matches(answer, backKey)) {
            if (bxfield::endsAfterBackup(backup(), result))
                break;
            continue;
        }
        if (matches(answer, forwardKey)) {
            // Going forward leaves store false, so the current value stays as it is and no
            // callback of this field runs.
            if (fwdAllowed) {
                result = BX_FIELD_FORWARD;
                break;
            }
            if (childCalled()) {
                InputField* child = mValue == 1 ? mpPositive : mpNegative;
                result = child ? child->getUserInput(0) : BX_FIELD_DONE;
                break;
            }
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 87, nullptr)));
            continue;
        }
        if (matches(answer, advancedKey)) {
            result = command()->getAdvancedUserInput();
            if (result == BX_FIELD_CANCELLED)
                break;
            continue;
        }
        if (matches(answer, oneKey)) {
            chosen = 1;
            store = true;
            break;
        }
        if (matches(answer, zeroKey)) {
            chosen = 0;
            store = true;
            break;
        }
        // Reached when the host accepts a text that matches none of the keys. An interactive user
        // is asked again; otherwise the prompt ends, since a scripted call has nobody to ask.
        if (Bx_Command::interactive()) {
            BX_ASSERT_FAIL();
            continue;
        }
        refused();
        result = BX_FIELD_CANCELLED;
        break;
    }
    hook(0);

    // Storing waits until after hook(0), so the child's own prompt runs outside this field's hook
    // pair.
    if (result != BX_FIELD_CANCELLED && store) {
        // The order is valueSetCB inside setValue, then valueSetByUserCB, then the branch. A
        // cancel in the branch changes the result but doesn't take the stored value back.
        if (setValue(chosen)) {
            valueSetByUserCB();
            result = promptValueChild();
        } else if (Bx_Command::interactive()) {
            // A default from a variable that holds neither 0 nor 1.
            BX_ASSERT(chosen == 0 || chosen == 1);
        } else {
            refused();
            result = BX_FIELD_CANCELLED;
        }
    }
    return result;
}
