#include "StressConductivityDlg.h"
#include "ui_StressConductivityDlg.h"

#include "RecordEntry.h"

#include <QDoubleValidator>

StressConductivityDlg::StressConductivityDlg(Pair* pair, bool fieldUnits, QWidget* parent)
    : QDialog(parent), pair(pair), ui_(std::make_unique<Ui::StressConductivityDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &StressConductivityDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &StressConductivityDlg::cancel);
    ui_->stressEdt->setText(e5(pair->first));
    ui_->conductivityEdt->setText(e5(pair->second));
    ui_->stressLbl->setText(fieldUnits ? tr("Stress (psi)") : tr("Stress (MPa)"));
    ui_->conductivityLbl->setText(fieldUnits ? tr("Conductivity (mD.ft)") : tr("Conductivity (m^2.m)"));
    conductivityValidator = installValidator(ui_->conductivityEdt, 0.0, 1e20, 5);
    stressValidator = installValidator(ui_->stressEdt, 0.0, 1e20, 5);
}

bool StressConductivityDlg::validateField(QLineEdit* field, QDoubleValidator* validator, const QString& label) {
    return validateEntry(field, validator, label);
}

void StressConductivityDlg::acceptEntries() {
    if (!validateField(ui_->conductivityEdt, conductivityValidator, QStringLiteral("Conductivity"))) return;
    if (!validateField(ui_->stressEdt, stressValidator, QStringLiteral("Stress"))) return;
    pair->first = entryValue(ui_->stressEdt);
    pair->second = entryValue(ui_->conductivityEdt);
    accept();
}

StressConductivityDlg::~StressConductivityDlg() = default;
