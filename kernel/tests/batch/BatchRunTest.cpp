// A batch of three steps read from a project file and run through the
// kernel: a run, a reset of the pressures and the clock followed by a run,
// and a run; each step's log holds the reset summary of exactly its changes.

#include "core/KernelTestSupport.h"

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include <gtest/gtest.h>

using namespace morvellattice;

namespace {

// Log entries that a reset adds to its step's log.
QStringList resetSummaries(const QStringList& notes) {
    QStringList found;
    for (const QString& n : notes)
        if (n.contains("was set to") || n.contains("pressure", Qt::CaseInsensitive)) found << n;
    return found;
}

TEST(BatchRun, threeStepsFromAProjectFileRunWithTheirResetSummaries) {
    kerneltest::KernelScope s;
    ModelData model;
    BatchSimulation batch;
    ParametricStudyData study;
    const QStringList messages =
        s.kernel->loadXmlFile(QStringLiteral(DRAVO_BATCH_FIXTURES "/three-steps.xml"), &model, &batch, &study);
    ASSERT_FALSE(messages.isEmpty());
    ASSERT_EQ(QString(), messages.first());
    ASSERT_EQ(3u, batch.items.size());

    const QStringList statuses = s.kernel->runBatch(&model, batch, study, s.dir.path());
    EXPECT_EQ((QStringList{"Completed", "Completed", "Completed"}), statuses);
    EXPECT_FALSE(s.kernel->isLogActive());

    EXPECT_EQ(QStringList(), resetSummaries(batch.items[0].notes));
    EXPECT_EQ(QStringList(), resetSummaries(batch.items[2].notes));
    const QStringList second = resetSummaries(batch.items[1].notes);
    ASSERT_EQ(1, second.size()) << second.join("|").toStdString();
    // The pressure report (2e6 Pa shown in the description's MPa), then the clock.
    const QStringList lines = second[0].split('\n');
    ASSERT_EQ(2, lines.size()) << second[0].toStdString();
    EXPECT_TRUE(lines[0].startsWith("Uniform pressure 2.000 MPa")) << lines[0].toStdString();
    EXPECT_EQ(QStringLiteral("Simulation time was set to 0.5 seconds"), lines[1]);

    // The clock went to 0.5 s and both later runs added their time.
    EXPECT_GT(s.kernel->simulationTime(), 0.5 + 1.5e-4);
    EXPECT_LT(s.kernel->simulationTime(), 0.5 + 1e-3);
    // A batch logs its summaries instead of showing them.
    EXPECT_EQ(QStringList(), resetSummaries(s.output.informations));
    EXPECT_TRUE(s.output.errors.isEmpty()) << s.output.errors.join('\n').toStdString();
}

} // namespace
