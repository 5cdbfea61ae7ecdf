/*
 * Sets a new seam's type, coordinate frame and label, and clones through the copy constructor.
 */
#include "model/SeamDXF.h"

namespace morvellattice {

SeamDXF::SeamDXF() {
    setSeamType(DxfSeam);
    setUsesGlobalCoordinate(true);
    setLabel(defaultLabel);
}

SeamDXF::~SeamDXF() = default;

Seam* SeamDXF::clone() const { return new SeamDXF(*this); }

} // namespace morvellattice
