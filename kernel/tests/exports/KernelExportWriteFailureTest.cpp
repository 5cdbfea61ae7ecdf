// Every export on a disk that refuses its writes (the process's file size
// capped below the length of the file): the failure is reported, the
// previous file stays as it was, and nothing reports the export finished.
// The exports the console engine writes keep the reason as their outcome,
// and clear it once a write succeeds.

#include "ExportTestSupport.h"

#include "FileSizeCap.h"

#include <functional>

using namespace morvellattice;
using exporttest::FileSizeCap;

// Runs a model that gives the exports something to write, then takes each export through a capped
// write over an existing file. Those that keep an outcome are run again without the cap, to see
// the reason cleared and the file replaced.
TEST(ExportWriteFailure, everyExportReportsAFailedWriteAndKeepsThePreviousFile) {
    exporttest::ExportModel m;
    ASSERT_FALSE(m.model.histories.empty());
    // A copy of the first history turned into a displacement one, added before the run so that it
    // is recorded along with the first.
    m.model.histories.push_back(m.model.histories.front());
    m.model.histories.back().type = History::XDisplacement;
    m.kernel->setHistSamplingInterval(1);
    m.kernel->setModelData(&m.model);
    ASSERT_EQ(QString(), m.kernel->run(&m.model, kerneltest::KernelScope::mechanical(2e-4), {}));
    // An export has to write more than the 16 bytes of the cap, or its write would not fail.
    ASSERT_GT(m.openFluidSprings(6), 1);
    ASSERT_GT(m.linkElements(), 1);
    bool cancel = false;
    Kernel& k = *m.kernel;
    struct Case {
        const char* name;
        std::function<void(const QString&)> run;
        // Where this stays false, only the messages and the kept file are checked.
        bool outcome = false; // kept in exportFailure()
    };
    const Case cases[] = {
        {"history", [&](const QString& f) { k.exportHistory("Export", f.toUtf8().constData(), 0.0, false, &cancel); },
         true},
        {"displacement history", [&](const QString& f) { k.exportDispHistory("Export", f.toUtf8().constData()); }},
        {"nodes", [&](const QString& f) { k.exportNodes(f.toUtf8().constData()); }},
        {"matrix", [&](const QString& f) { k.exportMatrixCSVSprings(f, &cancel); }, true},
        {"matrix grid", [&](const QString& f) { k.exportMatrixCSVGrid(f, Kernel::ExportGridCells(), &cancel); }},
        {"joints", [&](const QString& f) { k.exportJointDisplacement(f.toUtf8().constData()); }, true},
        {"microcracks", [&](const QString& f) { k.exportMicrocrackTable(f, {}, &cancel); }, true},
        {"fracman microcracks", [&](const QString& f) { k.exportMicrocrackFracmanFile(f, {}, &cancel); }},
        {"fracman joint sets", [&](const QString& f) { k.exportFluidElementsToFracman(f, false, &cancel); }},
        {"pipes", [&](const QString& f) { k.exportPipes(f.toUtf8().constData()); }},
        {"fluid elements",
         [&](const QString& f) {
             k.exportFluidElementTable(f, {-1.0, -1e300, 1e300, false}, &cancel);
         },
         true},
    };
    for (const Case& c : cases) {
        const QString file = m.path(QString::fromLatin1(c.name) + ".out");
        {
            // The inner scope closes the file, so its 9 bytes are on disk before the cap is set.
            QFile previous(file);
            ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
            previous.write("previous\n");
        }
        // The second run of the case before reports success, and its "Finished" would fail the
        // check below if it were still here.
        m.status.clear();
        m.output.warnings.clear();
        {
            // The cap holds for the whole process as long as this object lives, so the scope
            // covers the export alone and the checks come after it.
            const FileSizeCap cap(16);
            c.run(file);
        }
        EXPECT_EQ("previous\n", m.text(QString::fromLatin1(c.name) + ".out")) << c.name;
        // An export may report through a warning or through a status, so both are searched
        // together.
        QStringList said = m.output.warnings;
        for (const auto& s : m.status)
            said << s.first;
        EXPECT_TRUE(said.join('|').contains("Failed to write file")) << c.name << ": " << said.join('|').toStdString();
        for (const QString& s : said)
            EXPECT_FALSE(s.startsWith("Finished")) << c.name << ": " << s.toStdString();
        if (!c.outcome) continue;
        EXPECT_TRUE(k.exportFailure().startsWith("Failed to write file"))
            << c.name << ": " << k.exportFailure().toStdString();
        // The cap is gone: the same export to the same path must now succeed, clear the reason and
        // replace the old text.
        c.run(file);
        EXPECT_EQ(QString(), k.exportFailure()) << c.name;
        EXPECT_NE("previous\n", m.text(QString::fromLatin1(c.name) + ".out")) << c.name;
    }
}
