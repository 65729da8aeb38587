// Snapshot of one viewport's view in world coordinates: the point looked at, the view direction,
// the up direction and the size of the visible field. A plain value: only Fit and Update write
// to the host.
#pragma once

#include "bx_typed_lists.h"
#include "kvge.h"

class KorvaneView {
public:
    // The current viewport's view. In a drawing that is not empty the centre is VIEWCTR moved
    // along the view direction into the plane through the middle of the extents.
    KorvaneView();
    KorvaneView(const KorvaneView& other) = default;
    KorvaneView& operator=(const KorvaneView& other) = default;

    KvGePoint3d GetCenter() const { return mCenter; }
    // The view direction, from the centre towards the viewer.
    KvGeVector3d GetNormal() const { return mNormal; }
    KvGeVector3d GetVertical() const { return mVertical; }
    // Vertical crossed with the normal, not rescaled.
    KvGeVector3d GetHorizontal() const { return mVertical.crossProduct(mNormal); }
    double GetFieldWidth() const { return mFieldWidth; }
    double GetFieldHeight() const { return mFieldHeight; }
    int viewportNumber() const { return mViewport; }

    void SetCenter(KvGePoint3d center) { mCenter = center; }
    void SetNormal(KvGeVector3d normal) { mNormal = normal; }
    void SetVertical(KvGeVector3d vertical) { mVertical = vertical; }
    // Sizes not above 0 are ignored.
    void SetFieldWidth(double width);
    void SetFieldHeight(double height);

    void Center(KvGePoint3d center) { mCenter = center; }
    void Pan(KvGeVector3d offset) { mCenter += offset; }
    // dx along the horizontal, dy along the vertical.
    void Pan(double dx, double dy);
    // Both field sizes divided by factor.
    void Zoom(double factor);
    // Centres on the middle of the window p1-p2; its extent across the view becomes the field
    // size (a zero extent keeps that size).
    void Zoom(KvGePoint3d p1, KvGePoint3d p2);

    // p2 the base point, towards p3 the horizontal, towards p1 the up side.
    void Rotate(KvGePoint3d p1, KvGePoint3d p2, KvGePoint3d p3);
    // Along dir, up towards the world y axis (the z axis when dir is along y).
    void Rotate(KvGeVector3d dir);
    // Along dir, up towards up (the z axis when up is along dir, the y axis when both are
    // along z).
    void Rotate(KvGeVector3d dir, KvGeVector3d up);
    // Tilts by a degrees about the horizontal, then turns by b degrees about the vertical.
    void Rotate(double a, double b);
    // Turns the normal and the vertical by angle degrees about axis.
    void Rotate(KvGeVector3d axis, double angle);

    // Fits the host's current view to the drawing extents (10 per cent margin) and centres this
    // view on them; nothing in an empty drawing.
    void Fit();
    // Writes the centre, the normal and the vertical to the host's current view.
    void Update();

    // Rotation with the columns unit horizontal, unit vertical and unit normal.
    KvGeMatrix3d GetViewMatrix() const;
    void Print() {}

private:
    KvGePoint3d mCenter;
    KvGeVector3d mNormal{0, 0, 1};
    KvGeVector3d mVertical{0, 1, 0};
    double mFieldWidth = 0.0;
    double mFieldHeight = 0.0;
    int mViewport = 0;
};

// Lists of views.
BX_GDLIST_NONVIRTUAL(KorvaneView);
extern template class Bx_GdlistOwning<KorvaneView, Bx_GdlistCopyConstruct<KorvaneView>>;
