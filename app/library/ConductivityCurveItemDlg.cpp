/*
 * Edits one curve through a pointer the caller owns. The button slots pass pair edits to
 * pairTable, which was given the same curve, while the concentration waits in its field until
 * acceptEntries writes it. New and existing proppants share the dialog, and the enabled state of
 * the name field tells the two cases apart.
 */
#include "ConductivityCurveItemDlg.h"
#include "ui_ConductivityCurveItemDlg.h"

#include "StressConductivityItem.h"

#include "model/ModelData.h"

#include <QMessageBox>

bool confirmSameUnits(QWidget* parent) {
    return QMessageBox::warning(parent, QStringLiteral("Attention"),
                                QStringLiteral("Make sure that the tables are in the same unit standard! Press OK to "
                                               "continue or Abort to cancel operation."),
                                QMessageBox::Ok | QMessageBox::Abort) == QMessageBox::Ok;
}

ConductivityCurveItemDlg::ConductivityCurveItemDlg(const QString& proppantName, bool existingProppant,
                                                   morvellattice::ModelData* modelData,
                                                   morvellattice::ConductivityCurve* curve, bool fieldUnits,
                                                   QWidget* parent)
    : QDialog(parent), curve(curve), modelData(modelData), ui_(std::make_unique<Ui::ConductivityCurveItemDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ConductivityCurveItemDlg::cancel);
    connect(ui_->okBt, &QPushButton::clicked, this, &ConductivityCurveItemDlg::acceptEntries);
    connect(ui_->importBt, &QPushButton::clicked, this, &ConductivityCurveItemDlg::importTable);
    connect(ui_->pasteBt, &QPushButton::clicked, this, &ConductivityCurveItemDlg::pasteTable);
    connect(ui_->deleteBt, &QPushButton::clicked, this, &ConductivityCurveItemDlg::deletePair);
    connect(ui_->addBt, &QPushButton::clicked, this, &ConductivityCurveItemDlg::addPair);
    connect(ui_->cloneBt, &QPushButton::clicked, this, &ConductivityCurveItemDlg::clonePair);
    // The slots connected above use pairTable without a null check, so it must be set before the
    // constructor ends and the dialog starts to take clicks.
    pairTable = new StressConductivityItem(modelData, curve, fieldUnits, this);
    connect(ui_->stressVsConductivityTableView, &QTableView::doubleClicked, pairTable, &StressConductivityItem::editRow,
            Qt::DirectConnection);
    pairTable->setupTable(ui_->stressVsConductivityTableView);
    pairTable->populate();
    ui_->concentrationDsb->setValue(curve->concentration);
    ui_->concentrationLbl->setText(fieldUnits ? tr("Concentration (lb/sft2)") : tr("Concentration (kg/m2)"));
    // The disabled field also switches off the uniqueness check in acceptEntries.
    ui_->proppantNameEdt->setEnabled(!existingProppant);
    ui_->proppantNameEdt->setText(proppantName);
}

void ConductivityCurveItemDlg::acceptEntries() {
    // An existing proppant's name is in the library already, so checking it would refuse every OK.
    // After the warning the dialog stays open and the concentration is still unwritten.
    if (ui_->proppantNameEdt->isEnabled() && modelData &&
        modelData->conductivityCurves.contains(ui_->proppantNameEdt->text())) {
        QMessageBox::warning(this, QStringLiteral("Failed to add proppant"),
                             QStringLiteral("Proppant name must be unique"), QMessageBox::Ok);
        return;
    }
    curve->concentration = ui_->concentrationDsb->value();
    accept();
}

void ConductivityCurveItemDlg::importTable() {
    if (confirmSameUnits(this)) pairTable->importFile();
}

void ConductivityCurveItemDlg::pasteTable() { pairTable->paste(); }
void ConductivityCurveItemDlg::deletePair() { pairTable->deleteRows(); }
void ConductivityCurveItemDlg::addPair() { pairTable->addRow(); }
void ConductivityCurveItemDlg::clonePair() { pairTable->cloneRows(); }

// Defaulted here, where the Ui class is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
ConductivityCurveItemDlg::~ConductivityCurveItemDlg() = default;

QString ConductivityCurveItemDlg::proppantName() const { return ui_->proppantNameEdt->text(); }
