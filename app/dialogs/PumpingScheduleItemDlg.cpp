#include "PumpingScheduleItemDlg.h"

#include "InputFormAccess.h"
#include "NameLists.h"

#include "model/ModelData.h"

#include <QMessageBox>

using morvellattice::InjectionRate;

PumpingScheduleItemDlg::PumpingScheduleItemDlg(morvellattice::ModelData* model, bool editable, InjectionRate* row,
                                               bool fieldUnits, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), row_(row), inputForm_(inputForm) {
    ui.setupUi(this);
    if (model) {
        ui.fluidTypeCb->addItems(libraryNames(model->fluids));
        ui.proppantTypeCb->addItems(libraryNames(model->materials));
    }
    if (row_) {
        ui.pumpTimeDsb->setValue(row_->finishTime);
        ui.initialPumpRateDsb->setValue(row_->initialValue);
        ui.finalPumpRateDsb->setValue(row_->finalValue);
        ui.fluidVolumeDsb->setValue(row_->fluidVolume);
        ui.startProppantConcDsb->setValue(row_->initialProppantConcentration);
        ui.endProppantConcDsb->setValue(row_->finalProppantConcentration);
        selectExactly(ui.fluidTypeCb, row_->fluidType);
        selectExactly(ui.proppantTypeCb, row_->proppantType);
        ui.proppantSizeEdt->setText(row_->proppantSize);
        (row_->boundaryConditionType == InjectionRate::Rate ? ui.injectionRateRb : ui.pressureRb)->setChecked(true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui.pumpTimeDsb, ui.initialPumpRateDsb, ui.finalPumpRateDsb,
                                                      ui.fluidVolumeDsb, ui.startProppantConcDsb, ui.endProppantConcDsb,
                                                      ui.fluidTypeCb, ui.proppantTypeCb, ui.proppantSizeEdt})
        w->setEnabled(editable);

    ui.pumpTimeLbl->setText(fieldUnits ? QStringLiteral("Pump Time (min.)") : QStringLiteral("Pump Time (sec.)"));
    ui.injectionRateRb->setText(fieldUnits ? QStringLiteral("Use injection rate (Bbl/min)")
                                           : QStringLiteral("Use injection rate (m3/sec)"));
    ui.pressureRb->setText(fieldUnits ? QStringLiteral("Use Pressure (psi)") : QStringLiteral("Use Pressure (Pa)"));
    ui.fluidVolumeLbl->setText(fieldUnits ? QStringLiteral("Fluid Volume (M-Gal)")
                                          : QStringLiteral("Fluid Volume (m3)"));
    const QString conc = fieldUnits ? QStringLiteral("(lbm/gal)") : QStringLiteral("(Kg/m3)");
    ui.startProppantConcetrationLbl->setText(QStringLiteral("Start proppant concetration ") + conc);
    ui.endProppantConcetrationLbl->setText(QStringLiteral("End proppant concetration ") + conc);
    on_injectionRateRb_toggled(ui.injectionRateRb->isChecked());
}

void PumpingScheduleItemDlg::on_injectionRateRb_toggled(bool rate) {
    ui.initialPumpRateLbl->setText(rate ? QStringLiteral("Start injection rate") : QStringLiteral("Start pressure"));
    ui.finalPumpRateLbl->setText(rate ? QStringLiteral("Final injection rate") : QStringLiteral("Final pressure"));
}

void PumpingScheduleItemDlg::on_saveBt_clicked() {
    if (row_) {
        row_->startTime = 0.0;
        row_->finishTime = ui.pumpTimeDsb->value();
        row_->initialValue = ui.initialPumpRateDsb->value();
        row_->finalValue = ui.finalPumpRateDsb->value();
        row_->fluidVolume = ui.fluidVolumeDsb->value();
        row_->initialProppantConcentration = ui.startProppantConcDsb->value();
        row_->finalProppantConcentration = ui.endProppantConcDsb->value();
        row_->fluidType = ui.fluidTypeCb->currentText();
        row_->proppantType = ui.proppantTypeCb->currentText();
        row_->proppantSize = ui.proppantSizeEdt->text();
        row_->boundaryConditionType = ui.injectionRateRb->isChecked() ? InjectionRate::Rate : InjectionRate::Pressure;
    }
    QString refusal;
    if (ui.pumpTimeDsb->value() == 0.0)
        refusal = QStringLiteral("'Pump Time' must be greater than Zero");
    else if (ui.initialPumpRateDsb->value() == 0.0 && ui.finalPumpRateDsb->value() == 0.0 &&
             ui.fluidVolumeDsb->value() == 0.0)
        refusal = QStringLiteral("'Please enter a value for 'Pump Rate' or /Fluid Volume'");
    if (!refusal.isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Error"), refusal, QMessageBox::Ok);
        return;
    }
    accept();
    InputFormAccess::reportChange(inputForm_);
}
