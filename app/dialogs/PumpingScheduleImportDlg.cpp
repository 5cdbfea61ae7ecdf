/*
 * Turns each line of delimited text into one injection rate row, working through three overrides
 * of ColumnTextImportDlg. takeConversions caches the four factors, readLine applies them and
 * appends the row, and clearRecords empties the list. readLine looks only at the cached factors,
 * so takeConversions has to run first or they stay at 1. Rows enter the schedule as they are read;
 * Save adds only the name.
 */
#include "PumpingScheduleImportDlg.h"

#include "ui_PumpingScheduleImportDlg.h"

#include "DropTableView.h"

#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include <QMessageBox>
#include <QStandardItemModel>

using morvellattice::InjectionRate;
namespace units = morvellattice::units;

PumpingScheduleImportDlg::PumpingScheduleImportDlg(morvellattice::ModelData* model,
                                                   morvellattice::PumpingSchedule* schedule, bool fieldUnits,
                                                   QWidget* parent)
    : ColumnTextImportDlg(parent), ui_(std::make_unique<Ui::PumpingScheduleImportDlgClass>()), model_(model),
      schedule_(schedule), fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    connectButtons(ui_->pasteBt, ui_->importBt, ui_->resetBt, ui_->cancelBt);
    connect(ui_->saveBt, &QPushButton::clicked, this, &PumpingScheduleImportDlg::saveAndClose);
    placeColumnWidgets(ui_->pumpingScheduleTableView,
                       {&ui_->fluidVolumeLbl, &ui_->initialRateLbl, &ui_->finalRateLbl, &ui_->pumpingTimeLbl,
                        &ui_->proppantConcStartLbl, &ui_->proppantConcEndLbl, &ui_->fluidTypelLbl, &ui_->propTypelLbl,
                        &ui_->propSizelLbl, &ui_->skipLbl});
    if (schedule_) ui_->nameEdt->setText(schedule_->name);
}

PumpingScheduleImportDlg::~PumpingScheduleImportDlg() = default;

// 10 minutes become 600 seconds and back; with neither button checked times pass unchanged.
double PumpingScheduleImportDlg::timeFactor() const {
    if (ui_->convertMin2SecRb->isChecked()) return units::secondsPerMinute;
    if (ui_->convertSec2MinRb->isChecked()) return 1.0 / units::secondsPerMinute;
    return 1.0;
}

// The two numbers are reciprocals up to rounding: 2 becomes 7570.8 and converts back to 2.
double PumpingScheduleImportDlg::volumeFactor() const {
    if (ui_->convertMGal2m3Rb->isChecked()) return 3785.4;
    if (ui_->convertm3MGalRb->isChecked()) return 0.000264172875;
    return 1.0;
}

double PumpingScheduleImportDlg::rateFactor() const {
    if (ui_->convertBblMin2m3secRb->isChecked()) return units::cubicMetresPerSecondPerBblPerMin;
    if (ui_->convertm3sec2BblminRb->isChecked()) return units::bblPerMinPerCubicMetrePerSecond;
    return 1.0;
}

// The model's own factors between lbm/(US gal) and kg/m3.
double PumpingScheduleImportDlg::concentrationFactor() const {
    if (ui_->convertlbmgal2kgm3Rb->isChecked()) return units::kgPerCubicMetrePerPoundPerGallon;
    if (ui_->convertkgm32lbmgalRb->isChecked()) return units::poundPerGallonPerKgPerCubicMetre;
    return 1.0;
}

// Freezes the choices, so a radio button changed later has no effect until the next call.
void PumpingScheduleImportDlg::takeConversions() {
    time_ = timeFactor();
    volume_ = volumeFactor();
    rate_ = rateFactor();
    conc_ = concentrationFactor();
}

// Labels are taken by field position, so columns must hold at least as many entries as fields. The
// returned cells show the converted values in the same order.
QList<QStandardItem*> PumpingScheduleImportDlg::readLine(const QStringList& fields, const QStringList& columns) {
    const double time = time_, volume = volume_, rate = rate_, conc = conc_;
    InjectionRate row;
    bool timeMissing = true, volumeMissing = true;
    QList<QStandardItem*> cells;
    for (int i = 0; i < fields.size(); ++i) {
        const QString& field = fields[i];
        const QString& label = columns[i];
        const double number = field.toDouble();
        auto has = [&label](const char* caption) {
            // A caption only has to occur in the label, in any case, so a label may carry further
            // text.
            return label.contains(QLatin1String(caption), Qt::CaseInsensitive);
        };
        // A column that matches no caption below, such as Skip, shows its plain number and stores
        // nothing.
        double shown = number;
        if (has("Fluid Volume")) {
            shown = row.fluidVolume = number * volume;
            volumeMissing = false;
        } else if (has("Initial Pump Rate")) {
            shown = row.initialValue = number * rate;
        } else if (has("Final Pump Rate")) {
            shown = row.finalValue = number * rate;
        } else if (has("Pumping Time")) {
            row.startTime = 0.0;
            shown = row.finishTime = number * time;
            timeMissing = false;
        } else if (has("Initial Prop Conc")) {
            shown = row.initialProppantConcentration = number * conc;
        } else if (has("Final Prop Conc")) {
            shown = row.finalProppantConcentration = number * conc;
        } else if (has("Fluid Type") || has("Proppant Type") || has("Proppant Size")) {
            (has("Fluid Type") ? row.fluidType : has("Proppant Type") ? row.proppantType : row.proppantSize) = field;
            cells << ColumnTextImportDlg::readOnlyCell(field);
            continue;
        }
        cells << ColumnTextImportDlg::numberCell(shown);
    }
    // Done after the loop because the columns come in the user's order. Volume 120 and final rate
    // 4 give a finish time of 30; a final rate of 0 gives 0.
    if (timeMissing) {
        row.startTime = 0.0;
        row.finishTime = row.finalValue != 0.0 ? row.fluidVolume / row.finalValue : 0.0;
    }
    // Uses the finish time settled above: 30 at a final rate of 4 gives 120. With both columns
    // missing, time and volume are 0.
    if (volumeMissing) row.fluidVolume = (row.finishTime - row.startTime) * row.finalValue;
    if (schedule_) schedule_->rows.push_back(row);
    return cells;
}

// Also drops rows the schedule held when the dialog opened.
void PumpingScheduleImportDlg::clearRecords() {
    if (schedule_) schedule_->rows.clear();
}

void PumpingScheduleImportDlg::saveAndClose() {
    const QString name = ui_->nameEdt->text();
    if (name.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Invalid Entry"),
                             QStringLiteral("You must enter a Pumping Schedule name"), QMessageBox::Ok);
        ui_->nameEdt->setFocus();
        return;
    }
    // The key match is exact, so a name differing only in case passes.
    if (model_ && model_->pumpingSchedules.count(name.toUtf8().toStdString())) {
        QMessageBox::warning(this, QStringLiteral("Invalid Entry"),
                             QStringLiteral("Unable to add entry. There is another Pumping Schedule with the same "
                                            "name in the database.\nPlease enter a different name or quit."),
                             QMessageBox::Ok);
        ui_->nameEdt->setFocus();
        // Stores the result code only; the dialog stays open.
        setResult(QDialog::Rejected);
        return;
    }
    if (schedule_) schedule_->name = name;
    accept();
}
