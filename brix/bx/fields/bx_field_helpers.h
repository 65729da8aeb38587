// Small helpers the typed fields share.
#pragma once

#include "bx_string.h"
#include "bx_typed_lists.h"

#include "kds.h"
#include "kvge.h"

class Bx_Bitfield;
class Bx_Command;
class Bx_SystemVariable;

namespace bxfield {

// A text from the user or the host, taken as it stands.
Bx_Str userText(const char* text);
// A candidate matches a label only when both texts exist and are equal.
bool matches(const Bx_Str& answer, const Bx_Str& compareLabel);
// The decimal text of an integer.
Bx_Str intText(int n);
// The warning "Unexpected input status" followed by the host status the prompt did not expect.
void warnUnexpected(int status);
// A prompt's cancel and error statuses, reported ("*Cancel*", "Invalid input."): true for
// either, and the prompt ends cancelled.
bool cancelOrError(int status);
// A status the prompt does not expect: warned ("Unexpected input status") while input is
// interactive, true to ask again; otherwise refused ("The answer is refused: ..."), false, and
// the prompt ends cancelled.
bool askAgainAfter(int status);
// An answer outside the field's range: the error "The value is out of range." while input is not
// interactive, then the reason. True to ask again (interactive), false: the prompt ends cancelled.
bool askAgainOutOfRange(const Bx_Str& reason);
// "<<" at a prompt, given what backup gave: cancelled or done ends the prompt with that result,
// true; anything else asks again with BX_FIELD_DONE, false.
bool endsAfterBackup(int backedUp, int& result);
// ">>" at a prompt: a re-entered field goes forward, a field whose child was called is done;
// true, and the prompt ends with result. Otherwise the message
// "There is no next field to go forward to.", false: ask again.
bool endsOnForward(int fwdAllowed, int childCalled, int& result);
// The field's command offers the service.
bool hasService(const Bx_Command* command, const Bx_Bitfield& service);
// An owner's keyword list (local half, "_", English half) with the largest and smallest
// keywords ("Largest _Largest", "Smallest _Smallest") put in front of each half; a list without "_"
// serves as both halves.
Bx_Str limitKeywordList(const Bx_Str& keywords);

// A bound field's value while the user has set none: what the variable holds, when it can be
// read (a 16-bit integer, a real); otherwise unchanged.
void readBound(Bx_SystemVariable* variable, int valueSet, int& value);
void readBound(Bx_SystemVariable* variable, int valueSet, double& value);

// "keyword label = value", the keyword label as displayed.
Bx_Str equationText(const Bx_Str& kwdLabel, const Bx_Str& valueText);

// What the keyword fields (list, loop) do over their children.

// The keyword label of the field the command registered under label, else of the first child
// with that label; empty (reported) when there is none.
Bx_Str kwdLabelOf(const Bx_Command* command, const InputField_PBx_GdlistNonvirtual& children,
                  const Bx_Str& label);
// The children's keyword labels (labels is cleared first) and the position of the one equal
// to current, -1 when none.
void keywordLabels(const InputField_PBx_GdlistNonvirtual& children, const Bx_Str& current,
                   Bx_StrBx_GdlistNonvirtual& labels, int& index);
// Every child's tree validity.
void setTreeValidity(const InputField_PBx_GdlistNonvirtual& children, int valid);

// A catalog text; "" when the catalog has none.
Bx_Str text(const char* catalogText);
// A catalog text followed by a field's label.
Bx_Str joined(const char* catalogText, const Bx_Str& label);
// The text equals the catalog text byte for byte.
bool sameText(const Bx_Str& a, const char* catalogText);

void toArray(const KvGePoint3d& p, double* out);
KvGePoint3d fromArray(const double* p);

// A host variable as read; a text the host handed over is freed with it.
struct HostVar {
    resbuf rb{};
    HostVar() = default;
    HostVar(const HostVar&) = delete;
    HostVar& operator=(const HostVar&) = delete;
    ~HostVar();
    // The variable exists and has the type.
    bool read(const char* name, int type);
    // The variable exists and holds a point.
    bool readPoint(const char* name);
};

} // namespace bxfield
