// The angle field: a real field holding radians. The user types the angle in the drawing's angle
// units (AUNITS, AUPREC) or shows it with three points: a point on the first side, the vertex and
// a point on the second side. While the third point is asked, a temporary line from the first
// point to the vertex is on screen. Bounds, defaults and equation read in angle units.
#pragma once

#include "bx_real_field.h"

class Bx_Angle : public Bx_Real {
    BX_DECLARE_CLASSDESC()

    // Bounds and default in radians.
    Bx_Angle(const Bx_Str& prompt, const Bx_Str& label, double minVal, double maxVal,
             double defaultValue, Bx_Real::ZeroFlag zero);
    // Bound to a variable; zero is allowed.
    Bx_Angle(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable);
    Bx_Angle(const Bx_Angle& other) = default;
    Bx_Angle& operator=(const Bx_Angle& other) = default;
    ~Bx_Angle() override;

    // 1: a value of exactly 2 pi shows as "full circle" in the prompt's default.
    void setFullCircle(int on) { mFullCircle = on; }
    int fullCircle() const { return mFullCircle; }

    void print() override;

protected:
    int commandLinePrompt(int fwdAllowed) override;

private:
    int mFullCircle = 0;
};
