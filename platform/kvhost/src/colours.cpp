// The host's colours: its palette, the colours of its windows and the colour dialog, answered
// from the script ("^K" lines).
#include "host_state.h"
#include "korvsim_colors.h"

#include <cctype>
#include <cmath>
#include <string>

using korvsim::Answer;
using korvsim::echo;

namespace {

// The state shared by the functions below, one for the whole process. settings is all zero until
// resetColours() puts the default colours in.
struct ColourState {
    KvColorSettings settings{};
    bool available = true;
    std::vector<korvsim::ColourDialogRecord> dialogs;
};

// Made on first use and never deleted, so it can still be used while other statics are being
// destroyed.
ColourState& colours() {
    static auto* s = new ColourState;
    return *s;
}

KvColorSettings defaultSettings() {
    return KvColorSettings{0x000000, 0xffffff, 0xffffff, 0x000000, 0x000000, 0xffffff};
}

// Red sits in the low byte: rgb(255, 0, 0) is 0x0000ff.
DWORD rgb(int r, int g, int b) {
    return static_cast<DWORD>(r) | static_cast<DWORD>(g) << 8 | static_cast<DWORD>(b) << 16;
}

// Colours 10 to 249: 24 hues 15 degrees apart, each in ten shades (five brightnesses, full and
// pale).
DWORD paletteShade(int index) {
    // The division comes before the factor 15, so ten indices share a hue: 31 gives 21 / 10 * 15 =
    // 30 and shade 1, which is full brightness, pale. Then c = 0.5, x = 0.25 and m = 0.5, and the
    // colour is (255, 191, 128).
    const int hue = (index - 10) / 10 * 15;
    const int shade = (index - 10) % 10;
    static const double kValue[] = {1.0, 0.8, 0.6, 0.5, 0.3};
    const double v = kValue[shade / 2];
    const double s = shade % 2 ? 0.5 : 1.0;
    const double c = v * s;
    // 60.0 keeps the fraction of the sector here, while the switch below needs the whole number.
    // Index 249 has hue 345, so the default branch is sector 5.
    const double x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2) - 1));
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    switch (hue / 60) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    auto byte = [m](double f) { return static_cast<int>(std::lround((f + m) * 255)); };
    return rgb(byte(r), byte(g), byte(b));
}

// The line's argument when it is a colour dialog line ("^K" or "^K N").
bool colourLine(const Answer& a, std::string* arg) {
    // A third character has to be a space, so "^K5" is no dialog line. compare() copes with a text
    // shorter than two characters.
    if (a.kind != Answer::Text || a.text.compare(0, 2, "^K") != 0 ||
        (a.text.size() > 2 && a.text[2] != ' '))
        return false;
    size_t b = a.text.find_first_not_of(' ', 2);
    size_t e = a.text.find_last_not_of(' ');
    *arg = b == std::string::npos ? std::string() : a.text.substr(b, e - b + 1);
    return true;
}

// A colour number 0 to 256 written in digits only.
bool colourNumber(const std::string& text, int* out) {
    // At most three digits keep std::stoi from overflowing. 257 to 999 still reach *out before the
    // call returns false, so the caller may not use the number then.
    if (text.empty() || text.size() > 3)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    *out = std::stoi(text);
    return *out <= 256;
}

bool sameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// The colour dialog: (korv_colordlg colour), the colour a number 0 to 256. The chosen colour, or
// nil when the user cancels.
int colourDialog(const resbuf* args, resbuf** result) {
    korvsim::ColourDialogRecord rec;
    // Exactly one short is taken. A refused call echoes nothing and uses up no answer, but it is
    // recorded, with initial at -1.
    if (!args || args->restype != KV_T_SHORT || args->rbnext || args->resval.rint < 0 ||
        args->resval.rint > 256) {
        rec.initial = -1;
        rec.status = KV_ERROR;
        colours().dialogs.push_back(rec);
        return KV_ERROR;
    }
    rec.initial = args->resval.rint;
    const std::string shown = "[colour dialog] <" + std::to_string(rec.initial) + ">: ";
    // Each round shows the prompt and takes one more answer; a wrong colour number is the only
    // case that goes round again.
    for (;;) {
        echo(shown);
        Answer a = korvsim::detail::nextAnswer(true);
        std::string arg;
        if (a.kind == Answer::Cancel) {
            echo("*Cancel*\n");
            rec.status = KV_NORM;
            *result = kds_newrb(KV_T_NIL);
            break;
        }
        if (a.kind == Answer::Error || (a.kind != Answer::Enter && !colourLine(a, &arg))) {
            if (a.kind == Answer::Error)
                korvsim::detail::echoAnswer(a);
            else
                echo("*Error* not a dialog answer: " + a.text + "\n");
            rec.status = KV_ERROR;
            break;
        }
        // Set anew in each round, so a refused 257 does not linger. An empty argument, from Enter
        // or a bare "^K", keeps the initial colour.
        int chosen = rec.initial;
        if (!arg.empty() && !colourNumber(arg, &chosen)) {
            echo(arg + "\nRequires a colour number 0 to 256.\n");
            continue;
        }
        echo(std::to_string(chosen) + "\n");
        rec.chosen = chosen;
        rec.status = KV_NORM;
        *result = kds_newrb(KV_T_SHORT);
        (*result)->resval.rint = static_cast<int16_t>(chosen);
        break;
    }
    // Cancel and error end up here too, so one dialog leaves one record however many rounds it
    // took.
    colours().dialogs.push_back(rec);
    return rec.status;
}

} // namespace

int kvedGetCurrentColors(KvColorSettings* settings) {
    if (!settings || !colours().available)
        return 0;
    *settings = colours().settings;
    return 1;
}

DWORD kvdbGetRGB(int index) {
    static const DWORD kFirst[] = {rgb(0, 0, 0),      rgb(255, 0, 0),     rgb(255, 255, 0),
                                   rgb(0, 255, 0),    rgb(0, 255, 255),   rgb(0, 0, 255),
                                   rgb(255, 0, 255),  rgb(255, 255, 255), rgb(128, 128, 128),
                                   rgb(192, 192, 192)};
    if (index < 0 || index > 255)
        return 0;
    if (index < 10)
        return kFirst[index];
    if (index < 250)
        return paletteShade(index);
    // Multiplied before it is divided, to keep the steps even: 250 gives 51, 252 gives 51 + 408 /
    // 5 = 132, 255 gives 255.
    const int grey = 51 + (index - 250) * 204 / 5;
    return rgb(grey, grey, grey);
}

int kds_invoke(const resbuf* args, resbuf** result) {
    if (!result)
        return KV_ERROR;
    *result = nullptr;
    // The result is null by now, so a refusal from here on leaves the caller with nothing to
    // release.
    if (!args || args->restype != KV_T_STR || !args->resval.rstring)
        return KV_ERROR;
    if (sameName(args->resval.rstring, "korv_colordlg"))
        return colourDialog(args->rbnext, result);
    return KV_ERROR;
}

namespace korvsim {

void setCurrentColors(const KvColorSettings& settings) {
    colours().settings = settings;
}

void setCurrentColorsAvailable(bool available) {
    colours().available = available;
}

// The live list and not a copy: a later dialog may move its elements, and a reset empties it.
const std::vector<ColourDialogRecord>& colourDialogs() {
    return colours().dialogs;
}

namespace detail {

void resetColours() {
    ColourState& s = colours();
    s.settings = defaultSettings();
    s.available = true;
    s.dialogs.clear();
}

} // namespace detail

} // namespace korvsim
