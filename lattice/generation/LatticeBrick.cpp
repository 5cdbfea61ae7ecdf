// The lattice's periodic node brick: read into its stores, and the pressure
// area of a lattice tiled from it.

#include "assembly/Lattice.h"
#include "generation/NodeBrick.h"

namespace morvellattice {

double readPBrick(Lattice& lattice, const QString& directory) {
    NodeBrick brick;
    const double volume = brick.read(directory, lattice.runSettings().output);
    OwnedPart<BrickRecords>& held = lattice.nodeBrickSlot();
    if (!held) held.reset(new BrickRecords);
    held.get()->header = brick.header();
    held.get()->nodes = brick.takeNodes();
    return volume;
}

double brickPressureAreaScale(const Lattice& lattice, double searchFactor) {
    const BrickRecords& brick = lattice.nodeBrick();
    return NodeBrick::pressureAreaScale(brick.header, brick.nodes, searchFactor);
}

} // namespace morvellattice
