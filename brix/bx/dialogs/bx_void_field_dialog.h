// The root of the field dialogs that show their fields by control id (window dialogs): it owns
// the link to the command's fields; subclasses run the window and map control ids to labels.
#pragma once

#include "bx_master_dialog.h"
#include "bx_string.h"

#include "korv.h"

#include <initializer_list>
#include <memory>

class Bx_Command;
class InputField;

class Bx_Void_FieldDialog {
public:
    Bx_Void_FieldDialog(const Bx_Str& helpFile, const Bx_Str& helpTopic);
    Bx_Void_FieldDialog(const Bx_Void_FieldDialog&) = delete;
    Bx_Void_FieldDialog& operator=(const Bx_Void_FieldDialog&) = delete;

    // Around a single prompt on the command line; 0 cancels the dialog.
    virtual int goingToSinglePromptCB();
    virtual int returningFromSinglePromptCB(int result);
    virtual ~Bx_Void_FieldDialog();
    // Runs the dialog: 0 cancelled, 1 accepted, 2 a single prompt of singlePrompt().
    virtual int doModal() = 0;
    // eOk while the dialog can be used.
    virtual Korv::ErrorStatus status() = 0;
    virtual int Create();
    virtual int Destroy();
    // The label of the field the control stands for.
    virtual void fieldLabel(int controlId, Bx_Str& label) = 0;

    // Binds the fields, ended by nullptr, of the command to this dialog.
    template <typename... Fields> void setFields(Bx_Command* command, Fields... fields) {
        setFieldList(command, {static_cast<InputField*>(fields)...});
    }
    void onHelp();

    int displayed() const { return mLink->displayed(); }
    Bx_Command* command() const { return mLink->command(); }
    Bx_Str singlePrompt() const { return mLink->singlePrompt(); }
    void setSinglePrompt(const Bx_Str& label) { mLink->setSinglePrompt(label); }
    void* singlePromptData() const { return mLink->singlePromptData(); }
    void setSinglePromptData(void* data) { mLink->setSinglePromptData(data); }
    Bx_MasterDialog* link() const { return mLink.get(); }

protected:
    Bx_Str mHelpFile;
    Bx_Str mHelpTopic;

private:
    void setFieldList(Bx_Command* command, std::initializer_list<InputField*> fields);

    std::unique_ptr<Bx_MasterDialog> mLink;
};
