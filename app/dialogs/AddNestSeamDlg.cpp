/*
 * Collects the layer count, one thickness and two factors, and hands them over through public
 * fields. A change of the layer count greys the dimension factor in or out, while OK goes through
 * a check that either stops at the first bad factor or copies all four values and closes the
 * dialog.
 */
#include "AddNestSeamDlg.h"

#include "ui_AddNestSeamDlg.h"

#include <QMessageBox>

AddNestSeamDlg::AddNestSeamDlg(bool fieldUnits, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::NestSeamDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->numberOfLayersSb, qOverload<int>(&QSpinBox::valueChanged), this,
            &AddNestSeamDlg::enableDimensionFactor);
    connect(ui_->okButton, &QPushButton::clicked, this, &AddNestSeamDlg::acceptChecked);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The form's starting count sends no signal to the slot, so the state for a single layer is
    // set by hand here.
    ui_->dimensionFactorDsb->setEnabled(false);
    ui_->firstLayerDimensionLbl->setText(fieldUnits ? QStringLiteral("First layer thickness (ft)")
                                                    : QStringLiteral("First layer thickness (m)"));
}

AddNestSeamDlg::~AddNestSeamDlg() = default;

// The dimension factor spaces the layers outside the first.
void AddNestSeamDlg::enableDimensionFactor(int layers) { ui_->dimensionFactorDsb->setEnabled(layers > 1); }

void AddNestSeamDlg::acceptChecked() {
    // Checked whether or not the field is enabled: a factor of 0 set with
    // several layers stays in the field when the layers go back to one.
    const struct {
        QDoubleSpinBox* box;
        const char* field;
    } factors[] = {{ui_->dimensionFactorDsb, "Dimension Factor"}, {ui_->resolutionFactorDsb, "Resolution Factor"}};
    for (const auto& f : factors) {
        // Zero and negative values are refused, and the return below leaves the public fields
        // untouched.
        if (f.box->value() > 0.0) continue;
        QMessageBox::warning(
            this, QStringLiteral("Invalid entry"),
            QStringLiteral("Please enter a value greater than 0.0 for '%1' field'").arg(QString::fromLatin1(f.field)),
            QMessageBox::Ok);
        f.box->setFocus();
        return;
    }
    // The fields are filled before accept(), because the caller reads them as soon as exec
    // returns.
    firstLayerDimension = ui_->firstLayerDimensionDsb->value();
    resolutionFactor = ui_->resolutionFactorDsb->value();
    dimensionFactor = ui_->dimensionFactorDsb->value();
    numberOfLayers = ui_->numberOfLayersSb->value();
    accept();
}
