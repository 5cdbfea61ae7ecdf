/*
 * Edits a schedule through a second set of rows held by items_: the table buttons forward to it,
 * its changed signal recomputes the three totals, and OK copies the rows back after the name
 * check. The static row rules derive a missing time from the volume and a missing volume from the
 * time. PumpingSchedule2SimSeqDlg uses the same pumping-time sum, so a change to these rules
 * alters stored entries as well as the totals shown here.
 */
#include "PumpingScheduleDlg.h"

#include "ui_PumpingScheduleDlg.h"

#include "NameLists.h"
#include "PumpingScheduleItems.h"

#include "model/ModelData.h"

#include <QMessageBox>

using morvellattice::InjectionRate;
using morvellattice::PumpingSchedule;

namespace {

double volumeOf(const InjectionRate& row) {
    return row.boundaryConditionType == InjectionRate::Pressure ? 0.0 : row.fluidVolume;
}

QString f3(double v) { return QStringLiteral("%0").arg(v, 0, 'f', 3); }

} // namespace

PumpingScheduleDlg::PumpingScheduleDlg(morvellattice::ModelData* model, bool edit, PumpingSchedule* schedule,
                                       bool fieldUnits, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::PumpingScheduleDlgClass>()), model_(model), edit_(edit),
      schedule_(schedule) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &PumpingScheduleDlg::acceptChecked);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->pumpScheduleAddBt, &QPushButton::clicked, this, &PumpingScheduleDlg::addRow);
    connect(ui_->pumpScheduleDeleteBt, &QPushButton::clicked, this, &PumpingScheduleDlg::deleteRows);
    connect(ui_->pumpScheduleCloneBt, &QPushButton::clicked, this, &PumpingScheduleDlg::cloneRows);
    if (model_) ui_->fluidTypeCb->addItems(libraryNames(model_->fluids));
    items_ = new PumpingScheduleItems(true, model_, fieldUnits, this, inputForm);
    if (schedule_) items_->scheduleRows = schedule_->rows;
    connect(ui_->injectionRatesTableView, &QTableView::doubleClicked, items_, &PumpingScheduleItems::editRow,
            Qt::DirectConnection);
    connect(items_, &PumpingScheduleItems::changed, this, &PumpingScheduleDlg::onItemsChanged);
    items_->setupTable(ui_->injectionRatesTableView);
    items_->populate();
    // Called directly so the totals are right at opening, whether or not populate emits changed.
    onItemsChanged();
    if (schedule_) {
        ui_->pumpingScheduleNameEdt->setText(schedule_->name);
        selectExactly(ui_->fluidTypeCb, schedule_->fluidType);
        ui_->fluidTimeStepFactorDsb->setValue(schedule_->fluidTimeStepFactor);
    }
}

// Runs before the base destructor removes the child widgets, so the table still exists while
// items_ goes.
PumpingScheduleDlg::~PumpingScheduleDlg() { delete items_; }

// A volume of 120 at a final rate of 4 without a finish time gives 30; a pressure row without one
// gives 0.
double PumpingScheduleDlg::rowPumpingTime(const InjectionRate& row) {
    if (row.finishTime != 0.0) return row.finishTime;
    return row.finalValue != 0.0 ? volumeOf(row) / row.finalValue : 0.0;
}

// The reverse case: no volume, finish time 30 and final rate 4 give 120.
double PumpingScheduleDlg::rowFluidVolume(const InjectionRate& row) {
    const double v = volumeOf(row);
    return v != 0.0 ? v : row.finishTime * row.finalValue;
}

// Concentrations of 100 and 300 average 200; with a fluid volume of 50 and a density of 2500 that
// is 200 x 50 / 2500 = 4.
double PumpingScheduleDlg::rowProppantVolume(const InjectionRate& row, double particleDensity) {
    if (particleDensity == 0.0) return 0.0;
    return (row.initialProppantConcentration + row.finalProppantConcentration) * 0.5 * rowFluidVolume(row) /
           particleDensity;
}

double PumpingScheduleDlg::schedulePumpingTime(const PumpingSchedule& schedule) {
    double time = 0.0;
    for (const InjectionRate& row : schedule.rows)
        time += rowPumpingTime(row);
    return time;
}

// Sums the working rows, not those of schedule_, so edits count before OK.
void PumpingScheduleDlg::onItemsChanged() {
    const double density = model_ ? model_->proppant.particleDensity : 0.0;
    double time = 0.0, volume = 0.0, proppant = 0.0;
    for (const InjectionRate& row : items_->scheduleRows) {
        time += rowPumpingTime(row);
        volume += rowFluidVolume(row);
        proppant += rowProppantVolume(row, density);
    }
    ui_->cumulativeTimeEdt->setText(f3(time));
    ui_->cumulativeFluidVolumeEdt->setText(f3(volume));
    ui_->cumulativeFluidProppantEdt->setText(f3(proppant));
}

void PumpingScheduleDlg::addRow() { items_->addRow(); }
void PumpingScheduleDlg::deleteRows() { items_->deleteRows(); }
void PumpingScheduleDlg::cloneRows() { items_->cloneRows(); }

// setResult only stores the result code; the dialog stays open for another name.
void PumpingScheduleDlg::refuseName(const QString& text, bool duplicate) {
    QMessageBox::warning(this, QStringLiteral("Invalid Entry"), text, QMessageBox::Ok);
    ui_->pumpingScheduleNameEdt->setFocus();
    if (duplicate) setResult(QDialog::Rejected);
}

void PumpingScheduleDlg::acceptChecked() {
    const QString name = ui_->pumpingScheduleNameEdt->text();
    if (name.isEmpty()) {
        refuseName(QStringLiteral("You must enter a pumping schedule name"), false);
        return;
    }
    const QString taken = QStringLiteral("There is another pumping schedule with the same name in the "
                                         "database.\nPlease enter a different name or quit.");
    if (model_ && edit_) {
        for (const auto& entry : model_->pumpingSchedules) {
            // The edited schedule is the library's own object, so comparing addresses skips it and
            // an unchanged name passes.
            if (&entry.second == schedule_) continue;
            if (entry.second.name.compare(name, Qt::CaseInsensitive) == 0) {
                refuseName(taken, true);
                return;
            }
        }
    } else if (model_ && model_->pumpingSchedules.count(name.toUtf8().toStdString())) {
        // Add mode looks for the exact key, so "frac a" is accepted beside "Frac A", a pair that
        // edit mode refuses.
        refuseName(QStringLiteral("Unable to add entry. ") + taken, true);
        return;
    }
    // Reached only after the name checks, so a refused name leaves the schedule untouched. The
    // name member changes here, the library's key does not.
    if (schedule_) {
        schedule_->name = name;
        schedule_->fluidType = ui_->fluidTypeCb->currentText();
        schedule_->rows = items_->scheduleRows;
        schedule_->fluidTimeStepFactor = ui_->fluidTimeStepFactorDsb->value();
    }
    accept();
}
