/*
 * Empties a drawing record so that it can be filled again.
 */
#include "model/CADData.h"

namespace morvellattice {

CADData::~CADData() = default;

void CADData::reset() {
    fileName.clear();
    layers = QList<CADLayer>();
}

} // namespace morvellattice
