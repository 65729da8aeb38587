// Sample command SOLIDLIST: the faces and edges of a picked solid, body or region, each with its
// subentity id and the kind of its surface or curve.
#include "sample.h"

#include "kds.h"
#include "kds_ent.h"
#include "kvbr.h"
#include "kvdb.h"

namespace {

void solidList() {
    kds_name name;
    kds_point point;
    kds_point xform[4];
    resbuf* containers = nullptr;
    int rc = kds_nentsel("Select a solid, body or region: ", name, point, xform, &containers);
    kds_relrb(containers);
    if (rc != KV_NORM)
        return;
    KvDbObjectId id;
    KvDbEntity* ent = nullptr;
    if (kvdbGetObjectId(id, name) != Korv::eOk ||
        kvdbOpenObject(ent, id, KvDb::kForRead) != Korv::eOk)
        return;
    const auto* solid = dynamic_cast<const KvDbMarkedEntity*>(ent);
    const BODY* body = solid ? solid->body() : nullptr;
    if (!body) {
        kds_printf("That is no solid, body or region with geometry.\n");
    } else {
        kds_printf("%s with %d faces and %d edges:\n", ent->isA()->dxfName(), body->numFaces(),
                   body->numEdges());
        for (int i = 1; i <= body->numFaces(); ++i)
            kds_printf("  face %d: %s\n", i, kvbrSurfaceKindName(body->face(i)->surfaceKind()));
        for (int i = 1; i <= body->numEdges(); ++i) {
            const EDGE* e = body->edge(i);
            kds_printf("  edge %d: %s%s\n", i, kvbrCurveKindName(e->curveKind()),
                       e->isSeam() ? " (seam)" : "");
        }
    }
    ent->close();
}

const SampleCommand kSolidList("SOLIDLIST", solidList);

} // namespace
