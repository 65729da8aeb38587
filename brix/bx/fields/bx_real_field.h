// The real field: a real number with bounds that may be open, a zero rule, a default, the
// largest-value and smallest-value keywords and a client hook that sees every answer. It is the
// base of the angle, distance and percentage fields: the host request is a virtual operation,
// and the number texts follow the field's kind (angle units, a trailing "%").
#pragma once

#include "bx_field.h"

// A minimum at or below -BX_REAL_NO_LIMIT or a maximum at or above +BX_REAL_NO_LIMIT is open;
// the largest-value and smallest-value keywords give these two values.
constexpr double BX_REAL_NO_LIMIT = 99999999.0;
// A real field without a value.
constexpr double BX_REAL_UNSET = BX_REAL_NO_LIMIT + 1.0;
// Values v with -BX_REAL_ZERO_BAND < v < BX_REAL_ZERO_BAND count as zero.
constexpr double BX_REAL_ZERO_BAND = 0.0001;

class Bx_Real : public InputField {
    BX_DECLARE_CLASSDESC()

    // Only BX_ZERO_ALLOWED lets a value in the zero band pass the range check.
    enum ZeroFlag { BX_ZERO_REFUSED = 0, BX_ZERO_ALLOWED = 1 };

    // Bounds as passed. A maximum below the minimum becomes the minimum, and the value is
    // brought inside the bounds (an unset value stays unset); the default keeps the value as
    // passed.
    Bx_Real(const Bx_Str& prompt, const Bx_Str& label, double minVal, double maxVal,
            double defaultValue, ZeroFlag zero);
    // Bound to a variable: the default is the variable's value now, the bounds its own.
    Bx_Real(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable, ZeroFlag zero);
    Bx_Real(const Bx_Real& other) = default;
    Bx_Real& operator=(const Bx_Real& other) = default;
    ~Bx_Real() override;

    // At or beyond the open limit the limit itself is stored. 1, or 2 when the opposite bound
    // was moved to the new one.
    int setMinVal(double v);
    double minVal() const { return mMinVal; }
    int setMaxVal(double v);
    double maxVal() const { return mMaxVal; }
    // Within the bounds: value and default become v, 2. Otherwise nothing is stored and the
    // result is 1. Neither marks the value set nor calls a callback.
    int setDefault(double v);
    // 0: choosing this field's keyword at its owner's prompt takes the default without asking.
    void setPromptForValue(int on) { mPromptForValue = on; }
    // The field offers its value as the default at its owner's prompt.
    void setIsDefaultField(int on) { mIsDefaultField = on; }
    int isDefaultField() const { return mIsDefaultField; }

    // A bound field reads its variable while no value was set.
    double value();
    // 0 (nothing stored) when inRange refuses; otherwise stores, marks the value set and calls
    // valueSetCB: 1.
    int setValue(double v);
    // Within the bounds and passing the zero rule, or unset; otherwise the reason, with the
    // bounds in the field's number format.
    int inRange(double v, Bx_Str& reason) const;
    int inRange(double v) const;

    Bx_Str equation() override;
    void reset() override;
    void print() override;
    void setSystemVariable() override;

    // Sees every candidate answer before the range check, as text and number (which it
    // may change); 0, or clearing accept, prompts again. The base accepts.
    virtual int verifyCB(const Bx_Str& text, double& value, int& accept);

protected:
    // Asks the host for the number; the host status. The base asks qo_getreal.
    virtual int realValuePrompt(const Bx_Str& prompt, double& value);

    int commandLinePrompt(int fwdAllowed) override;
    int keyWordPrompt(Bx_Str keywords, Bx_Str prompt, Bx_Str& chosen) override;

    // What the prompts of this family share.

    // A candidate answer of one pass.
    struct Answer {
        double n = 0.0;
        Bx_Str text;      // the answer as text, for verifyCB
        Bx_Str arbitrary; // arbitrary text the answer leaves in the field

        // Arbitrary text, which is no number.
        void setArbitrary(const Bx_Str& t) {
            n = BX_REAL_UNSET;
            text = arbitrary = t;
        }
    };
    // What takeAnswer did with a candidate.
    enum Taken {
        TAKEN_STORED,       // stored, valueSetByUserCB called
        TAKEN_REFUSED,      // verifyCB refused it: ask again
        TAKEN_OUT_OF_RANGE, // the reason was shown: ask again
        TAKEN_CANCELLED     // out of range while input is not interactive
    };
    // Verification, arbitrary text, range check and storing.
    Taken takeAnswer(Answer& a);

    // The default a prompt shows.
    struct Default {
        double value = 0.0; // what Enter gives, limited to the open limits
        Bx_Str text;        // the text shown between "<" and ">"
        bool arbitrary = false;
        bool shown = true; // false for a value at an open limit
    };
    Default promptDefault();
    // 1 once after the value was typed at the owner's prompt; clears the mark.
    int takeAnsweredAtParent();
    // The prompt's keywords: the largest and smallest values, then the command's navigation.
    Bx_Str promptKeywords() const;
    // The value in the field's number format (angle units, "%"); precision -1 is the drawing's.
    Bx_Str numberText(double v, int precision) const;
    int isAngleField() const;
    int isPercentageField() const;

private:
    Bx_Str rangeReason(double v) const;
    int inBand(double v) const;

    int mAnsweredAtParent = 0;
    double mMinVal = -BX_REAL_NO_LIMIT;
    double mMaxVal = BX_REAL_NO_LIMIT;
    double mValue = BX_REAL_UNSET;
    ZeroFlag mZeroFlag = BX_ZERO_ALLOWED;
    double mDefault = BX_REAL_UNSET;
    int mPromptForValue = 1;
    int mIsDefaultField = 0;
};
