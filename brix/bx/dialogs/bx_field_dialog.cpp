#include "bx_field_dialog.h"

#include "bx_command.h"
#include "bx_integer_field.h"
#include "bx_real_field.h"
#include "bx_text_field.h"
#include "xmf.h"

namespace {

Bx_FieldDialog* of(void* dialog) {
    return static_cast<Bx_FieldDialog*>(dialog);
}

const Bx_MasterDialog::Bridge kBridge = {
    [](void* d) { return of(d)->doModal(); },
    [](void* d) { return static_cast<int>(of(d)->status()); },
    [](void* d) { return of(d)->goingToSinglePromptCB(); },
    [](void* d, int result) { return of(d)->returningFromSinglePromptCB(result); },
};

} // namespace

Bx_FieldDialog::Bx_FieldDialog(const Bx_Str& dclFile, const Bx_Str& helpSpec)
    : Bx_Dialog(dclFile, helpSpec),
      mLink(std::make_unique<Bx_MasterDialog>(this, Bx_MasterDialog::TABULA)) {
    mLink->setBridge(&kBridge);
}

Bx_FieldDialog::~Bx_FieldDialog() = default;

int Bx_FieldDialog::onOk() {
    return 1;
}

void Bx_FieldDialog::onCancel() {}

void Bx_FieldDialog::onInitDialog() {
    Bx_Dialog::onInitDialog();
}

int Bx_FieldDialog::goingToSinglePromptCB() {
    return 1;
}

int Bx_FieldDialog::returningFromSinglePromptCB(int) {
    return 1;
}

void Bx_FieldDialog::setFieldList(Bx_Command* command, std::initializer_list<InputField*> fields) {
    mLink->setCommand(command);
    if (!command)
        return;
    for (InputField* f : fields) {
        if (!f)
            break;
        f->setDialog(mLink.get());
    }
}

InputField* Bx_FieldDialog::field(const Bx_Str& label) const {
    Bx_Command* cmd = mLink->command();
    return cmd ? cmd->find(label) : nullptr;
}

int Bx_FieldDialog::validateTile(const Bx_Str& tileKey, const Bx_Str& fieldLabel, int angleFlag) {
    InputField* f = field(fieldLabel);
    if (!f)
        return 0;
    Korv::ErrorStatus read = Korv::eOk;
    int ok = 0;
    Bx_Str reason;
    if (f->isKindOf(Bx_Int::desc())) {
        int v = 0;
        read = tile(tileKey, v);
        if (read == Korv::eOk)
            ok = static_cast<Bx_Int*>(f)->inRange(v, reason);
    } else if (f->isKindOf(Bx_Real::desc())) {
        double v = 0.0;
        read = tile(tileKey, v, angleFlag);
        if (read == Korv::eOk)
            ok = static_cast<Bx_Real*>(f)->inRange(v, reason);
    } else if (f->isKindOf(Bx_String::desc())) {
        Bx_Str text;
        read = tile(tileKey, text);
        if (read == Korv::eOk)
            ok = static_cast<Bx_String*>(f)->inRange(text, reason);
    } else {
        return 0;
    }
    if (read != Korv::eOk) {
        const char* invalid = xmf_get_message(4, 3, nullptr);
        Bx_Str text;
        text.setFromUserInput(invalid);
        setTile("error", text);
    } else if (!ok) {
        setTile("error", reason);
    } else {
        return 1;
    }
    kds_mode_tile(handle(), tileKey.data(), 2);
    return 0;
}

void Bx_FieldDialog::saveTile(const Bx_Str& tileKey, const Bx_Str& fieldLabel, int angleFlag) {
    InputField* f = field(fieldLabel);
    if (!f)
        return;
    if (f->isKindOf(Bx_Int::desc())) {
        int v = 0;
        if (tile(tileKey, v) == Korv::eOk)
            static_cast<Bx_Int*>(f)->setValue(v);
    } else if (f->isKindOf(Bx_Real::desc())) {
        double v = 0.0;
        if (tile(tileKey, v, angleFlag) == Korv::eOk)
            static_cast<Bx_Real*>(f)->setValue(v);
    } else if (f->isKindOf(Bx_String::desc())) {
        Bx_Str text;
        tile(tileKey, text);
        static_cast<Bx_String*>(f)->setValue(text);
    }
}
