// System variables with the host's types and defaults.
#include "host_state.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using korvsim::detail::host;
using korvsim::detail::SysVar;
using korvsim::detail::upper;

namespace {

void define(const char* name, int type, bool ro, double num, const char* str = "",
            const double* pt = nullptr) {
    SysVar v;
    v.type = type;
    v.readOnly = ro;
    v.i = static_cast<int16_t>(num);
    v.r = num;
    v.s = str;
    if (pt)
        for (int i = 0; i < 3; ++i)
            v.p[i] = pt[i];
    host().sysvars[name] = v;
}

SysVar* find(const char* name) {
    if (!name)
        return nullptr;
    auto& vars = host().sysvars;
    auto it = vars.find(upper(name));
    return it == vars.end() ? nullptr : &it->second;
}

// The values the host's SETVAR takes for an integer variable; a variable not listed takes any
// 16-bit value.
struct IntRange {
    const char* name;
    int lo, hi;
};
constexpr IntRange kIntRanges[] = {
    {"CMDECHO", 0, 1},    {"CMDDIA", 0, 1},     {"FILEDIA", 0, 1},     {"MENUCTL", 0, 1},
    {"PICKBOX", 0, 50},   {"PDMODE", 0, 100},   {"HIGHLIGHT", 0, 1},   {"DELOBJ", -2, 2},
    {"SORTENTS", 0, 127}, {"AUNITS", 0, 4},     {"AUPREC", 0, 8},      {"ANGDIR", 0, 1},
    {"LUNITS", 1, 5},     {"LUPREC", 0, 8},     {"TILEMODE", 0, 1},    {"UCSICON", 0, 3},
    {"BLIPMODE", 0, 1},   {"OSMODE", 0, 32767}, {"GRIPCOLOR", 1, 255},
};

const char* kColorNames[] = {"BYLAYER", "BYBLOCK", "RED",     "YELLOW", "GREEN",
                             "CYAN",    "BLUE",    "MAGENTA", "WHITE"};

// Empty when the host takes the integer for the variable; otherwise what it says.
std::string intRefusal(const std::string& name, long n) {
    for (const auto& r : kIntRanges) {
        if (name != r.name)
            continue;
        if (n < r.lo || n > r.hi)
            return "Requires an integer between " + std::to_string(r.lo) + " and " +
                   std::to_string(r.hi) + ".";
        return {};
    }
    if (name == "CVPORT" && !korvsim::detail::viewportExists(static_cast<int>(n)))
        return "No viewport " + std::to_string(n) + ".";
    return {};
}

std::string textRefusal(const std::string& name, const std::string& text) {
    if (name == "CECOLOR") {
        std::string up = upper(text);
        for (const char* c : kColorNames)
            if (up == c)
                return {};
        double n = 0;
        if (korvsim::readNumber(text, &n) && n >= 1 && n <= 255 && n == static_cast<int>(n) &&
            text.find_first_not_of("0123456789") == std::string::npos)
            return {};
        return "Requires a colour name or number 1 to 255, BYLAYER or BYBLOCK.";
    }
    if (name == "CLAYER") {
        switch (korvsim::detail::layerState(text)) {
        case 0:
            return {};
        case 1:
            return "Cannot set current layer to a frozen layer.";
        default:
            return "No such layer.";
        }
    }
    return {};
}

char* dup(const std::string& s) {
    auto* d = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(d, s.c_str(), s.size() + 1);
    return d;
}

} // namespace

namespace korvsim::detail {

void resetSysVars() {
    host().sysvars.clear();
    const double origin[3] = {0, 0, 0};
    const double zAxis[3] = {0, 0, 1};
    const double xAxis[3] = {1, 0, 0};
    const double yAxis[3] = {0, 1, 0};
    define("CMDECHO", KV_T_SHORT, false, 1);
    define("CMDDIA", KV_T_SHORT, false, 1);
    define("FILEDIA", KV_T_SHORT, false, 1);
    define("MENUCTL", KV_T_SHORT, false, 1);
    define("CMDACTIVE", KV_T_SHORT, true, 0);
    define("PICKBOX", KV_T_SHORT, false, 3);
    define("PDMODE", KV_T_SHORT, false, 0);
    define("PDSIZE", KV_T_REAL, false, 0);
    define("HIGHLIGHT", KV_T_SHORT, false, 1);
    define("DELOBJ", KV_T_SHORT, false, 1);
    define("SORTENTS", KV_T_SHORT, false, 96);
    define("AUNITS", KV_T_SHORT, false, 0);
    define("AUPREC", KV_T_SHORT, false, 0);
    define("ANGBASE", KV_T_REAL, false, 0);
    define("ANGDIR", KV_T_SHORT, false, 0);
    define("LUNITS", KV_T_SHORT, false, 2);
    define("LUPREC", KV_T_SHORT, false, 4);
    define("CECOLOR", KV_T_STR, false, 0, "BYLAYER");
    define("CLAYER", KV_T_STR, false, 0, "0");
    define("ERRNO", KV_T_SHORT, false, 0);
    define("LASTPOINT", KV_T_3DPOINT, false, 0, "", origin);
    define("CVPORT", KV_T_SHORT, false, 2);
    define("VIEWDIR", KV_T_3DPOINT, true, 0, "", zAxis);
    define("DWGNAME", KV_T_STR, true, 0, "Drawing1.dwg");
    define("DWGPREFIX", KV_T_STR, true, 0, "");
    define("UCSORG", KV_T_3DPOINT, true, 0, "", origin);
    define("UCSXDIR", KV_T_3DPOINT, true, 0, "", xAxis);
    define("UCSYDIR", KV_T_3DPOINT, true, 0, "", yAxis);
    define("UCSNAME", KV_T_STR, true, 0, "");
    define("TILEMODE", KV_T_SHORT, false, 1);
    define("UCSICON", KV_T_SHORT, false, 1);
    define("VIEWCTR", KV_T_3DPOINT, true, 0, "", origin);
    define("VIEWSIZE", KV_T_REAL, true, 10);
    define("VIEWTWIST", KV_T_REAL, true, 0);
    define("BLIPMODE", KV_T_SHORT, false, 0);
    define("OSMODE", KV_T_SHORT, false, 0);
    define("GRIPCOLOR", KV_T_SHORT, false, 5);
    // An empty drawing's extents; tests set them (the stand-in does not compute them).
    const double noMin[3] = {1e20, 1e20, 1e20};
    const double noMax[3] = {-1e20, -1e20, -1e20};
    define("EXTMIN", KV_T_3DPOINT, true, 0, "", noMin);
    define("EXTMAX", KV_T_3DPOINT, true, 0, "", noMax);
}

} // namespace korvsim::detail

int kds_getvar(const char* name, resbuf* out) {
    SysVar* v = find(name);
    if (!v || !out)
        return KV_ERROR;
    out->restype = static_cast<int16_t>(v->type);
    switch (v->type) {
    case KV_T_SHORT:
        out->resval.rint = v->i;
        break;
    case KV_T_REAL:
        out->resval.rreal = v->r;
        break;
    case KV_T_3DPOINT:
    case KV_T_POINT:
        for (int i = 0; i < 3; ++i)
            out->resval.rpoint[i] = v->p[i];
        break;
    case KV_T_STR:
        out->resval.rstring = dup(v->s);
        break;
    default:
        return KV_ERROR;
    }
    return KV_NORM;
}

static int setvar(SysVar* v, const resbuf* value);

int kds_setvar(const char* name, const resbuf* value) {
    SysVar* v = find(name);
    if (!v || !value || v->readOnly)
        return KV_ERROR;
    // Values outside the variable's range are refused as SETVAR refuses them.
    std::string up = upper(name);
    switch (value->restype) {
    case KV_T_SHORT:
        if (!intRefusal(up, value->resval.rint).empty())
            return KV_ERROR;
        break;
    case KV_T_REAL:
        if (!std::isfinite(value->resval.rreal))
            return KV_ERROR;
        break;
    case KV_T_POINT:
    case KV_T_3DPOINT:
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(value->resval.rpoint[i]))
                return KV_ERROR;
        break;
    case KV_T_STR:
        if (value->resval.rstring && !textRefusal(up, value->resval.rstring).empty())
            return KV_ERROR;
        break;
    default:
        break;
    }
    // CVPORT names a viewport; VIEWDIR follows it.
    bool cvport = up == "CVPORT";
    if (cvport && value->restype != KV_T_SHORT)
        return KV_ERROR;
    int rc = setvar(v, value);
    if (cvport && rc == KV_NORM)
        korvsim::detail::viewportChanged();
    return rc;
}

static int setvar(SysVar* v, const resbuf* value) {
    int t = value->restype;
    switch (v->type) {
    case KV_T_SHORT:
        if (t != KV_T_SHORT)
            return KV_ERROR;
        v->i = value->resval.rint;
        return KV_NORM;
    case KV_T_REAL:
        if (t == KV_T_REAL)
            v->r = value->resval.rreal;
        else if (t == KV_T_SHORT)
            v->r = value->resval.rint;
        else
            return KV_ERROR;
        return KV_NORM;
    case KV_T_3DPOINT:
    case KV_T_POINT:
        if (t != KV_T_3DPOINT && t != KV_T_POINT)
            return KV_ERROR;
        for (int i = 0; i < 3; ++i)
            v->p[i] = value->resval.rpoint[i];
        if (t == KV_T_POINT)
            v->p[2] = 0.0;
        return KV_NORM;
    case KV_T_STR:
        if (t != KV_T_STR || !value->resval.rstring)
            return KV_ERROR;
        v->s = value->resval.rstring;
        return KV_NORM;
    default:
        return KV_ERROR;
    }
}

namespace korvsim {

void defineSysVar(const char* name, int type, bool readOnly) {
    define(upper(name).c_str(), type, readOnly, 0);
}

bool setSysVarInt(const char* name, int value) {
    SysVar* v = find(name);
    if (!v || v->type != KV_T_SHORT)
        return false;
    v->i = static_cast<int16_t>(value);
    if (upper(name) == "CVPORT")
        detail::viewportChanged();
    return true;
}

bool setSysVarReal(const char* name, double value) {
    SysVar* v = find(name);
    if (!v || v->type != KV_T_REAL)
        return false;
    v->r = value;
    return true;
}

bool setSysVarPoint(const char* name, const double* pt) {
    SysVar* v = find(name);
    if (!v || (v->type != KV_T_3DPOINT && v->type != KV_T_POINT) || !pt)
        return false;
    for (int i = 0; i < 3; ++i)
        v->p[i] = pt[i];
    return true;
}

bool setSysVarStr(const char* name, const char* value) {
    SysVar* v = find(name);
    if (!v || v->type != KV_T_STR)
        return false;
    v->s = value ? value : "";
    return true;
}

int sysVarInt(const char* name) {
    SysVar* v = find(name);
    return v && v->type == KV_T_SHORT ? v->i : 0;
}

double sysVarReal(const char* name) {
    SysVar* v = find(name);
    return v && v->type == KV_T_REAL ? v->r : 0.0;
}

std::string sysVarStr(const char* name) {
    SysVar* v = find(name);
    return v && v->type == KV_T_STR ? v->s : std::string();
}

void sysVarPoint(const char* name, double* out) {
    SysVar* v = find(name);
    for (int i = 0; i < 3; ++i)
        out[i] = v && (v->type == KV_T_3DPOINT || v->type == KV_T_POINT) ? v->p[i] : 0.0;
}

bool setSysVarFromText(const char* name, const char* text, std::string* why) {
    auto fail = [&](const std::string& r) {
        if (why)
            *why = r;
        return false;
    };
    SysVar* v = find(name);
    if (!v)
        return fail(std::string("Unknown variable name: ") + (name ? name : ""));
    if (v->readOnly)
        return fail(std::string("Variable is read only: ") + name);
    std::string t = text ? text : "";
    std::string up = upper(name);
    switch (v->type) {
    case KV_T_SHORT: {
        double d = 0;
        size_t sign = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
        if (t.find_first_not_of("0123456789", sign) != std::string::npos || !readNumber(t, &d) ||
            d < -32768 || d > 32767)
            return fail("Requires an integer between -32768 and 32767.");
        long n = static_cast<long>(d);
        std::string refusal = intRefusal(up, n);
        if (!refusal.empty())
            return fail(refusal);
        v->i = static_cast<int16_t>(n);
        if (up == "CVPORT")
            detail::viewportChanged();
        return true;
    }
    case KV_T_REAL: {
        double d = 0;
        if (!readNumber(t, &d))
            return fail("Requires a numeric value.");
        v->r = d;
        return true;
    }
    case KV_T_3DPOINT:
    case KV_T_POINT: {
        double p[3] = {0, 0, 0};
        if (!readPoint(t, p))
            return fail("Requires a point x,y[,z].");
        for (int i = 0; i < 3; ++i)
            v->p[i] = p[i];
        return true;
    }
    case KV_T_STR: {
        std::string refusal = textRefusal(up, t);
        if (!refusal.empty())
            return fail(refusal);
        v->s = t;
        return true;
    }
    default:
        return fail("Variable of unknown type.");
    }
}

std::string sysVarText(const char* name, bool* ok) {
    SysVar* v = find(name);
    if (ok)
        *ok = v != nullptr;
    if (!v)
        return {};
    char buf[128];
    switch (v->type) {
    case KV_T_SHORT:
        std::snprintf(buf, sizeof buf, "%d", v->i);
        return buf;
    case KV_T_REAL:
        std::snprintf(buf, sizeof buf, "%.6g", v->r);
        return buf;
    case KV_T_3DPOINT:
    case KV_T_POINT:
        std::snprintf(buf, sizeof buf, "%.6g,%.6g,%.6g", v->p[0], v->p[1], v->p[2]);
        return buf;
    case KV_T_STR:
        return "\"" + v->s + "\"";
    default:
        return {};
    }
}

} // namespace korvsim
