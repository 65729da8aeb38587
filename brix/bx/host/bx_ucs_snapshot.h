// Snapshot of the host's user coordinate system, and a process-wide stack of saved systems for
// changing the UCS around an operation and putting it back afterwards.
#pragma once

#include "bx_string.h"
#include "bx_typed_lists.h"
#include "kvge.h"

#include <memory>

class KorvaneUCS {
public:
    // The current UCS: origin UCSORG, axes UCSXDIR and UCSYDIR made unit vectors.
    KorvaneUCS();
    // A copy owns matrices of its own.
    KorvaneUCS(const KorvaneUCS& other);
    KorvaneUCS& operator=(const KorvaneUCS& other);
    ~KorvaneUCS();

    // Points through the whole transform, vectors through its 3 x 3 part only.
    KvGePoint3d MapUcsToWorld(const KvGePoint3d& p) const;
    KvGePoint3d MapWorldToUcs(const KvGePoint3d& p) const;
    KvGeVector3d MapUcsToWorld(const KvGeVector3d& v) const;
    KvGeVector3d MapWorldToUcs(const KvGeVector3d& v) const;

    // Unit x axis crossed with the unit y axis, made a unit vector.
    KvGeVector3d GetNormal() const;
    KvGeVector3d GetHorizontal() const { return mHorizontal; }
    KvGeVector3d GetVertical() const { return mVertical; }
    KvGePoint3d GetOrigin() const { return mOrigin; }
    KvGeMatrix3d GetUcsToWorldMatrix() const { return *mpUcsToWorld; }
    KvGeMatrix3d GetWorldToUcsMatrix() const { return *mpWorldToUcs; }

    // Saves the current UCS (plane, name and every viewport's UCSICON), gives every viewport's
    // UCSICON the value icon and makes plane (world coordinates) the UCS. Nothing happens when
    // the host does not list its viewports.
    static void set(const KvGePlane& plane, int icon);
    // Puts back the last saved UCS (by name when it had one) and icon settings; nothing when
    // none is saved.
    static void restore();

private:
    // Runs the host's UCS command: "_Restore" with a name, "_World" for the world plane, else
    // the three-point form. CMDECHO, BLIPMODE and OSMODE are 0 while it runs.
    static void internalSetUCS(const KvGePlane& plane, const Bx_Str& name);

    // Releases the saved states still on the stack when the module is unloaded.
    struct SavedStatesRelease;

    KvGePoint3d mOrigin;
    KvGeVector3d mHorizontal;
    KvGeVector3d mVertical;
    std::unique_ptr<KvGeMatrix3d> mpUcsToWorld;
    std::unique_ptr<KvGeMatrix3d> mpWorldToUcs;

    // Each cell holds the address of a heap record of one set call, last pushed at the tail.
    static longBx_GdlistNonvirtual mSavedStates;
    static SavedStatesRelease mReleaseAtUnload;
};
