// Unit conversions of the editor.
#include "host_state.h"
#include "script_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Limits the digits after the point to 0 through 8. Both writers pass the system variable's value
// through here too, so an out-of-range setting is limited in the same way.
int clampPrecision(int p) {
    return p < 0 ? 0 : p > 8 ? 8 : p;
}

// A text that does not fit the caller's buffer is refused, not cut.
int give(const std::string& s, char* out) {
    // The size excludes the terminating zero, so a text of exactly KDS_MAX_NUMBER characters is
    // refused as well. The caller's buffer must hold KDS_MAX_NUMBER characters, because its real
    // size is not known here.
    if (!out || s.size() >= KDS_MAX_NUMBER)
        return KV_ERROR;
    std::snprintf(out, KDS_MAX_NUMBER, "%s", s.c_str());
    return KV_NORM;
}

std::string fixed(double v, int prec) {
    // Twice the caller's limit, so a very long number cut by snprintf is still too long for give
    // and is refused instead of passing as a shorter, wrong number.
    char buf[KDS_MAX_NUMBER * 2];
    std::snprintf(buf, sizeof buf, "%.*f", prec, v);
    // The sign check works on the rounded text, not on the value: -0.00001 at two digits prints
    // "-0.00" and loses its sign, while "-0.01" contains a 1 and keeps it.
    std::string s = buf;
    // No negative zero in a shown text.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

// Degrees, minutes and seconds of a non-negative angle in degrees, rounded to the precision
// first so no part reads 60.
std::string dms(double deg, int prec) {
    char buf[KDS_MAX_NUMBER * 2];
    // The precision picks the smallest part shown: 0 is degrees, 1 and 2 are minutes, 3 and 4 are
    // whole seconds, and 5 to 8 are seconds with one to four decimals.
    if (prec == 0) {
        std::snprintf(buf, sizeof buf, "%.0fd", std::round(deg));
        return buf;
    }
    if (prec <= 2) {
        // Rounding the total minutes before splitting carries into the degrees: 45.5 gives 2730,
        // which splits into 45 and 30, and 44.9999 gives 2700, shown as 45d0'.
        long total = std::lround(deg * 60.0);
        std::snprintf(buf, sizeof buf, "%ldd%ld'", total / 60, total % 60);
        return buf;
    }
    int decimals = prec <= 4 ? 0 : prec - 4;
    double scale = std::pow(10.0, decimals);
    double totalSec = std::round(deg * 3600.0 * scale) / scale;
    // The small addition keeps a total lying a hair under a whole second from being floored to the
    // second before, which would then print as 60 seconds.
    long whole = static_cast<long>(std::floor(totalSec + 1e-9));
    double frac = totalSec - static_cast<double>(whole);
    long d = whole / 3600;
    long m = (whole % 3600) / 60;
    double s = static_cast<double>(whole % 60) + frac;
    std::snprintf(buf, sizeof buf, "%ldd%ld'%.*f\"", d, m, decimals, s);
    return buf;
}

// Brings an angle into the range from 0 up to but excluding 2 pi. fmod keeps the sign of its
// argument, so -0.75 stays negative until a turn is added.
double normalized(double rad) {
    double r = std::fmod(rad, 2 * kPi);
    if (r < 0)
        r += 2 * kPi;
    // Adding a full turn to a tiny negative remainder can round to exactly 2 pi, which would fall
    // outside the range.
    if (r >= 2 * kPi)
        r = 0;
    return r;
}

std::string trimmed(const char* text) {
    return korvsim::detail::trim(text ? text : "");
}

bool wholeNumber(const std::string& s, double* v) {
    return korvsim::readNumber(s, v);
}

// "XdY'Z\"" with every part optional but at least one, in that order. Degrees. A sign may only
// lead the whole text (and none at all without allowSign).
bool readDms(const std::string& s, double* deg, bool allowSign = true) {
    const char units[3] = {'d', '\'', '"'};
    const double scale[3] = {1.0, 1.0 / 60.0, 1.0 / 3600.0};
    size_t i = 0;
    // Index of the first unit still allowed. After minutes it is 2, so "30'10d" fails at the d,
    // and a repeated unit fails the same way.
    int next = 0;
    double sum = 0;
    bool any = false;
    bool negative = false;
    if (allowSign && !s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        i = 1;
    }
    // The scan below works on a C string, which ends at the first zero byte, so such a text is
    // refused up front.
    if (s.find('\0') != std::string::npos)
        return false;
    while (i < s.size()) {
        size_t used = korvsim::numberLength(s.c_str() + i, false);
        if (used == 0)
            return false;
        // strtod gets only the measured characters. Given the rest of the text, it could read on
        // by its own wider rules, which also take hexadecimal numbers.
        double v = std::strtod(s.substr(i, used).c_str(), nullptr);
        i += used;
        int unit = -1;
        if (i < s.size()) {
            for (int u = next; u < 3; ++u)
                if (std::tolower(static_cast<unsigned char>(s[i])) == units[u])
                    unit = u;
            if (unit < 0)
                return false;
            ++i;
        } else {
            // Only a lone number may go without a unit: "10" is ten degrees, but the 30 in "10d30"
            // is refused.
            unit = any ? -1 : 0; // a plain number is degrees
            if (unit < 0)
                return false;
        }
        // The sign is applied to the finished sum, so "-10d30'" becomes -(10 + 0.5) = -10.5 and
        // not -9.5.
        double part = std::fabs(v) * scale[unit];
        sum += part;
        any = true;
        next = unit + 1;
    }
    // A part too large for a double turns the sum infinite and is refused here. The result is
    // written only after this check.
    if (!any || !std::isfinite(sum))
        return false;
    *deg = negative ? -sum : sum;
    return true;
}

// A finite result in radians, or KV_ERROR.
int giveAngle(double radians, double* out) {
    // Leaves the caller's value untouched on failure.
    if (!std::isfinite(radians))
        return KV_ERROR;
    *out = radians;
    return KV_NORM;
}

} // namespace

int kds_rtos(double value, int unit, int precision, char* out) {
    // -1 selects the current system variable for the unit, and separately for the precision.
    if (unit == -1)
        unit = korvsim::sysVarInt("LUNITS");
    if (precision == -1)
        precision = korvsim::sysVarInt("LUPREC");
    int p = clampPrecision(precision);
    if (!std::isfinite(value))
        return KV_ERROR;
    char buf[KDS_MAX_NUMBER * 2];
    switch (unit) {
    case 1:
        std::snprintf(buf, sizeof buf, "%.*E", p, value);
        // Rounded past the largest number the text would not read back.
        if (!std::isfinite(std::strtod(buf, nullptr)))
            return KV_ERROR;
        return give(buf, out);
    case 2:
        return give(fixed(value, p), out);
    default:
        return KV_ERROR;
    }
}

int kds_distof(const char* text, int unit, double* out) {
    if (unit == -1)
        unit = korvsim::sysVarInt("LUNITS");
    // The unit is only checked: decimal and scientific texts go through the same reader, so
    // "1.5e2" is accepted under either.
    if (unit != 1 && unit != 2)
        return KV_ERROR;
    double v;
    if (!out || !wholeNumber(trimmed(text), &v))
        return KV_ERROR;
    *out = v;
    return KV_NORM;
}

int kds_angtos(double radians, int unit, int precision, char* out) {
    if (unit == -1)
        unit = korvsim::sysVarInt("AUNITS");
    if (precision == -1)
        precision = korvsim::sysVarInt("AUPREC");
    int p = clampPrecision(precision);
    if (!std::isfinite(radians))
        return KV_ERROR;
    // From here on the angle is non-negative and below a full turn, as dms and the quadrant tests
    // below require.
    double r = normalized(radians);
    double deg = r * 180.0 / kPi;
    switch (unit) {
    case 0: {
        std::string s = fixed(deg, p);
        // A value that rounds up to a full turn shows as 0.
        if (std::strtod(s.c_str(), nullptr) >= 360.0)
            s = fixed(0.0, p);
        return give(s, out);
    }
    case 1: {
        std::string s = dms(deg, p);
        if (s.compare(0, 4, "360d") == 0)
            s = dms(0.0, p);
        return give(s, out);
    }
    case 2: {
        std::string s = fixed(r * 200.0 / kPi, p);
        if (std::strtod(s.c_str(), nullptr) >= 400.0)
            s = fixed(0.0, p);
        return give(s + "g", out);
    }
    case 3: {
        std::string s = fixed(r, p);
        // The rounded text is compared with the exact turn: 6.28318 at four digits shows 6.2832,
        // which is past 2 pi and becomes 0.0000, while 6.283 at three digits stays.
        if (std::strtod(s.c_str(), nullptr) >= 2 * kPi)
            s = fixed(0.0, p);
        return give(s + "r", out);
    }
    case 4: {
        // Bearings from north or south toward east or west.
        double a = deg;
        const char* ns;
        const char* ew;
        double b;
        // b is the angle away from north or south, from 0 to 90. For 200 degrees the third branch
        // gives 270 - 200 = 70, shown as "S 70d0' W" at precision 2.
        if (a <= 90) {
            ns = "N";
            ew = "E";
            b = 90 - a;
        } else if (a <= 180) {
            ns = "N";
            ew = "W";
            b = a - 90;
        } else if (a <= 270) {
            ns = "S";
            ew = "W";
            b = 270 - a;
        } else {
            ns = "S";
            ew = "E";
            b = a - 270;
        }
        // Comparing shown texts and not numbers lets rounding decide: 359.9999 degrees at
        // precision 2 gives a bearing of "90d0'" and is written as a plain "E".
        std::string shown = dms(b, p);
        if (shown == dms(0.0, p))
            return give(ns, out);
        if (shown == dms(90.0, p))
            return give(ew, out);
        return give(std::string(ns) + " " + shown + " " + ew, out);
    }
    default:
        return KV_ERROR;
    }
}

int kds_angtof(const char* text, int unit, double* out) {
    if (unit == -1)
        unit = korvsim::sysVarInt("AUNITS");
    if (!out)
        return KV_ERROR;
    std::string s = trimmed(text);
    if (s.empty())
        return KV_ERROR;
    double v = 0;
    // Drops at most one trailing unit letter in either case, so the suffix is optional.
    auto stripUnit = [&](char u) {
        if (!s.empty() && std::tolower(static_cast<unsigned char>(s.back())) == u)
            s.pop_back();
    };
    switch (unit) {
    case 0:
        stripUnit('d');
        if (!wholeNumber(s, &v))
            return KV_ERROR;
        // Dividing first keeps a very large but finite number from overflowing on the way to
        // radians.
        return giveAngle(v / 180.0 * kPi, out);
    case 1:
        if (!readDms(s, &v))
            return KV_ERROR;
        return giveAngle(v / 180.0 * kPi, out);
    case 2:
        stripUnit('g');
        if (!wholeNumber(s, &v))
            return KV_ERROR;
        return giveAngle(v / 200.0 * kPi, out);
    case 3:
        stripUnit('r');
        if (!wholeNumber(s, &v))
            return KV_ERROR;
        return giveAngle(v, out);
    case 4: {
        std::string u = korvsim::detail::upper(s);
        if (u == "N" || u == "E" || u == "S" || u == "W") {
            double deg = u == "E" ? 0 : u == "N" ? 90 : u == "W" ? 180 : 270;
            *out = deg * kPi / 180.0;
            return KV_NORM;
        }
        // The text is not empty, as checked above. The accepted first and last letters have none
        // in common, so whatever passes the next test has at least two characters and the substr
        // length cannot wrap around.
        char first = u[0];
        char last = u.back();
        if ((first != 'N' && first != 'S') || (last != 'E' && last != 'W'))
            return KV_ERROR;
        std::string mid = trimmed(s.substr(1, s.size() - 2).c_str());
        double b;
        if (!readDms(mid, &b, false) || b < 0 || b > 90)
            return KV_ERROR;
        // Reverses the quadrants of kds_angtos: "S 70d W" gives 270 - 70 = 200. "S 90d E" reaches
        // 360, which normalized brings back to 0.
        double deg =
            first == 'N' ? (last == 'E' ? 90 - b : 90 + b) : (last == 'W' ? 270 - b : 270 + b);
        *out = normalized(deg * kPi / 180.0);
        return KV_NORM;
    }
    default:
        return KV_ERROR;
    }
}
