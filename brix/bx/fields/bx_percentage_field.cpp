#include "bx_percentage_field.h"

BX_DEFINE_CLASSDESC(Bx_Percentage, Bx_Real);

Bx_Percentage::Bx_Percentage(const Bx_Str& prompt, const Bx_Str& label, double minVal,
                             double maxVal, double defaultValue, Bx_Real::ZeroFlag zero)
    : Bx_Real(prompt, label, minVal, maxVal, defaultValue, zero) {}

Bx_Percentage::Bx_Percentage(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable,
                             Bx_Real::ZeroFlag zero)
    : Bx_Real(prompt, label, variable, zero) {}

Bx_Percentage::~Bx_Percentage() = default;

void Bx_Percentage::print() {
    Bx_Real::print();
}
