#pragma once
// The model as one generate of a zone field item (arrows at the zone
// centres of the main lattice's grid) reads it, through the kernel.
// open() is false (nothing to draw) without kernel, a ready model, a
// lattice or a model description; the walk asks the model's readiness
// again before every zone, as the model may turn not ready mid-walk.

#include <cstdint>

namespace morvellattice {
class IGlobal;
class IGrid;
class ILattice;
class ModelData;
} // namespace morvellattice

struct ZoneFieldRead {
    morvellattice::IGlobal* global = nullptr;
    const morvellattice::ILattice* lattice = nullptr;
    const morvellattice::ModelData* model = nullptr;
    const morvellattice::IGrid* grid = nullptr; // null without a zone grid
    bool fieldUnits = false;
    double lengthScale = 1.0; // feet per metre in field units, else 1

    bool open();
    // The zones of the grid, 0 without one.
    int32_t zoneCount() const;
};
