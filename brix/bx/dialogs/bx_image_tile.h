// Image tiles for the client modules' dialogs: an owner-drawn button that shows one of a list of
// pictures from the host's slide libraries, and on each click moves to the next picture and
// applies that picture's settings to other controls of the dialog.
#pragma once

#include "kvmfc.h"

// A setting a picture makes: a value put into a window (a combo box's item, a check box's
// state) or the window enabled or disabled.
class DialogImageNode {
public:
    // A value node.
    DialogImageNode(CWnd* window, const CString& value);
    // An enable node: enables the window when enable is not 0, disables it when 0. -1 makes a
    // value node with an empty value.
    DialogImageNode(CWnd* window, int enable);

    CWnd* window() const { return mWindow; }
    const CString& value() const { return mValue; }
    int enable() const { return mEnable; }
    bool isValueNode() const { return mEnable == -1; }

private:
    CWnd* mWindow; // not owned
    CString mValue;
    int mEnable;
};

// A picture of a tile: its name "library(slide)" and the settings it makes, in order.
class DialogImage {
public:
    explicit DialogImage(const CString& name);
    ~DialogImage();
    DialogImage(const DialogImage&) = delete;
    DialogImage& operator=(const DialogImage&) = delete;

    void addNode(CWnd* window, const CString& value);
    void addNode(CWnd* window, int enable);
    const CString& name() const { return mName; }
    // The DialogImageNode pointers, owned by the image.
    const CPtrArray& nodes() const { return mNodes; }

private:
    CString mName;
    CPtrArray mNodes;
};

class DialogImageTile : public CButton {
public:
    explicit DialogImageTile(int idc);
    ~DialogImageTile() override;

    // A new picture at the end of the list; the first one added becomes current.
    DialogImage* addNewImage(const CString& name);
    int num() const { return mImages.GetSize(); }
    // -1 while there is no picture.
    int currentIndex() const { return mCurrent; }
    DialogImage* currentImage() const { return getImage(mCurrent); }
    DialogImage* getImage(int index) const;
    int idc() const { return mIdc; }

    // The next picture, after the last the first; the new index (-1 without pictures).
    int incrementImage();
    // The first picture of that name (exact comparison) becomes current: 1; 0 when there is
    // none (nothing changes).
    int setCurrentImage(const CString& name);
    // Applies the current picture's settings and repaints the tile.
    void update();

    // A click: OnClickedCB, which moves to the next picture and applies it.
    virtual void OnClickedCB();
    virtual void OnClicked();
    // Draws the current picture's slide when the whole tile is to be drawn.
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    // Appends a picture (owned from now on): its index, -1 for null.
    int add(DialogImage* image);
    // Makes the library at the path the one whose slides are drawn: 1, or 0 when it cannot be
    // read or is no slide library.
    int loadLibrary(const CString& path);
    // Draws the slide of the library loaded onto the context: 1 when a slide was drawn.
    int loadSlide(const CString& name, CDC* dc);

private:
    CPtrArray mImages;
    int mCurrent = -1;
    int mIdc;
    DECLARE_MESSAGE_MAP()
};
