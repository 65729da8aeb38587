#include "solids.h"

#include "korvsim.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

bool readNumber(const std::string& text, double* out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (*end || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool readPositive(const std::string& text, double* out) {
    return readNumber(text, out) && *out > 0;
}

// "x,y" or "x,y,z".
bool readPoint(const std::string& text, KvGePoint3d* out) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ','))
        parts.push_back(part);
    if (text.empty() || text.back() == ',' || parts.size() < 2 || parts.size() > 3)
        return false;
    double v[3] = {0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i)
        if (!readNumber(parts[i], &v[i]))
            return false;
    out->set(v[0], v[1], v[2]);
    return true;
}

bool usage(std::string* why, const char* form) {
    *why = std::string("usage: make ") + form;
    return false;
}

bool made(KvDbObjectId id, KvDbObjectId* out, std::string* why) {
    if (id.isNull()) {
        *why = "the modeller refused the solid";
        return false;
    }
    *out = id;
    return true;
}

} // namespace

bool isSolidLine(const std::string& kind, const std::vector<std::string>& args) {
    return kind == "BOX" || kind == "CYLINDER" || kind == "CONE" || kind == "SPHERE" ||
           kind == "TORUS" || kind == "SUBTRACT" || kind == "UNION" || kind == "INTERSECT" ||
           (kind == "REGION" && !args.empty());
}

bool makeSolid(const std::string& kind, const std::vector<std::string>& args, const char* block,
               KvDbObjectId* out, std::string* why) {
    KvGePoint3d p, q;
    double r = 0, r2 = 0, h = 0;
    if (kind == "BOX") {
        if (args.size() != 2 || !readPoint(args[0], &p) || !readPoint(args[1], &q))
            return usage(why, "box corner-x,y,z dx,dy,dz");
        return made(korvsim::makeBox(p, q.x, q.y, q.z, block), out, why);
    }
    if (kind == "CYLINDER") {
        if (args.size() != 3 || !readPoint(args[0], &p) || !readPositive(args[1], &r) ||
            !readPositive(args[2], &h))
            return usage(why, "cylinder base-x,y,z radius height");
        return made(korvsim::makeCylinder(p, r, h, KvGeVector3d::kZAxis, block), out, why);
    }
    if (kind == "CONE") {
        if (args.size() != 4 || !readPoint(args[0], &p) || !readNumber(args[1], &r) ||
            !readNumber(args[2], &r2) || !readPositive(args[3], &h))
            return usage(why, "cone base-x,y,z base-radius top-radius height");
        return made(korvsim::makeCone(p, r, r2, h, KvGeVector3d::kZAxis, block), out, why);
    }
    if (kind == "SPHERE") {
        if (args.size() != 2 || !readPoint(args[0], &p) || !readPositive(args[1], &r))
            return usage(why, "sphere center-x,y,z radius");
        return made(korvsim::makeSphere(p, r, block), out, why);
    }
    if (kind == "TORUS") {
        if (args.size() != 3 || !readPoint(args[0], &p) || !readPositive(args[1], &r) ||
            !readPositive(args[2], &r2))
            return usage(why, "torus center-x,y,z major-radius minor-radius");
        return made(korvsim::makeTorus(p, r, r2, KvGeVector3d::kZAxis, block), out, why);
    }
    if (kind == "REGION") {
        std::vector<KvGePoint3d> pts;
        for (const auto& a : args) {
            if (!readPoint(a, &p))
                return usage(why, "region x,y[,z] x,y[,z] x,y[,z]...");
            pts.push_back(p);
        }
        if (pts.size() < 3) {
            *why = "a region needs at least three points";
            return false;
        }
        return made(korvsim::makeFlatRegion(pts, block), out, why);
    }
    korvsim::Boolean op = kind == "UNION"       ? korvsim::Boolean::kUnite
                          : kind == "INTERSECT" ? korvsim::Boolean::kIntersect
                                                : korvsim::Boolean::kSubtract;
    if (args.size() != 2)
        return usage(why, "subtract|union|intersect solid solid");
    KvDbObjectId a = korvsim::findEntity(args[0]), b = korvsim::findEntity(args[1]);
    if (a.isNull() || b.isNull()) {
        *why = "no entity " + (a.isNull() ? args[0] : args[1]);
        return false;
    }
    if (!korvsim::combineSolids(a, b, op, why))
        return false;
    *out = a;
    return true;
}
