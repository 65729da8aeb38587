// The option loop: a field that offers its members by keyword again and again, running the
// chosen member's prompt each time, until the user chooses the exit keyword. The loop owns its
// exit member (a keyword-only member that is the default until another is set), rebuilds its
// prompt on every pass, can print a status line of its members' equations and can make the
// member chosen last the next default. One member may be direct: as the default it is prompted
// at the loop's own prompt through keyWordPrompt, either ending the loop when it takes the
// answer itself (DIRECT_ENDS) or keeping the loop going without offering the exit keyword
// (DIRECT_REPEATS).
//
// Members are borrowed: the client keeps them alive as long as the loop. A loop is linked into
// its command before members are added; the first member registers the exit member with the
// command.
#pragma once

#include "bx_field.h"
#include "bx_keyword_list.h" // the direct members' results 5, 6 and -2
#include "bx_member.h"
#include "bx_typed_lists.h"

#include <memory>

class Bx_Loop : public InputField {
    BX_DECLARE_CLASSDESC()

    // The kind of the direct member.
    enum DirectFlag {
        NOT_DIRECT = 0,
        DIRECT_ENDS = 1,   // the loop ends when the direct prompt gives 5
        DIRECT_REPEATS = 2 // a value given at the loop's prompt keeps it going; no exit keyword
    };
    // Which member an empty answer chooses.
    enum DynamicFlag {
        FIXED_DEFAULT = 0,   // the default member
        DYNAMIC_DEFAULT = 1, // the member chosen last
    };

    // The exit member's label is "Exit _Exit" followed by the loop's label, its keyword label
    // "Exit _Exit".
    Bx_Loop(const Bx_Str& prompt, const Bx_Str& label);
    // The exit member's label is the loop's label followed by exitLabel, its keyword label
    // exitLabel.
    Bx_Loop(const Bx_Str& prompt, const Bx_Str& label, const Bx_Str& exitLabel, const Bx_Str& page);
    // The copy shares the members but has an exit member of its own, a copy of the source's,
    // in every role the source's own exit member had.
    Bx_Loop(const Bx_Loop& other);
    Bx_Loop& operator=(const Bx_Loop& other);
    // Destroys the exit member the loop made; no member is destroyed.
    ~Bx_Loop() override;

    // Adds a member under the keyword label (the member's own when empty), sorted by English
    // keyword unless alphabetizing is off; the first addition puts the exit member in front as
    // the default. 0 for a duplicate English keyword at the insertion point, and for a loop not
    // yet linked into a command.
    int add(InputField& member, const Bx_Str& kwdLabel);
    // add; the member becomes the default.
    int addDefault(InputField& member, const Bx_Str& kwdLabel);
    // add; with DIRECT_ENDS or DIRECT_REPEATS the member becomes the default and the direct
    // member. NOT_DIRECT is reported and adds a plain member.
    int addDirect(InputField& member, const Bx_Str& kwdLabel, DirectFlag flag);
    // The member of that keyword becomes the default: 1; 0 when none.
    int setDefault(const Bx_Str& kwd);
    // Removes the member of the old keyword and adds the new one: direct with a non-zero flag,
    // default when the old one was, else plain. Replacing the exit member makes the new member
    // the exit (not with DIRECT_REPEATS: 0). 0 when no member has the keyword.
    int replace(const Bx_Str& oldKwd, InputField& newMember, DirectFlag flag,
                const Bx_Str& kwdLabel);
    // The member leaves the loop and its roles; the default falls back to the exit member.
    // 0 for a stranger.
    int remove(InputField& member);
    // The first member whose keyword label has the compare label of text; null when none.
    InputField* find(const Bx_Str& text) const;

    // The labels of the member chosen last and of the default member; empty when none.
    Bx_Str value() const;
    Bx_Str defaultValue() const;
    // The member of that label (or the exit member, by the loop's label followed by label)
    // becomes the current or the default member: 1; 0 when none.
    int setValue(const Bx_Str& label);
    int setDefaultValue(const Bx_Str& label);
    // The members' keyword labels (the list's old texts are destroyed) and the position of the
    // default member, -1 when none.
    void getKwdLabels(Bx_StrBx_GdlistNonvirtual& labels, int& index);

    void setDisplayStatus(int on) { mDisplayStatus = on; }
    // 1: the prompt text follows the keywords.
    void setAppendPrompt(int on) { mAppendPrompt = on; }
    void setAlphabetizeKeywords(int on) { mAlphabetizeKeywords = on; }
    void setDynamicDefault(DynamicFlag flag) { mDynamicDefault = flag; }
    DynamicFlag dynamicDefault() const { return mDynamicDefault; }
    DirectFlag directFlag() const { return mDirectFlag; }

    const InputField_PBx_GdlistNonvirtual& members() const { return mMembers; }
    InputField* directMember() const { return mpDirect; }
    InputField* defaultMember() const { return mpDefault; }
    InputField* currentMember() const { return mpCurrent; }
    InputField* exitMember() const { return mpExit; }

    // "keyword label = value", as displayed.
    Bx_Str equation() override;
    void print() override;

protected:
    int commandLinePrompt(int fwdAllowed) override;
    // This field, its next chain and every member.
    void setTreeValidity(int valid) override;
    int setValueOrDefaultValue(const Bx_Str& label, int isDefault);
    // This pass prints a status line: the flag is on, input is interactive or echoed (CMDECHO),
    // and no implied selection goes to a direct selection-set member.
    int displayStatus() const;

    // Before and after the chosen member's prompt, before and after the direct
    // prompt. A result other than BX_FIELD_DONE from goingToValueCB ends the loop with it;
    // 0 from the direct-prompt pair cancels.
    virtual int goingToValueCB();
    virtual int returningFromValueCB();
    virtual int goingToDirectPromptCB();
    virtual int returningFromDirectPromptCB();

private:
    // The exit member joins the command and the members as the default; 0 (reported) when the
    // loop has no exit member or no command.
    int bootstrapExit();
    // The keyword label of the field the command registered under that label; a member the
    // command does not know answers for itself.
    Bx_Str kwdLabelOf(const Bx_Str& label) const;
    // Takes the source's pointers, with this loop's own exit member for the source's.
    void copyFrom(const Bx_Loop& other);

    InputField* mpDefault = nullptr;
    InputField* mpDirect = nullptr;
    InputField* mpCurrent = nullptr;
    InputField* mpExit = nullptr;
    std::unique_ptr<Bx_Member> mpOwnedExit;
    DirectFlag mDirectFlag = NOT_DIRECT;
    InputField_PBx_GdlistNonvirtual mMembers;
    DynamicFlag mDynamicDefault = FIXED_DEFAULT;
    int mAppendPrompt = 0;
    int mDisplayStatus = 1;
    int mAlphabetizeKeywords = 1;
};
