/*
 * Converts between colour indexes and their names or numbers, and keeps one index per object. The
 * constructors go through setDefColor, which falls back to the host's current colour when the
 * given one is not valid. Names come from the message catalog, so each comparison covers the
 * user's language and English.
 */
#include "bx_colour_choice.h"

#include "bx_util.h"
#include "kds.h"
#include "xmf.h"

#include <cstdlib>
#include <cstring>

namespace {

// The keyword labels of the colour names and the index each gives, in the order names are
// compared.
struct NamedColour {
    int number; // in the catalog's set 4
    int index;
};
// catalog: 4:204 4:212 4:205 4:206 4:207 4:208 4:209 4:210 4:211
constexpr NamedColour kNamed[] = {{204, 0}, {212, 256}, {205, 1}, {206, 2}, {207, 3},
                                  {208, 4}, {209, 5},   {210, 6}, {211, 7}};

// The sharp s of the Windows-1252 code page, a third form of the name of colour 7.
const char kWhiteSharpS[] = "WEI\xDF";

Bx_Str label(int number) {
    Bx_Str out;
    out.setFromUserInput(xmf_get_message(4, number, nullptr));
    return out;
}

// The catalog number for a named colour, matching kNamed: index 3 gives 207. The result 0 means
// that the colour has no name, and colorStr then writes the number.
int labelNumber(int index) {
    if (index == 0)
        return 204;
    if (index >= 1 && index <= 7)
        return 204 + index;
    if (index == 256)
        return 212;
    return 0;
}

// The current colour, the text of CECOLOR taken as it is.
int currentColour() {
    // Gives -1 when the variable cannot be read or its text is no colour, so an object can hold -1
    // after a fallback. The string belongs to the caller and is freed once it is converted.
    resbuf rb{};
    if (kds_getvar("CECOLOR", &rb) != KV_NORM)
        return -1;
    int index = -1;
    if (rb.restype == KV_T_STR && rb.resval.rstring) {
        Bx_Str name;
        name.setFromUserInput(rb.resval.rstring);
        index = Bx_ColorDlg::strToColorIdx(name);
    }
    if (rb.restype == KV_T_STR)
        std::free(rb.resval.rstring);
    return index;
}

} // namespace

Bx_ColorDlg::Bx_ColorDlg() {
    setDefColor(-1);
}

Bx_ColorDlg::Bx_ColorDlg(int index) {
    setDefColor(index);
}

Bx_ColorDlg::Bx_ColorDlg(const Bx_Str& name) {
    setDefColor(strToColorIdx(name));
}

int Bx_ColorDlg::DoModal() {
    resbuf* args = kds_buildlist(KV_T_STR, "korv_colordlg", KV_T_SHORT, mIndex, 0);
    resbuf* result = nullptr;
    int chosen = 0;
    // Only a short integer counts as a choice; any other answer keeps the index. Both lists are
    // released on either outcome.
    if (args && kds_invoke(args, &result) == KV_NORM && result && result->restype == KV_T_SHORT) {
        mIndex = result->resval.rint;
        chosen = 1;
    }
    kds_relrb(args);
    kds_relrb(result);
    return chosen;
}

Bx_Str Bx_ColorDlg::colorStr() const {
    if (int number = labelNumber(mIndex))
        return Bx_Util::GetTranslatedKeyWordLabel(label(number));
    // Room for the longest int, "-2147483648", and its terminator.
    char text[12];
    Bx_Util::convertIntToString(mIndex, text);
    Bx_Str out;
    out.setFromUserInput(text);
    return out;
}

int Bx_ColorDlg::setDefColor(int index) {
    if (isValidColor(index)) {
        mIndex = index;
        return 1;
    }
    mIndex = currentColour();
    return 0;
}

int Bx_ColorDlg::setDefColor(const Bx_Str& name) {
    return setDefColor(strToColorIdx(name));
}

int Bx_ColorDlg::isValidColor(int index) {
    return index >= 0 && index <= 256 ? 1 : 0;
}

int Bx_ColorDlg::isValidColor(const Bx_Str& name) {
    return isValidColor(strToColorIdx(name));
}

int Bx_ColorDlg::strToColorIdx(const Bx_Str& name) {
    if (name.isNull())
        return -1;
    Bx_Str upper(name);
    upper.toUpper();
    // Only the name is put in upper case, so the labels must be in capitals to match. The
    // comparison is exact: "red " with a blank fails.
    auto same = [&upper](const Bx_Str& text) {
        return std::strcmp(upper.data(), text.data()) == 0;
    };
    for (const NamedColour& c : kNamed) {
        const Bx_Str l = label(c.number);
        if (same(Bx_Util::GetTranslatedKeyWordLabel(l)) || same(Bx_Util::GetEnglishKeyWordLabel(l)))
            return c.index;
        // The sharp s has no capital in this code page, so "wei\xDF" still ends in the same byte
        // after toUpper.
        if (c.index == 7 && std::strcmp(upper.data(), kWhiteSharpS) == 0)
            return 7;
    }
    int number = 0;
    if (Bx_Util::convertStringToInt(name, &number) && number >= 1 && number <= 256)
        return number;
    return -1;
}
