#include "bx_field_helpers.h"

#include "bx_assert.h"
#include "bx_bitfield.h"
#include "bx_command.h"
#include "bx_field.h"
#include "bx_message.h"
#include "bx_system_variable.h"
#include "bx_util.h"

#include "xmf.h"

#include <cstdlib>
#include <cstring>

namespace bxfield {

Bx_Str userText(const char* text) {
    Bx_Str s;
    s.setFromUserInput(text);
    return s;
}

bool matches(const Bx_Str& answer, const Bx_Str& compareLabel) {
    return !answer.isNull() && !compareLabel.isNull() && answer == compareLabel;
}

Bx_Str intText(int n) {
    char text[12] = "";
    Bx_Util::convertIntToString(n, text);
    return Bx_Str(text);
}

void warnUnexpected(int status) {
    Bx_Str text(xmf_get_message(4, 21, nullptr));
    text += " ";
    text += intText(status);
    Bx_Msg::warning(text);
}

bool cancelOrError(int status) {
    if (status == KV_CANCEL) {
        Bx_Msg::message(Bx_Str(xmf_get_message(4, 45, nullptr)));
        return true;
    }
    if (status == KV_ERROR) {
        Bx_Msg::error(Bx_Str(xmf_get_message(4, 3, nullptr)));
        return true;
    }
    return false;
}

bool askAgainAfter(int status) {
    if (Bx_Command::interactive()) {
        warnUnexpected(status);
        return true;
    }
    Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
    return false;
}

bool askAgainOutOfRange(const Bx_Str& reason) {
    const int interactive = Bx_Command::interactive();
    if (!interactive)
        Bx_Msg::error(Bx_Str(xmf_get_message(4, 22, nullptr)));
    Bx_Msg::message(reason);
    return interactive != 0;
}

bool endsAfterBackup(int backedUp, int& result) {
    if (backedUp == BX_FIELD_CANCELLED || backedUp == BX_FIELD_DONE) {
        result = backedUp;
        return true;
    }
    result = BX_FIELD_DONE;
    return false;
}

bool endsOnForward(int fwdAllowed, int childCalled, int& result) {
    if (fwdAllowed) {
        result = BX_FIELD_FORWARD;
        return true;
    }
    if (childCalled) {
        result = BX_FIELD_DONE;
        return true;
    }
    Bx_Msg::message(Bx_Str(xmf_get_message(4, 87, nullptr)));
    return false;
}

bool hasService(const Bx_Command* command, const Bx_Bitfield& service) {
    return command && static_cast<int>(command->services() & service) != 0;
}

Bx_Str limitKeywordList(const Bx_Str& keywords) {
    const Bx_Str largest(xmf_get_message(4, 75, nullptr));
    const Bx_Str smallest(xmf_get_message(4, 76, nullptr));
    Bx_Str local = keywords;
    Bx_Str english = keywords;
    const int split = keywords.charIndex("_");
    if (split >= 0) {
        local = keywords(0, split);
        english = keywords(split + 1, -1);
    }
    if (!local.isNull() && local.getByte(local.byteLength() - 1) != ' ')
        local += " ";
    Bx_Str list(" ");
    list += Bx_Util::GetTranslatedKeyWordLabel(largest);
    list += " ";
    list += Bx_Util::GetTranslatedKeyWordLabel(smallest);
    list += " ";
    list += local;
    list += "_";
    list += Bx_Util::GetEnglishKeyWordLabel(largest);
    list += " ";
    list += Bx_Util::GetEnglishKeyWordLabel(smallest);
    list += " ";
    list += english;
    list += " ";
    return list;
}

void readBound(Bx_SystemVariable* variable, int valueSet, int& value) {
    if (!variable || valueSet)
        return;
    short read = 0;
    if (variable->getShort(read))
        value = read;
}

void readBound(Bx_SystemVariable* variable, int valueSet, double& value) {
    if (!variable || valueSet)
        return;
    double read = 0.0;
    if (variable->getReal(read))
        value = read;
}

Bx_Str equationText(const Bx_Str& kwdLabel, const Bx_Str& valueText) {
    Bx_Str text = Bx_Util::GetGeneralDisplayLabel(kwdLabel);
    text += " = ";
    text += valueText;
    return text;
}

Bx_Str kwdLabelOf(const Bx_Command* command, const InputField_PBx_GdlistNonvirtual& children,
                  const Bx_Str& label) {
    InputField* field = command ? command->find(label) : nullptr;
    if (!field) {
        InputField_PBx_GdlistNonvirtualIterator it(children);
        while (InputField_P* cell = ++it) {
            if ((*cell)->label() == label) {
                field = *cell;
                break;
            }
        }
    }
    if (!field) {
        BX_ASSERT(field);
        return Bx_Str();
    }
    return field->kwdLabel();
}

void keywordLabels(const InputField_PBx_GdlistNonvirtual& children, const Bx_Str& current,
                   Bx_StrBx_GdlistNonvirtual& labels, int& index) {
    labels.clear();
    index = -1;
    int at = 0;
    InputField_PBx_GdlistNonvirtualIterator it(children);
    while (InputField_P* cell = ++it) {
        const Bx_Str kwd = (*cell)->kwdLabel();
        labels.append(kwd);
        if (kwd == current)
            index = at;
        ++at;
    }
}

void setTreeValidity(const InputField_PBx_GdlistNonvirtual& children, int valid) {
    InputField_PBx_GdlistNonvirtualIterator it(children);
    while (InputField_P* cell = ++it)
        (*cell)->setTreeValidity(valid);
}

Bx_Str text(const char* catalogText) {
    return Bx_Str(catalogText ? catalogText : "");
}

Bx_Str joined(const char* catalogText, const Bx_Str& label) {
    Bx_Str t = text(catalogText);
    t += label;
    return t;
}

bool sameText(const Bx_Str& a, const char* catalogText) {
    return catalogText && std::strcmp(a.data(), catalogText) == 0;
}

void toArray(const KvGePoint3d& p, double* out) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

KvGePoint3d fromArray(const double* p) {
    return KvGePoint3d(p[0], p[1], p[2]);
}

HostVar::~HostVar() {
    if (rb.restype == KV_T_STR)
        std::free(rb.resval.rstring);
}

bool HostVar::read(const char* name, int type) {
    return kds_getvar(name, &rb) == KV_NORM && rb.restype == type;
}

bool HostVar::readPoint(const char* name) {
    return kds_getvar(name, &rb) == KV_NORM &&
           (rb.restype == KV_T_3DPOINT || rb.restype == KV_T_POINT);
}

} // namespace bxfield
