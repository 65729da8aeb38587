// Host commands run from a module: the record of every call and the UCS command.
#include "host_state.h"

#include <cstdio>
#include <cstring>

namespace {

using korvsim::CommandCall;
using korvsim::NamedUcs;
using korvsim::detail::upper;

// What commands leave behind between calls. The named list holds one entry per name, case ignored,
// because fileNamedUcs is the one place that adds to it.
struct CommandState {
    std::vector<CommandCall> calls;
    std::function<void(const CommandCall&)> hook;
    std::vector<NamedUcs> named;
};

// Made on first use and never deleted, so it stays usable while other statics are destroyed at
// exit.
CommandState& state() {
    static auto* s = new CommandState;
    return *s;
}

// Six significant digits: 2.50 gives "2.5", 1234567 gives "1.23457e+06". Just the printed text is
// rounded; the command itself reads the resbuf values.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Called for every item before run checks the types, so a type that commandType refuses still
// needs a text here, "?".
std::string printed(const resbuf* rb) {
    const double* p = rb->resval.rpoint;
    char buf[64];
    switch (rb->restype) {
    case KV_T_STR:
        return rb->resval.rstring ? rb->resval.rstring : "";
    case KV_T_POINT:
        return num(p[0]) + "," + num(p[1]);
    case KV_T_3DPOINT:
        return num(p[0]) + "," + num(p[1]) + "," + num(p[2]);
    case KV_T_REAL:
    case KV_T_ANGLE:
    case KV_T_ORIENT:
        return num(rb->resval.rreal);
    case KV_T_SHORT:
        return std::to_string(rb->resval.rint);
    case KV_T_LONG:
        return std::to_string(rb->resval.rlong);
    case KV_T_ENAME:
    case KV_T_PICKS:
        std::snprintf(buf, sizeof buf, "<%s %lx>",
                      rb->restype == KV_T_PICKS ? "Selection set" : "Entity name",
                      static_cast<unsigned long>(rb->resval.rlname[0]));
        return buf;
    default:
        return "?";
    }
}

// One item of another type anywhere in the list makes run fail before the command changes
// anything.
bool commandType(int t) {
    switch (t) {
    case KV_T_STR:
    case KV_T_POINT:
    case KV_T_3DPOINT:
    case KV_T_REAL:
    case KV_T_ANGLE:
    case KV_T_ORIENT:
    case KV_T_SHORT:
    case KV_T_LONG:
    case KV_T_ENAME:
    case KV_T_PICKS:
        return true;
    default:
        return false;
    }
}

// A coordinate system in world coordinates.
struct Ucs {
    KvGePoint3d origin;
    KvGeVector3d x, y;
};

KvGeVector3d vec(const double* v) {
    return {v[0], v[1], v[2]};
}

void put(double* out, const KvGePoint3d& p) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

void put(double* out, const KvGeVector3d& v) {
    put(out, v.asPoint());
}

// Reads the same three variables makeCurrent writes.
Ucs currentUcs() {
    double o[3], x[3], y[3];
    korvsim::sysVarPoint("UCSORG", o);
    korvsim::sysVarPoint("UCSXDIR", x);
    korvsim::sysVarPoint("UCSYDIR", y);
    return {vec(o).asPoint(), vec(x), vec(y)};
}

// Makes u current under name; every viewport's view stays where it is in the world.
void makeCurrent(const Ucs& u, const std::string& name) {
    // Taken before the UCS variables are set below, since the view values are still in the old
    // system.
    KvGeMatrix3d oldToWorld, newToWorld, worldToNew;
    if (!korvsim::detail::userToWorld(oldToWorld))
        oldToWorld.setToIdentity();
    newToWorld.setCoordSystem(u.origin, u.x, u.y, u.x.crossProduct(u.y).normal());
    if (newToWorld.inverse(worldToNew))
        korvsim::detail::updateViewports([&](korvsim::Viewport& v) {
            // The direction goes through as a vector, which ignores the shift of origin, the
            // centre as a point. Moving the origin from world 0,0,0 to 10,0,0 turns centre 12,5,0
            // into 2,5,0 and leaves the direction alone.
            put(v.viewDir, worldToNew * (oldToWorld * vec(v.viewDir)));
            put(v.viewCtr, worldToNew * (oldToWorld * vec(v.viewCtr).asPoint()));
        });
    double o[3], x[3], y[3];
    put(o, u.origin);
    put(x, u.x);
    put(y, u.y);
    korvsim::setSysVarPoint("UCSORG", o);
    korvsim::setSysVarPoint("UCSXDIR", x);
    korvsim::setSysVarPoint("UCSYDIR", y);
    korvsim::setSysVarStr("UCSNAME", name.c_str());
}

// A point argument in user coordinates, to world; a 2-D point lies at z 0.
bool worldPoint(const resbuf* rb, KvGePoint3d& out) {
    // On failure out is left as it was.
    if (!rb || (rb->restype != KV_T_3DPOINT && rb->restype != KV_T_POINT))
        return false;
    KvGeMatrix3d m;
    if (!korvsim::detail::userToWorld(m))
        return false;
    const double* p = rb->resval.rpoint;
    out = m * KvGePoint3d(p[0], p[1], rb->restype == KV_T_POINT ? 0.0 : p[2]);
    return true;
}

bool text(const resbuf* rb, std::string& out) {
    if (!rb || rb->restype != KV_T_STR || !rb->resval.rstring)
        return false;
    out = rb->resval.rstring;
    return true;
}

bool validName(const std::string& name) {
    return !name.empty() && name.size() <= 255 &&
           name.find_first_of("<>/\\\":;?*|,=`") == std::string::npos;
}

// The option keyword the answer abbreviates (a leading "_" asks for it by its global name).
std::string option(const std::string& answer) {
    static const char* const keywords[] = {"WORLD", "ORIGIN", "3POINT", "SAVE", "RESTORE"};
    std::string a = upper(answer);
    if (!a.empty() && a[0] == '_')
        a.erase(0, 1);
    // An empty text, also what a lone "_" leaves, would match the first keyword, as comparing zero
    // characters succeeds.
    if (a.empty())
        return {};
    // The keywords all start with different characters, so one letter is enough: "_w" becomes "W"
    // and gives WORLD. "ORIGINS" matches nothing.
    for (const char* k : keywords)
        if (std::strncmp(k, a.c_str(), a.size()) == 0 && a.size() <= std::strlen(k))
            return k;
    return {};
}

// The pointer goes into the vector and is good only until an entry is added or the list is
// cleared.
NamedUcs* findNamed(const std::string& name) {
    for (auto& n : state().named)
        if (upper(n.name) == upper(name))
            return &n;
    return nullptr;
}

int ucsCommand(const std::vector<const resbuf*>& args) {
    std::string answer;
    if (args.empty() || !text(args[0], answer))
        return KV_ERROR;
    std::string opt = option(answer);
    // The counts include the option itself: 3POINT takes it and three points.
    size_t want = opt == "WORLD" ? 1 : opt == "3POINT" ? 4 : 2;
    if (opt.empty() || args.size() != want)
        return KV_ERROR;
    if (opt == "WORLD") {
        makeCurrent({KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis}, "");
        return KV_NORM;
    }
    if (opt == "ORIGIN") {
        // Keeps the current axes and replaces only the origin.
        Ucs u = currentUcs();
        if (!worldPoint(args[1], u.origin))
            return KV_ERROR;
        makeCurrent(u, "");
        return KV_NORM;
    }
    if (opt == "3POINT") {
        KvGePoint3d o, px, py;
        if (!worldPoint(args[1], o) || !worldPoint(args[2], px) || !worldPoint(args[3], py))
            return KV_ERROR;
        // With o 0,0,0, px 4,0,0 and py 3,2,0, x becomes 1,0,0; taking the part along x (3) from y
        // leaves 0,2,0, normalized to 0,1,0.
        KvGeVector3d x = px - o, y = py - o;
        if (x.isZeroLength())
            return KV_ERROR;
        x.normalize();
        y -= x * y.dotProduct(x);
        // Nothing is left of y when the third point lies on the x axis line, so no plane is
        // defined.
        if (y.isZeroLength())
            return KV_ERROR;
        makeCurrent({o, x, y.normalize()}, "");
        return KV_NORM;
    }
    std::string name;
    if (!text(args[1], name) || !validName(name))
        return KV_ERROR;
    if (opt == "SAVE") {
        // The system itself stays the same, so the viewports need no update.
        Ucs u = currentUcs();
        NamedUcs n{name, {}, {}, {}};
        put(n.origin, u.origin);
        put(n.xDir, u.x);
        put(n.yDir, u.y);
        korvsim::fileNamedUcs(n);
        korvsim::setSysVarStr("UCSNAME", name.c_str());
        return KV_NORM;
    }
    // Only RESTORE gets this far. UCSNAME receives the name as it was saved, not as typed.
    const NamedUcs* n = findNamed(name);
    if (!n)
        return KV_ERROR;
    makeCurrent({vec(n->origin).asPoint(), vec(n->xDir), vec(n->yDir)}, n->name);
    return KV_NORM;
}

int run(const resbuf* args) {
    std::vector<const resbuf*> items;
    for (const resbuf* rb = args; rb; rb = rb->rbnext) {
        if (!commandType(rb->restype))
            return KV_ERROR;
        items.push_back(rb);
    }
    std::string name;
    if (items.empty() || !text(items[0], name))
        return KV_ERROR;
    std::string n = upper(name);
    // "_.UCS" becomes "UCS"; a name of only these characters becomes empty and is refused.
    n.erase(0, n.find_first_not_of("_."));
    if (n != "UCS")
        return KV_ERROR;
    items.erase(items.begin());
    return ucsCommand(items);
}

} // namespace

int kds_command(int type, ...) {
    va_list ap;
    va_start(ap, type);
    resbuf* args = korvsim::detail::buildList(type, ap);
    va_end(ap);
    CommandCall call;
    // The list is released through kds_relrb once the last copy of the call, recorded ones
    // included, is gone.
    call.args.reset(args, [](const resbuf* rb) { kds_relrb(const_cast<resbuf*>(rb)); });
    for (const resbuf* rb = args; rb; rb = rb->rbnext) {
        call.printed.push_back(printed(rb));
        call.line += (call.line.empty() ? "" : " ") + call.printed.back();
    }
    CommandState& s = state();
    // The hook runs before the command, so it sees the old UCS and no result yet.
    if (s.hook)
        s.hook(call);
    if (korvsim::sysVarInt("CMDECHO") != 0)
        korvsim::echo("Command: " + call.line + "\n");
    call.result = args ? run(args) : KV_ERROR;
    // Recorded last so that the copy carries the result; failed commands are recorded too.
    s.calls.push_back(call);
    return call.result;
}

namespace korvsim {

const std::vector<CommandCall>& commands() {
    return state().calls;
}

void clearCommands() {
    state().calls.clear();
}

void setCommandHook(std::function<void(const CommandCall&)> hook) {
    state().hook = std::move(hook);
}

std::vector<NamedUcs> namedUcss() {
    return state().named;
}

// Replaces an entry of the same name in place, taking over the new spelling.
void fileNamedUcs(const NamedUcs& ucs) {
    if (NamedUcs* n = findNamed(ucs.name))
        *n = ucs;
    else
        state().named.push_back(ucs);
}

namespace detail {

// Leaves the UCS variables alone; only the record, the hook and the named systems go.
void resetCommands() {
    CommandState& s = state();
    s.calls.clear();
    s.hook = nullptr;
    s.named.clear();
}

} // namespace detail

} // namespace korvsim
