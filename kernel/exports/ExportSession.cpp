/*
 * Takes an export from opening its file to recording its outcome, with the processes of a split
 * run agreeing at both ends. check has each process test for its model, lets rank 0 open the file
 * and merges the results into one answer; writtenOnRankZero later shares how rank 0's write went.
 * Both are collective there, so a process that skips one leaves the others waiting. progressPoint
 * is local to its process.
 */
#include "exports/ExportSession.h"

#include "exports/RankGather.h"

#include "core/IGlobal.h"
#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "cycle/LatticeInterface.h"

#include <QCoreApplication>
#include <QFileDevice>

#include <mpi.h>

namespace morvellattice {

bool ExportSession::progressPoint(int value, const bool* cancel) const {
    // Events run before the flag is read, so a cancel raised by one of them takes effect in this
    // same call.
    QCoreApplication::processEvents();
    status(QString(), value);
    if (cancel && *cancel) {
        status(canceledText(), 0);
        return false;
    }
    return true;
}

bool ExportSession::check(const QString& title, QFileDevice* file, QString& message) const {
    const IGlobal* model = kernel_.getGlobal();
    const bool ready = model && const_cast<IGlobal*>(model)->getLattice();
    if (!ready) {
        message = model ? QStringLiteral("Unable to find 'Lattice Data'.\nDid you run a simulation?")
                        : QStringLiteral("Unable to find 'Global Model Data'.\nDid you run a simulation?");
        if (!title.isEmpty()) kernel_.warning(title + QStringLiteral(". ") + message);
    }
    const morvelxd::IMPIDomain* domain = this->domain();
    if (domain && !domain->isInitialized()) return false;
    const bool split = domain != nullptr;
    int mpiUp = 0;
    mpiCheck(MPI_Initialized(&mpiUp), "MPI_Initialized");
    // a process without a model still meets the others below
    if (!ready && !(split && mpiUp)) {
        failed(message);
        return false;
    }
    int opened = ready ? 1 : 0;
    if (ready && (!split || domain->getRank() == 0)) {
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            message = QStringLiteral("Failed to open file %1. Error %2").arg(file->fileName(), file->errorString());
            if (!title.isEmpty()) kernel_.warning(title + QStringLiteral(". ") + message);
            opened = 0;
        }
    }
    // every process of a split run gets one answer: rank 0 opened the file
    // and every process holds a model
    if (split && mpiUp) {
        int all = 0;
        // The minimum of the votes is the common answer: 1, 0 and 1 on three ranks give 0 on each.
        // Ranks other than 0 open nothing and vote 1 just for having a model and lattice.
        mpiCheck(MPI_Allreduce(&opened, &all, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD), "MPI_Allreduce");
        if (!all && opened && message.isEmpty()) message = QStringLiteral("The export was refused on another process");
        opened = all;
    }
    if (!opened) failed(message.isEmpty() ? QStringLiteral("'%1' was not opened").arg(file->fileName()) : message);
    return opened != 0;
}

void ExportSession::writtenOnRankZero(const RankGather& ranks, bool committed, const QString& why) const {
    // committed and why matter on rank 0 alone; another rank may pass anything for them, but it
    // still has to make the call.
    if (ranks.anyRank(ranks.writer() && !committed))
        failed(ranks.writer() ? why : QStringLiteral("the file was not written on the first process"));
    else
        written();
}

} // namespace morvellattice
