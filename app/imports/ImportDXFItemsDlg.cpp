/*
 * Takes a drawing from file choice to model records. Choosing a file enables Read, which obtains
 * the drawing from the kernel and fills the layer list; the table controller works on that same
 * list through a pointer, so edits made there are what Import converts. The drawing pointer stays
 * null until a read succeeds, and Import refuses to run without it.
 */
#include "ImportDXFItemsDlg.h"

#include "DxfLayerConversion.h"
#include "ImportDXFGuiItem.h"
#include "ImportTexts.h"
#include "ui_ImportDXFItemsDlg.h"

#include "HfGui.h"

#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "dxf/DXFData.h"
#include "model/ModelData.h"

#include <QFile>

#include <exception>

using morvellattice::CADLayer;

ImportDXFItemsDlg::ImportDXFItemsDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                                     bool fieldUnits)
    : QDialog(mainWindow), ui_(std::make_unique<Ui::ImportDxfItemDlgClass>()), mainWindow_(mainWindow),
      lastFolder_(lastFolder), modelData_(model), fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ImportDXFItemsDlg::chooseFile);
    connect(ui_->okBt, &QPushButton::clicked, this, &ImportDXFItemsDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ImportDXFItemsDlg::cancel);
    connect(ui_->readBt, &QPushButton::clicked, this, &ImportDXFItemsDlg::readFile);
    // The controller keeps the address of layerData_, so the list is refilled in place and shown
    // by refresh().
    layerItem_ = new ImportDXFGuiItem(model, this, &layerData_, fieldUnits);
    connect(ui_->cadLayerTableView, &QTableView::doubleClicked, layerItem_, &ImportDXFGuiItem::editRow);
    layerItem_->setupTable(ui_->cadLayerTableView);
    ui_->readBt->setEnabled(false);
}

// Deleted here while layerData_ and the table still exist. Left to the QObject parent, the
// controller would outlive both, since members are destroyed before the base class deletes its
// children. Deleting it also takes it off the parent's list, so it is not deleted twice.
ImportDXFItemsDlg::~ImportDXFItemsDlg() { delete layerItem_; }

void ImportDXFItemsDlg::appendResult(const QString& text) {
    ui_->resultsTxt->setPlainText(ui_->resultsTxt->toPlainText() + text);
}

void ImportDXFItemsDlg::chooseFile() {
    const QString name = openImportFile(this, lastFolder_, QStringLiteral("Joint File (*.dxf)"));
    // An empty name leaves the earlier file name and the button state as they were.
    if (name.isEmpty()) return;
    ui_->filenameEdt->setText(name);
    ui_->readBt->setEnabled(true);
}

void ImportDXFItemsDlg::cancel() { reject(); }

void ImportDXFItemsDlg::buildLayerList(const morvellattice::DXFData& drawing, const QString& defaultMaterial) {
    // Clearing comes first, so that a second read does not add to the layers of the previous
    // drawing.
    layerData_.reset();
    layerData_.fileName = drawing.fileName();
    for (const morvellattice::DXFLayer* layer : drawing.layers())
        layerData_.layers.append(CADLayer::fromDrawing(layer->name, defaultMaterial));
}

void ImportDXFItemsDlg::readFile() {
    const QString name = ui_->filenameEdt->text();
    if (name.isEmpty()) {
        warn(this, QStringLiteral("Error"), QStringLiteral("Field 'File Name' must be populated."));
        ui_->filenameEdt->setFocus();
        return;
    }
    {
        // Opened only to test that the file can be read; the inner scope closes it again before
        // the kernel opens it by name.
        QFile file(name);
        if (!file.open(QFile::ReadOnly | QFile::Text)) {
            warn(this, QStringLiteral("Error"), QStringLiteral("Error opening file '%1'").arg(name));
            return;
        }
    }
    morvellattice::Kernel* kernel = morvellattice::Kernel::me_;
    if (!kernel) return;
    try {
        drawing_ = kernel->readDxfFile(name);
    } catch (const std::exception& e) {
        // A drawing that does not parse: its message names file and line.
        // The drawing data was refilled in part, so nothing of it is listed.
        drawing_ = nullptr;
        layerData_.reset();
        layerItem_->refresh();
        warn(this, QStringLiteral("Error"), QString::fromUtf8(e.what()));
        return;
    }
    if (!drawing_) return;
    buildLayerList(*drawing_, QString::fromStdString(modelData_->material));
    for (CADLayer& layer : layerData_.layers)
        layer.kind = CADLayer::None;
    layerItem_->refresh();
    // Read stays off until another file is chosen or an Import has finished.
    ui_->readBt->setEnabled(false);
}

void ImportDXFItemsDlg::acceptEntries() {
    if (!drawing_) {
        warn(this, QStringLiteral("Error"),
             QStringLiteral("You must read the file first and assign joints and seams properties."));
        ui_->readBt->setFocus();
        return;
    }
    const DVect3 shift(ui_->refEastDsb->value(), ui_->refNorthDsb->value(), ui_->refUpDsb->value());
    DxfConversion result = convertDxfLayers(*drawing_, layerData_.layers, shift, ui_->rotateDipDirectionDsb->value(),
                                            ui_->jointGlobalCordinateCkb->isChecked());
    // Joint sets select seams by their number: each new record takes the next one.
    for (auto& seam : result.seams) {
        // The counter is raised before use: at 7, two new seams get 8 and 9.
        seam->setSeamId(++modelData_->seamIdCounter);
        // release() hands the record over to the model's list, which holds plain pointers.
        modelData_->seams.push_back(seam.release());
    }
    for (auto& set : result.jointSets) {
        set->itemId = ++modelData_->lastJointSetId;
        modelData_->jointSets.push_back(set.release());
    }
    appendResult(result.log);
    if (hfGuiInstance) hfGuiInstance->guiChanged();
    if (mainWindow_) {
        // The main window is known here only as a QWidget, so its slots are looked up by name; a
        // window without them is skipped.
        if (mainWindow_->metaObject()->indexOfSlot("onUpdateSeamPage()") >= 0)
            QMetaObject::invokeMethod(mainWindow_, "onUpdateSeamPage");
        if (mainWindow_->metaObject()->indexOfSlot("onUpdateJointPage()") >= 0)
            QMetaObject::invokeMethod(mainWindow_, "onUpdateJointPage");
    }
    morvellattice::LatticeInterface::pollGuiEvents();
    appendResult(QStringLiteral("\n\t****Task completed****"));
    // The drawing and the layer list are kept, so a further Import converts them again under new
    // numbers.
    ui_->readBt->setEnabled(true);
}
