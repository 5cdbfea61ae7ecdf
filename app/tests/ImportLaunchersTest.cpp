// The model manager's import launchers: each import signal of the main
// window opens its dialog modally over the program's model description, and
// the DFN import asks for its file first.

#include "support/ShellFixture.h"

#include "model/ModelGlobals.h"

#include "ModalAnswer.h"

#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using ImportLaunchers = ShellFixture;

} // namespace

// Emits the five import signals in turn, answers the dialog each one opens and compares the title
// and modality noted while it was up.
TEST_F(ImportLaunchers, eachImportSignalOpensItsDialog) {
    struct Row {
        void (HfMainWindow::*signal)();
        const char* title;
        // Null means the dialog is dismissed with Escape instead of a named button.
        const char* close;
    };
    const Row rows[] = {
        {&HfMainWindow::importJoints, "Import Joint Dialog", "Close"},
        {&HfMainWindow::importFracman, "Import Fracman File", "Close"},
        {&HfMainWindow::importTarqa3DBlockModel, "Import Tarqa3D Block Model", "Close"},
        {&HfMainWindow::importMicroseismicEvents, "Import Microseismic Events Dialog", "Close"},
        {&HfMainWindow::importDFN, "Open File", nullptr},
    };
    for (const Row& row : rows) {
        QString title;
        bool modal = false;
        {
            // Must be in place before the signal goes out: a modal dialog runs its own event loop,
            // so the emission returns after the dialog has closed.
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
        // The title stays empty when no dialog appears, so that case fails here too.
        EXPECT_EQ(QString::fromLatin1(row.title), title);
        EXPECT_TRUE(modal) << row.title;
    }
}

TEST_F(ImportLaunchers, dfnImportReadsTheChosenFileAndKeepsItsFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dfn.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QFile::WriteOnly));
    f.write("<morvel-dfn><version>1.0.0</version><joints><j/><j/></joints></morvel-dfn>");
    f.close();
    // The model is global and may already hold joint sets, so the two j elements are counted from
    // here.
    const size_t before = globalModelData.jointSets.size();
    QStringList seen;
    QTimer answers;
    // One import raises two dialogs in a row, so a repeating timer answers whichever is active; it
    // fires inside the dialogs' own event loops.
    QObject::connect(&answers, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        seen << w->windowTitle();
        if (auto* files = qobject_cast<QFileDialog*>(w)) {
            files->selectFile(path);
            // accept is protected in QFileDialog, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(files, "accept");
        } else {
            modal::press(w, QStringLiteral("OK"));
        }
    });
    answers.start(20);
    emit window->importDFN();
    answers.stop();
    // Compares order and number too; the trailing space belongs to the title.
    EXPECT_EQ((QStringList{QStringLiteral("Open File"), QStringLiteral("Import DFN issues ")}), seen);
    ASSERT_EQ(before + 2, globalModelData.jointSets.size());
    EXPECT_EQ(path, globalModelData.jointSets.back()->filename);
    EXPECT_EQ(dir.path(), QSettings().value(QStringLiteral("HfGui/path")).toString());
    EXPECT_EQ(dir.path(), manager()->lastFolder);
}
