/*
 * Carries values between a dialog's controls, known by number, and the input fields of its
 * command. Nearly every call goes through fieldOf, which turns the control's number into a label
 * and looks that label up in the command; the call then branches on the field's runtime kind and
 * casts to that class. Text is converted to and from numbers with the field's angle and percentage
 * flags. The command reaches the link through setFieldList, which also ties the fields to it. A
 * missing field or an unsuited kind raises an assertion, and the code after it still copes.
 */
#include "bx_void_field_dialog.h"

#include "bx_angle_field.h"
#include "bx_assert.h"
#include "bx_command.h"
#include "bx_field.h"
#include "bx_file_field.h"
#include "bx_integer_field.h"
#include "bx_keyword_list.h"
#include "bx_logical_field.h"
#include "bx_loop_field.h"
#include "bx_percentage_field.h"
#include "bx_real_field.h"
#include "bx_text_field.h"
#include "xmf.h"

#include "kds_dialog.h"

#include <cmath>
#include <cstdlib>

namespace {

// A cast from void pointer adjusts nothing, so the pointer handed in must have been a
// Bx_Void_FieldDialog pointer when it became void, not one to another base or a derived class.
Bx_Void_FieldDialog* of(void* dialog) {
    return static_cast<Bx_Void_FieldDialog*>(dialog);
}

// The lambdas capture nothing: the dialog they act on comes in as the first argument, so one
// constant table serves all dialogs.
const Bx_MasterDialog::Bridge kBridge = {
    [](void* d) { return of(d)->doModal(); },
    [](void* d) { return static_cast<int>(of(d)->status()); },
    [](void* d) { return of(d)->goingToSinglePromptCB(); },
    [](void* d, int result) { return of(d)->returningFromSinglePromptCB(result); },
};

// This and the tests below ask for the runtime kind. The static casts in the rest of the code are
// unchecked and rely on the matching test having been made first.
bool isReal(const InputField* f) {
    return f->isKindOf(Bx_Real::desc());
}
bool isInt(const InputField* f) {
    return f->isKindOf(Bx_Int::desc());
}
bool isText(const InputField* f) {
    return f->isKindOf(Bx_String::desc());
}
bool isLogical(const InputField* f) {
    return f->isKindOf(Bx_Logical::desc());
}
bool isFile(const InputField* f) {
    return f->isKindOf(Bx_File::desc());
}
bool isList(const InputField* f) {
    return f->isKindOf(Bx_ListEx::desc());
}
bool isLoop(const InputField* f) {
    return f->isKindOf(Bx_Loop::desc());
}
// The flags are int because the Bx_Util conversions take them so. A field that is neither angle
// nor percentage gets 0 for both and is converted as a plain number.
int angleFlag(const InputField* f) {
    return f->isKindOf(Bx_Angle::desc()) ? 1 : 0;
}
int percentageFlag(const InputField* f) {
    return f->isKindOf(Bx_Percentage::desc()) ? 1 : 0;
}

// Valid only after isReal has said yes; likewise integer after isInt.
Bx_Real* real(InputField* f) {
    return static_cast<Bx_Real*>(f);
}
Bx_Int* integer(InputField* f) {
    return static_cast<Bx_Int*>(f);
}

// The catalog's "Invalid input.", taken as text.
Bx_Str invalidInput() {
    Bx_Str reason;
    reason.setFromUserInput(xmf_get_message(4, 3, nullptr));
    return reason;
}

// A real value as an int, truncated toward zero and kept inside int.
int truncated(double v) {
    // Only NaN differs from itself. It would pass both range tests below and reach a cast whose
    // result is undefined.
    if (!(v == v))
        return 0;
    // 2.9 becomes 2 and -2.9 becomes -2. The limits are tested before the cast, since casting a
    // double outside int is undefined: 3e9 gives 2147483647.
    double t = std::trunc(v);
    if (t >= 2147483647.0)
        return 2147483647;
    if (t <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(t);
}

Bx_Str decimal(int v) {
    // The longest text, "-2147483648", needs 12 bytes with its NUL.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", v);
    Bx_Str text;
    text.setFromUserInput(buffer);
    return text;
}

// The real field's number text, with its kind's flags.
Bx_Str realText(const InputField* f, double v) {
    char buffer[Bx_Util::kNumberTextSize];
    Bx_Util::convertDoubleToString(v, buffer, angleFlag(f), percentageFlag(f), -1);
    Bx_Str text;
    text.setFromUserInput(buffer);
    return text;
}

int toDouble(const InputField* f, const Bx_Str& text, double* value) {
    // The same two flags as in realText, so a field's text is read by the rules it was written
    // with. Zero means that the text did not convert and value is not to be used.
    return Bx_Util::convertStringToDouble(text, value, angleFlag(f), percentageFlag(f));
}

// What validate decides for a typed number once it converted (or not): the verifyCB answer and
// its accept flag, then the range check.
template <typename Field, typename Value>
int validateNumber(InputField* f, bool converted, const Bx_Str& text, Value value, Bx_Str& reason) {
    // value means something only when converted is true. A field that takes arbitrary input
    // accepts unconverted text at once, without verifyCB or a range check.
    if (!converted) {
        if (f->arbitraryInput())
            return 1;
        reason = invalidInput();
        return 0;
    }
    Field* field = static_cast<Field*>(f);
    // Starts at 1, so a verifyCB that returns nonzero and leaves the flag alone leads on to the
    // range check.
    int accept = 1;
    if (!field->verifyCB(text, value, accept) || accept == 0) {
        reason = invalidInput();
        return 0;
    }
    // A flag that is neither 0 nor 1 accepts the number as it is: with 2, a value outside the
    // field's range still passes.
    if (accept != 1)
        return 1;
    return field->inRange(value, reason);
}

} // namespace

Bx_Void_FieldDialog::Bx_Void_FieldDialog(const Bx_Str& helpFile, const Bx_Str& helpTopic)
    : mHelpFile(helpFile), mHelpTopic(helpTopic),
      mLink(std::make_unique<Bx_MasterDialog>(this, Bx_MasterDialog::NON_TABULA)) {
    // The link is given the table's address, not a copy. kBridge has static storage, so it is
    // still there whenever the link calls through it.
    mLink->setBridge(&kBridge);
}

Bx_Void_FieldDialog::~Bx_Void_FieldDialog() = default;

// Reached through the bridge, like the next method; both simply answer 1, and the next one ignores
// the result it is passed.
int Bx_Void_FieldDialog::goingToSinglePromptCB() {
    return 1;
}

int Bx_Void_FieldDialog::returningFromSinglePromptCB(int) {
    return 1;
}

int Bx_Void_FieldDialog::Create() {
    return 0;
}

int Bx_Void_FieldDialog::Destroy() {
    return 0;
}

void Bx_Void_FieldDialog::setFieldList(Bx_Command* command,
                                       std::initializer_list<InputField*> fields) {
    // Done before the null test, so a null command is passed on to the link too, and the fields
    // are then left alone.
    mLink->setCommand(command);
    if (!command)
        return;
    for (InputField* f : fields) {
        // A null ends the list early: with {a, b, nullptr, c} the field c is not tied to the link.
        if (!f)
            break;
        // The fields get a plain pointer to a link that this dialog owns, so it is good only as
        // long as the dialog exists.
        f->setDialog(mLink.get());
    }
}

// Gives null when there is no command or the command has no field of that label. The assertion
// does not replace the callers' own test: each of them checks for null before using the field.
InputField* Bx_Void_FieldDialog::fieldOf(int controlId) {
    Bx_Str label;
    fieldLabel(controlId, label);
    Bx_Command* cmd = command();
    InputField* f = cmd ? cmd->find(label) : nullptr;
    BX_ASSERT(f);
    return f;
}

// Text goes straight to the field's range check. Numbers are converted first and then pass through
// validateNumber, so "12" in an integer field meets verifyCB and then inRange with 12. Other kinds
// assert and are refused. The result is 0 without a reason when no field is found.
int Bx_Void_FieldDialog::validate(int controlId, const Bx_Str& text, Bx_Str& reason) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return 0;
    if (isText(f))
        return static_cast<Bx_String*>(f)->inRange(text, reason);
    if (isReal(f)) {
        double v = 0.0;
        bool converted = toDouble(f, text, &v) != 0;
        return validateNumber<Bx_Real>(f, converted, text, v, reason);
    }
    if (isInt(f)) {
        int v = 0;
        bool converted = Bx_Util::convertStringToInt(text, &v) != 0;
        return validateNumber<Bx_Int>(f, converted, text, v, reason);
    }
    BX_ASSERT_FAIL();
    return 0;
}

// For a number already at hand: only the range is checked, with no verifyCB. An integer field is
// not accepted here, as its value would have to be rounded.
int Bx_Void_FieldDialog::validate(int controlId, double value, Bx_Str& reason) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return 0;
    if (isReal(f))
        return real(f)->inRange(value, reason);
    BX_ASSERT_FAIL();
    return 0;
}

int Bx_Void_FieldDialog::validate(int controlId, int value, Bx_Str& reason) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return 0;
    // An int converts to double exactly, so a real field can be checked with it as well.
    if (isReal(f))
        return real(f)->inRange(static_cast<double>(value), reason);
    if (isInt(f))
        return integer(f)->inRange(value, reason);
    BX_ASSERT_FAIL();
    return 0;
}

// Does the conversion of realText into the caller's buffer, for which realText itself sets aside
// Bx_Util::kNumberTextSize characters. The field's kind is not tested; it only decides the flags.
int Bx_Void_FieldDialog::numberText(int controlId, double value, char* buffer) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return 0;
    return Bx_Util::convertDoubleToString(value, buffer, angleFlag(f), percentageFlag(f), -1);
}

int Bx_Void_FieldDialog::convertStringToDouble(int controlId, const Bx_Str& text, double* value) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return 0;
    return toDouble(f, text, value);
}

// Without a field the label keeps what the caller had in it.
void Bx_Void_FieldDialog::getKwdLabel(int controlId, Bx_Str& label) {
    if (InputField* f = fieldOf(controlId))
        label = f->kwdLabel();
}

void Bx_Void_FieldDialog::getKwdLabels(int controlId, Bx_StrBx_GdlistNonvirtual& labels,
                                       int& selected) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    // Lists and loops are separate classes, each with its own getKwdLabels, so each needs its own
    // cast. For other kinds both outputs stay as they were.
    if (isList(f))
        static_cast<Bx_ListEx*>(f)->getKwdLabels(labels, selected);
    else if (isLoop(f))
        static_cast<Bx_Loop*>(f)->getKwdLabels(labels, selected);
    else
        BX_ASSERT_FAIL();
}

void Bx_Void_FieldDialog::setValue(int controlId, const Bx_Str& text) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    // Stays 0 when the kind is unknown, when the field refuses the value, or when a number does
    // not convert and arbitrary input is not allowed. All of these end in the assertion at the
    // bottom.
    int ok = 0;
    if (isFile(f)) {
        ok = static_cast<Bx_File*>(f)->setValue(text) != 0;
    } else if (isList(f) || isLoop(f)) {
        InputField* member = isList(f) ? static_cast<Bx_ListEx*>(f)->find(text)
                                       : static_cast<Bx_Loop*>(f)->find(text);
        // Text that matches no member is dropped quietly: the field keeps its value and nothing is
        // asserted.
        if (!member)
            return;
        // What is stored is the found member's label, not the text passed in. getDefaultValue
        // relies on that when it looks the value up in the command.
        ok = isList(f) ? static_cast<Bx_ListEx*>(f)->setValue(member->label())
                       : static_cast<Bx_Loop*>(f)->setValue(member->label());
    } else if (isText(f)) {
        ok = static_cast<Bx_String*>(f)->setValue(text);
    } else if (isReal(f) || isInt(f)) {
        double d = 0.0;
        int n = 0;
        bool converted =
            isReal(f) ? toDouble(f, text, &d) != 0 : Bx_Util::convertStringToInt(text, &n) != 0;
        if (converted) {
            // Must go when a number is stored, because getDefaultValue prefers arbitrary text and
            // would otherwise go on showing the old one.
            f->clearArbitraryInputString();
            ok = isReal(f) ? real(f)->setValue(d) : integer(f)->setValue(n);
        } else if (f->arbitraryInput()) {
            f->setArbitraryInputString(text);
            ok = 1;
        }
    } else if (isLogical(f)) {
        // atoi gives 0 for text that does not start with a number, so "1" sets 1 and "yes" sets 0.
        ok = static_cast<Bx_Logical*>(f)->setValue(std::atoi(text.data()));
    }
    BX_ASSERT(ok);
}

void Bx_Void_FieldDialog::setValue(int controlId, double value) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    BX_ASSERT(isReal(f) && real(f)->setValue(value));
}

void Bx_Void_FieldDialog::setValue(int controlId, int value) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    // Each kind takes the int directly, or widened to double for a real field. Any other kind
    // leaves ok at 0 and asserts.
    int ok = 0;
    if (isInt(f))
        ok = integer(f)->setValue(value);
    else if (isLogical(f))
        ok = static_cast<Bx_Logical*>(f)->setValue(value);
    else if (isReal(f))
        ok = real(f)->setValue(static_cast<double>(value));
    BX_ASSERT(ok);
}

// Shared by the text forms of setMinValue and setMaxValue; minimum chooses the bound. Text that
// does not convert asserts and leaves the bound as it was.
void Bx_Void_FieldDialog::setBound(int controlId, const Bx_Str& text, bool minimum) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isReal(f)) {
        double v = 0.0;
        if (!toDouble(f, text, &v)) {
            BX_ASSERT_FAIL();
            return;
        }
        minimum ? real(f)->setMinVal(v) : real(f)->setMaxVal(v);
    } else if (isInt(f)) {
        int v = 0;
        if (!Bx_Util::convertStringToInt(text, &v)) {
            BX_ASSERT_FAIL();
            return;
        }
        minimum ? integer(f)->setMinVal(v) : integer(f)->setMaxVal(v);
    } else {
        BX_ASSERT_FAIL();
    }
}

void Bx_Void_FieldDialog::setMinValue(int controlId, const Bx_Str& text) {
    setBound(controlId, text, true);
}

void Bx_Void_FieldDialog::setMaxValue(int controlId, const Bx_Str& text) {
    setBound(controlId, text, false);
}

// Only real fields take a double bound; an integer field asserts and keeps its bound, rather than
// getting a rounded one.
void Bx_Void_FieldDialog::setMinValue(int controlId, double value) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isReal(f))
        real(f)->setMinVal(value);
    else
        BX_ASSERT_FAIL();
}

void Bx_Void_FieldDialog::setMaxValue(int controlId, double value) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isReal(f))
        real(f)->setMaxVal(value);
    else
        BX_ASSERT_FAIL();
}

// Integer fields take the value as it is and real fields take it widened, so unlike the double
// form this one serves both.
void Bx_Void_FieldDialog::setMinValue(int controlId, int value) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isInt(f))
        integer(f)->setMinVal(value);
    else if (isReal(f))
        real(f)->setMinVal(static_cast<double>(value));
    else
        BX_ASSERT_FAIL();
}

void Bx_Void_FieldDialog::setMaxValue(int controlId, int value) {
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isInt(f))
        integer(f)->setMaxVal(value);
    else if (isReal(f))
        real(f)->setMaxVal(static_cast<double>(value));
    else
        BX_ASSERT_FAIL();
}

void Bx_Void_FieldDialog::getDefaultValue(int controlId, Bx_Str& text) {
    // Emptied first, so the caller gets "" and not stale text on the paths that find nothing.
    text = "";
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isFile(f)) {
        text = static_cast<Bx_File*>(f)->value();
    } else if (isList(f) || isLoop(f)) {
        Bx_Str value =
            isList(f) ? static_cast<Bx_ListEx*>(f)->value() : static_cast<Bx_Loop*>(f)->value();
        // A list or loop holds the label of its chosen member. The member is looked up in the
        // command to get the keyword label that is shown. command() cannot be null here, since
        // fieldOf found f through it.
        InputField* member = command()->find(value);
        BX_ASSERT(member);
        if (member)
            text = member->kwdLabel();
    } else if (isText(f)) {
        text = static_cast<Bx_String*>(f)->value();
    } else if (isReal(f)) {
        // Arbitrary text wins over the number while the field holds some, so the user sees again
        // what was typed.
        text = f->haveArbitraryInput() ? f->arbitraryInputString() : realText(f, real(f)->value());
    } else if (isInt(f)) {
        text = f->haveArbitraryInput() ? f->arbitraryInputString() : decimal(integer(f)->value());
    } else if (isLogical(f)) {
        text = decimal(static_cast<Bx_Logical*>(f)->value());
    } else {
        BX_ASSERT_FAIL();
    }
}

// Text fields are read with atof, which takes the leading number: "2.5 mm" gives 2.5 and "abc"
// gives 0. Arbitrary text held by a number field is not consulted; its stored number is given.
// Files, lists and loops assert and give 0.
void Bx_Void_FieldDialog::getDefaultValue(int controlId, double& value) {
    value = 0.0;
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isReal(f))
        value = real(f)->value();
    else if (isInt(f))
        value = integer(f)->value();
    else if (isLogical(f))
        value = static_cast<Bx_Logical*>(f)->value();
    else if (isText(f))
        value = std::atof(static_cast<Bx_String*>(f)->value().data());
    else
        BX_ASSERT_FAIL();
}

// Follows the double form, but a real value goes through truncated: 7.8 gives 7, and NaN gives 0.
// A text field is read with atoi, so "12abc" gives 12.
void Bx_Void_FieldDialog::getDefaultValue(int controlId, int& value) {
    value = 0;
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isInt(f))
        value = integer(f)->value();
    else if (isLogical(f))
        value = static_cast<Bx_Logical*>(f)->value();
    else if (isReal(f))
        value = truncated(real(f)->value());
    else if (isText(f))
        value = std::atoi(static_cast<Bx_String*>(f)->value().data());
    else
        BX_ASSERT_FAIL();
}

// The getBound overloads stand behind all getMinValue and getMaxValue calls and differ in the type
// they fill. This one writes a real bound with the field's angle and percentage flags and an
// integer bound in plain decimal, so 5 becomes "5".
void Bx_Void_FieldDialog::getBound(int controlId, Bx_Str& text, bool minimum) {
    text = "";
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isReal(f))
        text = realText(f, minimum ? real(f)->minVal() : real(f)->maxVal());
    else if (isInt(f))
        text = decimal(minimum ? integer(f)->minVal() : integer(f)->maxVal());
    else
        BX_ASSERT_FAIL();
}

void Bx_Void_FieldDialog::getBound(int controlId, double& value, bool minimum) {
    // Set first, so that a missing field or one without bounds yields 0. A caller cannot tell this
    // from a bound that is really 0.
    value = 0.0;
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isReal(f))
        value = minimum ? real(f)->minVal() : real(f)->maxVal();
    else if (isInt(f))
        value = minimum ? integer(f)->minVal() : integer(f)->maxVal();
    else
        BX_ASSERT_FAIL();
}

void Bx_Void_FieldDialog::getBound(int controlId, int& value, bool minimum) {
    value = 0;
    InputField* f = fieldOf(controlId);
    if (!f)
        return;
    if (isInt(f))
        value = minimum ? integer(f)->minVal() : integer(f)->maxVal();
    else if (isReal(f))
        value = truncated(minimum ? real(f)->minVal() : real(f)->maxVal());
    else
        BX_ASSERT_FAIL();
}

// The type of the second argument picks the getBound overload, and true asks it for the minimum.
void Bx_Void_FieldDialog::getMinValue(int controlId, Bx_Str& text) {
    getBound(controlId, text, true);
}
void Bx_Void_FieldDialog::getMinValue(int controlId, double& value) {
    getBound(controlId, value, true);
}
void Bx_Void_FieldDialog::getMinValue(int controlId, int& value) {
    getBound(controlId, value, true);
}
// The same calls with false, which asks for the maximum.
void Bx_Void_FieldDialog::getMaxValue(int controlId, Bx_Str& text) {
    getBound(controlId, text, false);
}
void Bx_Void_FieldDialog::getMaxValue(int controlId, double& value) {
    getBound(controlId, value, false);
}
void Bx_Void_FieldDialog::getMaxValue(int controlId, int& value) {
    getBound(controlId, value, false);
}

void Bx_Void_FieldDialog::onHelp() {
    // Both strings come from the constructor. A dialog that offers help must have been given the
    // two of them, as their data go straight to kds_help.
    BX_ASSERT(!mHelpFile.isNull() && !mHelpTopic.isNull());
    kds_help(mHelpFile.data(), mHelpTopic.data(), 0);
}
