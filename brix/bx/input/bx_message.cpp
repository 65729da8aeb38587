#include "bx_message.h"

#include "kds.h"
#include "xmf.h"

#include <cstdarg>

int Bx_Msg::mMessageOutput = 1;

Bx_Str Bx_Msg::formatted(const char* format, ...) {
    char work[2048];
    work[0] = '\0';
    if (format) {
        va_list args;
        va_start(args, format);
        xmf_snprintf(work, sizeof work, format, args);
        va_end(args);
    }
    Bx_Str text;
    text.setFromUserInput(work);
    return text;
}

void Bx_Msg::warning(const Bx_Str& text) {
    Bx_Str out(xmf_get_message(4, 2, nullptr));
    out += text;
    outputMessage(out, 0);
}

void Bx_Msg::error(const Bx_Str& text) {
    Bx_Str out(xmf_get_message(4, 1, nullptr));
    out += text;
    outputMessage(out, 0);
}

void Bx_Msg::outputMessage(Bx_Str text, int noScroll) {
    if (text.charLength() > kMaxChars)
        text = text(0, kMaxChars);
    if (!mMessageOutput)
        return;
    kds_printf(noScroll ? "%s\r" : "%s\n", text.data());
}
