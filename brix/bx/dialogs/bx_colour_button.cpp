/*
 * Paints buttons in a host colour. CColorButton handles its own paint message and invalidates
 * itself whenever the standard button may have drawn over the colour, while COrvoColorButton draws
 * only when its owner passes on a draw request. Both take their RGB values from the host's
 * palette.
 */
#include "bx_colour_button.h"

#include "bx_colour_choice.h"
#include "kved_colors.h"

namespace {

Bx_Str colourName(const CString& name) {
    Bx_Str out;
    out.setFromUserInput(name.GetString());
    return out;
}

} // namespace

IMPLEMENT_DYNAMIC(CColorButton, CButton)

BEGIN_MESSAGE_MAP(CColorButton, CButton)
ON_WM_PAINT()
ON_WM_ENABLE()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CColorButton::CColorButton() = default;

CColorButton::CColorButton(int index) {
    setColor(index);
}

CColorButton::CColorButton(const CString& name) {
    setColor(name);
}

CColorButton::~CColorButton() = default;

int CColorButton::setColor(int index) {
    if (!Bx_ColorDlg::isValidColor(index))
        return 0;
    mIndex = index;
    Invalidate(TRUE);
    return 1;
}

int CColorButton::setColor(const CString& name) {
    return setColor(Bx_ColorDlg::strToColorIdx(colourName(name)));
}

void CColorButton::OnPaint() {
    // Decided before a CPaintDC exists: constructing one validates the update region, and the
    // standard painting would then find nothing to draw.
    if (!IsWindowEnabled() || !Bx_ColorDlg::isValidColor(mIndex)) {
        Default();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush brush(mIndex == 256 ? PALETTEINDEX(256) : kvdbGetRGB(mIndex));
    dc.FillRect(&client, &brush);
}

void CColorButton::OnEnable(BOOL) {
    Invalidate(TRUE);
}

void CColorButton::OnKillFocus(CWnd*) {
    Invalidate(TRUE);
}

void CColorButton::OnLButtonUp(UINT, CPoint) {
    // The button handles the release first, so that its click still goes out; the colour is then
    // painted again over what it drew.
    Default();
    Invalidate(TRUE);
}

BEGIN_MESSAGE_MAP(COrvoColorButton, CButton)
END_MESSAGE_MAP()

COrvoColorButton::~COrvoColorButton() = default;

void COrvoColorButton::setColor(int index) {
    mColour = index >= 0 && index <= 255 ? kvdbGetRGB(index) : RGB(0, 0, 0);
}

void COrvoColorButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = dis ? CDC::FromHandle(dis->hDC) : nullptr;
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(mColour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&client);
    // The old objects go back before the local pen and brush are destroyed, since GDI must not
    // delete an object still selected in a device context.
    if (oldPen)
        dc->SelectObject(oldPen);
    if (oldBrush)
        dc->SelectObject(oldBrush);
}
