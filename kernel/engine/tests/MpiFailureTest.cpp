// A failed MPI call on some ranks of a run ends every rank through the
// engine's abort with the call named, where it would otherwise pass as
// success or leave the ranks still in the collective waiting for ever.

#include "../../../common/tests/RunProgram.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

TEST(MpiFailure, aFailedCollectiveEndsEveryRankWithTheCallNamed) {
    const struct {
        const char* failing; // the probe's argument
        const char* what;
        const char* named; // what stderr must hold: the first rank to abort ends the others
    } cases[] = {
        {"one", "rank 1 fails while rank 0 waits in the collective", "rank 1: MPI_Allreduce failed (MPI code "},
        {"all", "every rank fails", ": MPI_Allreduce failed (MPI code "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir session;
        QProcess run;
        run.setProcessEnvironment(programtest::mpirunEnvironment(session.path()));
        run.start(QStringLiteral(DRAVO_MPIEXEC),
                  {QStringLiteral("--oversubscribe"), QStringLiteral("-np"), QStringLiteral("2"),
                   QStringLiteral(DRAVO_MPI_FAILURE_PROBE), QString::fromLatin1(c.failing)});
        ASSERT_TRUE(run.waitForStarted(-1));
        const bool ended = run.waitForFinished(300000);
        if (!ended) {
            run.kill();
            run.waitForFinished(-1);
        }
        const std::string err = run.readAllStandardError().toStdString();
        EXPECT_TRUE(ended) << "the ranks still run after five minutes";
        EXPECT_NE(0, run.exitCode()) << err;
        EXPECT_NE(std::string::npos, err.find(c.named)) << err;
    }
}
