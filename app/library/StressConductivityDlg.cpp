#include "StressConductivityDlg.h"

#include "RecordEntry.h"

#include <QDoubleValidator>

StressConductivityDlg::StressConductivityDlg(Pair* pair, bool fieldUnits, QWidget* parent)
    : QDialog(parent), pair(pair) {
    ui.setupUi(this);
    ui.stressEdt->setText(e5(pair->first));
    ui.conductivityEdt->setText(e5(pair->second));
    ui.stressLbl->setText(fieldUnits ? tr("Stress (psi)") : tr("Stress (MPa)"));
    ui.conductivityLbl->setText(fieldUnits ? tr("Conductivity (mD.ft)") : tr("Conductivity (m^2.m)"));
    conductivityValidator = installValidator(ui.conductivityEdt, 0.0, 1e20, 5);
    stressValidator = installValidator(ui.stressEdt, 0.0, 1e20, 5);
}

bool StressConductivityDlg::validateField(QLineEdit* field, QDoubleValidator* validator, const QString& label) {
    return validateEntry(field, validator, label);
}

void StressConductivityDlg::on_okBt_clicked() {
    if (!validateField(ui.conductivityEdt, conductivityValidator, QStringLiteral("Conductivity"))) return;
    if (!validateField(ui.stressEdt, stressValidator, QStringLiteral("Stress"))) return;
    pair->first = entryValue(ui.stressEdt);
    pair->second = entryValue(ui.conductivityEdt);
    accept();
}
