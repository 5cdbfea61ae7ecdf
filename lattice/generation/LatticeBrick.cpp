#include "assembly/Lattice.h"
#include "generation/NodeBrick.h"

namespace morvellattice {

double Lattice::readPBrick(const QString& directory) {
    NodeBrick brick;
    const double volume = brick.read(directory, run_.output);
    stores_.brickHeader = brick.header();
    stores_.brickNodes = brick.takeNodes();
    return volume;
}

double Lattice::brickPressureAreaScale(double searchFactor) const {
    return NodeBrick::pressureAreaScale(stores_.brickHeader, stores_.brickNodes, searchFactor);
}

} // namespace morvellattice
