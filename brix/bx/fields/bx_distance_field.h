// The distance field: a real field asked as a distance, typed or shown with two points. Linked
// to a point set, the distance is measured from that set's first point.
#pragma once

#include "bx_real_field.h"

class Bx_LocationSet;

class Bx_Distance : public Bx_Real {
    BX_DECLARE_CLASSDESC()

    Bx_Distance(const Bx_Str& prompt, const Bx_Str& label, double minVal, double maxVal,
                double defaultValue, Bx_Real::ZeroFlag zero);
    Bx_Distance(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable,
                Bx_Real::ZeroFlag zero);
    // The copy measures from the same set.
    Bx_Distance(const Bx_Distance& other) = default;
    Bx_Distance& operator=(const Bx_Distance& other) = default;
    ~Bx_Distance() override;

    // The set whose first point is the base of the distance (borrowed; it must outlive its use
    // here).
    Bx_LocationSet* firstLocationSet() const { return mpFirstLocationSet; }
    void setFirstLocationSet(Bx_LocationSet& set) { mpFirstLocationSet = &set; }

    void print() override;

protected:
    // The distance request, from the linked set's first point when it has one; a line feed
    // follows every request. The host status.
    int realValuePrompt(const Bx_Str& prompt, double& value) override;

private:
    Bx_LocationSet* mpFirstLocationSet = nullptr;
};
