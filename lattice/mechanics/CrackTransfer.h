#pragma once
// The cracks of an old lattice carried onto a newly generated one (adaptive
// resolution, import of an initial state). Owned by the lattice; every call
// is handed the lattice it fills and the model it belongs to. Holds no
// state between calls.

#include "core/SpringList.h"

#include <cstdint>

namespace morvellattice {

class Global;
class Lattice;

class CrackTransfer {
public:
    // Lattice::transferCracksFromOldModel: "Recreating fluid joints": lattice
    // (just generated for model) takes the cracks of oldModel's lattice. Its
    // microcrack counter becomes the old one; a spring whose segment
    // crosses, within half the old spring's radius of its midpoint, the
    // plane of a broken old spring listed in the old spring cell of the new
    // midpoint breaks (not a jointed spring, and only while both end nodes
    // keep more intact springs than the loose-node criterion; counts lowered
    // atomically); a spring that is broken or jointed then gets a fluid
    // joint (with a fluid network) and the state of the nearest old crack
    // (nearest old spring with a fluid joint, else the nearest old spring):
    // break time, matrix pressure, both aperture values, the fluid joint's
    // state, and unless initialState the connectivity path of its end nodes
    // mapped to the new clusters by printable index; every other spring gets
    // zero apertures and the matrix pressure of the nearest old spring
    // without fluid joint. connectedOnly: only old cracks connected to a
    // cluster count. Crack counters of broken springs rise to those of the
    // old cracks they cross. Break decisions follow the spring order, so the
    // result does not depend on the thread count. Progress on model's
    // output. Exception without a model (null) or an old lattice.
    void transferCracksFromOldModel(Lattice& lattice, Global* model, const Global& oldModel, bool initialState,
                                    bool connectedOnly) const;
    // Lattice::transferCracksFromLattice: the same from an old lattice held
    // without its model; oldResolution (m) is the old model's resolution.
    // Nothing when oldLattice is lattice.
    void transferCracksFromLattice(Lattice& lattice, Global* model, const Lattice& oldLattice, double oldResolution,
                                   bool initialState, bool connectedOnly) const;
    // Lattice::transferCracks: the per-spring transfer (state, fluid joint,
    // path) of one chunk of lattice's springs, after the break decisions;
    // worker 0 reports progress.
    void transferCracks(Lattice& lattice, SpringList::Iterator& first, SpringList::Iterator& last, uint32_t worker,
                        uint32_t workers) const;
};

} // namespace morvellattice
