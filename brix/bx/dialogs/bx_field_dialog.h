// A programmable dialog bound to the fields of one command: the first bound field to prompt
// shows the dialog, whose tiles are validated and saved into the fields by label; the dialog can
// hand one field back to the command line (code 2) and is shown again afterwards.
#pragma once

#include "bx_dialog.h"
#include "bx_master_dialog.h"

#include <initializer_list>
#include <memory>

class Bx_Command;
class InputField;

class Bx_FieldDialog : public Bx_Dialog {
public:
    Bx_FieldDialog(const Bx_Str& dclFile, const Bx_Str& helpSpec);
    ~Bx_FieldDialog() override;

    int onOk() override;
    void onCancel() override;
    void onInitDialog() override;
    // Around a single prompt on the command line; 0 cancels the dialog.
    virtual int goingToSinglePromptCB();
    virtual int returningFromSinglePromptCB(int result);

    // Binds the fields, ended by nullptr, of the command to this dialog:
    //   dlg.setFields(&cmd, &width, &height, nullptr);
    template <typename... Fields> void setFields(Bx_Command* command, Fields... fields) {
        setFieldList(command, {static_cast<InputField*>(fields)...});
    }

    // The tile read with the kind of the field of that label and checked by the field; shows
    // the reason in the "error" tile and gives the tile the focus when it fails. 1 valid.
    int validateTile(const Bx_Str& tileKey, const Bx_Str& fieldLabel, int angleFlag);
    // The tile's value stored into the integer, real or text field of that label.
    void saveTile(const Bx_Str& tileKey, const Bx_Str& fieldLabel, int angleFlag);

    // The link's state.
    int displayed() const { return mLink->displayed(); }
    Bx_Command* command() const { return mLink->command(); }
    Bx_Str singlePrompt() const { return mLink->singlePrompt(); }
    void setSinglePrompt(const Bx_Str& label) { mLink->setSinglePrompt(label); }
    void* singlePromptData() const { return mLink->singlePromptData(); }
    void setSinglePromptData(void* data) { mLink->setSinglePromptData(data); }
    Bx_MasterDialog* link() const { return mLink.get(); }

private:
    void setFieldList(Bx_Command* command, std::initializer_list<InputField*> fields);
    InputField* field(const Bx_Str& label) const;

    std::unique_ptr<Bx_MasterDialog> mLink;
};
