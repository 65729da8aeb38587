#include "host_state.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

KdsValueKind kds_valueKind(int t) {
    switch (t) {
    case KV_T_REAL:
    case KV_T_ANGLE:
    case KV_T_ORIENT:
        return kdsReal;
    case KV_T_POINT:
    case KV_T_3DPOINT:
        return kdsPoint;
    case KV_T_SHORT:
        return kdsShort;
    case KV_T_LONG:
        return kdsLong;
    case KV_T_STR:
    case KV_T_DXF0:
        return kdsString;
    case KV_T_ENAME:
    case KV_T_PICKS:
        return kdsName;
    case KV_T_NONE:
    case KV_T_VOID:
    case KV_T_LB:
    case KV_T_LE:
    case KV_T_DOTE:
    case KV_T_NIL:
    case KV_T_T:
        return kdsNoValue;
    default:
        break;
    }
    // Group codes of entity data lists and filters.
    if (t == -1 || t == -2 || (t >= 330 && t <= 369))
        return kdsName;
    if (t == -3)
        return kdsNoValue;
    if (t == -4 || (t >= 0 && t <= 9) || (t >= 100 && t <= 109) || (t >= 300 && t <= 309) ||
        (t >= 320 && t <= 329) || (t >= 390 && t <= 399) || (t >= 410 && t <= 419) ||
        (t >= 430 && t <= 439) || (t >= 470 && t <= 479) || t == 999 ||
        (t >= 1000 && t <= 1009 && t != 1004))
        return kdsString;
    if ((t >= 310 && t <= 319) || t == 1004)
        return kdsBinary;
    if ((t >= 10 && t <= 37) || (t >= 110 && t <= 139) || (t >= 210 && t <= 239) ||
        (t >= 1010 && t <= 1013))
        return kdsPoint;
    // 38 and 39 are an entity's elevation and thickness.
    if ((t >= 38 && t <= 59) || (t >= 140 && t <= 149) || (t >= 460 && t <= 469) ||
        (t >= 1040 && t <= 1042))
        return kdsReal;
    if ((t >= 60 && t <= 79) || (t >= 170 && t <= 179) || (t >= 270 && t <= 299) ||
        (t >= 370 && t <= 389) || (t >= 400 && t <= 409) || (t >= 1060 && t <= 1070))
        return kdsShort;
    if ((t >= 90 && t <= 99) || (t >= 420 && t <= 429) || (t >= 440 && t <= 459) || t == 1071)
        return kdsLong;
    return kdsNoValue;
}

resbuf* kds_newrb(int type) {
    auto* rb = static_cast<resbuf*>(std::calloc(1, sizeof(resbuf)));
    if (!rb)
        return nullptr;
    rb->restype = static_cast<int16_t>(type);
    return rb;
}

int kds_relrb(resbuf* rb) {
    while (rb) {
        resbuf* next = rb->rbnext;
        KdsValueKind k = kds_valueKind(rb->restype);
        if (k == kdsString)
            std::free(rb->resval.rstring);
        else if (k == kdsBinary)
            std::free(rb->resval.rbinary.buf);
        std::free(rb);
        rb = next;
    }
    return KV_NORM;
}

static char* dupString(const char* s) {
    if (!s)
        s = "";
    size_t n = std::strlen(s) + 1;
    auto* d = static_cast<char*>(std::malloc(n));
    if (d)
        std::memcpy(d, s, n);
    return d;
}

resbuf* kds_buildlist(int type, ...) {
    va_list ap;
    va_start(ap, type);
    resbuf* list = korvsim::detail::buildList(type, ap);
    va_end(ap);
    return list;
}

resbuf* korvsim::detail::buildList(int type, va_list ap) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (int t = type; t != 0; t = va_arg(ap, int)) {
        // Type codes that carry nothing and codes that carry a value share the loop; an unknown
        // code ends the list with a failure, since its value cannot be taken off the arguments.
        bool known = t >= 5000 || kds_valueKind(t) != kdsNoValue || t == -3;
        if (!known) {
            kds_relrb(head);
            return nullptr;
        }
        resbuf* rb = kds_newrb(t);
        switch (kds_valueKind(t)) {
        case kdsReal:
            rb->resval.rreal = va_arg(ap, double);
            break;
        case kdsPoint: {
            const double* p = va_arg(ap, const double*);
            for (int i = 0; i < 3; ++i)
                rb->resval.rpoint[i] = p ? p[i] : 0.0;
            break;
        }
        case kdsShort:
            rb->resval.rint = static_cast<int16_t>(va_arg(ap, int));
            break;
        case kdsLong:
            rb->resval.rlong = va_arg(ap, int32_t);
            break;
        case kdsString:
            rb->resval.rstring = dupString(va_arg(ap, const char*));
            break;
        case kdsName: {
            const long* n = va_arg(ap, const long*);
            rb->resval.rlname[0] = n ? n[0] : 0;
            rb->resval.rlname[1] = n ? n[1] : 0;
            break;
        }
        case kdsBinary:
        case kdsNoValue:
            break;
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    return head;
}

namespace korvsim::detail {

resbuf* copyChain(const resbuf* rb) {
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (; rb; rb = rb->rbnext) {
        resbuf* c = kds_newrb(rb->restype);
        c->resval = rb->resval;
        KdsValueKind k = kds_valueKind(rb->restype);
        if (k == kdsString) {
            c->resval.rstring = rb->resval.rstring ? dupString(rb->resval.rstring) : nullptr;
        } else if (k == kdsBinary) {
            c->resval.rbinary.buf = nullptr;
            if (rb->resval.rbinary.buf && rb->resval.rbinary.clen > 0) {
                c->resval.rbinary.buf = static_cast<char*>(std::malloc(rb->resval.rbinary.clen));
                std::memcpy(c->resval.rbinary.buf, rb->resval.rbinary.buf,
                            rb->resval.rbinary.clen);
            }
        }
        *tail = c;
        tail = &c->rbnext;
    }
    return head;
}

} // namespace korvsim::detail

const char* kds_typeName(int type) {
    switch (type) {
    case KV_T_NONE:
        return "none";
    case KV_T_REAL:
        return "real";
    case KV_T_POINT:
        return "2d-point";
    case KV_T_SHORT:
        return "short";
    case KV_T_ANGLE:
        return "angle";
    case KV_T_STR:
        return "string";
    case KV_T_ENAME:
        return "entity-name";
    case KV_T_PICKS:
        return "selection-set";
    case KV_T_ORIENT:
        return "orientation";
    case KV_T_3DPOINT:
        return "3d-point";
    case KV_T_LONG:
        return "long";
    case KV_T_VOID:
        return "void";
    case KV_T_LB:
        return "list-begin";
    case KV_T_LE:
        return "list-end";
    case KV_T_DOTE:
        return "dotted-pair";
    case KV_T_NIL:
        return "nil";
    case KV_T_DXF0:
        return "dxf0";
    case KV_T_T:
        return "T";
    default:
        return "group";
    }
}
