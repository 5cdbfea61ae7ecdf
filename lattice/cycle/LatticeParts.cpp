// The parts the lattice owns beside its records, made when it is built and
// emptied before it goes: the operations of the boreholes and clusters,
// of the lattice section of the state file, of the mechanical time step
// and of the face values; the clusters themselves and the events.

#include "assembly/Lattice.h"
#include "cycle/LatticeSection.h"
#include "cycle/MechanicalTimeStep.h"
#include "fluid/Clust.h"
#include "fluid/FaceConditions.h"
#include "fluid/PerforationClusters.h"

namespace morvellattice {

void Lattice::createParts() {
    perforationClusters_.reset(new PerforationClusters);
    section_.reset(new LatticeSection);
    timeStep_.reset(new MechanicalTimeStep);
    faceConditions_.reset(new FaceConditions);
}

void Lattice::destroyParts() {
    for (Clust* cluster : wells_.clusters)
        delete cluster;
    wells_.clusters.clear();
    acousticEmission_.clear();
}

Clust* Lattice::addCluster(Borehole* owner, const DVect3& centre, double radius, int32_t id, bool withPressureDrop,
                           int32_t perforations, double perforationDiameter, double dischargeCoefficient,
                           double perforationFactor, int32_t kind, int32_t shape, const DVect3& axisStart,
                           const DVect3& axisEnd, const QString& stageName) {
    Clust* cluster =
        new Clust(owner, centre, radius, id, withPressureDrop, perforations, perforationDiameter, dischargeCoefficient,
                  perforationFactor, kind, shape, axisStart, axisEnd, stageName, int32_t(wells_.clusters.size()));
    wells_.clusters.push_back(cluster);
    return cluster;
}

} // namespace morvellattice
