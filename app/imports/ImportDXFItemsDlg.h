#pragma once
// Turns the 3-D faces of a DXF drawing into seams and joint sets of the
// model description: Read has the kernel read the drawing and lists its
// layers (each "None" at first), a double click opens a layer's properties
// (ImportDxfDlg), Import converts the marked layers (DxfLayerConversion.h)
// and appends the new records, marking the dataset changed. The dialog
// stays open until Close.

#include "model/CADData.h"

#include <QDialog>
#include <memory>

class ImportDXFGuiItem;

namespace morvellattice {
class DXFData;
class ModelData;
} // namespace morvellattice
namespace Ui {
class ImportDxfItemDlgClass;
}

class ImportDXFItemsDlg : public QDialog {
    Q_OBJECT

public:
    // mainWindow is also the parent; its onUpdateSeamPage() and
    // onUpdateJointPage() slots are called after an Import (may be null).
    ImportDXFItemsDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model, bool fieldUnits);
    ~ImportDXFItemsDlg() override;

    morvellattice::CADData& layers() { return layerData_; }

private slots:
    void chooseFile();
    void acceptEntries();
    void cancel();
    void readFile();

private:
    void buildLayerList(const morvellattice::DXFData& drawing, const QString& defaultMaterial);
    void appendResult(const QString& text);

    std::unique_ptr<Ui::ImportDxfItemDlgClass> ui_;
    QWidget* mainWindow_;
    QString* lastFolder_;
    morvellattice::ModelData* modelData_;
    morvellattice::DXFData* drawing_ = nullptr;
    morvellattice::CADData layerData_;
    ImportDXFGuiItem* layerItem_;
    bool fieldUnits_;
};
