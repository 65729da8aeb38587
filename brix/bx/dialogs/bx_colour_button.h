// Buttons that show a host colour, for the client modules' dialogs: CColorButton, painted in a
// host colour set by index or name, and COrvoColorButton, an owner-drawn swatch. Both are
// dialog items the client subclasses (SubclassDlgItem).
#pragma once

#include "kvmfc.h"

class CColorButton : public CButton {
    DECLARE_DYNAMIC(CColorButton)
public:
    // Without a colour until a valid one is set.
    CColorButton();
    explicit CColorButton(int index);
    explicit CColorButton(const CString& name);
    ~CColorButton() override;

    // 0 (nothing changes) for a colour that is not 0 to 256; else the button shows it (1).
    int setColor(int index);
    int setColor(const CString& name);
    int color() const { return mIndex; }

protected:
    // Enabled and with a colour: the whole button filled with it; else a plain button.
    afx_msg void OnPaint();
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);

private:
    int mIndex = -1;
    DECLARE_MESSAGE_MAP()
};

class COrvoColorButton : public CButton {
public:
    COrvoColorButton() = default;
    ~COrvoColorButton() override;

    // The host's RGB value of a colour 0 to 255; black for any other (256 included). The button
    // shows it when next drawn.
    void setColor(int index);
    COLORREF rgb() const { return mColour; }
    // A black frame filled with the colour over the whole client area, whatever the drawing
    // action asked.
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

private:
    COLORREF mColour = 0;
    DECLARE_MESSAGE_MAP()
};
