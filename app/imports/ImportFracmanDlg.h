#pragma once
// Brings the fractures of a FracMan file (".fab") into the model description
// as one FracMan joint set: "File info" scans the file (FracmanScan.h) and
// enables "Import", which reads it whole through the FracMan reader, moves
// and turns every vertex, gives each fracture its aperture and stiffnesses
// (the override fields or a file property times its multiplier) and appends
// the set. Nothing is converted between unit systems.

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class QTimer;

namespace morvellattice {
class ModelData;
}
namespace Ui {
class ImportFracmanDlgClass;
}

class ImportFracmanDlg : public QDialog {
    Q_OBJECT

public:
    // mainWindow: its onUpdateJointPage() slot is called after an import
    // (may be null).
    ImportFracmanDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model, bool fieldUnits,
                     QWidget* parent = nullptr);
    ~ImportFracmanDlg() override;

    int fractureCount() const { return fractureCount_; }
    int column(int property) const { return columns_[property]; }

private slots:
    void applyDescription(int index);
    void chooseFile();
    void acceptEntries();
    void cancel();
    void scanFile();
    void update();

private:
    void setUnitLabels();
    void enableFileProperties(bool on);
    bool confirmMissingProperties();
    void importFile();
    bool scanFileInfo();
    void enableButtons(bool on);

    std::unique_ptr<Ui::ImportFracmanDlgClass> ui_;
    QWidget* mainWindow_;
    QString* lastFolder_;
    morvellattice::ModelData* modelData_;
    bool fieldUnits_;
    QTimer* progressTimer_;
    uint32_t readCount_ = 0;
    int32_t fractureCount_ = 0;
    std::array<int, 6> columns_{{-1, -1, -1, -1, -1, -1}};
};
