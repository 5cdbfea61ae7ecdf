#include "BoreholeImportPumpingScheduleDlg.h"

#include "DropTableView.h"

#include "model/UnitFactors.h"

#include <QStandardItemModel>

using morvellattice::InjectionRate;
namespace units = morvellattice::units;

BoreholeImportPumpingScheduleDlg::BoreholeImportPumpingScheduleDlg(morvellattice::ModelData* model, bool fieldUnits,
                                                                   QWidget* parent)
    : ColumnTextImportDlg(parent), model_(model), fieldUnits_(fieldUnits) {
    ui.setupUi(this);
    placeColumnWidgets(ui.pumpingScheduleTableView,
                       {&ui.stageNameLbl, &ui.pressureOrRateLbl, &ui.initTimeLbl, &ui.finalTimeLbl, &ui.initialValueLbl,
                        &ui.finalValueLbl, &ui.proppantConcStartLbl, &ui.proppantConcEndLbl, &ui.skipLbl});
}

// Proppant concentration by the model's own factors between lbm/(US gal)
// and kg/m3.
void BoreholeImportPumpingScheduleDlg::takeConversions() {
    Factors f;
    if (ui.convertMin2SecRb->isChecked()) f.time = units::secondsPerMinute;
    if (ui.convertSec2MinRb->isChecked()) f.time = 1.0 / units::secondsPerMinute;
    if (ui.convertPsi2PaRb->isChecked()) f.pressure = units::pascalPerPsi;
    if (ui.convertPa2PsiRb->isChecked()) f.pressure = units::psiPerPascal;
    if (ui.convertBblMin2m3secRb->isChecked()) f.rate = units::cubicMetresPerSecondPerBblPerMin;
    if (ui.convertm3sec2BblminRb->isChecked()) f.rate = units::bblPerMinPerCubicMetrePerSecond;
    if (ui.convertlbmgal2kgm3Rb->isChecked()) f.concentration = units::kgPerCubicMetrePerPoundPerGallon;
    if (ui.convertkgm32lbmgalRb->isChecked()) f.concentration = units::poundPerGallonPerKgPerCubicMetre;
    factor_ = f;
}

QList<QStandardItem*> BoreholeImportPumpingScheduleDlg::readLine(const QStringList& fields,
                                                                 const QStringList& columns) {
    const Factors& factor = factor_;
    InjectionRate entry;
    bool pressure = false;
    QList<QStandardItem*> cells;
    for (int i = 0; i < fields.size(); ++i) {
        const QString& field = fields[i];
        const QString& label = columns[i];
        auto has = [&label](const char* caption) {
            return label.contains(QLatin1String(caption), Qt::CaseInsensitive);
        };
        double* target = nullptr; // the number this column sets, if any
        double scale = 1.0;
        if (has("Stage Name")) {
            entry.stageName = field;
        } else if (has("Bound. Cond*")) {
            pressure = !field.isEmpty() && field.at(0).toUpper() == QLatin1Char('P');
            entry.boundaryConditionType = pressure ? InjectionRate::Pressure : InjectionRate::Rate;
        } else if (has("Initial Time") || has("Final Time")) {
            target = has("Initial Time") ? &entry.startTime : &entry.finishTime;
            scale = factor.time;
        } else if (has("Initial Value") || has("Final Value")) {
            target = has("Initial Value") ? &entry.initialValue : &entry.finalValue;
            scale = pressure ? factor.pressure : factor.rate;
        } else if (has("Initial Prop Conc") || has("Final Prop Conc")) {
            target = has("Initial Prop Conc") ? &entry.initialProppantConcentration : &entry.finalProppantConcentration;
            scale = factor.concentration;
        }
        if (target)
            cells << ColumnTextImportDlg::numberCell(*target = field.toDouble() * scale);
        else
            cells << ColumnTextImportDlg::readOnlyCell(field);
    }
    rows.push_back(entry);
    return cells;
}
