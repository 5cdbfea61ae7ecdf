// Joint sets given as explicit geometry: DFN triangles, DXF facets and
// FracMan and rectangular fracture polygons, all cut as triangles.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/SpringBucket.h"
#include "core/BlockPass.h"
#include "core/JointProp.h"
#include "core/ProcessDomain.h"
#include "generation/JointCutting.h"
#include "generation/JointPass.h"
#include "generation/JointSets.h"
#include "geometry/Util.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include "morvel/IKernelOutput.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <unordered_set>

namespace morvellattice {

namespace {
using units::degreesToRadians;
// Compared with a determinant equal to twice the facet's area times the cosine between spring and
// facet normal, so it is in square metres and also drops facets of almost no area.
constexpr double parallelDeterminant = 1e-6;
// From this many springs in a facet's cells the crossings are found on the
// worker pool.
constexpr size_t crossingSpringsOnPool = 4096;

// A point of a set (model units) in metres, in the model frame when the
// set's coordinates are global.
DVect3 modelPoint(const DVect3& p, const ModelData& model, bool global) {
    // The order matters: the point is converted to metres first, then the reference point is
    // subtracted, and only then is the result turned by the azimuth, so the rotation is about the
    // reference point. An azimuth of practically zero skips the rotation.
    DVect3 q = ModelInSI::length(model, p);
    if (!global) return q;
    q -= ModelInSI::Frame::of(model).referencePoint;
    const double r = model.azimuth * degreesToRadians;
    if (std::fabs(r) > 1e-14) Util::rotateZ(std::sin(r), std::cos(r), q, false);
    return q;
}

// unit(e1 x e2), or the raw cross product when it has no length.
DVect3 facetNormal(const DVect3& e1, const DVect3& e2) {
    // A degenerate triangle yields a zero vector instead of a division by zero. It cuts no spring,
    // since its determinant in applyFacetJoint is zero too.
    const DVect3 n = e1.cross(e2);
    const double m = n.mag();
    return m > 0.0 ? n / m : n;
}

// Progress of the facet sets: a line per item, then the percentage of
// the items before it, reported when it grew.
class ItemProgress {
public:
    ItemProgress(morvel::IKernelOutput* output, RunControl& run, bool on, int32_t total)
        : output_(output), run_(run), on_(on), total_(total) {}
    void item(const QString& title, size_t i) {
        if (on_) {
            if (output_) output_->progress(-1, title);
            if (total_ > 0) {
                // With a total of 200, items 0 and 1 both give 0 and report nothing, as last_
                // starts at 0; item 2 gives 1 and is reported. A total of zero or less leaves only
                // the titles, which also avoids dividing by zero.
                const int32_t p = int32_t(std::floor(double(i) / double(total_) * 100.0));
                if (p > last_) {
                    if (output_) output_->progress(p, QString());
                    last_ = p;
                }
            }
        }
        // Keeps the interface responsive; a cancel is seen by the callers' checks.
        run_.pollEvents();
    }

private:
    morvel::IKernelOutput* output_;
    RunControl& run_;
    bool on_;
    int32_t total_;
    int32_t last_ = 0;
};
} // namespace

// All triangles of the set share the reference point as their first corner, and each stores just
// its other two. Coordinates are always taken as global here. The strengths and stiffnesses come
// from the SI copy of the set, while the corners are converted one by one by modelPoint.
void JointCutting::applyTriangleJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                         const JointSetDFN& set, int32_t totalJoints, int32_t setNumber,
                                         bool progressOn, bool noSpringVector) const {
    const JointPass pass(target, nodes, "ILattice::applyTriangleJointSet");
    const JointSet values = ModelInSI::jointSetInSI(pass.model, set);
    ItemProgress items(target.output, target.run, progressOn, totalJoints);
    const DVect3 v1 = modelPoint(set.referencePoint, pass.model, true);
    for (size_t i = 0; i < set.triangles.size(); ++i) {
        items.item(QStringLiteral("Processing joint set %1, triangle %2...").arg(setNumber + 1).arg(i + 1), i);
        const DVect3 v2 = modelPoint(set.triangles[i].point1, pass.model, true);
        const DVect3 v3 = modelPoint(set.triangles[i].point2, pass.model, true);
        const DVect3 e1 = v2 - v1, e2 = v3 - v1;
        double friction = 0.0, tensile = 0.0, cohesion = 0.0;
        jointSetStrength(values, friction, tensile, cohesion);
        // The record gets the triangle's number counted from 1 as well as its index counted from
        // 0; the two arguments are not interchangeable.
        JointProp* joint = createJointProp(target, facetNormal(e1, e2), friction, tensile, cohesion, setNumber,
                                           int32_t(i) + 1, values, "XML", int32_t(i));
        // Drawn anew for each triangle, before it is known whether the triangle cuts any spring.
        const double aperture = values.aperture.ranValue();
        applyFacetJoint(target, cells, nodes, v1, v2, v3, e1, e2, joint, aperture, values.normalStiffness,
                        values.shearStiffness, set.impermeable, set.excludeFromSubLattice, noSpringVector);
    }
}

// Works like applyTriangleJointSet, except that each facet brings its own three corners, the set's
// flag decides whether they are global, and the joints carry the set's label as their name.
void JointCutting::applyDxfJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                    const JointSetDXF& set, int32_t totalJoints, int32_t setNumber, bool progressOn,
                                    bool noSpringVector) const {
    const JointPass pass(target, nodes, "ILattice::applyDxfJointSet");
    const JointSet values = ModelInSI::jointSetInSI(pass.model, set);
    const std::string name = set.label.toStdString();
    ItemProgress items(target.output, target.run, progressOn, totalJoints);
    const QList<StlFacet>& facets = set.surface.faces;
    for (int i = 0; i < facets.size(); ++i) {
        items.item(QStringLiteral("Processing joint set %1, triangle %2...").arg(setNumber + 1).arg(i + 1), size_t(i));
        const StlFacet& f = facets[i];
        const DVect3 v1 = modelPoint(f.t1, pass.model, set.usesGlobalCoordinate);
        const DVect3 v2 = modelPoint(f.t2, pass.model, set.usesGlobalCoordinate);
        const DVect3 v3 = modelPoint(f.t3, pass.model, set.usesGlobalCoordinate);
        const DVect3 e1 = v2 - v1, e2 = v3 - v1;
        double friction = 0.0, tensile = 0.0, cohesion = 0.0;
        jointSetStrength(values, friction, tensile, cohesion);
        JointProp* joint = createJointProp(target, facetNormal(e1, e2), friction, tensile, cohesion, setNumber, i + 1,
                                           values, name, i);
        const double aperture = values.aperture.ranValue();
        applyFacetJoint(target, cells, nodes, v1, v2, v3, e1, e2, joint, aperture, values.normalStiffness,
                        values.shearStiffness, set.impermeable, set.excludeFromSubLattice, noSpringVector);
    }
}

void JointCutting::applyFracmanJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                        const JointSetFracman& set, int32_t totalJoints, int32_t setNumber,
                                        bool progressOn, bool noSpringVector) const {
    ItemProgress items(target.output, target.run, progressOn, totalJoints);
    const QString name = QStringLiteral("Fracman");
    for (int i = 0; i < set.fractures.size(); ++i) {
        items.item(QStringLiteral("Processing joint set %1, fracture %2...").arg(setNumber + 1).arg(i + 1), size_t(i));
        // Passes the index i as the joint's identity and i + 1 as the fracture number shown to
        // users of the record; applyFractureJoint forwards them to createJointProp in the opposite
        // order.
        applyFractureJoint(target, cells, nodes, set.fractures[i], set, name, i, setNumber, i + 1, noSpringVector);
    }
}

void JointCutting::applyRectangularJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                            const JointSetRect& set, int32_t totalJoints, int32_t setNumber,
                                            bool progressOn, bool noSpringVector) const {
    ItemProgress items(target.output, target.run, progressOn, totalJoints);
    const QString name = QStringLiteral("Rectangulat Joint Set");
    for (int i = 0; i < set.fractures.size(); ++i) {
        items.item(QStringLiteral("Processing joint set %1, fracture %2...").arg(setNumber + 1).arg(i + 1), size_t(i));
        applyFractureJoint(target, cells, nodes, set.fractures[i], set, name, i, setNumber, i + 1, noSpringVector);
    }
}

// Turns one polygon into triangles that share the fracture's name, number and identity, and cuts
// each through applyFacetJoint. A polygon that cannot touch the model box is dropped before any
// joint record is created, as is one with fewer than three corners.
void JointCutting::applyFractureJoint(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                      const JointFracture& fracture, const JointSet& set, const QString& name,
                                      int32_t jointId, int32_t jointNumber, int32_t fractureNumber,
                                      bool noSpringVector) const {
    const JointPass pass(target, nodes, "ILattice::applyFractureJoint");
    const int count = fracture.vertexes.size();

    // Relevant when a corner lies in the model box, or else when the
    // corners' bounding box overlaps it (touching counts).
    std::vector<DVect3> v;
    v.reserve(size_t(count));
    for (const DVect3& p : fracture.vertexes)
        v.push_back(modelPoint(p, pass.model, set.usesGlobalCoordinate));
    auto inBox = [&](const DVect3& p) {
        for (int a = 0; a < 3; ++a)
            if (p[a] < pass.boxMin[a] || p[a] > pass.boxMax[a]) return false;
        return true;
    };
    // With no corner inside, the polygon may still span the box: for a box from 0 to 10, corners
    // at x = -5 and x = 15 overlap it. The bounding boxes are only a coarse test, so a polygon
    // that passes may still cut nothing.
    if (std::none_of(v.begin(), v.end(), inBox)) {
        // none_of is true for an empty list, and minmax_element would then return end iterators
        // that must not be dereferenced.
        if (v.empty()) return;
        for (int a = 0; a < 3; ++a) {
            const auto [lo, hi] =
                std::minmax_element(v.begin(), v.end(), [a](const DVect3& x, const DVect3& y) { return x[a] < y[a]; });
            if ((*hi)[a] < pass.boxMin[a] || (*lo)[a] > pass.boxMax[a]) return;
        }
    }

    // Aperture m and stiffnesses Pa/m.
    const JointFracture inSI = ModelInSI::fractureInSI(pass.model, fracture);
    const JointSet values = ModelInSI::jointSetInSI(pass.model, set);
    const double aperture = inSI.aperture;
    const double normalStiffness = inSI.normalStiffness;
    const double shearStiffness = inSI.shearStiffness;
    if (count < 3) return;

    // A fan about the third corner (convex polygons): (0, 1, 2), then (2, 3,
    // 4) or (2, 3, 0) for a quadrilateral, then (k, k + 1 mod L, 2).
    std::vector<std::array<int, 3>> triangles{{0, 1, 2}};
    if (count >= 4) triangles.push_back(count == 4 ? std::array<int, 3>{2, 3, 0} : std::array<int, 3>{2, 3, 4});
    for (int c = 4; c < count; ++c)
        triangles.push_back({c, (c + 1) % count, 2});

    const std::string jointName = name.toStdString();
    for (const std::array<int, 3>& t : triangles) {
        const DVect3& v1 = v[size_t(t[0])];
        const DVect3& v2 = v[size_t(t[1])];
        const DVect3& v3 = v[size_t(t[2])];
        const DVect3 e1 = v2 - v1, e2 = v3 - v1;
        double friction = 0.0, tensile = 0.0, cohesion = 0.0;
        jointSetStrength(values, friction, tensile, cohesion);
        JointProp* joint = createJointProp(target, facetNormal(e1, e2), friction, tensile, cohesion, jointNumber,
                                           fractureNumber, values, jointName, jointId);
        // The fracture's own stiffnesses replace those of the set, which createJointProp stored in
        // the record.
        joint->normalStiffness_ = normalStiffness;
        joint->shearStiffness_ = shearStiffness;
        applyFacetJoint(target, cells, nodes, v1, v2, v3, e1, e2, joint, aperture, normalStiffness, shearStiffness,
                        set.impermeable, set.excludeFromSubLattice, noSpringVector);
    }
}

// Works in three steps: gather the occupied cells around the triangle, find the crossing springs
// without changing any of them, then assign the joint on the calling thread while counting marked
// nodes and cut shares. The counts give the joint's area factor at the end. Under a decomposition
// that last step is collective, so every process has to reach it.
void JointCutting::applyFacetJoint(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                   const DVect3& v1, const DVect3& v2, const DVect3& v3, const DVect3& e1,
                                   const DVect3& e2, JointProp* joint, double aperture, double normalStiffness,
                                   double shearStiffness, bool impermeable, bool excludeFromSubLattice,
                                   bool noSpringVector) const {
    const char* op = "ILattice::applyFacetJoint";
    if (!joint) throw Exception("%1 needs a joint record", op);
    JointPass pass(target, nodes, op);

    // The cells the triangle's corners reach, in increasing order.
    int rangeMin[3] = {INT_MAX, INT_MAX, INT_MAX};
    int rangeMax[3] = {INT_MIN, INT_MIN, INT_MIN};
    for (const DVect3* p : {&v1, &v2, &v3})
        cells.extendCellRange(*p, rangeMin, rangeMax);
    std::unordered_set<int> occupied;
    cells.collectOccupiedCells(rangeMin, rangeMax, occupied);
    // Every process of a split run takes part in the joint's counts below.
    const bool split = !noSpringVector && splitDomain();
    // A process with no springs near the triangle must still go on in a split run, because the
    // others would wait for it in the sum of the counts.
    if (occupied.empty() && !split) return;
    std::vector<int> cellNumbers(occupied.begin(), occupied.end());
    // The set's iteration order is unspecified; sorting fixes the order in which springs are found
    // and cut.
    std::sort(cellNumbers.begin(), cellNumbers.end());

    // Marks left in the nodes by the previous joint would make markEnds skip those nodes and lower
    // the count.
    pass.clearMarks();
    const ModelData& model = pass.model;
    const bool limited = !model.limitRangeVectBool;
    const DVect3& from = model.limitRangeVectFrom;
    const DVect3& to = model.limitRangeVectTo;
    // Whether the segment of spring s crosses the triangle: its geometry
    // alone. An end outside the node array raises the pass's error.
    auto crosses = [&](const SpringData& s) {
        const DVect3& a = pass.position(s.end1());
        const DVect3& b = pass.position(s.end2());
        const DVect3 d = b - a;
        const double h = d.mag();
        // Rejects a zero length, which would divide by zero below, and also NaN, for which the
        // comparison is false.
        if (!(h > 0.0)) return false;
        const DVect3 u = d / h;
        if (limited) {
            bool outside = false;
            for (int ax = 0; ax < 3; ++ax)
                outside = outside || a[ax] < from[ax] || a[ax] > to[ax];
            if (outside) return false;
        }

        // Segment a + t u, 0 <= t <= h, against the triangle (Moeller-Trumbore).
        const DVect3 p = u.cross(e2);
        // beta and gamma are the hit point's coordinates along e1 and e2, and t is in metres
        // because u is a unit vector. Example: v1 at the origin, e1 = (1, 0, 0), e2 = (0, 1, 0), a
        // = (0.25, 0.25, -0.5), u = (0, 0, 1), h = 1 give det = -1, beta = 0.25, gamma = 0.25 and
        // t = 0.5, a crossing. Edges and end points count as hits.
        const double det = e1.dot(p);
        if (std::fabs(det) < parallelDeterminant) return false;
        const DVect3 sv = a - v1;
        const double beta = sv.dot(p) / det;
        if (beta < 0.0 || beta > 1.0) return false;
        const DVect3 q = sv.cross(e1);
        const double gamma = u.dot(q) / det;
        if (gamma < 0.0 || beta + gamma > 1.0) return false;
        const double t = e2.dot(q) / det;
        return t >= 0.0 && t <= h;
    };
    // The crossing springs found on the worker pool, a list per block of
    // cells in cell order (each spring sits in one cell), then cut on the
    // calling thread in that order, where the springs' joints decide: the
    // cuts of a serial walk over the cells. A failure stops the block's list
    // there; the springs before it are cut and the walk over its cell raises
    // it again.
    size_t springCount = 0;
    for (int cell : cellNumbers)
        springCount += cells.cell(cell).size();
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const size_t threads = pool ? size_t(pool->getNumberOfThreads()) + 1 : 1;
    const size_t cellTotal = cellNumbers.size();
    // Few springs make a single block of all cells. Otherwise 1000 cells and 8 threads give 1000 /
    // 128 = 7 cells per block, and the rounding up below makes 143 lists.
    const size_t block = springCount < crossingSpringsOnPool ? std::max(cellTotal, size_t(1))
                                                             : std::max(cellTotal / (16 * threads), size_t(1));
    std::vector<std::vector<SpringData*>> crossing((cellTotal + block - 1) / block);
    const size_t bad = runBlocks(cellTotal, block, [&](size_t first, size_t last) {
        // Each block fills its own list, so the workers need no lock. The index relies on a block
        // starting at a multiple of the block size.
        std::vector<SpringData*>& found = crossing[first / block];
        size_t c = first;
        try {
            for (; c < last; ++c)
                for (Spring* spring : cells.cell(cellNumbers[c])) {
                    SpringData& s = spring->dataPart(op);
                    if (s.getJointProp() != joint && crosses(s)) found.push_back(&s);
                }
        } catch (...) {
            // A failure is reported as the number of its cell instead of leaving the worker as an
            // exception; cellTotal means that none occurred.
            return c;
        }
        return cellTotal;
    });
    int32_t cut = 0;
    // Blocks after the failing one are ignored, since a serial walk would not have reached them.
    // With no cells at all, size() - 1 wraps to the largest value, and the second condition of the
    // loop keeps it from running.
    const size_t lastBlock = bad < cellTotal ? bad / block : crossing.size() - 1;
    for (size_t k = 0; k <= lastBlock && k < crossing.size(); ++k)
        for (SpringData* found : crossing[k]) {
            SpringData& s = *found;
            if (s.getJointProp() == joint) continue;
            // A spring that already carries a joint at a steeper angle than the tolerance keeps
            // that joint and is flagged SKIP_MECH; it is neither marked nor counted for the new
            // one. The angle ignores the sign of the normals, so (0, 0, 1) and (0, 0, -1) count as
            // parallel. Within the tolerance the spring goes on to receive the new joint.
            if (s.getJointProp() &&
                JointPass::planeAngle(s.getJointProp()->normal_, joint->normal_) > pass.toleranceAngle) {
                s.addFlags(Spring::SKIP_MECH);
                continue;
            }
            s.assignJoint(joint, v1, aperture, normalStiffness, shearStiffness, false, 0.0, impermeable ? 1 : 0,
                          excludeFromSubLattice, target.lattice);
            pass.markEnds(s);
            // halves of a spring shared by two processes, counted once over both
            cut += pass.cutShare(s);
        }
    // Repeats the failing cell's lookups on the calling thread so that the error reaches the
    // caller. It comes after the cuts so that the springs found before the failure keep their
    // joint.
    if (bad < cellTotal)
        for (Spring* spring : cells.cell(cellNumbers[bad])) {
            const SpringData& s = spring->dataPart(op);
            if (s.getJointProp() == joint) continue;
            pass.position(s.end1());
            pass.position(s.end2());
        }
    // Set only after the last cut, because the factor depends on the final counts; a joint that
    // cuts nothing gets 1.0 from the scale itself.
    joint->areaFactor_ = noSpringVector ? 1.0 : pass.stiffnessScaleOfShares(cut);
}

} // namespace morvellattice
