/*
 * Lets the user type two opposite corners of a box and switches the sub-lattice zones inside it on
 * or off. Each spin box writes straight into a static corner, so a typed value outlives the dialog
 * even after Cancel. On OK the corners are scaled, sorted into a lower and an upper point and
 * handed to the lattice: success redraws the plots and closes the dialog, failure warns and leaves
 * it open.
 */
#include "ActivateZoneDlg.h"

#include "ui_ActivateZoneDlg.h"

#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "model/UnitFactors.h"

#include "gorsk/Format.h"

#include <QMessageBox>

#include <algorithm>

DVect3 ActivateZoneDlg::zoneCorner0(-19.0, -9.0, -19.0);
DVect3 ActivateZoneDlg::zoneCorner1(-16.0, -9.0, -16.0);

ActivateZoneDlg::ActivateZoneDlg(bool fieldUnits)
    : QDialog(nullptr), ui_(std::make_unique<Ui::ActivateZoneDlgClass>()), fieldUnits_(fieldUnits) {
    ui_->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    const struct {
        QDoubleSpinBox* box;
        double value;
        void (ActivateZoneDlg::*set)(double);
    } corners[] = {
        {ui_->x0Dsb, zoneCorner0.x(), &ActivateZoneDlg::setX0}, {ui_->y0Dsb, zoneCorner0.y(), &ActivateZoneDlg::setY0},
        {ui_->z0Dsb, zoneCorner0.z(), &ActivateZoneDlg::setZ0}, {ui_->x1Dsb, zoneCorner1.x(), &ActivateZoneDlg::setX1},
        {ui_->y1Dsb, zoneCorner1.y(), &ActivateZoneDlg::setY1}, {ui_->z1Dsb, zoneCorner1.z(), &ActivateZoneDlg::setZ1},
    };
    for (const auto& c : corners) {
        // The value is set before the signal is connected, so a number the box rounds or limits is
        // not written back into the shared corner.
        c.box->setValue(c.value);
        connect(c.box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, c.set);
    }
    connect(ui_->activeChk, &QCheckBox::toggled, this, &ActivateZoneDlg::setActive);
    connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &ActivateZoneDlg::accept);
    connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ActivateZoneDlg::~ActivateZoneDlg() = default;

void ActivateZoneDlg::accept() {
    ui_->buttonBox->setEnabled(false);
    const double scale = fieldUnits_ ? morvellattice::units::metresPerFoot : 1.0;
    const DVect3 a = zoneCorner0 * scale;
    const DVect3 b = zoneCorner1 * scale;
    // The corners may be typed in any order: -16,-9,-19 and -19,-9,-16 give the lower point
    // -19,-9,-19 and the upper point -16,-9,-16.
    const DCube box(DVect3(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z())),
                    DVect3(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z())));
    morvellattice::LatticeInterface* facade = morvellattice::LatticeInterface::me_;
    // With no lattice present the call is skipped and the user gets the same warning as for an
    // empty box.
    if (facade && facade->activateSBZones(active_, box)) {
        if (morvellattice::Kernel* kernel = morvellattice::Kernel::me_) kernel->regeneratePlotItemsTime();
        QDialog::accept();
        return;
    }
    // The message shows the corners as typed, before scaling, so they match the fields.
    const DVect3& p = zoneCorner0;
    const DVect3& q = zoneCorner1;
    QMessageBox::warning(
        nullptr, QStringLiteral("Unable to activate zone"),
        qformatPercent("No zone found on domain %1,%2,%3 - %4,%5,%6", p.x(), p.y(), p.z(), q.x(), q.y(), q.z()),
        QMessageBox::Ok);
    // The corners can be changed and OK pressed again.
    ui_->buttonBox->setEnabled(true);
}
