#include "ConductivityCurveItemDlg.h"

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
    : QDialog(parent), curve(curve), modelData(modelData) {
    ui.setupUi(this);
    pairTable = new StressConductivityItem(modelData, curve, fieldUnits, this);
    connect(ui.stressVsConductivityTableView, &QTableView::doubleClicked, pairTable, &StressConductivityItem::editRow,
            Qt::DirectConnection);
    pairTable->setupTable(ui.stressVsConductivityTableView);
    pairTable->populate();
    ui.concentrationDsb->setValue(curve->concentration);
    ui.concentrationLbl->setText(fieldUnits ? tr("Concentration (lb/sft2)") : tr("Concentration (kg/m2)"));
    ui.proppantNameEdt->setEnabled(!existingProppant);
    ui.proppantNameEdt->setText(proppantName);
}

void ConductivityCurveItemDlg::on_okBt_clicked() {
    if (ui.proppantNameEdt->isEnabled() && modelData &&
        modelData->conductivityCurves.contains(ui.proppantNameEdt->text())) {
        QMessageBox::warning(this, QStringLiteral("Failed to add proppant"),
                             QStringLiteral("Proppant name must be unique"), QMessageBox::Ok);
        return;
    }
    curve->concentration = ui.concentrationDsb->value();
    accept();
}

void ConductivityCurveItemDlg::on_importBt_clicked() {
    if (confirmSameUnits(this)) pairTable->importFile();
}

void ConductivityCurveItemDlg::on_pasteBt_clicked() { pairTable->paste(); }
void ConductivityCurveItemDlg::on_deleteBt_clicked() { pairTable->deleteRows(); }
void ConductivityCurveItemDlg::on_addBt_clicked() { pairTable->addRow(); }
void ConductivityCurveItemDlg::on_cloneBt_clicked() { pairTable->cloneRows(); }
