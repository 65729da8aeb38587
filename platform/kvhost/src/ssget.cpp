// The selection request: sets selected at a point or answered from the script, the filter the
// host applies to them, their descriptions, and the callbacks of the selection prompt.
#include "db_internal.h"
#include "host_state.h"
#include "script_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unordered_set>
#include <utility>

namespace {

using korvsim::Answer;
using korvsim::SetMember;
using korvsim::detail::host;
using korvsim::detail::pointText;
using korvsim::detail::readPoint;
using korvsim::detail::refusedLine;
using korvsim::detail::trim;
using korvsim::detail::upper;
using Members = std::vector<SetMember>;

// What the selection requests remember between calls. A reset replaces it as a whole.
struct Requests {
    std::vector<korvsim::SsgetRecord> records;
    Members spots; // user coordinates
    // Tells "no earlier selection" apart from the content of previous; kds_ssget with P fails
    // while it is false.
    bool havePrevious = false;
    Members previous;
    bool haveLastPick = false;
    // Either the first member of the last successful selection or a miss, for kds_ssnamex with a
    // null set and index -1.
    SetMember lastPick; // world
    std::vector<int> fenceModes;
};

Requests& requests() {
    static auto* r = new Requests;
    return *r;
}

// The module's callbacks and the fence mode outlive a reset.
kds_sskwordcb gKeywordCallback = nullptr;
kds_ssothercb gOtherCallback = nullptr;
int gFenceMode = 0;

// A decimal integer from lo to hi.
bool readLong(const std::string& text, long lo, long hi, long* out) {
    // strtol would skip leading blanks and take a plus sign; testing the first character refuses
    // both.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // ERANGE catches a value too large for long, such as 99999999999999999999, which strtol would
    // otherwise return as the largest long.
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// Empty when each reference inserts the block that holds the entity inside it (innermost
// first); otherwise why not.
std::string containerFault(KvDbObjectId entity, const std::vector<std::array<long, 2>>& refs) {
    // Walks outwards. For a line in block B inside reference R1, which itself lies in block C
    // inserted by R2, the list is R1, R2: R1 must insert B, then R2 must insert C.
    KvDbObjectId inner = entity;
    for (const auto& c : refs) {
        KvDbObjectId cid = korvsim::objectIdOf(c.data());
        auto* ref = KvDbAccess::objectAs<KvDbBlockReference>(cid);
        if (!ref || KvDbAccess::erased(ref))
            return korvsim::handleText(cid) + " is not a block reference";
        if (KvDbAccess::open(ref, KvDb::kForRead, false) != Korv::eOk)
            return korvsim::handleText(cid) + " is open for write";
        // The block is read and the reference closed before the comparison, so neither outcome
        // leaves it open.
        KvDbObjectId inserted = ref->blockTableRecord();
        ref->close();
        if (inserted != KvDbAccess::blockOf(inner))
            return korvsim::handleText(cid) + " does not insert the block holding " +
                   korvsim::handleText(inner);
        inner = cid;
    }
    return {};
}

// Writes a member in the form parseSelection reads. Method 1, marker 0 and an all-zero view are
// left out, while the point is always written.
std::string memberText(const SetMember& m) {
    std::string t = korvsim::handleText(korvsim::objectIdOf(m.entity));
    for (const auto& c : m.containers)
        t += " " + korvsim::handleText(korvsim::objectIdOf(c.data()));
    if (m.method != 1)
        t += " method=" + std::to_string(m.method);
    if (m.marker != 0)
        t += " marker=" + std::to_string(m.marker);
    t += " at=" + pointText(m.point);
    if (m.view[0] != 0 || m.view[1] != 0 || m.view[2] != 0)
        t += " view=" + pointText(m.view);
    return t;
}

void setErrno(int n) {
    korvsim::setSysVarInt("ERRNO", n);
}

// --- The filter ----------------------------------------------------------------------------

enum Relation { kAny, kEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual };

bool readRelation(const std::string& op, Relation* out) {
    static const struct {
        const char* text;
        Relation rel;
    } table[] = {{"*", kAny},        {"=", kEqual},     {"!=", kNotEqual},
                 {"/=", kNotEqual},  {"<>", kNotEqual}, {"<", kLess},
                 {"<=", kLessEqual}, {">", kGreater},   {">=", kGreaterEqual}};
    for (const auto& row : table)
        if (op == row.text) {
            *out = row.rel;
            return true;
        }
    return false;
}

// Openers 1 to 4 (AND, OR, XOR, NOT), their closers -1 to -4, 0 for any other text.
int groupCode(const std::string& op) {
    // A closer is the negative of its opener: "<OR" is 2 and "OR>" is -2. FilterEval uses this to
    // match the two ends of a group.
    static const char* const openers[] = {"<AND", "<OR", "<XOR", "<NOT"};
    static const char* const closers[] = {"AND>", "OR>", "XOR>", "NOT>"};
    for (int i = 0; i < 4; ++i) {
        if (op == openers[i])
            return i + 1;
        if (op == closers[i])
            return -(i + 1);
    }
    return 0;
}

template <typename T> bool related(T a, Relation r, T b) {
    switch (r) {
    case kAny:
        return true;
    case kEqual:
        return a == b;
    case kNotEqual:
        return a != b;
    case kLess:
        return a < b;
    case kLessEqual:
        return a <= b;
    case kGreater:
        return a > b;
    case kGreaterEqual:
        return a >= b;
    }
    return false;
}

// The type name of an entity comes under its own item type; mapping that to 0 lets data and filter
// items be matched by group code.
int itemCode(const resbuf* rb) {
    return rb->restype == KV_T_DXF0 ? 0 : rb->restype;
}

// The entity's first item for the filter item's group code.
const resbuf* dataItem(const resbuf* data, int code) {
    for (; data; data = data->rbnext)
        if (itemCode(data) == code)
            return data;
    return nullptr;
}

bool testItem(const resbuf* data, const resbuf* f, Relation rel) {
    const resbuf* d = dataItem(data, itemCode(f));
    // An entity without the group fails under every relation, also "*" and "!=".
    if (!d)
        return false;
    if (rel == kAny)
        return true;
    // The filter item's type decides which field is read from both items.
    switch (kds_valueKind(f->restype)) {
    case kdsString: {
        std::string text = upper(d->resval.rstring ? d->resval.rstring : "");
        std::string pattern = upper(f->resval.rstring ? f->resval.rstring : "");
        // Equality of strings is a wildcard match without regard to case, so "LI*" matches "Line".
        // The other relations compare the upper-cased texts by character order.
        if (rel == kEqual || rel == kNotEqual) {
            bool match = kds_wcmatch(text.c_str(), pattern.c_str()) == KV_NORM;
            return rel == kEqual ? match : !match;
        }
        return related(std::strcmp(text.c_str(), pattern.c_str()), rel, 0);
    }
    case kdsReal:
        return related(d->resval.rreal, rel, f->resval.rreal);
    case kdsShort:
        return related(static_cast<int>(d->resval.rint), rel, static_cast<int>(f->resval.rint));
    case kdsLong:
        return related(d->resval.rlong, rel, f->resval.rlong);
    case kdsPoint: {
        // An order relation must hold for x, y and z alike, but one differing coordinate is enough
        // for "not equal". Against (1,3,0), the point (1,2,0) passes "!=" and fails "<", since 1 <
        // 1 is false.
        bool all = true, any = false;
        for (int i = 0; i < 3; ++i) {
            bool same = d->resval.rpoint[i] == f->resval.rpoint[i];
            any = any || !same;
            all = all && related(d->resval.rpoint[i], rel, f->resval.rpoint[i]);
        }
        return rel == kNotEqual ? any : all;
    }
    case kdsName: {
        bool same = d->resval.rlname[0] == f->resval.rlname[0] &&
                    d->resval.rlname[1] == f->resval.rlname[1];
        // Names have no order, so relations such as "<" fail here.
        return rel == kNotEqual ? !same : rel == kEqual && same;
    }
    default:
        return false;
    }
}

// Evaluates a filter on a data list (null only checks its form).
class FilterEval {
public:
    // With null data each test item is false, but all items are still walked. The form check
    // therefore finds the same errors as a run on an entity.
    explicit FilterEval(const resbuf* data) : mData(data) {}

    // 1 passes, 0 fails, -1 a filter that does not read.
    int run(const resbuf* filter) {
        std::vector<bool> ops;
        // The top level is read with closer 0, and its operands are joined by AND. An empty filter
        // passes.
        if (!operands(filter, 0, ops))
            return -1;
        for (bool b : ops)
            if (!b)
                return 0;
        return 1;
    }

private:
    // The operands up to the closer (0: the end of the list); rb ends after it.
    bool operands(const resbuf*& rb, int closer, std::vector<bool>& out) {
        while (rb) {
            // An item that is not an operator is a plain test for equality.
            if (rb->restype != -4) {
                out.push_back(testItem(mData, rb, kEqual));
                rb = rb->rbnext;
                continue;
            }
            std::string op = upper(rb->resval.rstring ? rb->resval.rstring : "");
            // Stepped over before the operator is examined, so a closer is already consumed when
            // the inner call returns to the outer one.
            rb = rb->rbnext;
            int g = groupCode(op);
            // A closer ends the list only if it belongs to the group being read. At the top level
            // closer is 0, which no negative code equals, so a stray "AND>" makes the filter
            // unreadable.
            if (g < 0)
                return g == closer;
            if (g > 0) {
                std::vector<bool> inner;
                // A group that does not read, or has no operands, makes the whole filter
                // unreadable.
                if (!operands(rb, -g, inner) || inner.empty())
                    return false;
                bool v = false;
                switch (g) {
                case 1:
                    v = std::find(inner.begin(), inner.end(), false) == inner.end();
                    break;
                case 2:
                    v = std::find(inner.begin(), inner.end(), true) != inner.end();
                    break;
                // XOR takes exactly two operands and NOT exactly one; another number is an error
                // of form and not a false result.
                case 3:
                    if (inner.size() != 2)
                        return false;
                    v = inner[0] != inner[1];
                    break;
                default:
                    if (inner.size() != 1)
                        return false;
                    v = !inner[0];
                    break;
                }
                out.push_back(v);
                continue;
            }
            Relation rel;
            // A relation applies to the one item after it, so it may not be last or stand before
            // another operator.
            if (!readRelation(op, &rel) || !rb || rb->restype == -4)
                return false;
            out.push_back(testItem(mData, rb, rel));
            rb = rb->rbnext;
        }
        // The list ran out. That is the right end for the top level, but inside a group the closer
        // is missing.
        return closer == 0;
    }

    const resbuf* mData;
};

// Without a filter every member passes. An entity that yields no data fails, and the data list is
// released before the result is returned.
bool passes(const resbuf* filter, const SetMember& m) {
    if (!filter)
        return true;
    resbuf* data = kds_entget(m.entity);
    if (!data)
        return false;
    int r = FilterEval(data).run(filter);
    kds_relrb(data);
    return r == 1;
}

// --- Modes and members ---------------------------------------------------------------------

struct Mode {
    // kPrompt also covers selection at a given point; kds_ssget separates the two by its
    // arguments.
    enum Method { kPrompt, kImplied, kPrevious };
    Method method = kPrompt;
    bool prompts = false;    // :$
    bool keywords = false;   // :k
    bool other = false;      // :?
    bool single = false;     // :S
    bool nested = false;     // :N :n
    bool duplicates = false; // :d
    bool picksOnly = false;  // +.
    bool fence = false;      // +F
    bool others = false;     // +L +G +P
};

bool readMode(const char* text, Mode* m) {
    std::string s = text ? text : "";
    // One leading underscore is dropped; "_:d" and ":d" are the same mode.
    if (!s.empty() && s[0] == '_')
        s.erase(0, 1);
    std::string u = upper(s);
    if (u == "I" || u == "P") {
        m->method = u == "I" ? Mode::kImplied : Mode::kPrevious;
        return true;
    }
    // Each option is a prefix and a letter; :E is taken and changes nothing.
    static const struct {
        char prefix, letter;
        bool Mode::*flag;
    } options[] = {
        {':', '$', &Mode::prompts},    {':', 'k', &Mode::keywords}, {':', '?', &Mode::other},
        {':', 'S', &Mode::single},     {':', 'N', &Mode::nested},   {':', 'n', &Mode::nested},
        {':', 'd', &Mode::duplicates}, {':', 'E', nullptr},         {'+', '.', &Mode::picksOnly},
        {'+', 'F', &Mode::fence},      {'+', 'L', &Mode::others},   {'+', 'G', &Mode::others},
        {'+', 'P', &Mode::others}};
    // Options are read two characters at a time: ":S+." sets single and picksOnly. A character
    // left over or an unknown pair makes the mode unreadable.
    for (size_t i = 0; i < s.size(); i += 2) {
        if (i + 1 >= s.size())
            return false;
        // The letters are compared as written, so ":s" and ":D" are unknown.
        auto option = std::find_if(std::begin(options), std::end(options), [&](const auto& o) {
            return o.prefix == s[i] && o.letter == s[i + 1];
        });
        if (option == std::end(options))
            return false;
        if (option->flag)
            m->*option->flag = true;
    }
    return true;
}

bool liveEntity(const long* name) {
    const KvDbObject* o = KvDbAccess::object(korvsim::objectIdOf(name));
    return KvDbEntity::cast(o) && !KvDbAccess::erased(o);
}

// Needed because the standard library has no hash for pairs.
struct NameHash {
    size_t operator()(const std::pair<long, long>& n) const {
        return std::hash<long>()(n.first) ^ (std::hash<long>()(n.second) * 0x9E3779B97F4A7C15u);
    }
};

// The members the mode and the filter let through, described as the set keeps them. refused is
// set for a method the mode does not offer.
Members selectMembers(const Mode& mode, const Members& given, const resbuf* filter, bool toWorld,
                      bool* refused) {
    Members out;
    std::unordered_set<std::pair<long, long>, NameHash> kept;
    if (!mode.duplicates)
        kept.reserve(given.size());
    *refused = false;
    // Taken by copy, as the member may be rewritten to its container below while the given list
    // stays as it was.
    for (SetMember m : given) {
        // With "+." alone only method 1 is allowed, "+F" adds method 4, and "+L", "+G" or "+P"
        // lift the limit. One member outside it refuses the whole selection.
        if (mode.picksOnly && !mode.others && m.method != 1 && !(mode.fence && m.method == 4)) {
            *refused = true;
            return {};
        }
        // Without ":N" the outermost reference stands for the entity; it is the last container, as
        // the innermost comes first. This comes before the duplicate check, so two lines picked
        // inside the same insert give one member. The marker is cleared because it belonged to the
        // inner entity.
        if (!mode.nested && !m.containers.empty()) {
            m.entity[0] = m.containers.back()[0];
            m.entity[1] = m.containers.back()[1];
            m.containers.clear();
            m.marker = 0;
        }
        if (!liveEntity(m.entity))
            continue;
        if (!mode.duplicates && kept.count({m.entity[0], m.entity[1]}))
            continue;
        if (!passes(filter, m))
            continue;
        // Recorded only after all checks, so kept holds exactly the names that are in out.
        if (!mode.duplicates)
            kept.insert({m.entity[0], m.entity[1]});
        // Callers pass false for members that are already stored as a set keeps them, or their
        // points would be converted twice.
        out.push_back(toWorld ? korvsim::detail::describedInWorld(m) : m);
    }
    return out;
}

// A pick at the point (world) that hit nothing.
SetMember miss(const double* worldPoint) {
    SetMember m;
    m.method = 1;
    for (int i = 0; i < 3; ++i)
        m.point[i] = worldPoint[i];
    // Only the view is taken from this conversion. The point given is already in world coordinates
    // and must not go through it again.
    SetMember viewOnly = korvsim::detail::describedInWorld(SetMember());
    for (int i = 0; i < 3; ++i)
        m.view[i] = viewOnly.view[i];
    return m;
}

SetMember missAtUser(const double* userPoint) {
    SetMember m;
    for (int i = 0; i < 3; ++i)
        m.point[i] = userPoint[i];
    // The user point is converted first, since miss expects a world point.
    return miss(korvsim::detail::describedInWorld(m).point);
}

resbuf* describe(const SetMember& m) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    // tail points at the link to fill next, so the first item sets head and later ones extend the
    // chain without a special case.
    auto add = [&](int type) {
        resbuf* rb = kds_newrb(type);
        *tail = rb;
        tail = &rb->rbnext;
        return rb;
    };
    add(KV_T_LB);
    add(KV_T_SHORT)->resval.rint = static_cast<int16_t>(m.method);
    resbuf* name = add(KV_T_ENAME);
    name->resval.rlname[0] = m.entity[0];
    name->resval.rlname[1] = m.entity[1];
    add(KV_T_LONG)->resval.rlong = static_cast<int32_t>(m.marker);
    // Only methods 1 and 4 carry a point and a view; for the others the list ends after the
    // marker.
    if (m.method == 1 || m.method == 4) {
        add(KV_T_LB);
        add(KV_T_SHORT)->resval.rint = 0;
        resbuf* p = add(KV_T_3DPOINT);
        resbuf* v = add(KV_T_3DPOINT);
        for (int i = 0; i < 3; ++i) {
            p->resval.rpoint[i] = m.point[i];
            v->resval.rpoint[i] = m.view[i];
        }
        // Containing references are listed for method 1 alone.
        if (m.method == 1)
            for (const auto& c : m.containers) {
                resbuf* ref = add(KV_T_ENAME);
                ref->resval.rlname[0] = c[0];
                ref->resval.rlname[1] = c[1];
            }
        add(KV_T_LE);
    }
    add(KV_T_LE);
    return head;
}

} // namespace

namespace korvsim {

Answer Answer::selection(const std::vector<SetMember>& members) {
    Answer a;
    a.kind = Pick;
    a.selected = members;
    // The first member is also copied to the single-entity fields, for code that reads those and
    // not the selected list. An empty selection leaves them at their defaults.
    if (!members.empty()) {
        const SetMember& first = members.front();
        for (int i = 0; i < 2; ++i)
            a.entity[i] = first.entity[i];
        for (int i = 0; i < 3; ++i)
            a.point[i] = first.point[i];
        a.containers = first.containers;
    }
    a.text = "^S";
    // Members are separated by " ; ", as parseSelection splits them.
    for (size_t i = 0; i < members.size(); ++i)
        a.text += (i ? " ; " : " ") + memberText(members[i]);
    return a;
}

const std::vector<SsgetRecord>& ssgets() {
    return requests().records;
}

// The point is in user coordinates and is later compared exactly with the one passed to kds_ssget.
void addPickSpot(const SetMember& member) {
    requests().spots.push_back(member);
}

kds_sskwordcb selectionKeywordCallback() {
    return gKeywordCallback;
}

kds_ssothercb selectionOtherCallback() {
    return gOtherCallback;
}

int fenceSelectionMode() {
    return gFenceMode;
}

const std::vector<int>& fenceModeSettings() {
    return requests().fenceModes;
}

namespace detail {

void resetSelectionRequests() {
    requests() = Requests();
}

SetMember describedInWorld(const SetMember& member) {
    SetMember m = member;
    KvGeMatrix3d ucs;
    // If no user coordinate system can be had, user coordinates are taken as world coordinates.
    if (!userToWorld(ucs))
        ucs.setToIdentity();
    KvGePoint3d p = ucs * KvGePoint3d(m.point[0], m.point[1], m.point[2]);
    m.point[0] = p.x;
    m.point[1] = p.y;
    m.point[2] = p.z;
    // An all-zero view counts as not given and is filled from VIEWDIR. A given view is kept
    // without conversion.
    if (m.view[0] == 0 && m.view[1] == 0 && m.view[2] == 0) {
        double dir[3];
        sysVarPoint("VIEWDIR", dir);
        // Converted as a vector, so the origin shifts the point but not the direction. With the
        // origin at (10,0,0) and unturned axes, point (1,2,0) becomes (11,2,0) while (0,0,1)
        // stays.
        KvGeVector3d v = ucs * KvGeVector3d(dir[0], dir[1], dir[2]);
        m.view[0] = v.x;
        m.view[1] = v.y;
        m.view[2] = v.z;
    }
    return m;
}

Answer parseSelection(const std::string& line) {
    const char* form = "a selection reads ^S entity [ref ...] [method=N] [marker=N] [at=x,y[,z]] "
                       "[view=x,y,z] [; ...]";
    std::vector<SetMember> members;
    // Skips the "^S", so the line must have at least these two characters.
    std::string rest = line.substr(2);
    size_t start = 0;
    // The equality lets an empty piece through once: a bare "^S" or a trailing semicolon reaches
    // the word check below and is refused. After the last piece start is one past the size, which
    // ends the loop.
    while (start <= rest.size()) {
        size_t semi = rest.find(';', start);
        std::string piece = rest.substr(start, semi == std::string::npos ? semi : semi - start);
        start = semi == std::string::npos ? rest.size() + 1 : semi + 1;
        std::istringstream words(piece);
        std::string ref;
        if (!(words >> ref))
            return refusedLine(form);
        KvDbObjectId id = findEntity(ref);
        if (id.isNull())
            return refusedLine("no entity " + ref);
        SetMember m;
        std::array<long, 2> name = entityName(id);
        m.entity[0] = name[0];
        m.entity[1] = name[1];
        for (std::string w; words >> w;) {
            // A word without "=" names a containing reference; the others are key and value.
            size_t eq = w.find('=');
            std::string key = eq == std::string::npos ? "" : w.substr(0, eq);
            std::string value = eq == std::string::npos ? "" : w.substr(eq + 1);
            long n = 0;
            // The methods taken are 1 to 4 and 8. A value that does not read fails its condition
            // and falls through to the refusal at the end. The empty branches for at and view are
            // complete, as readPoint stores the point itself.
            if (key == "method" && readLong(value, 1, 8, &n) && (n <= 4 || n == 8)) {
                m.method = static_cast<int>(n);
            } else if (key == "marker" && readLong(value, INT32_MIN, INT32_MAX, &n)) {
                m.marker = n;
            } else if (key == "at" && readPoint(value, m.point)) {
            } else if (key == "view" && readPoint(value, m.view)) {
            } else if (eq == std::string::npos) {
                KvDbObjectId cid = findEntity(w);
                if (cid.isNull())
                    return refusedLine("no entity " + w);
                m.containers.push_back(entityName(cid));
            } else {
                return refusedLine("bad selection item " + w);
            }
        }
        // Checked once all words of the piece are read, since the references may stand between the
        // other items.
        std::string fault = containerFault(id, m.containers);
        if (!fault.empty())
            return refusedLine(fault);
        members.push_back(m);
    }
    return Answer::selection(members);
}

} // namespace detail

} // namespace korvsim

int kdsi_kcabtes(kds_sskwordcb fn) {
    // A null pointer turns the callback off: kds_ssget then ends at the first keyword.
    gKeywordCallback = fn;
    return KV_NORM;
}

int kds_ssSetOtherCallbackPtr(kds_ssothercb fn) {
    gOtherCallback = fn;
    return KV_NORM;
}

int kdsi_fencemode(int mode) {
    if (mode != 0 && mode != 1)
        return KV_ERROR;
    gFenceMode = mode;
    // Only accepted settings are recorded; a refused mode changes neither the list nor the current
    // mode.
    requests().fenceModes.push_back(mode);
    return KV_NORM;
}

// The description is set to null before anything can fail, so the caller gets either a chain to
// release or null.
int kds_ssnamex(const long* ss, int32_t index, resbuf** description) {
    if (!description)
        return KV_ERROR;
    *description = nullptr;
    Requests& q = requests();
    if (!ss) {
        // A null set with index -1 asks for the last pick of the prompt, which may be a miss. It
        // fails when the last prompted request has taken no pick.
        if (index != -1 || !q.haveLastPick)
            return KV_ERROR;
        *description = describe(q.lastPick);
        return KV_NORM;
    }
    Members* s = korvsim::detail::selectionSet(ss);
    if (!s || index < 0 || static_cast<size_t>(index) >= s->size())
        return KV_ERROR;
    *description = describe((*s)[static_cast<size_t>(index)]);
    return KV_NORM;
}

int kds_ssget(const char* mode, const void* pt1, const void* pt2, const resbuf* filter, long* ss) {
    korvsim::detail::HostState& h = host();
    Requests& q = requests();
    korvsim::SsgetRecord rec;
    rec.mode = mode ? mode : "";
    // The record keeps its own copy of the filter, as the caller may release the original after
    // the call.
    if (filter) {
        rec.filter.reset(korvsim::detail::copyChain(filter),
                         [](const resbuf* rb) { kds_relrb(const_cast<resbuf*>(rb)); });
        rec.filterText = korvsim::printLisp(filter);
    }
    Mode m;
    // The filter is tried without data, so a malformed one is refused before the user is prompted.
    bool readable = readMode(mode, &m) && (!filter || FilterEval(nullptr).run(filter) >= 0);
    // pt1 has two meanings: with ":$" it is an array of two prompts, otherwise a point. pt2 is
    // used only with ":k", as the keyword list.
    const bool atPoint = m.method == Mode::kPrompt && !m.prompts && pt1;
    if (atPoint) {
        rec.hasPoint = true;
        for (int i = 0; i < 3; ++i)
            rec.point[i] = static_cast<const double*>(pt1)[i];
    }
    // Stored before the arguments are judged, so refused requests are recorded too.
    q.records.push_back(rec);
    // An index and not a reference: a callback may itself call kds_ssget, and the growing vector
    // would move its records.
    const size_t at = q.records.size() - 1;
    auto finish = [&](int status, size_t count = 0) {
        q.records[at].status = status;
        q.records[at].count = static_cast<int>(count);
        return status;
    };
    // Writes through ss, so it may be called only after the null check below.
    auto made = [&](const Members& members) {
        ss[0] = korvsim::detail::newSelectionSet(members);
        ss[1] = 0;
        return finish(KV_NORM, members.size());
    };
    // ":$" without prompts is an error. Paths that do not prompt drop the pending initialisation
    // themselves, so that it does not reach a later request.
    if (!ss || !readable || (m.prompts && !pt1)) {
        h.haveInit = false;
        return finish(KV_ERROR);
    }
    bool refused = false;
    if (m.method != Mode::kPrompt) {
        h.haveInit = false;
        const Members& from =
            m.method == Mode::kImplied ? korvsim::detail::pickfirstMembers() : q.previous;
        if (m.method == Mode::kPrevious && !q.havePrevious)
            return finish(KV_ERROR);
        Mode all;
        all.nested = true;
        all.duplicates = true;
        Members got = selectMembers(all, from, filter, false, &refused);
        return got.empty() ? finish(KV_ERROR) : made(got);
    }
    if (atPoint) {
        h.haveInit = false;
        const double* p = static_cast<const double*>(pt1);
        for (const SetMember& spot : q.spots) {
            // All three coordinates must be equal, without tolerance.
            if (spot.point[0] != p[0] || spot.point[1] != p[1] || spot.point[2] != p[2])
                continue;
            Members got = selectMembers(m, {spot}, filter, true, &refused);
            if (!got.empty())
                return made(got);
            // The first spot at the point decides; later ones there are not tried when it yields
            // nothing.
            break;
        }
        setErrno(7);
        return finish(KV_ERROR);
    }

    const char* const* prompts = m.prompts ? static_cast<const char* const*>(pt1) : nullptr;
    // A null entry in the prompt array becomes an empty prompt; without ":$" the default text is
    // used.
    std::string first = prompts ? (prompts[0] ? prompts[0] : "") : "Select objects: ";
    q.records[at].hasPrompts = prompts != nullptr;
    if (prompts) {
        q.records[at].prompts[0] = first;
        q.records[at].prompts[1] = prompts[1] ? prompts[1] : "";
    }
    korvsim::detail::Request r = korvsim::detail::beginRequest('E', first.c_str());
    // With ":k" the keywords come from pt2, and a null pt2 means none. The prompt entry is updated
    // as well, so that it shows the same list as the request.
    if (m.keywords) {
        r.keywords = pt2 ? static_cast<const char*>(pt2) : "";
        h.prompts.back().keywords = r.keywords;
    }
    q.records[at].keywords = r.keywords;
    // A request that ends by Enter or cancel must not leave an older pick for kds_ssnamex.
    q.haveLastPick = false;
    // Every continue below, also inside the switch, asks again: it sets again, and the prompt is
    // echoed once more.
    for (bool again = false;; again = true) {
        if (again)
            korvsim::echo(first);
        Answer a = korvsim::detail::nextAnswer();
        korvsim::detail::echoAnswer(a);
        switch (a.kind) {
        case Answer::Cancel:
            return finish(KV_CANCEL);
        case Answer::Error:
            return finish(KV_ERROR);
        case Answer::Enter:
            // An empty answer is an error, with ERRNO 52 for ":S" and 4 otherwise, which differs
            // from the 7 of a miss.
            setErrno(m.single ? 52 : 4);
            return finish(KV_ERROR);
        case Answer::Pick: {
            Members given = a.selected;
            // A simple pick fills only the single-entity fields of the answer, so one member is
            // built from them.
            if (given.empty()) {
                SetMember one;
                for (int i = 0; i < 2; ++i)
                    one.entity[i] = a.entity[i];
                for (int i = 0; i < 3; ++i)
                    one.point[i] = a.point[i];
                one.containers = a.containers;
                given.push_back(one);
            }
            Members got = selectMembers(m, given, filter, true, &refused);
            // The question is repeated also with ":S", and the last pick is not touched.
            if (refused) {
                korvsim::echo("*Invalid selection*\n");
                continue;
            }
            // Nothing passed the checks. The miss is remembered at the first member's point; with
            // ":S" the request ends here, otherwise it asks again.
            if (got.empty()) {
                q.lastPick = missAtUser(given.front().point);
                q.haveLastPick = true;
                korvsim::echo("0 found\n");
                if (m.single) {
                    setErrno(7);
                    return finish(KV_ERROR);
                }
                continue;
            }
            q.lastPick = got.front();
            q.haveLastPick = true;
            // Stored in world coordinates after filtering, which is why a later P request does not
            // convert it.
            q.previous = got;
            q.havePrevious = true;
            korvsim::echo(std::to_string(got.size()) + " found\n");
            return made(got);
        }
        // Leaves the switch only; the typed text is tried below as a keyword, then as a point,
        // then by the other callback.
        case Answer::Text:
            break;
        }
        std::string typed = trim(a.text);
        std::string global;
        if (!r.keywords.empty() && korvsim::detail::matchKeyword(r.keywords, typed, &global)) {
            // Set before the callback runs, so the callback can already read the full keyword.
            h.lastInput = global;
            if (m.keywords && gKeywordCallback) {
                // The callback takes a writable string, so it gets its own terminated copy.
                std::vector<char> copy(global.begin(), global.end());
                copy.push_back('\0');
                // Null means the selection goes on with another prompt. A returned list ends the
                // request, and its items are released here unused. Without a callback the keyword
                // ends it at once.
                resbuf* end = gKeywordCallback(copy.data());
                if (!end)
                    continue;
                kds_relrb(end);
            }
            return finish(KV_KWORD);
        }
        double p[3];
        // A typed point selects nothing here: it is recorded as a miss and handled like an empty
        // pick.
        if (korvsim::detail::typedPoint(typed, p)) {
            q.lastPick = missAtUser(p);
            q.haveLastPick = true;
            korvsim::echo("0 found\n");
            if (m.single) {
                setErrno(7);
                return finish(KV_ERROR);
            }
            continue;
        }
        if (m.other && gOtherCallback) {
            // Gets the text as typed, not the trimmed one. As with keywords, null asks again and a
            // list ends the request with KV_KWORD.
            resbuf* end = gOtherCallback(a.text.c_str());
            if (!end)
                continue;
            kds_relrb(end);
            h.lastInput = a.text.substr(0, KDS_MAX_ANSWER);
            return finish(KV_KWORD);
        }
        korvsim::echo("*Invalid selection*\n");
    }
}
