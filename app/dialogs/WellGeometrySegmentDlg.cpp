#include "WellGeometrySegmentDlg.h"

#include "ui_WellGeometrySegmentDlg.h"

#include "model/WellGeometry.h"

WellGeometrySegmentDlg::WellGeometrySegmentDlg(morvellattice::ModelData* model, morvellattice::SurveyStation* station,
                                               bool fieldUnits, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::WellGeometrySegmentDlgClass>()), station_(station) {
    Q_UNUSED(model);
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &WellGeometrySegmentDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    const morvellattice::SurveyStation shown = station_ ? *station_ : morvellattice::SurveyStation();
    ui_->measuredDepthDsb->setValue(shown.measuredDepth);
    ui_->tvDepthDsb->setValue(shown.trueVerticalDepth);
    ui_->azimuthDsb->setValue(shown.azimuth);
    ui_->deviationDsb->setValue(shown.inclination);
    ui_->northingDsb->setValue(shown.northing);
    ui_->eastingDsb->setValue(shown.easting);
    const QString depth = fieldUnits ? tr("Depth (ft)") : tr("Depth (m)");
    ui_->measuredDepthLbl->setText(depth);
    ui_->tvDepthLbl->setText(depth);
    ui_->northingLbl->setText(fieldUnits ? tr("N/-S (ft)") : tr("N/-S (m)"));
    ui_->eastingLbl->setText(fieldUnits ? tr("E/-W (ft)") : tr("E/-W (m)"));
}

WellGeometrySegmentDlg::~WellGeometrySegmentDlg() = default;

void WellGeometrySegmentDlg::saveAndClose() {
    if (station_) {
        station_->measuredDepth = ui_->measuredDepthDsb->value();
        station_->trueVerticalDepth = ui_->tvDepthDsb->value();
        station_->azimuth = ui_->azimuthDsb->value();
        station_->inclination = ui_->deviationDsb->value();
        station_->easting = ui_->eastingDsb->value();
        station_->northing = ui_->northingDsb->value();
    }
    accept();
}
