#include "bx_text_field.h"

#include "bx_field_helpers.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_message.h"
#include "bx_system_variable.h"
#include "bx_util.h"

#include "kds.h"
#include "xmf.h"

using bxfield::hasService;
using bxfield::matches;
using bxfield::userText;

BX_DEFINE_CLASSDESC(Bx_String, InputField);

namespace {} // namespace

// --- Construction ----------------------------------------------------------------------------

Bx_String::Bx_String(const Bx_Str& prompt, const Bx_Str& label, int maxLength,
                     const Bx_Str& defaultText, SpaceFlag spaces)
    : InputField(prompt, label, Bx_Str()), mValue(defaultText), mOrigValue(defaultText),
      mMaxLength(maxLength), mSpaceFlag(spaces) {
    if (maxLength <= 0) {
        BX_ASSERT(maxLength > 0);
        mMaxLength = 1;
    }
    if (defaultText.charLength() > mMaxLength) {
        BX_ASSERT(defaultText.charLength() <= mMaxLength);
        mValue = defaultText(0, mMaxLength);
        mOrigValue = mValue;
    }
}

Bx_String::Bx_String(const Bx_Str& prompt, const Bx_Str& label, int maxLength,
                     Bx_SystemVariable& variable, SpaceFlag spaces)
    : InputField(prompt, label, variable, Bx_Str()), mMaxLength(maxLength), mSpaceFlag(spaces) {
    mOrigValue = value();
    if (maxLength <= 0) {
        Bx_Msg::warning(Bx_Str(xmf_get_message(4, 10, nullptr)));
        mMaxLength = 1;
    }
}

Bx_String::~Bx_String() = default;

// --- Value -----------------------------------------------------------------------------------

Bx_Str Bx_String::value() {
    Bx_SystemVariable* variable = systemVariable();
    if (variable && !valueIsSet())
        variable->getText(mValue);
    return mValue;
}

int Bx_String::setValue(const Bx_Str& text) {
    if (!inRange(text))
        return 0;
    mValue = text;
    flagValueAsSet();
    valueSetCB();
    return 1;
}

int Bx_String::setOrigValue(const Bx_Str& text) {
    if (!inRange(text))
        return 0;
    mValue = text;
    mOrigValue = text;
    return 1;
}

int Bx_String::inRange(const Bx_Str& text, Bx_Str& reason) const {
    if (inRange(text))
        return 1;
    // Formatted in the string's own work buffer: a translated text longer than the usual
    // 80 bytes is kept whole.
    const char* format = xmf_get_message(4, 16, nullptr);
    reason = Bx_Str(format ? format : "", mMaxLength + 1);
    return 0;
}

int Bx_String::inRange(const Bx_Str& text) const {
    return text.charLength() <= mMaxLength ? 1 : 0;
}

Bx_Str Bx_String::equation() {
    return bxfield::equationText(kwdLabel(), value());
}

void Bx_String::reset() {
    mValue = mOrigValue;
}

void Bx_String::print() {}

void Bx_String::setSystemVariable() {
    if (Bx_SystemVariable* variable = systemVariable())
        variable->setText(value());
}

// --- The command-line prompt -----------------------------------------------------------------

int Bx_String::commandLinePrompt(int fwdAllowed) {
    int result = BX_FIELD_DONE;
    const Bx_Str current = value();
    Bx_Str ask = prompt();
    if (current.isNull()) {
        ask += ": ";
    } else {
        ask += " <";
        ask += current;
        ask += ">: ";
    }
    if (current.charLength() > mMaxLength)
        BX_ASSERT(current.charLength() <= mMaxLength);

    const bool bidirectional = hasService(command(), BX_BIDIR_CLI);
    const bool advanced = hasService(command(), BX_ADV_OPTIONS);
    const Bx_Str backKey = Bx_Util::GetCompareLabel("<<");
    const Bx_Str forwardKey = Bx_Util::GetCompareLabel(">>");
    const Bx_Str advancedKey = Bx_Util::GetCompareLabel("??");
    const int allowBlanks = mSpaceFlag == BX_SPACES ? 1 : 0;

    hook(1);
    for (;;) {
        // Room for any host answer; a LISP string is cut to the same size.
        char typed[QO_MAX_ANSWER + 1] = "";
        updateSidebar();
        const int rc = qo_getstring(allowBlanks, ask.data(), typed);
        if (rc == KV_CANCEL) {
            // Straight to the host: shown even while the toolkit's messages are off.
            const char* cancel = xmf_get_message(4, 45, nullptr);
            kds_printf("%s\n", cancel ? cancel : "");
            result = BX_FIELD_CANCELLED;
            break;
        }
        if (rc == KV_ERROR) {
            Bx_Msg::error(Bx_Str(xmf_get_message(4, 3, nullptr)));
            result = BX_FIELD_CANCELLED;
            break;
        }
        if (rc != KV_NORM) {
            if (bxfield::askAgainAfter(rc)) {
                BX_ASSERT_FAIL();
                continue;
            }
            result = BX_FIELD_CANCELLED;
            break;
        }

        Bx_Str candidate = current;
        if (typed[0] != '\0') {
            candidate = userText(typed);
            if (bidirectional && matches(candidate, backKey)) {
                if (bxfield::endsAfterBackup(backup(), result))
                    break;
                continue;
            }
            if (bidirectional && matches(candidate, forwardKey)) {
                if (bxfield::endsOnForward(fwdAllowed, childCalled(), result))
                    break;
                continue;
            }
            if (advanced && matches(candidate, advancedKey)) {
                result = command()->getAdvancedUserInput();
                if (result == BX_FIELD_CANCELLED)
                    break;
                continue;
            }
        }

        Bx_Str reason;
        if (inRange(candidate, reason)) {
            setValue(candidate);
            valueSetByUserCB();
            break;
        }
        Bx_Msg::error(reason);
        if (Bx_Command::interactive())
            continue;
        result = BX_FIELD_CANCELLED;
        break;
    }
    hook(0);
    return result;
}
