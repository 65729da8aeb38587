/*
 * Connects the toolkit's field dialogs to MFC windows: it runs, creates and destroys the window
 * and moves control contents to and from the fields. Numbers take a special path: the exact value
 * of each control is kept in mPrecise when the control is loaded, replaced when an edit loses
 * focus with a changed text, and read back on saving. The focus handlers must therefore be called
 * for each precise edit control, or a typed change never reaches the saved value.
 */
#include "bx_app_dialog.h"

#include "bx_app_window.h"
#include "bx_assert.h"

Bx_AppDialog::Bx_AppDialog(const Bx_Str& helpFile, const Bx_Str& helpTopic)
    : Bx_Void_FieldDialog(helpFile, helpTopic) {}

Bx_AppDialog::~Bx_AppDialog() = default;

// Any other end code, cancel and a failed DoModal included, gives 0.
int Bx_AppDialog::mapToTabula(int endCode) {
    if (endCode == IDOK)
        return 1;
    if (endCode == BX_SINGLE_PROMPT_END)
        return 2;
    return 0;
}

// A property sheet is not a CDialog in MFC, so each needs its own test and cast. The 2 in the last
// line is an end code still to be mapped, not the result 2.
int Bx_AppDialog::doModal() {
    if (mpWindow && mpWindow->IsKindOf(RUNTIME_CLASS(CPropertySheet)))
        return mapToTabula(static_cast<int>(static_cast<CPropertySheet*>(mpWindow)->DoModal()));
    if (mpWindow && mpWindow->IsKindOf(RUNTIME_CLASS(CDialog)))
        return mapToTabula(static_cast<int>(static_cast<CDialog*>(mpWindow)->DoModal()));
    return mapToTabula(2);
}

Korv::ErrorStatus Bx_AppDialog::status() {
    return Korv::eOk;
}

int Bx_AppDialog::Create() {
    if (mpWindow && mpWindow->IsKindOf(RUNTIME_CLASS(CAppDialog)))
        return static_cast<CAppDialog*>(mpWindow)->Create();
    return 0;
}

int Bx_AppDialog::Destroy() {
    if (mpWindow && mpWindow->IsKindOf(RUNTIME_CLASS(CAppDialog)))
        return static_cast<CAppDialog*>(mpWindow)->Destroy();
    return 0;
}

// --- Data exchange -----------------------------------------------------------------------------

namespace {

// An edit control's text as the toolkit's string, taken as it stands.
Bx_Str textOf(const CString& text) {
    Bx_Str s;
    s.setFromUserInput(text.GetString());
    return s;
}

// Validation applies only when saving. Once the exchange has failed, later checks do nothing and
// show no second message.
bool saving(CDataExchange* pDX) {
    return pDX && !pDX->HasFailed() && pDX->m_bSaveAndValidate;
}

} // namespace

// A control without an entry counts as a valid 0.0, not as invalid input.
ValidDouble bxPreciseEntry(const BxPreciseValueMap& map, int controlId) {
    ValidDouble entry;
    if (!map.Lookup(controlId, entry))
        return ValidDouble(1, 0.0);
    return entry;
}

// An untouched text keeps the exact number: 1.23456789 shown as 1.2346 stays 1.23456789, where
// reading the text again would lose digits. A refused text gives an invalid entry, whose -1.0 is
// never used as a value.
ValidDouble bxPreciseAfterEdit(const ValidDouble& before, const CString& focusText,
                               const CString& text, bool converted, double number) {
    if (text == focusText)
        return before;
    return converted ? ValidDouble(1, number) : ValidDouble(0, -1.0);
}

void bxFailExchange(CDataExchange* pDX, int controlId, const Bx_Str& reason) {
    AfxMessageBox(reason.data(), MB_OK);
    // Must come before Fail, which uses the control noted here to put the focus back on it.
    pDX->PrepareEditCtrl(controlId);
    pDX->Fail();
}

void bxValidateText(Bx_AppDialog* dialog, CDataExchange* pDX, int controlId, const CString& text) {
    if (!dialog || !saving(pDX))
        return;
    Bx_Str reason;
    if (!dialog->validate(controlId, textOf(text), reason))
        bxFailExchange(pDX, controlId, reason);
}

DialogCommon::DialogCommon(Bx_AppDialog* dialog) : mpAppDialog(dialog), mPrecise(10) {
    // CMap lets its table size be set only while the map is empty, hence here.
    mPrecise.InitHashTable(17);
}

DialogCommon::~DialogCommon() = default;

void DialogCommon::DDV_BxValidate(CDataExchange* pDX, int controlId, const CString& text) {
    bxValidateText(mpAppDialog, pDX, controlId, text);
}

void DialogCommon::DDV_BxValidate(CDataExchange* pDX, int controlId, int value) {
    if (!mpAppDialog || !saving(pDX))
        return;
    Bx_Str reason;
    if (!mpAppDialog->validate(controlId, value, reason))
        bxFailExchange(pDX, controlId, reason);
}

void DialogCommon::DDV_BxValidate(CDataExchange* pDX, int controlId, double value) {
    if (!mpAppDialog || !saving(pDX))
        return;
    Bx_Str reason;
    if (!mpAppDialog->validate(controlId, value, reason))
        bxFailExchange(pDX, controlId, reason);
}

// Loading fetches the default twice, as the number kept in mPrecise and as the text shown. Saving
// never reads the control: it takes the kept number, or fails and leaves value alone if the last
// edit was refused.
void DialogCommon::DDX_PreciseText(CDataExchange* pDX, int controlId, double& value) {
    if (!mpAppDialog || !pDX || pDX->HasFailed())
        return;
    if (!pDX->m_bSaveAndValidate) {
        mpAppDialog->getDefaultValue(controlId, value);
        mPrecise.SetAt(controlId, ValidDouble(1, value));
        Bx_Str text;
        mpAppDialog->getDefaultValue(controlId, text);
        CString shown(text.data());
        DDX_Text(pDX, controlId, shown);
        return;
    }
    ValidDouble entry = bxPreciseEntry(mPrecise, controlId);
    if (entry.isValid()) {
        value = entry.value();
        return;
    }
    bxFailExchange(pDX, controlId, "Invalid input.");
}

// One text serves all controls, since only one has the focus at a time.
void DialogCommon::EditBoxSetFocus(int controlId, CWnd* parent) {
    CWnd* control = parent ? parent->GetDlgItem(controlId) : nullptr;
    if (control)
        control->GetWindowText(mFocusText);
}

void DialogCommon::EditBoxKillFocus(int controlId, CWnd* parent) {
    CWnd* control = parent ? parent->GetDlgItem(controlId) : nullptr;
    if (!control || !mpAppDialog)
        return;
    CString text;
    control->GetWindowText(text);
    // Leaves the entry as it is, so a refused text that is visited again without a change stays
    // invalid.
    if (text == mFocusText)
        return;
    double number = 0.0;
    bool converted = mpAppDialog->convertStringToDouble(controlId, textOf(text), &number) != 0;
    mPrecise.SetAt(controlId, bxPreciseAfterEdit(bxPreciseEntry(mPrecise, controlId), mFocusText,
                                                 text, converted, number));
}
