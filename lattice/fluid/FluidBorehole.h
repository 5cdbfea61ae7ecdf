#pragma once
// One well of the borehole flow network: its flow nodes in chain order from
// the head, and the segments joining them. Owns both; deleted by the
// container.
//
// Nodes are appended at the end of the chain (each linked as the next of
// the one before). A segment joins an earlier node of this borehole to the
// last one, so walking the segments follows the chain down the well.

#include "fluid/IFluidBorehole.h"

#include <QString>
#include <memory>
#include <vector>

namespace morvellattice {

class FluidBHNode;
class FluidBHSegment;

class FluidBorehole final : public IFluidBorehole {
public:
    explicit FluidBorehole(const QString& name);
    ~FluidBorehole();
    FluidBorehole(const FluidBorehole&) = delete;
    FluidBorehole& operator=(const FluidBorehole&) = delete;

    const QString& name() const { return name_; }

    // Takes node (not null, not in a borehole yet) to the end of the chain.
    // Exception otherwise.
    FluidBHNode* appendNode(std::unique_ptr<FluidBHNode> node);
    // A new segment from node1 to node2 at the end of the segment chain,
    // with the next segment id. Exception unless node1 is a node of this
    // borehole and node2 its last node, distinct from node1.
    FluidBHSegment* addSegment(FluidBHNode* node1, FluidBHNode* node2);

    int nodeCount() const { return int(nodes_.size()); }
    int segmentCount() const { return int(segments_.size()); }
    // std::out_of_range outside [0, count).
    FluidBHNode& node(int index) const;
    FluidBHSegment& segment(int index) const;
    FluidBHNode* lastNode() const;
    // A new initial rate (m3/s) for the head: it takes the rate unless it
    // follows a stage schedule, then 0. Nothing without nodes.
    void applyInitialRate(double rate);

    // IFluidBorehole
    const IFluidBHNode* getFirstNode() const override;
    const IFluidBHSegment* getFirstSegment() const override;

private:
    QString name_;
    std::vector<std::unique_ptr<FluidBHNode>> nodes_;
    std::vector<std::unique_ptr<FluidBHSegment>> segments_;
};

} // namespace morvellattice
