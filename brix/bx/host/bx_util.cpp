/*
 * Helpers for keyword labels, for numbers and angles as text, and for noticing a user break. A
 * label holds a local and an English part divided by " _", and the label functions cut it up one
 * whole character at a time, since a character may take two bytes. The angle functions follow the
 * host's AUNITS and AUPREC at the time of each call. CheckBreak, ResetBreakFlag and the timer
 * calls share file-level state: a break stays noted until ResetBreakFlag clears it, and a spinner
 * turns once an operation has run for a few seconds.
 */
#include "bx_util.h"

#include "bx_message.h"
#include "kds.h"
#include "kvtime.h"
#include "kvwin32.h"
#include "xmf.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// ---------------------------------------------------------------------------------------------
// Labels, number texts and break check
// ---------------------------------------------------------------------------------------------

constexpr double kPi = 3.14159265358979323846;
constexpr double kInvPi = 0.3183098861837907;
constexpr double kPerDegree = 0.005555555555555556; // 1/180
constexpr double kPerMinute = 9.25925925925926e-05; // 1/10800
constexpr double kPerSecond = 1.54320987654321e-06; // 1/648000
// Used together with kPerDegree to turn grads into radians: 100 / 180 * 0.9 * pi is pi / 2.
constexpr double kGradsPerPi = 2.827433388230814;   // 0.9 * pi
// Stands for "no limit" with either sign. The number conversions swap it for a catalog label and
// back, and compare it exactly.
constexpr double kNoLimit = 99999999.0;
constexpr size_t npos = std::string::npos;

// Break flag and process timer.
int gBreakFlag = 0;
int gProcessTimer = 1;
// -1 means that no start time is taken yet. GetTime does not return negative values, so the two
// cannot be confused.
long gTimerStart = -1;
int gSpinning = 0;
int gSpinnerPos = 0;
constexpr char kSpinner[4] = {'\\', '|', '/', '-'};
constexpr long kSecondsPerDay = 86400;

// A 16-bit host variable; false when it is missing or of another type.
bool readShortVar(const char* name, int* value) {
    // On failure value is left untouched, so callers preset it with the default they want.
    resbuf rb{};
    if (kds_getvar(name, &rb) != KV_NORM)
        return false;
    if (rb.restype != KV_T_SHORT) {
        // A string variable comes with a heap buffer, which has to be freed even though the value
        // is refused.
        if (rb.restype == KV_T_STR)
            std::free(rb.resval.rstring);
        return false;
    }
    *value = rb.resval.rint;
    return true;
}

int userLanguage() {
    // The country part is dropped, so every regional form of Chinese counts as LANG_CHINESE.
    return PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID()));
}

bool eastAsian(int language) {
    return language == LANG_JAPANESE || language == LANG_CHINESE || language == LANG_KOREAN;
}

// A catalog text; "" when the catalog gave none.
std::string catalogText(const char* text) {
    return text ? text : "";
}

Bx_Str toStr(const std::string& s) {
    Bx_Str r;
    r.setFromUserInput(s.c_str());
    return r;
}

// Bytes of the character at i: a lead byte takes its trail along.
size_t charSize(const std::string& s, size_t i) {
    // A lead byte at the very end has no trail and counts as one byte, which keeps the loops from
    // stepping past the end.
    return i + 1 < s.size() && xmf_isleadbyte(static_cast<unsigned char>(s[i])) ? 2 : 1;
}

// First occurrence of needle starting at a character boundary at or after byte from.
size_t findText(const std::string& s, const char* needle, size_t from = 0) {
    // Walking from the start by whole characters keeps a trail byte from being taken for the
    // beginning of needle. That holds for from as well, which need not lie on a boundary.
    size_t n = std::strlen(needle);
    for (size_t i = 0; i < s.size(); i += charSize(s, i))
        if (i >= from && s.compare(i, n, needle) == 0)
            return i;
    return npos;
}

// Last single-byte character ch that starts before byte before.
size_t findLast(const std::string& s, char ch, size_t before = npos) {
    // The scan runs forward and keeps the latest hit, because character boundaries cannot be told
    // reliably when walking backwards.
    size_t found = npos;
    for (size_t i = 0; i < s.size() && i < before; i += charSize(s, i))
        if (s[i] == ch && charSize(s, i) == 1)
            found = i;
    return found;
}

size_t firstUpper(const std::string& s) {
    for (size_t i = 0; i < s.size(); i += charSize(s, i)) {
        auto lead = static_cast<unsigned char>(s[i]);
        // A two-byte character is tested as one code, with the lead byte in the upper half.
        int ch = charSize(s, i) == 2 ? lead << 8 | static_cast<unsigned char>(s[i + 1]) : lead;
        if (xmf_isupper(ch))
            return i;
    }
    return npos;
}

bool hasBlank(const std::string& s) {
    return findText(s, " ") != npos;
}

// "Ja _Yes" gives "Ja" here and "Yes" from englishPart. A label without " _" serves whole as both.
std::string localPart(const std::string& label) {
    size_t at = findText(label, " _");
    return at == npos ? label : label.substr(0, at);
}

std::string englishPart(const std::string& label) {
    size_t at = findText(label, " _");
    return at == npos ? label : label.substr(at + 2);
}

// The keyword of a phrase: the word holding the first ",", else the first upper-case letter,
// else the first word.
std::string keyWordOfPhrase(const std::string& t) {
    size_t p = findText(t, ",");
    if (p == npos)
        p = firstUpper(t);
    if (p == npos)
        return t.substr(0, findText(t, " "));
    // The tail is cut before the front, because p is an index into the uncut front. In "set Limit
    // value" p is 4: the first cut leaves "set Limit", the second "Limit".
    std::string r = t;
    size_t after = findText(r, " ", p);
    if (after != npos)
        r.erase(after);
    size_t before = findLast(r, ' ', p);
    if (before != npos)
        r.erase(0, before + 1);
    return r;
}

// A single word is returned as it is, including a comma and what follows it.
std::string keywordOf(const std::string& part) {
    return hasBlank(part) ? keyWordOfPhrase(part) : part;
}

std::string englishKeyword(const std::string& label) {
    return keywordOf(englishPart(label));
}

std::string promptDisplay(const std::string& label) {
    std::string t = localPart(label);
    size_t c = findText(t, ",");
    if (c == npos)
        return t;
    // Only the piece from the comma to the next blank goes: "LType,LT name" becomes "LType name".
    size_t blank = findText(t, " ", c);
    return blank == npos ? t.substr(0, c) : t.substr(0, c) + t.substr(blank);
}

std::string generalDisplay(const std::string& label) {
    std::string r = promptDisplay(label);
    // For Japanese the text after the first "=" is kept, for Chinese and Korean the text before
    // the last "(". Without that mark the prompt form is returned unchanged.
    switch (userLanguage()) {
    case LANG_JAPANESE: {
        size_t eq = findText(r, "=");
        if (eq != npos)
            r.erase(0, eq + 1);
        break;
    }
    case LANG_CHINESE:
    case LANG_KOREAN: {
        size_t open = findLast(r, '(');
        if (open != npos)
            r.erase(open);
        break;
    }
    default:
        break;
    }
    return r;
}

std::string translatedKeyword(const std::string& label) {
    // East Asian users get the English keyword, other users the local one.
    std::string k = eastAsian(userLanguage()) ? englishKeyword(label) : keywordOf(localPart(label));
    size_t comma = findText(k, ",");
    if (comma == npos)
        return k;
    // Only the part before the comma is raised to upper case, so "Ltype,LT" becomes "LTYPE,LT".
    // Two-byte characters are stepped over, as changing one of their bytes would make another
    // character.
    for (size_t i = 0; i < comma;) {
        if (charSize(k, i) == 2) {
            i += 2;
            continue;
        }
        k[i] = static_cast<char>(xmf_toupper(static_cast<unsigned char>(k[i])));
        ++i;
    }
    return k;
}

// Copies text into out of size bytes, cut at a character boundary.
void copyBounded(char* out, size_t size, const char* text) {
    std::string s = text ? text : "";
    size_t n = 0;
    while (n < s.size()) {
        size_t step = charSize(s, n);
        // Using >= keeps one byte for the terminator: with size 4, "abcd" is cut to "abc". A
        // two-byte character that does not fit whole is left out.
        if (n + step >= size)
            break;
        n += step;
    }
    std::memcpy(out, s.data(), n);
    out[n] = '\0';
}

// The general display label of the largest (4:75) or smallest (4:76) keyword.
std::string limitLabel(bool largest) {
    return generalDisplay(largest ? catalogText(xmf_get_message(4, 75, nullptr))
                                  : catalogText(xmf_get_message(4, 76, nullptr)));
}

// printf into a string of any length.
__attribute__((format(printf, 1, 2))) std::string printed(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The first vsnprintf, which only measures, uses up args, so the second pass needs a copy of
    // its own.
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        // The extra byte is for the terminator that vsnprintf writes; the string is trimmed to the
        // text afterwards. An empty result or a format error gives "".
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&text[0], text.size(), format, again);
        text.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return text;
}

// Degrees, minutes and seconds of an angle in degrees. The magnitude is rounded to the smallest
// part the precision shows before it is split, so a value a hair below a whole degree reads as
// that degree, and the sign is kept for angles above -1 degree.
std::string degreesToDms(double degrees, int precision) {
    // Whole degrees only, rounded to the nearest: 29.6 gives "30d". Very large values go through
    // %.0f, as they may not fit a long long.
    if (precision == 0)
        return std::fabs(degrees) < 1e15 ? printed("%lldd", std::llround(degrees))
                                         : printed("%.0fd", degrees);
    // Past the whole degrees the host's own text of the current units and precision shows.
    int shown = 0;
    readShortVar("AUPREC", &shown);
    shown = shown < 0 ? 0 : shown > 8 ? 8 : shown;
    // The number of smallest shown parts in a degree: minutes for 1 and 2, seconds for 3 and 4,
    // and one more decimal of a second for each step after that. A precision of 5 gives 36000.
    long long perDegree = shown == 0 ? 1 : shown <= 2 ? 60 : 3600;
    for (int i = 4; i < shown; ++i)
        perDegree *= 10;
    double magnitude = std::fabs(degrees);
    // The bound keeps the product below in range: 1e11 times the largest perDegree, 36000000, is
    // 3.6e18. Written with a negation, it also catches a value that is not a number.
    if (!(magnitude < 1e11))
        return printed("%.0fd", degrees);
    // With seconds shown, 29.9999999 degrees is 107999.99964 parts and rounds to 108000, which
    // splits into 30 degrees and no rest.
    long long total = std::llround(magnitude * static_cast<double>(perDegree));
    long long whole = total / perDegree;
    double rest = static_cast<double>(total % perDegree) / static_cast<double>(perDegree);
    char text[KDS_MAX_NUMBER] = "";
    kds_angtos(rest * kPi / 180.0, -1, -1, text);
    const char* minutes = text[0] ? text + 1 : text; // past its zero degrees
    // whole carries no sign, so -0.5 degrees would lose its minus if it were not written
    // separately. A value that rounds to zero parts gets none.
    return printed("%s%lld%s", degrees < 0 && total > 0 ? "-" : "", whole, minutes);
}

std::string radiansToText(double value, int precision) {
    // -1 matches no case below, so when AUNITS cannot be read the value is written in radians.
    int units = -1;
    readShortVar("AUNITS", &units);
    if (precision == -1) {
        precision = 0;
        readShortVar("AUPREC", &precision);
    }
    // More decimals than the number text holds show nothing more.
    precision = precision < 0 ? 0 : std::min(precision, static_cast<int>(Bx_Util::kNumberTextSize));
    switch (units) {
    // A quarter turn, pi / 2, reads as 90 in units 0, "90d" in units 1 with precision 0, and 100
    // in units 2.
    case 0:
        return printed("%-.*f", precision, value * kInvPi * 180.0);
    case 1:
        return degreesToDms(value * kInvPi * 180.0, precision);
    case 2:
        return printed("%-.*f", precision, value * kInvPi * 200.0);
    default:
        return printed("%-.*f", precision, value);
    }
}

// A number and nothing after it.
bool readPlainNumber(const char* text, double* value) {
    char after;
    // The %c matches whatever follows the number, even a blank, and raises the count to 2. Blanks
    // before the number are skipped by %lf.
    return std::sscanf(text, "%lf%c", value, &after) == 1;
}

// Degrees ("10d" or "10"), minutes ("30'"), seconds ("15\"") and their sequences d-', '-" and
// d-'-"; a text starting with a minus subtracts the later parts.
bool readDms(const char* text, double* radians) {
    double v[3] = {0, 0, 0};
    char u[4] = {0, 0, 0, 0};
    // The count tells the form: 1 for "10", 2 for "10d", 4 for "10d30'" and 6 for all three parts.
    // An odd count above 1 means a number without its unit, and the seventh conversion exists to
    // catch text after the last unit.
    int n = std::sscanf(text, "%lf%c%lf%c%lf%c%c", &v[0], &u[0], &v[1], &u[1], &v[2], &u[2], &u[3]);
    const double scale[3] = {kPerDegree * kPi, kPerMinute * kPi, kPerSecond * kPi};
    auto unitOf = [](char c) { return c == 'd' ? 0 : c == '\'' ? 1 : c == '"' ? 2 : -1; };
    int first = 0; // the unit of v[0]; the later parts follow in order
    int parts = 0;
    switch (n) {
    case 1:
        parts = 1;
        break;
    case 2:
        first = unitOf(u[0]);
        parts = 1;
        break;
    case 4:
        first = unitOf(u[0]);
        // The second unit must be the one right after the first, so "10d15\"" is refused. Seconds
        // cannot come first, as nothing follows them.
        if (first < 0 || first > 1 || unitOf(u[1]) != first + 1)
            return false;
        parts = 2;
        break;
    case 6:
        if (u[0] != 'd' || u[1] != '\'' || u[2] != '"')
            return false;
        parts = 3;
        break;
    default:
        return false;
    }
    // Catches an unknown unit letter from the two-item form, before first is used as an index.
    if (first < 0)
        return false;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // The sign is taken from the text because v[0] may be zero: "-0d30'" has to give minus 30
    // minutes.
    bool negative = *p == '-';
    double sum = v[0] * scale[first];
    for (int i = 1; i < parts; ++i)
        sum += (negative ? -1 : 1) * v[i] * scale[first + i];
    *radians = sum;
    return true;
}

// Digits with an optional leading sign, within int.
bool readInt(const char* text, int* value) {
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long v = 0;
    // The negative range reaches one further, to 2147483648, a value that only fits in the wider
    // type.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
        // Checking after every digit stops a long text well before v itself could overflow.
        if (v > limit)
            return false;
    }
    *value = static_cast<int>(negative ? -v : v);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Labels, number texts and break check
// ---------------------------------------------------------------------------------------------

int Bx_Util::currentViewport() {
    // Stays 0 when CVPORT cannot be read.
    int viewport = 0;
    readShortVar("CVPORT", &viewport);
    return viewport;
}

void Bx_Util::setCurrentViewport(int viewport) {
    resbuf rb{};
    rb.restype = KV_T_SHORT;
    rb.resval.rint = static_cast<int16_t>(viewport);
    kds_setvar("CVPORT", &rb);
}

int Bx_Util::convertDoubleToString(double value, char* out, int angle, int percentage,
                                   int precision) {
    char text[kNumberTextSize];
    // The limit is tested before the angle flag, so an unlimited angle also shows the label and is
    // not converted.
    if (value == kNoLimit || value == -kNoLimit) {
        copyBounded(text, sizeof text, limitLabel(value == kNoLimit).c_str());
    } else if (angle) {
        ConvertRadiansToString(value, text, precision);
    } else {
        char number[KDS_MAX_NUMBER] = "";
        kds_rtos(value, 2, precision, number);
        // A text of more than 16 characters is made again in mode 1. The percent sign is added
        // afterwards and does not count towards this length.
        if (std::strlen(number) > 16) {
            number[0] = '\0';
            kds_rtos(value, 1, precision, number);
        }
        if (percentage)
            std::strncat(number, "%", sizeof number - std::strlen(number) - 1);
        copyBounded(text, sizeof text, number);
    }
    // text is at most kNumberTextSize bytes with its terminator, so out needs that much room.
    std::memcpy(out, text, std::strlen(text) + 1);
    return 1;
}

int Bx_Util::convertStringToDouble(const Bx_Str& text, double* out, int angle, int percentage) {
    for (bool largest : {true, false}) {
        Bx_Str label = toStr(limitLabel(largest));
        // An empty label is passed over; otherwise an empty input could be taken for a limit when
        // the catalog gives no text.
        if (!label.isNull() && text.compareTo(label, 1) == 0) {
            *out = largest ? kNoLimit : -kNoLimit;
            return 1;
        }
    }
    if (angle)
        return ConvertStringToRadians(text.data(), out);
    std::string number = text.data();
    // The signs are only stripped and the number is not scaled, so "50%" gives 50, matching what
    // convertDoubleToString writes.
    if (percentage)
        while (!number.empty() && number.back() == '%')
            number.pop_back();
    double value = 0;
    if (kds_distof(number.c_str(), 2, &value) != KV_NORM)
        return 0;
    *out = value;
    return 1;
}

int Bx_Util::convertIntToString(int value, char* out) {
    // The longest value, "-2147483648", takes 11 characters and the terminator, so out needs 12
    // bytes.
    return std::snprintf(out, 12, "%d", value) >= 1 ? 1 : 0;
}

int Bx_Util::convertStringToInt(const Bx_Str& text, int* out) {
    if (text.isNull())
        return 0;
    return readInt(text.data(), out) ? 1 : 0;
}

void Bx_Util::ConvertRadiansToString(double radians, char* out, int precision) {
    copyBounded(out, kNumberTextSize, radiansToText(radians, precision).c_str());
}

int Bx_Util::ConvertStringToRadians(const char* text, double* out) {
    if (!out)
        return 0;
    *out = 0;
    int units = 0;
    // Without AUNITS the text cannot be interpreted, so the call fails and out keeps the 0 set
    // above.
    if (!text || !readShortVar("AUNITS", &units))
        return 0;
    double value = 0;
    switch (units) {
    case 0:
        if (!readPlainNumber(text, &value))
            return 0;
        value = value * kPerDegree * kPi;
        break;
    case 1:
        if (!readDms(text, &value))
            return 0;
        break;
    case 2:
        if (!readPlainNumber(text, &value))
            return 0;
        // 200 grads give 200 / 180 * 0.9 * pi, which is pi.
        value = value * kPerDegree * kGradsPerPi;
        break;
    case 3:
        if (!readPlainNumber(text, &value))
            return 0;
        break;
    case 4:
        if (kds_angtof(text, 4, &value) != KV_NORM)
            return 0;
        break;
    default:
        return 0;
    }
    *out = value;
    return 1;
}

int Bx_Util::ConvertDoubleToRadians(double& value) {
    int units = -1;
    if (!readShortVar("AUNITS", &units))
        return 0;
    switch (units) {
    // Units 0, 1 and 4 all take the number as degrees, so 90 becomes pi / 2. When 0 is returned
    // the value is unchanged.
    case 0:
    case 1:
    case 4:
        value = value * kPerDegree * kPi;
        return 1;
    case 2:
        value = value * kPerDegree * kPi * 0.9;
        return 1;
    case 3:
        return 1;
    default:
        return 0;
    }
}

Bx_Str Bx_Util::GetPromptDisplayLabel(const Bx_Str& label) {
    return toStr(promptDisplay(label.data()));
}

Bx_Str Bx_Util::GetGeneralDisplayLabel(const Bx_Str& label) {
    return toStr(generalDisplay(label.data()));
}

Bx_Str Bx_Util::GetCompareLabel(const Bx_Str& label) {
    std::string k = englishKeyword(label.data());
    // Keeps what stands before the comma: "LType,LT" gives "LType". Without a comma findText
    // returns npos and substr takes the whole keyword.
    return toStr(k.substr(0, findText(k, ",")));
}

Bx_Str Bx_Util::GetTranslatedKeyWordLabel(const Bx_Str& label) {
    return toStr(translatedKeyword(label.data()));
}

Bx_Str Bx_Util::GetEnglishKeyWordLabel(const Bx_Str& label) {
    return toStr(englishKeyword(label.data()));
}

int Bx_Util::AddKeywordToKeywordList(Bx_Str& list, const Bx_Str& label) {
    if (list.isNull()) {
        list = label;
        return 1;
    }
    std::string l = list.data();
    size_t at = findText(l, " _");
    if (at == npos)
        return 0;
    std::string k = label.data();
    // The new local keyword goes before " _" and the English one at the end, so both halves keep
    // the same order. Outside the East Asian languages, "Ja _Yes" with "Nein _No" becomes "Ja Nein
    // _Yes No".
    list = toStr(l.substr(0, at) + " " + translatedKeyword(k) + l.substr(at) + " " +
                 englishKeyword(k));
    return 1;
}

int Bx_Util::CheckBreak() {
    if (gProcessTimer) {
        if (!gSpinning) {
            long now = GetTime();
            // The first call after a reset only takes the start time, so the spinner needs a later
            // call to appear.
            if (gTimerStart == -1) {
                gTimerStart = now;
            } else {
                long elapsed = now - gTimerStart;
                // From 86399 to 2 the difference is -86397, and adding a day makes it 3.
                if (elapsed < 0) // past midnight
                    elapsed += kSecondsPerDay;
                if (elapsed > 2)
                    gSpinning = 1;
            }
        }
        if (gSpinning) {
            // The backspace puts the cursor back on the character, so the next one overwrites it.
            kds_printf("%c\b", kSpinner[gSpinnerPos]);
            gSpinnerPos = (gSpinnerPos + 1) % 4;
        }
    }
    // A break already noted is reported without asking the host again, and the message is not
    // repeated.
    if (gBreakFlag)
        return 1;
    gBreakFlag = kds_usrbrk() ? 1 : 0;
    if (gBreakFlag) {
        Bx_Str cancel = toStr(catalogText(xmf_get_message(4, 45, nullptr)));
        Bx_Str format = toStr(catalogText(xmf_get_message(4, 191, nullptr)));
        Bx_Msg::message(format.data(), cancel.data());
    }
    return gBreakFlag;
}

void Bx_Util::ResetBreakFlag() {
    gBreakFlag = 0;
    if (gProcessTimer) {
        gSpinnerPos = 0;
        // Blanks out the last spinner character.
        kds_printf(" \b");
        ResetTimer();
    }
}

void Bx_Util::ResetTimer() {
    gTimerStart = -1;
    gSpinning = 0;
}

void Bx_Util::SetProcessTimerOn() {
    gProcessTimer = 1;
}

void Bx_Util::SetProcessTimerOff() {
    gProcessTimer = 0;
}

int Bx_Util::ProcessTimerOn() {
    return gProcessTimer;
}

long Bx_Util::GetTime() {
    // The time of day in UTC, from 0 to 86399. It starts over at midnight, which CheckBreak
    // corrects when it takes a difference.
    time_t now = kvcrt_time(nullptr);
    std::tm parts{};
    if (!gmtime_r(&now, &parts))
        return 0;
    return parts.tm_hour * 3600L + parts.tm_min * 60L + parts.tm_sec;
}
