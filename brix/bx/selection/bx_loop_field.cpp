/*
 * Runs a prompt that offers member fields as keywords and repeats until the exit member is chosen,
 * a direct answer ends it, or the user cancels or moves on. Members are listed by pointer and not
 * owned, except for the exit member the loop makes for itself. The default, direct, current and
 * exit pointers refer to members, so adding, replacing, removing and copying must keep them in
 * step with the list. The loop needs its command before the first member is added, since that
 * addition also brings in the exit member.
 */
#include "bx_loop_field.h"

#include "bx_field_helpers.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_integer_field.h"
#include "bx_message.h"
#include "bx_percentage_field.h"
#include "bx_real_field.h"
#include "bx_selection_set.h"
#include "bx_util.h"

#include "kds.h"
#include "xmf.h"

using bxfield::hasService;
using bxfield::userText;

BX_DEFINE_CLASSDESC(Bx_Loop, InputField);

namespace {

// Sorting and the duplicate check use the upper-case English keyword, so they depend on neither
// the display language nor the case of the label.
Bx_Str upperEnglish(const Bx_Str& kwdLabel) {
    Bx_Str e = Bx_Util::GetEnglishKeyWordLabel(kwdLabel);
    e.toUpper();
    return e;
}

std::unique_ptr<Bx_Member> makeExit(const Bx_Str& label, const Bx_Str& kwdLabel) {
    auto exit = std::make_unique<Bx_Member>(label);
    exit->setKwdLabel(kwdLabel);
    return exit;
}

} // namespace

// --- Construction ----------------------------------------------------------------------------

Bx_Loop::Bx_Loop(const Bx_Str& prompt, const Bx_Str& label) : InputField(prompt, label, Bx_Str()) {
    const Bx_Str exitKwd(xmf_get_message(4, 77, nullptr));
    // The exit member's label has the keyword in front of the loop's label here; the constructor
    // with an exit label puts it behind. Either way the member is not in the list yet:
    // bootstrapExit adds it once there is a command.
    mpOwnedExit = makeExit(exitKwd + label, exitKwd);
    mpExit = mpOwnedExit.get();
}

Bx_Loop::Bx_Loop(const Bx_Str& prompt, const Bx_Str& label, const Bx_Str& exitLabel,
                 const Bx_Str& page)
    : InputField(prompt, label, page) {
    mpOwnedExit = makeExit(label + exitLabel, exitLabel);
    mpExit = mpOwnedExit.get();
}

Bx_Loop::Bx_Loop(const Bx_Loop& other) : InputField(other) {
    // The own exit member must be cloned before copyFrom runs, because copyFrom redirects pointers
    // to the clone.
    if (other.mpOwnedExit)
        mpOwnedExit = std::make_unique<Bx_Member>(*other.mpOwnedExit);
    copyFrom(other);
}

Bx_Loop& Bx_Loop::operator=(const Bx_Loop& other) {
    if (this == &other)
        return *this;
    InputField::operator=(other);
    // The own exit member object stays (its command may still list it) and takes the source's
    // exit member's state.
    if (!other.mpOwnedExit)
        mpOwnedExit.reset();
    else if (mpOwnedExit)
        *mpOwnedExit = *other.mpOwnedExit;
    else
        mpOwnedExit = std::make_unique<Bx_Member>(*other.mpOwnedExit);
    copyFrom(other);
    return *this;
}

void Bx_Loop::copyFrom(const Bx_Loop& other) {
    const InputField* theirs = other.mpOwnedExit.get();
    // Translates a pointer from the source loop: its own exit member becomes this loop's, while
    // null and other members pass through unchanged, so both loops share those members.
    auto mine = [&](InputField* p) -> InputField* {
        return p && p == theirs ? mpOwnedExit.get() : p;
    };
    mpDefault = mine(other.mpDefault);
    mpDirect = mine(other.mpDirect);
    mpCurrent = mine(other.mpCurrent);
    mpExit = mine(other.mpExit);
    mDirectFlag = other.mDirectFlag;
    mMembers = other.mMembers;
    // The copied list still names the source's exit member. Each cell is rewritten in place, or
    // this loop would refer to an object that is destroyed with the source.
    InputField_PBx_GdlistNonvirtualIterator it(mMembers);
    while (InputField_P* cell = ++it)
        *cell = mine(*cell);
    mDynamicDefault = other.mDynamicDefault;
    mAppendPrompt = other.mAppendPrompt;
    mDisplayStatus = other.mDisplayStatus;
    mAlphabetizeKeywords = other.mAlphabetizeKeywords;
}

Bx_Loop::~Bx_Loop() = default;

// --- Members ---------------------------------------------------------------------------------

int Bx_Loop::bootstrapExit() {
    if (!mpExit) {
        BX_ASSERT(mpExit);
        return 0;
    }
    if (mpExit->command())
        return 1;
    // Without a command the exit member could never join it, and every addition would try
    // again.
    if (!command()) {
        BX_ASSERT(command());
        return 0;
    }
    // Setting the command first ends a recursion: addDefault calls add, which calls bootstrapExit
    // again, and that inner call now returns 1 at once. The null keyword label keeps the one the
    // exit member already has.
    mpExit->setCommand(command());
    return addDefault(*mpExit, Bx_Str());
}

int Bx_Loop::add(InputField& member, const Bx_Str& kwdLabel) {
    if (!bootstrapExit())
        return 0;
    // A null keyword label means that the member keeps its own.
    if (!kwdLabel.isNull())
        member.setKwdLabel(kwdLabel);
    const Bx_Str n = upperEnglish(member.kwdLabel());

    // Counts the members that sort before the new one. With A, F and X listed, adding M passes two
    // and stops at X, so position is 2 and M goes in front of X. Adding Z passes all three and
    // leaves -1, which appends.
    int position = -1; // where the walk stopped; -1 past the last member
    int at = 0;
    InputField_PBx_GdlistNonvirtualIterator it(mMembers);
    while (InputField_P* cell = ++it) {
        InputField* existing = *cell;
        // A clash of abbreviations is reported but does not refuse the member; an equal English
        // keyword, tested below, does.
        if (sameKwdLabelAbbrev(member, *existing))
            bxAssertFunction(const_cast<char*>(__FILE__), __LINE__,
                             const_cast<char*>("! sameKwdLabelAbbrev(field, **tmp_field)"));
        const Bx_Str e = upperEnglish(existing->kwdLabel());
        if (e.compareTo(n) < 0) {
            ++at;
            continue;
        }
        if (e == n) {
            BX_ASSERT(e != n);
            return 0;
        }
        position = at;
        break;
    }
    if (position >= 0 && mAlphabetizeKeywords)
        mMembers.insertAt(position, &member);
    else
        mMembers.append(&member);
    member.setCommand(command());
    return 1;
}

int Bx_Loop::addDefault(InputField& member, const Bx_Str& kwdLabel) {
    const int result = add(member, kwdLabel);
    if (result)
        mpDefault = &member;
    return result;
}

int Bx_Loop::addDirect(InputField& member, const Bx_Str& kwdLabel, DirectFlag flag) {
    if (flag == NOT_DIRECT)
        bxAssertFunction(const_cast<char*>(__FILE__), __LINE__,
                         const_cast<char*>("directFlag != NOT_DIRECT"));
    const int result = add(member, kwdLabel);
    // The direct member is made the default as well, because the prompt asks it directly just when
    // it is the default on show. With NOT_DIRECT the call is reported and the member joins as an
    // ordinary one.
    if (result && flag != NOT_DIRECT) {
        mpDefault = &member;
        mpDirect = &member;
        mDirectFlag = flag;
    }
    return result;
}

int Bx_Loop::setDefault(const Bx_Str& kwd) {
    InputField* member = find(kwd);
    if (!member)
        return 0;
    mpDefault = member;
    return 1;
}

int Bx_Loop::replace(const Bx_Str& oldKwd, InputField& newMember, DirectFlag flag,
                     const Bx_Str& kwdLabel) {
    // The exit member has to be in the list before the search, or it could not be found and
    // replaced.
    if (!bootstrapExit())
        return 0;
    InputField* old = find(oldKwd);
    if (!old)
        return 0;
    // Both roles are noted before the removal, since remove moves the default on to the exit
    // member.
    const bool wasDefault = old == mpDefault;
    const bool wasExit = old == mpExit;
    // The direct member of DIRECT_REPEATS hides the exit keyword: the loop could not end.
    if (flag == DIRECT_REPEATS && wasExit) {
        BX_ASSERT_FAIL();
        return 0;
    }
    // The old member leaves first, so that the new one can take over the same keyword without
    // counting as a duplicate.
    if (!remove(*old))
        return 0;
    if (wasExit) {
        mpExit = &newMember;
        // Without a command here, add would have bootstrapExit insert this very member, then meet
        // it in the list as its own duplicate and return 0.
        newMember.setCommand(command());
    }
    int result;
    // A direct role is not inherited from the old member: it has to be asked for through flag. The
    // default role is inherited.
    if (flag == DIRECT_ENDS || flag == DIRECT_REPEATS)
        result = addDirect(newMember, kwdLabel, flag);
    else if (wasDefault)
        result = addDefault(newMember, kwdLabel);
    else
        result = add(newMember, kwdLabel);
    BX_ASSERT(result == 1);
    return result;
}

int Bx_Loop::remove(InputField& member) {
    bool found = false;
    InputField_PBx_GdlistNonvirtualIterator it(mMembers);
    while (InputField_P* cell = ++it) {
        if (*cell == &member) {
            // The cell is gone after this, so the walk ends at once. The member object itself is
            // untouched, as the list does not own it.
            it.remove();
            found = true;
            break;
        }
    }
    if (!found) {
        BX_ASSERT(found);
        return 0;
    }
    if (mpDirect == &member) {
        // A repeating direct member kept its direct mode; outside the loop it prompts itself.
        member.setDirectMode(InputField::NOT_DIRECT);
        mpDirect = nullptr;
    }
    // The default falls back on the exit member, or on nothing when it is the exit member that
    // leaves. mpExit keeps its value; replace sets it anew.
    if (mpDefault == &member)
        mpDefault = &member == mpExit ? nullptr : mpExit;
    if (mpCurrent == &member)
        mpCurrent = nullptr;
    return 1;
}

InputField* Bx_Loop::find(const Bx_Str& text) const {
    // Both sides go through GetCompareLabel, so typed text and stored keywords are compared in the
    // same form. The first match is returned.
    const Bx_Str key = Bx_Util::GetCompareLabel(text);
    InputField_PBx_GdlistNonvirtualIterator it(mMembers);
    while (InputField_P* cell = ++it)
        if (Bx_Util::GetCompareLabel((*cell)->kwdLabel()) == key)
            return *cell;
    return nullptr;
}

// --- Value -----------------------------------------------------------------------------------

Bx_Str Bx_Loop::value() const {
    return mpCurrent ? mpCurrent->label() : Bx_Str();
}

Bx_Str Bx_Loop::defaultValue() const {
    return mpDefault ? mpDefault->label() : Bx_Str();
}

int Bx_Loop::setValue(const Bx_Str& label) {
    return setValueOrDefaultValue(label, 0);
}

int Bx_Loop::setDefaultValue(const Bx_Str& label) {
    return setValueOrDefaultValue(label, 1);
}

// Works on labels, whereas find works on keywords. When nothing matches, the value stays as it was
// and neither the flag nor the callback is touched.
int Bx_Loop::setValueOrDefaultValue(const Bx_Str& label, int isDefault) {
    InputField* m = nullptr;
    const Bx_Str key = Bx_Util::GetCompareLabel(label);
    InputField_PBx_GdlistNonvirtualIterator it(mMembers);
    while (InputField_P* cell = ++it) {
        if (Bx_Util::GetCompareLabel((*cell)->label()) == key) {
            m = *cell;
            break;
        }
    }
    // Lets the exit member be named by its keyword alone: in a loop labelled Edge, Done matches an
    // exit member labelled EdgeDone.
    if (!m && mpExit && mpExit->label() == this->label() + label)
        m = mpExit;
    if (!m)
        return 0;
    (isDefault ? mpDefault : mpCurrent) = m;
    flagValueAsSet();
    valueSetCB();
    return 1;
}

Bx_Str Bx_Loop::kwdLabelOf(const Bx_Str& label) const {
    return bxfield::kwdLabelOf(command(), mMembers, label);
}

void Bx_Loop::getKwdLabels(Bx_StrBx_GdlistNonvirtual& labels, int& index) {
    // The default is held as a label, while the list being built shows keywords, so it is
    // translated first.
    Bx_Str v = defaultValue();
    if (!v.isNull())
        v = kwdLabelOf(v);
    bxfield::keywordLabels(mMembers, v, labels, index);
}

// --- Virtual operations ----------------------------------------------------------------------

void Bx_Loop::setTreeValidity(int valid) {
    // An unchanged state ends the call here, which spares the walk through the members.
    if (valid == this->valid())
        return;
    InputField::setTreeValidity(valid);
    bxfield::setTreeValidity(mMembers, valid);
}

Bx_Str Bx_Loop::equation() {
    return bxfield::equationText(kwdLabel(), Bx_Util::GetGeneralDisplayLabel(value()));
}

void Bx_Loop::print() {}

// These four are the default hooks around a prompt. In commandLinePrompt a result other than
// BX_FIELD_DONE from goingToValueCB skips the member's own prompt, and a 0 from
// returningFromDirectPromptCB counts as a cancel.
int Bx_Loop::goingToValueCB() {
    return BX_FIELD_DONE;
}
int Bx_Loop::returningFromValueCB() {
    return BX_FIELD_DONE;
}
int Bx_Loop::goingToDirectPromptCB() {
    return BX_FIELD_DONE;
}
int Bx_Loop::returningFromDirectPromptCB() {
    return BX_FIELD_DONE;
}

int Bx_Loop::displayStatus() const {
    if (!mDisplayStatus)
        return 0;
    resbuf rb{};
    // With command echo off and no interactive user, the status line is left out.
    if (kds_getvar("CMDECHO", &rb) == KV_NORM && rb.restype == KV_T_SHORT && rb.resval.rint == 0 &&
        !Bx_Command::interactive())
        return 0;
    // A selection set asked directly can take objects that are already selected; a non-zero part
    // in the implied set's name means there are some, and no status is shown then.
    if (mpDirect && mpDirect->isKindOf(Bx_SelectionSet::desc())) {
        long implied[2] = {0, 0};
        qo_get_implied(implied);
        if (implied[0] || implied[1])
            return 0;
    }
    return 1;
}

// --- The prompt ------------------------------------------------------------------------------

int Bx_Loop::commandLinePrompt(int fwdAllowed) {
    const Bx_Command* cmd = command();
    // These marks have a special meaning just when the command offers the matching service.
    // Otherwise the same text is looked up like an ordinary keyword.
    const Bx_Str backKey = Bx_Util::GetCompareLabel("<<");
    const Bx_Str forwardKey = Bx_Util::GetCompareLabel(">>");
    const Bx_Str advancedKey = Bx_Util::GetCompareLabel("??");
    const bool bidir = hasService(cmd, BX_BIDIR_CLI);
    const bool advanced = hasService(cmd, BX_ADV_OPTIONS);

    // Paired with hook(0) after the loop. The exits inside the loop use break for this reason; a
    // return there would leave the hook on.
    hook(1);
    int r = BX_FIELD_DONE;
    Bx_Str lastStatus;
    bool was5 = false; // what the last direct prompt of this call gave
    bool was6 = false;
    for (;;) {
        // The default shown: the member chosen last with a dynamic default, else the default.
        Bx_Str v;
        if (mDynamicDefault == DYNAMIC_DEFAULT)
            v = value();
        if (v.isNull())
            v = defaultValue();
        if (!v.isNull())
            v = kwdLabelOf(v);
        const Bx_Str shown = Bx_Util::GetPromptDisplayLabel(v);
        Bx_Str answer;

        const Bx_Str p = prompt();
        // With prompt Pick, members Alpha, Beta and Exit, and Exit as the default, the text
        // becomes "Pick Alpha/Beta/<Exit>: ". With mAppendPrompt set it becomes "Alpha/Beta/<Exit>
        // Pick: ".
        Bx_Str text;
        if (!p.isNull() && !mAppendPrompt) {
            text = p;
            text += " ";
        }
        const int show = displayStatus();

        Bx_Str status;
        Bx_StrBx_GdlistNonvirtual labels;
        InputField* defaultMember = nullptr;
        {
            InputField_PBx_GdlistNonvirtualIterator it(mMembers);
            while (InputField_P* cell = ++it) {
                InputField* member = *cell;
                if (show) {
                    const Bx_Str eq = member->equation();
                    status += eq;
                    if (!eq.isNull())
                        status += ", ";
                }
                // The exit keyword is not offered beside a direct member that repeats.
                if (member == mpExit && mpDirect && mDirectFlag == DIRECT_REPEATS)
                    continue;
                labels.append(member->kwdLabel());
                // An obsolete member is not offered, yet its keyword can still be typed.
                if (member->obsolete())
                    continue;
                const Bx_Str d = Bx_Util::GetPromptDisplayLabel(member->kwdLabel());
                const bool isDefault = d == shown;
                if (member->isKindOf(Bx_Int::desc()))
                    static_cast<Bx_Int*>(member)->setIsDefaultField(isDefault ? 1 : 0);
                else if (member->isKindOf(Bx_Real::desc()))
                    static_cast<Bx_Real*>(member)->setIsDefaultField(isDefault ? 1 : 0);
                if (isDefault) {
                    defaultMember = member;
                } else {
                    text += d;
                    text += "/";
                }
            }
        }

        Bx_Str keywords;
        commandKeywords(&keywords, labels);

        if (show && !status.isNull()) {
            // Equations are gathered as "a, b, ", so the blank has to go before the comma can be
            // stripped, which leaves "(a, b)". The line is printed again just when it differs from
            // the last one.
            status = status.strip(1, ' ').strip(1, ',');
            status = Bx_Str("(") + status + ")";
            if (status != lastStatus) {
                Bx_Msg::message(status);
                lastStatus = status;
            }
        }

        // The direct member adds its own default and ": " to the text it is handed.
        const bool directDefault = mpDirect && defaultMember == mpDirect;
        if (!text.isNull()) {
            text += "<";
            text += shown;
            text += ">";
        } else {
            text += shown;
        }
        if (!directDefault && !mAppendPrompt)
            text += ": ";
        if (mAppendPrompt) {
            text += " ";
            text += p;
            text += directDefault ? " " : ": ";
        }

        updateSidebar();

        // A repeating direct member is asked like a field of its own: LISP arguments that have
        // run out switch LISP input off, as the prompt driver does, so a member that takes its
        // default on a missing argument cannot keep the loop going for ever.
        if (directDefault && mDirectFlag == DIRECT_REPEATS && Bx_Command::kdsLisp() &&
            !qo_current_rb)
            qo_lisp_input = 0;

        bool askKeyword = true;
        if (directDefault) {
            r = goingToDirectPromptCB();
            if (r != BX_FIELD_CANCELLED) {
                // A repeating member gets DIRECT_KEEP when its last prompt ended in a keyword, and
                // DIRECT_ONCE in the other cases.
                mpDirect->setDirectMode(mDirectFlag == DIRECT_REPEATS && was6
                                            ? InputField::DIRECT_KEEP
                                            : InputField::DIRECT_ONCE);
                mpDirect->setParent(this);
                r = mpDirect->keyWordPrompt(keywords, text, answer);
                // A repeating member keeps its mode, so that the driver never prompts it alone.
                if (mDirectFlag != DIRECT_REPEATS)
                    mpDirect->setDirectMode(InputField::NOT_DIRECT);
                if (r != BX_FIELD_CANCELLED && returningFromDirectPromptCB() == 0)
                    r = BX_FIELD_CANCELLED;
            }
            if (r == BX_FIELD_CANCELLED)
                break;
            // An answer ends the loop at once for a member that does not repeat. For a repeating
            // one the pass goes on, and the was5 test further down ends the loop.
            was5 = r == BX_DIRECT_ANSWERED;
            if (was5) {
                r = BX_FIELD_DONE;
                if (mDirectFlag != DIRECT_REPEATS)
                    break;
            }
            was6 = r == BX_DIRECT_KEYWORD;
            if (r == BX_DIRECT_DROP) {
                // The member gives up its role for good, its direct mode too; a plain keyword
                // prompt follows.
                r = BX_FIELD_DONE;
                mpDirect->setDirectMode(InputField::NOT_DIRECT);
                mpDirect = nullptr;
            } else {
                askKeyword = false;
            }
        }
        if (askKeyword) {
            // One extra place for the terminator; the buffer starts empty, so an untouched buffer
            // reads as an empty answer.
            char typed[QO_MAX_ANSWER + 1] = "";
            qo_initget(0, keywords.data());
            const int rc = qo_getkword(text.data(), typed);
            if (bxfield::cancelOrError(rc)) {
                r = BX_FIELD_CANCELLED;
                break;
            }
            answer = userText(typed);
        }

        Bx_Str chosen;
        if (answer.isNull()) {
            // The default here may be the member chosen last, so empty input without a user could
            // choose it again on each pass and never reach the exit.
            if (mDynamicDefault == DYNAMIC_DEFAULT && !Bx_Command::interactive()) {
                r = BX_FIELD_CANCELLED;
                break;
            }
            chosen = Bx_Util::GetCompareLabel(v);
        } else if (bidir && answer == backKey) {
            if (bxfield::endsAfterBackup(backup(), r))
                break;
            continue;
        } else if (bidir && answer == forwardKey) {
            // If the caller allows moving forward, the prompt ends either way; forwardCB decides
            // whether the result says so or r stays as it was.
            if (fwdAllowed) {
                if (forwardCB())
                    r = BX_FIELD_FORWARD;
                break;
            }
            // Forward means the member chosen last again; without one there is nothing.
            if (childCalled() && mpCurrent) {
                if (!forwardCB())
                    break;
                r = mpCurrent->getUserInput(0);
                if (r == BX_FIELD_CANCELLED || !valid())
                    break;
                continue;
            }
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 87, nullptr)));
            continue;
        } else if (advanced && answer == advancedKey) {
            if (advancedUserInputPrompt() == BX_FIELD_CANCELLED) {
                r = BX_FIELD_CANCELLED;
                break;
            }
            continue;
        } else {
            chosen = answer;
        }

        if (InputField* m = find(chosen)) {
            setValue(m->label());
            // setValue takes the first member with this label. The assignment makes sure that the
            // member found by its keyword is the current one, even if labels repeat.
            mpCurrent = m;
            // A repeating direct member has already taken its input in the direct prompt, so it is
            // not run a second time unless it gave BX_DIRECT_ANSWERED.
            const bool prompted = !(m == mpDirect && mDirectFlag == DIRECT_REPEATS && !was5);
            // After a keyword typed at the direct prompt r still holds BX_DIRECT_KEYWORD, so was6
            // is what lets the chosen member run.
            if (prompted && (r == BX_FIELD_DONE || was6)) {
                r = goingToValueCB();
                if (r == BX_FIELD_DONE) {
                    m->setParent(this);
                    setChildCalled();
                    r = m->getUserInput(0);
                    if (r == BX_FIELD_DONE)
                        r = returningFromValueCB();
                }
            }
            if (!valid() || r == BX_FIELD_CANCELLED || was5)
                break;
            // The member's prompt or a callback may have changed the current value, so the keyword
            // is read again for the exit test below.
            if (InputField* field = command() ? command()->find(value()) : nullptr)
                chosen = Bx_Util::GetCompareLabel(field->kwdLabel());
        } else if (!Bx_Command::interactive()) {
            Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
            r = BX_FIELD_CANCELLED;
            break;
        } else if (mpDirect && (mpDirect->isKindOf(Bx_Int::desc()) ||
                                mpDirect->isKindOf(Bx_Percentage::desc()))) {
            // An interactive user gets a message and the next pass asks again. Without one, the
            // branch above cancels, as the same input could not be corrected.
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 3, nullptr)));
        } else {
            BX_ASSERT_FAIL();
        }

        // Tested after the member has run, so the exit member's own prompt and callbacks still
        // take place before the loop ends.
        if (mpExit && chosen == Bx_Util::GetCompareLabel(mpExit->kwdLabel()))
            break;
    }
    hook(0);
    if (mDynamicDefault == FIXED_DEFAULT)
        setValue(Bx_Str());
    // The direct member's own-keyword answer is the loop's business, not its caller's.
    if (r == BX_DIRECT_KEYWORD)
        r = BX_FIELD_DONE;
    return r;
}
