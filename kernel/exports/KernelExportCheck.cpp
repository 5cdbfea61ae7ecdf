/*
 * Makes the common start of an export: checks that there is a model with a lattice, opens the file
 * on the one process that writes, and gives every process of a split run the same answer.
 */
#include "core/Kernel.h"

#include "core/IGlobal.h"
#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"

#include <QFileDevice>

#include <mpi.h>

namespace morvellattice {

bool Kernel::exportCheck(const QString& title, QFileDevice* file, QString& message) {
    const IGlobal* model = getGlobal();
    if (!model || !const_cast<IGlobal*>(model)->getLattice()) {
        message = model ? QStringLiteral("Unable to find 'Lattice Data'.\nDid you run a simulation?")
                        : QStringLiteral("Unable to find 'Global Model Data'.\nDid you run a simulation?");
        if (!title.isEmpty()) warning(title + QStringLiteral(". ") + message);
        return false;
    }
    const morvelxd::IMPIDomain* domain = lattice_->MPIDomain();
    if (domain && !domain->isInitialized()) return false;
    const bool split = domain != nullptr;
    // Ranks other than 0 open nothing and hold this 1 until the broadcast replaces it.
    int opened = 1;
    if (!split || domain->getRank() == 0) {
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            message = QStringLiteral("Failed to open file %1. Error %2").arg(file->fileName(), file->errorString());
            if (!title.isEmpty()) warning(title + QStringLiteral(". ") + message);
            opened = 0;
        }
    }
    // every process of a split run gets rank 0's answer
    int mpiUp = 0;
    // Broadcasting before MPI is initialized is an error, so without MPI each process keeps its
    // own answer.
    MPI_Initialized(&mpiUp);
    if (split && mpiUp) MPI_Bcast(&opened, 1, MPI_INT, 0, MPI_COMM_WORLD);
    return opened != 0;
}

} // namespace morvellattice
