#include "fluid/FluidBorehole.h"

#include "fluid/FluidBHNode.h"
#include "fluid/FluidBHSegment.h"

#include "gorsk/Exception.h"

#include <stdexcept>

namespace morvellattice {

FluidBorehole::FluidBorehole(const QString& name) : name_(name) {}

FluidBorehole::~FluidBorehole() = default;

FluidBHNode* FluidBorehole::appendNode(std::unique_ptr<FluidBHNode> node) {
    if (!node) throw Exception("Borehole %1: a flow node cannot be null", name_);
    if (node->borehole_) throw Exception("Borehole %1: flow node %2 already belongs to a borehole", name_, node->id_);
    node->borehole_ = this;
    if (!nodes_.empty()) nodes_.back()->next_ = node.get();
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

FluidBHSegment* FluidBorehole::addSegment(FluidBHNode* node1, FluidBHNode* node2) {
    if (!node1 || !node2 || node1 == node2 || node1->borehole_ != this || node2 != lastNode())
        throw Exception("Borehole %1: a segment must join one of its nodes to its last node", name_);
    auto segment = std::make_unique<FluidBHSegment>(int32_t(segments_.size()) + 1, node1, node2);
    if (!segments_.empty()) segments_.back()->next_ = segment.get();
    segments_.push_back(std::move(segment));
    return segments_.back().get();
}

FluidBHNode& FluidBorehole::node(int index) const {
    if (index < 0 || size_t(index) >= nodes_.size()) throw std::out_of_range("invalid vector subscript");
    return *nodes_[size_t(index)];
}

FluidBHSegment& FluidBorehole::segment(int index) const {
    if (index < 0 || size_t(index) >= segments_.size()) throw std::out_of_range("invalid vector subscript");
    return *segments_[size_t(index)];
}

FluidBHNode* FluidBorehole::lastNode() const { return nodes_.empty() ? nullptr : nodes_.back().get(); }

const IFluidBHNode* FluidBorehole::getFirstNode() const { return nodes_.empty() ? nullptr : nodes_.front().get(); }

const IFluidBHSegment* FluidBorehole::getFirstSegment() const {
    return segments_.empty() ? nullptr : segments_.front().get();
}

void FluidBorehole::applyInitialRate(double rate) {
    if (nodes_.empty()) return;
    FluidBHNode& head = *nodes_.front();
    head.fixedRate_ = head.schedule_ ? 0.0 : rate;
}

} // namespace morvellattice
