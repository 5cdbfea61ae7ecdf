/*
 * Turns lines of delimited text into injection schedule entries, using the caption over each
 * column to decide which field it fills. takeConversions turns the chosen radio buttons into
 * factors, and readLine multiplies by them, so it has to run first for the choices to count; until
 * then every factor is 1. Each line yields both a record in rows and the table cells that show it.
 */
#include "BoreholeImportPumpingScheduleDlg.h"

#include "ui_BoreholeImportPumpingScheduleDlg.h"

#include "DropTableView.h"

#include "model/UnitFactors.h"

#include <QStandardItemModel>

using morvellattice::InjectionRate;
namespace units = morvellattice::units;

BoreholeImportPumpingScheduleDlg::BoreholeImportPumpingScheduleDlg(morvellattice::ModelData* model, bool fieldUnits,
                                                                   QWidget* parent)
    : ColumnTextImportDlg(parent), ui_(std::make_unique<Ui::BoreholeImportPumpingScheduleDlgClass>()), model_(model),
      fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    connectButtons(ui_->pasteBt, ui_->importBt, ui_->resetBt, ui_->cancelBt);
    connect(ui_->saveBt, &QPushButton::clicked, this, &QDialog::accept);
    placeColumnWidgets(ui_->pumpingScheduleTableView,
                       {&ui_->stageNameLbl, &ui_->pressureOrRateLbl, &ui_->initTimeLbl, &ui_->finalTimeLbl,
                        &ui_->initialValueLbl, &ui_->finalValueLbl, &ui_->proppantConcStartLbl,
                        &ui_->proppantConcEndLbl, &ui_->skipLbl});
}

BoreholeImportPumpingScheduleDlg::~BoreholeImportPumpingScheduleDlg() = default;

// Proppant concentration by the model's own factors between lbm/(US gal)
// and kg/m3.
void BoreholeImportPumpingScheduleDlg::takeConversions() {
    // Starts from factors of 1 and replaces the whole set, so a conversion chosen for an earlier
    // paste does not linger. With minutes to seconds, a time of 2 is stored as 120.
    Factors f;
    if (ui_->convertMin2SecRb->isChecked()) f.time = units::secondsPerMinute;
    if (ui_->convertSec2MinRb->isChecked()) f.time = 1.0 / units::secondsPerMinute;
    if (ui_->convertPsi2PaRb->isChecked()) f.pressure = units::pascalPerPsi;
    if (ui_->convertPa2PsiRb->isChecked()) f.pressure = units::psiPerPascal;
    if (ui_->convertBblMin2m3secRb->isChecked()) f.rate = units::cubicMetresPerSecondPerBblPerMin;
    if (ui_->convertm3sec2BblminRb->isChecked()) f.rate = units::bblPerMinPerCubicMetrePerSecond;
    if (ui_->convertlbmgal2kgm3Rb->isChecked()) f.concentration = units::kgPerCubicMetrePerPoundPerGallon;
    if (ui_->convertkgm32lbmgalRb->isChecked()) f.concentration = units::poundPerGallonPerKgPerCubicMetre;
    factor_ = f;
}

// columns[i] is the caption over fields[i], so columns must be at least as long as fields.
QList<QStandardItem*> BoreholeImportPumpingScheduleDlg::readLine(const QStringList& fields,
                                                                 const QStringList& columns) {
    const Factors& factor = factor_;
    InjectionRate entry;
    bool pressure = false;
    QList<QStandardItem*> cells;
    for (int i = 0; i < fields.size(); ++i) {
        const QString& field = fields[i];
        const QString& label = columns[i];
        // The caption may carry more text around the searched words, and case does not matter. The
        // asterisk in "Bound. Cond*" is a literal character, not a wildcard.
        auto has = [&label](const char* caption) {
            return label.contains(QLatin1String(caption), Qt::CaseInsensitive);
        };
        // Stays null for text columns and unknown captions, whose fields are then shown unchanged
        // in read-only cells.
        double* target = nullptr; // the number this column sets, if any
        double scale = 1.0;
        if (has("Stage Name")) {
            entry.stageName = field;
        } else if (has("Bound. Cond*")) {
            // "P" and "pressure" both select pressure; "Rate" or an empty field selects rate.
            pressure = !field.isEmpty() && field.at(0).toUpper() == QLatin1Char('P');
            entry.boundaryConditionType = pressure ? InjectionRate::Pressure : InjectionRate::Rate;
        } else if (has("Initial Time") || has("Final Time")) {
            target = has("Initial Time") ? &entry.startTime : &entry.finishTime;
            scale = factor.time;
        } else if (has("Initial Value") || has("Final Value")) {
            target = has("Initial Value") ? &entry.initialValue : &entry.finalValue;
            // Uses the condition known at this point, so its column must stand to the left of the
            // values. After "P", 100 with psi to Pa becomes about 689 thousand.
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
    // Added for every line, even if no caption was recognised; such an entry keeps its default
    // values.
    rows.push_back(entry);
    return cells;
}
