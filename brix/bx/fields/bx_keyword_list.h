// The keyword list: a field whose value is one of its child fields, chosen by keyword. The list
// offers the children's keywords on the command line with the default child last in angle
// brackets, makes the chosen child its value and runs that child's own prompt. One child may be
// direct: as the default it is prompted at the list's own prompt through keyWordPrompt, so that
// a number (or a point, a selection) can be given there instead of a keyword. One child may be
// the backup child, whose keyword works as "<<". Bound to a system variable, the list takes its
// default keyword from it and writes the chosen child's keyword label back.
//
// Children are borrowed: the client keeps them alive as long as the list. A child is registered
// with the list's command when it is added, so a client adds children after linking the list.
#pragma once

#include "bx_field.h"
#include "bx_typed_lists.h"

// What a direct child's keyWordPrompt may give besides the field results.
constexpr int BX_DIRECT_ANSWERED = 5; // the child took the answer: the list ends, nothing chosen
constexpr int BX_DIRECT_KEYWORD = 6;  // the answer is a keyword of the list
constexpr int BX_DIRECT_DROP = -2;    // the list drops its direct child and asks for a keyword

class Bx_ListEx : public InputField {
    BX_DECLARE_CLASSDESC()

    // What the prompt shows besides the prompt text.
    enum SkipList { BX_PROMPT_ONLY = 0, BX_SHOW_KEYWORDS = 1 };

    Bx_ListEx(const Bx_Str& prompt, const Bx_Str& label);
    Bx_ListEx(const Bx_Str& prompt, const Bx_Str& label, const Bx_Str& defaultLabel,
              const Bx_Str& page);
    // The default keyword label is the variable's text now.
    Bx_ListEx(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable,
              const Bx_Str& page);
    // The copy shares the children.
    Bx_ListEx(const Bx_ListEx& other) = default;
    Bx_ListEx& operator=(const Bx_ListEx& other) = default;
    // No child is destroyed.
    ~Bx_ListEx() override;

    // Adds a child under the keyword label (the child's own when empty), sorted by English
    // keyword unless alphabetizing is off. 0 for a child whose upper-cased English keyword
    // equals that of the child it would be put before (reliable only in a sorted list).
    int add(InputField& child, const Bx_Str& kwdLabel);
    // add; the child becomes the value and its keyword label the default.
    int addDefault(InputField& child, const Bx_Str& kwdLabel);
    // add; the child becomes the value and the direct child.
    int addDirect(InputField& child, const Bx_Str& kwdLabel);
    // addDefault; the child's keyword then works as "<<". 0 when there is a backup child.
    int addBackup(InputField& child, const Bx_Str& kwdLabel);
    // The default keyword label, when it names a child (see find): 1, else 0.
    int setDefault(const Bx_Str& kwd);
    // Removes the child of the old keyword and adds the new one: direct when asked, default
    // when the old keyword was the default label, else plain. 0 when no child has the keyword.
    int replace(const Bx_Str& oldKwd, InputField& newChild, int direct, const Bx_Str& kwdLabel);
    // The child leaves the list (and its direct, default and value roles). 0 for a stranger.
    int remove(InputField& child);
    // The first child whose keyword label has the compare label of text; null when none.
    InputField* find(const Bx_Str& text) const;

    // The label (not the keyword label) of the selected child; empty without children. While
    // the user has not chosen, the default label (or the bound variable) picks the child.
    Bx_Str value();
    // The first child whose label has the compare label of label becomes the value: 1. 0, and
    // nothing changes, when there is none.
    int setValue(const Bx_Str& label);
    // The children's keyword labels (the list's old texts are destroyed) and the position of
    // the current child, -1 when none.
    void getKwdLabels(Bx_StrBx_GdlistNonvirtual& labels, int& index);

    void setSkipListFlag(SkipList flag) { mSkipList = flag; }
    SkipList skipListFlag() const { return mSkipList; }
    // 1: the prompt text follows the keywords.
    void setAppendPrompt(int on) { mAppendPrompt = on; }
    int appendPrompt() const { return mAppendPrompt; }
    // 1: a list of two children offers the child that is not the value as the default.
    void setOppositeValueAsDefault(int on) { mOppositeValueAsDefault = on; }
    int oppositeValueAsDefault() const { return mOppositeValueAsDefault; }
    void setAlphabetizeKeywords(int on) { mAlphabetizeKeywords = on; }
    int alphabetizeKeywords() const { return mAlphabetizeKeywords; }
    void setBracketDefault(int on) { mBracketDefault = on; }
    int bracketDefault() const { return mBracketDefault; }

    const InputField_PBx_GdlistNonvirtual& children() const { return mChildren; }
    InputField* directChild() const { return mpDirect; }
    const Bx_Str& defaultLabel() const { return mDefaultLabel; }

    // This field, its next chain and every child.
    void setTreeValidity(int valid) override;
    // "keyword label = value", as displayed.
    Bx_Str equation() override;
    void print() override;
    // Writes the current child's keyword label to the bound variable.
    void setSystemVariable() override;

protected:
    int commandLinePrompt(int fwdAllowed) override;
    // The field dialog, then the chosen child.
    int dialogPrompt() override;
    // Runs the selected child with the list as its parent.
    int promptValueChild();

    // Before and after the chosen child's prompt, before and after the direct
    // prompt. A result other than BX_FIELD_DONE from goingToValueCB ends the list with it;
    // 0 from the direct-prompt pair cancels.
    virtual int goingToValueCB();
    virtual int returningFromValueCB();
    virtual int goingToDirectPromptCB();
    virtual int returningFromDirectPromptCB();

private:
    // The keyword label of the field the command registered under that label; a child that is
    // not registered (the list was not linked into a command) answers for itself.
    Bx_Str kwdLabelOf(const Bx_Str& label) const;

    InputField* mpValue = nullptr;
    InputField* mpDirect = nullptr;
    InputField_PBx_GdlistNonvirtual mChildren;
    SkipList mSkipList = BX_SHOW_KEYWORDS;
    Bx_Str mBackupLabel;
    Bx_Str mDefaultLabel;
    int mAppendPrompt = 0;
    int mOppositeValueAsDefault = 0;
    int mAlphabetizeKeywords = 1;
    int mBracketDefault = 1;
};
