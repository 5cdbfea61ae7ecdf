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
    : ColumnTextImportDlg(parent), ui_(std::make_unique<Ui::WellGeometryImportDlgClass>()), model_(model),
      target_(target), fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    connectButtons(ui_->pasteBt, ui_->importBt, ui_->resetBt, ui_->cancelBt);
    connect(ui_->saveBt, &QPushButton::clicked, this, &WellGeometryImportDlg::saveAndClose);
    setFieldSeparators(blankCommaSemicolon());
    placeColumnWidgets(ui_->segmentTableView, {&ui_->mdLbl, &ui_->azimuthLbl, &ui_->inclinationLbl, &ui_->tvdLbl,
                                               &ui_->northingLbl, &ui_->eastingLbl, &ui_->skipLbl});
    if (target_) {
        ui_->nameEdt->setText(QString::fromStdString(target_->name));
        ui_->globalCordinateCkb->setChecked(target_->usesGlobalCoordinate);
        ui_->radiusDsb->setValue(target_->radius);
        ui_->eastStartDsb->setValue(target_->locationEast);
        ui_->northStartDsb->setValue(target_->locationNorth);
        ui_->upStartDsb->setValue(target_->locationTop);
    }
    ui_->radiusLbl->setText(fieldUnits_ ? QStringLiteral("Radius (in)") : QStringLiteral("Radius (m)"));
    ui_->startLocationGb->setTitle(fieldUnits_ ? QStringLiteral("Origin (ft)") : QStringLiteral("Origin (m)"));
}

WellGeometryImportDlg::~WellGeometryImportDlg() = default;

void WellGeometryImportDlg::takeConversions() {
    length_ = ui_->convertFt2MRb->isChecked() ? metresPerFoot : ui_->convertM2FtRb->isChecked() ? feetPerMetre : 1.0;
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

void WellGeometryImportDlg::saveAndClose() {
    const std::string name = ui_->nameEdt->text().toUtf8().toStdString();
    auto refuse = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Invalid Entry"), text, QMessageBox::Ok);
        ui_->nameEdt->setFocus();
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
        target_->usesGlobalCoordinate = ui_->globalCordinateCkb->isChecked();
        target_->radius = ui_->radiusDsb->value();
        target_->locationEast = ui_->eastStartDsb->value();
        target_->locationNorth = ui_->northStartDsb->value();
        target_->locationTop = ui_->upStartDsb->value();
    }
    accept();
}
