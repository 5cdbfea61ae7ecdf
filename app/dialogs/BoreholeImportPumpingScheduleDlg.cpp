#include "BoreholeImportPumpingScheduleDlg.h"

#include "DropTableView.h"

#include "model/UnitFactors.h"

#include <QStandardItemModel>

using morvellattice::InjectionRate;
namespace units = morvellattice::units;

BoreholeImportPumpingScheduleDlg::BoreholeImportPumpingScheduleDlg(morvellattice::ModelData* model, bool fieldUnits,
                                                                   QWidget* parent)
    : QDialog(parent), model_(model), fieldUnits_(fieldUnits) {
    ui.setupUi(this);
    import_ = std::make_unique<ColumnTextImport>(
        this, ui.pumpingScheduleTableView,
        std::initializer_list<QLabel**>{&ui.stageNameLbl, &ui.pressureOrRateLbl, &ui.initTimeLbl, &ui.finalTimeLbl,
                                        &ui.initialValueLbl, &ui.finalValueLbl, &ui.proppantConcStartLbl,
                                        &ui.proppantConcEndLbl, &ui.skipLbl});
    connect(table(), SIGNAL(readFile(QString)), this, SLOT(readFileToClipboard(QString)));
}

BoreholeImportPumpingScheduleDlg::~BoreholeImportPumpingScheduleDlg() = default;

// Proppant concentration by the model's own factors between lbm/(US gal)
// and kg/m3.
BoreholeImportPumpingScheduleDlg::Factors BoreholeImportPumpingScheduleDlg::factors() const {
    Factors f{1.0, 1.0, 1.0, 1.0};
    if (ui.convertMin2SecRb->isChecked()) f.time = units::secondsPerMinute;
    if (ui.convertSec2MinRb->isChecked()) f.time = 1.0 / units::secondsPerMinute;
    if (ui.convertPsi2PaRb->isChecked()) f.pressure = units::pascalPerPsi;
    if (ui.convertPa2PsiRb->isChecked()) f.pressure = units::psiPerPascal;
    if (ui.convertBblMin2m3secRb->isChecked()) f.rate = units::cubicMetresPerSecondPerBblPerMin;
    if (ui.convertm3sec2BblminRb->isChecked()) f.rate = units::bblPerMinPerCubicMetrePerSecond;
    if (ui.convertlbmgal2kgm3Rb->isChecked()) f.concentration = units::kgPerCubicMetrePerPoundPerGallon;
    if (ui.convertkgm32lbmgalRb->isChecked()) f.concentration = units::poundPerGallonPerKgPerCubicMetre;
    return f;
}

QList<QStandardItem*> BoreholeImportPumpingScheduleDlg::readLine(const QStringList& fields, const QStringList& columns,
                                                                 const Factors& factor) {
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
            cells << ColumnTextImport::numberCell(*target = field.toDouble() * scale);
        else
            cells << ColumnTextImport::readOnlyCell(field);
    }
    rows.push_back(entry);
    return cells;
}

void BoreholeImportPumpingScheduleDlg::on_pasteBt_clicked() {
    const Factors f = factors();
    import_->paste([&](const QStringList& fields, const QStringList& columns) { return readLine(fields, columns, f); });
}

void BoreholeImportPumpingScheduleDlg::on_importBt_clicked() {
    const QString file = import_->chooseFile();
    if (!file.isEmpty()) readFileToClipboard(file);
}

void BoreholeImportPumpingScheduleDlg::readFileToClipboard(const QString& filename) {
    ColumnTextImport::fileToClipboard(filename);
    on_pasteBt_clicked();
}

void BoreholeImportPumpingScheduleDlg::on_resetBt_clicked() {
    rows.clear();
    import_->reset();
}
