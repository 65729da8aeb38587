// Sample command REFLINE: a reference to a picked line, made through the engine's reference
// front (the reference server answers it), which follows the line when the line moves.
#include "sample.h"

#include "kds.h"
#include "kds_ent.h"
#include "kvdb.h"
#include "kvmegeomkinds.h"
#include "kvmerfutil.h"

#include <memory>

namespace {

void showEnds(const char* when, const KvRfLine& line) {
    KvGePoint3d start;
    KvGePoint3d end;
    const KvMe::Status st = line.endPoints(start, end, nullptr);
    if (st != KvMe::eOk) {
        kds_printf("%s: the reference answers %d\n", when, static_cast<int>(st));
        return;
    }
    kds_printf("%s: the reference runs from %g,%g,%g to %g,%g,%g\n", when, start.x, start.y,
               start.z, end.x, end.y, end.z);
}

// Moves the line by the offset, through the host.
bool moveLine(KvDbObjectId id, const KvGeVector3d& offset) {
    KvDbEntity* ent = nullptr;
    if (kvdbOpenObject(ent, id, KvDb::kForWrite) != Korv::eOk)
        return false;
    auto* line = KvDbLine::cast(ent);
    if (line) {
        line->setStartPoint(line->startPoint() + offset);
        line->setEndPoint(line->endPoint() + offset);
    }
    ent->close();
    return line != nullptr;
}

void refLine() {
    kds_name name;
    kds_point at;
    kds_point xform[4];
    resbuf* containers = nullptr;
    const int rc = kds_nentsel("Select a line: ", name, at, xform, &containers);
    kds_relrb(containers);
    KvDbObjectId id;
    if (rc != KV_NORM || kvdbGetObjectId(id, name) != Korv::eOk)
        return;

    KvRfPickObj pick;
    pick.entity() = DbRef(id);
    pick.setRefType(kRfLine);
    pick.pickPoint() = KvGePoint3d(at[0], at[1], at[2]);
    KvRfLine* made = nullptr;
    const KvMe::Status st = RfUtil::makeLineRef(pick, made);
    std::unique_ptr<KvRfLine> line(made);
    kds_printf("makeLineRef: %d\n", static_cast<int>(st));
    if (st != KvMe::eOk || !line)
        return;
    kds_printf("A %s bound to a %s\n", line->isA()->name(),
               line->resolver().objectId().objectClass()->name());
    showEnds("Before", *line);

    kds_point to;
    if (kds_getpoint(nullptr, "Move the line by: ", to) != KV_NORM)
        return;
    if (!moveLine(id, KvGeVector3d(to[0], to[1], to[2])))
        return;
    showEnds("After", *line);
    kds_printf("isValid: %d\n", static_cast<int>(line->isValid(nullptr)));
    // The reference goes, and its resolver with it.
    kds_printf("erase: %d\n", static_cast<int>(line->erase()));
}

const SampleCommand kRefLine("REFLINE", refLine);

} // namespace
