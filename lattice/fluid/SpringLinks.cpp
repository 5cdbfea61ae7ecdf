// Links of a sub-lattice spring to the main-lattice springs around it and
// the values it derives from them.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/SpringBucket.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/SpringEnds.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "geometry/Util.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace morvellattice {

namespace {
constexpr int maxNearestSprings = 20;
// Stands in for 1/d when the midpoint coincides with m, where the division would fail. It equals
// the weight at a distance of 0.0001.
constexpr double coincidentWeight = 10000.0;

// Throws when the model has no main lattice, so callers can use the reference without a check.
const Lattice& mainLattice(const char* operation) {
    const Lattice* lattice = SpringEnds::modelOf(operation).L();
    if (!lattice) throw Exception("%1: Global::instance()->L() returns null!", operation);
    return *lattice;
}

DVect3 midpointOf(const Lattice& lattice, const SpringML& spring) {
    return (lattice.nodeAt(spring.end1()).pos() + lattice.nodeAt(spring.end2()).pos()) * 0.5;
}

// Inverse-distance weight of a main spring seen from m.
double weightFrom(const DVect3& m, const Lattice& lattice, const SpringML& spring) {
    const double d = (m - midpointOf(lattice, spring)).mag();
    return d != 0.0 ? 1.0 / d : coincidentWeight;
}

bool hasElement(const SpringML& spring) { return spring.getFluidElement() != nullptr; }
} // namespace

// Rebuilds both link lists for the segment from a to b. The averaging and lookup methods below
// read only these lists, so this has to run before them; with empty lists they return their
// defaults or leave values unchanged.
void SpringSB::collectCrossingSprings(const DVect3& a, const DVect3& b) {
    const char* op = "SpringSB::collectCrossingSprings";
    const Global& model = SpringEnds::modelOf(op);
    const Lattice& main = mainLattice(op);
    const SpringBucket* cells = main.springCells();
    if (!cells) throw Exception("%1 needs the main lattice's spring cell space", op);
    {
        // The lock covers just the changes to the lists. The cell search and the sorting work on
        // local data outside it.
        std::lock_guard<CheapSpinLock> guard(lock_);
        crossingSprings_.clear();
        nearestSprings_.clear();
    }
    const DVect3 m = (a + b) * 0.5;
    const DVect3 normal = (a - b).unit();
    // With a finest resolution of 0.2 and a resolution of 1, the crossing disk around m has radius
    // 0.1 while candidates are sought within 1.5.
    const double diskRadius = 0.5 * model.finestResolution();
    const double searchRadius = 1.5 * model.resolution();

    SpringBucket::SpringSet found;
    cells->findSpringsNear(main.nodeArray(), m, searchRadius, found);
    // In id order, so that the lists do not depend on the set's hashing.
    std::vector<SpringML*> candidates;
    candidates.reserve(found.size());
    // Springs that do not convert to SpringML are left out.
    for (Spring* s : found)
        if (const void* ml = s->convertToType(SpringML::typeCode))
            candidates.push_back(const_cast<SpringML*>(static_cast<const SpringML*>(ml)));
    // Equal ids fall back to the pointer, which keeps the comparison a strict order for distinct
    // springs.
    std::sort(candidates.begin(), candidates.end(),
              [](const SpringML* x, const SpringML* y) { return x->id_ != y->id_ ? x->id_ < y->id_ : x < y; });

    std::vector<NearestLink> near;
    near.reserve(candidates.size());
    for (SpringML* s : candidates) {
        const DVect3& p1 = main.nodeAt(s->end1()).pos();
        const DVect3& p2 = main.nodeAt(s->end2()).pos();
        const double distance2 = Util::segmentPointDistance2(m, p1, p2);
        if (Util::segmentDiskIntersect(m, normal, diskRadius, p1, p2, 0.0)) {
            std::lock_guard<CheapSpinLock> guard(lock_);
            crossingSprings_.push_back({s, m});
        }
        // Crossing springs are entered here as well, so a spring can appear in both lists.
        near.push_back({s, distance2});
    }
    // The sort is stable, so springs at equal distance stay in id order and the cut to
    // maxNearestSprings does not vary with the hashing.
    std::stable_sort(near.begin(), near.end(),
                     [](const NearestLink& x, const NearestLink& y) { return x.distance2 < y.distance2; });
    const size_t keep = std::min(near.size(), size_t(maxNearestSprings));
    std::lock_guard<CheapSpinLock> guard(lock_);
    for (size_t i = 0; i < keep; ++i)
        nearestSprings_.push_back(near[i]);
}

void SpringSB::countNearSprings() {
    // The squared distance is compared with a length, as the law has it.
    const double limit = 2.0 * SpringEnds::modelOf("SpringSB::countNearSprings").finestResolution();
    // Calls addSubLatticeLink on the neighbours themselves, so every further call for the same
    // spring adds its links again.
    for (const NearestLink& link : nearestSprings_)
        if (link.spring->brokenState() == 0 && limit > link.distance2) link.spring->addSubLatticeLink();
}

// Averages the matrix pressure of the crossing springs whose having an element matches withFluid.
// If none matches, the nearest matching spring gives its value, and failing that the result is 0.
// Crossing pressures 2 and 4 with elements and 9 without give 3 for true and 9 for false.
double SpringSB::averageNeighbourValue(bool withFluid) const {
    morvel::Accumulator sum;
    int count = 0;
    for (const CrossingLink& link : crossingSprings_) {
        if (hasElement(*link.spring) != withFluid) continue;
        sum += link.spring->matrixPressureRef();
        ++count;
    }
    if (count > 0) return sum.toDouble() / count;
    for (const NearestLink& link : nearestSprings_)
        if (hasElement(*link.spring) == withFluid) return link.spring->matrixPressureRef();
    return 0.0;
}

// Chooses neighbours as averageNeighbourValue does, but when none matches, this spring's strengths
// stay as they were.
void SpringSB::averageJointStrengths(bool withFluid) {
    morvel::Accumulator cohesion, tensile;
    int count = 0;
    for (const CrossingLink& link : crossingSprings_) {
        if (hasElement(*link.spring) != withFluid) continue;
        cohesion += link.spring->jointCohesion();
        tensile += link.spring->jointTensileStrength();
        ++count;
    }
    if (count > 0) {
        setJointCohesion(cohesion.toDouble() / count);
        setJointTensileStrength(tensile.toDouble() / count);
        return;
    }
    for (const NearestLink& link : nearestSprings_) {
        if (hasElement(*link.spring) != withFluid) continue;
        setJointCohesion(link.spring->jointCohesion());
        setJointTensileStrength(link.spring->jointTensileStrength());
        return;
    }
}

// A negative areaFactor_ marks a value not yet known. For a sub-lattice spring it is derived from
// the neighbours and stored in the joint, so a later call returns it directly.
double JointProp::valueOrNeighbourAverage(JointProp& joint, Spring& spring) {
    if (joint.areaFactor_ >= 0.0) return joint.areaFactor_;
    if (!spring.hasFlag(Spring::SUB_LATTICE)) return joint.areaFactor_;
    const void* sb = spring.convertToType(SpringSB::typeCode);
    if (!sb) return joint.areaFactor_;
    // averageJointValue calls back into this function for the linked springs. One without the
    // SUB_LATTICE flag returns at once, which ends the recursion.
    const double v = const_cast<SpringSB*>(static_cast<const SpringSB*>(sb))->averageJointValue();
    joint.areaFactor_ = v;
    return v;
}

double SpringSB::averageJointValue() {
    double sum = 0.0;
    int count = 0;
    for (const CrossingLink& link : crossingSprings_) {
        if (!link.spring->getJointProp()) continue;
        sum += JointProp::valueOrNeighbourAverage(*link.spring->getJointProp(), *link.spring);
        ++count;
    }
    double v = 0.0;
    if (count > 0) {
        v = sum / count;
    } else {
        // Without a crossing spring that has a joint record, the nearest one that has it decides
        // alone.
        for (const NearestLink& link : nearestSprings_) {
            if (!link.spring->getJointProp()) continue;
            v = JointProp::valueOrNeighbourAverage(*link.spring->getJointProp(), *link.spring);
            break;
        }
    }
    // Zero and negative results become -1, which valueOrNeighbourAverage treats as unknown and
    // derives anew at the next call.
    return v > 0.0 ? v : -1.0;
}

// The end indices of this spring refer to the sub-lattice's nodes, so they are looked up there and
// not in the main lattice.
DVect3 SpringSB::subLatticeMidpoint(const char* operation) const {
    Global& model = const_cast<Global&>(SpringEnds::modelOf(operation));
    const ILattice* sub = model.getSubLattice();
    if (!sub) throw Exception("%1: the model has no sub-lattice", operation);
    const INode* a = sub->node(end1());
    const INode* b = sub->node(end2());
    if (!a || !b) throw Exception("%1: sub-lattice spring %2 has a missing end node", operation, id_);
    return (a->position(false) + b->position(false)) * 0.5;
}

void SpringSB::interpolateFactors() {
    // Reset before the midpoint is looked up, so the factors are 1 even if that lookup throws.
    setVariabilityFactors(1.0, 1.0, 1.0, 1.0);
    interpolateFactorsAt(subLatticeMidpoint("SpringSB::interpolateFactors"));
}

// Sets each factor to the inverse-distance mean over the nearest springs; without any, all stay 1.
// Factors 2 and 5 at distances 1 and 2 give (2 + 0.5 * 5) / 1.5 = 3.
void SpringSB::interpolateFactorsAt(const DVect3& m) {
    setVariabilityFactors(1.0, 1.0, 1.0, 1.0);
    if (nearestSprings_.isEmpty()) return;
    const Lattice& main = mainLattice("SpringSB::interpolateFactors");
    double weights = 0.0;
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    for (const NearestLink& link : nearestSprings_) {
        const SpringML& s = *link.spring;
        // The weight uses the distance to the spring's midpoint, while the list is ordered by
        // distance to its segment, so the first link need not weigh most.
        const double w = weightFrom(m, main, s);
        sums[0] += w * s.youngsModulusFactor();
        sums[1] += w * s.tensileStrengthFactor();
        sums[2] += w * s.ucsFactor();
        sums[3] += w * s.toughnessFactor();
        weights += w;
    }
    if (weights <= 0.0) return;
    setYoungsModulusFactor(sums[0] / weights);
    setTensileStrengthFactor(sums[1] / weights);
    setUcsFactor(sums[2] / weights);
    setToughnessFactor(sums[3] / weights);
}

double SpringSB::fluidValue(bool imperial, const double& apertureArgument, int kind) const {
    // Springs without an element add weight but no value: nothing to average.
    if (!hasFluidElement()) return 0.0;
    return fluidValueAt(subLatticeMidpoint("ISpring::fluidValue"), imperial, apertureArgument, kind);
}

double SpringSB::fluidValueAt(const DVect3& m, bool imperial, const double& apertureArgument, int kind) const {
    if (nearestSprings_.isEmpty()) return 0.0;
    const Lattice& main = mainLattice("ISpring::fluidValue");
    double weights = 0.0;
    double sum = 0.0;
    for (const NearestLink& link : nearestSprings_) {
        const SpringML& s = *link.spring;
        const double w = weightFrom(m, main, s);
        // Added before the element check, so a neighbour without an element pulls the mean down: a
        // value of 4 and a spring without element at equal distances give 2.
        weights += w;
        if (!s.getFluidElement() || kind < 0 || kind > 7) continue;
        const FJoint& joint = *s.getFluidElement();
        // Kind 7 yields the weighted share of neighbours with an active element, a number from 0
        // to 1, where SpringML::fluidValue gives 1 for any element.
        const double value =
            kind == 7 ? (joint.inactive_ ? 0.0 : 1.0) : SpringML::elementValue(joint, imperial, apertureArgument, kind);
        sum += w * value;
    }
    return weights > 0.0 ? sum / weights : 0.0;
}

// True as soon as one end node of a nearest spring has a positive mark_.
bool SpringSB::hasActiveLinkedNode() const {
    if (nearestSprings_.isEmpty()) return false;
    const Lattice& main = Lattice::ofModel("SpringSB::hasActiveLinkedNode");
    for (const NearestLink& link : nearestSprings_) {
        const Node& a = main.nodeAt(link.spring->end1());
        const Node& b = main.nodeAt(link.spring->end2());
        if (a.mark_ > 0 || b.mark_ > 0) return true;
    }
    return false;
}

const void* SpringSB::boreholeLink() const {
    if (nearestSprings_.isEmpty()) return nullptr;
    const Lattice& main = Lattice::ofModel("ISpring::boreholeLink");
    // Goes from the nearest spring outwards, end1 before end2, so the first link found belongs to
    // the closest spring that has one.
    for (const NearestLink& link : nearestSprings_) {
        const Node& a = main.nodeAt(link.spring->end1());
        if (a.boreholeLink_) return a.boreholeLink_;
        const Node& b = main.nodeAt(link.spring->end2());
        if (b.boreholeLink_) return b.boreholeLink_;
    }
    return nullptr;
}

// The lattice argument is ignored, since boreholeLink finds the main lattice through the model.
std::string SpringSB::boreholeName(const ILattice*) const {
    // The link is a main-lattice node's cluster; its printable key stands for its name.
    const auto* cluster = static_cast<const Clust*>(boreholeLink());
    return cluster ? cluster->getPrintableIndex().toStdString() : std::string("None");
}

} // namespace morvellattice
