// The link between the fields of one command and one field dialog. Every field bound to the
// dialog holds a plain pointer to the link; the dialogs make the link, set it into the fields
// and free it, never the fields. The field engine reaches the dialogs only through it.
#pragma once

#include "bx_string.h"

class Bx_Command;
class Bx_FieldDialog;
class Bx_Void_FieldDialog;
class InputField;

class Bx_MasterDialog {
public:
    // The kind of the bound dialog.
    enum Kind { NON_TABULA = 0, TABULA = 1 };

    // A programmable (kind 1) or an id-based (kind 0) field dialog for the command's fields.
    Bx_MasterDialog(Bx_FieldDialog* dialog, Bx_Command* command);
    Bx_MasterDialog(Bx_Void_FieldDialog* dialog, Bx_Command* command);
    Bx_MasterDialog(const Bx_MasterDialog&) = delete;
    Bx_MasterDialog& operator=(const Bx_MasterDialog&) = delete;
    virtual ~Bx_MasterDialog();

    int kind() const { return mKind; }
    int displayed() const { return mDisplayed; }
    void setDisplayed(int displayed) { mDisplayed = displayed; }
    Bx_Command* command() const { return mpCommand; }
    void setCommand(Bx_Command* command) { mpCommand = command; }
    // The label of the field the dialog hands back to the command line (dialog result 2).
    const Bx_Str& singlePromptLabel() const { return mSinglePromptLabel; }
    void setSinglePromptLabel(const Bx_Str& label) { mSinglePromptLabel = label; }
    // The first field that ran the dialog.
    InputField* owner() const { return mpOwner; }

    // The bound dialog of the asked kind; null (after a failed check) for the other kind.
    Bx_FieldDialog* dialogTabula();
    Bx_Void_FieldDialog* dialogNonTabula();

    // Shows the dialog for the field: BX_FIELD_DONE when it ends accepted, BX_FIELD_CANCELLED
    // when it is cancelled or a callback refuses. Only the owner shows it; any other field gets
    // BX_FIELD_DONE at once. Single fields the dialog asks for are prompted on the command line
    // with CMDDIA 0, and the dialog is shown again.
    int runPrompt(InputField* field);
    // 0 while the dialog can be used.
    int status();

protected:
    // What the dialogs provide. showDialog runs the bound dialog modally and gives 1 accepted,
    // 0 cancelled or 2 for a single prompt of the field named by singlePromptLabel();
    // goingToSinglePromptCB and returningFromSinglePromptCB surround that prompt (0 cancels
    // the dialog); dialogStatus is the bound dialog's status. Without a dialog to run they fail
    // their check: the dialog cannot be used and is cancelled.
    virtual int showDialog();
    virtual int goingToSinglePromptCB(InputField* field);
    virtual int returningFromSinglePromptCB(InputField* field, int result);
    virtual int dialogStatus();

private:
    int mKind;
    Bx_FieldDialog* mpTabula = nullptr;
    Bx_Void_FieldDialog* mpNonTabula = nullptr;
    int mDisplayed = 0;
    Bx_Command* mpCommand;
    Bx_Str mSinglePromptLabel;
    InputField* mpOwner = nullptr;
};
