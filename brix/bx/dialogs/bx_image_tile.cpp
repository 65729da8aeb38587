/*
 * A click and a repaint take separate paths here. A click steps mCurrent round the list, then
 * update pushes the new picture's nodes into their windows and invalidates the tile, without
 * drawing. The later paint reaches DrawItem, which splits the picture's name, finds the library
 * file, loads it into the shared cache and has loadSlide turn the slide into a list of ops.
 * SlidePlayer then replays these on the device context. The library must be loaded before the
 * slide, because loadSlide draws from whatever library the shared cache holds.
 */
#include "bx_image_tile.h"

#include "bx_slide_library.h"
#include "kds.h"
#include "kved_colors.h"

#include <cstdio>
#include <memory>
#include <type_traits>

namespace {

// The pen and brush a slide is drawn with while they are selected.
struct DrawingTools {
    std::unique_ptr<CPen> pen;
    std::unique_ptr<CBrush> brush;
};

// Replays ops on a context it only borrows, so it must be destroyed while that context is still
// valid.
class SlidePlayer {
public:
    explicit SlidePlayer(CDC& dc) : mDc(dc) {}
    SlidePlayer(const SlidePlayer&) = delete;
    SlidePlayer& operator=(const SlidePlayer&) = delete;
    // The pen and brush selected before are put back; the ones made are deleted after.
    ~SlidePlayer() {
        // This body runs before mTools is destroyed, and GDI does not delete a pen or brush that
        // is still selected. Both pointers are null when no op selected anything.
        if (mOldPen)
            mDc.SelectObject(mOldPen);
        if (mOldBrush)
            mDc.SelectObject(mOldBrush);
    }

    void play(const bxslide::Op& op) {
        std::visit([this](const auto& o) { draw(o); }, op);
    }

private:
    // The new pair is selected before the old pair is dropped, so the context is never left
    // holding a deleted object.
    void select(COLORREF penColour, COLORREF brushColour) {
        DrawingTools next{std::make_unique<CPen>(PS_SOLID, 1, penColour),
                          std::make_unique<CBrush>(brushColour)};
        CPen* oldPen = mDc.SelectObject(next.pen.get());
        CBrush* oldBrush = mDc.SelectObject(next.brush.get());
        // Only the first call sees the context's own tools. After a clear and then a red colour
        // op, the second call gets back the black pen made for the clear, which is about to be
        // deleted and must not be remembered.
        if (!mOldPen)
            mOldPen = oldPen;
        if (!mOldBrush)
            mOldBrush = oldBrush;
        mTools = std::move(next); // the ones replaced are no longer selected
    }
    void draw(const bxslide::ClearOp& o) {
        // Rectangle draws its outline with the pen, so the cleared area has a black edge one unit
        // wide.
        select(RGB(0, 0, 0), o.background);
        mDc.Rectangle(o.client.left, o.client.top, o.client.right, o.client.bottom);
    }
    void draw(const bxslide::ColourOp& o) { select(o.colour, o.colour); }
    void draw(const bxslide::MappingOp& o) {
        // The order matters: window and viewport extents are ignored in MM_TEXT, and the isotropic
        // mode fits the viewport to the window extent already set.
        mDc.SetMapMode(MM_ISOTROPIC);
        mDc.SetWindowExt(o.windowExtent.x, o.windowExtent.y);
        mDc.SetViewportExt(o.viewportExtent.x, o.viewportExtent.y);
        mDc.SetViewportOrg(o.viewportOrigin.x, o.viewportOrigin.y);
    }
    void draw(const bxslide::LineOp& o) {
        mDc.MoveTo(o.from.x, o.from.y);
        mDc.LineTo(o.to.x, o.to.y);
    }
    void draw(const bxslide::PolygonOp& o) {
        std::vector<POINT> points;
        points.reserve(o.vertices.size());
        for (const bxslide::Point& p : o.vertices)
            points.push_back(POINT{p.x, p.y});
        mDc.Polygon(points.data(), static_cast<int>(points.size()));
    }

    CDC& mDc;
    CPen* mOldPen = nullptr;
    CBrush* mOldBrush = nullptr;
    DrawingTools mTools;
};

} // namespace

DialogImageNode::DialogImageNode(CWnd* window, const CString& value)
    : mWindow(window), mValue(value), mEnable(-1) {}

DialogImageNode::DialogImageNode(CWnd* window, int enable) : mWindow(window), mEnable(enable) {}

DialogImage::DialogImage(const CString& name) : mName(name) {}

DialogImage::~DialogImage() {
    // CPtrArray holds void pointers, so without the cast the node's destructor, which frees its
    // string, would not run.
    for (int i = 0; i < mNodes.GetSize(); ++i)
        delete static_cast<DialogImageNode*>(mNodes[i]);
}

void DialogImage::addNode(CWnd* window, const CString& value) {
    mNodes.Add(new DialogImageNode(window, value));
}

void DialogImage::addNode(CWnd* window, int enable) {
    mNodes.Add(new DialogImageNode(window, enable));
}

BEGIN_MESSAGE_MAP(DialogImageTile, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

DialogImageTile::DialogImageTile(int idc) : mIdc(idc) {}

DialogImageTile::~DialogImageTile() {
    for (int i = 0; i < mImages.GetSize(); ++i)
        delete static_cast<DialogImage*>(mImages[i]);
}

DialogImage* DialogImageTile::addNewImage(const CString& name) {
    auto* image = new DialogImage(name);
    add(image);
    return image;
}

int DialogImageTile::add(DialogImage* image) {
    if (!image)
        return -1;
    int index = mImages.Add(image);
    // Later pictures leave the current one alone, and nothing sets the index back to -1.
    if (mCurrent == -1)
        mCurrent = 0;
    return index;
}

DialogImage* DialogImageTile::getImage(int index) const {
    return static_cast<DialogImage*>(mImages.GetAt(index));
}

int DialogImageTile::incrementImage() {
    if (num() == 0)
        return mCurrent;
    // With three pictures the index goes 0, 1, 2, 0; with one it stays 0.
    mCurrent = mCurrent + 1 >= num() ? 0 : mCurrent + 1;
    return mCurrent;
}

// Only selects and repaints: the picture's nodes are not applied until update is called.
int DialogImageTile::setCurrentImage(const CString& name) {
    for (int i = 0; i < num(); ++i)
        if (getImage(i)->name() == name) {
            mCurrent = i;
            Invalidate(TRUE);
            return 1;
        }
    return 0;
}

void DialogImageTile::update() {
    DialogImage* image = currentImage();
    if (!image)
        return;
    // Nodes are applied in the order they were added, so of two for the same window the later one
    // wins.
    const CPtrArray& nodes = image->nodes();
    for (int i = 0; i < nodes.GetSize(); ++i) {
        const auto* node = static_cast<const DialogImageNode*>(nodes[i]);
        CWnd* w = node->window();
        if (!w)
            continue;
        if (!node->isValueNode()) {
            w->EnableWindow(node->enable() != 0);
        } else if (w->IsKindOf(RUNTIME_CLASS(CComboBox))) {
            // The search matches the beginning of an item, ignoring case, and starts after item 0,
            // which is tried last. Among Steel, Brass, Bronze, "br" gives 1. Without a match the
            // selection stays.
            LRESULT found = w->SendMessage(CB_FINDSTRING, 0,
                                           reinterpret_cast<LPARAM>(node->value().GetString()));
            if (found != CB_ERR)
                w->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(found));
        } else if (w->IsKindOf(RUNTIME_CLASS(CButton))) {
            int check = 0;
            if (std::sscanf(node->value().GetString(), "%d", &check) != 1)
                check = 0;
            w->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
        }
        // Reached for edits and other windows too, where a value node changes nothing but still
        // causes a repaint.
        w->Invalidate(TRUE);
    }
    Invalidate(TRUE);
}

void DialogImageTile::OnClickedCB() {
    if (num() == 0)
        return;
    incrementImage();
    update();
}

void DialogImageTile::OnClicked() {
    // Goes through the virtual method, so a subclass that overrides OnClickedCB sees the click.
    OnClickedCB();
}

void DialogImageTile::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis || !(dis->itemAction & ODA_DRAWENTIRE) || !currentImage())
        return;
    std::string library, slide;
    if (!bxslide::splitImageName(currentImage()->name().str(), library, slide))
        return;
    char found[KDS_MAX_PATH] = {0};
    if (kds_findfile(library.c_str(), found) != KV_NORM)
        return;
    // A failure at any step up to here leaves the context untouched.
    if (loadLibrary(CString(found)) == 1)
        loadSlide(CString(slide.c_str(), static_cast<int>(slide.size())),
                  CDC::FromHandle(dis->hDC));
}

int DialogImageTile::loadLibrary(const CString& path) {
    bxslide::DiskFiles files;
    return bxslide::sharedLibraryCache().load(files, path.str());
}

int DialogImageTile::loadSlide(const CString& name, CDC* dc) {
    if (!dc)
        return 0;
    CRect client;
    GetClientRect(&client);
    KvColorSettings colours{};
    bxslide::Canvas canvas;
    canvas.client = {static_cast<int>(client.left), static_cast<int>(client.top),
                     static_cast<int>(client.right), static_cast<int>(client.bottom)};
    canvas.background = kvedGetCurrentColors(&colours) ? colours.modelBackground : RGB(0, 0, 0);
    canvas.hostColour = [](int c) { return static_cast<bxslide::Colour>(kvdbGetRGB(c)); };
    bxslide::DiskFiles files;
    std::vector<bxslide::Op> ops;
    const int drawn =
        bxslide::loadSlide(files, bxslide::sharedLibraryCache(), name.str(), canvas, ops);
    SlidePlayer player(*dc);
    // The ops are played whatever the result, so a slide rejected after its clear op still shows
    // the background.
    for (const bxslide::Op& op : ops)
        player.play(op);
    return drawn;
}
