// The text-file comparison of a finished run's files, done by the facade.

#include "core/Kernel.h"

#include "cycle/LatticeInterface.h"

namespace morvellattice {

void Kernel::compareTextFile(const QString& file1, const QString& file2, const double& tolerance) {
    LatticeInterface::compareTextFile(file1, file2, tolerance);
}

} // namespace morvellattice
