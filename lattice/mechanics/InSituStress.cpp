// Initial spring forces from the in-situ stress of the model and of its
// seams.

#include "mechanics/InSituStress.h"

#include "mechanics/SetupPasses.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/BlockPass.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace morvellattice {

namespace {

void requireFinite(double v, const char* what) {
    if (!std::isfinite(v)) throw Exception("In-situ stress: the %1 is not a finite number", what);
}

// n = (sin a cos p, cos a cos p, -sin p), a dip direction, p dip (degrees)
DVect3 principalDirection(const DVect3& sigma) {
    requireFinite(sigma.y(), "dip direction of a principal stress");
    requireFinite(sigma.z(), "dip of a principal stress");
    const double a = sigma.y() * units::degreesToRadians;
    const double p = sigma.z() * units::degreesToRadians;
    return {std::sin(a) * std::cos(p), std::cos(a) * std::cos(p), -std::sin(p)};
}

// t += v n n^T, components xx, yy, zz, xy, yz, xz
void addPrincipal(double* t, double v, const DVect3& n) {
    t[0] += v * n.x() * n.x();
    t[1] += v * n.y() * n.y();
    t[2] += v * n.z() * n.z();
    t[3] += v * n.x() * n.y();
    t[4] += v * n.y() * n.z();
    t[5] += v * n.x() * n.z();
}

Spring::StressField stressTensors(const ModelData& model, const DVect3* sigmas, const double* gradients) {
    // (magnitude - R) x stress factor: the difference in the entered unit, then to Pa
    const ModelInSI::StressUnits u = ModelInSI::StressUnits::of(model);
    const double R = model.overrideMinStressReference;
    requireFinite(R, "override min. stress reference value");
    Spring::StressField field;
    for (int i = 0; i < 3; ++i) {
        requireFinite(sigmas[i].x(), "magnitude of a principal stress");
        requireFinite(gradients[i], "gradient of a principal stress");
        const DVect3 n = principalDirection(sigmas[i]);
        addPrincipal(field.stress, (sigmas[i].x() - R) * u.stress, n);
        addPrincipal(field.gradient, gradients[i] * u.gradient, n);
    }
    return field;
}

// The end nodes of every spring of the vector (or, without it, the list),
// checked against nodes before any spring changes.
template <typename Apply>
void forEachSpring(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                   const char* operation, Apply apply) {
    const int64_t nodeCount = int64_t(nodes.size());
    auto check = [&](const Spring* s) {
        if (!s) return;
        if (s->end1() < 0 || s->end2() < 0 || s->end1() >= nodeCount || s->end2() >= nodeCount ||
            !nodes[size_t(s->end1())] || !nodes[size_t(s->end2())])
            throw Exception("%1: spring %2 ends at node %3 or %4, outside the %5 nodes", operation, s->id_, s->end1(),
                            s->end2(), nodeCount);
    };
    auto visit = [&](Spring* s) {
        if (s) apply(*s, *nodes[size_t(s->end1())], *nodes[size_t(s->end2())]);
    };
    if (springVector) {
        for (const SpringML* s : *springVector)
            check(s);
        for (SpringML* s : *springVector)
            visit(s);
    } else if (springList) {
        for (const Spring* s : *springList)
            check(s);
        for (Spring* s : *springList)
            visit(s);
    }
}

// The initial forces of every spring of the list, as forEachSpring with
// Spring::applyInitialStress, the springs' forces found block by block on
// the worker pool (per-spring writes), then the end nodes' counts, so the
// result is the serial one at any thread count.
// A failure is raised for the lowest spring that fails, its ends and those
// of the springs before it counted, as a serial pass would leave them
// (springs beyond it may hold their new forces too).
void applyInitialStressOnPool(SpringList& springs, NodeArray& nodes, const Global& model,
                              const Spring::StressField& field, const char* operation) {
    const size_t count = springs.size();
    const int64_t nodeCount = int64_t(nodes.size());
    SpringML* const* list = springs.data();
    Node* const* ends = nodes.data();
    auto inside = [&](const SpringML* s) {
        return !s || (s->end1() >= 0 && s->end2() >= 0 && s->end1() < nodeCount && s->end2() < nodeCount &&
                      ends[s->end1()] && ends[s->end2()]);
    };
    const size_t outside = runBlocks(count, blockFor(count), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (!inside(list[i])) return i;
        return count;
    });
    if (outside < count) {
        const SpringML& s = *list[outside];
        throw Exception("%1: spring %2 ends at node %3 or %4, outside the %5 nodes", operation, s.id_, s.end1(),
                        s.end2(), nodeCount);
    }

    // The forces write the springs' own records: bound to the list's store
    // before the workers start.
    springs.bind();
    const size_t bad = runBlocks(count, blockFor(count), [&](size_t from, size_t to) {
        size_t i = from;
        try {
            for (; i < to; ++i) {
                SpringML* s = list[i];
                if (s && !s->hasFlag(Spring::REGION_STRESS))
                    s->reapplyInitialStress(model, *ends[s->end1()], *ends[s->end2()], field);
            }
        } catch (...) {
            return i;
        }
        return count;
    });
    // Integer counts: the same in any order.
    const size_t counted = std::min(bad, count);
    runBlocks(counted, blockFor(counted), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (const SpringML* s = list[i]) {
                __atomic_fetch_add(&ends[s->end1()]->springCount_, 1, __ATOMIC_RELAXED);
                __atomic_fetch_add(&ends[s->end2()]->springCount_, 1, __ATOMIC_RELAXED);
            }
        return counted;
    });
    if (bad < count) {
        SpringML& s = *list[bad];
        s.applyInitialStress(model, *ends[s.end1()], *ends[s.end2()], field); // raises the failure again
    }
}

} // namespace

Spring::StressField modelStressTensors(const ModelData& model) {
    const DVect3 sigmas[3] = {model.sigma1, model.sigma2, model.sigma3};
    const double gradients[3] = {model.sigma1Gradient, model.sigma2Gradient, model.sigma3Gradient};
    return stressTensors(model, sigmas, gradients);
}

Spring::StressField seamStressTensors(const ModelData& model, const DVect3& gradients, const DVect3& sigma1,
                                      const DVect3& sigma2, const DVect3& sigma3) {
    const DVect3 sigmas[3] = {sigma1, sigma2, sigma3};
    const double g[3] = {gradients.x(), gradients.y(), gradients.z()};
    return stressTensors(model, sigmas, g);
}

void SetupPasses::assignInSituStresses(const Global& model, const ModelData& description, SpringList* springVector,
                                       const std::vector<Spring*>* springList, NodeArray& nodes,
                                       bool calibration) const {
    // Calibration runs start from a stress-free lattice.
    const Spring::StressField field = calibration ? Spring::StressField() : modelStressTensors(description);
    const char* op = "Lattice::assignInSituStresses";
    if (springVector) {
        applyInitialStressOnPool(*springVector, nodes, model, field, op);
        return;
    }
    forEachSpring(nullptr, springList, nodes, op,
                  [&](Spring& s, Node& a, Node& b) { s.applyInitialStress(model, a, b, field); });
}

void SetupPasses::applySeamStress(const ModelData* description, const Global* model, SpringList* springVector,
                                  const std::vector<Spring*>* springList, NodeArray& nodes, const DVect3& sigma1,
                                  const DVect3& sigma2, const DVect3& sigma3, const DVect3& seamCentre,
                                  int32_t seamIndex, const DVect3& gradients) const {
    const char* op = "Lattice::applySeamStress";
    if (!model) throw Exception("%1 needs a model", op);
    if (model->calibration().calibrationMode) return;
    if (!description) throw Exception("%1 needs the model description", op);
    const Spring::StressField field = seamStressTensors(*description, gradients, sigma1, sigma2, sigma3);
    forEachSpring(springVector, springList, nodes, op, [&](Spring& s, Node& a, Node& b) {
        s.applyRegionInitialStress(*model, a, b, seamCentre.z(), seamIndex, field);
    });
}

namespace mechanics {

void assignJointProperties(Lattice& lattice, Global& global, ModelData& model, SpringList& springs,
                           const SpringFilter* filter, NodeArray& nodes, bool calibrationMode) {
    if (filter)
        lattice.setupPasses().assignInSituStresses(global, model, nullptr, filter, nodes, calibrationMode);
    else
        lattice.setupPasses().assignInSituStresses(global, model, &springs, nullptr, nodes, calibrationMode);
}

} // namespace mechanics

} // namespace morvellattice
