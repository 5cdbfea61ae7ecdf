#pragma once
// Adds measured microseismic events (MicroseismicReader.h) to the lattice
// facade's list of imported events, in model coordinates: the file's
// position times the unit multiplier, less the reference point. "File info"
// shows the file's extent and proposes its earliest event as the date-time
// reference, which an import stores. "New Dataset" replaces the list,
// "Append to existing Dataset" adds to it; a file that fails changes neither.

#include "gorsk/Vector.h"

#include <QDialog>
#include <memory>

class QFile;
class QTimer;

namespace morvellattice {
class ModelData;
}
namespace Ui {
class ImportMicroseismicEventsDlg;
}

class ImportMicroseismicEventsDlg : public QDialog {
    Q_OBJECT

public:
    // mainWindow, model and fieldUnits are kept; no operation reads them.
    ImportMicroseismicEventsDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                                bool fieldUnits, const DVect3& referencePoint, QWidget* parent = nullptr);
    ~ImportMicroseismicEventsDlg() override;

private slots:
    void chooseFile();
    void acceptEntries();
    void cancel();
    void showFileInfo();
    void update();

private:
    // The named file opened; false after a reported refusal.
    bool openFile(QFile& file);
    bool importEvents();

    std::unique_ptr<Ui::ImportMicroseismicEventsDlg> ui_;
    QWidget* mainWindow_;
    QString* lastFolder_;
    morvellattice::ModelData* modelData_;
    bool fieldUnits_;
    QTimer* progressTimer_;
    int linesRead_ = 0;
};
