// Small helpers the typed fields share.
#pragma once

#include "bx_strin.h"

class Bx_Bitfield;
class Bx_Command;

namespace bxfield {

// A text from the user or the host, taken as it stands.
Bx_Str userText(const char* text);
// A candidate matches a label only when both texts exist and are equal.
bool matches(const Bx_Str& answer, const Bx_Str& compareLabel);
// The decimal text of an integer.
Bx_Str intText(int n);
// Warning 4:21 followed by the host status the prompt did not expect.
void warnUnexpected(int status);
// The field's command offers the service.
bool hasService(const Bx_Command* command, const Bx_Bitfield& service);
// An owner's keyword list (local half, "_", English half) with the largest and smallest
// keywords (4:75, 4:76) put in front of each half; a list without "_" serves as both halves.
Bx_Str limitKeywordList(const Bx_Str& keywords);

} // namespace bxfield
