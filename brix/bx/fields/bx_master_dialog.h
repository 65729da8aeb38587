// The link between the fields of one command and one field dialog. Every field bound to the
// dialog holds a plain pointer to the link; the dialog makes the link, sets it into the fields
// and frees it, never the fields. The field engine reaches the dialogs only through it.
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

    // How the link runs its bound dialog; the dialog that makes the link sets it. A link
    // without one cannot show its dialog.
    struct Bridge {
        int (*doModal)(void* dialog);
        int (*status)(void* dialog);
        int (*goingToSinglePromptCB)(void* dialog);
        int (*returningFromSinglePromptCB)(void* dialog, int result);
    };
    void setBridge(const Bridge* bridge) { mpBridge = bridge; }

    // dialog is the bound Bx_FieldDialog (kind 1) or Bx_Void_FieldDialog (kind 0).
    Bx_MasterDialog(void* dialog, int kind);
    Bx_MasterDialog(const Bx_MasterDialog&) = delete;
    Bx_MasterDialog& operator=(const Bx_MasterDialog&) = delete;
    ~Bx_MasterDialog();

    int kind() const { return mKind; }
    int displayed() const { return mDisplayed; }
    // The command whose fields are bound; null until the dialog's setFields.
    Bx_Command* command() const { return mpCommand; }
    void setCommand(Bx_Command* command) { mpCommand = command; }
    // The label of the field the dialog hands back to the command line (dialog code 2).
    Bx_Str singlePrompt() const { return mSinglePrompt; }
    void setSinglePrompt(const Bx_Str& label) { mSinglePrompt = label; }
    void* singlePromptData() const { return mpSinglePromptData; }
    void setSinglePromptData(void* data) { mpSinglePromptData = data; }
    // The first field that ran the dialog.
    InputField* owner() const { return mpOwner; }

    // The bound dialog of the asked kind; null (after a failed check) for the other kind.
    Bx_FieldDialog* dialogTabula();
    Bx_Void_FieldDialog* dialogNonTabula();

    // Shows the dialog for the field and gives its code: 0 cancelled, 1 accepted, any other
    // code but 2 as it came. Only the owner shows it; any other field gets BX_FIELD_DONE at
    // once. Code 2 prompts the field named by singlePrompt() on the command line with CMDDIA 0
    // and shows the dialog again.
    int runPrompt(InputField* field);
    // 0 while the dialog can be used: the bound dialog's status.
    int status();
    // The bound dialog's callbacks around a single prompt; 0 cancels the dialog.
    int goingToSinglePromptCB();
    int returningFromSinglePromptCB(int result);

private:
    const Bridge* bridge() const;

    void* mpDialog;
    int mKind;
    const Bridge* mpBridge = nullptr;
    int mDisplayed = 0;
    Bx_Command* mpCommand = nullptr;
    Bx_Str mSinglePrompt;
    void* mpSinglePromptData = nullptr;
    InputField* mpOwner = nullptr;
};
