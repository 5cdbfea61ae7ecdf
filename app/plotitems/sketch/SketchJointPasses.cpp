/*
 * Draws the joint sets of the description as discs, rectangles and polygons, choosing a helper by
 * the concrete type of each set. Statistical sets are generated here from random draws, while the
 * other kinds bring their own geometry. With the Connected DFN setting on, Fracman fractures are
 * limited to those found on springs of the built lattice. The helpers read the description and
 * write to the context's shapes and elements.
 */
#include "plotitems/sketch/SketchJointPasses.h"

#include "plotitems/sketch/SketchContext.h"

#include "core/IGlobal.h"
#include "core/IJointProp.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include "gorsk/Orientation3.h"
#include "gorsk/Random.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {

using namespace morvellattice;

constexpr double degree = 0.017453292519943295;

double draw(const Distribution& d, RandomStream& stream) { return d.ranValue(d.val(), stream); }

double largestSize(const ModelData& m) { return std::max({m.length, m.height, m.width}); }

void drawStatistical(SketchContext& c, const JointSetStat& set, int index) {
    const int e = c.element(QStringLiteral("Joints"));
    double dd = set.dipDirection.val() * degree;
    if (!c.isOn(e)) return;
    // The stream is rebuilt from model seed and set position at each generation, so redrawing
    // repeats the same joints. Draws are consumed in sequence: adding, dropping or reordering one
    // shifts the values of those after it.
    RandomStream stream(SketchJointPasses::seedOf(c.model.seedValue, index));
    if (set.number != 0) {
        DVect3 p = set.referencePoint;
        if (set.usesGlobalCoordinate) {
            p = p - c.frame.reference();
            if (c.frame.turns()) {
                dd -= c.frame.azimuth();
                p = c.frame.turned(p);
            }
        }
        const double dip = set.dipAngle.val() * degree;
        const DVect3 m = Orientation3::getNormFromDipDD(dip, dd);
        // Starts half the set behind the reference point so the row is roughly centred on it. Five
        // joints at a constant spacing of 1 run from -2 to +2 along the normal; four run from -2
        // to +1.
        DVect3 q = p - m * (draw(set.spacing, stream) * std::floor(set.number / 2.0));
        if (set.singleJoints.empty()) {
            for (int32_t i = 0; i < set.number; ++i) {
                if (set.jointShape == 1) {
                    c.shapes.addRectangle(e, q, dip, dd, set.width, set.length);
                } else if (set.jointShape == 0) {
                    double r = draw(set.radius, stream);
                    // A drawn radius of 0 stands for a joint through the whole model and becomes
                    // the largest dimension, 100 in a 100 x 50 x 40 block.
                    if (r == 0) r = largestSize(c.model);
                    c.shapes.addDisc(e, q, m, r, 16);
                }
                q += m * draw(set.spacing, stream);
            }
        }
    }
    for (const JointSetStat& single : set.singleJoints) {
        const DVect3 centre = c.frame.turned(single.referencePoint - c.frame.reference());
        const DVect3 n =
            Orientation3::getNormFromDipDD(single.dipAngle.val() * degree, single.dipDirection.val() * degree);
        double r = draw(single.radius, stream);
        if (r == 0) r = largestSize(c.model);
        c.shapes.addDisc(e, centre, n, r, 16);
    }
}

void drawFracture(SketchContext& c, int element, const JointFracture& f) {
    QVector<DVect3> corners;
    corners.reserve(f.vertexes.size());
    for (const DVect3& v : f.vertexes)
        corners << c.frame.point(v);
    c.shapes.addPolygon(element, corners);
}

// False when the connected fractures cannot be found (no built model).
bool drawFracman(SketchContext& c, const JointSetFracman& set) {
    const int e = c.element(QStringLiteral("Fracman DFN"));
    if (!c.isOn(e)) return true;
    if (!c.connectedOnly) {
        for (const JointFracture& f : set.fractures)
            drawFracture(c, e, f);
        return true;
    }
    Kernel* kernel = Kernel::me_;
    // the entity interfaces are read-only here; getLattice is not const
    auto* global = kernel ? const_cast<IGlobal*>(kernel->getGlobal()) : nullptr;
    if (!global || !global->isModelReady()) return false;
    const ILattice* lattice = global->getLattice();
    if (!lattice) return false;
    // the first fracture of each id
    std::unordered_map<int64_t, int> byId;
    for (int i = 0; i < set.fractures.size(); ++i)
        byId.emplace(int64_t(set.fractures[i].id), i);
    // No fractures means nothing to match, which counts as success, so the sets after this one are
    // still drawn.
    if (byId.empty()) return true;
    std::unordered_set<int64_t> drawn;
    const int64_t springs = lattice->springCount();
    for (int64_t i = 0; i < springs; ++i) {
        // Readiness is tested again at each spring, so the scan ends once the model stops being
        // ready; fractures drawn up to then stay.
        if (!global->isModelReady()) return true;
        const ISpring* s = lattice->spring(i);
        if (!s || !s->hasJointProp() || !lattice->hasActiveFluidJoint(s)) continue;
        const IJointProp* joint = s->jointProp();
        if (!joint) continue;
        const int64_t id = joint->jointId();
        // Many springs can lie on one joint, and its fracture should be drawn once. With springs
        // on joints 7, 7 and 9 and a set holding just 7, the first draws, the second stops here
        // and the third fails the lookup.
        if (drawn.count(id)) continue;
        const auto found = byId.find(id);
        if (found == byId.end()) continue;
        drawFracture(c, e, set.fractures[found->second]);
        drawn.insert(id);
    }
    return true;
}

void drawDfn(SketchContext& c, const JointSetDFN& set) {
    const int e = c.element(QStringLiteral("DFN"));
    if (!c.isOn(e)) return;
    // All triangles of the set share this corner, so it is converted once, ahead of the loop.
    const DVect3 apex = c.frame.point(set.referencePoint);
    for (const JointTriangle& t : set.triangles)
        c.shapes.addPolygon(e, {apex, c.frame.point(t.point1), c.frame.point(t.point2)});
}

void drawDxf(SketchContext& c, const JointSetDXF& set) {
    // The label is part of the element name, so sets with different labels get their own colour
    // and switch, and sets with equal labels share one.
    const int e = c.element(QStringLiteral("DXF DFN - ") + set.label);
    if (!c.isOn(e)) return;
    const auto at = [&](const DVect3& p) { return set.usesGlobalCoordinate ? c.frame.point(p) : p; };
    for (const auto& f : set.surface.faces)
        c.shapes.addPolygon(e, {at(f.t1), at(f.t2), at(f.t3)});
}

void drawRect(SketchContext& c, const JointSetRect& set) {
    const int e = c.element(QStringLiteral("Rectangular DFN"));
    if (!c.isOn(e)) return;
    for (const JointFracture& f : set.fractures)
        c.shapes.addPolygon(e, f.vertexes);
}

} // namespace

uint64_t SketchJointPasses::seedOf(int modelSeed, int index) {
    // splitmix64 of the two, so neighbouring sets draw unrelated sequences
    uint64_t z = (uint64_t(uint32_t(modelSeed)) << 32 | uint32_t(index)) + 0x9E3779B97F4A7C15ull;
    // The seed fills the upper 32 bits and the index the lower, so seed 1 with index 2 enters as
    // 0x100000002 before the constant is added. Each mixing step is invertible, so two different
    // pairs cannot end up with the same result.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void SketchJointPasses::drawJointSets(SketchContext& c) {
    const auto& sets = c.model.jointSets;
    for (size_t i = 0; i < sets.size(); ++i) {
        const JointSet* set = sets[i];
        // The first matching cast wins. A null entry or a type not listed matches none of them and
        // is skipped.
        if (const auto* stat = dynamic_cast<const JointSetStat*>(set)) {
            drawStatistical(c, *stat, int(i));
        } else if (const auto* fracman = dynamic_cast<const JointSetFracman*>(set)) {
            if (!drawFracman(c, *fracman)) return;
        } else if (const auto* dfn = dynamic_cast<const JointSetDFN*>(set)) {
            drawDfn(c, *dfn);
        } else if (const auto* dxf = dynamic_cast<const JointSetDXF*>(set)) {
            drawDxf(c, *dxf);
        } else if (const auto* rect = dynamic_cast<const JointSetRect*>(set)) {
            drawRect(c, *rect);
        }
    }
}
