// The vector field: a direction given along an axis of the user coordinate system, along the
// view, by two points or by a picked entity (a line, ray or polyline segment gives its
// direction, a circle, arc or ellipse its normal; a subclass teaches it further kinds). Unless
// the field is a unit normal, a direction without a length of its own is followed by a length
// prompt. The result is shown as a temporary arrow in the grip colour, and the user may flip it.
//
// Like the plane field, the vector splices its option fields into the command's chain for the
// time of its prompt: the option list prompts in the vector's place, the chosen option leads on
// to the field after the vector, and the vector is computed in the option's general callback.
#pragma once

#include "bx_field.h"
#include "bx_keyword_list.h"
#include "bx_location_set.h"
#include "bx_member.h"
#include "bx_selection_set.h"

#include "kvge.h"

#include <array>

class KvDbLine;

class Bx_Vector : public InputField {
    BX_DECLARE_CLASSDESC()

    // 0: a free vector whose length counts; 1: a unit vector (no length prompt, an arrow of
    // fixed size).
    enum NormalFlag : int { BX_FREE_VECTOR = 0, BX_UNIT_NORMAL = 1 };
    // The flip question is asked for 1 and 3, the length prompt after vectorFromEntity for 2
    // and 3.
    enum PromptFlag : int {
        BX_NO_QUESTION = 0,
        BX_FLIP_QUESTION = 1,
        BX_LENGTH_QUESTION = 2,
        BX_LENGTH_AND_FLIP = 3
    };
    // 1: the vector starts at the line end nearer to the pick; any other value keeps the line's
    // start and end.
    enum DirectionFlag : int { BX_LINE_ORDER = 0, BX_NEARER_END = 1 };

    Bx_Vector(const Bx_Str& prompt, const Bx_Str& label, NormalFlag normal);
    // The copy owns copies of the option fields, linked among themselves, and starts without an
    // arrow of its own; it shares only the links to the fields around the vector.
    Bx_Vector(const Bx_Vector& other);
    Bx_Vector& operator=(const Bx_Vector& other);
    // Erases the arrow first when asked to (eraseVectorArrowAtDeletion), then releases it.
    ~Bx_Vector() override;

    // World coordinates; zero until a vector is given.
    KvGeVector3d value() const { return mValue; }
    // A unit normal field stores a vector longer than 1e-10 as its unit vector. Marks the value
    // set and calls valueSetCB: 1.
    int setValue(const KvGeVector3d& v);
    // The label of the option the user chose.
    Bx_Str vectorMethod();
    // The default of the length prompt (1 at first); every length entered becomes it.
    double vectorDefault() const { return mDefaultLength; }
    void setVectorDefault(double length) { mDefaultLength = length; }
    // Where the last vector and its arrow start (world). Once set here, every computation starts
    // from it instead of the view centre.
    KvGePoint3d arrowBase() const { return mArrowBase; }
    void setArrowBase(const KvGePoint3d& base);
    // 0: no arrow is drawn and no flip question asked.
    void useGraphicsArrow(int on) { mGraphicsArrow = on; }
    void eraseVectorArrowAtDeletion(int on) { mEraseAtDeletion = on; }
    PromptFlag promptFlag() const { return mPromptFlag; }
    void setPromptFlag(PromptFlag flag) { mPromptFlag = flag; }
    // The entity option takes these entity types too.
    void augmentPickFilter(const Bx_Bitfield& types);
    // The arrow of the last vector drawn again in the grip colour, or erased (colour 0, the
    // picked entity redrawn); the field keeps it either way.
    void drawVectorArrow();
    void eraseVectorArrow();

    void print() override;

    // A direction from an entity kind the field does not know. An override fills the
    // line (in the coordinates of the block definition holding the entity), sets the prompt
    // flag, may set the direction flag and gives BX_FIELD_DONE; BX_FIELD_REPROMPT asks for the
    // entity again. The base prints "This kind of entity cannot
    // give a direction." and gives BX_FIELD_REPROMPT.
    virtual int vectorFromEntity(Bx_Selection* sel, KvDbLine& line, PromptFlag& promptFlag,
                                 DirectionFlag& directionFlag);

protected:
    // The vector, its next chain, the option list and the six options.
    void setTreeValidity(int valid) override;
    // The option list's prompt, with the options leading on to the vector's next field.
    int commandLinePrompt(int fwdAllowed) override;

private:
    // The list, with the page it switches to once the vector has a backup field.
    class OptionList : public Bx_ListEx {
    public:
        using Bx_ListEx::Bx_ListEx;
        using InputField::setPage;
    };
    struct Computation;

    int computeVector();
    static int computeVectorCB(void* vector);
    // Entity steps: the direction of the picked entity, in world coordinates.
    void fromEntity(Computation& c);
    // Length, arrow, flip question and store.
    void finish(Computation& c);
    // The flip question with the arrow on the screen: a field result.
    int flipQuestion(Computation& c, double arrowLength, int colour);
    // Erases the arrow held (colour 0): the draw result.
    int eraseArrow();

    void linkOptions();
    static OptionList freshOptions(const Bx_ListEx& source);
    void keepChoice(const Bx_ListEx& source);
    // The option list and the six options; the six.
    std::array<InputField*, 7> members();
    std::array<InputField*, 6> options();

    KvGeVector3d mValue;
    KvGePoint3d mArrowBase;
    NormalFlag mNormalFlag;
    OptionList mOptions;
    Bx_Member mXAxis;
    Bx_Member mYAxis;
    Bx_Member mZAxis;
    Bx_Member mViewDir;
    Bx_LocationSet mTwoPoints;
    Bx_SelectionSet mEntity;
    double mDefaultLength = 1.0;
    int mBaseFromViewCentre = 1;
    // The arrow's vector chain, owned; null until the first arrow.
    resbuf* mpArrow = nullptr;
    int mEraseAtDeletion = 0;
    PromptFlag mPromptFlag = BX_FLIP_QUESTION;
    int mGraphicsArrow = 1;
};
