// The plane field: asks for a plane in one of eight ways (an arc, circle or ellipse; the last
// plane given; a point and a normal; a point in the view plane; a point in one of the user
// coordinate system's principal planes; three points) and hands it over in world coordinates.
// Each way is an option field the plane owns; for the time of its prompt the plane splices
// them into the command's chain, so the option list prompts in the plane's place, the chosen
// option leads on to the field after the plane, and the plane is computed in the option's
// general callback.
#pragma once

#include "bx_field.h"
#include "bx_keyword_list.h"
#include "bx_location_set.h"
#include "bx_member.h"
#include "bx_selection_set.h"

#include "kvge.h"

#include <array>

class Bx_Plane : public InputField {
    BX_DECLARE_CLASSDESC()

    Bx_Plane(const Bx_Str& prompt, const Bx_Str& label);
    // The copy owns copies of the option fields, linked among themselves; it shares nothing
    // with the source but the links to the fields around the plane.
    Bx_Plane(const Bx_Plane& other);
    Bx_Plane& operator=(const Bx_Plane& other);
    ~Bx_Plane() override;

    // World coordinates; the world x-y plane until a plane is given.
    KvGePlane value() const { return mValue; }
    // Marks the value set and calls valueSetCB: 1.
    int setValue(const KvGePlane& plane);
    // The unit direction from the plane's first defining point to its second.
    KvGeVector3d zeroAxis() const;

    void print() override;

protected:
    // The plane, its next chain and the ten option fields (the list and the nine options).
    void setTreeValidity(int valid) override;
    // The option list's prompt, with the options leading on to the plane's next field.
    int commandLinePrompt(int fwdAllowed) override;

private:
    // The plane from the chosen option: 1, 0 after a message (cancels) or 4 (the entity is
    // asked for again).
    int computePlane();
    static int computePlaneCB(void* plane);
    // The options into the option list, the plane as their callbacks' data, and the normal point
    // after the normal origin unless the origin still names another command.
    void linkOptions();
    // A list of no command with the source's label, and the source's choice kept.
    static Bx_ListEx freshOptions(const Bx_ListEx& source);
    void keepChoice(const Bx_ListEx& source);
    // The option list and the nine option fields; the eight that lead on after the plane.
    std::array<InputField*, 10> members();
    std::array<InputField*, 8> exits();

    KvGePlane mValue;
    Bx_ListEx mOptions;
    Bx_SelectionSet mEntity;
    Bx_Member mLast;
    Bx_ViewLocationSet mView;
    Bx_LocationSet mNormalOrigin;
    Bx_LocationSet mNormalPoint;
    Bx_LocationSet mXY;
    Bx_LocationSet mYZ;
    Bx_LocationSet mZX;
    Bx_LocationSet mThree;

    // The points of the last plane computed in the process (world coordinates).
    static KvGePoint3d mLastPlane[3];
    friend void bxForgetLastPlane();
};

// Tests only: the process has computed no plane yet.
void bxForgetLastPlane();
