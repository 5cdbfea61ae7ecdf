// The export dialogs on the small sample after a short run: each writes
// through its dialog what its kernel exporter writes when called directly
// with the options the form stands for, and the model manager's launchers
// open each dialog over the main window, the shared last folder and the
// program's model description.

#include "support/ExportDialogHelpers.h"
#include "support/MessageBoxNotices.h"
#include "support/ShellFixture.h"

#include "ModalAnswer.h"

#include "core/Kernel.h"
#include "exports/ExportSettings.h"
#include "model/ModelData.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <string>

using namespace exporttest;
using morvellattice::Kernel;

namespace {

// A file that can't be opened gives the same empty array as an empty file, so comparing two
// results can't tell "both missing" from "both equal". Callers need a separate check that
// something was written.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using ExportRuns = ShellFixture;

// Reads the grid file back through the kernel with a zero reference point and zero rotation. The
// expectation is non-fatal: a failed read marks the test as failed, but the cells filled so far
// are still returned and the export using them goes ahead.
Kernel::ExportGridCells cellsOf(Kernel& k, const QString& gridFile) {
    Kernel::ExportGridCells cells;
    bool cancel = false;
    EXPECT_TRUE(k.getExportGridCentroids(DVect3(0.0, 0.0, 0.0), 0.0, gridFile, false, cells, &cancel));
    return cells;
}

} // namespace

// Each row is exported twice from the same kernel state, once by filling in and starting the
// dialog and once by calling the kernel directly. The two files and the two sets of message box
// texts must then match.
TEST_F(ExportRuns, eachDialogWritesWhatItsExporterWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(loadSampleCopy(dir.filePath(QStringLiteral("sample.xml"))));
    Kernel& kernel = *Kernel::me_;
    ASSERT_EQ(QString(), runBriefly());
    ASSERT_NE(nullptr, kernel.getGlobal());
    // Read only after the sample is loaded, because the forms and the expected extents below are
    // both derived from these dimensions.
    const double length = globalModelData.length, width = globalModelData.width, height = globalModelData.height;
    const double edge = length / 4.0;
    // the export grid the grid dialog writes, read back by the grid exports
    const QString gridFile = dir.filePath(QStringLiteral("grille-dlg"));

    using Fill = std::function<void(QWidget*)>;
    using Direct = std::function<void(Kernel&, const QString&, bool*)>;
    // Row order matters: the "grille" row writes the file that gridFile names (row name plus
    // "-dlg"), and the two "-grille" rows after it read that file. Renaming or moving that row
    // breaks them.
    const struct {
        const char* name;
        Make make;
        const char* edit;
        const char* start;
        // Some of these lambdas capture the test's locals by reference, which holds because the
        // table lives in the same scope and is used only there.
        Fill fill;
        Direct direct;
    } cases[] = {
        {"histoire-été", make<ExportHistoryDlg>(), "filenameEdt", "exportBt", [](QWidget*) {},
         [](Kernel& k, const QString& f, bool* c) {
             k.exportHistory("Export History", f.toUtf8().constData(), 0.0, false, c);
         }},
        {"séismes", make<ExportMicroseismicityDlg>(), "filenameEdt", "exportBt",
         [](QWidget* d) { setChecked(d, "usesGlobalCoordinatesCbx", true); },
         [](Kernel& k, const QString& f, bool* c) { k.exportAcousticEmissions(f.toUtf8().constData(), true, c); }},
        {"fissures", make<ExportMicrocracksDlg>(), "filenameEdt", "exportBt",
         [](QWidget* d) {
             // entered on the grid layout, still shifting the rows after it
             click(d, "usesExportGridCbx");
             // These are typed between two clicks on the grid box, so the second click returns to
             // the table layout. The direct call is a plain table export that still carries the
             // reference (1, 2, -3) and the rotation of 30, so the dialog must keep them across
             // the switch.
             setValue(d, "refEastDsb", 1.0);
             setValue(d, "refNorthDsb", 2.0);
             setValue(d, "refUpDsb", -3.0);
             setValue(d, "rotatationAngleDsb", 30.0);
             click(d, "usesExportGridCbx");
             setChecked(d, "useThisApertureCap", true);
             setValue(d, "conductivityApertureCapDsb", 0.001);
             setChecked(d, "useQuotesInTextChk", false);
         },
         [](Kernel& k, const QString& f, bool* c) {
             morvellattice::MicrocrackTableSettings s;
             s.reference = DVect3(1.0, 2.0, -3.0);
             s.rotation = 30.0;
             s.apertureCap = 0.001;
             // The fill step never enters this value, so the row also pins what the form supplies
             // when left untouched.
             s.connectivityThreshold = 0.5;
             s.quoteTexts = false;
             k.exportMicrocrackTable(f, s, c);
         }},
        {"fracman", make<ExportFracmanDlg>(), "filenameEdt", "exportBt",
         [](QWidget* d) { setChecked(d, "connectedCkb", true); },
         [](Kernel& k, const QString& f, bool* c) {
             morvellattice::FracmanMicrocrackSettings s;
             s.connectedOnly = true;
             s.connectivityThreshold = 0.5;
             // Like the threshold, this stands for the untouched form; only connectedOnly comes
             // from a click.
             s.includeNaturalFractures = true;
             k.exportMicrocrackFracmanFile(f, s, c);
         }},
        {"éléments", make<ExportFluidJointDlg>(), "filenameEdt", "exportBt",
         [](QWidget* d) {
             setValue(d, "filterFinalTimeDsb", 1.0);
             // The cap is switched on without typing a value, so the direct call expects the
             // form's own starting value, 0.0. The "fissures" row covers a typed cap.
             setChecked(d, "useThisApertureCap", true);
         },
         [](Kernel& k, const QString& f, bool* c) {
             morvellattice::FluidElementTableSettings s;
             s.apertureCap = 0.0;
             s.initialTime = 0.0;
             s.finalTime = 1.0;
             k.exportFluidElementTable(f, s, c);
         }},
        {"joints", make<ExportFluidJointDlg>(), "filenameEdt", "exportBt",
         [](QWidget* d) {
             click(d, "fracmanFormatBt");
             setChecked(d, "usesGlobalCoordinatesCbx", true);
         },
         [](Kernel& k, const QString& f, bool* c) { k.exportFluidElementsToFracman(f, true, c); }},
        {"matrice", make<ExportMatrixDlg>(), "filenameEdt", "exportBt",
         [](QWidget* d) { click(d, "usesExportGridCbx"); },
         [](Kernel& k, const QString& f, bool* c) { k.exportMatrixCSVSprings(f, c); }},
        {"grille", make<CreateExportGridDlg>(), "filenameEdt", "createtBt",
         [&](QWidget* d) {
             setValue(d, "edgeDsb", edge);
             setChecked(d, "divideBySeamChk", true);
         },
         [&](Kernel& k, const QString& f, bool* c) {
             // No extent is entered in the form, so this is the box it must work out from the
             // model: x from -length to 0, y centred on 0, z from -height to 0.
             DCube extent(DVect3(-length, -width / 2.0, -height), DVect3(0.0, width / 2.0, 0.0));
             morvellattice::GridFileSettings s;
             s.edge = edge;
             s.divideBySeam = true;
             k.createGridFile(f, extent, s, c);
         }},
        {"matrice-grille", make<ExportMatrixDlg>(), "filenameEdt", "exportBt",
         [&](QWidget* d) { setText(d, "filenameGridEdt", gridFile); },
         [&](Kernel& k, const QString& f, bool* c) { k.exportMatrixCSVGrid(f, cellsOf(k, gridFile), c); }},
        {"fissures-grille", make<ExportMicrocracksDlg>(), "filenameEdt", "exportBt",
         [&](QWidget* d) {
             // One click turns the grid on here, while the "matrice" row clicks the box of the
             // same name to turn it off: the two dialogs start in opposite states.
             click(d, "usesExportGridCbx");
             setText(d, "filenameGridEdt", gridFile);
             click(d, "fileFormatCoordinateRb");
         },
         [&](Kernel& k, const QString& f, bool* c) {
             morvellattice::MicrocrackGridSettings s;
             s.includeNaturalFractures = true;
             s.connectivityThreshold = 0.5;
             s.ijkLayout = false;
             k.exportMicrocrackGridTable(f, cellsOf(k, gridFile), s, c);
         }},
        // the box from West, North and Bottom over NI, NJ, NK cells
        {"gem", make<ExportGemDlg>(), "gemFilenameEdt", "createtBt",
         [&](QWidget* d) {
             setValue(d, "westGemFileDsb", -length);
             setValue(d, "northGemFileDsb", width / 2.0);
             setValue(d, "bottomGemFileDsb", -height);
             setValue(d, "edgeGemFileDsb", edge);
             setValue(d, "niSb", 4);
             setValue(d, "njSb", 2);
             setValue(d, "nkSb", 3);
         },
         [&](Kernel& k, const QString& f, bool* c) {
             // The box grows east, south and up from the entered corner. With length 40 the edge
             // is 10, so 4 cells run x from -40 to 0, 2 cells reach 20 south of the north side,
             // and 3 cells rise 30 from the bottom.
             DCube extent(DVect3(-length, width / 2.0 - 2 * edge, -height),
                          DVect3(-length + 4 * edge, width / 2.0, -height + 3 * edge));
             morvellattice::GridFileSettings s;
             s.edge = edge;
             s.divideBySeam = true;
             s.globalCoordinates = true;
             k.createGridFile(f, extent, s, c);
         }},
    };
    for (const auto& r : cases) {
        SCOPED_TRACE(r.name);
        const QString chosen = dir.filePath(QString::fromUtf8(r.name) + QStringLiteral("-dlg"));
        const QString direct = dir.filePath(QString::fromUtf8(r.name) + QStringLiteral("-direct"));
        QStringList shown, own;
        {
            // Each run has its own collector in its own block, so the first is gone before the
            // second starts and the texts can't mix.
            MessageBoxNotices notices;
            // Declared before the dialog, which holds its address, so that it is destroyed after
            // it.
            QString folder;
            const auto dialog = r.make(&folder);
            setText(dialog.get(), r.edit, chosen);
            r.fill(dialog.get());
            click(dialog.get(), r.start);
            shown = notices.texts;
        }
        {
            MessageBoxNotices notices;
            bool cancel = false;
            r.direct(kernel, direct, &cancel);
            own = notices.texts;
        }
        EXPECT_EQ(QFile::exists(direct), QFile::exists(chosen)) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(contents(direct), contents(chosen));
        // Needed because the two checks above also pass when neither run wrote a file.
        EXPECT_FALSE(contents(chosen).isEmpty());
        // Messages may quote the output path, which differs between the runs, so "joints-direct"
        // becomes "joints-dlg" before comparing.
        EXPECT_EQ(own.replaceInStrings(direct, chosen), shown);
    }
    // Shows that the grid rows worked on real cells rather than on an empty or nearly empty file.
    EXPECT_GT(contents(gridFile).count('\n'), 10);
    manager()->onResetModel();
}

TEST_F(ExportRuns, launchersOpenTheirDialogsOverTheModel) {
    const struct {
        void (HfMainWindow::*signal)();
        const char* dialog;
    } rows[] = {
        {&HfMainWindow::exportHistory, "ExportHistoryDlg"},
        {&HfMainWindow::exportMicrocracks, "ExportMicrocracksDlg"},
        {&HfMainWindow::exportFracman, "ExportFracmanDlg"},
        {&HfMainWindow::exportMatrix, "ExportMatrixDlg"},
        {&HfMainWindow::exportFluidElements, "ExportFluidJointDlg"},
        {&HfMainWindow::exportAcousticEmissions, "ExportMicroseismicityDlg"},
        {&HfMainWindow::exportGemFile, "ExportGemDlg"},
        {&HfMainWindow::createExportGrid, "CreateExportGridDlg"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.dialog);
        // Cleared for every row, so that finding the global model there afterwards can only be
        // this launcher's doing.
        Kernel::me_->setModelData(nullptr);
        QSignalSpy formWritten(manager(), &ModelManager::updateModelData);
        QString opened;
        // Only ever compared with null, since the dialog may no longer exist once the signal
        // returns.
        const ExportDialogFrame* seen = nullptr;
        // Both start at the failing value, so a launcher that opens no export dialog can't pass.
        bool parented = true, over = false;
        {
            // Set up before the signal is emitted and kept alive through it, because the answer
            // has to come while the dialog is open. The class name is stored before the cast, so a
            // wrong dialog is named in the failure.
            auto answer = modal::answer([&](QWidget* w) {
                opened = QString::fromLatin1(w->metaObject()->className());
                if (auto* d = qobject_cast<ExportDialogFrame*>(w)) {
                    seen = d;
                    parented = d->parentWidget() != nullptr;
                    // Addresses are compared, not values: the dialog must work on the manager's
                    // own folder and the global model, not on copies.
                    over = d->mainWindow() == window.get() && d->lastFolder() == &manager()->lastFolder &&
                           d->model() == &globalModelData;
                    d->reject();
                }
            });
            emit(window.get()->*r.signal)();
        }
        EXPECT_EQ(QString::fromLatin1(r.dialog), opened);
        EXPECT_NE(nullptr, seen);
        EXPECT_FALSE(parented);
        EXPECT_TRUE(over);
        // the grid over the model as the form shows it, handed to the kernel
        const bool grid = qstrcmp(r.dialog, "CreateExportGridDlg") == 0;
        // Only the grid launcher writes the form into the model and hands that model to the
        // kernel; for the other rows the pointer must stay as cleared.
        EXPECT_EQ(grid ? 1 : 0, formWritten.count());
        EXPECT_EQ(grid, Kernel::me_->modelData() == &globalModelData);
    }
    // Puts back the pointer the loop cleared, since the kernel is reached through a static and
    // outlives this loop.
    Kernel::me_->setModelData(&globalModelData);
}
