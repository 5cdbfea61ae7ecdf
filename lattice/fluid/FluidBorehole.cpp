/*
 * Builds a well as two parallel chains, nodes and segments, and switches the clusters they feed.
 * Nodes must be created first, head first, since createSegment takes existing nodes and adds half
 * its volume to each. A restore takes another path: it appends bare nodes and segments whose
 * values the archive code fills in. Vectors of unique_ptr own both chains, while the next_
 * pointers only mirror their order.
 */
#include "fluid/FluidBorehole.h"

#include "assembly/Global.h"
#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBHSegment.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

#include <cmath>
#include <stdexcept>

namespace morvellattice {

namespace {

constexpr double pi = 3.14159265358979323846;

} // namespace

FluidBorehole::FluidBorehole(FluidBHContainer* container, double resistanceCoefficient, double radius,
                             bool applyProppantIntoClusters, const QString& name)
    : resistanceCoefficient_(resistanceCoefficient), radius_(radius),
      applyProppantIntoClusters_(applyProppantIntoClusters), container_(container), name_(name) {}

FluidBorehole::~FluidBorehole() = default;

FluidBHNode* FluidBorehole::createNode(const DVect3& position, bool pressureHead, const QString& stageNames,
                                       double pressure, double rate, const std::vector<InjectionRate>* rows,
                                       Clust* cluster, const ModelData* model) {
    const double reference = model ? ModelInSI::Sink::of(*model).minStressReference : 0.0;
    // fetch_add returns the value before the addition, so the first node gets id 1 and 0 stays
    // free to mean no node in the state file.
    auto node = std::make_unique<FluidBHNode>(nodeIdCounter_.fetch_add(1) + 1, position, cluster);
    if (!stageNames.isEmpty()) node->setStageNames(stageNames);
    if (cluster) ++activeNodeCount_;
    if (pressureHead) node->rateControlled_ = false;
    // The first non-zero source wins and the later ones are ignored. A pressure of 30e6 Pa with a
    // reference of 25e6 Pa stores 5e6 Pa; a pressure of exactly 0 counts as not given, even for a
    // pressure head.
    if (pressure != 0.0) {
        node->pressureBoundary_ = pressure - reference;
    } else if (rate != 0.0) {
        node->fixedRate_ = rate;
    } else if (rows && !rows->empty()) {
        const double density = container_ ? container_->particleDensity_ : FluidBHContainer::defaultParticleDensity;
        node->initializeInjectionSchedule(*rows, density);
    }
    // This has to follow setStageNames above, which replaces the whole list and would drop the
    // head's entry.
    if (nodes_.empty())
        node->stageNames_.append(QString::fromLatin1(FluidBHNode::headStageName));
    else
        nodes_.back()->next_ = node.get();
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

FluidBHSegment* FluidBorehole::createSegment(FluidBHNode* node1, FluidBHNode* node2) {
    if (!node1 || !node2) throw Exception("Borehole %1: a segment needs two flow nodes", name_);
    const double length = (node2->position_ - node1->position_).mag();
    // Returning before the counter is touched keeps segment ids consecutive.
    if (length == 0.0) return nullptr;
    auto segment = std::make_unique<FluidBHSegment>(segmentIdCounter_.fetch_add(1) + 1, node1, node2);
    segment->elevationDrop_ = node1->position_.z() - node2->position_.z();
    segment->length_ = length;
    segment->resistance_ = resistanceCoefficient_ * length;
    // Each end holds half of the segment's volume pi a^2 L.
    const double half = pi * radius_ * radius_ * length * 0.5;
    // Volumes add up over segments: with radius 0.1 m and length 10 m each end gains about 0.157
    // m3, so a node between two such segments holds about 0.314 m3.
    node1->volume_ += half;
    node2->volume_ += half;
    if (!segments_.empty()) segments_.back()->next_ = segment.get();
    segments_.push_back(std::move(segment));
    ++segmentCount_;
    return segments_.back().get();
}

void FluidBorehole::setHeadRate(double rate) {
    FluidBHNode* head = headNode();
    if (!head) return;
    head->flowRate_ = head->schedule_ ? 0.0 : rate;
}

void FluidBorehole::setClustersActive(bool active) {
    for (const auto& node : nodes_)
        setActivity(node->cluster_, active, modelLattice());
}

Lattice* FluidBorehole::modelLattice() const {
    const Global* model = container_ ? container_->model() : nullptr;
    return model ? model->L() : nullptr;
}

void FluidBorehole::setActivity(Clust* cluster, bool active, Lattice* lattice) {
    if (!cluster) return;
    // Both conditions are needed for the direct switch; a cluster of these kinds that has inside
    // joints still goes through setActive.
    const bool direct = cluster->kind_ == Clust::OpenHole || cluster->kind_ == Clust::PerforationTunnel;
    if (direct && cluster->globalFluidJointCount_ == 0)
        cluster->active_ = active;
    else
        cluster->setActive(active, lattice);
}

FluidBHNode& FluidBorehole::node(int index) const {
    if (index < 0 || size_t(index) >= nodes_.size()) throw std::out_of_range("invalid vector subscript");
    return *nodes_[size_t(index)];
}

FluidBHSegment& FluidBorehole::segment(int index) const {
    if (index < 0 || size_t(index) >= segments_.size()) throw std::out_of_range("invalid vector subscript");
    return *segments_[size_t(index)];
}

FluidBHNode* FluidBorehole::appendRestoredNode() {
    auto node = std::make_unique<FluidBHNode>(nodeIdCounter_.fetch_add(1) + 1, DVect3(), nullptr);
    if (!nodes_.empty()) nodes_.back()->next_ = node.get();
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

// Leaves segmentCount_ and the node volumes alone, unlike createSegment: both are restored from
// the file, and adding to them here would count them twice.
FluidBHSegment* FluidBorehole::appendRestoredSegment(FluidBHNode* node1, FluidBHNode* node2) {
    auto segment = std::make_unique<FluidBHSegment>(segmentIdCounter_.fetch_add(1) + 1, node1, node2);
    if (!segments_.empty()) segments_.back()->next_ = segment.get();
    segments_.push_back(std::move(segment));
    return segments_.back().get();
}

const IFluidBHNode* FluidBorehole::getFirstNode() const { return headNode(); }

const IFluidBHSegment* FluidBorehole::getFirstSegment() const { return firstSegment(); }

bool FluidBorehole::inStage(const FluidBHNode& node, double t) const {
    // Needs a borehole with at least one node, because front() of an empty vector is undefined.
    return node.isInCurrentStage(*nodes_.front(), t);
}

FluidBHNode* FluidBorehole::firstInStage(double t) const {
    // Starting at 1 skips the head, which would otherwise be returned whenever it has no schedule;
    // in that case node 1 is the result. An empty chain never enters the loop.
    for (size_t i = 1; i < nodes_.size(); ++i)
        if (inStage(*nodes_[i], t)) return nodes_[i].get();
    return nullptr;
}

void FluidBorehole::zeroRates(bool headToo) {
    // Without headToo the head keeps its flowRate_, the rate injected into the well.
    for (size_t i = headToo ? 0 : 1; i < nodes_.size(); ++i) {
        nodes_[i]->flowRate_ = 0.0;
        nodes_[i]->clusterRate_ = 0.0;
    }
}

void FluidBorehole::deactivateAll() { setClustersActive(false); }

} // namespace morvellattice
