// The kernel's history exports on the cube with a well: the refusals and
// their messages, a full export after a short run, the per-kind and
// displacement tables, definitions changed after the run, a cancelled
// export and a file that cannot be opened.

#include "../core/KernelTestSupport.h"

#include "exports/HistoryExport.h"

#include "core/IGlobal.h"
#include "history/IHistoryContainer.h"
#include "model/History.h"

#include <QFile>
#include <QObject>

#include <cmath>

#include <gtest/gtest.h>

using namespace morvellattice;

namespace {

// Fixture of all the tests here. The constructor only describes the cube in the model member and
// logs each updateStatus signal; the kernel learns of the model when setModelData is called, in
// runModel or by the test itself. Histories pushed before runModel are therefore recorded, while
// those pushed after it are defined but have no records.
struct Exports : kerneltest::BasicKernelScope<> {
    Exports() {
        facadetest::describeCubeWithWell(model);
        QObject::connect(kernel.get(), &Kernel::updateStatus,
                         [this](const QString& text, int value) { status << qMakePair(text, value); });
    }
    // A short mechanical run that samples every step.
    void runModel() {
        // The kernel gets a pointer, so what a test changes in model after the run is seen by
        // later exports. The tests with changed definitions and with field units depend on this.
        kernel->setModelData(&model);
        kernel->setHistSamplingInterval(1);
        ASSERT_EQ(QString(), kernel->run(&model, mechanical(2e-4), {}));
        ASSERT_NE(nullptr, kernel->getGlobal());
    }
    // Call it only after runModel has succeeded: the result of getGlobal is used without a null
    // check.
    int recordCount() { return const_cast<IGlobal*>(kernel->getGlobal())->getHistories()->numRecords(); }
    // Empty parts are skipped, so the newline at the end of the file adds no entry: a header and N
    // records give N + 1 lines. A file that is absent or can't be read gives an empty list, which
    // makes the size checks of the callers fail.
    QStringList lines(const QString& name) {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void exportFull(const QString& name, double start = 0.0, bool* cancel = nullptr) {
        // Stands in when the test passes no flag, so the kernel gets a valid pointer to false for
        // the whole call.
        bool own = false;
        kernel->exportHistory("Export", path(name).toUtf8().constData(), start, false, cancel ? cancel : &own);
    }

    ModelData model;
    QVector<QPair<QString, int>> status;
};

} // namespace

TEST(HistoryExports, refuseWithoutAModel) {
    Exports e;
    e.exportFull("h.csv");
    // The same text is expected twice: in the warning behind the title of the export, and alone in
    // the status signal.
    const QString check = "Unable to find 'Global Model Data'.\nDid you run a simulation?";
    ASSERT_EQ(1, e.output.warnings.size());
    EXPECT_EQ("Export history data. " + check, e.output.warnings[0]);
    ASSERT_EQ(1, e.status.size());
    EXPECT_EQ(check, e.status[0].first);
    EXPECT_FALSE(QFile::exists(e.path("h.csv")));

    // From here the kernel has a model but still no run, so the refusals speak of missing history
    // records instead of missing model data.
    e.kernel->setModelData(&e.model);
    e.kernel->exportClusterPressureHistory(e.path("c.csv"));
    // Goes to the export class directly with a kind it has no table for. No records exist here
    // either, yet the message names the type, so the type is checked before the records.
    HistoryExport(*e.kernel).writeKind(e.path("c.csv"), "Cluster Volume History", History::ClusterVolume);
    e.kernel->exportDispHistory("Export", e.path("d.csv").toUtf8().constData());
    // Warnings pile up in the order of the calls: one from the full export above plus one for each
    // of the three calls since, at indexes 1 to 3.
    ASSERT_EQ(4, e.output.warnings.size());
    EXPECT_EQ("Unable to export Cluster Pressure History There are no history records available.\nDid you added "
              "history records(History Page)?\nDid you run a simulation?\n",
              e.output.warnings[1]);
    EXPECT_EQ("Unable to export Cluster Volume History. History type not supported!", e.output.warnings[2]);
    EXPECT_EQ("Export. There are no history records available.\nDid you added history records(History "
              "Page)?\nDid you run a simulation?",
              e.output.warnings[3]);
}

TEST(HistoryExports, fullTableAfterARunHasEveryRecordAndReportsTheCount) {
    Exports e;
    e.runModel();
    const int records = e.recordCount();
    ASSERT_GT(records, 0);
    e.exportFull("h.csv");
    EXPECT_TRUE(e.output.warnings.isEmpty()) << e.output.warnings.join('|').toStdString();
    const QStringList lines = e.lines("h.csv");
    ASSERT_EQ(records + 1, lines.size());
    EXPECT_TRUE(lines[0].startsWith("Time (sec),\"")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" (m/s)\"")) << lines[0].toStdString();
    // Two columns: the time and the single history that the cube description brings along.
    EXPECT_EQ(2, lines[1].split(',').size());
    ASSERT_FALSE(e.status.isEmpty());
    // The count is sent twice, inside the text and as the integer of the signal.
    EXPECT_EQ(qMakePair(QString("Finished exporting history records. %1 records exported.").arg(records), records),
              e.status.back());

    // a start after the last sample: header only, the full count reported
    e.status.clear();
    e.exportFull("late.csv", 1e6);
    EXPECT_EQ(1, e.lines("late.csv").size());
    EXPECT_EQ(QString("Finished exporting history records. %1 records exported.").arg(records), e.status.back().first);
}

TEST(HistoryExports, aCancelledExportKeepsTheHeaderAndDoesNotReportFinished) {
    Exports e;
    e.runModel();
    // The flag is set before the export starts. One line in the file shows that the header is
    // written before the flag stops the rows.
    bool cancel = true;
    e.exportFull("h.csv", 0.0, &cancel);
    EXPECT_EQ(1, e.lines("h.csv").size());
    for (const auto& s : e.status)
        EXPECT_FALSE(s.first.startsWith("Finished")) << s.first.toStdString();
}

TEST(HistoryExports, kindTablesNameTheMissingDefinition) {
    Exports e;
    // The run does leave records, but the cube's one history is neither a cluster pressure nor a
    // displacement. The refusal is thus about the kind, and it comes before a file is created.
    e.runModel();
    e.kernel->exportClusterPressureHistory(e.path("c.csv"));
    e.kernel->exportDispHistory("Export", e.path("d.csv").toUtf8().constData());
    ASSERT_EQ(2, e.output.warnings.size());
    EXPECT_EQ("Unable to export Cluster Pressure HistoryYou must add a Cluster Pressure History record (tab "
              "'History)'.\n",
              e.output.warnings[0]);
    EXPECT_EQ("Export. Unable to export displacement history. You must add a displacement history record (tab "
              "'History)'.\n",
              e.output.warnings[1]);
    EXPECT_FALSE(QFile::exists(e.path("c.csv")));
    EXPECT_FALSE(QFile::exists(e.path("d.csv")));
}

TEST(HistoryExports, definitionsChangedAfterTheRunWriteNoRows) {
    Exports e;
    e.runModel();
    History disp;
    disp.type = History::ZDisplacement;
    disp.location = DVect3(-0.5, 0.0, -0.5);
    // Pushed after the run, so the model defines 2 histories while the records hold 1. Both
    // exports compare these counts before they open their file.
    e.model.histories.push_back(disp);
    e.exportFull("h.csv");
    e.kernel->exportDispHistory("Export", e.path("d.csv").toUtf8().constData());
    ASSERT_EQ(2, e.output.warnings.size());
    const QString changed = ". The history definitions changed after the run: 2 histories defined, 1 recorded. "
                            "Nothing was exported.";
    EXPECT_EQ("Export" + changed, e.output.warnings[0]);
    EXPECT_EQ("Export" + changed, e.output.warnings[1]);
    EXPECT_FALSE(QFile::exists(e.path("h.csv")));
    EXPECT_FALSE(QFile::exists(e.path("d.csv")));
    for (const auto& s : e.status)
        EXPECT_FALSE(s.first.startsWith("Finished"));
}

TEST(HistoryExports, aFileThatCannotBeOpenedIsReported) {
    Exports e;
    e.runModel();
    // The folder "missing" is never created, so opening the file fails although the run and its
    // records are good.
    e.exportFull("missing/h.csv");
    ASSERT_EQ(1, e.output.warnings.size());
    EXPECT_TRUE(e.output.warnings[0].startsWith("Export history data. Failed to open file " + e.path("missing/h.csv")))
        << e.output.warnings[0].toStdString();
    // The log isn't cleared after runModel, so a size of 1 also means that the run itself sent no
    // status.
    ASSERT_EQ(1, e.status.size());
    EXPECT_TRUE(e.status[0].first.startsWith("Failed to open file "));
}

TEST(HistoryExports, displacementTableHoldsOnlyTheXYZDisplacements) {
    Exports e;
    History disp;
    disp.type = History::ZDisplacement;
    disp.location = DVect3(-0.5, 0.0, -0.5);
    e.model.histories.push_back(disp);
    // push_back copied the first definition, so changing the type here leaves that one a Z
    // displacement. Both must be added before the run, or the export would refuse because of
    // changed definitions.
    disp.type = History::MagDisplacement;
    e.model.histories.push_back(disp);
    e.runModel();
    e.kernel->exportDispHistory("Export", e.path("d.csv").toUtf8().constData());
    EXPECT_TRUE(e.output.warnings.isEmpty()) << e.output.warnings.join('|').toStdString();
    const QStringList lines = e.lines("d.csv");
    ASSERT_EQ(e.recordCount() + 1, lines.size());
    // Index 0 is the cube's own history, so index 1 is the Z displacement. It alone gets a column
    // beside the time; the magnitude at index 2 is left out.
    const QString label = e.model.histories[1].label(&e.model, disp.location, false);
    EXPECT_EQ("\"Time (sec.)\",\"Displacement for " + label + " (m)\"", lines[0]);
    EXPECT_EQ(2, lines.back().split(',').size());
}

TEST(HistoryExports, fieldUnitsConvertTheValuesButNotTheTime) {
    Exports e;
    e.runModel();
    e.exportFull("si.csv");
    // Switched after the run, so both files come from the same records and the conversion has to
    // happen during the export.
    e.model.useFieldUnits = true;
    e.exportFull("field.csv");
    const QStringList si = e.lines("si.csv"), field = e.lines("field.csv");
    ASSERT_EQ(si.size(), field.size());
    EXPECT_TRUE(field[0].endsWith(" (ft/s)\"")) << field[0].toStdString();
    for (int i = 1; i < si.size(); ++i) {
        const QStringList a = si[i].split(','), b = field[i].split(',');
        ASSERT_EQ(2, b.size());
        // Times are compared as text: they must match digit for digit, not just in value.
        EXPECT_EQ(a[0], b[0]);
        // For example, 2 m/s must come out as 6.56168 ft/s, within about 6.6e-9. The tolerance
        // grows with the value, and the tiny constant keeps it above zero when the value is 0.
        EXPECT_NEAR(a[1].toDouble() * 3.28084, b[1].toDouble(), 1e-9 * std::abs(b[1].toDouble()) + 1e-300);
    }
}
