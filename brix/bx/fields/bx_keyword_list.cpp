/*
 * Holds a set of child fields keyed by keyword, asks the user for one and then runs the chosen
 * child's own input. The add methods fill the list and may also hand out the default, direct and
 * backup roles, which remove and replace later move or clear. Until a value has been set, value()
 * derives the current child from the default label or the bound variable, so reading it can move
 * mpValue. commandLinePrompt starts from that child to build the prompt text, loops until it has a
 * usable answer, and then goes through find, setValue and promptValueChild. Lookups compare labels
 * in their compare form on both sides.
 */
#include "bx_keyword_list.h"

#include "bx_field_helpers.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_integer_field.h"
#include "bx_message.h"
#include "bx_percentage_field.h"
#include "bx_real_field.h"
#include "bx_system_variable.h"
#include "bx_util.h"

#include "kds.h"
#include "xmf.h"

using bxfield::hasService;
using bxfield::userText;

BX_DEFINE_CLASSDESC(Bx_ListEx, InputField);

namespace {

// Sorting key for add: upper-casing the English keyword makes the order independent of letter
// case.
Bx_Str upperEnglish(const Bx_Str& kwdLabel) {
    Bx_Str e = Bx_Util::GetEnglishKeyWordLabel(kwdLabel);
    e.toUpper();
    return e;
}

} // namespace

// --- Construction ----------------------------------------------------------------------------

Bx_ListEx::Bx_ListEx(const Bx_Str& prompt, const Bx_Str& label)
    : InputField(prompt, label, Bx_Str()) {}

Bx_ListEx::Bx_ListEx(const Bx_Str& prompt, const Bx_Str& label, const Bx_Str& defaultLabel,
                     const Bx_Str& page)
    : InputField(prompt, label, page), mDefaultLabel(defaultLabel) {}

// The variable is read once here. Later changes to it are not followed unless this text was null,
// in which case value() reads the variable again.
Bx_ListEx::Bx_ListEx(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable,
                     const Bx_Str& page)
    : InputField(prompt, label, variable, page) {
    variable.getText(mDefaultLabel);
}

Bx_ListEx::~Bx_ListEx() = default;

// --- Children --------------------------------------------------------------------------------

int Bx_ListEx::add(InputField& child, const Bx_Str& kwdLabel) {
    // The label is set before the duplicate check because the sort key is taken from it, so a
    // child that add turns down still carries the new label.
    if (!kwdLabel.isNull())
        child.setKwdLabel(kwdLabel);
    const Bx_Str n = upperEnglish(child.kwdLabel());

    int result = 1;
    // The walk stops at the first child whose key is not smaller. With ARC and LINE in the list,
    // adding CIRCLE passes ARC (at becomes 1) and stops at LINE, so position is 1 and CIRCLE goes
    // between them. Adding TEXT passes both, position stays -1 and TEXT is appended.
    int position = -1; // where the walk stopped; -1 past the last child
    int at = 0;
    InputField_PBx_GdlistNonvirtualIterator it(mChildren);
    while (InputField_P* cell = ++it) {
        InputField* existing = *cell;
        if (sameKwdLabelAbbrev(child, *existing))
            bxAssertFunction(const_cast<char*>(__FILE__), __LINE__,
                             const_cast<char*>("! sameKwdLabelAbbrev(field, **tmp_field)"));
        const Bx_Str e = upperEnglish(existing->kwdLabel());
        if (e.compareTo(n) < 0) {
            ++at;
            continue;
        }
        // Equal keys turn the child away: the walk ends with result 0 and the list, the value and
        // the child's command stay as they were.
        if (e == n) {
            BX_ASSERT(e != n);
            result = 0;
        }
        position = at;
        break;
    }
    if (result != 1)
        return result;

    // With alphabetizing off the child goes to the end, though the walk above still ran and could
    // have rejected it.
    if (position >= 0 && mAlphabetizeKeywords)
        mChildren.insertAt(position, &child);
    else
        mChildren.append(&child);
    // Only a child the list took can be its value.
    if (!mpValue)
        mpValue = &child;
    child.setCommand(command());
    return result;
}

int Bx_ListEx::addDefault(InputField& child, const Bx_Str& kwdLabel) {
    const int result = add(child, kwdLabel);
    // The roles change only after add has accepted the child, so a rejected duplicate leaves the
    // previous value and default in place.
    if (result) {
        mpValue = &child;
        mDefaultLabel = kwdLabel.isNull() ? child.kwdLabel() : kwdLabel;
    }
    return result;
}

int Bx_ListEx::addDirect(InputField& child, const Bx_Str& kwdLabel) {
    const int result = add(child, kwdLabel);
    if (result) {
        mpValue = &child;
        mpDirect = &child;
    }
    return result;
}

int Bx_ListEx::addBackup(InputField& child, const Bx_Str& kwdLabel) {
    if (!mBackupLabel.isNull())
        return 0;
    const int result = addDefault(child, kwdLabel);
    // Stored in compare form, like the "<<" key, because the prompt loop tests the answer against
    // both in the same way. A rejected child leaves this label null, so another backup child can
    // still be added.
    if (result)
        mBackupLabel = Bx_Util::GetCompareLabel(child.kwdLabel());
    return result;
}

int Bx_ListEx::setDefault(const Bx_Str& kwd) {
    if (!find(kwd))
        return 0;
    mDefaultLabel = kwd;
    return 1;
}

int Bx_ListEx::replace(const Bx_Str& oldKwd, InputField& newChild, int direct,
                       const Bx_Str& kwdLabel) {
    InputField* old = find(oldKwd);
    if (!old)
        return 0;
    // Must be taken before the removal, since remove() moves mDefaultLabel to another child when
    // the default one leaves.
    const bool wasDefault = oldKwd == mDefaultLabel;
    if (!remove(*old))
        return 0;
    int result;
    if (direct)
        result = addDirect(newChild, kwdLabel);
    else if (wasDefault)
        result = addDefault(newChild, kwdLabel);
    else
        result = add(newChild, kwdLabel);
    BX_ASSERT(result == 1);
    return result;
}

// Takes the child out first and repairs the roles afterwards, so the lookup for a new value can no
// longer find the child that left.
int Bx_ListEx::remove(InputField& child) {
    bool found = false;
    InputField_PBx_GdlistNonvirtualIterator it(mChildren);
    while (InputField_P* cell = ++it) {
        if (*cell == &child) {
            it.remove();
            found = true;
            break;
        }
    }
    if (!found) {
        BX_ASSERT(found);
        return 0;
    }
    if (mpDirect == &child)
        mpDirect = nullptr;
    // The first remaining child inherits the default. If the list is now empty, the old label
    // stays.
    if (child.kwdLabel() == mDefaultLabel && !mChildren.isEmpty())
        mDefaultLabel = (*mChildren.first())->kwdLabel();
    // setValue has side effects here: on success it marks the value as set and fires valueSetCB.
    // When no child matches, mpValue is cleared so that it does not point at a child outside the
    // list.
    if (mpValue == &child && !setValue(mDefaultLabel))
        mpValue = nullptr;
    return 1;
}

InputField* Bx_ListEx::find(const Bx_Str& text) const {
    const Bx_Str key = Bx_Util::GetCompareLabel(text);
    InputField_PBx_GdlistNonvirtualIterator it(mChildren);
    while (InputField_P* cell = ++it)
        if (Bx_Util::GetCompareLabel((*cell)->kwdLabel()) == key)
            return *cell;
    return nullptr;
}

// --- Value -----------------------------------------------------------------------------------

Bx_Str Bx_ListEx::value() {
    if (!mpValue)
        return Bx_Str();
    Bx_SystemVariable* variable = systemVariable();
    // Once a value has been set this block is skipped and mpValue stands. Before that, the default
    // is looked up again on each call, and the default label takes precedence over the variable's
    // text.
    if ((variable || !mDefaultLabel.isNull()) && !valueIsSet()) {
        Bx_Str t = mDefaultLabel;
        if (t.isNull() && variable)
            variable->getText(t);
        if (mChildren.isEmpty()) {
            BX_ASSERT(!mChildren.isEmpty());
        } else {
            const Bx_Str key = Bx_Util::GetCompareLabel(t);
            InputField_PBx_GdlistNonvirtualIterator it(mChildren);
            while (InputField_P* cell = ++it) {
                // Assigned on each step, not only on a match, so a key that matches no child
                // leaves the last child as the value.
                mpValue = *cell;
                if (Bx_Util::GetCompareLabel(mpValue->label()) == key)
                    break;
            }
        }
    }
    return mpValue->label();
}

int Bx_ListEx::setValue(const Bx_Str& label) {
    const Bx_Str key = Bx_Util::GetCompareLabel(label);
    InputField_PBx_GdlistNonvirtualIterator it(mChildren);
    while (InputField_P* cell = ++it) {
        if (Bx_Util::GetCompareLabel((*cell)->label()) == key) {
            mpValue = *cell;
            // From here on value() stops following the default label and returns this child's
            // label.
            flagValueAsSet();
            valueSetCB();
            return 1;
        }
    }
    return 0;
}

Bx_Str Bx_ListEx::kwdLabelOf(const Bx_Str& label) const {
    return bxfield::kwdLabelOf(command(), mChildren, label);
}

void Bx_ListEx::getKwdLabels(Bx_StrBx_GdlistNonvirtual& labels, int& index) {
    Bx_Str v = value();
    if (!v.isNull())
        v = kwdLabelOf(v);
    bxfield::keywordLabels(mChildren, v, labels, index);
}

// --- Virtual operations ----------------------------------------------------------------------

void Bx_ListEx::setTreeValidity(int valid) {
    // An unchanged state ends the call before the children are visited.
    if (valid == this->valid())
        return;
    InputField::setTreeValidity(valid);
    bxfield::setTreeValidity(mChildren, valid);
}

Bx_Str Bx_ListEx::equation() {
    return bxfield::equationText(kwdLabel(), Bx_Util::GetGeneralDisplayLabel(value()));
}

void Bx_ListEx::print() {}

void Bx_ListEx::setSystemVariable() {
    Bx_SystemVariable* variable = systemVariable();
    if (!variable)
        return;
    // A null value or a null keyword label leaves the variable untouched.
    const Bx_Str v = value();
    if (v.isNull())
        return;
    const Bx_Str kwd = kwdLabelOf(v);
    if (!kwd.isNull())
        variable->setText(kwd);
}

int Bx_ListEx::goingToValueCB() {
    return BX_FIELD_DONE;
}
int Bx_ListEx::returningFromValueCB() {
    return BX_FIELD_DONE;
}
int Bx_ListEx::goingToDirectPromptCB() {
    return BX_FIELD_DONE;
}
int Bx_ListEx::returningFromDirectPromptCB() {
    return BX_FIELD_DONE;
}

int Bx_ListEx::dialogPrompt() {
    const int result = InputField::dialogPrompt();
    if (result == BX_FIELD_CANCELLED)
        return result;
    return promptValueChild();
}

// Shared last step of the dialog and command line paths. goingToValueCB can stop it before the
// child is touched, and returningFromValueCB is consulted only when the child finished with
// BX_FIELD_DONE.
int Bx_ListEx::promptValueChild() {
    if (!mpValue) {
        BX_ASSERT(mpValue);
        if (Bx_Command::interactive())
            return BX_FIELD_DONE;
        Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
        return BX_FIELD_CANCELLED;
    }
    const int going = goingToValueCB();
    if (going != BX_FIELD_DONE)
        return going;
    mpValue->setParent(this);
    // Lets a later ">>" at the list's prompt go straight back into the current child.
    setChildCalled();
    const int result = mpValue->getUserInput(0);
    return result == BX_FIELD_DONE ? returningFromValueCB() : result;
}

// --- The prompt ------------------------------------------------------------------------------

int Bx_ListEx::commandLinePrompt(int fwdAllowed) {
    const Bx_Str p = prompt();
    Bx_Str text;
    if (!p.isNull() && !mAppendPrompt) {
        text = p;
        text += " ";
    }
    // The value arrives as a label but the prompt works with keywords, so it is converted before
    // it is compared or shown.
    Bx_Str v = value();
    if (!v.isNull())
        v = kwdLabelOf(v);
    const bool opposite = mChildren.entries() == 2 && mOppositeValueAsDefault;
    Bx_Str shown = Bx_Util::GetPromptDisplayLabel(v);

    Bx_StrBx_GdlistNonvirtual labels;
    InputField* defaultChild = nullptr;
    {
        InputField_PBx_GdlistNonvirtualIterator it(mChildren);
        while (InputField_P* cell = ++it) {
            InputField* child = *cell;
            labels.append(child->kwdLabel());
            // An obsolete child is not offered, yet its keyword can still be typed.
            if (child->obsolete())
                continue;
            const Bx_Str d = Bx_Util::GetPromptDisplayLabel(child->kwdLabel());
            // The inequality swaps the two children when opposite is on. With Yes and No and the
            // value Yes, Yes gives true != true, so it is listed, and No gives false != true, so
            // it is the default: "Yes/<No>". With opposite off the same list reads "No/<Yes>".
            const bool isDefault = (d == shown) != opposite;
            if (child->isKindOf(Bx_Int::desc()))
                static_cast<Bx_Int*>(child)->setIsDefaultField(isDefault ? 1 : 0);
            else if (child->isKindOf(Bx_Real::desc()))
                static_cast<Bx_Real*>(child)->setIsDefaultField(isDefault ? 1 : 0);
            if (isDefault) {
                defaultChild = child;
            } else {
                text += d;
                text += "/";
            }
        }
    }
    if (opposite && defaultChild) {
        // An empty answer selects v, so v has to follow the default that is displayed.
        v = defaultChild->kwdLabel();
        shown = Bx_Util::GetPromptDisplayLabel(v);
    }

    Bx_Str keywords;
    commandKeywords(&keywords, labels);

    // The direct child adds its own default and ": " to the text it is handed.
    const bool directDefault = mpDirect && defaultChild == mpDirect;
    if (mBracketDefault) {
        Bx_Str bracketed("<");
        bracketed += shown;
        bracketed += ">";
        shown = bracketed;
    }
    if (!directDefault && !mAppendPrompt)
        shown += ": ";
    // For a prompt text "Close" this gives "Close No/<Yes>: ", or "No/<Yes> Close: " when the
    // prompt is appended. Without the keyword display, the text built so far is replaced by the
    // prompt alone.
    if (mSkipList == BX_SHOW_KEYWORDS) {
        text += shown;
        if (mAppendPrompt) {
            text += " ";
            text += p;
            text += directDefault ? " " : ": ";
        }
    } else {
        text = p;
        text += ": ";
    }

    const Bx_Command* cmd = command();
    const Bx_Str backKey = Bx_Util::GetCompareLabel("<<");
    const Bx_Str forwardKey = Bx_Util::GetCompareLabel(">>");
    const Bx_Str advancedKey = Bx_Util::GetCompareLabel("??");
    const bool bidir = hasService(cmd, BX_BIDIR_CLI);
    const bool advanced = hasService(cmd, BX_ADV_OPTIONS);

    // Paired with hook(0) after the loop. The loop is left only through break, so the second call
    // is reached on each way out; a return inside the loop would skip it.
    hook(1);
    int result = BX_FIELD_DONE;
    bool haveChosen = false;
    Bx_Str chosen;
    for (;;) {
        Bx_Str answer;
        updateSidebar();
        bool askKeyword = true;
        if (mpDirect && mpDirect == defaultChild) {
            result = goingToDirectPromptCB();
            if (result != BX_FIELD_CANCELLED) {
                // Direct mode covers just this one call and is reset right after it, before the
                // result is examined.
                mpDirect->setDirectMode(DIRECT_ONCE);
                mpDirect->setParent(this);
                result = mpDirect->keyWordPrompt(keywords, text, answer);
                mpDirect->setDirectMode(NOT_DIRECT);
                if (result != BX_FIELD_CANCELLED && returningFromDirectPromptCB() == 0)
                    result = BX_FIELD_CANCELLED;
            }
            if (result == BX_FIELD_CANCELLED)
                break;
            // Leaves with haveChosen false, so the selection after the loop is skipped and the
            // list's value does not change.
            if (result == BX_DIRECT_ANSWERED) {
                result = BX_FIELD_DONE;
                break;
            }
            if (result == BX_DIRECT_KEYWORD) {
                result = BX_FIELD_DONE;
                askKeyword = false;
            } else if (result == BX_DIRECT_DROP) {
                // The child gives up its role for good; a plain keyword prompt follows.
                result = BX_FIELD_DONE;
                // With no direct child, later passes skip this branch and also the check for
                // unknown answers below.
                mpDirect = nullptr;
            } else {
                askKeyword = false;
            }
        }
        if (askKeyword) {
            char typed[QO_MAX_ANSWER + 1] = "";
            // The keywords are handed over again on each pass, right before the call that reads
            // the answer.
            qo_initget(0, keywords.data());
            const int rc = qo_getkword(text.data(), typed);
            if (bxfield::cancelOrError(rc)) {
                result = BX_FIELD_CANCELLED;
                break;
            }
            answer = userText(typed);
        }

        // Tested before the keyword lookup, so the backup child's keyword goes back instead of
        // selecting that child.
        if ((bidir && answer == backKey) || (!mBackupLabel.isNull() && answer == mBackupLabel)) {
            if (bxfield::endsAfterBackup(backup(), result))
                break;
            continue;
        }
        if (bidir && answer == forwardKey) {
            if (fwdAllowed) {
                result = BX_FIELD_FORWARD;
                break;
            }
            // Forward is not allowed here, but a child that has already run can be entered again
            // without choosing its keyword anew. Otherwise a message is shown and the prompt
            // repeats.
            if (childCalled()) {
                result = mpValue ? mpValue->getUserInput(0) : BX_FIELD_DONE;
                break;
            }
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 87, nullptr)));
            continue;
        }
        if (answer.isNull()) {
            // Enter accepts the default only when the prompt displayed it; with the prompt text
            // alone, an empty answer cancels.
            if (mSkipList == BX_SHOW_KEYWORDS) {
                chosen = Bx_Util::GetCompareLabel(v);
                haveChosen = true;
            } else {
                result = BX_FIELD_CANCELLED;
            }
            break;
        }
        if (advanced && answer == advancedKey) {
            result = advancedUserInputPrompt();
            if (result == BX_FIELD_CANCELLED)
                break;
            continue;
        }
        // While the direct child is an integer or percentage field, text that names no child
        // brings a message and a new prompt instead of reaching the error path after the loop.
        if (mpDirect &&
            (mpDirect->isKindOf(Bx_Int::desc()) || mpDirect->isKindOf(Bx_Percentage::desc())) &&
            !find(answer)) {
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 3, nullptr)));
            continue;
        }
        chosen = answer;
        haveChosen = true;
        break;
    }
    hook(0);

    if (result != BX_FIELD_CANCELLED && haveChosen) {
        InputField* child = find(chosen);
        // The answer is a keyword while setValue searches by label, hence the step through find.
        // setValue fires valueSetCB first, then valueSetByUserCB follows, and only then does the
        // child prompt.
        if (child && setValue(child->label()) == 1) {
            valueSetByUserCB();
            result = promptValueChild();
        } else if (Bx_Command::interactive()) {
            BX_ASSERT_FAIL();
        } else {
            Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
            result = BX_FIELD_CANCELLED;
        }
    }
    return result;
}
