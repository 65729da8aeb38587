/*
 * Turns the words of one make line into an entity, a block or a layer of the current drawing.
 * makeFromLine takes the kind, lets readOptions sort the other words into plain arguments and an
 * Options value, and refuses unknown kinds, options the kind does not take, malformed block names
 * and missing layers before anything is made. The branch for the kind then checks its own
 * arguments and calls into korvsim or the solids code. Entities end in finish, which sets layer
 * and colour and writes the report; blocks and layers report by name. A refusal gives false with
 * its reason in why.
 */
#include "drawing.h"

#include "korvsim.h"
#include "solids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

// Kinds, option words and layout names are compared after this, so their case in a line does not
// matter. It works on a copy, and the caller keeps the text as typed.
std::string upper(std::string s) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast through unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

using korvsim::readNumber;

// "x,y" or "x,y,z".
bool readPoint(const std::string& text, KvGePoint3d* out) {
    double v[3];
    // The korvsim:: is needed, since the unqualified name finds this function instead. On failure
    // out keeps its old value.
    if (!korvsim::readPoint(text, v))
        return false;
    out->set(v[0], v[1], v[2]);
    return true;
}

// A name the host takes for a block or layer.
bool validName(const std::string& name) {
    // The limit is 255 bytes, so a name of 256 is refused. The last search passes its length
    // because the list starts with a NUL, which would otherwise end it at once and leave nothing
    // to look for.
    return !name.empty() && name.size() <= 255 &&
           name.find_first_of("<>/\\\":;?*|,=`") == std::string::npos &&
           name.find_first_of(std::string("\0\t\n\r", 4)) == std::string::npos;
}

// Both names begin with '*', which validName refuses, so in= needs this separate test to accept
// them.
bool layoutName(const std::string& name) {
    return upper(name) == "*MODEL_SPACE" || upper(name) == "*PAPER_SPACE";
}

// A polyline vertex "x,y" with an optional bulge "/b".
bool readVertex(const std::string& text, KvGePoint3d* pt, double* bulge) {
    // For "10,0/0.5" the slash is at 4, which gives the bulge 0.5 and the point text "10,0".
    // Without a slash substr(0, npos) is the whole word and the bulge stays 0.
    size_t slash = text.find('/');
    *bulge = 0.0;
    if (slash != std::string::npos && !readNumber(text.substr(slash + 1), bulge))
        return false;
    return readPoint(text.substr(0, slash), pt);
}

// What readOptions collects from one line. A field keeps its default when its option is not given.
struct Options {
    std::vector<std::string> given; // the option words, upper case, without values
    std::string layer;
    // 256 doubles as "not given": finish leaves the colour alone for it, so color=256 has the same
    // effect as no option.
    int color = 256;
    std::string block = "*MODEL_SPACE";
    // Upper case; empty stands for a simple polyline.
    std::string type;
    double scale = 1.0;
    // In radians, though typed in degrees: rotation=90 is stored as about 1.5708.
    double rotation = 0.0;
    int degree = 3;
    bool closed = false;
    bool locked = false, frozen = false, off = false;
};

// Splits the words into the plain ones and the options.
bool readOptions(std::istringstream& in, std::vector<std::string>* plain, Options* o,
                 std::string* why) {
    // The stream splits at white space, so neither a name nor an option value can hold a blank.
    for (std::string w; in >> w;) {
        size_t eq = w.find('=');
        // Without '=' the whole word becomes the key. Only the first '=' splits; later ones stay
        // in the value.
        std::string key = upper(w.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : w.substr(eq + 1);
        double num = 0;
        // A word with '=' is an option whatever its key, so "a=b" cannot be a block name and ends
        // at the bad option message. The four flags take no value: "closed=1" ends there too.
        bool option = eq != std::string::npos || key == "CLOSED" || key == "LOCKED" ||
                      key == "FROZEN" || key == "OFF";
        if (option) {
            // Keys are compared in upper case, so "color=1 Color=2" is a repeat as well.
            if (std::find(o->given.begin(), o->given.end(), key) != o->given.end()) {
                *why = "option " + key + " given twice";
                return false;
            }
            o->given.push_back(key);
        }
        // The plain words are passed on as typed, because they may be names of blocks or layers.
        if (eq == std::string::npos) {
            if (key == "CLOSED")
                o->closed = true;
            else if (key == "LOCKED")
                o->locked = true;
            else if (key == "FROZEN")
                o->frozen = true;
            else if (key == "OFF")
                o->off = true;
            else
                plain->push_back(w);
        } else if (key == "LAYER" && !value.empty()) {
            o->layer = value;
        } else if (key == "IN" && !value.empty()) {
            o->block = value;
        } else if (key == "TYPE" && !value.empty()) {
            o->type = upper(value);
        } else if (key == "COLOR" && readNumber(value, &num) && num >= 0 && num <= 256 &&
                   num == std::floor(num)) {
            // The cast loses nothing: 1.5 fails the floor test and 300 the range, and both fall
            // through to the bad option message.
            o->color = static_cast<int>(num);
        } else if (key == "SCALE" && readNumber(value, &num) && num != 0) {
            // Zero is kept out, but negative factors pass.
            o->scale = num;
        } else if (key == "ROTATION" && readNumber(value, &num)) {
            o->rotation = num * M_PI / 180.0;
        } else if (key == "DEGREE" && readNumber(value, &num) && num >= 1 && num <= 10 &&
                   num == std::floor(num)) {
            o->degree = static_cast<int>(num);
        } else {
            *why = "bad option " + w;
            return false;
        }
    }
    return true;
}

// The options each kind takes besides those of every entity (layer=, color=, in=).
bool takesOption(const std::string& kind, const std::string& option) {
    // Both arguments must be in upper case. A kind without a row, such as LINE, takes just the
    // common options. A new option needs its word here as well as in readOptions, or makeFromLine
    // turns it down.
    static const struct {
        const char* kind;
        std::vector<std::string> options;
    } table[] = {
        {"PLINE", {"CLOSED", "TYPE"}},
        {"LWPLINE", {"CLOSED"}},
        {"3DPOLY", {"CLOSED", "TYPE"}},
        {"SPLINE", {"CLOSED", "DEGREE"}},
        {"INSERT", {"SCALE", "ROTATION"}},
        {"LAYER", {"LOCKED", "FROZEN", "OFF"}},
        {"BLOCK", {}},
    };
    // LAYER and BLOCK make no entity, so layer=, color= and in= have nothing to act on and are
    // refused for them.
    bool entity = kind != "LAYER" && kind != "BLOCK";
    if (entity && (option == "LAYER" || option == "COLOR" || option == "IN"))
        return true;
    for (const auto& row : table)
        if (kind == row.kind)
            return std::find(row.options.begin(), row.options.end(), option) != row.options.end();
    return false;
}

// Gives a null id both when the table cannot be opened and when it has no such name; callers do
// not tell the two apart.
KvDbObjectId blockNamed(const std::string& name) {
    KvDbBlockTable* table = nullptr;
    KvDbObjectId id;
    if (kvdbCurDwg()->getBlockTable(table, KvDb::kForRead) != Korv::eOk)
        return id;
    // The reset makes a failed look-up give null whatever getAt left in id.
    if (table->getAt(name.c_str(), id) != Korv::eOk)
        id = KvDbObjectId();
    table->close();
    return id;
}

// The blocks that references in the block insert.
std::vector<KvDbObjectId> insertedBlocks(KvDbObjectId block) {
    // A block that cannot be opened or walked counts as holding nothing. One inserted twice is
    // listed twice, which reaches sorts out.
    std::vector<KvDbObjectId> out;
    KvDbBlockTableRecord* rec = nullptr;
    if (kvdbOpenObject(rec, block, KvDb::kForRead) != Korv::eOk)
        return out;
    KvDbBlockTableRecordIterator* it = nullptr;
    Korv::ErrorStatus es = rec->newIterator(it);
    // The record is closed before the walk; the iterator is used on without it and is deleted by
    // this function at the end.
    rec->close();
    if (es != Korv::eOk)
        return out;
    for (; !it->done(); it->step()) {
        KvDbObjectId id;
        KvDbEntity* ent = nullptr;
        if (it->getEntityId(id) != Korv::eOk ||
            kvdbOpenObject(ent, id, KvDb::kForRead) != Korv::eOk)
            continue;
        // The cast gives null for other kinds of entity. The entity is closed in both cases before
        // the next step.
        if (auto* ref = KvDbBlockReference::cast(ent))
            out.push_back(ref->blockTableRecord());
        ent->close();
    }
    delete it;
    return out;
}

// True when the block is target or holds a reference that leads to it.
bool reaches(KvDbObjectId block, KvDbObjectId target) {
    // A depth-first walk with its own stack. With B inserted in A and C in B, asking whether A
    // reaches C takes A, pushes B, takes B, pushes C and then meets the target. The start is
    // compared first, so a block reaches itself.
    std::vector<KvDbObjectId> todo{block};
    std::vector<KvDbObjectId> seen;
    while (!todo.empty()) {
        KvDbObjectId b = todo.back();
        todo.pop_back();
        if (b == target)
            return true;
        // Several blocks may insert the same one. Skipping those already walked saves the repeat
        // and keeps the loop finite even if the drawing already holds a cycle.
        if (std::find(seen.begin(), seen.end(), b) != seen.end())
            continue;
        seen.push_back(b);
        for (KvDbObjectId inner : insertedBlocks(b))
            todo.push_back(inner);
    }
    return false;
}

// A layer table that cannot be opened counts as "no such layer", so the make line is refused.
bool layerExists(const std::string& name) {
    KvDbLayerTable* table = nullptr;
    if (kvdbCurDwg()->getLayerTable(table, KvDb::kForRead) != Korv::eOk)
        return false;
    bool found = table->has(name.c_str());
    table->close();
    return found;
}

// Layer and colour go on after the entity is made (the layer was checked before).
bool finish(KvDbObjectId id, const Options& o, std::string* report, std::string* why) {
    // A null id means that nothing was made. An ellipse of ratio 1.5 ends here, since its branch
    // does not check the ratio.
    if (id.isNull()) {
        *why = "the drawing refused the entity";
        return false;
    }
    // The entity is opened for writing just when there is something to set.
    if (!o.layer.empty() || o.color != 256) {
        KvDbEntity* ent = nullptr;
        if (kvdbOpenObject(ent, id, KvDb::kForWrite) != Korv::eOk) {
            *why = "cannot open the new entity";
            return false;
        }
        if (!o.layer.empty())
            ent->setLayer(o.layer.c_str());
        if (o.color != 256)
            ent->setColorIndex(static_cast<uint16_t>(o.color));
        ent->close();
    }
    *report =
        "Made " + std::string(id.objectClass()->dxfName()) + " " + korvsim::handleText(id) + ".";
    return true;
}

} // namespace

bool makeFromLine(const std::string& words, std::string* report, std::string* why) {
    std::istringstream in(words);
    std::string kind;
    in >> kind;
    kind = upper(kind);
    std::vector<std::string> args;
    Options o;
    if (kind.empty()) {
        *why = "make needs what to make: line, point, circle, arc, ellipse, ray, xline, pline, "
               "lwpline, 3dpoly, spline, block, insert, layer, solid, body, region, box, cylinder, "
               "cone, sphere, torus, subtract, union, intersect";
        return false;
    }
    // This runs before the kind is looked up, so a bad option is reported ahead of an unknown
    // kind.
    if (!readOptions(in, &args, &o, why))
        return false;
    // A new kind needs an entry here besides its branch below, or its lines are refused before the
    // branch is reached.
    static const char* kKinds[] = {"LINE",   "POINT", "CIRCLE",   "ARC",      "ELLIPSE",
                                   "RAY",    "XLINE", "PLINE",    "LWPLINE",  "3DPOLY",
                                   "SPLINE", "SOLID", "BODY",     "REGION",   "BLOCK",
                                   "INSERT", "LAYER", "BOX",      "CYLINDER", "CONE",
                                   "SPHERE", "TORUS", "SUBTRACT", "UNION",    "INTERSECT"};
    if (std::find_if(std::begin(kKinds), std::end(kKinds),
                     [&](const char* k) { return kind == k; }) == std::end(kKinds)) {
        *why = "cannot make \"" + kind + "\"";
        return false;
    }
    for (const auto& g : o.given) {
        if (!takesOption(kind, g)) {
            *why = kind + " takes no option " + g;
            return false;
        }
    }
    // This checks the form of the in= name, not that the block exists. The default *MODEL_SPACE
    // passes through layoutName.
    if (!layoutName(o.block) && !validName(o.block)) {
        *why = "bad block name " + o.block;
        return false;
    }
    // Checked now because finish sets the layer when the entity is already in the drawing, too
    // late to refuse the line without a trace.
    if (!o.layer.empty() && kind != "LAYER" && kind != "BLOCK" && !layerExists(o.layer)) {
        *why = "no layer " + o.layer;
        return false;
    }
    // usage and refuse set the reason and give false, so a branch can refuse with a single return.
    auto usage = [&](const char* form) {
        *why = std::string("usage: make ") + form;
        return false;
    };
    auto refuse = [&](const char* reason) {
        *why = reason;
        return false;
    };
    // Points into o.block, so o must not change while a branch uses it.
    const char* block = o.block.c_str();
    KvGePoint3d a, b;
    double r = 0, s = 0, e = 0;
    if (kind == "LINE") {
        if (args.size() != 2 || !readPoint(args[0], &a) || !readPoint(args[1], &b))
            return usage("line x,y[,z] x,y[,z]");
        return finish(korvsim::makeLine(a, b, block), o, report, why);
    }
    if (kind == "POINT") {
        if (args.size() != 1 || !readPoint(args[0], &a))
            return usage("point x,y[,z]");
        return finish(korvsim::makePoint(a, block), o, report, why);
    }
    if (kind == "CIRCLE") {
        if (args.size() != 2 || !readPoint(args[0], &a) || !readNumber(args[1], &r) || r <= 0)
            return usage("circle x,y[,z] radius");
        return finish(korvsim::makeCircle(a, r, KvGeVector3d::kZAxis, block), o, report, why);
    }
    if (kind == "ARC") {
        if (args.size() != 4 || !readPoint(args[0], &a) || !readNumber(args[1], &r) || r <= 0 ||
            !readNumber(args[2], &s) || !readNumber(args[3], &e))
            return usage("arc x,y[,z] radius start-degrees end-degrees");
        // The line gives degrees and makeArc gets radians: an end of 90 becomes about 1.5708.
        return finish(
            korvsim::makeArc(a, r, s * M_PI / 180.0, e * M_PI / 180.0, KvGeVector3d::kZAxis, block),
            o, report, why);
    }
    if (kind == "ELLIPSE") {
        // The second point is the major axis as a vector from the centre, not a place in the
        // drawing: with centre 5,5 and axis 2,0 the axis ends at 7,5.
        if (args.size() != 3 || !readPoint(args[0], &a) || !readPoint(args[1], &b) ||
            !readNumber(args[2], &r))
            return usage("ellipse x,y[,z] major-axis-x,y[,z] ratio");
        return finish(korvsim::makeEllipse(a, KvGeVector3d::kZAxis, b.asVector(), r, block), o,
                      report, why);
    }
    if (kind == "RAY" || kind == "XLINE") {
        if (args.size() != 2 || !readPoint(args[0], &a) || !readPoint(args[1], &b))
            return usage(kind == "RAY" ? "ray x,y[,z] dx,dy[,dz]" : "xline x,y[,z] dx,dy[,dz]");
        // The second argument is a direction, not a point to pass through, so 0,0 gives the line
        // nowhere to go.
        if (b.asVector().isZeroLength())
            return refuse("the direction has no length");
        KvDbObjectId id = kind == "RAY" ? korvsim::makeRay(a, b.asVector(), block)
                                        : korvsim::makeXline(a, b.asVector(), block);
        return finish(id, o, report, why);
    }
    if (kind == "PLINE" || kind == "LWPLINE") {
        std::vector<KvGePoint3d> pts;
        std::vector<double> bulges;
        for (const auto& w : args) {
            double bulge;
            if (!readVertex(w, &a, &bulge))
                return usage(kind == "PLINE"
                                 ? "pline x,y[/bulge] x,y[/bulge]... [closed] [type=fit|quad|cubic]"
                                 : "lwpline x,y[/bulge] x,y[/bulge]... [closed]");
            // Both lists grow together, so entry i of each belongs to vertex i.
            pts.push_back(a);
            bulges.push_back(bulge);
        }
        if (pts.size() < 2)
            return refuse("a polyline needs at least two vertices");
        if (kind == "LWPLINE") {
            // A lightweight polyline takes 2-D points: a z in a vertex is read but dropped, and
            // the elevation passed is 0.
            std::vector<KvGePoint2d> flat;
            for (const auto& p : pts)
                flat.emplace_back(p.x, p.y);
            return finish(
                korvsim::makeLwPolyline(flat, bulges, o.closed, 0.0, KvGeVector3d::kZAxis, block),
                o, report, why);
        }
        KvDb::Poly2dType type = KvDb::k2dSimplePoly;
        if (o.type == "FIT")
            type = KvDb::k2dFitCurvePoly;
        else if (o.type == "QUAD")
            type = KvDb::k2dQuadSplinePoly;
        else if (o.type == "CUBIC")
            type = KvDb::k2dCubicSplinePoly;
        else if (!o.type.empty())
            return refuse("2-D polyline types are fit, quad and cubic");
        return finish(
            korvsim::make2dPolyline(pts, bulges, o.closed, type, 0.0, KvGeVector3d::kZAxis, block),
            o, report, why);
    }
    if (kind == "3DPOLY" || kind == "SPLINE") {
        std::vector<KvGePoint3d> pts;
        for (const auto& w : args) {
            if (!readPoint(w, &a))
                return usage(kind == "3DPOLY" ? "3dpoly x,y,z x,y,z... [closed] [type=quad|cubic]"
                                              : "spline x,y,z x,y,z... [closed] [degree=n]");
            pts.push_back(a);
        }
        if (kind == "SPLINE") {
            // Degree 3 needs at least 4 points. As the degree is never below 1, this also proves
            // that pts is not empty, which the use of pts[0] next relies on.
            if (static_cast<int>(pts.size()) <= o.degree)
                return refuse("a spline needs more control points than its degree");
            if (std::all_of(pts.begin(), pts.end(),
                            [&](const KvGePoint3d& p) { return p.isEqualTo(pts[0]); }))
                return refuse("the control points of a spline must not all be the same");
            return finish(korvsim::makeSpline(o.degree, pts, o.closed, block), o, report, why);
        }
        if (pts.size() < 2)
            return refuse("a polyline needs at least two vertices");
        KvDb::Poly3dType type = KvDb::k3dSimplePoly;
        if (o.type == "QUAD")
            type = KvDb::k3dQuadSplinePoly;
        else if (o.type == "CUBIC")
            type = KvDb::k3dCubicSplinePoly;
        else if (!o.type.empty())
            return refuse("3-D polyline types are quad and cubic");
        return finish(korvsim::make3dPolyline(pts, o.closed, type, block), o, report, why);
    }
    // Asked before the plain SOLID, BODY and REGION branch, so a line that isSolidLine claims
    // never meets the "no arguments" rule there. finish runs only when makeSolid succeeds.
    if (isSolidLine(kind, args)) {
        KvDbObjectId id;
        return makeSolid(kind, args, block, &id, why) && finish(id, o, report, why);
    }
    if (kind == "SOLID" || kind == "BODY" || kind == "REGION") {
        if (!args.empty())
            return usage("solid|body|region");
        KvDbObjectId id = kind == "SOLID"  ? korvsim::make3dSolid(block)
                          : kind == "BODY" ? korvsim::makeBody(block)
                                           : korvsim::makeRegion(block);
        return finish(id, o, report, why);
    }
    if (kind == "INSERT") {
        if (args.size() != 2 || !readPoint(args[1], &a))
            return usage("insert block-name x,y[,z] [scale=s] [rotation=degrees]");
        KvDbObjectId inserted = blockNamed(args[0]);
        KvDbObjectId into = blockNamed(o.block);
        // This must come before the reference is made, or the cycle would already be in the
        // drawing. If either id is null the test is skipped; an unknown block to insert is then
        // refused below through the null id.
        if (!inserted.isNull() && !into.isNull() && reaches(inserted, into)) {
            *why = inserted == into
                       ? "block " + args[0] + " cannot insert itself"
                       : "inserting " + args[0] + " into " + o.block + " closes a cycle of blocks";
            return false;
        }
        KvDbObjectId id = korvsim::makeBlockReference(args[0].c_str(), a, KvGeScale3d(o.scale),
                                                      o.rotation, KvGeVector3d::kZAxis, block);
        if (id.isNull()) {
            *why = "no block " + args[0];
            return false;
        }
        return finish(id, o, report, why);
    }
    // Blocks and layers are not entities: they bypass finish and report their name instead of a
    // handle.
    if (kind == "BLOCK") {
        // With the name alone, a keeps its default value and serves as the base point.
        if (args.empty() || args.size() > 2 || (args.size() == 2 && !readPoint(args[1], &a)))
            return usage("block name [x,y[,z]]");
        if (!validName(args[0])) {
            *why = "bad block name " + args[0];
            return false;
        }
        if (!blockNamed(args[0]).isNull()) {
            *why = "block " + args[0] + " exists";
            return false;
        }
        if (korvsim::makeBlock(args[0].c_str(), a).isNull()) {
            *why = "cannot make block " + args[0];
            return false;
        }
        *report = "Made block " + args[0] + ".";
        return true;
    }
    if (kind == "LAYER") {
        if (args.size() != 1)
            return usage("layer name [locked] [frozen] [off]");
        if (!validName(args[0])) {
            *why = "bad layer name " + args[0];
            return false;
        }
        // Compared in upper case on both sides, so typing the current layer's name in another case
        // does not get round the rule.
        if (o.frozen && upper(args[0]) == upper(korvsim::sysVarStr("CLAYER"))) {
            *why = "cannot freeze the current layer " + args[0];
            return false;
        }
        if (korvsim::makeLayer(args[0].c_str(), o.locked, o.frozen, o.off).isNull()) {
            *why = "cannot make layer " + args[0];
            return false;
        }
        *report = "Made layer " + args[0] + ".";
        return true;
    }
    *why = "cannot make \"" + kind + "\"";
    return false;
}
