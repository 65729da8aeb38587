// The file-name field. It asks through the host's file dialog when FILEDIA allows it and input is
// interactive, and on the command line otherwise (or when the user chooses to type the name, or
// types "~" to get the dialog). It offers a default name made from the drawing's name, a default
// directory and its extension, checks typed names for forbidden characters and for the
// extension, and by its file type confirms overwriting an existing file, or asks whether new
// output is appended to an existing file or overwrites it.
#pragma once

#include "bx_field.h"

struct kds_callback_packet;

class Bx_File : public InputField {
    BX_DECLARE_CLASSDESC()

    // Any other value behaves as a new file in the file dialog and asks nothing on the command
    // line about an existing one.
    enum FileType : int {
        BX_NEW_FILE = 0,            // an existing file is confirmed on the command line
        BX_EXISTING_FILE = 1,       // the file must exist
        BX_APPEND_OR_OVERWRITE = 3, // an existing file is appended to or overwritten
    };
    enum AppendFlag : int { BX_OVERWRITE = 0, BX_APPEND = 1 };

    // The directory and the extension lose their blanks at both ends; a directory gets a final
    // backslash, an extension a leading ".".
    Bx_File(const Bx_Str& prompt, const Bx_Str& label, FileType type, const Bx_Str& defaultDir,
            const Bx_Str& extension);
    Bx_File(const Bx_File& other) = default;
    Bx_File& operator=(const Bx_File& other) = default;
    ~Bx_File() override;

    Bx_Str value() const { return mValue; }
    // 1 stored; 0 a file that must exist cannot be opened; -2 the name holds a character that
    // is not allowed. Nothing is stored unless 1.
    int setValue(const Bx_Str& name);
    AppendFlag appendFlag() const { return mAppendFlag; }
    void setAppendFlag(AppendFlag flag) { mAppendFlag = flag; }
    // The file dialog's title; empty: a title chosen by the file type.
    void setDialogBoxHeader(const Bx_Str& header) { mDialogBoxHeader = header; }

    FileType fileType() const { return mFileType; }
    const Bx_Str& defaultDir() const { return mDefaultDir; }
    const Bx_Str& extension() const { return mExtension; }

    // "keyword label = name".
    Bx_Str equation() override;
    void print() override;

    // Tile actions of the append-or-overwrite box: close it with status 4 or 5.
    static void appendTileCB(kds_callback_packet* packet);
    static void overwriteTileCB(kds_callback_packet* packet);

protected:
    int commandLinePrompt(int fwdAllowed) override;

private:
    // How a pass ends: another pass, or the end of the prompt.
    enum Pass { NEXT_PASS, END_PROMPT };
    Pass dialogPass(const Bx_Str& defaultName, int& dia, int& done, int& result);
    Pass commandLinePass(const Bx_Str& defaultName, int fwdAllowed, int& dia, int& done,
                         int& result);
    // The name as typed, with the extension rule applied; false after the extension error.
    bool typedName(const Bx_Str& typed, Bx_Str& name) const;
    // The existing-file question of the command line: 1 go on, 0 ask again, -1 end with result.
    int confirmOverwrite(const Bx_Str& name, int& result);
    int askAppendOrOverwrite(const Bx_Str& name, int& result);
    // The host's append-or-overwrite box: false when it cannot be shown.
    bool appendOverwriteBox(int& result);
    // The name from the drawing's name, or none.
    Bx_Str defaultName();

    FileType mFileType;
    Bx_Str mValue;
    Bx_Str mDefaultDir;
    Bx_Str mExtension;
    AppendFlag mAppendFlag = BX_OVERWRITE;
    Bx_Str mDialogBoxHeader;
};
