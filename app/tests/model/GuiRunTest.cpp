// A run started from the interface takes the kernel's road of the console
// engine: the same dataset gives the same histories from the model manager
// and from "dravo_cons_4.0 -acc d".

#include "support/MessageBoxNotices.h"
#include "support/ShellFixture.h"

#include "model/ModelGlobals.h"

#include "batch/StepOptions.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using GuiRun = ShellFixture;

} // namespace

TEST_F(GuiRun, givesTheHistoriesOfTheConsoleEngine) {
    QTemporaryDir dir;
    const QString sample = dir.filePath(QStringLiteral("sample.xml"));
    ASSERT_TRUE(loadSampleCopy(sample));
    ASSERT_FALSE(manager()->batch().items.empty());

    // One dataset for both: the sample's first step without its lattice
    // reset (a single run from the interface applies none) but for its fluid
    // time-step factor, which the engine's full-flow step applies (the
    // model's, 100), compensated node sums and fixed-point fluid joints (the
    // engine's "-acc d").
    morvellattice::BatchSimulationData step = manager()->batch().items.front();
    step.reset = morvellattice::ResetLattice();
    step.reset.fluidTimeStepFactor = globalModelData.fluidTimeStepFactor;
    manager()->batch().items = {step};
    globalModelData.deterministicBehaviorType = 1;
    currentFileName = dir.filePath(QStringLiteral("run.xml"));
    ASSERT_TRUE(manager()->writeDataset(false, false));
    QFile::remove(dir.filePath(QStringLiteral("run.sav")));

    QProcess engine;
    engine.setProcessChannelMode(QProcess::MergedChannels);
    engine.start(QStringLiteral(DRAVO_ENGINE_PATH), {QStringLiteral("-in"), currentFileName, QStringLiteral("-procs"),
                                                     QStringLiteral("1"), QStringLiteral("-acc"), QStringLiteral("d")});
    ASSERT_TRUE(engine.waitForFinished(600000));
    const std::string engineOutput = engine.readAll().toStdString();
    ASSERT_EQ(0, engine.exitCode()) << engineOutput;
    const QByteArray expected = contents(dir.filePath(QStringLiteral("run_history.csv")));
    ASSERT_FALSE(expected.isEmpty());

    // from the beginning, as the engine ran it: not from the state it saved
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("run.sav"))));
    ASSERT_TRUE(manager()->loadFile(currentFileName, true, false));
    ASSERT_EQ(nullptr, morvellattice::Kernel::me_->getGlobal());
    const SimulationOptions options = morvellattice::stepOptions(step, globalModelData.useFieldUnits);
    MessageBoxNotices notices;
    EXPECT_EQ(QString(), manager()->runWithOptions(options));
    EXPECT_TRUE(manager()->isChanged());
    // the end of the run is told with the engine's figures
    const QStringList report = manager()->lastRunReport();
    ASSERT_GE(report.size(), 6);
    EXPECT_TRUE(report.first().startsWith(QStringLiteral("Run of run.xml finished: "))) << report.first().toStdString();
    for (const QString& line : report.mid(2))
        EXPECT_NE(std::string::npos, engineOutput.find(line.toStdString())) << line.toStdString() << "\n"
                                                                            << engineOutput;
    // what the engine printed, the interface showed
    for (const QString& notice : notices.texts)
        EXPECT_NE(std::string::npos, engineOutput.find(notice.toStdString())) << notice.toStdString();
    const QString history = dir.filePath(QStringLiteral("gui_history.csv"));
    bool cancel = false;
    morvellattice::Kernel::me_->exportHistory("Export History", history.toUtf8().constData(), 0.0,
                                              step.postProcess.useGlobalCoordinates, &cancel);
    EXPECT_EQ(expected, contents(history));

    // a state that cannot be written (a folder in its place) is reported and
    // keeps the run's lattice and the unsaved mark
    const unsigned long ran = morvellattice::Kernel::me_->stepCount();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("run.sav")));
    const int shown = notices.texts.size();
    manager()->saveDataset();
    EXPECT_GT(notices.texts.size(), shown);
    ASSERT_NE(nullptr, morvellattice::Kernel::me_->getGlobal());
    EXPECT_EQ(ran, morvellattice::Kernel::me_->stepCount());
    EXPECT_TRUE(manager()->isChanged());
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("run.sav")));

    // the run's results become the current dataset, and load with their state
    manager()->saveResultFile();
    EXPECT_EQ(dir.filePath(QStringLiteral("run_results.xml")), currentFileName);
    for (const char* name : {"run_results.xml", "run_results.sav", "run_results.prj"})
        EXPECT_TRUE(QFile::exists(dir.filePath(QLatin1String(name)))) << name;
    const unsigned long steps = morvellattice::Kernel::me_->stepCount();
    ASSERT_TRUE(manager()->loadFile(currentFileName, true, true));
    ASSERT_NE(nullptr, morvellattice::Kernel::me_->getGlobal());
    EXPECT_EQ(steps, morvellattice::Kernel::me_->stepCount());
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("run_results.xml")));
    currentFileName = QString();
}
