// The member field: a keyword with no value of its own. Keyword lists and loops offer members
// as plain choices and as exit keywords; choosing the member's keyword is the whole answer, so
// its prompt ends at once and the driver goes straight on to its callbacks and its next field.
// A member is never a parent: a field that follows one backs up to the member's own parent.
#pragma once

#include "bx_field.h"

class Bx_Member : public InputField {
    BX_DECLARE_CLASSDESC()

    // The label is also the keyword; prompt and screen-menu page are empty.
    explicit Bx_Member(const Bx_Str& label);
    Bx_Member(const Bx_Member& other) = default;
    Bx_Member& operator=(const Bx_Member& other) = default;
    ~Bx_Member() override;

    void print() override;

protected:
    // BX_FIELD_DONE without prompting.
    int commandLinePrompt(int fwdAllowed) override;
};
