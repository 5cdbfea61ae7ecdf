// Under mpirun: every rank uses the temporary dataset named by rank 0, and
// a failed save on rank 0 ends both conversions on every rank (none is left
// waiting at a barrier) with the dataset removed; a state file that rank 0
// cannot write fails the save on every rank.

#include "KernelTestSupport.h"

#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <mpi.h>

namespace {

using namespace morvellattice;

class ServicesKernel : public kerneltest::ProbeKernel {
public:
    using Kernel::mpi2Single;
    using Kernel::prepareMpiTempFile;
    using Kernel::single2Mpi;
};

bool onEveryRank(bool ok) {
    int value = ok ? 1 : 0;
    MPI_Allreduce(MPI_IN_PLACE, &value, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
    return value == 1;
}

TEST(SplitRunDatasetRanks, aSaveFailureOnRankZeroEndsTheConversionOnEveryRank) {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    kerneltest::BasicKernelScope<ServicesKernel> s;
    s.facade().setMPIDomain(new kerneltest::RankDomain(rank));
    QTemporaryDir batchFolder;
    BatchSimulation batch;
    ParametricStudyData study;

    struct Case {
        const char* what;
        bool gather; // mpi2Single, else single2Mpi
        const char* failure;
    };
    const Case cases[] = {
        {"gathering", true, "'MPI Prepare Lattice Reset' Failed writing dataset (1). Error:"},
        {"splitting again", false, "'MPI Prepare Lattice Reset': Failed writing dataset (3). Error:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.output.errors.clear();
        ASSERT_TRUE(onEveryRank(s.kernel->prepareMpiTempFile(batchFolder.path())));
        const QString name = s.kernel->mpiTempFile();
        QByteArray chosen = name.toUtf8();
        int size = chosen.size();
        MPI_Bcast(&size, 1, MPI_INT, 0, MPI_COMM_WORLD);
        chosen.resize(size);
        MPI_Bcast(chosen.data(), size, MPI_CHAR, 0, MPI_COMM_WORLD);
        EXPECT_TRUE(onEveryRank(name == QString::fromUtf8(chosen))) << "one name on every rank";

        // no model description: rank 0 cannot write the project file
        const bool done =
            c.gather ? s.kernel->mpi2Single(rank, batch, study) : s.kernel->single2Mpi(rank, batch, study);
        EXPECT_FALSE(done);
        EXPECT_EQ(QString(), s.kernel->mpiTempFile());
        if (rank == 0) {
            ASSERT_EQ(1, s.output.errors.size());
            EXPECT_TRUE(s.output.errors[0].startsWith(QLatin1String(c.failure))) << s.output.errors[0].toStdString();
            EXPECT_FALSE(QFileInfo(name).absoluteDir().exists());
        } else {
            EXPECT_TRUE(s.output.errors.isEmpty());
        }
        MPI_Barrier(MPI_COMM_WORLD);
    }
    delete s.facade().MPIDomain();
    s.facade().setMPIDomain(nullptr);
}

// Every rank takes part in a save of a split run; each answers what rank 0
// could do with the file.
TEST(SplitRunDatasetRanks, aStateFileRankZeroCannotWriteFailsTheSaveOnEveryRank) {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    kerneltest::BasicKernelScope<ServicesKernel> s;
    s.facade().setMPIDomain(new kerneltest::RankDomain(rank));
    QTemporaryDir folder;
    const QByteArray digest(20, 'd');
    struct Case {
        const char* what;
        QString path;
        bool saved;
    };
    const Case cases[] = {
        {"a folder that does not exist", folder.filePath("missing/state.sav"), false},
        {"a folder rank 0 writes in", folder.filePath("state.sav"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.output.errors.clear();
        EXPECT_EQ(c.saved, s.kernel->saveState(c.path, c.path, digest, nullptr, QByteArray()));
        EXPECT_EQ(rank == 0 && c.saved, QFileInfo::exists(c.path));
        if (rank == 0) {
            EXPECT_EQ(c.saved ? 0 : 1, s.output.errors.size());
        }
        MPI_Barrier(MPI_COMM_WORLD);
    }
    delete s.facade().MPIDomain();
    s.facade().setMPIDomain(nullptr);
}

} // namespace
