// The toolkit's toolbox: static operations for everything that is neither a field nor a
// container. Every member is exported; client modules call them too.
#pragma once

#include "bx_strin.h"

class Bx_Util {
public:
    Bx_Util() = delete;

    // ---------------------------------------------------------------------------------------
    // Entity walks
    // ---------------------------------------------------------------------------------------

    // ---------------------------------------------------------------------------------------
    // Labels, number texts and break check
    // ---------------------------------------------------------------------------------------

    // Viewport: the host variable CVPORT, written as a 16-bit integer. 0 when it cannot be read.
    static int currentViewport();
    static void setCurrentViewport(int viewport);

    // Number texts. Every text is written into a caller's buffer of at least kNumberTextSize
    // bytes and cut to it (at a character boundary).
    static constexpr int kNumberTextSize = 40;

    // The largest and smallest values (+/-99999999.0) give the general display labels of the
    // largest and smallest keywords; an angle goes through ConvertRadiansToString; any other
    // value is decimal, or scientific when the decimal text is longer than 16 characters, with
    // "%" appended for a percentage. Precision -1 is the drawing's current one. Gives 1.
    static int convertDoubleToString(double value, char* out, int angle, int percentage,
                                     int precision);
    // The largest and smallest keyword labels in any letter case, an angle in the drawing's
    // angle units (out is 0 on refusal), or a decimal number with trailing "%" signs dropped for
    // a percentage (out is left alone on refusal). 1 or 0.
    static int convertStringToDouble(const Bx_Str& text, double* out, int angle, int percentage);
    // "%d"; out needs room for 12 bytes. 1 when a character was written.
    static int convertIntToString(int value, char* out);
    // Digits, with an optional leading sign; a lone sign reads 0. Refuses (0, out left alone)
    // the empty text, any other character and values outside int.
    static int convertStringToInt(const Bx_Str& text, int* out);

    // Angle texts in the drawing's angle units (AUNITS; precision -1 means AUPREC).
    static void ConvertRadiansToString(double radians, char* out, int precision);
    // out is 0 first and stays 0 on refusal. 1 or 0.
    static int ConvertStringToRadians(const char* text, double* out);
    // A value in the current angle unit to radians; 0 with the value left alone when AUNITS
    // cannot be read or lies outside 0 to 4.
    static int ConvertDoubleToRadians(double& value);

    // Keyword labels: local label, " _", English label; a label without " _" is both. A label
    // may be a phrase; its keyword is the word holding the abbreviation marker "," or else the
    // first upper-case letter.
    // Local label without its abbreviation.
    static Bx_Str GetPromptDisplayLabel(const Bx_Str& label);
    // Prompt display label, cut further for Japanese, Chinese and Korean users.
    static Bx_Str GetGeneralDisplayLabel(const Bx_Str& label);
    // English keyword without its abbreviation: what an answer is compared with.
    static Bx_Str GetCompareLabel(const Bx_Str& label);
    // Local keyword (the English one for Japanese, Chinese and Korean users), upper-cased
    // before its ",".
    static Bx_Str GetTranslatedKeyWordLabel(const Bx_Str& label);
    static Bx_Str GetEnglishKeyWordLabel(const Bx_Str& label);
    // Adds a label's keywords to a host keyword list ("local ... _English ..."); an empty list
    // becomes the label. 0 for a list without " _", which is left alone.
    static int AddKeywordToKeywordList(Bx_Str& list, const Bx_Str& label);

    // Break check, for long loops: shows a spinner on the command line once the process timer
    // has run for 3 seconds, and gives 1 once the user asked to break (sticky until
    // ResetBreakFlag).
    static int CheckBreak();
    static void ResetBreakFlag();
    static void ResetTimer();
    static void SetProcessTimerOn();
    static void SetProcessTimerOff();
    static int ProcessTimerOn();
    // Seconds since midnight, universal time.
    static long GetTime();

    // ---------------------------------------------------------------------------------------
    // Database object access
    // ---------------------------------------------------------------------------------------

    // ---------------------------------------------------------------------------------------
    // Temporary graphics and redraw
    // ---------------------------------------------------------------------------------------

    // ---------------------------------------------------------------------------------------
    // Command line
    // ---------------------------------------------------------------------------------------

    // A line feed on the command line while input is interactive (Bx_Command::interactive).
    static void crlf();
};
