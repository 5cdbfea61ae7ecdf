#include "WellBuildDlg.h"

#include "ui_WellBuildDlg.h"

#include "WellGeometryDlg.h"

#include <QMessageBox>

WellBuildDlg::WellBuildDlg(bool fieldUnits, bool usesGlobalCoordinates, const DVect3& start, const QString& name)
    : QDialog(nullptr), ui_(std::make_unique<Ui::WellBuildDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &WellBuildDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    ui_->globalCordinateCkb->setChecked(usesGlobalCoordinates);
    ui_->eastStartDsb->setValue(start.x());
    ui_->northStartDsb->setValue(start.y());
    ui_->upStartDsb->setValue(start.z());
    ui_->nameEdt->setText(name);
    ui_->coordinatesGb->setTitle(fieldUnits ? tr("Coordinates (ft)") : tr("Coordinates (m)"));
}

WellBuildDlg::~WellBuildDlg() = default;

QString WellBuildDlg::name() const { return ui_->nameEdt->text(); }
bool WellBuildDlg::useMeasureDepth() const { return ui_->useMeasureDepthRb->isChecked(); }
bool WellBuildDlg::useGlobalCoordinates() const { return ui_->globalCordinateCkb->isChecked(); }
DVect3 WellBuildDlg::startPoint() const {
    return {ui_->eastStartDsb->value(), ui_->northStartDsb->value(), ui_->upStartDsb->value()};
}
double WellBuildDlg::rotation() const { return ui_->rotationDsb->value(); }
bool WellBuildDlg::deleteBuiltData() const { return ui_->deleteWellTrajectoryBuiltDataChk->isChecked(); }

void WellBuildDlg::saveAndClose() {
    const QString refusal = WellGeometryDlg::nameFault(ui_->nameEdt->text());
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, tr("Invalid Entry"), refusal, QMessageBox::Ok);
        ui_->nameEdt->setFocus();
        return;
    }
    accept();
}
