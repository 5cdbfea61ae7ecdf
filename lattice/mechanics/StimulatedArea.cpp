// Stimulated-area and microcrack-area sums (see mechanics/StimulatedArea.h).

#include "mechanics/StimulatedArea.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/BlockPass.h"
#include "core/FixedSum.h"
#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "core/MpiReduce.h"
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

void addAt(std::vector<FixedSum>& sums, int32_t layer, double value) {
    if (size_t(layer) >= sums.size()) sums.resize(size_t(layer) + 1); // new entries are 0
    sums[size_t(layer)].add(value);
}

// The sums' positions in Statistics::layerSums and clusterAreas.
enum SumIndex { BrokenActive = 0, BrokenConductive = 1, SlippedActive = 2, SlippedConductive = 3 };
enum ClusterMapIndex { BrokenMicrocracks = 0, JointedMicrocracks = 1 };

// The terms of one call's springs, kept exactly until they join the
// lattice's sums (take): by layer; by cluster (its place among the
// lattice's clusters) and layer; the volume. A sum's length is the highest
// layer a term went to, plus one.
struct StimulatedAreaTerms {
    std::vector<FixedSum> layers[4];
    std::vector<std::vector<FixedSum>> clusters[2];
    FixedSum volume;
    bool any = false;

    void toLayer(int index, int32_t layer, double value) {
        addAt(layers[index], layer, value);
        any = true;
    }
    void toCluster(const StimulatedAreaRecords& records, int map, const Clust* cluster, int32_t layer, double value);
    void toVolume(double value) {
        volume.add(value);
        any = true;
    }
    // Adds the terms to the lattice's sums, each sum rounded once; with
    // reduce the terms of every process (collective), so that each process
    // holds the whole model's sums, as one process makes them.
    void take(const StimulatedAreaRecords& records, bool reduce);
};

// The terms of one spring (StimulatedArea's accumulate functions).
void addForceTerms(const StimulatedAreaRecords& records, const StimulatedAreaSettings& s, SpringML& spring,
                   StimulatedAreaTerms& terms);
void addMicrocrackTerms(const StimulatedAreaRecords& records, const StimulatedAreaSettings& s, SpringML& spring,
                        StimulatedAreaTerms& terms);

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

StimulatedAreaRecords StimulatedAreaRecords::of(Lattice& lattice) {
    return {lattice.statistics(), lattice.nodeArray(), lattice.wells().clusters};
}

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

void StimulatedArea::initStimulatedArea(const StimulatedAreaRecords& records, const SpringList& springs,
                                        const Global& model, const ModelData& description) {
    LatticeStatistics& stats = records.statistics;
    const StimulatedAreaSettings s = StimulatedArea::currentSettings(model);
    const int32_t layers = int32_t(description.seams.size()) + 1;
    if (s.trackStimulatedArea)
        for (Lattice::LayerValues& sum : stats.layerSums)
            if (sum.values.size() < layers) sum.values.resize(layers);
    if (!s.trackMicrocrackArea) return;
    for (const Clust* cluster : records.clusters)
        for (Lattice::ClusterValues& map : stats.clusterAreas)
            map.values.insert(cluster, QVector<double>(layers, 0.0));
    // Cracks present at initialisation: every spring whose fluid joint this
    // process owns, found on the worker pool and summed in spring order.
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    const bool split = domain && domain->isInitialized();
    const std::vector<SpringML*> jointed =
        keptInOrder(springs, [](const SpringML* spring) { return spring->getFluidElement() != nullptr; });
    StimulatedAreaTerms terms;
    for (SpringML* spring : jointed) {
        if (split && !spring->getFluidElement()->isOwnedHere()) continue;
        addMicrocrackTerms(records, s, *spring, terms);
    }
    terms.take(records, split && mpiAvailable());
}

namespace {
// A broken (not slipped) spring whose stimulated area is counted: active
// and conductive both.
constexpr uint32_t brokenAreaMarks = StimulatedArea::brokenActive | StimulatedArea::brokenConductive;
bool brokenAreaCounted(uint32_t flags) { return (flags & brokenAreaMarks) == brokenAreaMarks; }
} // namespace

namespace {

void addVolumeTerms(const StimulatedAreaRecords& records, const StimulatedAreaSettings& s, SpringML& spring,
                    StimulatedAreaTerms& terms);

void addForceTerms(const StimulatedAreaRecords& records, const StimulatedAreaSettings& s, SpringML& spring,
                   StimulatedAreaTerms& terms) {
    NodeArray& nodes = records.nodes;
    if (!s.trackStimulatedArea || !ownedHere(spring, nodes)) return;
    const uint32_t flags = spring.flagWord();
    const bool slipped = (flags & StimulatedArea::jointSlipped) != 0;
    if (!slipped && spring.brokenState() == 0) return;
    if (slipped && (flags & (StimulatedArea::slippedActive | StimulatedArea::slippedConductive)) ==
                       (StimulatedArea::slippedActive | StimulatedArea::slippedConductive)) {
        addVolumeTerms(records, s, spring, terms);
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
            terms.toLayer(SlippedActive, layer, area);
            spring.addFlags(StimulatedArea::slippedActive);
        }
        if (!(spring.flagWord() & StimulatedArea::slippedConductive) && isConductive(s, joint)) {
            terms.toLayer(SlippedConductive, layer, area);
            spring.addFlags(StimulatedArea::slippedConductive);
        }
        addVolumeTerms(records, s, spring, terms);
        return;
    }

    if (!spring.getFluidElement())
        throw Exception("Lattice::accumulateStimulatedAreaForces - Fluid Joint is null! (2)");
    if (brokenAreaCounted(flags)) return;
    const FJoint& joint = *spring.getFluidElement();
    const double area = brokenPart(spring, As);
    if (!(spring.flagWord() & StimulatedArea::brokenActive) && joint.cluster_) {
        terms.toLayer(BrokenActive, layer, area);
        spring.addFlags(StimulatedArea::brokenActive);
    }
    if (!(spring.flagWord() & StimulatedArea::brokenConductive) && isConductive(s, joint)) {
        terms.toLayer(BrokenConductive, layer, area);
        spring.addFlags(StimulatedArea::brokenConductive);
    }
}

void addVolumeTerms(const StimulatedAreaRecords& records, const StimulatedAreaSettings& s, SpringML& spring,
                    StimulatedAreaTerms& terms) {
    NodeArray& nodes = records.nodes;
    Node* ends[2] = {nodes[size_t(spring.end1())], nodes[size_t(spring.end2())]};
    // V = (4/3) pi (D / 2)^3 per end node, counted once per node.
    const double D = springDiameter(s, *ends[0], *ends[1], spring);
    const double V = 4.0 / 3.0 * pi * 0.125 * D * D * D;
    constexpr uint64_t counted = Node::bit(StimulatedArea::volumeCountedBit);
    for (Node* n : ends) {
        // A node shared by two springs is counted once, by the first in spring-id order.
        if (n->state() & counted) continue;
        n->state() |= counted;
        terms.toVolume(V);
    }
}

void addMicrocrackTerms(const StimulatedAreaRecords& records, const StimulatedAreaSettings& s, SpringML& spring,
                        StimulatedAreaTerms& terms) {
    NodeArray& nodes = records.nodes;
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
        terms.toCluster(records, BrokenMicrocracks, cluster, layer, area);
    } else {
        spring.addFlags(StimulatedArea::jointedCounted);
        terms.toCluster(records, JointedMicrocracks, cluster, layer, area);
    }
}

} // namespace

void StimulatedAreaTerms::toCluster(const StimulatedAreaRecords& records, int map, const Clust* cluster, int32_t layer,
                                    double value) {
    const std::vector<Clust*>& all = records.clusters;
    const size_t c = size_t(std::find(all.begin(), all.end(), cluster) - all.begin());
    if (c == all.size()) {
        // A cluster the lattice does not list: this process's sum alone.
        QVector<double>& values = records.statistics.clusterAreas[map].values[cluster];
        if (layer >= values.size()) values.resize(layer + 1);
        values[layer] += value;
        return;
    }
    if (clusters[map].size() < all.size()) clusters[map].resize(all.size());
    addAt(clusters[map][c], layer, value);
    any = true;
}

void StimulatedAreaTerms::take(const StimulatedAreaRecords& records, bool reduce) {
    LatticeStatistics& stats = records.statistics;
    const std::vector<Clust*>& all = records.clusters;
    // The lengths every process needs, the largest of each: per layer sum,
    // then per cluster map and cluster (0: no term, no entry).
    std::vector<int32_t> lengths;
    for (const std::vector<FixedSum>& layer : layers)
        lengths.push_back(int32_t(layer.size()));
    for (std::vector<std::vector<FixedSum>>& map : clusters) {
        map.resize(all.size());
        for (const std::vector<FixedSum>& cluster : map)
            lengths.push_back(int32_t(cluster.size()));
    }
    lengths.push_back(any ? 1 : 0);
    if (reduce) mpiMaxInPlace(lengths.data(), int(lengths.size()));
    if (lengths.back() == 0) return;
    std::vector<FixedSum> flat;
    size_t k = 0;
    auto gather = [&](std::vector<FixedSum>& sums) {
        sums.resize(size_t(lengths[k++]));
        flat.insert(flat.end(), sums.begin(), sums.end());
    };
    for (std::vector<FixedSum>& layer : layers)
        gather(layer);
    for (std::vector<std::vector<FixedSum>>& map : clusters)
        for (std::vector<FixedSum>& cluster : map)
            gather(cluster);
    flat.push_back(volume);
    if (reduce) FixedSum::allReduce(flat.data(), flat.size());
    // Each sum rounded once, added to the lattice's.
    size_t f = 0;
    auto addTo = [&](QVector<double>& values, size_t length) {
        if (values.size() < int(length)) values.resize(int(length));
        for (size_t j = 0; j < length; ++j)
            values[int(j)] += flat[f++].value();
    };
    for (int i = 0; i < 4; ++i)
        addTo(stats.layerSums[i].values, layers[i].size());
    for (int m = 0; m < 2; ++m)
        for (size_t c = 0; c < all.size(); ++c)
            if (!clusters[m][c].empty()) addTo(stats.clusterAreas[m].values[all[c]], clusters[m][c].size());
    stats.stimulatedVolume += flat[f].value();
    *this = StimulatedAreaTerms();
}

void StimulatedArea::accumulateStimulatedAreaForces(const StimulatedAreaRecords& records,
                                                    const StimulatedAreaSettings& s, SpringML& spring) {
    StimulatedAreaTerms terms;
    addForceTerms(records, s, spring, terms);
    terms.take(records, false);
}

void StimulatedArea::accumulateStimulatedVolume(const StimulatedAreaRecords& records, const StimulatedAreaSettings& s,
                                                SpringML& spring) {
    StimulatedAreaTerms terms;
    addVolumeTerms(records, s, spring, terms);
    terms.take(records, false);
}

void StimulatedArea::accumulateMicrocrackArea(const StimulatedAreaRecords& records, const StimulatedAreaSettings& s,
                                              SpringML& spring) {
    StimulatedAreaTerms terms;
    addMicrocrackTerms(records, s, spring, terms);
    terms.take(records, false);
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

void StimulatedArea::addInSpringOrder(const StimulatedAreaRecords& records, const StimulatedAreaSettings& settings,
                                      StimulatedAreaLists& springs, bool sampled) {
    StimulatedAreaTerms terms;
    if (springs.empty()) {
        if (sampled && (settings.trackStimulatedArea || settings.trackMicrocrackArea)) terms.take(records, splitRun());
        return;
    }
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
        addForceTerms(records, settings, *spring, terms);
        addMicrocrackTerms(records, settings, *spring, terms);
    }
    all.clear();
    if (sampled && (settings.trackStimulatedArea || settings.trackMicrocrackArea))
        terms.take(records, splitRun());
    else
        terms.take(records, false);
}

double StimulatedArea::springArea(const SpringData& spring, double diameter) {
    const double As = discArea(diameter);
    return spring.getJointProp() ? jointPart(spring, As) : brokenPart(spring, As);
}

// Model-build entry point (assembly/ModelBuildStages.h).
namespace mechanics {

void prepareSeamHistories(Lattice& whole, const Global& global, ModelData& model) {
    StimulatedArea::initStimulatedArea(StimulatedAreaRecords::of(whole), whole.springs(), global, model);
}

} // namespace mechanics

} // namespace morvellattice
