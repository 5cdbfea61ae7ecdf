#pragma once
// The lattice's step parts (mechanics/) as the lattice's own slots and the
// folders below mechanics/ reach them: each part derives from its view,
// which the lattice holds as the second argument of its OwnedPart. One
// virtual call per operation, never per element.

#include "core/CalibrationState.h"

#include "gorsk/Vector.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace morvellattice {

class Clust;
class Global;
class IGlobal;
class Lattice;
class ModelData;
class NodeArray;
class SpringBucket;
class SpringList;
struct LatticeStatistics;
struct PageSpan;

// The law of motion (mechanics/LawOfMotion.h) with the calibration record
// it drives and reports to.
class LawOfMotionView {
public:
    virtual ~LawOfMotionView() = default;
    // Lattice::calibrationState: the calibration record, created zeroed on first use.
    CalibrationState& calibrationState() {
        if (!calibration_) calibration_ = std::make_unique<CalibrationState>();
        return *calibration_;
    }
    // The record as it is: null before its first use.
    CalibrationState* calibrationRecord() const { return calibration_.get(); }
    // A new, zeroed record in place of the old one.
    CalibrationState& replaceCalibrationState() {
        calibration_ = std::make_unique<CalibrationState>();
        return *calibration_;
    }
    void releaseCalibrationState() { calibration_.reset(); }
    // Lattice::applyCalibrationVelocity (ILattice slot): the record takes the
    // velocity's z part; with platen nodes they move at it (ramped) at the
    // model's time (the platen nodes are of nodes); Exception without a model then.
    virtual void applyCalibrationVelocity(NodeArray& nodes, const IGlobal* model, const DVect3& velocity) = 0;

private:
    std::unique_ptr<CalibrationState> calibration_;
};

// The cluster pressures and the fracture-area queries of the histories
// (mechanics/ClusterPressures.h).
class ClusterPressuresView {
public:
    virtual ~ClusterPressuresView() = default;
    // Lattice::updateClusterPressures.
    virtual void updateClusterPressures(const std::vector<Clust*>& clusters) const = 0;
    // Lattice::stimulatedArea.
    virtual double stimulatedArea(const LatticeStatistics& stats, int32_t typeCode, int32_t kind, bool single,
                                  int32_t index) const = 0;
    // Lattice::clusterFractureArea.
    virtual double clusterFractureArea(const LatticeStatistics& stats, bool single, int32_t index, const Clust* cluster,
                                       bool withJoints, bool withCracks) const = 0;
};

// The crack paths of the clusters (mechanics/CrackConnectivity.h).
class CrackConnectivityView {
public:
    virtual ~CrackConnectivityView() = default;
    // Lattice::refreshCrackConnectivity over the lattice's nodes and
    // springs, with model's settings (defaults for a null model) and the
    // lattice's description (may be null).
    virtual void refreshCrackConnectivity(NodeArray& nodes, SpringList& springs, const ModelData* description,
                                          const Global* model) const = 0;
};

// The CAD joint layers cut into a lattice's springs (mechanics/CadLayers.h).
class CadLayersView {
public:
    virtual ~CadLayersView() = default;
    // Lattice::addCadJointLayers.
    virtual void addCadJointLayers(Lattice& lattice, SpringBucket& cells, NodeArray& nodes, bool progress,
                                   bool noSpringVector) const = 0;
};

// The diversion balls (mechanics/ClusterPlugging.h), as the lattice's two
// ILattice slots reach them with its clusters and description and the
// current model (either null for none).
class PluggingView {
public:
    virtual ~PluggingView() = default;
    // Lattice::applyPluggingBalls.
    virtual bool applyPluggingBalls(const std::vector<Clust*>& clusters, const ModelData* description, Global* model,
                                    int balls, QStringList& lines) const = 0;
    // Lattice::removeDiversionBalls.
    virtual bool removeDiversionBalls(const std::vector<Clust*>& clusters, const ModelData* description, Global* model,
                                      QStringList& lines) const = 0;
};

// The force pass (mechanics/ForceDisplacement.h) as the lattice reaches the
// buffers it owns when the nodes or the lattice go.
class ForcePassView {
public:
    virtual ~ForcePassView() = default;
    // Drops the gather's hold on the nodes' store (the nodes are deleted).
    virtual void releaseNodes() = 0;
    // The pages of the gather, incidence and spring-value buffers, for a
    // release in one pass before they are freed.
    virtual void appendBufferPages(std::vector<PageSpan>& out) const = 0;
};

} // namespace morvellattice
