#include "bx_master_dialog.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_field.h"
#include "bx_input.h"
#include "bx_util.h"

#include "kds.h"

namespace {

// CMDDIA 0 for the life of the object, then its value before.
class DialogsOff {
public:
    DialogsOff() {
        resbuf rb{};
        mSaved = kds_getvar("CMDDIA", &rb) == KV_NORM && rb.restype == KV_T_SHORT;
        if (mSaved)
            mValue = rb.resval.rint;
        set(0);
    }
    ~DialogsOff() {
        if (mSaved)
            set(mValue);
    }
    DialogsOff(const DialogsOff&) = delete;
    DialogsOff& operator=(const DialogsOff&) = delete;

private:
    static void set(int value) {
        resbuf rb{};
        rb.restype = KV_T_SHORT;
        rb.resval.rint = static_cast<int16_t>(value);
        kds_setvar("CMDDIA", &rb);
    }
    bool mSaved = false;
    int mValue = 0;
};

} // namespace

Bx_MasterDialog::Bx_MasterDialog(Bx_FieldDialog* dialog, Bx_Command* command)
    : mKind(TABULA), mpTabula(dialog), mpCommand(command) {}

Bx_MasterDialog::Bx_MasterDialog(Bx_Void_FieldDialog* dialog, Bx_Command* command)
    : mKind(NON_TABULA), mpNonTabula(dialog), mpCommand(command) {}

Bx_MasterDialog::~Bx_MasterDialog() = default;

Bx_FieldDialog* Bx_MasterDialog::dialogTabula() {
    if (mKind != TABULA) {
        BX_ASSERT(mKind == TABULA);
        return nullptr;
    }
    return mpTabula;
}

Bx_Void_FieldDialog* Bx_MasterDialog::dialogNonTabula() {
    if (mKind != NON_TABULA) {
        BX_ASSERT(mKind == NON_TABULA);
        return nullptr;
    }
    return mpNonTabula;
}

int Bx_MasterDialog::status() {
    return dialogStatus();
}

int Bx_MasterDialog::runPrompt(InputField* field) {
    if (!mpOwner)
        mpOwner = field;
    else if (mpOwner != field)
        return BX_FIELD_DONE;

    mDisplayed = 1;
    kds_prompt("");
    Bx_Util::ResetBreakFlag();

    int result;
    for (;;) {
        result = showDialog();
        if (result != 2)
            break;
        InputField* single = mpCommand ? mpCommand->find(mSinglePromptLabel) : nullptr;
        if (!single) {
            // Nothing of that label to prompt: back to the dialog.
            BX_ASSERT(single);
            continue;
        }
        if (!goingToSinglePromptCB(single)) {
            result = 0;
            break;
        }
        int prompted;
        {
            DialogsOff off;
            InputField* next = single->mpNext;
            single->mpNext = nullptr;
            prompted = single->getUserInput(0);
            single->mpNext = next;
        }
        if (!returningFromSinglePromptCB(single, prompted)) {
            result = 0;
            break;
        }
    }
    result = result == 0 ? BX_FIELD_CANCELLED : BX_FIELD_DONE;
    qo_last_cancelled = result == BX_FIELD_CANCELLED ? 1 : 0;
    return result;
}

int Bx_MasterDialog::showDialog() {
    BX_ASSERT_FAIL();
    return 0;
}

int Bx_MasterDialog::goingToSinglePromptCB(InputField*) {
    return 1;
}

int Bx_MasterDialog::returningFromSinglePromptCB(InputField*, int) {
    return 1;
}

int Bx_MasterDialog::dialogStatus() {
    // Nothing here can show the dialog.
    return -1;
}
