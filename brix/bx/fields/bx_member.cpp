#include "bx_member.h"

BX_DEFINE_CLASSDESC(Bx_Member, InputField);

Bx_Member::Bx_Member(const Bx_Str& label) : InputField(Bx_Str(), label, Bx_Str()) {}

Bx_Member::~Bx_Member() = default;

void Bx_Member::print() {}

int Bx_Member::commandLinePrompt(int) {
    return BX_FIELD_DONE;
}
