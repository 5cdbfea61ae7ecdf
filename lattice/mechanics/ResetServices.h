#pragma once
// The reset services and queries of a built lattice: microcracks healed,
// the strength of slipped joints given back, the leak-off reference
// pressure, the block-model zones imported, the mean joint stress near a
// spring, the stress of a spring set and the clusters' fluid-node counts.
// Owned by the lattice, whose slots of the same names forward here
// (assembly/LatticePartSlots.cpp); every call is handed the parts of the
// lattice the operation reads or writes (springs, nodes, spring cells,
// clusters; the joint stress and the block model the lattice itself), and,
// where it reads one, the model it belongs to (null when there is none).
// Holds no state between calls.

#include "core/ILatticeParts.h"
#include "core/SpringList.h"

#include "gorsk/Vector.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Clust;
class Global;
class ILattice;
class ISpring;
class Lattice;
class ModelData;
class NodeArray;
class RunControl;
class SpringBucket;
class ZoneData;

class ResetServices final : public IResetServices {
public:
    ResetServices();
    // Lattice::healMicrocracks (ILattice slot): springs whose fluid element
    // has no neighbour drop it and are intact again (their end nodes' intact
    // counts, in nodes, rise). Exception for an end index outside nodes.
    void healMicrocracks(SpringList& springs, NodeArray& nodes) const override;
    // Lattice::reinstallJointStrength (ILattice slot): every jointed spring
    // takes back its joint's strengths, gap and aperture and is no longer
    // slipped (the fluid volume factor, network and cavitation pressure of
    // model, the defaults without one); the number of jointed springs. An
    // impermeable joint's end nodes (in nodes) leave the cluster's path.
    uint32_t reinstallJointStrength(SpringList& springs, NodeArray& nodes, const Global* model,
                                    int unused) const override;
    // Lattice::initializeReferencePressure (ILattice slot): leak-off
    // reference pressure := the fluid element's pressure on every jointed
    // spring of springs (the lattice's) without SKIP_MECH that has one.
    void initializeReferencePressure(SpringList& springs) const override;
    // Lattice::jointStressNear (ILattice slot): mean joint stress (Pa) over
    // the springs within radius (m) of the spring's midpoint that carry a
    // joint of the same name and id. Reads the spring cells, the nodes and
    // the lattice's spring radii (which need its model).
    void jointStressNear(const Lattice& lattice, const ISpring* spring, double radius, double& normalStress,
                         DVect3& shearStress) const override;
    // Lattice::importTarqaBlockModel (ILattice slot): the zones of the
    // description's block model give the springs around them their
    // lithology and stresses; the report, also in resultText. Exception
    // text as the report without model (null) or description.
    QString importTarqaBlockModel(Lattice& lattice, const Global* model, QString& resultText,
                                  bool globalCoordinates) const override;
    // Lattice::setSegmentTemperatures (ILattice slot):
    // HeatTransfer::setSegmentTemperatures.
    void setSegmentTemperatures(SpringBucket* cells, const NodeArray& nodes, RunControl& run,
                                morvel::IKernelOutput* output, Global* model, ModelData* description,
                                const QStringList& segmentTemperatures) const override;
    // Lattice::springStressZone: a new zone record (the caller owns it)
    // whose stress tensor (Pa) is the sum of Lattice::accumulateSpringStress
    // over springs (with normalOnly, and the end code of each spring: 0 both
    // ends, 1 or 2 that end only) divided by volume (m3) in a Voronoi
    // lattice, else by the volume shares the springs carry (stressVolume_);
    // no divisor leaves the tensor zero. Exception for end codes that do not
    // match the springs or without a model (null).
    ZoneData* springStressZone(const ILattice& lattice, const Global* model, bool normalOnly,
                               const std::vector<const ISpring*>& springs, const std::vector<int32_t>& endCodes,
                               double volume) const;
    // Lattice::countClusterFluidNodes: every cluster of clusters (the
    // lattice's list) gets its inside count := the
    // number of its inside fluid joints owned here, summed over all
    // processes in a split run (one MPI_Allreduce over the whole cluster
    // list: collective, the same list on every process).
    void countClusterFluidNodes(const std::vector<Clust*>& clusters) const;

private:
    // The spring cells near the midpoint of jointStressNear, kept from call
    // to call (model thread only).
    mutable std::unordered_set<int> cellScratch_;
};

} // namespace morvellattice
