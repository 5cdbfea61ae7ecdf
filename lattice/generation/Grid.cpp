/*
 * Answers the connectivity check with a fixed message and examines no zone.
 */
#include "generation/Grid.h"

namespace morvellattice {

QString Grid::checkConnectivity() const { return QStringLiteral("Operation not supported in this type of grid"); }

} // namespace morvellattice
