// The snapshot of a solid's face: the face as an external bounded surface of the solid-reference
// library, made, copied, compared and deleted by the library.
#pragma once

#include "kvgref_rxclass.h"
#include "kvrf_state_obj.h"

class KvGeExternalBoundedSurface;

class KvRfSurfState : public KvRfStateObj {
public:
    KVGREF_RX_DECLARE_MEMBERS(KvRfSurfState);
    // Holds the library's default surface; none while the library is missing.
    KvRfSurfState();
    KvRfSurfState(const KvRfSurfState& other);
    KvRfSurfState& operator=(const KvRfSurfState&) = delete;
    ~KvRfSurfState() override;

    // KvMe::eWrongKind for a snapshot of another class; the other's surface, when it has one, is
    // assigned into this one's.
    KvMe::Status set(const KvRfStateObj& other) override;
    // 0 for another class or when either side has no surface; else the library's comparison.
    int isEqual(const KvRfStateObj& other) const override;
    // The base part, then the surface in the geometry library's file form (nothing more without
    // surface). Read in the library's current form, from a drawing file in the form the drawing's
    // master records. A snapshot without surface cannot read the surface that follows in the
    // data: KvMe::eFailure then, so the fields after it are not read from its bytes.
    Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer, KvDbDatabase* database) override;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    // Assign into or out of the held surface; nothing without one.
    void setData(const KvGeExternalBoundedSurface& surface);
    void getData(KvGeExternalBoundedSurface& surface) const;
    bool hasSurface() const { return mSurface != nullptr; }
    const KvGeExternalBoundedSurface* surface() const { return mSurface; }

private:
    KvGeExternalBoundedSurface* mSurface = nullptr;
};
