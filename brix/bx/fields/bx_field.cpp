/*
 * Walks a chain of prompt fields by recursion: getUserInput prompts a field, runs its callbacks
 * and then calls getUserInput of the next field, so a cancel unwinds through every frame. Backing
 * up calls the parent's driver from inside the child's prompt, which nests a second walk in the
 * first; the valid flag tells the outer frames that the inner walk has already finished the chain.
 * Fields that watch host messages share one static table, which they join and leave through hook.
 */
#include "bx_field.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_master_dialog.h"
#include "bx_member.h"
#include "bx_message.h"
#include "bx_util.h"

#include "kds.h"
#include "kved.h"
#include "kvwin32.h"
#include "xmf.h"

#include <cstdlib>
#include <cstring>
#include <string>

BX_DEFINE_ROOT_CLASSDESC(InputField);

KvDbVoidPtrArray InputField::mKorvEventFields(0, 8);

namespace {

// A transparent command runs inside the command (seen by the watch).
int gTransparentCmdActive = 0;
// The character a typed blank becomes; 0 until first needed.
int gSpaceSubstitute = 0;

// Rounds of a direct-mode field whose callbacks keep asking for a new prompt that the driver
// cannot make: past this many the driver gives up with a cancel.
constexpr int kMaxDirectRounds = 100;

// Gives KV_NORM only for a variable of short type, and writes the value only then, so a caller's
// initial value survives a failure. A string result is allocated by the host call and has to be
// freed here.
int readShort(const char* name, int* value) {
    resbuf rb{};
    int rc = kds_getvar(name, &rb);
    if (rc != KV_NORM)
        return rc;
    if (rb.restype != KV_T_SHORT) {
        if (rb.restype == KV_T_STR)
            std::free(rb.resval.rstring);
        return KV_ERROR;
    }
    *value = rb.resval.rint;
    return KV_NORM;
}

// The table holds plain void pointers, so the const is cast away for the search alone. Gives -1
// for a field that is not in it.
int indexOf(const KvDbVoidPtrArray& table, const InputField* field) {
    int index = -1;
    return table.find(const_cast<InputField*>(field), index) ? index : -1;
}

void menuPage(const char* page) {
    Bx_Str command("S=");
    command += page;
    kds_menucmd(command.data());
}

// The abbreviation of a keyword label: after its first ",", else the first run of lead bytes,
// upper-case letters, digits and "-".
std::string abbreviation(const Bx_Str& label) {
    std::string s = label.data();
    size_t comma = s.find(',');
    if (comma != std::string::npos)
        return s.substr(comma + 1);
    // For "eXit" the loop skips e, takes X and stops at i, which gives "X". A label without any
    // such character gives an empty string.
    size_t i = 0;
    while (i < s.size() && !(xmf_isleadbyte(static_cast<unsigned char>(s[i])) ||
                             xmf_isupper(static_cast<unsigned char>(s[i])) ||
                             xmf_isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-'))
        ++i;
    size_t start = i;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // Lead and trail byte are taken together, because a trail byte may have the value of an
        // ordinary letter and must not be judged alone.
        if (xmf_isleadbyte(b) && i + 1 < s.size()) {
            i += 2;
        } else if (xmf_isupper(b) || xmf_isdigit(b) || b == '-') {
            ++i;
        } else {
            break;
        }
    }
    return s.substr(start, i - start);
}

} // namespace

void bxForgetSpaceSubstitute() {
    gSpaceSubstitute = 0;
}

// --- Construction ----------------------------------------------------------------------------

InputField::InputField(const Bx_Str& prompt, const Bx_Str& label, const Bx_Str& page)
    : mPrompt(prompt), mLabel(label), mPage(page) {}

InputField::InputField(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable,
                       const Bx_Str& page)
    : mPrompt(prompt), mLabel(label), mpSysVar(&variable), mPage(page) {}

// The watch table goes by address, so a copy of a hooked field is not in it until its own hook(1).
InputField::InputField(const InputField& other) = default;
InputField& InputField::operator=(const InputField& other) = default;

InputField::~InputField() {
    // The watch table holds bare pointers; a field left in it would be called after its
    // destruction.
    hook(0);
}

// --- Virtual operations of the base ----------------------------------------------------------

int InputField::dialogPrompt() {
    if (!mpDialog) {
        BX_ASSERT(mpDialog);
        return BX_FIELD_CANCELLED;
    }
    return mpDialog->runPrompt(this);
}

void InputField::korvEventCB(const tagMSG*) {}
void InputField::transparentCmdStartedCB() {}
void InputField::transparentCmdEndedCB() {}

void InputField::setTreeValidity(int valid) {
    if (mValid == valid)
        return;
    // Stored before going on, so even a chain that links back to itself ends at the first field
    // already changed.
    mValid = valid;
    if (mpNext)
        mpNext->setTreeValidity(valid);
}

Bx_Str InputField::equation() {
    return Bx_Str();
}

void InputField::reset() {}

int InputField::keyWordPrompt(Bx_Str, Bx_Str, Bx_Str&) {
    BX_ASSERT_FAIL();
    return 0;
}

void InputField::print() {}
void InputField::setSystemVariable() {}
int InputField::enterFieldCB() {
    return BX_FIELD_DONE;
}
int InputField::returnFromFieldCB() {
    return BX_FIELD_DONE;
}
int InputField::goingToNextCB() {
    return BX_FIELD_DONE;
}
int InputField::returningFromNextCB() {
    return BX_FIELD_DONE;
}
int InputField::backupCB() {
    return BX_FIELD_DONE;
}
int InputField::forwardCB() {
    return BX_FIELD_DONE;
}
void InputField::valueSetByUserCB() {}
void InputField::valueSetCB() {}

// --- The prompt driver -----------------------------------------------------------------------

int InputField::getUserInput(int fwdAllowed) {
    // A finished walk leaves the flags cleared, so a field entered again, by "<<" for instance,
    // has to make itself and its chain valid before it can ask.
    setTreeValidity(1);
    Bx_Util::ResetTimer();
    int result = enterFieldCB();
    if (result != BX_FIELD_DONE) {
        Bx_Util::ResetTimer();
        return result;
    }
    // A field whose chain was completed by a later frame (after "<<") asks nothing more.
    auto doneButInvalid = [&] { return result == BX_FIELD_DONE && !mValid; };
    // enterFieldCB may itself have ended the chain; that counts as done, without a prompt.
    if (!mValid) {
        Bx_Util::ResetTimer();
        return BX_FIELD_DONE;
    }

    int pause = 0;
    if (Bx_Command::kdsLisp()) {
        if (mpParent)
            pause = checkForPause();
        if (!qo_current_rb)
            qo_lisp_input = 0;
    }

    int directRounds = 0;
    // One round is prompt, general callback, goingToNextCB, next chain and returningFromNextCB.
    // Each stage runs only if the one before gave BX_FIELD_DONE, and BX_FIELD_REPROMPT from any of
    // them starts a new round. The flag is tested after each stage because a stage may have run a
    // nested walk that completed the chain.
    do {
        if (useDialog()) {
            result = dialogPrompt();
        } else if (!directEnabled()) {
            Bx_Util::crlf();
            result = commandLinePrompt(fwdAllowed);
        } else {
            // The owner prompted the field; its callbacks decide again on every round.
            if (++directRounds > kMaxDirectRounds) {
                BX_ASSERT(directRounds <= kMaxDirectRounds);
                result = BX_FIELD_CANCELLED;
                break;
            }
            result = BX_FIELD_DONE;
        }
        // A pause argument switches LISP input off for one prompt only. With a backslash followed
        // by 4.5, the user answers this field and the next one takes 4.5.
        if (pause) {
            pause = 0;
            if (qo_current_rb)
                qo_lisp_input = 1;
        }
        if (doneButInvalid())
            break;
        if (result == BX_FIELD_DONE && mpGeneralCB)
            result = mpGeneralCB(mpGeneralCBData);
        if (doneButInvalid())
            break;
        if (result == BX_FIELD_DONE) {
            result = goingToNextCB();
            // Only a refusal by goingToNextCB puts the default back; a new prompt asked for by the
            // general callback keeps the value.
            if (result == BX_FIELD_REPROMPT && mValid)
                reset();
        }
        if (doneButInvalid())
            break;
        if (result == BX_FIELD_DONE && mpNext) {
            // Set on every pass, just before the call, because backup() in the next field goes to
            // whatever parent is stored.
            mpNext->setParent(this);
            setChildCalled();
            result = mpNext->getUserInput(0);
        }
        if (doneButInvalid())
            break;
        if (result == BX_FIELD_DONE)
            result = returningFromNextCB();
        if (doneButInvalid())
            break;
    } while (mValid && result == BX_FIELD_REPROMPT);

    // With A followed by B, "<<" in B runs A and B again inside B's first prompt. That inner walk
    // calls returnFromFieldCB and clears both flags; the outer frames of B and A then find
    // themselves invalid and return done, so no end callback runs twice.
    if (result == BX_FIELD_DONE && mValid) {
        result = returnFromFieldCB();
        setTreeValidity(0);
    }
    Bx_Util::ResetTimer();
    return result;
}

int InputField::checkForPause() {
    resbuf* rb = qo_current_rb;
    if (!rb || rb->restype != KV_T_STR || !rb->resval.rstring ||
        std::strcmp(rb->resval.rstring, "\\") != 0)
        return 0;
    // Moved on before returning, so the driver sees whether arguments remain after the backslash
    // and turns LISP input on again only if they do.
    qo_current_rb = qo_shared::nextArgument(rb);
    qo_lisp_input = 0;
    return 1;
}

int InputField::backup() {
    if (!mpCommand) {
        Bx_Msg::message(Bx_Str(xmf_get_message(4, 88, nullptr)));
        return 2;
    }
    if (mpCommand->inAdvanced()) {
        if (!mpParent) {
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 88, nullptr)));
            return 2;
        }
        if (mpParent->isKindOf(Bx_Command::desc())) {
            // The first field of the advanced options: they end, and the field that asked for
            // "??" prompts again.
            setTreeValidity(0);
            // The flag is already cleared, so the 1 makes the driver leave its loop instead of
            // going on to the next field.
            return backupCB() ? 1 : 0;
        }
    } else if (!mpParent || mpParent->isKindOf(Bx_Command::desc())) {
        Bx_Msg::message(Bx_Str(xmf_get_message(4, 88, nullptr)));
        return 2;
    }
    // A refusal by backupCB comes back as 0, the cancel result, not as a new prompt.
    if (!backupCB())
        return 0;
    // The parent's whole walk, which normally prompts this field again, runs inside this call, and
    // its result becomes the result of this field's prompt. The 1 tells the parent that it was
    // entered by backing up.
    return mpParent->getUserInput(1);
}

// --- Accessors -------------------------------------------------------------------------------

void InputField::setNext(InputField* next) {
    // The command is handed on as it is now. A field that has none yet passes null, which
    // setCommand ignores, so chains are linked from the command outwards.
    mpNext = next;
    if (next)
        next->setCommand(mpCommand);
}

void InputField::setParent(InputField* parent) {
    // Backing up calls the stored parent's driver, so skipping the member makes "<<" lead to the
    // field in front of it.
    if (parent && parent->isKindOf(Bx_Member::desc()))
        mpParent = parent->parent();
    else
        mpParent = parent;
}

void InputField::setCommand(Bx_Command& command) {
    mpCommand = &command;
    command.addInputField(this);
}

void InputField::setCommand(Bx_Command* command) {
    if (command)
        setCommand(*command);
}

void InputField::setArbitraryInputString(const Bx_Str& text) {
    mArbitraryText = text;
    // A null text counts as no input, so setting one has the effect of clearing.
    mHaveArbitraryInput = text.isNull() ? 0 : 1;
}

void InputField::clearArbitraryInputString() {
    mArbitraryText.setToNull();
    mHaveArbitraryInput = 0;
}

int InputField::isThereAdvanced() const {
    return mpCommand && mpCommand->advancedField() ? 1 : 0;
}

int InputField::advancedUserInputPrompt() {
    if (mpCommand)
        return mpCommand->getAdvancedUserInput();
    BX_ASSERT(mpCommand);
    if (Bx_Command::interactive())
        return 1;
    Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
    return 0;
}

int InputField::useDialog() {
    if (!mpDialog || mpDialog->status() != 0)
        return 0;
    int cmddia = 0;
    // A variable that cannot be read counts as off, and the field falls back to the command line.
    if (readShort("CMDDIA", &cmddia) != KV_NORM || cmddia != 1)
        return 0;
    return Bx_Command::interactive() ? 1 : 0;
}

Bx_FieldDialog* InputField::dialogTabula() {
    return mpDialog ? mpDialog->dialogTabula() : nullptr;
}

Bx_Void_FieldDialog* InputField::dialogNonTabula() {
    return mpDialog ? mpDialog->dialogNonTabula() : nullptr;
}

void InputField::commandKeywords(Bx_Str* out, const Bx_StrBx_GdlistNonvirtual& labels) const {
    if (mpCommand) {
        mpCommand->buildKeywords(out, labels);
        return;
    }
    BX_ASSERT(mpCommand);
    Bx_Command::keywordString(BX_NO_SERVICES, out, labels);
}

// --- The window-message watch ----------------------------------------------------------------

void InputField::hook(int on) {
    if (on) {
        mPrompting = 1;
        // The search keeps a repeated hook(1) from entering the field twice. The host's watcher is
        // registered when the table stops being empty and removed when it is empty again, so one
        // registration serves all fields.
        if (indexOf(mKorvEventFields, this) < 0 &&
            (mCatchEvents || mArbitraryInput || mTransparentNotify)) {
            if (mKorvEventFields.isEmpty())
                kvedRegisterWatchWinMsg(&InputField::capturedEvent);
            mKorvEventFields.append(this);
        }
        return;
    }
    mPrompting = 0;
    // The watch flags are not looked at here: a field whose flags were switched off while it was
    // hooked still has to leave the table.
    int at = indexOf(mKorvEventFields, this);
    if (at < 0)
        return;
    mKorvEventFields.removeAt(at);
    if (mKorvEventFields.isEmpty()) {
        kvedRemoveWatchWinMsg(&InputField::capturedEvent);
        gTransparentCmdActive = 0;
    }
}

void InputField::capturedEvent(const tagMSG* msg) {
    int cmdActive = 0;
    if (readShort("CMDACTIVE", &cmdActive) != KV_NORM)
        cmdActive = 0;
    // The count is taken once, so fields that callbacks hook during this message wait for the next
    // one.
    const int count = mKorvEventFields.length();
    // Callbacks may unhook fields: never past the table's current end.
    for (int i = 0; i < count && i < mKorvEventFields.length(); ++i) {
        auto* field = static_cast<InputField*>(mKorvEventFields[i]);
        if (!field)
            continue;
        // The value 3 is taken as a transparent command running inside the command. While it
        // lasts, neither korvEventCB nor allowSpacesCB is called, so the keys typed for that
        // command stay unchanged.
        if (cmdActive != 3) {
            if (gTransparentCmdActive) {
                gTransparentCmdActive = 0;
                if (field->mTransparentNotify)
                    field->transparentCmdEndedCB();
            }
            if (field->mCatchEvents)
                field->korvEventCB(msg);
            if (field->mArbitraryInput)
                field->allowSpacesCB(msg);
        } else if (field->mTransparentNotify && !gTransparentCmdActive) {
            // Remembered across messages, so that a stream of them during one transparent command
            // gives a single start callback.
            gTransparentCmdActive = 1;
            field->transparentCmdStartedCB();
        }
    }
}

int InputField::spaceSubstitute() {
    if (gSpaceSubstitute == 0) {
        // The mask keeps the primary language and drops the sublanguage, so every regional form of
        // Chinese, for instance, takes the same case.
        switch (GetUserDefaultLCID() & 0x3ff) {
        case LANG_JAPANESE:
            gSpaceSubstitute = 0x8140;
            break;
        case LANG_KOREAN:
            gSpaceSubstitute = 0xA1A1;
            break;
        case LANG_CHINESE:
            gSpaceSubstitute = 0xA140;
            break;
        default:
            gSpaceSubstitute = 0xA0;
            break;
        }
    }
    return gSpaceSubstitute;
}

void InputField::allowSpacesCB(const tagMSG* msg) {
    // The host hands the watchers a message of its own, which they may change.
    if (msg && msg->message == WM_CHAR && msg->wParam == ' ')
        const_cast<tagMSG*>(msg)->wParam = static_cast<WPARAM>(spaceSubstitute());
}

void InputField::correctArbitrarySpaces(Bx_Str& text) {
    // The host writes a double-byte character lead byte first; the string counts a character
    // as lead + 256 * trail.
    const int sub = spaceSubstitute();
    // For 0x8140 the lead byte 0x81 stays low and the trail byte 0x40 moves up, which gives
    // 0x4081. A single-byte substitute such as 0xA0 is compared as it is.
    const int asChar = sub > 0xff ? ((sub >> 8) & 0xff) | ((sub & 0xff) << 8) : sub;
    const int n = text.charLength();
    for (int pos = 0; pos < n; ++pos)
        if (text.getChar(pos) == asChar)
            text.setChar(pos, ' ');
}

// --- Screen-menu pages -----------------------------------------------------------------------

void InputField::updateSidebar() {
    if (mPage.isNull() || !Bx_Command::interactive())
        return;
    int menuctl = 0;
    if (readShort("MENUCTL", &menuctl) != KV_NORM || menuctl != 1)
        return;
    menuPage("X");
    if (isThereAdvanced())
        menuPage("BX_ADV");
    menuPage(mPage.data());
}

void InputField::cleanupSidebar() {
    int menuctl = 0;
    if (readShort("MENUCTL", &menuctl) != KV_NORM || menuctl != 1 || !Bx_Command::interactive())
        return;
    menuPage("X");
    menuPage("APPROOT");
}

// --- Keyword-label abbreviations -------------------------------------------------------------

int InputField::sameKwdLabelAbbrev(const InputField& a, const InputField& b) {
    // The local keywords are compared first and the English ones only if those differ. "Breite
    // _Width" and "Weite _Wide" differ locally, B against W, but share the English W and so count
    // as the same.
    if (abbreviation(Bx_Util::GetTranslatedKeyWordLabel(a.kwdLabel())) ==
        abbreviation(Bx_Util::GetTranslatedKeyWordLabel(b.kwdLabel())))
        return 1;
    return abbreviation(Bx_Util::GetEnglishKeyWordLabel(a.kwdLabel())) ==
                   abbreviation(Bx_Util::GetEnglishKeyWordLabel(b.kwdLabel()))
               ? 1
               : 0;
}
