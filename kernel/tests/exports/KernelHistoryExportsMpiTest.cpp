// The full history export under several processes: every rank checks and
// meets the others, rank 0 alone writes the file, every rank reports the
// same count; a refusal on one rank ends the export on all, and so does a
// failed write of rank 0.

#include "../core/KernelTestSupport.h"
#include "FileSizeCap.h"

#include "core/IGlobal.h"
#include "history/IHistoryContainer.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <mpi.h>

using namespace morvellattice;

TEST(HistoryExportsMpi, rankZeroAloneWritesAndEveryRankFinishesOrFails) {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    History pressure;
    pressure.type = History::ClusterPressure;
    pressure.clusterIndex = QStringLiteral("1-1-1");
    model.histories.push_back(pressure);
    s.kernel->setModelData(&model);
    s.kernel->setHistSamplingInterval(1);
    ASSERT_EQ(QString(), s.kernel->run(&model, s.mechanical(2e-4), {}));
    const int records = const_cast<IGlobal*>(s.kernel->getGlobal())->getHistories()->numRecords();
    ASSERT_GT(records, 0);

    kerneltest::RankDomain domain(rank);
    s.facade().setMPIDomain(&domain);
    QString last;
    QObject::connect(s.kernel.get(), &Kernel::updateStatus, [&](const QString& text, int) { last = text; });
    bool cancel = false;
    const QString file = s.path("h.csv");
    s.kernel->exportHistory("Export", file.toUtf8().constData(), 0.0, false, &cancel);

    EXPECT_TRUE(s.output.warnings.isEmpty()) << s.output.warnings.join('|').toStdString();
    EXPECT_EQ(QString("Finished exporting history records. %1 records exported.").arg(records), last);
    EXPECT_EQ(rank == 0, QFile::exists(file));
    if (rank == 0) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        EXPECT_EQ(records + 1, QString::fromUtf8(f.readAll()).count('\n'));
    }

    // definitions changed on the last rank alone: that rank refuses, every
    // rank returns (none waits in the barrier), no file is written
    int ranks = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &ranks);
    ASSERT_FALSE(model.histories.empty());
    if (rank == ranks - 1) model.histories.push_back(model.histories.back());
    const QString changed = s.path("changed.csv");
    s.kernel->exportHistory("Export", changed.toUtf8().constData(), 0.0, false, &cancel);
    EXPECT_EQ(rank == ranks - 1, !s.output.warnings.isEmpty()) << rank;
    EXPECT_FALSE(QFile::exists(changed));
    if (rank == ranks - 1) model.histories.pop_back();

    // a failed write of rank 0 (its disk refuses the table after its first
    // bytes) fails the export on every rank
    const QString capped = s.path("capped.csv");
    const QString cluster = s.path("capped-cluster.csv");
    last = QString();
    {
        std::unique_ptr<exporttest::FileSizeCap> cap;
        if (rank == 0) cap = std::make_unique<exporttest::FileSizeCap>(16);
        s.kernel->exportHistory("Export", capped.toUtf8().constData(), 0.0, false, &cancel);
        EXPECT_FALSE(s.kernel->exportFailure().isEmpty()) << rank;
        EXPECT_FALSE(last.startsWith("Finished")) << rank << ": " << last.toStdString();
        s.kernel->exportClusterPressureHistory(cluster.toUtf8().constData());
        EXPECT_FALSE(s.kernel->exportFailure().isEmpty()) << rank;
    }
    EXPECT_FALSE(QFile::exists(capped));
}
