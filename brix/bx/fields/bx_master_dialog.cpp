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

Bx_MasterDialog::Bx_MasterDialog(void* dialog, int kind) : mpDialog(dialog), mKind(kind) {
    BX_ASSERT(dialog);
}

Bx_MasterDialog::~Bx_MasterDialog() = default;

const Bx_MasterDialog::Bridge* Bx_MasterDialog::bridge() const {
    return mpDialog ? mpBridge : nullptr;
}

Bx_FieldDialog* Bx_MasterDialog::dialogTabula() {
    if (mKind != TABULA) {
        BX_ASSERT(mKind == TABULA);
        return nullptr;
    }
    return static_cast<Bx_FieldDialog*>(mpDialog);
}

Bx_Void_FieldDialog* Bx_MasterDialog::dialogNonTabula() {
    if (mKind != NON_TABULA) {
        BX_ASSERT(mKind == NON_TABULA);
        return nullptr;
    }
    return static_cast<Bx_Void_FieldDialog*>(mpDialog);
}

int Bx_MasterDialog::status() {
    const Bridge* b = bridge();
    // Nothing can show the dialog without a bridge.
    return b ? b->status(mpDialog) : -1;
}

int Bx_MasterDialog::goingToSinglePromptCB() {
    const Bridge* b = bridge();
    return b ? b->goingToSinglePromptCB(mpDialog) : 1;
}

int Bx_MasterDialog::returningFromSinglePromptCB(int result) {
    const Bridge* b = bridge();
    return b ? b->returningFromSinglePromptCB(mpDialog, result) : 1;
}

int Bx_MasterDialog::runPrompt(InputField* field) {
    if (!mpOwner)
        mpOwner = field;
    else if (mpOwner != field)
        return BX_FIELD_DONE;

    mDisplayed = 1;
    const Bridge* b = bridge();
    int result = 0;
    for (;;) {
        kds_prompt("");
        Bx_Util::ResetBreakFlag();
        if (!b) {
            BX_ASSERT(b);
            result = 0;
            break;
        }
        result = b->doModal(mpDialog);
        if (result != 2)
            break;
        // A label of no field of the command: the dialog is shown again at once.
        InputField* single = mpCommand ? mpCommand->find(mSinglePrompt) : nullptr;
        if (!single)
            continue;
        if (!goingToSinglePromptCB()) {
            result = 0;
            break;
        }
        int prompted;
        {
            DialogsOff off;
            InputField* next = single->mpNext;
            // The prompt leaves its field invalid when it is done; the owner's own walk of the
            // chain must go on after the dialog all the same.
            const int valid = single->valid();
            single->mpNext = nullptr;
            prompted = single->getUserInput(0);
            single->mpNext = next;
            single->setValidity(valid);
        }
        if (!returningFromSinglePromptCB(prompted)) {
            result = 0;
            break;
        }
    }
    qo_last_cancelled = result == 0 ? 1 : 0;
    return result;
}
