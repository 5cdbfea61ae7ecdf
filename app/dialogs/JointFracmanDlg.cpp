/*
 * Offers three values of a joint set, each behind a check box, and writes the checked ones to all
 * its fractures. The constructor connects the check boxes to slots that enable the matching spin
 * box, and loads the spin boxes from the set. Nothing reaches the fractures before saveAndClose,
 * which works on the caller's set directly, so that set must outlive the dialog.
 */
#include "JointFracmanDlg.h"

#include "ui_JointFracmanDlg.h"

#include "model/ImportedJointSets.h"

namespace ml = morvellattice;

JointFracmanDlg::JointFracmanDlg(ml::JointSetFracman* jointSet, bool fieldUnits, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::JointFracmanDlgClass>()), jointSet_(jointSet) {
    ui_->setupUi(this);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->okBt, &QPushButton::clicked, this, &JointFracmanDlg::saveAndClose);
    connect(ui_->overrideApertureChk, &QCheckBox::toggled, this, &JointFracmanDlg::enableOverrideAperture);
    connect(ui_->overrideNormalStiffnessChk, &QCheckBox::toggled, this,
            &JointFracmanDlg::enableOverrideNormalStiffness);
    connect(ui_->overrideShearStiffnessChk, &QCheckBox::toggled, this, &JointFracmanDlg::enableOverrideShearStiffness);
    // Without a set the boxes keep the form's own values and saving writes nothing.
    if (jointSet_) {
        ui_->jointSetApertureDsb->setValue(jointSet_->distribution().val());
        ui_->normalStiffnessDsb->setValue(jointSet_->normalStiffness);
        ui_->shearStiffnessDsb->setValue(jointSet_->shearStiffness);
    }
    ui_->overrideApertureChk->setText(fieldUnits ? QStringLiteral("Override aperture (in)")
                                                 : QStringLiteral("Override aperture (m)"));
    ui_->overrideNormalStiffnessChk->setText(fieldUnits ? QStringLiteral("Override normal stiffness (psi/ft)")
                                                        : QStringLiteral("Override normal stiffness (GPa/m)"));
    ui_->overrideShearStiffnessChk->setText(fieldUnits ? QStringLiteral("Override shear stiffness (psi/ft)")
                                                       : QStringLiteral("Override shear stiffness (GPa/m)"));
}

JointFracmanDlg::~JointFracmanDlg() = default;

// The form has accepted already; the fractures are written before exec()
// returns.
void JointFracmanDlg::saveAndClose() {
    const bool aperture = ui_->overrideApertureChk->isChecked();
    const bool normal = ui_->overrideNormalStiffnessChk->isChecked();
    const bool shear = ui_->overrideShearStiffnessChk->isChecked();
    // With no box checked the loop is skipped, so the fracture list is not even detached.
    if (jointSet_ && (aperture || normal || shear))
        for (ml::JointFracture& f : jointSet_->fractures) { // detaches a shared list first
            // The number comes from the spin box, so it is bound by the box's range and decimals
            // even when the user left it as loaded.
            if (aperture) f.aperture = ui_->jointSetApertureDsb->value();
            if (normal) f.normalStiffness = ui_->normalStiffnessDsb->value();
            if (shear) f.shearStiffness = ui_->shearStiffnessDsb->value();
        }
    accept();
}

// Unchecking only disables the spin box; its number stays for a later recheck. saveAndClose goes
// by the check box, not by the enabled state.
void JointFracmanDlg::enableOverrideAperture(bool on) { ui_->jointSetApertureDsb->setEnabled(on); }
void JointFracmanDlg::enableOverrideNormalStiffness(bool on) { ui_->normalStiffnessDsb->setEnabled(on); }
void JointFracmanDlg::enableOverrideShearStiffness(bool on) { ui_->shearStiffnessDsb->setEnabled(on); }
