#include "WellGeometryImportDlg.h"

#include "ui_WellGeometryImportDlg.h"

#include "DelimitedText.h"

#include "model/ModelData.h"
#include "model/WellGeometry.h"

#include <QMessageBox>

using morvellattice::SurveyStation;

namespace {
constexpr double metresPerFoot = 0.3048;
constexpr double feetPerMetre = 3.280839895013123;
} // namespace

WellGeometryImportDlg::WellGeometryImportDlg(morvellattice::ModelData* model, morvellattice::WellGeometry* target,
                                             bool fieldUnits, QWidget* parent)
    : ColumnTextImportDlg(parent), form_(std::make_unique<Ui::WellGeometryImportDlgClass>()), model_(model),
      target_(target), fieldUnits_(fieldUnits) {
    Ui::WellGeometryImportDlgClass& ui = *form_;
    ui.setupUi(this);
    setFieldSeparators(blankCommaSemicolon());
    placeColumnWidgets(ui.segmentTableView, {&ui.mdLbl, &ui.azimuthLbl, &ui.inclinationLbl, &ui.tvdLbl, &ui.northingLbl,
                                             &ui.eastingLbl, &ui.skipLbl});
    if (target_) {
        ui.nameEdt->setText(QString::fromStdString(target_->name));
        ui.globalCordinateCkb->setChecked(target_->usesGlobalCoordinate);
        ui.radiusDsb->setValue(target_->radius);
        ui.eastStartDsb->setValue(target_->locationEast);
        ui.northStartDsb->setValue(target_->locationNorth);
        ui.upStartDsb->setValue(target_->locationTop);
    }
    ui.radiusLbl->setText(fieldUnits_ ? QStringLiteral("Radius (in)") : QStringLiteral("Radius (m)"));
    ui.startLocationGb->setTitle(fieldUnits_ ? QStringLiteral("Origin (ft)") : QStringLiteral("Origin (m)"));
}

WellGeometryImportDlg::~WellGeometryImportDlg() = default;

void WellGeometryImportDlg::takeConversions() {
    const Ui::WellGeometryImportDlgClass& ui = *form_;
    length_ = ui.convertFt2MRb->isChecked() ? metresPerFoot : ui.convertM2FtRb->isChecked() ? feetPerMetre : 1.0;
}

QList<QStandardItem*> WellGeometryImportDlg::readLine(const QStringList& fields, const QStringList& columns) {
    SurveyStation station;
    QList<QStandardItem*> cells;
    for (int i = 0; i < fields.size(); ++i) {
        const double number = fields[i].toDouble(); // C locale; not a number reads 0
        const double length = number * length_;
        const QString& label = columns[i];
        auto has = [&label](const char* caption) {
            return label.contains(QLatin1String(caption), Qt::CaseInsensitive);
        };
        double shown = length;
        if (has("MD"))
            station.measuredDepth = length;
        else if (has("azimuth"))
            station.azimuth = shown = number;
        else if (has("Inclination"))
            station.inclination = shown = number;
        else if (has("TVD"))
            station.trueVerticalDepth = length;
        else if (has("Northing"))
            station.northing = length;
        else if (has("Easting"))
            station.easting = length;
        cells << numberCell(shown);
    }
    if (target_) target_->surveyStations.push_back(station);
    return cells;
}

void WellGeometryImportDlg::clearRecords() {
    if (target_) target_->surveyStations.clear();
}

void WellGeometryImportDlg::on_saveBt_clicked() {
    Ui::WellGeometryImportDlgClass& ui = *form_;
    const std::string name = ui.nameEdt->text().toUtf8().toStdString();
    auto refuse = [this, &ui](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Invalid Entry"), text, QMessageBox::Ok);
        ui.nameEdt->setFocus();
    };
    if (name.empty()) {
        refuse(QStringLiteral("You must enter a Well Trajectory name"));
        return;
    }
    if (model_ && model_->wellGeometries.count(name)) {
        refuse(QStringLiteral("Unable to add entry. There is another Well Trajectory with the same name in the "
                              "database.\nPlease enter a different name or quit."));
        return;
    }
    if (target_) {
        target_->name = name;
        target_->usesGlobalCoordinate = ui.globalCordinateCkb->isChecked();
        target_->radius = ui.radiusDsb->value();
        target_->locationEast = ui.eastStartDsb->value();
        target_->locationNorth = ui.northStartDsb->value();
        target_->locationTop = ui.upStartDsb->value();
    }
    accept();
}
