// The percentage field: a real field whose value is the number typed (50 means fifty percent),
// shown with a trailing "%"; "40%" and "40" both read as 40. The behaviour lives in Bx_Real,
// which recognises the class by its descriptor.
#pragma once

#include "bx_real_field.h"

class Bx_Percentage : public Bx_Real {
    BX_DECLARE_CLASSDESC()

    Bx_Percentage(const Bx_Str& prompt, const Bx_Str& label, double minVal, double maxVal,
                  double defaultValue, Bx_Real::ZeroFlag zero);
    Bx_Percentage(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable,
                  Bx_Real::ZeroFlag zero);
    Bx_Percentage(const Bx_Percentage& other) = default;
    Bx_Percentage& operator=(const Bx_Percentage& other) = default;
    ~Bx_Percentage() override;

    void print() override;
};
