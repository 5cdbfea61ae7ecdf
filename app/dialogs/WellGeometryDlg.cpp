#include "WellGeometryDlg.h"

#include "ui_WellGeometryDlg.h"

#include "WellGeoSegmentItem.h"
#include "WellStageDesignItem.h"

#include "model/ModelData.h"
#include "model/WellGeometry.h"

#include <QMessageBox>

using morvellattice::WellGeometry;

WellGeometryDlg::WellGeometryDlg(morvellattice::ModelData* model, bool editMode, WellGeometry* record, bool fieldUnits,
                                 QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::WellGeometryDlgClass>()), model_(model), editMode_(editMode),
      record_(record) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &WellGeometryDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->segmentAddBt, &QPushButton::clicked, this, &WellGeometryDlg::addSegment);
    connect(ui_->segmentDeleteBt, &QPushButton::clicked, this, &WellGeometryDlg::deleteSegments);
    connect(ui_->segmentCloneBt, &QPushButton::clicked, this, &WellGeometryDlg::cloneSegments);
    connect(ui_->stagesAddBt, &QPushButton::clicked, this, &WellGeometryDlg::addStage);
    connect(ui_->stagesDeleteBt, &QPushButton::clicked, this, &WellGeometryDlg::deleteStages);
    connect(ui_->stagesCloneBt, &QPushButton::clicked, this, &WellGeometryDlg::cloneStages);
    stationItem_ = new WellGeoSegmentItem(model_, fieldUnits, this);
    if (record_) stationItem_->stations = record_->surveyStations;
    stageItem_ = new WellStageDesignItem(model_, record_, fieldUnits, this);
    if (record_) {
        ui_->nameEdt->setText(QString::fromStdString(record_->name));
        ui_->globalCordinateCkb->setChecked(record_->usesGlobalCoordinate);
        ui_->radiusDsb->setValue(record_->radius);
        ui_->eastStartDsb->setValue(record_->locationEast);
        ui_->northStartDsb->setValue(record_->locationNorth);
        ui_->upStartDsb->setValue(record_->locationTop);
    }
    ui_->radiusLbl->setText(fieldUnits ? tr("Radius (in)") : tr("Radius (m)"));
    ui_->startLocationGb->setTitle(fieldUnits ? tr("Origin (ft)") : tr("Origin (m)"));
    connect(ui_->segmentTableView, &QAbstractItemView::doubleClicked, stationItem_, &WellGeoSegmentItem::editRow);
    stationItem_->setupTable(ui_->segmentTableView);
    stationItem_->populate();
    connect(ui_->wellStageDesignTableView, &QAbstractItemView::doubleClicked, stageItem_,
            &WellStageDesignItem::editRow);
    stageItem_->setupTable(ui_->wellStageDesignTableView);
    stageItem_->populate();
}

WellGeometryDlg::~WellGeometryDlg() {
    delete stationItem_;
    delete stageItem_;
}

QString WellGeometryDlg::nameFault(const QString& name) {
    if (name.isEmpty()) return tr("You must enter a Well Trajectory name");
    if (name.contains(QLatin1Char('-'))) return tr("Well Trajectory name cannot contain character '-'");
    return QString();
}

QString WellGeometryDlg::duplicateFault(const QString& name) const {
    if (!model_) return QString();
    if (editMode_) {
        for (const auto& entry : model_->wellGeometries)
            if (&entry.second != record_ &&
                QString::fromStdString(entry.second.name).compare(name, Qt::CaseInsensitive) == 0)
                return tr("There is another Well Trajectory with the same name in the database.\n"
                          "Please enter a different name or quit.");
    } else if (model_->wellGeometries.count(name.toStdString())) {
        return tr("Unable to add entry. There is another Well Trajectory with the same name in the database.\n"
                  "Please enter a different name or quit.");
    }
    return QString();
}

void WellGeometryDlg::saveAndClose() {
    const QString name = ui_->nameEdt->text();
    QString fault = nameFault(name);
    if (fault.isEmpty()) fault = duplicateFault(name);
    if (!fault.isEmpty()) {
        QMessageBox::warning(this, tr("Invalid Entry"), fault, QMessageBox::Ok);
        ui_->nameEdt->setFocus();
        return;
    }
    if (record_) {
        record_->name = name.toStdString();
        record_->usesGlobalCoordinate = ui_->globalCordinateCkb->isChecked();
        record_->radius = ui_->radiusDsb->value();
        record_->locationEast = ui_->eastStartDsb->value();
        record_->locationNorth = ui_->northStartDsb->value();
        record_->locationTop = ui_->upStartDsb->value();
        record_->surveyStations = stationItem_->stations;
    }
    accept();
}

void WellGeometryDlg::addSegment() { stationItem_->addRow(); }
void WellGeometryDlg::deleteSegments() { stationItem_->deleteRows(); }
void WellGeometryDlg::cloneSegments() { stationItem_->cloneRows(); }
void WellGeometryDlg::addStage() { stageItem_->addRow(); }
void WellGeometryDlg::deleteStages() { stageItem_->deleteRows(); }
void WellGeometryDlg::cloneStages() { stageItem_->cloneRows(); }
