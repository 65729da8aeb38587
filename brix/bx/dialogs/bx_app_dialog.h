// Window dialogs as field dialogs: Bx_AppDialog runs a dialog or property sheet of the dialog
// library for the fields of a command, and DialogCommon gives the client's dialogs and pages
// the data exchange against those fields, by control id.
#pragma once

#include "bx_void_field_dialog.h"

#include "kvmfc.h"

// The field dialog behind a window of the dialog library. The client's subclass maps control
// ids to field labels (fieldLabel) and hands in the window, which it keeps alive as long as
// the prompting runs; neither owns the other.
class Bx_AppDialog : public Bx_Void_FieldDialog {
public:
    Bx_AppDialog(const Bx_Str& helpFile, const Bx_Str& helpTopic);
    ~Bx_AppDialog() override;

    // Runs a dialog (CDialog) or property sheet (CPropertySheet) modally and maps its end code;
    // 0 without one or for a window of another class.
    int doModal() override;
    // Always usable.
    Korv::ErrorStatus status() override;
    // A CAppDialog window made modeless, or destroyed; 0 for any other window.
    int Create() override;
    int Destroy() override;

    // The window's end code as a field-dialog code: IDOK 1, 100 the single prompt (2), every
    // other code cancels (0).
    static int mapToTabula(int endCode);

    CObject* window() const { return mpWindow; }
    void setWindow(CObject* window) { mpWindow = window; }

private:
    CObject* mpWindow = nullptr;
};

// The end code of a window dialog that hands singlePrompt()'s field to the command line.
constexpr int BX_SINGLE_PROMPT_END = 100;

// A number behind an edit control and whether the control's text read as one.
class ValidDouble {
public:
    ValidDouble() = default;
    ValidDouble(int valid, double value) : mValid(valid), mValue(value) {}
    double value() const { return mValue; }
    void setValue(double value) { mValue = value; }
    int isValid() const { return mValid; }
    void setValid(int valid) { mValid = valid; }

private:
    int mValid = 1;
    double mValue = 0.0;
};

using BxPreciseValueMap = CMap<int, int, ValidDouble, const ValidDouble&>;

// The precise-value map's entry for the control: {1, 0.0} when it has none.
ValidDouble bxPreciseEntry(const BxPreciseValueMap& map, int controlId);
// The entry after the control lost the focus with text: unchanged when the text is the one it
// had on gaining the focus (byte for byte); else the number read ({1, number}) or, when the
// text does not read, {0, -1.0}.
ValidDouble bxPreciseAfterEdit(const ValidDouble& before, const CString& focusText,
                               const CString& text, bool converted, double number);

// The data exchange of the client's window dialogs and pages against the fields of their
// Bx_AppDialog. Call the DDV_ and DDX_ operations from DoDataExchange; wire EditBoxSetFocus and
// EditBoxKillFocus to an edit control's EN_SETFOCUS and EN_KILLFOCUS so that a number shown
// rounded is saved at full precision unless the user changed it.
class DialogCommon {
public:
    // The dialog may be null (no field operations are used then).
    explicit DialogCommon(Bx_AppDialog* dialog);
    DialogCommon(const DialogCommon&) = delete;
    DialogCommon& operator=(const DialogCommon&) = delete;
    virtual ~DialogCommon();

    // While the exchange saves: checks the control's text or value against its field; when it
    // is refused, a message box with the reason, and the exchange fails on the control.
    void DDV_BxValidate(CDataExchange* pDX, int controlId, const CString& text);
    void DDV_BxValidate(CDataExchange* pDX, int controlId, int value);
    void DDV_BxValidate(CDataExchange* pDX, int controlId, double value);
    // Loading: value and the map entry become the field's value, the control shows the
    // field's text. Saving: value becomes the entry's number; an entry whose text did not read
    // gives "Invalid input." and fails the exchange.
    void DDX_PreciseText(CDataExchange* pDX, int controlId, double& value);
    void EditBoxSetFocus(int controlId, CWnd* parent);
    void EditBoxKillFocus(int controlId, CWnd* parent);

    Bx_AppDialog* appDialog() const { return mpAppDialog; }
    const BxPreciseValueMap& preciseValues() const { return mPrecise; }
    const CString& focusText() const { return mFocusText; }

private:
    Bx_AppDialog* mpAppDialog;
    BxPreciseValueMap mPrecise;
    CString mFocusText;
};

// A refused check: the message box with the reason and the exchange failed on the control.
void bxFailExchange(CDataExchange* pDX, int controlId, const Bx_Str& reason);
// DDV_BxValidate of a text against the dialog's field.
void bxValidateText(Bx_AppDialog* dialog, CDataExchange* pDX, int controlId, const CString& text);
