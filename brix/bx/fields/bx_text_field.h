// The text field: a line of text no longer than its maximum number of characters (a double-byte
// character counting once), with the current text as default and a starting text that reset
// restores. Its space rule decides whether blanks belong to the text.
#pragma once

#include "bx_field.h"

class Bx_String : public InputField {
    BX_DECLARE_CLASSDESC()

    // 1 lets the typed text contain blanks; any other value does not.
    enum SpaceFlag : int { BX_NO_SPACES = 0, BX_SPACES = 1 };

    // A maximum length below 1 becomes 1; a longer default is cut to the maximum. The default is
    // the value and the starting text.
    Bx_String(const Bx_Str& prompt, const Bx_Str& label, int maxLength, const Bx_Str& defaultText,
              SpaceFlag spaces);
    // Bound to a variable: its text now is the starting text (not cut). A maximum length below 1
    // becomes 1 with a warning.
    Bx_String(const Bx_Str& prompt, const Bx_Str& label, int maxLength, Bx_SystemVariable& variable,
              SpaceFlag spaces);
    Bx_String(const Bx_String& other) = default;
    Bx_String& operator=(const Bx_String& other) = default;
    ~Bx_String() override;

    // A bound field reads its variable while no value was set.
    Bx_Str value();
    // 0 (nothing stored) for a text too long; otherwise stores, marks the value set and calls
    // valueSetCB: 1.
    int setValue(const Bx_Str& text);
    // Both the value and the starting text, without marking the value set: 1, or 0 for a text
    // too long.
    int setOrigValue(const Bx_Str& text);
    Bx_Str origValue() const { return mOrigValue; }
    int maxLength() const { return mMaxLength; }
    SpaceFlag spaceFlag() const { return mSpaceFlag; }
    // No longer than the maximum; otherwise the reason ("The text must be shorter than ...").
    int inRange(const Bx_Str& text, Bx_Str& reason) const;
    int inRange(const Bx_Str& text) const;

    Bx_Str equation() override;
    void print() override;
    // Writes the text, an empty one included.
    void setSystemVariable() override;

protected:
    void reset() override;
    int commandLinePrompt(int fwdAllowed) override;

private:
    Bx_Str mValue;
    Bx_Str mOrigValue;
    int mMaxLength = 1;
    SpaceFlag mSpaceFlag = BX_NO_SPACES;
};
