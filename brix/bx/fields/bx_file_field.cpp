/*
 * Asks for a file name, checks it and stores it. commandLinePrompt reads FILEDIA, works out one
 * default name and then runs passes: dialogPass shows the host's file dialog, commandLinePass
 * reads typed text, and either can hand over to the other by changing dia. Both store through
 * setValue, which is where a bad name is refused; done tells the loop that a name is stored, and
 * result carries how the prompt ended. For the append-or-overwrite type an existing file leads to
 * a question, in a box after the dialog or as keywords on the command line, whose answer lands in
 * mAppendFlag.
 */
#include "bx_file_field.h"

#include "bx_field_helpers.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_keyword_list.h"
#include "bx_logical_field.h"
#include "bx_member.h"
#include "bx_message.h"
#include "bx_util.h"

#include "kds.h"
#include "kds_dialog.h"
#include "kved_res.h"
#include "kvmbctype.h"
#include "xmf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using bxfield::hasService;
using bxfield::userText;

BX_DEFINE_CLASSDESC(Bx_File, InputField);

namespace {

// Dialog status of the append-or-overwrite box's tiles.
constexpr int kAppendStatus = 4;
constexpr int kOverwriteStatus = 5;

void errorText(const char* text) {
    Bx_Msg::error(Bx_Str(text));
}

// The error for a name setValue refused: 0 the file cannot be opened, -2 a character.
void refusedName(int result) {
    if (result == 0)
        errorText(xmf_get_message(4, 18, nullptr));
    else
        errorText(xmf_get_message(4, 19, nullptr));
}

// Existence is tested by opening the file for reading.
bool fileExists(const Bx_Str& name) {
    std::FILE* f = std::fopen(name.data(), "r");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

bool forbidden(unsigned char c) {
    return std::strchr("\"'*<>?`|", c) != nullptr;
}

// The byte offset where the last part of a path starts: after its last directory separator.
int lastPartStart(const Bx_Str& name) {
    // With no separator the whole text is the last part, so the result stays 0; for
    // "my.dir\report" it ends at 7, the byte after the backslash.
    int start = 0;
    const int n = name.byteLength();
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(name.getByte(i));
        // In some code pages, such as 932, the second byte of a character can have the value of a
        // backslash, so the pair is skipped whole. A lead byte at the very end has no partner and
        // is looked at as a single byte.
        if (_ismbblead(b) && i + 1 < n) {
            ++i;
            continue;
        }
        if (b == '\\' || b == '/')
            start = i + 1;
    }
    return start;
}

// The byte offset of the last "." of the name's last part, -1 when it has none.
int extensionStart(const Bx_Str& name) {
    int dot = -1;
    const int n = name.byteLength();
    // Starting at the last part keeps a dot in a folder name from being taken for an extension:
    // "my.dir\report" gives -1, while "a.b.txt" gives 3.
    for (int i = lastPartStart(name); i < n; ++i) {
        const auto b = static_cast<unsigned char>(name.getByte(i));
        if (_ismbblead(b) && i + 1 < n) {
            ++i;
            continue;
        }
        if (b == '.')
            dot = i;
    }
    return dot;
}

Bx_Str bytesFrom(const Bx_Str& text, int offset) {
    return userText(text.data() + offset);
}

} // namespace

// --- Construction and value ------------------------------------------------------------------

Bx_File::Bx_File(const Bx_Str& prompt, const Bx_Str& label, FileType type, const Bx_Str& defaultDir,
                 const Bx_Str& extension)
    : InputField(prompt, label, Bx_Str()), mFileType(type), mDefaultDir(defaultDir.strip(2, ' ')),
      mExtension(extension.strip(2, ' ')) {
    // The blanks are gone by now, so a directory of blanks alone is null here and gets no
    // backslash, which keeps it meaning "no directory" in defaultName.
    if (!mDefaultDir.isNull() && mDefaultDir.getByte(mDefaultDir.byteLength() - 1) != '\\')
        mDefaultDir += "\\";
    if (!mExtension.isNull() && mExtension.getByte(0) != '.') {
        Bx_Str dotted(".");
        dotted += mExtension;
        mExtension = dotted;
    }
}

Bx_File::~Bx_File() = default;

// A file that must exist is accepted on being opened, without a character check; the other types
// have their characters checked and the disk left alone. mValue and the callbacks come after the
// refusals, so a refused name leaves the earlier value in place.
int Bx_File::setValue(const Bx_Str& name) {
    if (mFileType == BX_EXISTING_FILE) {
        if (!fileExists(name))
            return 0;
    } else {
        const int n = name.byteLength();
        for (int i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(name.getByte(i));
            if (_ismbblead(b) && i + 1 < n) {
                ++i;
                continue;
            }
            // The two tests complement each other: a control byte such as 0x01 is in none of these
            // classes, while "*" is punctuation and is caught by forbidden.
            const bool allowed =
                _ismbcalpha(b) || _ismbcdigit(b) || _ismbcpunct(b) || _ismbcspace(b);
            if (!allowed || forbidden(b))
                return -2;
        }
    }
    mValue = name;
    flagValueAsSet();
    valueSetCB();
    return 1;
}

Bx_Str Bx_File::equation() {
    Bx_Str text = kwdLabel();
    text += " = ";
    text += mValue;
    return text;
}

void Bx_File::print() {}

void Bx_File::appendTileCB(kds_callback_packet* packet) {
    if (packet)
        kds_done_dialog(packet->dialog, kAppendStatus);
}

void Bx_File::overwriteTileCB(kds_callback_packet* packet) {
    if (packet)
        kds_done_dialog(packet->dialog, kOverwriteStatus);
}

// --- The prompt ------------------------------------------------------------------------------

Bx_Str Bx_File::defaultName() {
    Bx_Str name = value();
    if (name.isNull()) {
        resbuf rb{};
        if (kds_getvar("DWGNAME", &rb) == KV_NORM) {
            if (rb.restype == KV_T_STR && rb.resval.rstring) {
                const Bx_Str drawing = userText(rb.resval.rstring);
                if (!mDefaultDir.isNull()) {
                    // With a directory, the drawing's folder is dropped but its own extension
                    // stays: "C:\work\PART1.DWG" with "D:\out\" and ".txt" gives
                    // "D:\out\PART1.DWG.txt".
                    const char* last = std::strrchr(drawing.data(), '\\');
                    name = mDefaultDir;
                    name += userText(last ? last + 1 : drawing.data());
                } else {
                    // Without a directory the text is cut at the dot before the field's extension
                    // is added: "PART1.DWG" gives "PART1.txt".
                    const int dot = drawing.charIndex(".");
                    name = dot < 0 ? drawing : drawing(0, dot);
                }
                name += mExtension;
            }
            // The string from kds_getvar is the caller's to free, and it is freed after the last
            // use of drawing.
            if (rb.restype == KV_T_STR)
                std::free(rb.resval.rstring);
        }
    }
    // An unnamed drawing gives no default.
    Bx_Str upper = name;
    upper.toUpper();
    if (std::strncmp(upper.data(), xmf_get_message(4, 139, nullptr), 7) == 0)
        name.setToNull();
    return name;
}

int Bx_File::commandLinePrompt(int fwdAllowed) {
    int dia = 0;
    resbuf rb{};
    if (kds_getvar("FILEDIA", &rb) == KV_NORM) {
        if (rb.restype == KV_T_SHORT)
            dia = rb.resval.rint;
        else if (rb.restype == KV_T_STR)
            std::free(rb.resval.rstring);
    }
    if (!Bx_Command::interactive())
        dia = 0;
    // Worked out once, before the loop: a name stored by a dialog pass does not change the default
    // shown by a later command-line pass.
    const Bx_Str defaultText = defaultName();

    hook(1);
    int result = BX_FIELD_DONE;
    int done = 0;
    for (;;) {
        // Both passes take dia, done and result by reference. Changing dia and returning NEXT_PASS
        // is how one kind hands over to the other; a cancel or a stored name ends the loop even
        // when the pass returned NEXT_PASS.
        const Pass pass = dia ? dialogPass(defaultText, dia, done, result)
                              : commandLinePass(defaultText, fwdAllowed, dia, done, result);
        if (pass == END_PROMPT || result == BX_FIELD_CANCELLED || done)
            break;
    }
    hook(0);
    return result;
}

Bx_File::Pass Bx_File::dialogPass(const Bx_Str& defaultText, int& dia, int& done, int& result) {
    Bx_Str ext = mExtension;
    while (ext.getByte(0) == '.')
        ext = bytesFrom(ext, 1);

    resbuf* rb = kds_newrb(KV_T_STR);
    if (!rb) {
        kds_fail(xmf_get_message(4, 98, nullptr));
        result = BX_FIELD_CANCELLED;
        return END_PROMPT;
    }
    rb->resval.rstring = nullptr;

    int flags;
    Bx_Str title;
    if (mFileType == BX_EXISTING_FILE) {
        flags = 0;
        title = Bx_Str(xmf_get_message(4, 170, nullptr));
    } else if (mFileType == BX_APPEND_OR_OVERWRITE) {
        // This type asks its own question after the dialog, in appendOverwriteBox, so it also
        // passes KDS_FILED_NO_REPLACE_ASK.
        flags = KDS_FILED_WRITE | KDS_FILED_NO_REPLACE_ASK;
        title = Bx_Str(xmf_get_message(4, 172, nullptr));
    } else {
        flags = KDS_FILED_WRITE;
        title = Bx_Str(xmf_get_message(4, 171, nullptr));
    }
    if (!mDialogBoxHeader.isNull())
        title = mDialogBoxHeader;

    // The host finds its own dialog resources through the current resource handle.
    HINSTANCE hostResources = kvedGetKorvResourceInstance();
    HINSTANCE saved = kvmfcGetResourceHandle();
    if (hostResources)
        kvmfcSetResourceHandle(hostResources);
    const int rc = kds_getfiled(title.data(), defaultText.data(), ext.data(), flags, rb);
    kvmfcSetResourceHandle(saved);

    bool stored = false;
    if (rc == KV_NORM) {
        // A short of 1 in place of a string is the dialog's sign for typing instead; done stays 0,
        // so the next pass asks on the command line.
        if (rb->restype == KV_T_SHORT && rb->resval.rint == 1) {
            // The user chose to type the name.
            dia = 0;
        } else {
            const Bx_Str chosen = rb->restype == KV_T_STR ? userText(rb->resval.rstring) : Bx_Str();
            const int s = setValue(chosen);
            if (s == 1) {
                valueSetByUserCB();
                stored = true;
                done = 1;
            } else {
                // A refused name is no answer: the dialog asks again.
                refusedName(s);
                if (!Bx_Command::interactive()) {
                    errorText(xmf_get_message(4, 4, nullptr));
                    result = BX_FIELD_CANCELLED;
                }
            }
        }
    } else if (rc == KV_ERROR) {
        result = BX_FIELD_CANCELLED;
    } else {
        kds_fail(xmf_get_message(4, 173, nullptr));
        result = BX_FIELD_CANCELLED;
    }
    kds_relrb(rb);

    // The box is for a name stored in this pass whose file is already there. appendOverwriteBox
    // returns true even on a cancel, having set result, so the fallback below runs only when the
    // box could not be shown.
    if (stored && dia && mFileType == BX_APPEND_OR_OVERWRITE && result != BX_FIELD_CANCELLED &&
        fileExists(mValue) && !appendOverwriteBox(result)) {
        // The question comes on the command line, with the name asked again there.
        dia = 0;
        // done must go back to 0 along with dia, or the loop would end with the name stored and
        // the question never asked.
        done = 0;
    }
    return NEXT_PASS;
}

bool Bx_File::appendOverwriteBox(int& result) {
    int dcl = -1;
    kds_hdlg box = nullptr;
    if (kds_load_dialog("utility.dcl", &dcl) != KV_NORM ||
        kds_new_dialog("append_overwrite_box", dcl, nullptr, &box) != KV_NORM) {
        // dcl starts at -1, so a value of 0 or more means the file was loaded and must be unloaded
        // though the box was not made.
        if (dcl >= 0)
            kds_unload_dialog(dcl);
        char text[255];
        std::snprintf(text, sizeof text, "%s %s", xmf_get_message(4, 174, nullptr),
                      "\"append overwrite box\"");
        kds_fail(text);
        return false;
    }
    kds_action_tile(box, "append", &Bx_File::appendTileCB);
    kds_action_tile(box, "overwrite", &Bx_File::overwriteTileCB);
    int status = 0;
    kds_start_dialog(box, &status);
    kds_unload_dialog(dcl);
    // mAppendFlag changes for these two statuses alone; a cancel keeps its earlier value, and the
    // name already in mValue stays.
    if (status == kAppendStatus)
        mAppendFlag = BX_APPEND;
    else if (status == kOverwriteStatus)
        mAppendFlag = BX_OVERWRITE;
    else
        result = BX_FIELD_CANCELLED;
    return true;
}

bool Bx_File::typedName(const Bx_Str& typed, Bx_Str& name) const {
    name = typed;
    const int dot = extensionStart(typed);
    if (dot < 0) {
        // The extension is added in upper case while the typed part keeps its case: "report" gives
        // "report.TXT". A null extension adds nothing.
        Bx_Str ext = mExtension;
        ext.toUpper();
        name += ext;
        return true;
    }
    // Without an extension of its own the field takes any.
    if (mExtension.isNull())
        return true;
    // The part from the dot is compared without regard to case. On a match the whole path goes to
    // upper case, folders included: "v1.2\Report.Txt" gives "V1.2\REPORT.TXT".
    const Bx_Str part = bytesFrom(typed, dot);
    Bx_Str lowerPart = part;
    lowerPart.toLower();
    Bx_Str lowerExt = mExtension;
    lowerExt.toLower();
    if (lowerPart == lowerExt) {
        name.toUpper();
        return true;
    }
    Bx_Str text("\"");
    text += part;
    text += "\": ";
    text += Bx_Str(xmf_get_message(4, 160, nullptr));
    Bx_Msg::error(text);
    return false;
}

int Bx_File::confirmOverwrite(const Bx_Str& name, int& result) {
    kds_printf("\n'%s' ", name.data());
    Bx_Command* cmd = command();
    Bx_Logical question(Bx_Str(xmf_get_message(4, 56, nullptr)),
                        Bx_Str(xmf_get_message(4, 57, nullptr)), Bx_Logical::BX_YES_NO_ALT, 1,
                        Bx_Str());
    if (cmd)
        question.advancedOptionCommand(*cmd);
    question.setParent(this);
    const int r = question.getUserInput(0);
    if (r == BX_FIELD_CANCELLED || !valid()) {
        result = r;
        return -1;
    }
    if (r == BX_FIELD_FORWARD)
        return 0;
    // A "no" asks for the name again if someone is there to give one; otherwise it becomes a
    // cancel.
    if (question.value() == 0) {
        if (Bx_Command::interactive())
            return 0;
        errorText(xmf_get_message(4, 4, nullptr));
        result = BX_FIELD_CANCELLED;
        return -1;
    }
    return 1;
}

int Bx_File::askAppendOrOverwrite(const Bx_Str& name, int& result) {
    kds_printf("\n'%s' ", name.data());
    const Bx_Str appendLabel = Bx_Str(xmf_get_message(4, 59, nullptr));
    // Nothing of the question is registered with the command: the members are added before
    // the list has the command, and the list gets it without registering.
    Bx_ListEx question(Bx_Str(xmf_get_message(4, 58, nullptr)), appendLabel);
    Bx_Member overwrite(Bx_Str(xmf_get_message(4, 57, nullptr)));
    Bx_Member append(appendLabel);
    question.add(overwrite, Bx_Str());
    question.addDefault(append, Bx_Str());
    if (Bx_Command* cmd = command())
        question.advancedOptionCommand(*cmd);
    question.setParent(this);
    const int r = question.getUserInput(0);
    if (r == BX_FIELD_CANCELLED || !valid()) {
        result = r;
        return -1;
    }
    if (r == BX_FIELD_FORWARD)
        return 0;
    mAppendFlag = question.value() == appendLabel ? BX_APPEND : BX_OVERWRITE;
    return 1;
}

Bx_File::Pass Bx_File::commandLinePass(const Bx_Str& defaultText, int fwdAllowed, int& dia,
                                       int& done, int& result) {
    Bx_Str ask = prompt();
    if (defaultText.isNull()) {
        ask += ": ";
    } else {
        ask += " <";
        ask += defaultText;
        ask += ">: ";
    }
    const Bx_Command* cmd = command();
    const bool bidir = hasService(cmd, BX_BIDIR_CLI);
    const bool advanced = hasService(cmd, BX_ADV_OPTIONS);
    const Bx_Str backKey = Bx_Util::GetCompareLabel("<<");
    const Bx_Str forwardKey = Bx_Util::GetCompareLabel(">>");
    const Bx_Str advancedKey = Bx_Util::GetCompareLabel("??");

    for (;;) {
        updateSidebar();
        char typed[QO_MAX_ANSWER + 1] = "";
        const int rc = qo_getstring(0, ask.data(), typed);
        if (rc == KV_CANCEL) {
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 45, nullptr)));
            result = BX_FIELD_CANCELLED;
            return END_PROMPT;
        }
        if (rc == KV_ERROR) {
            errorText(xmf_get_message(4, 3, nullptr));
            result = BX_FIELD_CANCELLED;
            return END_PROMPT;
        }
        const Bx_Str answer = userText(typed);
        Bx_Str name;
        if (answer.isNull()) {
            if (defaultText.isNull()) {
                if (Bx_Command::interactive())
                    continue;
                errorText(xmf_get_message(4, 4, nullptr));
                result = BX_FIELD_CANCELLED;
                return END_PROMPT;
            }
            // The default is taken as it stands, without typedName's extension rule or upper case,
            // so "PART1.txt" stays in that case. The checks for an existing file further down
            // still apply to it.
            name = defaultText;
        } else if (bidir && answer == backKey) {
            // When backup reports done or cancelled the prompt is over; after another result this
            // field is asked again and result returns to its starting value.
            const int b = backup();
            if (b == BX_FIELD_CANCELLED || b == BX_FIELD_DONE) {
                result = b;
                return END_PROMPT;
            }
            result = BX_FIELD_DONE;
            continue;
        } else if (bidir && answer == forwardKey) {
            // With fwdAllowed set, going forward is left to the caller. If not, a field for which
            // childCalled holds finishes as done, and otherwise the user gets a message and the
            // same prompt.
            if (fwdAllowed) {
                result = BX_FIELD_FORWARD;
                return END_PROMPT;
            }
            if (childCalled()) {
                result = BX_FIELD_DONE;
                return END_PROMPT;
            }
            Bx_Msg::message(Bx_Str(xmf_get_message(4, 87, nullptr)));
            continue;
        } else if (advanced && answer == advancedKey) {
            if (command()) {
                result = command()->getAdvancedUserInput();
                if (result == BX_FIELD_CANCELLED)
                    return END_PROMPT;
                continue;
            }
            BX_ASSERT(command());
            if (Bx_Command::interactive())
                continue;
            errorText(xmf_get_message(4, 4, nullptr));
            result = BX_FIELD_CANCELLED;
            return END_PROMPT;
        } else if (answer == "~") {
            // Opens the dialog even when FILEDIA is 0; done is still 0, so the loop runs a dialog
            // pass next.
            dia = 1;
            return NEXT_PASS;
        } else if (!typedName(answer, name)) {
            result = BX_FIELD_CANCELLED;
            return END_PROMPT;
        }

        // The question comes before setValue, so a cancel here leaves mValue as it was.
        if (mFileType == BX_NEW_FILE && fileExists(name)) {
            const int go = confirmOverwrite(name, result);
            if (go < 0)
                return END_PROMPT;
            if (go == 0)
                continue;
        } else if (mFileType == BX_APPEND_OR_OVERWRITE && fileExists(name)) {
            const int go = askAppendOrOverwrite(name, result);
            if (go < 0)
                return END_PROMPT;
            if (go == 0)
                continue;
        }

        const int s = setValue(name);
        // The name is echoed before the result is looked at, so a refused name appears ahead of
        // its error.
        kds_printf("\n'%s' ", name.data());
        if (s == 1) {
            valueSetByUserCB();
            done = 1;
            return NEXT_PASS;
        }
        refusedName(s);
        if (Bx_Command::interactive())
            continue;
        errorText(xmf_get_message(4, 4, nullptr));
        result = BX_FIELD_CANCELLED;
        return END_PROMPT;
    }
}
