// The yes/no field: a two-way keyword question that stores 1 or 0 and can then branch into a
// positive field (after 1) or a negative field (after 0), each framed by a pair of callbacks.
// The pair of words the question uses comes from its LogicalType.
#pragma once

#include "bx_field.h"

class Bx_Logical : public InputField {
    BX_DECLARE_CLASSDESC()

    // The pair of keyword labels; any other value has two empty labels and no keywords.
    enum LogicalType : int {
        BX_YES_NO = 0,     // "Yes _Yes", "No _No"
        BX_TRUE_FALSE = 1, // "True _True", "False _False"
        BX_YES_NO_ALT = 2, // "Yes _Yes", "No _No" too, from a second pair of texts
    };

    // A default other than 0 and 1 becomes 0.
    Bx_Logical(const Bx_Str& prompt, const Bx_Str& label, LogicalType type, int defaultValue,
               const Bx_Str& page);
    // Bound to a variable: the value comes from it until one is set.
    Bx_Logical(const Bx_Str& prompt, const Bx_Str& label, LogicalType type,
               Bx_SystemVariable& variable, const Bx_Str& page);
    // The branch fields are shared, not copied.
    Bx_Logical(const Bx_Logical& other) = default;
    Bx_Logical& operator=(const Bx_Logical& other) = default;
    ~Bx_Logical() override;

    // A bound field reads its variable while no value was set.
    int value();
    // 0 for anything but 0 and 1 (nothing changes); otherwise stores, marks the value set and
    // calls valueSetCB: 1.
    int setValue(int v);
    // The label of the current value for the field's type (non-zero counts as 1).
    Bx_Str valueStr();
    LogicalType logicalType() const { return mLogicalType; }

    // The branch fields (borrowed): prompted after the answer 0 or 1. A child linked once this
    // field has its command gets that command too.
    void setNegative(InputField& field);
    void setPositive(InputField& field);
    InputField* negative() const { return mpNegative; }
    InputField* positive() const { return mpPositive; }
    // Enter takes the opposite of the current value.
    void setOppositeValueAsDefault(int on) { mOppositeValueAsDefault = on; }
    int oppositeValueAsDefault() const { return mOppositeValueAsDefault; }

    Bx_Str equation() override;
    void print() override;
    void setSystemVariable() override;

protected:
    // The branch of the current value: its going-to callback, the child's prompt, its
    // returning-from callback.
    int promptValueChild();
    int dialogPrompt() override;
    int commandLinePrompt(int fwdAllowed) override;
    // Around the branches; anything but BX_FIELD_DONE from a going-to callback
    // ends the prompt with it. The base gives BX_FIELD_DONE.
    virtual int goingToNegativeCB();
    virtual int returningFromNegativeCB();
    virtual int goingToPositiveCB();
    virtual int returningFromPositiveCB();

private:
    // The labels of 1 and 0 for the type; empty for a type without labels.
    Bx_Str trueLabel() const;
    Bx_Str falseLabel() const;

    int mValue = 0;
    LogicalType mLogicalType = BX_YES_NO;
    int mOppositeValueAsDefault = 0;
    InputField* mpNegative = nullptr;
    InputField* mpPositive = nullptr;
};
