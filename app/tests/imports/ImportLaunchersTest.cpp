// The model manager's import launchers: each import signal of the main
// window opens its dialog modally over the program's model description, and
// the DFN import asks for its file first.

#include "ImportShellFixture.h"

#include "model/ModelGlobals.h"

#include "form/HfGui.h"
#include "imports/ImportJointDlg.h"
#include "imports/ImportTarqaBlockModelDlg.h"
#include "support/FilePrompt.h"

#include "ModalAnswer.h"

#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using ImportLaunchers = ImportShellFixture;

} // namespace

// The rows are driven through pointers to the main window's signals, so one loop covers six
// launchers. A launcher runs its dialog inside the signal call, which returns once the dialog is
// closed. Title and modality therefore have to be taken while the dialog is up, and are compared
// afterwards.
TEST_F(ImportLaunchers, eachImportSignalOpensItsDialog) {
    struct Row {
        void (HfMainWindow::*signal)();
        const char* title;
        // Text of the button that ends the dialog. Null means the dialog is left by escape, as for
        // the file prompt of the DFN import, which then reads no file.
        const char* close;
    };
    const Row rows[] = {
        {&HfMainWindow::importJoints, "Import Joint Dialog", "Close"},
        {&HfMainWindow::importFracman, "Import Fracman File", "Close"},
        {&HfMainWindow::importDXFData, "Import Joints and Seams - DXF Format", "Close"},
        {&HfMainWindow::importTarqa3DBlockModel, "Import Tarqa3D Block Model", "Close"},
        {&HfMainWindow::importMicroseismicEvents, "Import Microseismic Events Dialog", "Close"},
        {&HfMainWindow::importDFN, "Open File", nullptr},
    };
    for (const Row& row : rows) {
        QString title;
        // Title and flag start afresh for each row. A launcher that opens nothing then fails with
        // an empty title instead of passing on what the row before left behind.
        bool modal = false;
        {
            // The answer must be in place before the signal is raised, since the call blocks in
            // the dialog. The inner braces end its life before the next row installs another.
            auto answer = modal::answer([&](QWidget* w) {
                title = w->windowTitle();
                modal = w->isModal();
                if (row.close)
                    modal::press(w, QString::fromLatin1(row.close));
                else
                    modal::escape(w);
            });
            (window.get()->*row.signal)();
        }
        EXPECT_EQ(QString::fromLatin1(row.title), title);
        EXPECT_TRUE(modal) << row.title;
    }
}

// Two dialogs follow one another here, first the file prompt and then the report, so a repeating
// timer answers them instead of a single prepared answer. The timer fires inside the event loop of
// whichever dialog is open. The small file holds two joints, which gives two new joint sets.
TEST_F(ImportLaunchers, dfnImportReadsTheChosenFileAndKeepsItsFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dfn.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QFile::WriteOnly));
    f.write("<morvel-dfn><version>1.0.0</version><joints><j/><j/></joints></morvel-dfn>");
    f.close();
    // The model data is global, so the count is taken first and the growth is compared, not the
    // total.
    const size_t before = globalModelData.jointSets.size();
    QStringList seen;
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // A tick between the two dialogs finds nothing to answer and waits for the next one.
        if (!w || !w->isVisible()) return;
        // A title is noted at each tick that finds a dialog, so the exact list compared below also
        // requires that one answer was enough to close each of them.
        seen << w->windowTitle();
        if (auto* files = qobject_cast<QFileDialog*>(w)) {
            // The typed name: an absolute path needs no directory listing.
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object system.
            QMetaObject::invokeMethod(files, "accept");
        } else {
            modal::press(w, QStringLiteral("OK"));
        }
    });
    answers.start(20);
    emit window->importDFN();
    // Stopped once the import has returned, so that no later dialog is answered by this timer.
    answers.stop();
    EXPECT_EQ((QStringList{QStringLiteral("Open File"), QStringLiteral("Import DFN issues ")}), seen);
    ASSERT_EQ(before + 2, globalModelData.jointSets.size());
    EXPECT_EQ(path, globalModelData.jointSets.back()->filename);
    // The folder of the chosen file, not the file itself, goes to the stored setting and to the
    // manager alike.
    EXPECT_EQ(dir.path(), QSettings().value(QStringLiteral("HfGui/path")).toString());
    EXPECT_EQ(dir.path(), manager()->lastFolder);
}

// The launchers hand the form's current state to the dialogs, so the fields are filled before the
// signals are raised. The events dialog shows the reference point, the joint dialog the units.
TEST_F(ImportLaunchers, dialogsTakeTheFormsUnitsAndReferencePoint) {
    ASSERT_NE(nullptr, hfGuiInstance);
    auto box = [](const char* name) { return hfGuiInstance->findChild<QDoubleSpinBox*>(QLatin1String(name)); };
    box("rockRefPointEastDsb")->setValue(1000);
    box("rockRefPointNorthDsb")->setValue(2000);
    box("rockRefPointUpDsb")->setValue(-500);
    // Ticked after the coordinates are entered: the events dialog still has to show the same three
    // numbers, while the joint dialog's caption changes to psi.
    hfGuiInstance->findChild<QCheckBox*>(QStringLiteral("useFieldUnitsChk"))->setChecked(true);
    DVect3 shown;
    {
        auto answer = modal::answer([&](QWidget* w) {
            shown = DVect3(w->findChild<QDoubleSpinBox*>(QStringLiteral("refEastDsb"))->value(),
                           w->findChild<QDoubleSpinBox*>(QStringLiteral("refNorthDsb"))->value(),
                           w->findChild<QDoubleSpinBox*>(QStringLiteral("refUpDsb"))->value());
            modal::press(w, QStringLiteral("Close"));
        });
        emit window->importMicroseismicEvents();
    }
    EXPECT_EQ(DVect3(1000, 2000, -500), shown);
    QString caption;
    {
        auto answer = modal::answer([&](QWidget* w) {
            caption = w->findChild<QLabel*>(QStringLiteral("tensileStrengthLbl"))->text();
            modal::press(w, QStringLiteral("Close"));
        });
        emit window->importJoints();
    }
    EXPECT_EQ(QStringLiteral("Tensile strength (psi)"), caption);
}

// The extent runs from (100, -50, -400) to (300, 50, -100). With global coordinates the reference
// point becomes the upper corner (300, 50, -100), and the sizes are the differences: 300 - 100 =
// 200 long, 50 + 50 = 100 wide and -100 + 400 = 300 high. Without them the east reference is 0,
// while the length stays 200.
TEST_F(ImportLaunchers, setGeometryCopiesTheBlockModelsExtentIntoTheForm) {
    ASSERT_NE(nullptr, hfGuiInstance);
    globalModelData.blockModelZones.resize(1);
    globalModelData.blockModelExtent = DCube(DVect3(100, -50, -400), DVect3(300, 50, -100));
    QString folder;
    ImportTarqaBlockModelDlg dialog(nullptr, &folder, &globalModelData, false);
    auto value = [](const char* name) {
        return hfGuiInstance->findChild<QDoubleSpinBox*>(QLatin1String(name))->value();
    };
    auto text = [](const char* name) {
        return hfGuiInstance->findChild<QLineEdit*>(QLatin1String(name))->text().toDouble();
    };
    dialog.findChild<QCheckBox*>(QStringLiteral("globalCordinateCkb"))->setChecked(true);
    dialog.findChild<QPushButton*>(QStringLiteral("setGeometryBt"))->click();
    EXPECT_EQ(300.0, value("rockRefPointEastDsb"));
    EXPECT_EQ(50.0, value("rockRefPointNorthDsb"));
    EXPECT_EQ(-100.0, value("rockRefPointUpDsb"));
    EXPECT_EQ(200.0, text("rockLengthEdt"));
    EXPECT_EQ(100.0, text("rockWidthEdt"));
    EXPECT_EQ(300.0, text("rockHeightEdt"));
    dialog.findChild<QCheckBox*>(QStringLiteral("globalCordinateCkb"))->setChecked(false);
    dialog.findChild<QPushButton*>(QStringLiteral("setGeometryBt"))->click();
    EXPECT_EQ(0.0, value("rockRefPointEastDsb"));
    EXPECT_EQ(200.0, text("rockLengthEdt"));
    // globalModelData outlives the test, so zone and extent are taken out again for the tests that
    // follow.
    globalModelData.blockModelZones.clear();
    globalModelData.blockModelExtent = DCube();
}

TEST_F(ImportLaunchers, browseStartsInTheStoredFolderAndStoresTheChosenOne) {
    QTemporaryDir start;
    QTemporaryDir other;
    const QString file = other.filePath(QStringLiteral("joints.txt"));
    // The temporary QFile creates an empty file and closes it when it is destroyed at the end of
    // the statement, so there is something to choose.
    QFile(file).open(QFile::WriteOnly);
    // Setting and folder variable start with different values, which shows which of them the
    // prompt follows.
    QSettings().setValue(QStringLiteral("HfGui/path"), start.path());
    QString folder = QStringLiteral("before");
    ImportJointDlg dialog(&folder, &globalModelData, false);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filenameEdt"));
    Prompt seen;
    {
        // The empty answer stands for a cancelled prompt: the name field stays empty.
        auto answer = answerPrompt(seen, QString());
        dialog.findChild<QPushButton*>(QStringLiteral("browseBt"))->click();
    }
    EXPECT_EQ(QStringLiteral("Open File"), seen.caption);
    EXPECT_EQ(QDir(start.path()).absolutePath(), seen.folder);
    // Qt's dialog shows the filter "Joint File  (...)" with its blanks joined.
    EXPECT_EQ((QStringList{QStringLiteral("Joint File (*.csv *.dat *.txt)"), QStringLiteral("All (*.*)")}),
              seen.filters);
    EXPECT_EQ(start.path(), folder); // replaced by the stored setting, also when cancelled
    EXPECT_TRUE(name->text().isEmpty());
    {
        auto answer = answerPrompt(seen, file);
        dialog.findChild<QPushButton*>(QStringLiteral("browseBt"))->click();
    }
    // A chosen file fills the name field, and its directory replaces the start folder in both the
    // variable and the setting.
    EXPECT_EQ(file, name->text());
    EXPECT_EQ(other.path(), folder);
    EXPECT_EQ(other.path(), QSettings().value(QStringLiteral("HfGui/path")).toString());
}
