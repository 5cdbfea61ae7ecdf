// Adaptive resolution of a batch reset, and the conversions of a split run
// into one process and back through a temporary dataset.

#include "core/IGlobal.h"
#include "core/IMPIDomain.h"
#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"
#include "study/ResetLattice.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <mpi.h>

namespace morvellattice {

namespace {

// loadMpiTempDataset reads this many bytes from the start of the state file, compares them with
// the project file's digest and leaves the stream at the first byte of the state.
constexpr int digestBytes = 20; // SHA-1 of the project file, ahead of the state

// MPI_Initialized goes on answering true after MPI_Finalize, so both flags are needed. These two
// queries are allowed at any time, unlike the collective calls that they guard.
bool mpiRunning() {
    int up = 0, down = 0;
    mpiCheck(MPI_Initialized(&up), "MPI_Initialized");
    mpiCheck(MPI_Finalized(&down), "MPI_Finalized");
    return up && !down;
}

// Every rank has to arrive here, or the others wait. Without a running MPI it returns at once, so
// a single process can take the same path.
void barrier() {
    if (mpiRunning()) mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");
}

// True on every rank exactly when ok is true on every rank.
bool everyRank(bool ok) {
    // The minimum of the zeros and ones is the logical and: answers 1, 1, 0 give 0 on all three
    // ranks. A rank that has failed must still make this call, since the reduction waits for all
    // of them. Without MPI the local answer stands.
    int value = ok ? 1 : 0;
    if (mpiRunning())
        mpiCheck(MPI_Allreduce(MPI_IN_PLACE, &value, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD), "MPI_Allreduce");
    return value == 1;
}

// Why path is not a regular file of its own (a link, a folder, missing), or empty.
QString notRegularFile(const QString& path) {
    struct stat st;
    // lstat does not follow a link, so a link to a regular file is refused as well.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("'%1' does not exist").arg(path);
    if (!S_ISREG(st.st_mode)) return QStringLiteral("'%1' is not a regular file").arg(path);
    return QString();
}

// The failure is thrown again so that the handlers can sort it by type. The pointer must not be
// null; the caller tests it first. A null text becomes an empty string.
QString thrownText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& e) {
        return e.message();
    } catch (const char* text) {
        return QString::fromUtf8(text ? text : "");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

// False covers two cases: the resolution group is switched off, which is silent, or it is on
// without any specification, which reports an error.
bool Kernel::checkApplyAdaptiveResolution(const ResetLattice& reset) {
    if (!reset.resolutionGroupActive) return false;
    if (!reset.resolutionSpecifications.empty()) return true;
    if (output_) output_->waitNotice(QString());
    error(QStringLiteral("Reset Lattice failed! Invalid Variable Resolution Domain definition"));
    return false;
}

// An empty message from the lattice means success. On failure the model has already been reset
// when false is returned, so a caller cannot go on with the earlier lattice.
bool Kernel::applyAdaptiveResolution(const ResetLattice& reset) {
    const QString message = lattice_->applyAdaptiveResolution(modelData_, engineFilePath_, reset.transferTolerance,
                                                              reset.resolutionSpecifications);
    if (message.isEmpty()) return true;
    if (output_) output_->waitNotice(QString());
    error(
        QStringLiteral("Reset Lattice failed! Unable to apply Adaptive Resolution to lattice: %1. Model will be reset.")
            .arg(message));
    // seams and CAD layers of the description count as not applied
    if (modelData_) modelData_->setExcavationState(0);
    resetModel();
    return false;
}

// Rank 0 makes the folder and broadcasts the path, so all ranks must call this together. For
// process 4711 the file is mpiAdaptiveRes4711Temp.xml in a folder mpiAdaptiveRes4711 plus a random
// ending. True is also returned with nothing made when there is no initialized domain or a path is
// already set.
bool Kernel::prepareMpiTempFile(const QString& folder) {
    const morvelxd::IMPIDomain* domain = lattice_->MPIDomain();
    if (!domain || !domain->isInitialized() || !mpiTempFile_.isEmpty()) return true;
    const int rank = domain->getRank();
    QByteArray path;
    if (rank == 0) {
        const qint64 pid = QCoreApplication::applicationPid();
        // mkdtemp: a new folder of a unique name, for this user only
        QByteArray pattern =
            QFile::encodeName(QDir(folder).absoluteFilePath(QStringLiteral("mpiAdaptiveRes%1.XXXXXX").arg(pid)));
        // mkdtemp replaces the six X in the buffer itself, so afterwards pattern holds the name of
        // the real folder.
        if (::mkdtemp(pattern.data())) {
            mpiTempFolder_ = QFile::decodeName(pattern);
            path = pattern + '/' + QFile::encodeName(QStringLiteral("mpiAdaptiveRes%1Temp.xml").arg(pid));
        } else if (output_) {
            output_->error(QStringLiteral("'MPI Prepare Lattice Reset': unable to make a private folder in '%1': %2")
                               .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        }
    }
    if (mpiRunning()) {
        // The length goes first so that the receivers can size their buffers. If rank 0 could not
        // make the folder, the length is 0, the second broadcast is skipped everywhere and every
        // rank returns false.
        int size = path.size();
        mpiCheck(MPI_Bcast(&size, 1, MPI_INT, 0, MPI_COMM_WORLD), "MPI_Bcast");
        path.resize(size);
        if (size > 0) mpiCheck(MPI_Bcast(path.data(), size, MPI_CHAR, 0, MPI_COMM_WORLD), "MPI_Bcast");
    }
    mpiTempFile_ = QFile::decodeName(path);
    return !mpiTempFile_.isEmpty();
}

// The folder name is set on rank 0 alone, so other ranks delete nothing and just forget the path.
// Clearing the path lets prepareMpiTempFile make a new folder next time.
void Kernel::removeMpiTempFile() {
    if (!mpiTempFolder_.isEmpty()) {
        if (!mpiTempFile_.isEmpty()) {
            QFile::remove(mpiTempFile_);
            QFile::remove(companionFileName(mpiTempFile_, QStringLiteral(".sav")));
        }
        // only the folder made for the dataset, and only when empty
        QDir().rmdir(mpiTempFolder_);
        mpiTempFolder_.clear();
    }
    mpiTempFile_.clear();
}

// Writes the project file, then the state, and the ranks agree after each step. All ranks must
// call this even when allRanks is false: those that take no part keep saved at true and so do not
// spoil the common answer.
bool Kernel::saveMpiTempDataset(int rank, BatchSimulation& batch, ParametricStudyData& study, bool allRanks,
                                const char* projectFailure, const char* stateFailure) {
    const bool takesPart = allRanks || rank == 0;
    bool saved = true;
    if (takesPart) {
        QFile file(mpiTempFile_);
        QString why;
        saved = saveXmlFile(file, modelData_, &batch, &study, why);
        if (!saved && output_) output_->error(QString::fromLatin1(projectFailure) + why);
    }
    // rank 0's answer reaches every rank before any of them waits for it
    if (!everyRank(saved)) return false;
    if (takesPart) {
        // The project file has to be complete by now, because the state is accepted on loading
        // only if it starts with that file's digest.
        saved = saveModel(mpiTempFile_, modelData_, false);
        if (!saved && output_) output_->error(QString::fromLatin1(stateFailure));
    }
    return everyRank(saved);
}

// Returns an empty string on success, otherwise the reason. The answer holds for this rank alone;
// the callers join the answers with everyRank.
QString Kernel::loadMpiTempDataset(BatchSimulation& batch, ParametricStudyData& study, bool rebuildDomain) {
    ModelData* model = modelData_;
    if (!model) return QStringLiteral("no model description to read '%1' into").arg(mpiTempFile_);
    const QString stateName = companionFileName(mpiTempFile_, QStringLiteral(".sav"));
    if (stateName.isEmpty()) return QStringLiteral("'%1' does not name a project file").arg(mpiTempFile_);
    for (const QString& path : {mpiTempFile_, stateName}) {
        const QString refused = notRegularFile(path);
        if (!refused.isEmpty()) return refused;
    }
    const QStringList messages = loadXmlFile(mpiTempFile_, model, &batch, &study);
    // The local pointer is stored back after the project file is read and again after the restore,
    // even a failed one, so the member follows whatever the calls leave in it.
    modelData_ = model;
    // Success is a list whose first entry is empty. An empty list and a list that starts with a
    // text both count as failure.
    if (messages.isEmpty() || !messages.first().isEmpty())
        return QStringLiteral("reading '%1' failed: %2").arg(mpiTempFile_, messages.value(0));
    const QByteArray digest = getFileHash(mpiTempFile_);
    if (digest.size() != digestBytes) return QStringLiteral("unable to read '%1' for its digest").arg(mpiTempFile_);

    std::exception_ptr failure;
    try {
        // The domain is built from the description just read and before the state is restored.
        // Inside the try block its exceptions become a message too.
        if (rebuildDomain) lattice_->createMPIDomainAndCommunicator(model);
        std::fstream stream(std::filesystem::path(QFile::encodeName(stateName).toStdString()),
                            std::ios::in | std::ios::binary);
        if (!stream.is_open()) return QStringLiteral("unable to open '%1'").arg(stateName);
        QByteArray header(digestBytes, '\0');
        stream.read(header.data(), digestBytes);
        // A file that is too short or that belongs to another project file is refused before
        // archive() touches the model.
        if (stream.gcount() != digestBytes || header != digest)
            return QStringLiteral("'%1' does not hold the state of '%2'").arg(stateName, mpiTempFile_);
        archive(model, stream, false, false);
    } catch (...) {
        // The exception is held back so that this rank still reaches everyRank in the caller; if
        // it escaped, the other ranks would wait there.
        failure = std::current_exception();
    }
    modelData_ = model;
    if (failure) return QStringLiteral("restoring '%1' failed: %2").arg(stateName, thrownText(failure));
    if (!lattice_->getGlobal()) return QStringLiteral("restoring '%1' left no model").arg(stateName);
    return QString();
}

// All ranks save together, then rank 0 alone loads the whole model. On success the temporary path
// is kept, because single2Mpi writes to it again.
bool Kernel::mpi2Single(int rank, BatchSimulation& batch, ParametricStudyData& study) {
    barrier();
    if (output_) {
        output_->information(QStringLiteral("Stating 'MPI Prepare Lattice Reset' (e.g. apply adptive resolution)"));
        output_->progress(-1, QStringLiteral("\nSaving File: '%1'").arg(mpiTempFile_));
    }
    // A failure here returns before the lattice is reset; a failure while loading comes after it.
    if (!saveMpiTempDataset(rank, batch, study, true, "'MPI Prepare Lattice Reset' Failed writing dataset (1). Error:",
                            "'MPI Prepare Lattice Reset': Failed writing dataset prior to reset lattice (2).")) {
        removeMpiTempFile();
        return false;
    }
    if (output_) output_->progress(101, QStringLiteral("\nFile saved: '%1'").arg(mpiTempFile_));

    lattice_->reset();
    lattice_->deleteMpi();
    barrier();
    QString failure;
    if (rank == 0) failure = loadMpiTempDataset(batch, study, false);
    if (!failure.isEmpty() && output_) output_->error(QStringLiteral("'MPI Prepare Lattice Reset': %1").arg(failure));
    // Ranks other than 0 did not load and have an empty failure, so this spreads the answer of
    // rank 0.
    if (!everyRank(failure.isEmpty())) {
        removeMpiTempFile();
        return false;
    }
    return true;
}

bool Kernel::single2Mpi(int rank, BatchSimulation& batch, ParametricStudyData& study) {
    barrier();
    if (rank == 0 && output_) {
        output_->information(QStringLiteral("Finishing 'MPI Prepare Lattice Reset'"));
        output_->progress(-1, QStringLiteral("\nSaving File: '%1'").arg(mpiTempFile_));
    }
    // the model is whole on rank 0 alone: no rank takes part in its save
    if (!saveMpiTempDataset(rank, batch, study, false,
                            "'MPI Prepare Lattice Reset': Failed writing dataset (3). Error:",
                            "'MPI Prepare Lattice Reset': Failed writing dataset prior to reset lattice (4).")) {
        removeMpiTempFile();
        return false;
    }
    if (rank == 0 && output_) output_->progress(101, QStringLiteral("\nFile saved: '%1'").arg(mpiTempFile_));

    lattice_->reset();
    barrier();
    // Every rank reads the files that rank 0 wrote, so the folder must be visible to all of them.
    const QString failure = loadMpiTempDataset(batch, study, true);
    if (!failure.isEmpty() && output_)
        output_->error(QStringLiteral("'MPI Finish Lattice Reset' on rank %1: %2").arg(rank).arg(failure));
    // This also shows that every rank has finished reading, so rank 0 may delete the files
    // afterwards.
    const bool loaded = everyRank(failure.isEmpty());
    if (rank == 0)
        removeMpiTempFile();
    else
        mpiTempFile_.clear();
    return loaded;
}

} // namespace morvellattice
