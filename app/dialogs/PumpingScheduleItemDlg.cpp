/*
 * Edits one row of a pumping schedule, controlled by either rate or pressure. The constructor
 * copies the row into the widgets, the radio button renames the two value fields, and Save moves
 * the widgets back into the row, accepts when time, rates and volume pass the check, and then
 * tells the input form. The row is a raw pointer that must outlive the dialog; when it is null,
 * Save stores nothing but still checks the fields.
 */
#include "PumpingScheduleItemDlg.h"

#include "ui_PumpingScheduleItemDlg.h"

#include "InputFormAccess.h"
#include "NameLists.h"

#include "model/ModelData.h"

#include <QMessageBox>

using morvellattice::InjectionRate;

PumpingScheduleItemDlg::PumpingScheduleItemDlg(morvellattice::ModelData* model, bool editable, InjectionRate* row,
                                               bool fieldUnits, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::PumpingScheduleItemDlgClass>()), row_(row), inputForm_(inputForm) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &PumpingScheduleItemDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->injectionRateRb, &QRadioButton::toggled, this, &PumpingScheduleItemDlg::selectInjectionRate);
    if (model) {
        ui_->fluidTypeCb->addItems(libraryNames(model->fluids));
        ui_->proppantTypeCb->addItems(libraryNames(model->materials));
    }
    if (row_) {
        ui_->pumpTimeDsb->setValue(row_->finishTime);
        ui_->initialPumpRateDsb->setValue(row_->initialValue);
        ui_->finalPumpRateDsb->setValue(row_->finalValue);
        ui_->fluidVolumeDsb->setValue(row_->fluidVolume);
        ui_->startProppantConcDsb->setValue(row_->initialProppantConcentration);
        ui_->endProppantConcDsb->setValue(row_->finalProppantConcentration);
        // A name absent from the library leaves nothing selected, and Save then stores an empty
        // name.
        selectExactly(ui_->fluidTypeCb, row_->fluidType);
        selectExactly(ui_->proppantTypeCb, row_->proppantType);
        ui_->proppantSizeEdt->setText(row_->proppantSize);
        (row_->boundaryConditionType == InjectionRate::Rate ? ui_->injectionRateRb : ui_->pressureRb)->setChecked(true);
    }
    // The list type is spelled out because the widgets have different classes, from which no
    // common element type could be deduced.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->pumpTimeDsb, ui_->initialPumpRateDsb, ui_->finalPumpRateDsb,
                                         ui_->fluidVolumeDsb, ui_->startProppantConcDsb, ui_->endProppantConcDsb,
                                         ui_->fluidTypeCb, ui_->proppantTypeCb, ui_->proppantSizeEdt})
        w->setEnabled(editable);

    // The unit flag changes captions only; no value is converted here or in Save.
    ui_->pumpTimeLbl->setText(fieldUnits ? QStringLiteral("Pump Time (min.)") : QStringLiteral("Pump Time (sec.)"));
    ui_->injectionRateRb->setText(fieldUnits ? QStringLiteral("Use injection rate (Bbl/min)")
                                             : QStringLiteral("Use injection rate (m3/sec)"));
    ui_->pressureRb->setText(fieldUnits ? QStringLiteral("Use Pressure (psi)") : QStringLiteral("Use Pressure (Pa)"));
    ui_->fluidVolumeLbl->setText(fieldUnits ? QStringLiteral("Fluid Volume (M-Gal)")
                                            : QStringLiteral("Fluid Volume (m3)"));
    const QString conc = fieldUnits ? QStringLiteral("(lbm/gal)") : QStringLiteral("(Kg/m3)");
    ui_->startProppantConcetrationLbl->setText(QStringLiteral("Start proppant concetration ") + conc);
    ui_->endProppantConcetrationLbl->setText(QStringLiteral("End proppant concetration ") + conc);
    // The slot may not have run yet: toggled fires only on a change, so a button already in its
    // final state sends nothing.
    selectInjectionRate(ui_->injectionRateRb->isChecked());
}

PumpingScheduleItemDlg::~PumpingScheduleItemDlg() = default;

// The same two boxes hold a rate or a pressure. Switching changes their captions and keeps the
// number, so 5 stays 5 with another meaning.
void PumpingScheduleItemDlg::selectInjectionRate(bool rate) {
    ui_->initialPumpRateLbl->setText(rate ? QStringLiteral("Start injection rate") : QStringLiteral("Start pressure"));
    ui_->finalPumpRateLbl->setText(rate ? QStringLiteral("Final injection rate") : QStringLiteral("Final pressure"));
}

void PumpingScheduleItemDlg::saveAndClose() {
    if (row_) {
        // With the start fixed at 0 the finish time is the pumping time, which is how
        // PumpingScheduleDlg::rowPumpingTime reads it.
        row_->startTime = 0.0;
        row_->finishTime = ui_->pumpTimeDsb->value();
        row_->initialValue = ui_->initialPumpRateDsb->value();
        row_->finalValue = ui_->finalPumpRateDsb->value();
        row_->fluidVolume = ui_->fluidVolumeDsb->value();
        row_->initialProppantConcentration = ui_->startProppantConcDsb->value();
        row_->finalProppantConcentration = ui_->endProppantConcDsb->value();
        row_->fluidType = ui_->fluidTypeCb->currentText();
        row_->proppantType = ui_->proppantTypeCb->currentText();
        row_->proppantSize = ui_->proppantSizeEdt->text();
        row_->boundaryConditionType = ui_->injectionRateRb->isChecked() ? InjectionRate::Rate : InjectionRate::Pressure;
    }
    QString refusal;
    // A time of 0 is refused first, so an accepted row never needs the volume / rate fallback of
    // rowPumpingTime. Of the two rates and the volume one non-zero value is enough: time 30,
    // volume 120 and rates of 0 pass.
    if (ui_->pumpTimeDsb->value() == 0.0)
        refusal = QStringLiteral("'Pump Time' must be greater than Zero");
    else if (ui_->initialPumpRateDsb->value() == 0.0 && ui_->finalPumpRateDsb->value() == 0.0 &&
             ui_->fluidVolumeDsb->value() == 0.0)
        refusal = QStringLiteral("'Please enter a value for 'Pump Rate' or /Fluid Volume'");
    if (!refusal.isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Error"), refusal, QMessageBox::Ok);
        return;
    }
    // accept hides the dialog and returns, so the form is told after a successful save and never
    // after a refusal.
    accept();
    InputFormAccess::reportChange(inputForm_);
}
