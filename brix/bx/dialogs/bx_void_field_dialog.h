// The root of the field dialogs that show their fields by control id (window dialogs): it owns
// the link to the command's fields; subclasses run the window and map control ids to labels.
#pragma once

#include "bx_master_dialog.h"
#include "bx_string.h"
#include "bx_typed_lists.h"
#include "bx_util.h"

#include "korv.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <type_traits>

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

    // Binds the fields of the command to this dialog; the list ends with nullptr:
    //   dlg.setFields(&cmd, &width, &count, nullptr);
    template <typename... Fields> void setFields(Bx_Command* command, Fields... fields) {
        static_assert(
            sizeof...(Fields) > 0 &&
                std::is_same_v<std::tuple_element_t<sizeof...(Fields) - 1, std::tuple<Fields...>>,
                               std::nullptr_t>,
            "the list of fields ends with nullptr");
        setFieldList(command, {static_cast<InputField*>(fields)...});
    }
    void onHelp();

    // Control-id operations: each works on the field that fieldLabel names for the control,
    // found through the command. A control without a field, or a field of a kind the operation
    // does not handle, fails a consistency check and gives the fallback (0, the out argument
    // at its preset, no change). Real fields include angles, distances and percentages, whose
    // texts follow the field's kind.

    // Checks a text typed for the control: a text field by its length; a real or integer field
    // converts it (a text that does not convert is valid only for a field accepting arbitrary
    // input, else 0 with the reason "Invalid input."), then verifyCB, which refuses (0, the same
    // reason) by returning 0 or clearing its accept flag, then the range check. 1 valid.
    int validate(int controlId, const Bx_Str& text, Bx_Str& reason);
    int validate(int controlId, double value, Bx_Str& reason);
    int validate(int controlId, int value, Bx_Str& reason);
    // The number text of the control's field kind, into a buffer of the toolkit's number-text
    // size.
    template <size_t N> int convertDoubleToString(int controlId, double value, char (&buffer)[N]) {
        static_assert(N >= static_cast<size_t>(Bx_Util::kNumberTextSize),
                      "number texts need Bx_Util::kNumberTextSize bytes");
        return numberText(controlId, value, buffer);
    }
    int convertStringToDouble(int controlId, const Bx_Str& text, double* value);
    void getKwdLabel(int controlId, Bx_Str& label);
    // A keyword list's or loop's keyword labels and the position of its value (-1 none).
    void getKwdLabels(int controlId, Bx_StrBx_GdlistNonvirtual& labels, int& selected);
    // Stores a value typed or chosen for the control; what the field refuses changes nothing.
    void setValue(int controlId, const Bx_Str& text);
    void setValue(int controlId, double value);
    void setValue(int controlId, int value);
    // Bounds of a real or integer field; a text that does not convert sets nothing.
    void setMinValue(int controlId, const Bx_Str& text);
    void setMinValue(int controlId, double value);
    void setMinValue(int controlId, int value);
    void setMaxValue(int controlId, const Bx_Str& text);
    void setMaxValue(int controlId, double value);
    void setMaxValue(int controlId, int value);
    // The field's value to show: a real or integer field holding arbitrary text gives that text.
    void getDefaultValue(int controlId, Bx_Str& text);
    void getDefaultValue(int controlId, double& value);
    void getDefaultValue(int controlId, int& value);
    void getMinValue(int controlId, Bx_Str& text);
    void getMinValue(int controlId, double& value);
    void getMinValue(int controlId, int& value);
    void getMaxValue(int controlId, Bx_Str& text);
    void getMaxValue(int controlId, double& value);
    void getMaxValue(int controlId, int& value);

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
    // The control's field; null after a failed check.
    InputField* fieldOf(int controlId);
    int numberText(int controlId, double value, char* buffer);
    void setBound(int controlId, const Bx_Str& text, bool minimum);
    void getBound(int controlId, Bx_Str& text, bool minimum);
    void getBound(int controlId, double& value, bool minimum);
    void getBound(int controlId, int& value, bool minimum);
    void setFieldList(Bx_Command* command, std::initializer_list<InputField*> fields);

    std::unique_ptr<Bx_MasterDialog> mLink;
};
