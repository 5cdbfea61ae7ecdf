#include "PumpingScheduleImportDlg.h"

#include "DelimitedText.h"
#include "DragLabel.h"
#include "DropTableView.h"

#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTextStream>

using morvellattice::InjectionRate;
namespace units = morvellattice::units;

namespace {

QStandardItem* readOnlyCell(const QString& text) {
    auto* item = new QStandardItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

PumpingScheduleImportDlg::PumpingScheduleImportDlg(morvellattice::ModelData* model,
                                                   morvellattice::PumpingSchedule* schedule, bool fieldUnits,
                                                   QWidget* parent)
    : QDialog(parent), model_(model), schedule_(schedule), fieldUnits_(fieldUnits) {
    ui.setupUi(this);
    table_ = DropTableView::replace(ui.pumpingScheduleTableView);
    ui.pumpingScheduleTableView = table_;
    for (QLabel** label :
         {&ui.fluidVolumeLbl, &ui.initialRateLbl, &ui.finalRateLbl, &ui.pumpingTimeLbl, &ui.proppantConcStartLbl,
          &ui.proppantConcEndLbl, &ui.fluidTypelLbl, &ui.propTypelLbl, &ui.propSizelLbl, &ui.skipLbl})
        *label = DragLabel::replace(*label);
    items_ = new QStandardItemModel(0, 0, table_);
    table_->setModel(items_);
    connect(table_, SIGNAL(readFile(QString)), this, SLOT(readFileToClipboard(QString)));
    if (schedule_) ui.nameEdt->setText(schedule_->name);
}

double PumpingScheduleImportDlg::timeFactor() const {
    if (ui.convertMin2SecRb->isChecked()) return units::secondsPerMinute;
    if (ui.convertSec2MinRb->isChecked()) return 1.0 / units::secondsPerMinute;
    return 1.0;
}

double PumpingScheduleImportDlg::volumeFactor() const {
    if (ui.convertMGal2m3Rb->isChecked()) return 3785.4;
    if (ui.convertm3MGalRb->isChecked()) return 0.000264172875;
    return 1.0;
}

double PumpingScheduleImportDlg::rateFactor() const {
    if (ui.convertBblMin2m3secRb->isChecked()) return units::cubicMetresPerSecondPerBblPerMin;
    if (ui.convertm3sec2BblminRb->isChecked()) return units::bblPerMinPerCubicMetrePerSecond;
    return 1.0;
}

// The model's own factors between lbm/(US gal) and kg/m3.
double PumpingScheduleImportDlg::concentrationFactor() const {
    if (ui.convertlbmgal2kgm3Rb->isChecked()) return units::kgPerCubicMetrePerPoundPerGallon;
    if (ui.convertkgm32lbmgalRb->isChecked()) return units::poundPerGallonPerKgPerCubicMetre;
    return 1.0;
}

bool PumpingScheduleImportDlg::columnsNamed() {
    if (!table_->columnLabels.isEmpty()) return true;
    QMessageBox::warning(this, QStringLiteral("Warning"), QStringLiteral("Please drag import items to table"),
                         QMessageBox::Ok);
    return false;
}

void PumpingScheduleImportDlg::on_pasteBt_clicked() {
    if (!columnsNamed()) return;
    QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.isEmpty()) return;
    const QStringList labels = table_->columnLabels;
    const int expected = labels.size();
    const double time = timeFactor(), volume = volumeFactor(), rate = rateFactor(), conc = concentrationFactor();

    QTextStream stream(&text);
    int lineNumber = 0;
    QStringList fields = readDelimitedFields(stream, lineNumber);
    for (;;) {
        InjectionRate row;
        bool timeMissing = true, volumeMissing = true;
        if (stream.atEnd() && fields.size() != expected) break;
        if (fields.size() != expected) {
            const QString question = malformedLineText(lineNumber, fields, expected);
            if (QMessageBox::warning(this, QStringLiteral("Error reading data"), question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
                break;
        }
        QList<QStandardItem*> cells;
        for (int i = 0; i < fields.size() && i < expected; ++i) {
            const QString& field = fields[i];
            const QString& label = labels[i];
            const double number = field.toDouble();
            auto has = [&label](const char* caption) {
                return label.contains(QLatin1String(caption), Qt::CaseInsensitive);
            };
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
                (has("Fluid Type")      ? row.fluidType
                 : has("Proppant Type") ? row.proppantType
                                        : row.proppantSize) = field;
                cells << readOnlyCell(field);
                continue;
            }
            cells << readOnlyCell(QStringLiteral("%1").arg(shown, 0, 'f', 5));
        }
        items_->appendRow(cells);
        if (timeMissing) {
            row.startTime = 0.0;
            row.finishTime = row.finalValue != 0.0 ? row.fluidVolume / row.finalValue : 0.0;
        }
        if (volumeMissing) row.fluidVolume = (row.finishTime - row.startTime) * row.finalValue;
        if (schedule_) schedule_->rows.push_back(row);
        if (stream.atEnd()) break;
        fields = readDelimitedFields(stream, lineNumber);
    }
}

void PumpingScheduleImportDlg::on_importBt_clicked() {
    if (!columnsNamed()) return;
    const QString file = askDelimitedTextFile(this);
    if (!file.isEmpty()) readFileToClipboard(file);
}

void PumpingScheduleImportDlg::readFileToClipboard(const QString& filename) {
    copyFileToClipboard(filename);
    on_pasteBt_clicked();
}

void PumpingScheduleImportDlg::on_resetBt_clicked() {
    for (QLabel* label :
         {ui.fluidVolumeLbl, ui.initialRateLbl, ui.finalRateLbl, ui.pumpingTimeLbl, ui.proppantConcStartLbl,
          ui.proppantConcEndLbl, ui.fluidTypelLbl, ui.propTypelLbl, ui.propSizelLbl, ui.skipLbl})
        label->show();
    if (schedule_) schedule_->rows.clear();
    table_->clear();
    items_->clear();
}

void PumpingScheduleImportDlg::on_saveBt_clicked() {
    const QString name = ui.nameEdt->text();
    if (name.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Invalid Entry"),
                             QStringLiteral("You must enter a Pumping Schedule name"), QMessageBox::Ok);
        ui.nameEdt->setFocus();
        return;
    }
    if (model_ && model_->pumpingSchedules.count(name.toUtf8().toStdString())) {
        QMessageBox::warning(this, QStringLiteral("Invalid Entry"),
                             QStringLiteral("Unable to add entry. There is another Pumping Schedule with the same "
                                            "name in the database.\nPlease enter a different name or quit."),
                             QMessageBox::Ok);
        ui.nameEdt->setFocus();
        setResult(QDialog::Rejected);
        return;
    }
    if (schedule_) schedule_->name = name;
    accept();
}
