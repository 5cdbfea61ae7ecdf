/*
 * Edits one injection schedule entry: the constructor loads the entry into the widgets, and Save
 * copies the widgets back and then tests the time interval. The rate/pressure radio button drives
 * the captions of the start and end value through selectInjectionRate, both on a toggle and once
 * at the end of construction. The entry belongs to the caller and must outlive the dialog. It is
 * written even when the interval is then refused, so a caller that must keep its data on Cancel
 * passes a copy.
 */
#include "InjectionRateDlg.h"

#include "ui_InjectionRateDlg.h"

#include "InputFormAccess.h"

#include "model/WellRecords.h"

#include <QMessageBox>

using morvellattice::InjectionRate;

InjectionRateDlg::InjectionRateDlg(bool editable, const morvellattice::HfBorehole* borehole, InjectionRate* entry,
                                   bool fieldUnits, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::InjectionRateDlgClass>()), entry(entry), inputForm_(inputForm) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &InjectionRateDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->injectionRateRb, &QRadioButton::toggled, this, &InjectionRateDlg::selectInjectionRate);
    ui_->injectionRateRb->setChecked(true);
    if (borehole) {
        QStringList stages;
        // Keeps the first appearance of each name and drops empty ones. A segment with tunnel
        // stage S1 and clusters S1, S2 and "S1,S2" yields S1, S2: the second S1 is a duplicate,
        // and the cluster name with a comma is not offered.
        const auto offer = [&stages](const QString& name) {
            if (!name.isEmpty() && !stages.contains(name)) stages << name;
        };
        for (const morvellattice::Segment& segment : borehole->segments) {
            offer(segment.tunnelStageName);
            for (const morvellattice::ClusterSpecification& cluster : segment.clusters)
                if (!cluster.stageName.contains(QLatin1Char(','))) offer(cluster.stageName);
        }
        ui_->stageNameCb->addItems(stages);
    }
    // Set after addItems, because filling an empty combo box makes its first item current and
    // would otherwise replace the entry's own stage name. A name outside the offered list can
    // stand here too.
    ui_->stageNameCb->setEditText(entry->stageName);
    ui_->startTimeDsb->setValue(entry->startTime);
    ui_->endTimeDsb->setValue(entry->finishTime);
    ui_->startInjectionrateDsb->setValue(entry->initialValue);
    ui_->endInjectionrateDsb->setValue(entry->finalValue);
    ui_->startProppantConcDsb->setValue(entry->initialProppantConcentration);
    ui_->endProppantConcDsb->setValue(entry->finalProppantConcentration);
    // A type other than Rate is shown as pressure, and Save then stores it as Pressure.
    if (entry->boundaryConditionType == InjectionRate::Rate)
        ui_->injectionRateRb->setChecked(true);
    else
        ui_->pressureRb->setChecked(true);

    // The casts give the braced list a single element type, which the range loop needs. Only the
    // input widgets are locked here, not the buttons.
    for (QWidget* w : {static_cast<QWidget*>(ui_->stageNameCb), static_cast<QWidget*>(ui_->startTimeDsb),
                       static_cast<QWidget*>(ui_->endTimeDsb), static_cast<QWidget*>(ui_->startInjectionrateDsb),
                       static_cast<QWidget*>(ui_->endInjectionrateDsb),
                       static_cast<QWidget*>(ui_->startProppantConcDsb), static_cast<QWidget*>(ui_->endProppantConcDsb),
                       static_cast<QWidget*>(ui_->injectionRateRb), static_cast<QWidget*>(ui_->pressureRb)})
        w->setEnabled(editable);

    // Picks a caption only; no number is converted, so the flag has to match the units the entry
    // is held in.
    const auto units = [fieldUnits](const char* field, const char* si) {
        return QString::fromLatin1(fieldUnits ? field : si);
    };
    ui_->startTimeLbl->setText(units("Start time (min)", "Start time (sec)"));
    ui_->endTimeLbl->setText(units("End time (min)", "End time (sec)"));
    ui_->injectionRateRb->setText(units("Injection rate (Bbl/min)", "injection rate (m3/sec)"));
    ui_->pressureRb->setText(units("Pressure (psi)", "Pressure (Pa)"));
    ui_->startProppantConcetrationLbl->setText(
        units("Start proppant concetration (lbm/gal)", "Start proppant concetration (Kg/m3)"));
    ui_->endProppantConcetrationLbl->setText(
        units("End proppant concetration (lbm/gal)", "End proppant concetration (Kg/m3)"));
    // toggled fires only on a change of state, so the captions are set once directly in case
    // loading the entry changed nothing.
    selectInjectionRate(ui_->injectionRateRb->isChecked());
}

// Defined here, where the Ui class is complete, as the unique_ptr needs its full type to delete
// it.
InjectionRateDlg::~InjectionRateDlg() = default;

void InjectionRateDlg::selectInjectionRate(bool on) {
    ui_->startInjectionRateLbl->setText(on ? QStringLiteral("Start injection rate") : QStringLiteral("Start pressure"));
    ui_->endInjectionRateLbl->setText(on ? QStringLiteral("End injection rate") : QStringLiteral("End pressure"));
}

void InjectionRateDlg::saveAndClose() {
    entry->stageName = ui_->stageNameCb->currentText();
    entry->startTime = ui_->startTimeDsb->value();
    entry->finishTime = ui_->endTimeDsb->value();
    entry->initialValue = ui_->startInjectionrateDsb->value();
    entry->finalValue = ui_->endInjectionrateDsb->value();
    entry->initialProppantConcentration = ui_->startProppantConcDsb->value();
    entry->finalProppantConcentration = ui_->endProppantConcDsb->value();
    entry->boundaryConditionType = ui_->injectionRateRb->isChecked() ? InjectionRate::Rate : InjectionRate::Pressure;
    // Equal times are refused as well: 5 to 5 gives the warning, 5 to 6 passes. On refusal the
    // dialog stays open for correction.
    if (!(entry->startTime < entry->finishTime)) {
        QMessageBox::warning(nullptr, QStringLiteral("Error"),
                             QStringLiteral("'Finish time' must be greater that 'Start Time'"), QMessageBox::Ok);
        return;
    }
    // accept() hides the dialog and returns, so the input form is told only after a valid entry
    // has been stored.
    accept();
    InputFormAccess::reportChange(inputForm_);
}
