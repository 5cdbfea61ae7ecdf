// The lattice's periodic node brick: read into its records, and the
// pressure area of a lattice tiled from it.

#include "generation/NodeBrick.h"

namespace morvellattice {

double readPBrick(OwnedPart<BrickRecords>& held, const QString& directory, morvel::IKernelOutput* output) {
    NodeBrick brick;
    const double volume = brick.read(directory, output);
    if (!held) held.reset(new BrickRecords);
    held.get()->header = brick.header();
    held.get()->nodes = brick.takeNodes();
    return volume;
}

double brickPressureAreaScale(const BrickRecords& brick, double searchFactor) {
    return NodeBrick::pressureAreaScale(brick.header, brick.nodes, searchFactor);
}

} // namespace morvellattice
