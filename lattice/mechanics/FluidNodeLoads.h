#pragma once
// The batch-step loads on the fluid nodes and the rock of a built lattice:
// pore-pressure depletion from the description's domains and from zone
// files, proppant volume fractions, proppant per fracture area, proppant
// fines, fluid-node apertures, and the fluid nodes of an earlier run mapped
// onto the lattice. Owned by the lattice, whose slots of the same names
// forward here (assembly/LatticePartSlots.cpp); every call is handed the
// parts of the lattice the operation reads or writes (springs, nodes, spring
// cells, joint properties, clusters; the zone-file depletion and the imports
// the lattice itself), and the model it belongs to (null when there is
// none, which each operation reports). Holds no state between calls.

#include "core/ILatticeParts.h"
#include "core/SpringList.h"

#include "gorsk/Vector.h"

#include <QPair>
#include <QString>
#include <QVector>

#include <cstdint>
#include <vector>

namespace morvellattice {

class Clust;
class Global;
class Hexahedron;
class JointProp;
class Lattice;
class ModelData;
struct ImportedFJoint;

class FluidNodeLoads final : public IFluidNodeLoads {
public:
    // Lattice::applyDepletion (ILattice slot): the pore-pressure drops of
    // the description's depletion domains (the lattice's) on the springs of
    // the spring cells around them (none without cells), their ends of
    // nodes, with the report text (ApplyDepletion.cpp).
    QString applyDepletion(const SpringBucket* cells, const NodeArray& nodes, const ModelData* description,
                           const Global* model) const override;
    // Lattice::applyDepletionFile (ILattice slot): the drops of the zones of
    // a pore-pressure file (pressure in Pa per zone, in file order; the
    // translation in m) on the springs whose midpoints they hold, with the
    // report text (ApplyDepletionFile.cpp).
    QString applyDepletionFile(Lattice& lattice, const Global* model, double initialPressure,
                               const QVector<QPair<Hexahedron, double>>& zones, int nx, int ny, int nz, double dx,
                               double dy, double dz, const DCube& gridExtent, const DCube& filterExtent, double x0,
                               double y0, double z0, const DVect3& translation, bool uniformGrid) const override;
    // Lattice::applyZonePressureToSprings: the spring pass of
    // applyDepletionFile over one chunk; context is the pass's shared record
    // (lattice, zones, cell space, atomic counters).
    static void applyZonePressureToSprings(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t worker,
                                           uint32_t workers, void* context);
    // Lattice::applyProppantConcentration (ILattice slot): a proppant volume
    // fraction in the fluid elements of the springs chosen by joint label
    // ("All" or one joint label of jointProps). These three take the
    // lattice's springs (its own only in a split run) and joint properties.
    bool applyProppantConcentration(const SpringList& springs, const QVector<JointProp*>& jointProps,
                                    const Global* model, bool allSprings, const QString& jointLabels,
                                    double volumeFraction, QString& text) const override;
    // Lattice::applyProppantAreaConcentration (ILattice slot): a proppant
    // mass per fracture area (kg/m2), turned into a volume fraction by each
    // chosen element's aperture.
    bool applyProppantAreaConcentration(const SpringList& springs, const QVector<JointProp*>& jointProps,
                                        const Global* model, bool allSprings, const QString& jointLabels,
                                        double concentration, bool clusterSpringsOnly, QString& text) const override;
    // Lattice::setFluidNodeAperture (ILattice slot): a new aperture (m) for
    // the open fluid elements of the chosen jointed springs.
    bool setFluidNodeAperture(const SpringList& springs, const QVector<JointProp*>& jointProps, bool unused,
                              const QString& jointLabels, double aperture, QString& text) const override;
    // Lattice::applyProppantFines (ILattice slot): a fines volume (m3)
    // shared out over the clusters (the lattice's list) that are not fully
    // plugged and placed by model's fluid network; text in the units of
    // description (SI without one). False with "Fluid mode not
    // initialized." without fluid network.
    bool applyProppantFines(const std::vector<Clust*>& clusters, Global* model, const ModelData* description,
                            double volume, QString& text) const override;

    // Lattice::importFluidNodeAperture, Lattice::importFluidNodePropConc:
    // fluid nodes of an earlier run, each mapped onto the nearest spring
    // (Lattice::findClosestSpring, any kind; records without one are
    // skipped). The aperture import breaks a spring without fluid joint
    // (Lattice::breakSpring, which may refuse) and opens it: F -= 0.4 a kn n,
    // flat-joint contacts sharing the new force. The proppant import gives
    // the spring's fluid joint the volume fraction c / (rho a) (c kg/m2, rho
    // the proppant density, a the joint's aperture > 0; joints without
    // aperture take none) when that is more than it holds. crackCounter >= 0
    // becomes the microcrack counter (the change counter) and stamps the
    // matched cracks; creationTime >= 0 (s) becomes their break time. Report
    // texts; "Spring cell space is empty" without spring cells, nothing
    // changed.
    QString importFluidNodeAperture(Lattice& lattice, Global* model, const std::vector<ImportedFJoint>& records,
                                    int32_t crackCounter, double creationTime) const;
    QString importFluidNodePropConc(Lattice& lattice, const Global* model, const std::vector<ImportedFJoint>& records,
                                    int32_t crackCounter, double creationTime) const;
};

} // namespace morvellattice
