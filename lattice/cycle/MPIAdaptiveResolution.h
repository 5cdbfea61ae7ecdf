#pragma once
// Keeps the sub-lattice aside while the kernel rebuilds the model's lattice
// at new resolutions (LatticeInterface::applyAdaptiveResolution), or
// carries a split model through one process and back, and puts it back
// afterwards, whatever way the rebuild ends. Meanwhile the model is
// unreadable for the interface and has no sub-lattice.
//
// Put back into a rebuilt model (another model object or another main
// lattice), the sub-lattice keeps its zones, nodes and springs and is tied
// to the new main lattice: its springs' joint properties by (joint number,
// joint id), its springs' links to main springs and its nodes' nearest main
// nodes made anew (SBLattice::rebindToLattice); with one process the model's
// time step then takes the sub-lattice's into account again. In a split run
// the process boxes get the sub-lattice's id tables back. When the rebuild
// left no model the sub-lattice goes.
//
// One at a time, on the thread that drives the model; not copyable (it
// owns what it set aside).

#include "decomposition/MPIDomainSimple.h"
#include "sublattice/JointKeyMap.h"

#include <QHash>
#include <QMap>
#include <cstdint>

namespace morvellattice {

class Lattice;
class SBLattice;

class MPIAdaptiveResolution {
public:
    // Inactive: changes nothing.
    MPIAdaptiveResolution() = default;
    // active: the model the facade holds (when it holds one) becomes
    // unreadable and gives its sub-lattice up until the destructor.
    explicit MPIAdaptiveResolution(bool active);
    MPIAdaptiveResolution(const MPIAdaptiveResolution&) = delete;
    MPIAdaptiveResolution& operator=(const MPIAdaptiveResolution&) = delete;
    // The model the facade holds then (the rebuilt one) becomes readable
    // and takes the sub-lattice back.
    ~MPIAdaptiveResolution();

    bool active() const { return active_; }
    // Whether a scope holds a sub-lattice aside now: a rebuild then makes
    // the new model none of its own.
    static bool holdsSubLattice();

private:
    void putBack();

    bool active_ = false;
    SBLattice* setAside_ = nullptr; // owned until put back
    // What the sub-lattice was tied to when set aside.
    uint64_t modelSerial_ = 0;
    const Lattice* mainLattice_ = nullptr;
    JointKeyMap oldKeys_;
    // The process boxes' sub-lattice id tables and counters of a split run
    // (the boxes may be made anew meanwhile).
    bool haveIdTables_ = false;
    int64_t realNodes_ = 0, realSprings_ = 0, ownNodes_ = 0, localNodes_ = 0, localSprings_ = 0;
    QHash<int64_t, int64_t> nodeIds_;
    QHash<morvelxd::SpringSBLocation, int64_t> springIds_;
    QMap<int64_t, int64_t> nodeIndices_;
    QMap<int64_t, morvelxd::SpringSBLocation> springLocations_;
};

} // namespace morvellattice
