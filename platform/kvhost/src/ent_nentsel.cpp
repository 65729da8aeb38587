// Picks: the script's pick answers and the nested entity pick.
#include "db_internal.h"
#include "host_state.h"
#include "script_text.h"

#include <sstream>

namespace {

using korvsim::detail::pointText;
using korvsim::detail::readPoint;
using korvsim::detail::refusedLine;

std::string handleOf(const long* name) {
    return korvsim::handleText(korvsim::objectIdOf(name));
}

} // namespace

namespace korvsim {

// A null entity gives the name (0, 0) and a null point the origin. The text is put together in the
// field order that parsePick reads.
Answer Answer::pick(const long* entity, const double* point,
                    const std::vector<std::array<long, 2>>& containers) {
    Answer a;
    a.kind = Pick;
    for (int i = 0; i < 2; ++i)
        a.entity[i] = entity ? entity[i] : 0;
    for (int i = 0; i < 3; ++i)
        a.point[i] = point ? point[i] : 0.0;
    a.containers = containers;
    a.text = "^P " + handleOf(a.entity) + " " + pointText(a.point);
    for (const auto& c : containers)
        a.text += " " + handleOf(c.data());
    return a;
}

namespace detail {

// The line must still carry its two-character ^P mark, which is cut off here. The first word that
// fails to resolve ends the parse with a refusal naming it.
Answer parsePick(const std::string& line) {
    std::istringstream words(line.substr(2));
    std::string ref, pt;
    if (!(words >> ref >> pt))
        return refusedLine("a pick needs an entity and a point: ^P entity x,y[,z] [container ...]");
    KvDbObjectId id = findEntity(ref);
    if (id.isNull())
        return refusedLine("no entity " + ref);
    double p[3];
    if (!readPoint(pt, p))
        return refusedLine("bad pick point " + pt);
    std::vector<std::array<long, 2>> containers;
    // Further words are optional and keep their order, which nesting takes as innermost reference
    // first.
    for (std::string c; words >> c;) {
        KvDbObjectId cid = findEntity(c);
        if (cid.isNull())
            return refusedLine("no entity " + c);
        containers.push_back(entityName(cid));
    }
    std::array<long, 2> name = entityName(id);
    return Answer::pick(name.data(), p, containers);
}

// Turns a pick into the point typed as text, for prompts that take no entity. Other kinds of
// answer are left as they are.
void pickAsTyped(Answer& a) {
    if (a.kind != Answer::Pick)
        return;
    a.kind = Answer::Text;
    a.text = pointText(a.point);
}

} // namespace detail

} // namespace korvsim

namespace {

void setErrno(int n) {
    korvsim::setSysVarInt("ERRNO", n);
}

// The transform from the picked entity's block to world, innermost reference last applied
// first; an empty reason when the nesting holds.
std::string nesting(const korvsim::Answer& a, KvGeMatrix3d& xform) {
    KvDbObjectId id = korvsim::objectIdOf(a.entity);
    KvDbObject* o = KvDbAccess::object(id);
    if (!KvDbEntity::cast(o) || KvDbAccess::erased(o))
        return "the picked entity is gone";
    KvDbDatabase* db = o->database();
    const KvDbDatabase::Objects& objs = KvDbAccess::objects(db);
    KvDbObjectId block = KvDbAccess::blockOf(id);
    xform.setToIdentity();
    // Climbs one level per container. For an entity in block A, with reference r1 to A inside
    // block B and r2 to B in model space, the containers must be r1, r2, and block goes from A to
    // B to model space.
    for (const auto& c : a.containers) {
        KvDbObjectId cid = korvsim::objectIdOf(c.data());
        auto* ref = KvDbAccess::objectAs<KvDbBlockReference>(cid);
        if (!ref || KvDbAccess::erased(ref))
            return korvsim::handleText(cid) + " is not a block reference";
        // Opening for read fails while the reference is open for write, so its data is not read
        // halfway through a change.
        if (KvDbAccess::open(ref, KvDb::kForRead, false) != Korv::eOk)
            return korvsim::handleText(cid) + " is open for write";
        KvDbObjectId inserted = ref->blockTableRecord();
        KvGeMatrix3d t = ref->blockTransform();
        // Closed before the check below, so the mismatch return does not leave the reference open.
        ref->close();
        if (inserted != block)
            return korvsim::handleText(cid) + " does not insert the block holding " +
                   korvsim::handleText(id);
        // Multiplying from the left applies the outer transform after the inner ones: r1 then r2
        // gives T2 * T1.
        xform.preMultBy(t);
        id = cid;
        block = KvDbAccess::blockOf(cid);
    }
    // The climb has to end in one of the two spaces. An entity inside a definition, picked with no
    // containers, stops here with its own handle in the message.
    if (block != objs.modelSpace && block != objs.paperSpace)
        return korvsim::handleText(id) + " lies in a block definition";
    return {};
}

} // namespace

int kds_nentsel(const char* prompt, kds_name name, kds_point point, kds_point xform[4],
                resbuf** containers) {
    using korvsim::Answer;
    korvsim::detail::HostState& h = korvsim::detail::host();
    // Drops whatever an earlier initialisation set up, without using it, so that it does not carry
    // over to the next prompt.
    h.haveInit = false;
    h.initFlags = 0;
    h.initKeywords.clear();
    const char* shown = prompt ? prompt : "Select object: ";
    h.prompts.push_back({'N', shown, 0, ""});
    korvsim::echo(shown);
    // Cleared ahead of the returns below, so after a cancel or an error the caller finds null
    // instead of an old pointer.
    if (containers)
        *containers = nullptr;
    Answer a = korvsim::detail::nextAnswer();
    switch (a.kind) {
    case Answer::Cancel:
        korvsim::echo("*Cancel*\n");
        return KV_CANCEL;
    case Answer::Error:
        korvsim::echo(a.text.empty() ? "*Error*\n" : "*Error* " + a.text + "\n");
        return KV_ERROR;
    case Answer::Enter:
        // An empty answer and a miss both return KV_ERROR; ERRNO tells them apart, 52 here against
        // 7 for a miss or an invalid pick.
        korvsim::echo("\n");
        setErrno(52);
        return KV_ERROR;
    case Answer::Text:
        // Typed points pick nothing: the stand-in does not look for entities at a point.
        korvsim::echo(a.text + "\n");
        setErrno(7);
        return KV_ERROR;
    case Answer::Pick:
        break;
    }
    korvsim::echo(a.text + "\n");
    KvGeMatrix3d m;
    std::string why = nesting(a, m);
    // The outputs are written after this check, so a refused pick leaves name, point and xform
    // untouched.
    if (!why.empty()) {
        korvsim::echo("*Invalid pick* " + why + "\n");
        setErrno(7);
        return KV_ERROR;
    }
    name[0] = a.entity[0];
    name[1] = a.entity[1];
    for (int i = 0; i < 3; ++i)
        point[i] = a.point[i];
    // The matrix is stored transposed: rows 0 to 2 are the columns of its 3x3 part and row 3 is
    // the translation. A block inserted unrotated and unscaled at (5, 6, 0) gives the identity in
    // the first three rows and (5, 6, 0) in the last.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            xform[r][c] = r < 3 ? m.entry[c][r] : m.entry[c][3];
    // For an entity picked directly in a space the list stays null. Otherwise it runs from the
    // innermost reference outwards, and the caller has to release it.
    if (containers && !a.containers.empty()) {
        resbuf** tail = containers;
        for (const auto& c : a.containers) {
            resbuf* rb = kds_newrb(KV_T_ENAME);
            rb->resval.rlname[0] = c[0];
            rb->resval.rlname[1] = c[1];
            *tail = rb;
            tail = &rb->rbnext;
        }
    }
    return KV_NORM;
}
