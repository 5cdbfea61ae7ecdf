// Stimulated-area and microcrack-area sums (see mechanics/StimulatedArea.h).

#include "mechanics/StimulatedArea.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/BlockPass.h"
#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "mechanics/SpringCount.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <vector>

namespace morvellattice {

namespace {

constexpr double pi = 3.14159265358979323846;
enum SumIndex { BrokenActive = 0, BrokenConductive = 1, SlippedActive = 2, SlippedConductive = 3 };
enum ClusterMapIndex { BrokenMicrocracks = 0, JointedMicrocracks = 1 };

// D = res x mean size factor (sub-lattice resolution for sub-lattice springs).
double springDiameter(const StimulatedAreaSettings& s, const Node& n1, const Node& n2, const SpringData& spring) {
    if (spring.hasFlag(Spring::SUB_LATTICE)) return s.subLatticeResolution;
    return s.resolution * 0.5 * (n1.sizeFactor() + n2.sizeFactor());
}

// A_s = pi (D / 2)^2.
double discArea(double D) { return pi * 0.25 * D * D; }

double jointPart(const SpringData& spring, double As) {
    return spring.getJointProp() ? As * spring.getJointProp()->areaFactor_ : 0.0;
}

double brokenPart(const SpringData& spring, double As) {
    return spring.brokenState() != 0 && !spring.getJointProp() ? 0.25 * As : 0.0;
}

int32_t layerOf(const Node& n) {
    if (!n.hasState(StimulatedArea::layerBit)) return 0;
    if (n.regionNumber_ <= Node::secondRegionFamily) return 1;
    return n.regionNumber_ - (Node::secondRegionFamily - 1);
}

void addAt(QVector<double>& values, int32_t layer, double value) {
    if (layer >= values.size()) values.resize(layer + 1); // new entries are 0
    values[layer] += value;
}

void addToLayer(Lattice::LayerValues& sum, int32_t layer, double value) { addAt(sum.values, layer, value); }

void addToCluster(Lattice::ClusterValues& map, const Clust* cluster, int32_t layer, double value) {
    addAt(map.values[cluster], layer, value);
}

// A decomposed run counts only the springs this process owns, a boundary
// spring on one of its two processes.
bool ownedHere(const SpringData& spring, const NodeArray& nodes) {
    const morvelxd::IMPIDomain* d = defaultProcessDomain();
    if (!d || !d->isInitialized()) return true;
    const DVect3 m = (nodes[size_t(spring.end1())]->pos() + nodes[size_t(spring.end2())]->pos()) * 0.5;
    return countsSpringHere(spring.id_ < d->localIdBound(), m);
}

// Conductive: threshold <= conductivity at the (capped) aperture.
bool isConductive(const StimulatedAreaSettings& s, const FJoint& joint) {
    double aperture = joint.getAperture(false);
    if (s.useApertureCap) aperture = std::min(aperture, s.apertureCap);
    return s.conductivityThreshold <= joint.computeConductivity(aperture, s.conductivity);
}

} // namespace

StimulatedAreaSettings StimulatedArea::currentSettings(const Global& model) {
    StimulatedAreaSettings s;
    s.trackStimulatedArea = model.mechanics().trackStimulatedArea;
    s.trackMicrocrackArea = model.mechanics().trackClusterMicrocrackArea;
    s.conductivityThreshold = model.mechanics().stimulatedAreaThreshold;
    s.useApertureCap = model.mechanics().stimulatedAreaOwnCap;
    s.apertureCap = model.mechanics().stimulatedAreaCap;
    s.resolution = model.geometry().resolution;
    s.subLatticeResolution = s.trackStimulatedArea || s.trackMicrocrackArea ? model.finestResolution() : 0.0;
    s.conductivity = JointConductivityTerms::of(&model);
    return s;
}

void StimulatedArea::initStimulatedArea(Lattice& lattice, const Global& model, const ModelData& description) {
    Lattice::Statistics& stats = lattice.statistics();
    const StimulatedAreaSettings s = StimulatedArea::currentSettings(model);
    const int32_t layers = int32_t(description.seams.size()) + 1;
    if (s.trackStimulatedArea)
        for (Lattice::LayerValues& sum : stats.layerSums)
            if (sum.values.size() < layers) sum.values.resize(layers);
    if (!s.trackMicrocrackArea) return;
    for (const Clust* cluster : lattice.wells().clusters)
        for (Lattice::ClusterValues& map : stats.clusterAreas)
            map.values.insert(cluster, QVector<double>(layers, 0.0));
    // Cracks present at initialisation: every spring whose fluid joint this
    // process owns, found on the worker pool and summed in spring order.
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    const bool split = domain && domain->isInitialized();
    const std::vector<SpringML*> jointed =
        keptInOrder(lattice.springs(), [](const SpringML* spring) { return spring->getFluidElement() != nullptr; });
    for (SpringML* spring : jointed) {
        if (split && !spring->getFluidElement()->isOwnedHere()) continue;
        accumulateMicrocrackArea(stats, lattice.nodeArray(), s, *spring);
    }
}

namespace {
// A broken (not slipped) spring whose stimulated area is counted: active
// and conductive both.
constexpr uint32_t brokenAreaMarks = StimulatedArea::brokenActive | StimulatedArea::brokenConductive;
bool brokenAreaCounted(uint32_t flags) { return (flags & brokenAreaMarks) == brokenAreaMarks; }
} // namespace

void StimulatedArea::accumulateStimulatedAreaForces(LatticeStatistics& stats, NodeArray& nodes,
                                                    const StimulatedAreaSettings& s, SpringML& spring) {
    if (!s.trackStimulatedArea || !ownedHere(spring, nodes)) return;
    const uint32_t flags = spring.flagWord();
    const bool slipped = (flags & StimulatedArea::jointSlipped) != 0;
    if (!slipped && spring.brokenState() == 0) return;
    if (slipped && (flags & (StimulatedArea::slippedActive | StimulatedArea::slippedConductive)) ==
                       (StimulatedArea::slippedActive | StimulatedArea::slippedConductive)) {
        accumulateStimulatedVolume(stats, nodes, s, spring);
        return;
    }
    const Node& n1 = *nodes[size_t(spring.end1())];
    const Node& n2 = *nodes[size_t(spring.end2())];
    const double As = discArea(springDiameter(s, n1, n2, spring));
    const int32_t layer = layerOf(n1);

    if (slipped) {
        if (!spring.getFluidElement())
            throw Exception("Lattice::accumulateStimulatedAreaForces - Fluid Joint is null! (1)");
        const FJoint& joint = *spring.getFluidElement();
        const double area = jointPart(spring, As);
        if (!(spring.flagWord() & StimulatedArea::slippedActive) && joint.cluster_) {
            addToLayer(stats.layerSums[SlippedActive], layer, area);
            spring.addFlags(StimulatedArea::slippedActive);
        }
        if (!(spring.flagWord() & StimulatedArea::slippedConductive) && isConductive(s, joint)) {
            addToLayer(stats.layerSums[SlippedConductive], layer, area);
            spring.addFlags(StimulatedArea::slippedConductive);
        }
        accumulateStimulatedVolume(stats, nodes, s, spring);
        return;
    }

    if (!spring.getFluidElement())
        throw Exception("Lattice::accumulateStimulatedAreaForces - Fluid Joint is null! (2)");
    if (brokenAreaCounted(flags)) return;
    const FJoint& joint = *spring.getFluidElement();
    const double area = brokenPart(spring, As);
    if (!(spring.flagWord() & StimulatedArea::brokenActive) && joint.cluster_) {
        addToLayer(stats.layerSums[BrokenActive], layer, area);
        spring.addFlags(StimulatedArea::brokenActive);
    }
    if (!(spring.flagWord() & StimulatedArea::brokenConductive) && isConductive(s, joint)) {
        addToLayer(stats.layerSums[BrokenConductive], layer, area);
        spring.addFlags(StimulatedArea::brokenConductive);
    }
}

void StimulatedArea::accumulateStimulatedVolume(LatticeStatistics& stats, NodeArray& nodes,
                                                const StimulatedAreaSettings& s, SpringML& spring) {
    Node* ends[2] = {nodes[size_t(spring.end1())], nodes[size_t(spring.end2())]};
    // V = (4/3) pi (D / 2)^3 per end node, counted once per node.
    const double D = springDiameter(s, *ends[0], *ends[1], spring);
    const double V = 4.0 / 3.0 * pi * 0.125 * D * D * D;
    constexpr uint64_t counted = Node::bit(StimulatedArea::volumeCountedBit);
    for (Node* n : ends) {
        // A node shared by two springs is counted once, by the first in spring-id order.
        if (n->state() & counted) continue;
        n->state() |= counted;
        stats.stimulatedVolume += V;
    }
}

void StimulatedArea::accumulateMicrocrackArea(LatticeStatistics& stats, NodeArray& nodes,
                                              const StimulatedAreaSettings& s, SpringML& spring) {
    if (!s.trackMicrocrackArea || !ownedHere(spring, nodes)) return;
    const bool broken = spring.brokenState() != 0;
    if (broken ? spring.hasFlag(StimulatedArea::brokenCounted)
               : (!spring.getJointProp() || spring.hasFlag(StimulatedArea::jointedCounted)))
        return;
    if (!spring.getFluidElement()) return;
    const Clust* cluster = spring.getFluidElement()->cluster_;
    if (!cluster) return;

    const Node& n1 = *nodes[size_t(spring.end1())];
    const Node& n2 = *nodes[size_t(spring.end2())];
    const int32_t layer = layerOf(n1);
    // The share of the crack's plane the spring stands for (a broken spring
    // with a joint property none); a sub-lattice spring's or one whose joint
    // has no face area its disc's part.
    const FJoint& joint = *spring.getFluidElement();
    double area = 0.0;
    if (joint.faceArea_ > 0.0 && !spring.hasFlag(Spring::SUB_LATTICE)) {
        if (!(broken && spring.getJointProp()))
            area =
                FJoint::crackPlaneShare(joint.faceArea_, !broken, n2.pos() - n1.pos(), n2.totalDisp() - n1.totalDisp());
    } else {
        const double As = discArea(springDiameter(s, n1, n2, spring));
        area = broken ? brokenPart(spring, As) : jointPart(spring, As);
    }
    if (broken) {
        spring.addFlags(StimulatedArea::brokenCounted);
        addToCluster(stats.clusterAreas[BrokenMicrocracks], cluster, layer, area);
    } else {
        spring.addFlags(StimulatedArea::jointedCounted);
        addToCluster(stats.clusterAreas[JointedMicrocracks], cluster, layer, area);
    }
}

namespace {
// Whether both sums would return for the spring without a change, read from
// its own marks as they stand after the step's breaks: a jointed intact
// spring whose microcrack area is counted, a counted crack. The others are
// left to the sums (ownership, cluster and the errors are theirs).
bool addsNothing(const StimulatedAreaSettings& s, const SpringML& spring) {
    const uint32_t flags = spring.flagWord();
    const bool broken = spring.brokenState() != 0;
    const bool slipped = (flags & StimulatedArea::jointSlipped) != 0;
    if (s.trackStimulatedArea && (slipped || (broken && !(brokenAreaCounted(flags) && spring.getFluidElement()))))
        return false;
    if (!s.trackMicrocrackArea) return true;
    if (broken) return (flags & StimulatedArea::brokenCounted) != 0;
    // The mark first: it spares the joint property's side record.
    return (flags & StimulatedArea::jointedCounted) != 0 || !spring.getJointProp();
}

// Appends the springs of from that add something to to (which may be from
// itself: the kept ones are packed at its front). The springs a few places
// ahead are fetched while one is read.
void keepAdding(const StimulatedAreaSettings& s, std::vector<SpringML*>& from, std::vector<SpringML*>& to) {
    constexpr size_t ahead = 12;
    const size_t n = from.size();
    size_t kept = &from == &to ? 0 : to.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + ahead < n) {
            const char* next = reinterpret_cast<const char*>(from[i + ahead]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + sizeof(SpringML) - 1);
        }
        SpringML* spring = from[i];
        if (addsNothing(s, *spring)) continue;
        if (&from == &to)
            to[kept++] = spring;
        else
            to.push_back(spring);
    }
    if (&from == &to) to.resize(kept);
}
} // namespace

bool StimulatedArea::mayAdd(const StimulatedAreaSettings& settings, const SpringML& spring) {
    // A broken spring stays broken and its marks stay set for the step; an
    // intact one may still break in it.
    if (spring.brokenState() != 0) return !addsNothing(settings, spring);
    return (spring.flagWord() & jointSlipped) || spring.getJointProp();
}

void StimulatedArea::addInSpringOrder(LatticeStatistics& stats, NodeArray& nodes,
                                      const StimulatedAreaSettings& settings, StimulatedAreaLists& springs) {
    if (springs.empty()) return;
    // Most listed springs are joints counted on an earlier sample: they are
    // dropped before the sort, which then orders only those that add.
    std::vector<SpringML*>& all = springs[0];
    keepAdding(settings, all, all);
    for (size_t w = 1; w < springs.size(); ++w) {
        keepAdding(settings, springs[w], all);
        springs[w].clear();
    }
    std::sort(all.begin(), all.end(), [](const SpringML* a, const SpringML* b) { return a->id_ < b->id_; });
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (SpringML* spring : all) {
        accumulateStimulatedAreaForces(stats, nodes, settings, *spring);
        accumulateMicrocrackArea(stats, nodes, settings, *spring);
    }
    all.clear();
}

double StimulatedArea::springArea(const SpringData& spring, double diameter) {
    const double As = discArea(diameter);
    return spring.getJointProp() ? jointPart(spring, As) : brokenPart(spring, As);
}

// Model-build entry point (assembly/ModelBuildStages.h).
namespace mechanics {

void prepareSeamHistories(Lattice& lattice, const Global& global, ModelData& model) {
    StimulatedArea::initStimulatedArea(lattice, global, model);
}

} // namespace mechanics

} // namespace morvellattice
