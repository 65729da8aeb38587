// Sample command ZELSOLIDKEYS: a solid and a face of it from the toolkit's selection, their keys
// made from their subentity paths by the interface module, the solid's mass properties and the
// kind of the face's key through the API's functions.
#include "sample.h"

#include "bx_command.h"
#include "bx_entity_type.h"
#include "bx_selection_set.h"
#include "kds.h"
#include "kvdb.h"
#include "kvdbent.h"
#include "zel_functable.h"
#include "zel_mass_props.h"

#include <memory>

namespace {

// The first selection of the field, or null.
Bx_Selection* firstOf(Bx_SelectionSet& field) {
    Bx_SelectionBx_GdlistVirtualIterator it(field.value());
    return ++it;
}

// The face at the selection's graphics marker; false when there is none.
bool faceAt(Bx_Selection& sel, KvDbFullSubentPath& face) {
    KvDbEntity* ent = nullptr;
    if (kvdbOpenObject(ent, sel.objectId(), KvDb::kForRead) != Korv::eOk)
        return false;
    int count = 0;
    KvDbFullSubentPath* paths = nullptr;
    const Korv::ErrorStatus es =
        ent->getSubentPathsAtGsMarker(KvDb::kFaceSubentType, sel.marker(), KvGePoint3d::kOrigin,
                                      KvGeMatrix3d::kIdentity, count, paths);
    ent->close();
    const bool found = es == Korv::eOk && count > 0 && paths;
    if (found)
        face = paths[0];
    delete[] paths;
    return found;
}

void showSolid(const KvDbObjectId& id) {
    ZelObjectKey* raw = nullptr;
    Zel::Status status =
        zelGetKeyFromPath(KvDbFullSubentPath(id, KvDbSubentId()), Zel::kSolidKey, raw, 1);
    std::unique_ptr<ZelObjectKey> key(raw);
    if (status != Zel::eOk) {
        kds_printf("No key for the solid: %d\n", status);
        return;
    }
    Zel::KeyType type = Zel::kObjectKey;
    zelGetKeyType(key.get(), type);
    ZelMassProps props;
    ZelObjectKey* keys[] = {key.get()};
    status = zelGetMassProps(1, keys, props);
    kds_printf("Solid key of type %d; zelGetMassProps: %d\n", type, status);
    if (status != Zel::eOk)
        return;
    kds_printf("  volume %.4f, mass %.4f, area %.4f\n", props.volume, props.mass, props.area);
    kds_printf("  centroid %.4f,%.4f,%.4f\n", props.centroid.x, props.centroid.y, props.centroid.z);
    kds_printf("  principal moments %.4f, %.4f, %.4f\n", props.prinMoments[0], props.prinMoments[1],
               props.prinMoments[2]);
}

void showFace(const KvDbFullSubentPath& face) {
    ZelObjectKey* raw = nullptr;
    const Zel::Status status = zelGetKeyFromPath(face, Zel::kSurfKey, raw, 1);
    std::unique_ptr<ZelObjectKey> key(raw);
    if (status != Zel::eOk) {
        // Face references come from the reference server's pick protocol of solids.
        kds_printf("Face %ld: no surface key: %d\n", face.subentId().index(), status);
        return;
    }
    Zel::KeyType type = Zel::kObjectKey;
    int surface = 0;
    zelGetKeyType(key.get(), type);
    zelIsKeyKindOf(key.get(), Zel::kSurfKey, surface);
    kds_printf("Face %ld: a key of type %d, a surface key: %d\n", face.subentId().index(), type,
               surface);
}

void zelSolidKeys() {
    Bx_Command::kdsBegin();
    {
        Bx_Command cmd("ZELSOLIDKEYS", BX_BIDIR_CLI);
        Bx_SelectionSet solid("Solid", "Solid", 1, 1, BX_3DSOLID, Bx_SelectionSet::BX_NO_CONSTRAINT,
                              Bx_SelectionSet::BX_NO_DUPLICATES);
        // One host prompt, so that the pick's graphics marker names the face.
        Bx_SelectionSet face("Face of the solid", "Face", 1, 32767, BX_3DSOLID,
                             Bx_SelectionSet::BX_NO_CONSTRAINT, Bx_SelectionSet::BX_DUPLICATES);
        cmd.setNext(solid);
        solid.setNext(face);
        Bx_Selection* solidSel = nullptr;
        Bx_Selection* faceSel = nullptr;
        if (cmd.getUserInput(0) == BX_FIELD_DONE) {
            solidSel = firstOf(solid);
            faceSel = firstOf(face);
        }
        if (solidSel && faceSel) {
            showSolid(solidSel->objectId());
            KvDbFullSubentPath facePath;
            if (faceAt(*faceSel, facePath))
                showFace(facePath);
            else
                kds_printf("No face at that pick.\n");
        }
    }
    Bx_Command::kdsEnd();
}

const SampleCommand kZelSolidKeys("ZELSOLIDKEYS", zelSolidKeys);

} // namespace
