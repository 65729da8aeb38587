// Sample command BXWINDOW: a plate whose fields are shown in a window dialog of the dialog
// library, from the sample's resource library.
#include "sample.h"

#include "bx_app_window.h"
#include "bx_command.h"
#include "bx_integer_field.h"
#include "bx_real_field.h"
#include "bx_text_field.h"
#include "kds.h"

namespace {

enum { WIDTH = 1001, HOLES = 1002, NAME = 1003, HOLES_BUTTON = 1010, PLATE_DIALOG = 100 };

// The field dialog: which field each control stands for.
class PlateFields : public Bx_AppDialog {
public:
    PlateFields() : Bx_AppDialog("sample.hlp", "Plate") {}
    void fieldLabel(int controlId, Bx_Str& label) override {
        label = controlId == WIDTH   ? "WIDTH"
                : controlId == HOLES ? "HOLES"
                : controlId == NAME  ? "NAME"
                                     : "";
    }
};

// The window: the width at full precision, the number of holes and the name checked by their
// fields; "Holes <" asks the number of holes on the command line and shows the dialog again.
class PlateWindow : public CAppDialog {
public:
    PlateWindow(HINSTANCE module, PlateFields& fields)
        : CAppDialog(module, PLATE_DIALOG, nullptr, &fields) {
        SetTopicName("sample.hlp", "Plate");
    }

protected:
    BOOL OnInitDialog() override {
        appDialog()->getDefaultValue(HOLES, mHoles);
        Bx_Str name;
        appDialog()->getDefaultValue(NAME, name);
        mName = name.data();
        return CAppDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_PreciseText(pDX, WIDTH, mWidth);
        DDV_BxValidate(pDX, WIDTH, mWidth);
        DDX_Text(pDX, HOLES, mHoles);
        DDV_BxValidate(pDX, HOLES, mHoles);
        DDX_Text(pDX, NAME, mName);
        DDV_BxValidate(pDX, NAME, mName);
        if (!pDX->m_bSaveAndValidate || pDX->HasFailed())
            return;
        appDialog()->setValue(WIDTH, mWidth);
        appDialog()->setValue(HOLES, mHoles);
        Bx_Str name;
        name.setFromUserInput(mName);
        appDialog()->setValue(NAME, name);
    }
    afx_msg void OnWidthFocus() { EditBoxSetFocus(WIDTH, this); }
    afx_msg void OnWidthKill() { EditBoxKillFocus(WIDTH, this); }
    afx_msg void OnHolesButton() {
        if (!UpdateData(TRUE))
            return;
        appDialog()->setSinglePrompt("HOLES");
        EndDialog(BX_SINGLE_PROMPT_END);
    }

private:
    double mWidth = 0.0;
    int mHoles = 0;
    CString mName;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlateWindow, CAppDialog)
ON_EN_SETFOCUS(WIDTH, OnWidthFocus)
ON_EN_KILLFOCUS(WIDTH, OnWidthKill)
ON_BN_CLICKED(HOLES_BUTTON, OnHolesButton)
END_MESSAGE_MAP()

// Asks for the plate width (10 to 500), the number of holes (0 to 12) and a name of at most 12
// characters, in the window dialog while CMDDIA is 1, else on the command line.
void bxWindow() {
    HINSTANCE module = CResUtil::loadResourceDLL("sample_resources.dll");
    if (!module)
        return;
    HINSTANCE before = AfxGetResourceHandle();
    Bx_Command::kdsBegin();
    {
        Bx_Command cmd("BXWINDOW", BX_BIDIR_CLI);
        Bx_Real width("Plate width", "WIDTH", 10.0, 500.0, 100.0, Bx_Real::BX_ZERO_REFUSED);
        Bx_Int holes("Number of holes", "HOLES", 0, 12, 4);
        Bx_String name("Plate name", "NAME", 12, "PLATE", Bx_String::BX_SPACES);
        cmd.setNext(width);
        width.setNext(holes);
        holes.setNext(name);

        PlateFields fields;
        fields.setFields(&cmd, &width, &holes, &name, nullptr);
        PlateWindow window(module, fields);
        fields.setWindow(&window);

        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            kds_printf("%s, %s, %s\n", width.equation().data(), holes.equation().data(),
                       name.equation().data());
        }
    }
    Bx_Command::kdsEnd();
    // The library goes: it must not stay the current resource module.
    if (AfxGetResourceHandle() == module)
        AfxSetResourceHandle(before);
    FreeLibrary(module);
}

const SampleCommand kBxWindow("BXWINDOW", bxWindow);

} // namespace
