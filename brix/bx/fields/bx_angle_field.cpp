#include "bx_angle_field.h"

#include "bx_field_helpers.h"

#include "bx_assert.h"
#include "bx_command.h"
#include "bx_input.h"
#include "bx_message.h"
#include "bx_util.h"

#include "kds.h"
#include "kds_graph.h"
#include "kvgepoint.h"
#include "xmf.h"

#include <cmath>

using bxfield::matches;
using bxfield::userText;

BX_DEFINE_CLASSDESC(Bx_Angle, Bx_Real);

namespace {

constexpr double kFullCircle = 6.283185307179586;
// How far rounding may carry the cosine of collinear legs past -1 or 1.
constexpr double kCosineSlack = 1e-12;

Bx_Str radiansText(double radians, int precision) {
    char text[Bx_Util::kNumberTextSize] = "";
    Bx_Util::ConvertRadiansToString(radians, text, precision);
    return userText(text);
}

KvGeVector3d legOf(const double* from, const double* to) {
    return KvGeVector3d(to[0] - from[0], to[1] - from[1], to[2] - from[2]);
}

// The temporary line from the first point to the vertex. Drawn in colour -1, so drawing it
// again erases it: it is drawn and erased only as it is off or on screen, and erased in the
// viewport it was drawn in.
class RubberLine {
public:
    RubberLine() = default;
    RubberLine(const RubberLine&) = delete;
    RubberLine& operator=(const RubberLine&) = delete;
    ~RubberLine() { hide(); }

    void show(const double* from, const double* to) {
        if (mOnScreen)
            return;
        for (int i = 0; i < 3; ++i) {
            mFrom[i] = from[i];
            mTo[i] = to[i];
        }
        mViewport = Bx_Util::currentViewport();
        mOnScreen = kds_grdraw(mFrom, mTo, -1, 0) == KV_NORM;
    }
    void hide() {
        if (!mOnScreen)
            return;
        const int current = Bx_Util::currentViewport();
        if (current != mViewport)
            Bx_Util::setCurrentViewport(mViewport);
        mOnScreen = kds_grdraw(mFrom, mTo, -1, 0) != KV_NORM;
        if (current != mViewport)
            Bx_Util::setCurrentViewport(current);
    }

private:
    double mFrom[3] = {0, 0, 0};
    double mTo[3] = {0, 0, 0};
    int mViewport = 0;
    bool mOnScreen = false;
};

} // namespace

Bx_Angle::Bx_Angle(const Bx_Str& prompt, const Bx_Str& label, double minVal, double maxVal,
                   double defaultValue, Bx_Real::ZeroFlag zero)
    : Bx_Real(prompt, label, minVal, maxVal, defaultValue, zero) {}

Bx_Angle::Bx_Angle(const Bx_Str& prompt, const Bx_Str& label, Bx_SystemVariable& variable)
    : Bx_Real(prompt, label, variable, BX_ZERO_ALLOWED) {}

Bx_Angle::~Bx_Angle() = default;

void Bx_Angle::print() {
    Bx_Real::print();
}

int Bx_Angle::commandLinePrompt(int fwdAllowed) {
    if (takeAnsweredAtParent())
        return BX_FIELD_DONE;
    int result = BX_FIELD_DONE;
    int stage = 0; // the points picked so far
    Default d = promptDefault();

    Bx_Str ask = prompt();
    if (!d.shown) {
        ask += ": ";
    } else {
        if (mFullCircle == 1 && !d.arbitrary && d.value == kFullCircle)
            d.text = Bx_Str(xmf_get_message(4, 195, nullptr));
        ask += " <";
        ask += d.text;
        ask += ">: ";
    }
    const Bx_Str vertexPrompt(xmf_get_message(4, 73, nullptr));
    const Bx_Str sidePrompt(xmf_get_message(4, 74, nullptr));
    if (!haveArbitraryInput())
        BX_ASSERT(inRange(d.value));

    const Bx_Str keywords = promptKeywords();
    // Typed text comes back whatever the field says, so these are recognised whatever the
    // command's services.
    const Bx_Str largestKey = Bx_Util::GetCompareLabel(Bx_Str(xmf_get_message(4, 75, nullptr)));
    const Bx_Str smallestKey = Bx_Util::GetCompareLabel(Bx_Str(xmf_get_message(4, 76, nullptr)));
    const Bx_Str backKey = Bx_Util::GetCompareLabel("<<");
    const Bx_Str forwardKey = Bx_Util::GetCompareLabel(">>");
    const Bx_Str advancedKey = Bx_Util::GetCompareLabel("??");

    double p1[3] = {0, 0, 0};
    double p2[3] = {0, 0, 0};
    double p3[3] = {0, 0, 0};
    RubberLine line;

    hook(1);
    for (;;) {
        Answer a;
        updateSidebar();
        qo_initget(KV_INP_ARB | KV_INP_NOLIM, keywords.data());
        int rc;
        if (stage == 0) {
            rc = qo_getpoint(nullptr, ask.data(), p1);
        } else if (stage == 1) {
            rc = qo_getpoint(p1, vertexPrompt.data(), p2);
        } else {
            line.show(p1, p2);
            rc = qo_getpoint(p2, sidePrompt.data(), p3);
            line.hide();
        }
        if (bxfield::cancelOrError(rc)) {
            result = BX_FIELD_CANCELLED;
            break;
        }
        if (rc == KV_NORM) {
            if (stage < 2) {
                ++stage;
                continue;
            }
            const KvGeVector3d v1 = legOf(p2, p1);
            const KvGeVector3d v2 = legOf(p2, p3);
            const double l1 = v1.length();
            const double l2 = v2.length();
            if (l1 == 0.0 || l2 == 0.0) {
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 43, nullptr)));
                if (Bx_Command::interactive()) {
                    stage = 0;
                    continue;
                }
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
                result = BX_FIELD_CANCELLED;
                break;
            }
            double k = v1.dotProduct(v2) / (l1 * l2);
            if (k > 1.0 && k <= 1.0 + kCosineSlack)
                k = 1.0;
            else if (k < -1.0 && k >= -1.0 - kCosineSlack)
                k = -1.0;
            if (!(k >= -1.0 && k <= 1.0)) {
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 24, nullptr)));
                BX_ASSERT(k >= -1.0 && k <= 1.0);
                if (Bx_Command::interactive()) {
                    stage = 0;
                    continue;
                }
                result = BX_FIELD_CANCELLED;
                break;
            }
            a.n = std::acos(k);
            a.text = radiansText(a.n, 9);
        } else if (rc == KV_NONE) {
            if (stage > 0) {
                if (Bx_Command::interactive())
                    continue; // the same point again
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
                result = BX_FIELD_CANCELLED;
                break;
            }
            if (d.arbitrary) {
                a.setArbitrary(d.text);
            } else {
                a.n = d.value;
                a.text = radiansText(a.n, 9);
            }
        } else if (rc == KV_KWORD) {
            char typed[513] = "";
            qo_getinput(typed, sizeof typed);
            Bx_Str keyword = userText(typed);
            double radians = 0.0;
            if (matches(keyword, largestKey)) {
                a.n = BX_REAL_NO_LIMIT;
                a.text = Bx_Str("%lf", a.n);
            } else if (matches(keyword, smallestKey)) {
                a.n = -BX_REAL_NO_LIMIT;
                a.text = Bx_Str("%lf", a.n);
            } else if (matches(keyword, backKey)) {
                if (bxfield::endsAfterBackup(backup(), result))
                    break;
                continue;
            } else if (matches(keyword, forwardKey)) {
                if (bxfield::endsOnForward(fwdAllowed, childCalled(), result))
                    break;
                continue;
            } else if (matches(keyword, advancedKey)) {
                result = advancedUserInputPrompt();
                if (result == BX_FIELD_CANCELLED)
                    break;
                continue;
            } else if (Bx_Util::ConvertStringToRadians(keyword.data(), &radians)) {
                // A typed angle never reads as an unset value.
                a.n = radians == BX_REAL_UNSET ? BX_REAL_UNSET + 1.0 : radians;
                a.text = radiansText(a.n, 9);
            } else if (arbitraryInput()) {
                correctArbitrarySpaces(keyword);
                a.setArbitrary(keyword);
            } else if (Bx_Command::interactive()) {
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 3, nullptr)));
                continue;
            } else {
                Bx_Msg::error(Bx_Str(xmf_get_message(4, 4, nullptr)));
                result = BX_FIELD_CANCELLED;
                break;
            }
        } else {
            if (bxfield::askAgainAfter(rc)) {
                BX_ASSERT_FAIL();
                continue;
            }
            result = BX_FIELD_CANCELLED;
            break;
        }
        const Taken taken = takeAnswer(a);
        if (taken == TAKEN_REFUSED)
            continue; // in the same stage
        if (taken == TAKEN_OUT_OF_RANGE) {
            stage = 0;
            continue;
        }
        if (taken == TAKEN_CANCELLED)
            result = BX_FIELD_CANCELLED;
        break;
    }
    hook(0);
    return result;
}
