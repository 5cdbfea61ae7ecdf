/*
 * Sets up and tears down a lattice's stores of nodes and springs, answers lookups on them, and
 * keeps the table of unit-spring values per material. The nodes, springs, joint properties and
 * indexes live in stores_, while the output sink and material table live in run_; the step parts
 * are reached through view() pointers. The geometric queries build on each other: springRadius
 * feeds springArea, which feeds springAreaValue. The material table must be filled, by
 * buildMaterialTable from the records of Global or by setMaterialTable, before the per-node
 * material getters have a row to return.
 */
#include "assembly/Lattice.h"

#include "assembly/Global.h"
#include "assembly/LatticeModel.h"
#include "cells/SpringBucket.h"
#include "cells/SpringCandidates.h"
#include "core/IGlobal.h"
#include "core/LatticeStepViews.h"
#include "core/MaterialRecord.h"
#include "core/OutputUnits.h"
#include "core/ProcessDomain.h"
#include "core/ReleasePages.h"
#include "model/JointSet.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

namespace morvellattice {

namespace {
constexpr uint64_t initialChunkSize = 1000;
constexpr uint64_t entityChunkSize = 200;
// Passes over fewer nodes or springs stay on the calling thread.
constexpr uint64_t entitySerialBelow = 1024;
// Also the batch size of the deletion: one progress message goes out before each batch of this
// many nodes.
constexpr int64_t nodesPerProgressUpdate = 100000;
constexpr int64_t springsPerProgressUpdate = 250000;
constexpr double pi = 3.14159265358979323846;

// One counter for the whole process, not one per lattice. It holds the last id given out, so 0
// means none yet.
std::atomic<int32_t> clusterIdCounter{0};

// Used for negative indices too, with the same wording: index 12 of 10 springs gives "Spring index
// 12 is not below the count 10".
[[noreturn]] void outOfRange(const char* what, int64_t i, int64_t count) {
    throw std::out_of_range(std::string(what) + " index " + std::to_string(i) + " is not below the count " +
                            std::to_string(count));
}

// Rounds down and caps at 100, so that a percentage never reaches 101, the code sent when a task
// is finished. The cap matters where the total is only an estimate, as in destroySprings.
int32_t boundedPercent(double percent) { return int32_t(std::min(100.0, std::floor(percent))); }
} // namespace

ILattice::~ILattice() = default;

Lattice::Lattice(morvel::IKernelOutput* output) {
    run_.output = output;
    stores_.nodes.setChunkSize(initialChunkSize);
    stores_.springs.setChunkSize(initialChunkSize);
    stores_.nodes.setChunkSize(entityChunkSize);
    stores_.springs.setChunkSize(entityChunkSize);
    stores_.nodes.setSerialBelow(entitySerialBelow);
    stores_.springs.setSerialBelow(entitySerialBelow);
    // The mechanical passes end on short chunks, so the caller waits less
    // for the last thread.
    stores_.nodes.setFineTail(true);
    stores_.springs.setFineTail(true);

    // Restarts the ids, so the first cluster made after this gets id 1.
    clusterIdCounter.store(0);
}

Lattice::~Lattice() {
    progress(run_.output, -1, QStringLiteral("Deleting node array"));
    // Nodes and springs go first, while the parts are still alive: destroyNodes calls into the
    // force pass, and destroySprings asks the run control for its output.
    destroyNodes();
    destroySprings();
    progress(run_.output, -1, QStringLiteral("Finishing deleting lattice"));
    progress(run_.output, 101, QString());

    run_.materials.clear();
    run_.materialCount = 0;
    if (LawOfMotionView* motion = motion_.view()) motion->releaseCalibrationState();
    // The lattice owns these raw pointers. The list is cleared right after the deletes so that no
    // dangling entry stays behind.
    for (JointProp* joint : stores_.jointProps)
        delete joint;
    stores_.jointProps.clear();
    stores_.nodeCells.reset();
    stores_.brick.reset();
    // The boreholes and clusters go with the part that owns them.
    // The description may be gone already: its back links are cleared by
    // whoever made them, while it is alive (assembly/ModelDataLink.h).
    perforationClusters_.reset();
    if (IAcousticEvents* events = acousticEmission_.view()) events->clear();
    run_.modelData = nullptr;
    // The force pass's buffers go with its part: their pages go back
    // first, in one pass on the pool.
    if (const ForcePassView* pass = forcePass_.view()) {
        // The page spans have to be collected while the force pass still holds its buffers, since
        // the part itself is destroyed only after this body ends.
        std::vector<PageSpan> buffers;
        pass->appendBufferPages(buffers);
        releasePagesOnPool(buffers);
    }
    progress(run_.output, 101, QString());
}

// The ILattice slots of the step parts, through the parts' views with the
// model of the call or the lattice's.
void Lattice::applyCalibrationVelocity(const IGlobal* model, const DVect3& velocity) {
    motion_.view()->applyCalibrationVelocity(stores_.nodes, model, velocity);
}

bool Lattice::applyPluggingBalls(int balls, QStringList& lines) {
    return plugging_.view()->applyPluggingBalls(clusters(), run_.modelData, model_, balls, lines);
}

bool Lattice::removeDiversionBalls(QStringList& lines) {
    return plugging_.view()->removeDiversionBalls(clusters(), run_.modelData, model_, lines);
}

// A null sink is allowed and drops the message, so callers need no test of their own. In this code
// -1 comes with a text, 0 to 100 is a percentage, and 101 closes a task.
void Lattice::progress(morvel::IKernelOutput* sink, int code, const QString& text) const {
    if (sink) sink->progress(code, text);
}

void Lattice::destroyNodes() {
    progress(run_.output, -1, QStringLiteral("Deleting nodes"));
    const size_t n = stores_.nodes.size();
    // With 250000 nodes the batches start at 0, 100000 and 200000 and report 0, 40 and 80 percent;
    // std::min ends the last one at 250000. With no nodes the body never runs, so the division by
    // n is never reached with zero.
    for (size_t from = 0; from < n; from += size_t(nodesPerProgressUpdate)) {
        progress(run_.output, boundedPercent(double(from) / double(n) * 100.0), QString());
        stores_.nodes.deleteNodes(from, std::min(n, from + size_t(nodesPerProgressUpdate)));
    }
    // The force pass's hold on the nodes' store goes with them.
    if (ForcePassView* pass = forcePass_.view()) pass->releaseNodes();
    stores_.nodes.clearDropping();
    stores_.nodes.resetChunks();
    progress(run_.output, 101, QString());
}

void Lattice::destroySprings() {
    // The heading goes to the run control's output when there is one; the percentages below go to
    // run_.output.
    morvel::IKernelOutput* facade = runControl_->output();
    progress(facade ? facade : run_.output, -1, QStringLiteral("Deleting springs"));
    const size_t count = stores_.springs.size();
    // The total comes from the id counter, not from the list size, and falls back to 1 so the
    // division is defined. With 500000 for both, the second batch reports 250001 / 500000, floored
    // to 50 percent. If the counter is lower than the list size, boundedPercent holds the result
    // at 100.
    const double total = stats_.nextSpringId != 0 ? double(stats_.nextSpringId) : 1.0;
    for (size_t from = 0; from < count; from += size_t(springsPerProgressUpdate)) {
        progress(run_.output, boundedPercent(double(from + 1) / total * 100.0), QString());
        stores_.springs.deleteSprings(from, std::min(count, from + size_t(springsPerProgressUpdate)));
    }
    stores_.springs.clearDropping();
    stores_.springs.resetChunks();
}

// Finds the lattice through the process-wide Global for code that has no lattice at hand. The
// caller's name goes into the message, and the two tests are separate so that the message tells
// which of the two pointers was null.
Lattice& Lattice::ofModel(const char* caller) {
    Global* model = Global::instance();
    if (!model) throw Exception("%1: Global::instance() returns null!", caller);
    if (!model->L()) throw Exception("%1: Global::instance()->L() returns null!", caller);
    return *model->L();
}

Global* modelOf(const Lattice& lattice) { return lattice.model(); }

// Returns the first index in [from, to) whose spring is broken, or to itself when there is none,
// even if to lies past the end of the list. A caller can therefore loop while the result is below
// to, passing the last result plus one. With 10 springs of which only 7 is broken, (-3, 20) gives
// 7 and (8, 20) gives 20.
int64_t nextBrokenSpring(const Lattice& lattice, int64_t from, int64_t to) {
    const SpringList& springs = lattice.stores().springs;
    const int64_t end = std::min(to, int64_t(springs.size()));
    int64_t k = std::max<int64_t>(from, 0);
    // A bound list has its broken states in one contiguous array, so the scan reads that and need
    // not follow a pointer to each spring.
    if (springs.isBound()) {
        // Record k is spring k's; a null entry's is a default one.
        const SpringStore::Link* const link = springs.store().link.data();
        for (; k < end; ++k)
            if (link[k].brokenState != 0) return k;
        return to;
    }
    for (; k < end; ++k) {
        const SpringML* s = springs[size_t(k)];
        if (s && s->brokenState() != 0) return k;
    }
    return to;
}

// fetch_add returns the value before the addition, hence the + 1. Being atomic, it cannot give two
// threads the same id.
int32_t Lattice::nextClusterId() { return clusterIdCounter.fetch_add(1) + 1; }

// Raises the counter to at least id and never lowers it: from 5, id 9 makes the next new id 10,
// while id 3 changes nothing. A failed exchange reloads current, so the loop also ends when
// another thread has raised the counter far enough.
void Lattice::keepClusterIdsAbove(int32_t id) {
    int32_t current = clusterIdCounter.load();
    while (current < id && !clusterIdCounter.compare_exchange_weak(current, id)) {
    }
}

const Node& Lattice::nodeAt(int64_t i) const { return stores_.nodes.checkedNode(i); }

// Shares the lookup of the const overload. Casting const away is valid here because this overload
// is only chosen on a non-const lattice.
Node& Lattice::nodeAt(int64_t i) { return const_cast<Node&>(static_cast<const Lattice*>(this)->nodeAt(i)); }

const LatticeWells& Lattice::wells() const {
    // Static because the function returns a reference: the empty wells must outlive the call when
    // there is no cluster store.
    static const LatticeWells none;
    const IClusterStore* store = perforationClusters_.view();
    return store ? store->wells() : none;
}

// ---- ILattice: nodes and springs ----

const ISpring* Lattice::spring(int64_t i) const {
    const int64_t n = int64_t(stores_.springs.size());
    if (i < 0 || i >= n) outOfRange("Spring", i, n);
    // Only the index is checked. The entry itself can be null, so the caller has to test the
    // result.
    return stores_.springs[size_t(i)];
}

DVect3 Lattice::nodePosition(int64_t i, bool fieldUnits) const { return nodeAt(i).position(fieldUnits); }

bool Lattice::bothInCluster(int64_t i, int64_t j) const {
    // Node j is looked up only if node i is in a cluster, so a bad j can go unnoticed here.
    // crossesClusterBoundary looks up both nodes first.
    return nodeAt(i).hasState(Node::InCluster) && nodeAt(j).hasState(Node::InCluster);
}

bool Lattice::crossesClusterBoundary(int64_t i, int64_t j) const {
    const Node& a = nodeAt(i);
    const Node& b = nodeAt(j);
    return (a.hasState(Node::InCluster) && b.hasState(Node::ClusterBoundary)) ||
           (a.hasState(Node::ClusterBoundary) && b.hasState(Node::InCluster));
}

bool Lattice::bothOnClusterBoundary(int64_t i, int64_t j) const {
    return nodeAt(i).hasState(Node::ClusterBoundary) && nodeAt(j).hasState(Node::ClusterBoundary);
}

const INode* Lattice::node(int64_t i) const {
    const int64_t n = int64_t(stores_.nodes.size());
    if (i < 0 || i >= n) outOfRange("Node", i, n);
    return stores_.nodes[size_t(i)];
}

// The radius is the model resolution times the mean size factor of the two end nodes: at
// resolution 0.5 with factors 1 and 0.5 it is 0.375.
double Lattice::springRadius(const ISpring* spring) const {
    if (!spring) throw Exception("ILattice::springRadius needs a spring");
    const Global* model = model_;
    if (!model) throw Exception("ILattice::springRadius: Global::instance() returns null!");
    // Sub-lattice springs return before their end nodes are read, so neither size factors nor a
    // missing node affect them.
    if (spring->flagWord() & Spring::SUB_LATTICE) return model->finestResolution();
    const INode* a = node(spring->end1());
    const INode* b = node(spring->end2());
    if (!a || !b) throw Exception("ILattice::springRadius: spring %1 has a missing end node", spring->id());
    return model->resolution() * (a->sizeFactor() + b->sizeFactor()) * 0.5;
}

double Lattice::springArea(const ISpring* spring) const {
    // Comes before the spring is used below, because springRadius throws on a null spring.
    const double r = springRadius(spring);
    const double unused = 0.0;
    return pi * r * r * spring->fluidValue(false, unused, 3);
}

double Lattice::springAreaValue(const ISpring* spring) const {
    const double unused = 0.0;
    return springArea(spring) * spring->fluidValue(false, unused, 6);
}

double Lattice::springFluidFlag(const ISpring* spring) const {
    if (!spring) throw Exception("ILattice::springFluidFlag needs a spring");
    const double unused = 0.0;
    return spring->fluidValue(false, unused, 7);
}

// The reference points into run_.materials and is valid only until the table is replaced by
// buildMaterialTable or setMaterialTable; do not keep it across those calls.
const double& Lattice::nodeMaterialMass(int32_t node) const {
    const int32_t m = nodeAt(node).material();
    if (m < 0 || size_t(m) >= run_.materials.size()) outOfRange("Material", m, int64_t(run_.materials.size()));
    return run_.materials[size_t(m)].mass;
}

const double& Lattice::nodeMaterialStiffness(int32_t node) const {
    const int32_t m = nodeAt(node).material();
    if (m < 0 || size_t(m) >= run_.materials.size()) outOfRange("Material", m, int64_t(run_.materials.size()));
    return run_.materials[size_t(m)].normalStiffness;
}

// ---- ILattice: operations of the mechanics, fluid, events and joint sets ----

// The joint-set operations are in generation/LatticeJoint*.cpp and
// generation/LatticeFacetJoints.cpp.

void Lattice::springCellsNearSegment(std::unordered_set<int>& cells, double r, const DVect3& a, const DVect3& b) const {
    // Without a spring cell index the set is left as it was. The call is qualified because the
    // member of the same name would otherwise hide the free function.
    if (const SpringBucket* bucket = stores_.springCells.get())
        morvellattice::springCellsNearSegment(*bucket, cells, r, a, b);
}

// The event store's slots (events/AEContainer.h).
const AETensionEvent* Lattice::tensionEvent(const int& i) const { return acousticEmission_.view()->tensionEvent(i); }

const AESlipJoint* Lattice::slipEvent(const int& i) const { return acousticEmission_.view()->slipEvent(i); }

bool Lattice::combineMicroseismicEvents(QStringList& messages, int magnitudeWindow) {
    return acousticEmission_.view()->combineSlipEvents(messages, magnitudeWindow);
}

void Lattice::indexSpringsById(int expectedCount) {
    // Two passes are needed: the index is prepared with the largest id before the first insert. If
    // there are no springs, largest stays -1.
    int64_t largest = -1;
    for (const SpringML* spring : stores_.springs)
        if (spring) largest = std::max(largest, spring->id_);
    // A negative expected count is raised to 0 first, since converting it straight to size_t would
    // give a huge number.
    stores_.springIndex.prepare(largest, size_t(std::max(expectedCount, 0)));
    for (SpringML* spring : stores_.springs)
        if (spring) stores_.springIndex.insert(spring->id_, spring);
}

// Unit-spring values of a node of size factor 1 at spacing d:
//   kn = stiffness scale K d, t = tensile scale T d^2, m = rho d^3,
//   k = permeability scale k d^2, g = KIc d sqrt(d) tensile scale / toughness scale,
//   conductance = conductance scale lambda d^2, heat capacity = m c.
void Lattice::buildMaterialTable(const Global& global) {
    const double d = global.geometry().resolution;
    const double d2 = d * d;
    // One factor scales both the scalar permeability and the tensor, which keeps the two
    // consistent for isotropic materials, whose tensor is built from the same scalar.
    const double permeabilityScale = global.constants().latticeConstantF * d2;
    std::vector<LatticeMaterial> table(size_t(global.materialCount()));
    for (size_t i = 0; i < table.size(); ++i) {
        const MaterialRecord& r = global.material(int(i));
        LatticeMaterial& m = table[i];
        const double K = r.bulkModulus();
        const double G = r.shearModulus();
        const double denominator = 2.0 * (3.0 * K + G);
        // Recovers Poisson's ratio from the two moduli. E = 30 and v = 0.25 give K = 20 and G =
        // 12, and (60 - 24) / (2 * 72) returns 0.25. A record with both moduli zero gets 0 instead
        // of NaN.
        m.poissonRatio = denominator != 0.0 ? (3.0 * K - 2.0 * G) / denominator : 0.0;
        m.normalStiffness = global.springModel().springProperty1 * K * d;
        m.tensileStrength = global.springModel().springProperty2 * r.tensileStrength * d2;
        // Must be set before heatCapacityTerm, which multiplies it. At d = 0.5 a density of 2600
        // gives 2600 * 0.125 = 325.
        m.mass = r.density * d2 * d;
        m.permeability = r.permeability * permeabilityScale;
        m.anisotropic = r.anisotropic;
        m.permeabilityTensor = r.permeabilityTensor.mul(permeabilityScale);
        m.conductivityTerm = global.constants().latticeConstantH * r.thermalConductivity * d2;
        m.heatCapacityTerm = m.mass * r.specificHeat;
        m.thermalTerm = r.thermalExpansion;
        m.toughness = r.fractureToughness * d * std::sqrt(d) * global.springModel().springProperty2 /
                      global.springModel().springProperty3;
    }
    // The table is built aside and moved in whole, so an exception in the loop leaves the earlier
    // one in place. fillFacetTerms has to follow, as it writes into run_.materials.
    run_.materials = std::move(table);
    run_.materialCount = int32_t(run_.materials.size());
    fillFacetTerms(global);
}

// Rows past the model's materials are left as they are: the loops send
// their springs the general way, which reports the unknown material.
void Lattice::fillFacetTerms(const Global& global) {
    std::vector<LatticeMaterial>& table = run_.materials;
    // The smaller of the two counts bounds the loop, with a negative material count taken as 0: 5
    // rows and 3 materials fill rows 0 to 2.
    const size_t count = std::min(table.size(), size_t(std::max(global.materialCount(), 0)));
    for (size_t i = 0; i < count; ++i) {
        const MaterialRecord& r = global.material(int(i));
        LatticeMaterial& m = table[i];
        // These three are the rock's own values, not multiplied by the spacing or the spring
        // properties. The factors are kept once for all materials in facetScales below.
        m.bulkModulus = r.bulkModulus();
        m.rockTensileStrength = r.tensileStrength;
        m.fractureToughness = r.fractureToughness;
    }
    FacetScales& f = run_.facetScales;
    f.halfStiffness = 0.5 * global.springModel().springProperty1;
    f.strength = global.springModel().springProperty2;
    f.toughnessDivisor = 2.0 * global.springModel().springProperty3;
    f.resolution = global.geometry().resolution;
}

// Copies the rows as given and keeps materialCount in step with them. The facet scales stay as
// they were; the overload below replaces both.
void Lattice::setMaterialTable(const std::vector<LatticeMaterial>& materials) {
    run_.materials = materials;
    run_.materialCount = int32_t(run_.materials.size());
}

void Lattice::setMaterialTable(const std::vector<LatticeMaterial>& materials, const FacetScales& scales) {
    setMaterialTable(materials);
    run_.facetScales = scales;
}

} // namespace morvellattice
