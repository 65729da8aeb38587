// The input field: the abstract root of every prompt field, and the prompt driver that walks a
// chain of fields. A field holds its texts, borrowed links to the fields around it, its command,
// its dialog link, an optional system-variable binding and its flags; typed fields implement
// commandLinePrompt and a few callbacks, the driver does the rest.
#pragma once

#include "bx_class_desc.h"
#include "bx_string.h"
#include "bx_typed_lists.h"

#include "kvarray.h"
#include "kvwin32.h"

// Field results: what every getUserInput, commandLinePrompt, dialogPrompt and navigation
// callback gives.
constexpr int BX_FIELD_CANCELLED = 0; // cancelled or failed: the whole chain unwinds
constexpr int BX_FIELD_DONE = 1;      // done; from a callback: go on
constexpr int BX_FIELD_FORWARD = 2;   // ">>" in a re-entered field, or "<<" with nowhere to go
constexpr int BX_FIELD_REPROMPT = 4;  // prompt this field again

// A 16-bit integer field without a value; lies outside the host's integer range.
constexpr int BX_INT_UNSET = 0x8000;

class Bx_Command;
class Bx_MasterDialog;
class Bx_FieldDialog;
class Bx_Void_FieldDialog;
class Bx_SystemVariable;

class InputField {
    BX_DECLARE_ROOT_CLASSDESC()

    // 0: the field prompts itself; 1 or 2: its owner (a keyword list or loop) prompts it through
    // keyWordPrompt and the driver makes no prompt of its own. The owner clears 1 after its
    // direct prompt and keeps 2.
    enum DirectMode { NOT_DIRECT = 0, DIRECT_ONCE = 1, DIRECT_KEEP = 2 };

protected:
    // What a typed field asks on the command line. fwdAllowed is non-zero when the field was
    // re-entered by backing up.
    virtual int commandLinePrompt(int fwdAllowed) = 0;

public:
    // The field's dialog, through the dialog link.
    virtual int dialogPrompt();
    // Unhooks the field from the window-message watch; it stays in its command's list.
    virtual ~InputField();
    // Host window messages and transparent commands, while the field watches.
    virtual void korvEventCB(const tagMSG* msg);
    virtual void transparentCmdStartedCB();
    virtual void transparentCmdEndedCB();
    // Sets the valid flag of this field and its next chain; stops at a field whose flag
    // already has the value.
    virtual void setTreeValidity(int valid);
    // "label = value" for displays; empty in the base.
    virtual Bx_Str equation();
    // Back to the default value.
    virtual void reset();
    // The prompt at an owner's keyword prompt. keywords is the owner's keyword list,
    // prompt its prompt text; chosen receives the keyword for the owner. Besides the field
    // results a field may give 5 (it took the answer and the owner ends), 6 (the answer is the
    // field's own keyword) or -2 (the owner drops its direct field). The base fails its check
    // and gives 0.
    virtual int keyWordPrompt(Bx_Str keywords, Bx_Str prompt, Bx_Str& chosen);
    // The prompt driver: prompts this field, then its next chain; "<<" backs up a field.
    virtual int getUserInput(int fwdAllowed);
    // A trace of the field for debugging; nothing in the base.
    virtual void print();
    // Typed fields write their value to the bound variable.
    virtual void setSystemVariable();
    // Navigation callbacks, each giving a field result (BX_FIELD_DONE in the
    // base). enterFieldCB starts the driver, returnFromFieldCB ends a completed one,
    // goingToNextCB runs after an accepted prompt, returningFromNextCB after the next field's
    // chain; backupCB is asked before the parent re-prompts for "<<" (0 refuses); forwardCB is
    // asked by loop fields.
    virtual int enterFieldCB();
    virtual int returnFromFieldCB();
    virtual int goingToNextCB();
    virtual int returningFromNextCB();
    virtual int backupCB();
    virtual int forwardCB();
    // Typed fields call valueSetByUserCB after storing a value the user gave, valueSetCB from
    // their value setters.
    virtual void valueSetByUserCB();
    virtual void valueSetCB();

protected:
    InputField(const Bx_Str& prompt, const Bx_Str& label, const Bx_Str& page);
    InputField(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable,
               const Bx_Str& page);
    // Member-wise: the copy shares the links, the command, the dialog link and the binding.
    InputField(const InputField& other);
    InputField& operator=(const InputField& other);

public:
    Bx_Str label() const { return mLabel; }
    void setLabel(const Bx_Str& label) { mLabel = label; }
    void setPrompt(const Bx_Str& prompt) { mPrompt = prompt; }
    // The keyword label names the field at its owner's keyword prompt (a keyword list or loop
    // offers its fields as keywords) and in displays ("Width = 250"). Its form is "Local
    // _English": the keyword in the user's language, a blank and "_", then the same keyword in
    // English, which scripts and LISP calls give with its "_" ("_Width") in any language; a
    // label without " _" serves as both. Either part may end with "," and its abbreviation
    // ("Width,W"); without one the abbreviation is the first run of capitals and digits ("W" in
    // "Width", "LE" in "LEngth"). The plain label while none is set.
    Bx_Str kwdLabel() const { return mKwdLabel.isNull() ? mLabel : mKwdLabel; }
    void setKwdLabel(const Bx_Str& kwdLabel) { mKwdLabel = kwdLabel; }

    // A next field gets this field's command (and is registered with it).
    InputField* next() const { return mpNext; }
    void setNext(InputField* next);
    void setNext(InputField& next) { setNext(&next); }
    // A member is never a parent: given one, its own parent is stored.
    InputField* parent() const { return mpParent; }
    void setParent(InputField* parent);
    void setParent(InputField& parent) { setParent(&parent); }
    // Kept for subclasses and clients; the driver does not use it.
    InputField* backupField() const { return mpBackup; }
    void setBackupField(InputField& field) { mpBackup = &field; }

    Bx_Command* command() const { return mpCommand; }
    // Stores the command and registers the field with it; a null command changes nothing.
    void setCommand(Bx_Command& command);
    void setCommand(Bx_Command* command);
    // Stores the command without registering the field.
    void advancedOptionCommand(Bx_Command& command) { mpCommand = &command; }

    Bx_SystemVariable* systemVariable() const { return mpSysVar; }
    Bx_MasterDialog* dialog() const { return mpDialog; }
    void setDialog(Bx_MasterDialog* dialog) { mpDialog = dialog; }
    void* userData() const { return mpUserData; }
    void setUserData(void* data) { mpUserData = data; }

    int valid() const { return mValid; }
    void setValidity(int valid) { mValid = valid; }
    int obsolete() const { return mObsolete; }
    void setObsolete() { mObsolete = 1; }
    int childCalled() const { return mChildCalled; }
    void setChildCalled() { mChildCalled = 1; }
    DirectMode directMode() const { return mDirectMode; }
    void setDirectMode(DirectMode mode) { mDirectMode = mode; }
    int directEnabled() const { return mDirectMode == DIRECT_ONCE || mDirectMode == DIRECT_KEEP; }
    int valueIsSet() const { return mValueSet; }

    // Arbitrary typed text (the input layer's keyword flag 128) and typed blanks.
    void setArbitraryInput(int on) { mArbitraryInput = on; }
    int arbitraryInput() const { return mArbitraryInput; }
    Bx_Str arbitraryInputString() const { return mArbitraryText; }
    void setArbitraryInputString(const Bx_Str& text);
    void clearArbitraryInputString();
    int haveArbitraryInput() const { return mHaveArbitraryInput; }

    // Watch flags; they take effect at the next hook(1).
    void catchKorvEvents(int on) { mCatchEvents = on; }
    void setTransparentCmdNotification(int on) { mTransparentNotify = on; }
    int isPrompting() const { return mPrompting; }

    // Called by the driver after every accepted prompt: 1 goes on, 0 cancels, 4 prompts the
    // field again.
    void setGeneralCB(void* data, int (*fn)(void*)) {
        mpGeneralCBData = data;
        mpGeneralCB = fn;
    }

    // The command has an advanced-options field.
    int isThereAdvanced() const;
    // The command's advanced options; without a command 1 when input is interactive, else the
    // error "The answer is refused: input from LISP arguments cannot be asked for again." and 0.
    int advancedUserInputPrompt();
    // The field is shown in its dialog: a dialog link whose status is 0, CMDDIA 1 and
    // interactive input.
    int useDialog();
    Bx_FieldDialog* dialogTabula();
    Bx_Void_FieldDialog* dialogNonTabula();

    // The window-message watch: the host's watcher, the blank substitute for fields that take
    // arbitrary text, and its undoing.
    static void capturedEvent(const tagMSG* msg);
    void allowSpacesCB(const tagMSG* msg);
    void correctArbitrarySpaces(Bx_Str& text);
    // The character a typed blank becomes, from the user's default locale (computed once).
    static int spaceSubstitute();
    // The fields watching host window messages, in the order they were hooked.
    static const KvDbVoidPtrArray& korvEventFields() { return mKorvEventFields; }

protected:
    Bx_Str prompt() const { return mPrompt; }
    void flagValueAsSet() { mValueSet = 1; }
    // The command's keyword string for the given extra labels (see Bx_Command::buildKeywords);
    // a field without a command gets the labels' keywords alone.
    void commandKeywords(Bx_Str* out, const Bx_StrBx_GdlistNonvirtual& labels) const;
    // A LISP argument that is one backslash: consumed, LISP input off, 1.
    int checkForPause();
    // 1 while prompting: joins or leaves the watch table.
    void hook(int on);
    // The screen-menu page shown while the field prompts; empty for none.
    const Bx_Str& page() const { return mPage; }
    void setPage(const Bx_Str& page) { mPage = page; }
    // Screen-menu pages: the field's page before each host request, and back to the root page
    // when a command ends.
    void updateSidebar();
    static void cleanupSidebar();
    // "<<": 0 cancelled, 1 done, 2 nowhere to go (prompt again).
    int backup();
    // The keyword labels of the two fields have the same abbreviation (local or English).
    static int sameKwdLabelAbbrev(const InputField& a, const InputField& b);

private:
    friend class Bx_MasterDialog; // cuts and restores the next link around a single prompt

    static KvDbVoidPtrArray mKorvEventFields;

    Bx_Str mPrompt;
    Bx_Str mLabel;
    Bx_Str mKwdLabel;
    InputField* mpNext = nullptr;
    InputField* mpParent = nullptr;
    InputField* mpBackup = nullptr;
    Bx_SystemVariable* mpSysVar = nullptr;
    Bx_Command* mpCommand = nullptr;
    Bx_MasterDialog* mpDialog = nullptr;
    DirectMode mDirectMode = NOT_DIRECT;
    int mValueSet = 0;
    int mChildCalled = 0;
    int mValid = 1;
    int mObsolete = 0;
    void* mpUserData = nullptr;
    int (*mpGeneralCB)(void*) = nullptr;
    void* mpGeneralCBData = nullptr;
    int mArbitraryInput = 0;
    int mHaveArbitraryInput = 0;
    Bx_Str mArbitraryText;
    int mCatchEvents = 0;
    int mTransparentNotify = 0;
    int mPrompting = 0;
    Bx_Str mPage;
};

// Tests only: the blank substitute is worked out again at its next use.
void bxForgetSpaceSubstitute();
