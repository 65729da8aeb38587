// A module for the host's tests: one command that shows a modal dialog of the dialog library,
// then prompts on the command line.
#include "kds.h"
#include "kved.h"
#include "kvmfc.h"

namespace {

const char kTemplate[] = "dialog 1 \"Test\" 0,0,100,60\n"
                         "control 1001 Edit \"\" 5,5,80,14\n"
                         "control 1 Button \"OK\" 5,30,40,14\n"
                         "control 2 Button \"Cancel\" 50,30,40,14\n"
                         "end\n";

class TestDialog : public CDialog {
public:
    CString text = "start";

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1001, text); }
};

void showDialog() {
    TestDialog d;
    d.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(kTemplate));
    INT_PTR code = d.DoModal();
    kds_printf("dialog %ld text %s\n", static_cast<long>(code), d.text.GetString());
    int n = 0;
    if (kds_getint("Number: ", &n) == KV_NORM)
        kds_printf("got %d\n", n);
}

} // namespace

extern "C" int kvrxEntryPoint(int message, void*) {
    if (message == 1)
        kvedRegCmds()->addCommand("TESTMFC", "MFCDLG", "MFCDLG", KVED_CMD_MODAL, showDialog);
    else if (message == 2)
        kvedRegCmds()->removeGroup("TESTMFC");
    return 0;
}
