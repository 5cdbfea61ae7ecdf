// The full history export under several processes: every rank checks and
// meets the others, rank 0 alone writes the file, every rank reports the
// same count.

#include "../core/KernelTestSupport.h"

#include "core/IGlobal.h"
#include "history/IHistoryContainer.h"

#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <mpi.h>

using namespace morvellattice;

TEST(HistoryExportsMpi, rankZeroAloneWritesAndEveryRankFinishes) {
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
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
}
