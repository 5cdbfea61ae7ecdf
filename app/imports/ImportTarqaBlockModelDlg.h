#pragma once
// Brings the zone stresses and materials of a continuum-code block model
// into an initialised lattice: "File info" reads the table into the model
// description's block-model zones (BlockModelReader.h) and shows their
// extent and materials, "Set geometry" copies the extent into the input
// form, "Import" has the kernel apply the zones to the springs.

#include <QDialog>
#include <QStringList>
#include <memory>

class QTimer;

namespace morvellattice {
class ModelData;
}
namespace Ui {
class ImportTarqaBlockModelDlg;
}

class ImportTarqaBlockModelDlg : public QDialog {
    Q_OBJECT

public:
    // mainWindow and fieldUnits are kept; no operation reads them.
    ImportTarqaBlockModelDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model, bool fieldUnits,
                             QWidget* parent = nullptr);
    ~ImportTarqaBlockModelDlg() override;

    int zoneCount() const { return zoneCount_; }
    const QStringList& missingMaterials() const { return missingMaterials_; }

private slots:
    void chooseFile();
    void acceptEntries();
    void cancel();
    void readFileInfo();
    void copyZoneToGeometry();
    void resetValues();
    void update();
    void onUpdateProgresss(int springs);

private:
    void resetRanges();
    void showRanges();
    bool checkMaterials();
    void importBlockModel();
    // Reads the named file; the model's zones change only when it reads
    // whole. False after a reported failure.
    bool readBlockModelFile();
    void enableButtons(bool on);

    std::unique_ptr<Ui::ImportTarqaBlockModelDlg> ui_;
    QWidget* mainWindow_;
    QString* lastFolder_;
    morvellattice::ModelData* modelData_;
    bool fieldUnits_;
    QTimer* progressTimer_;
    int zoneCount_ = 0;
    QStringList missingMaterials_;
    bool modelExists_ = false;
};
