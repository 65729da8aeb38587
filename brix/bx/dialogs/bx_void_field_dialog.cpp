#include "bx_void_field_dialog.h"

#include "bx_assert.h"
#include "bx_field.h"

#include "kds_dialog.h"

namespace {

Bx_Void_FieldDialog* of(void* dialog) {
    return static_cast<Bx_Void_FieldDialog*>(dialog);
}

const Bx_MasterDialog::Bridge kBridge = {
    [](void* d) { return of(d)->doModal(); },
    [](void* d) { return static_cast<int>(of(d)->status()); },
    [](void* d) { return of(d)->goingToSinglePromptCB(); },
    [](void* d, int result) { return of(d)->returningFromSinglePromptCB(result); },
};

} // namespace

Bx_Void_FieldDialog::Bx_Void_FieldDialog(const Bx_Str& helpFile, const Bx_Str& helpTopic)
    : mHelpFile(helpFile), mHelpTopic(helpTopic),
      mLink(std::make_unique<Bx_MasterDialog>(this, Bx_MasterDialog::NON_TABULA)) {
    mLink->setBridge(&kBridge);
}

Bx_Void_FieldDialog::~Bx_Void_FieldDialog() = default;

int Bx_Void_FieldDialog::goingToSinglePromptCB() {
    return 1;
}

int Bx_Void_FieldDialog::returningFromSinglePromptCB(int) {
    return 1;
}

int Bx_Void_FieldDialog::Create() {
    return 0;
}

int Bx_Void_FieldDialog::Destroy() {
    return 0;
}

void Bx_Void_FieldDialog::setFieldList(Bx_Command* command,
                                       std::initializer_list<InputField*> fields) {
    mLink->setCommand(command);
    if (!command)
        return;
    for (InputField* f : fields) {
        if (!f)
            break;
        f->setDialog(mLink.get());
    }
}

void Bx_Void_FieldDialog::onHelp() {
    BX_ASSERT(!mHelpFile.isNull() && !mHelpTopic.isNull());
    kds_help(mHelpFile.data(), mHelpTopic.data(), 0);
}
