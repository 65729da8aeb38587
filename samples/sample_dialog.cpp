// Sample command BXDIALOG: a hole pattern whose fields are shown in a programmable dialog.
#include "sample.h"

#include "bx_command.h"
#include "bx_field_dialog.h"
#include "bx_integer_field.h"
#include "bx_real_field.h"
#include "bx_text_field.h"
#include "kds.h"

namespace {

// The dialog of the three fields: "accept" checks and saves the tiles, "Count <" asks the count
// on the command line and shows the dialog again.
class HoleDialog : public Bx_FieldDialog {
public:
    HoleDialog(Bx_Real& diameter, Bx_Int& count, Bx_String& label)
        : Bx_FieldDialog("sample.dcl", "sample.hlp Hole pattern"), mDiameter(diameter),
          mCount(count), mLabel(label) {}

    Bx_Str dialogName() override { return "hole_dialog"; }

    void onInitDialog() override {
        Bx_FieldDialog::onInitDialog();
        initTile("diameter", nullptr, 0, mDiameter.value(), 0);
        initTile("count", nullptr, 0, mCount.value());
        initTile("label", nullptr, 0, mLabel.value().data());
        initTile("pick_count", pickCountCB, 0, nullptr);
    }

    int onOk() override {
        if (!validateTile("diameter", "DIAMETER", 0) || !validateTile("count", "COUNT", 0) ||
            !validateTile("label", "LABEL", 0))
            return 0;
        saveTile("diameter", "DIAMETER", 0);
        saveTile("count", "COUNT", 0);
        saveTile("label", "LABEL", 0);
        return 1;
    }

private:
    static void pickCountCB(kds_callback_packet* packet) {
        auto* dlg = static_cast<HoleDialog*>(packet->client_data);
        // Keep what was typed so far for the next showing.
        dlg->saveTile("diameter", "DIAMETER", 0);
        dlg->saveTile("label", "LABEL", 0);
        dlg->setSinglePrompt("COUNT");
        dlg->doneDialog(2);
    }

    Bx_Real& mDiameter;
    Bx_Int& mCount;
    Bx_String& mLabel;
};

// Asks for the hole diameter (1 to 50), the number of holes (1 to 12) and a label of at most 12
// characters, in the dialog while CMDDIA is 1, else on the command line.
void bxDialog() {
    Bx_Command::kdsBegin();
    {
        Bx_Command cmd("BXDIALOG", BX_BIDIR_CLI);
        Bx_Real diameter("Hole diameter", "DIAMETER", 1.0, 50.0, 10.0, Bx_Real::BX_ZERO_REFUSED);
        Bx_Int count("Number of holes", "COUNT", 1, 12, 4);
        Bx_String label("Label", "LABEL", 12, "HOLES", Bx_String::BX_SPACES);
        cmd.setNext(diameter);
        diameter.setNext(count);
        count.setNext(label);

        HoleDialog dlg(diameter, count, label);
        dlg.setFields(&cmd, &diameter, &count, &label, nullptr);

        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            kds_printf("%s, %s, %s\n", diameter.equation().data(), count.equation().data(),
                       label.equation().data());
        }
    }
    Bx_Command::kdsEnd();
}

const SampleCommand kBxDialog("BXDIALOG", bxDialog);

} // namespace
