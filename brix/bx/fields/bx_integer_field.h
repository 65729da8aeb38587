// The integer field: a whole number in the host's 16-bit range, with bounds, a default, the
// largest-value and smallest-value keywords and a client hook that sees every answer. It is the
// model of the other numeric fields. Values live in ints; BX_INT_UNSET means no value.
#pragma once

#include "bx_field.h"

class Bx_Int : public InputField {
    BX_DECLARE_CLASSDESC()

    // Bounds as passed (not limited to 16 bits). A maximum below the minimum becomes the
    // minimum, and the value is brought inside the bounds (an unset value stays unset); the
    // default keeps the value as passed.
    Bx_Int(const Bx_Str& prompt, const Bx_Str& label, int minVal, int maxVal, int defaultValue);
    // Bound to a variable: the default is the variable's value now, the bounds its own.
    Bx_Int(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable);
    Bx_Int(const Bx_Int& other) = default;
    Bx_Int& operator=(const Bx_Int& other) = default;
    ~Bx_Int() override;

    // Below -32768 is taken as -32768 (above 32767 as 32767). 1, or 2 when the opposite bound
    // was moved to the new one.
    int setMinVal(int v);
    int minVal() const { return mMinVal; }
    int setMaxVal(int v);
    int maxVal() const { return mMaxVal; }
    // The field offers its value as the default at its owner's prompt.
    void setIsDefaultField(int on) { mIsDefaultField = on; }
    int isDefaultField() const { return mIsDefaultField; }

    // A bound field reads its variable while no value was set.
    int value();
    // 0 (nothing stored) outside the bounds; otherwise stores, marks the value set and calls
    // valueSetCB: 1.
    int setValue(int v);
    // Within the bounds, or unset; otherwise the reason ("The value must be between ...").
    int inRange(int v, Bx_Str& reason) const;
    int inRange(int v) const;

    Bx_Str equation() override;
    void reset() override;
    void print() override;
    void setSystemVariable() override;

    // Sees every candidate answer before the range check, as text and number (which it
    // may change); 0, or clearing accept, prompts again. The base accepts.
    virtual int verifyCB(const Bx_Str& text, int& value, int& accept);

protected:
    int commandLinePrompt(int fwdAllowed) override;
    int keyWordPrompt(Bx_Str keywords, Bx_Str prompt, Bx_Str& chosen) override;

private:
    friend struct Bx_IntProbe; // tests hand in answers the host cannot give

    // A candidate answer of one pass.
    struct Answer {
        int n = 0;
        Bx_Str text;      // the answer as text, for verifyCB
        Bx_Str arbitrary; // arbitrary text the answer leaves in the field
        // No number of the host's range (an unknown keyword, a number past 16 bits): refused
        // whatever the bounds.
        bool noNumber = false;

        // The number, with its decimal text.
        void setNumber(int v);
        // Arbitrary text, which is no number.
        void setArbitrary(const Bx_Str& t) {
            n = BX_INT_UNSET;
            text = arbitrary = t;
        }
    };
    // The common tail of both prompts: verification, arbitrary text, range check, storing.
    // 1 stored, 0 prompt again, -1 cancelled.
    int takeAnswer(Answer& a);
    Bx_Str rangeReason() const;

    int mValue = BX_INT_UNSET;
    int mDefault = BX_INT_UNSET;
    int mMinVal = -32768;
    int mMaxVal = 32767;
    short mAnsweredAtParent = 0;
    int mIsDefaultField = 0;
};
