#include "bx_command.h"

#include "bx_assert.h"
#include "bx_input.h"
#include "bx_message.h"
#include "bx_system_variable.h"
#include "bx_util.h"

#include "kds.h"
#include "xmf.h"

#include <cstdarg>

BX_DEFINE_CLASSDESC(Bx_Command, InputField);

const Bx_Bitfield BX_NO_SERVICES(0u);
const Bx_Bitfield BX_BIDIR_CLI(1u);
const Bx_Bitfield BX_ADV_OPTIONS(2u);
const Bx_Bitfield BX_PRE_BUILT_SET(4u);
const Bx_Bitfield BX_USE_PICKFIRST(8u);
const Bx_Bitfield BX_DISABLE_FENCE(16u);
const Bx_Bitfield BX_ALL_SERVICES(4u | 8u | 16u);

int Bx_Command::mRxLisp = 0;

namespace {

bool has(const Bx_Bitfield& services, const Bx_Bitfield& service) {
    return static_cast<int>(services & service) != 0;
}

} // namespace

Bx_Command::Bx_Command(const Bx_Str& name, const Bx_Bitfield& services)
    : InputField(Bx_Str(), name, Bx_Str()), mServices(services) {
    setCommand(*this);
}

Bx_Command::Bx_Command(const Bx_Command& other)
    : InputField(other), mFields(other.mFields), mpAdvanced(other.mpAdvanced),
      mInAdvanced(other.mInAdvanced), mAdvType(other.mAdvType), mServices(other.mServices) {}

Bx_Command& Bx_Command::operator=(const Bx_Command& other) {
    if (this == &other)
        return *this;
    InputField::operator=(other);
    mFields = other.mFields;
    mpAdvanced = other.mpAdvanced;
    mInAdvanced = other.mInAdvanced;
    mAdvType = other.mAdvType;
    mServices = other.mServices;
    return *this;
}

Bx_Command::~Bx_Command() {
    Bx_Util::ResetBreakFlag();
}

int Bx_Command::commandLinePrompt(int) {
    return BX_FIELD_DONE;
}

int Bx_Command::goingToAdvancedCB() {
    return BX_FIELD_DONE;
}

int Bx_Command::returningFromAdvancedCB() {
    return BX_FIELD_DONE;
}

void Bx_Command::addInputField(InputField* field) {
    if (!field)
        return;
    const Bx_Str label = field->label();
    InputField_PBx_GdlistNonvirtualIterator it(mFields);
    while (InputField_P* cell = ++it) {
        if (*cell == field)
            return;
        if ((*cell)->label() == label) {
            BX_ASSERT((*cell)->label() != label);
            return;
        }
    }
    mFields.append(field);
}

InputField* Bx_Command::find(const Bx_Str& label) const {
    InputField_PBx_GdlistNonvirtualIterator it(mFields);
    while (InputField_P* cell = ++it)
        if ((*cell)->label() == label)
            return *cell;
    return nullptr;
}

void Bx_Command::setAdvanced(InputField& field) {
    mpAdvanced = &field;
    field.setCommand(*this);
}

// --- Keywords --------------------------------------------------------------------------------

void Bx_Command::keywordString(const Bx_Bitfield& services, Bx_Str* out,
                               const Bx_StrBx_GdlistNonvirtual& labels) {
    if (!out)
        return;
    Bx_StrBx_GdlistNonvirtual all;
    if (has(services, BX_ADV_OPTIONS))
        all.append(Bx_Str("??"));
    if (has(services, BX_BIDIR_CLI)) {
        all.append(Bx_Str("<<"));
        all.append(Bx_Str(">>"));
    }
    Bx_StrBx_GdlistNonvirtualIterator labelIt(labels);
    while (Bx_Str* label = ++labelIt)
        all.append(*label);

    // A label without a keyword in either half would put the halves out of step.
    Bx_Str local, english;
    Bx_StrBx_GdlistNonvirtualIterator it(all);
    while (Bx_Str* label = ++it) {
        Bx_Str l = Bx_Util::GetTranslatedKeyWordLabel(*label);
        Bx_Str e = Bx_Util::GetEnglishKeyWordLabel(*label);
        if (l.isNull() || e.isNull())
            continue;
        local += l;
        local += " ";
        english += e;
        english += " ";
    }
    out->setToNull();
    if (local.isNull())
        return;
    Bx_Str joined = local;
    joined += "_";
    joined += english;
    *out = joined.strip(1, ' ');
}

void Bx_Command::buildKeywords(Bx_Str* out, Bx_StrBx_GdlistNonvirtual labels) const {
    keywordString(mServices, out, labels);
}

void Bx_Command::buildKeywords(Bx_Str* out, const char* label, ...) const {
    Bx_StrBx_GdlistNonvirtual labels;
    va_list args;
    va_start(args, label);
    for (const char* text = label; text; text = va_arg(args, const char*)) {
        Bx_Str verbatim;
        verbatim.setFromUserInput(text);
        labels.append(verbatim);
    }
    va_end(args);
    keywordString(mServices, out, labels);
}

// --- Running ---------------------------------------------------------------------------------

int Bx_Command::getUserInput(int fwdAllowed) {
    hook(1);
    Bx_Util::ResetBreakFlag();
    Bx_Msg::turnOnMessageOutput();
    if (interactive() && mpAdvanced)
        Bx_Msg::message(Bx_Str(xmf_get_message(4, 140, nullptr)));

    setChildCalled();
    int result = InputField::getUserInput(fwdAllowed);

    Bx_Util::ResetBreakFlag();
    cleanupSidebar();
    if (result == BX_FIELD_DONE) {
        InputField_PBx_GdlistNonvirtualIterator it(mFields);
        while (InputField_P* cell = ++it) {
            InputField* field = *cell;
            Bx_SystemVariable* variable = field->systemVariable();
            if (variable && !variable->readOnly() && field->valueIsSet())
                field->setSystemVariable();
        }
    }
    hook(0);
    return result;
}

int Bx_Command::getAdvancedUserInput() {
    if (mInAdvanced) {
        Bx_Msg::message(Bx_Str(xmf_get_message(4, 28, nullptr)));
        return BX_FIELD_DONE;
    }
    if (!mpAdvanced) {
        Bx_Msg::message(Bx_Str(xmf_get_message(4, 29, nullptr)));
        return BX_FIELD_DONE;
    }
    mInAdvanced = 1;
    int result = goingToAdvancedCB();
    if (result == BX_FIELD_DONE && mAdvType == BX_ADV_PROMPT) {
        mpAdvanced->setParent(this);
        setChildCalled();
        result = mpAdvanced->getUserInput(0);
    }
    if (result == BX_FIELD_DONE)
        result = returningFromAdvancedCB();
    mInAdvanced = 0;
    mAdvType = BX_ADV_PROMPT;
    return result;
}

void Bx_Command::print() {
    InputField::print();
    InputField_PBx_GdlistNonvirtualIterator it(mFields);
    ++it; // the command itself
    while (InputField_P* cell = ++it)
        (*cell)->print();
}

// --- LISP state ------------------------------------------------------------------------------

void Bx_Command::kdsBegin() {
    qo_set_input_mode(0);
    if (qo_lisp_input)
        kds_retnil();
    else
        kds_retvoid();
}

void Bx_Command::kdsEnd() {
    qo_set_input_mode(2);
}

int Bx_Command::kdsLisp() {
    return qo_lisp_input;
}

void Bx_Util::crlf() {
    if (Bx_Command::interactive())
        kds_printf("\n");
}
