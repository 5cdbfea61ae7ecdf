#include "assembly/Lattice.h"
#include "generation/NodeBrick.h"

namespace morvellattice {

double Lattice::readPBrick(const QString& directory) {
    NodeBrick brick;
    const double volume = brick.read(directory, output_);
    brickHeader_ = brick.header();
    brickNodes_ = brick.takeNodes();
    return volume;
}

} // namespace morvellattice
