#pragma once
// Excavation, core removal and liners: the springs, fluid joints and pipes
// of a removed volume taken out and every reference to them brought up to
// date; the cores of open-hole and tunnel clusters and of the cluster
// segments of boreholes; liners on the cased segments. Owned by the
// lattice, whose slots of the same names forward here (assembly/LatticePartSlots.cpp);
// every call is handed the lattice it cuts and the model it belongs to
// (null when there is none, refused with an Exception). Holds no state
// between calls.

#include "core/ILatticeParts.h"
#include "mechanics/ExcavationSets.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace morvellattice {

class Clust;
class FluidJoint;
class Global;
class HistContainer;
class ISpring;
class Lattice;
class ModelData;

class Excavation final : public IExcavation {
public:
    // Lattice::removeExcavatedElements: takes out the springs of the removed
    // volume (excavation mode: an end node excavated, bit 30; coreMode: flag
    // CORE), the fluid joints on them and the pipes that touch those joints.
    // The wall left behind: every fluid joint on a spring of a node that
    // keeps a spring to an excavated node is held at pressure 0 and both its
    // nodes get bit 33. A removed spring that counted as intact lowers the
    // counts of its ends once. Every history bound to a removed spring is
    // unbound and inactive; a flow-rate history of a removed pipe stays
    // active and reads 0. Kept springs keep their order and take their
    // position as id. In coreMode a kept liner spring (LINER_SPRING) loses
    // its fluid joint and joint. The spring cell space is refilled (with
    // model's resolution and search factor); a cancel seen meanwhile is left
    // to the caller, which finishes rebuildAfterExcavation first (the cancel
    // flag stays set). network and histories may be null. The sets collect
    // what was deleted (they may already hold earlier removals).
    void removeExcavatedElements(Lattice& lattice, const Global* model, FluidJoint* network, HistContainer* histories,
                                 bool coreMode, RemovedSprings& removedSprings,
                                 RemovedFluidJoints& removedFluidJoints) const;
    // Lattice::markImpermeableAroundNode: the wall marking around node for
    // spring (see above); counter += the fluid joints marked. Nothing when
    // both ends of spring are excavated.
    void markImpermeableAroundNode(NodeArray& nodes, const NodeSpringMap& map, const SpringML& spring, int64_t node,
                                   int32_t& counter) const;
    // Lattice::rebuildAfterExcavation: after removeExcavatedElements, before
    // anything else runs: clusters, model's fluid network numbering, cell
    // space, groups, sink, step levels and upstream links, the events,
    // caches of springs and the zone grid (stress histories rebound to the
    // rebuilt zones) drop or follow the deleted elements.
    void rebuildAfterExcavation(Lattice& lattice, Global* model, const RemovedSprings& removedSprings,
                                const RemovedFluidJoints& removedFluidJoints) const;
    // Lattice::removeCore (ILattice slot): core removal from the clusters of
    // open-hole completions and perforated tunnels: the inside springs and
    // the nodes inside the cluster go, the wall springs become the cluster's
    // inside springs with fresh fluid joints (recreateClusterFluidNodes).
    void removeCore(Lattice& lattice, Global* model, bool openHole, bool tunnels) const override;
    // Lattice::removeCoreFromBoreholes (ILattice slot): core removal along
    // the cluster segments of every borehole of description: the rock inside
    // the hole (inside the casing of a lined segment) goes, the liner
    // springs met on the way are disabled.
    void removeCoreFromBoreholes(Lattice& lattice, Global* model, ModelData* description) const override;
    // Lattice::recreateClusterFluidNodes: the inside fluid joints of a cored
    // cluster re-made from springs: every spring with a fluid joint in
    // order, saturation 1, pressure (Pa) free, no injection, aperture 1e-4 m.
    void recreateClusterFluidNodes(double pressure, Clust& cluster, const QVector<ISpring*>& springs) const;
    // Lattice::installLiner (ILattice slot): casing and cement materials on
    // the nodes of the liner zones of every cased segment, the liner springs
    // active again, their temperatures and the casing/cement interface
    // fluid joints; then both time steps. The counters are only raised.
    void installLiner(Lattice& lattice, Global* model, const QString& casingMaterial, const QString& cementMaterial,
                      int& segments, int& innerSprings, int& interfaces, bool resetCasingTemperature,
                      bool resetCementTemperature, double casingTemperature, double cementTemperature) const override;
};

} // namespace morvellattice
