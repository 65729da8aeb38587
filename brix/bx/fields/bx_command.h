// The command: the field that roots a tree of prompt fields. It lists every field registered
// with it (borrowed, never deleted), builds the keyword string the fields hand to the host, runs
// the advanced options on "??", knows whether input is interactive or comes from LISP, and
// writes fields bound to system variables back when it succeeds.
#pragma once

#include "bx_bitfield.h"
#include "bx_field.h"
#include "bx_typed_lists.h"

// Command services, built once when the module loads.
extern const Bx_Bitfield BX_NO_SERVICES;   // 0
extern const Bx_Bitfield BX_BIDIR_CLI;     // 1: every field offers "<<" and ">>"
extern const Bx_Bitfield BX_ADV_OPTIONS;   // 2: every field offers "??"
extern const Bx_Bitfield BX_PRE_BUILT_SET; // 4: selections accept a pre-built set
extern const Bx_Bitfield BX_USE_PICKFIRST; // 8: selections take the implied selection
extern const Bx_Bitfield BX_DISABLE_FENCE; // 16: located selections offer no fence
extern const Bx_Bitfield BX_ALL_SERVICES;  // 4, 8 and 16 (not 1 and 2)

class Bx_Command : public InputField {
    BX_DECLARE_CLASSDESC()

    // 0: "??" prompts the advanced-options field as a chain; any other value runs only the two
    // advanced-options callbacks.
    enum AdvOptionType { BX_ADV_PROMPT = 0, BX_ADV_CALLBACKS_ONLY = 1 };

protected:
    // The command itself never prompts.
    int commandLinePrompt(int fwdAllowed) override;

public:
    Bx_Command(const Bx_Str& name, const Bx_Bitfield& services);
    // Shares the registered fields (the source command's entry included).
    Bx_Command(const Bx_Command& other);
    Bx_Command& operator=(const Bx_Command& other);
    // Resets the break flag; the fields are not destroyed.
    ~Bx_Command() override;

    // Runs the command: the driver over the whole chain, then the write-back of bound fields
    // when it ends with BX_FIELD_DONE.
    int getUserInput(int fwdAllowed) override;
    // The command's print, then that of every registered field.
    void print() override;

    // Around the advanced options ("??"): goingToAdvancedCB before they are prompted,
    // returningFromAdvancedCB after; a result other than BX_FIELD_DONE ends them with it.
    virtual int goingToAdvancedCB();
    virtual int returningFromAdvancedCB();

    Bx_Bitfield services() const { return mServices; }
    void setServices(const Bx_Bitfield& services) { mServices = services; }

    // The first registered field with that label (byte for byte), or null; the command's own
    // name finds the command.
    InputField* find(const Bx_Str& label) const;
    const InputField_PBx_GdlistNonvirtual& fields() const { return mFields; }

    // The keyword string for the host: the local keywords of "??" (with BX_ADV_OPTIONS), "<<" and
    // ">>" (with BX_BIDIR_CLI) and of each label, each followed by a blank, then "_" and the
    // English keywords in the same order, trailing blanks removed; empty when there is no
    // keyword at all. A label without a keyword adds nothing.
    void buildKeywords(Bx_Str* out, Bx_StrBx_GdlistNonvirtual labels) const;
    // The same from texts ending with a null pointer, each taken verbatim.
    void buildKeywords(Bx_Str* out, const char* label, ...) const;
    // The same for the given services.
    static void keywordString(const Bx_Bitfield& services, Bx_Str* out,
                              const Bx_StrBx_GdlistNonvirtual& labels);

    // Advanced options: prompted for "??"; BX_FIELD_DONE (after a message) when already running
    // or when there is none.
    int getAdvancedUserInput();
    InputField* advancedField() const { return mpAdvanced; }
    void setAdvanced(InputField& field);
    int inAdvanced() const { return mInAdvanced; }
    // For the next "??" only.
    AdvOptionType advancedOptionsType() const { return mAdvType; }
    void setAdvancedOptionsType(AdvOptionType type) { mAdvType = type; }

    // Before a command that can be called from LISP runs: answers from the call's arguments when
    // it has any; the call's result is then nil, otherwise no value.
    static void kdsBegin();
    // Back to interactive input.
    static void kdsEnd();
    // Prompts take their answers from the LISP argument list.
    static int kdsLisp();
    // A LISP expression containing "command" is being evaluated (set by the editor reactor).
    static int rxLisp() { return mRxLisp; }
    static void setRxLispInput(int on) { mRxLisp = on; }
    static int interactive() { return !kdsLisp() && !rxLisp(); }

protected:
    friend class InputField; // registration through setCommand
    void addInputField(InputField* field);

private:
    static int mRxLisp;

    InputField_PBx_GdlistNonvirtual mFields;
    InputField* mpAdvanced = nullptr;
    int mInAdvanced = 0;
    AdvOptionType mAdvType = BX_ADV_PROMPT;
    Bx_Bitfield mServices;
};
