/*
 * Fills a form from one Segment and writes the form back into the same object. On Save,
 * validateForm() checks the fields of the chosen kind, saveToSegment() copies the widgets over,
 * and the clusters are sorted before the dialog closes. The segment can change earlier too, since
 * addCluster() writes the form first and the cluster controller works on the same object; a caller
 * that wants Cancel to undo this has to pass a copy. showKind() and the enable methods decide
 * which groups can be used.
 */
#include "HfBoreholeSegmentDlg.h"

#include "ui_HfBoreholeSegmentDlg.h"

#include "ClusterGuiItem.h"

#include "model/ModelData.h"
#include "model/WellRecords.h"

#include <QMessageBox>

#include <algorithm>
#include <cmath>

using morvellattice::Segment;

namespace {

// Short form for messages: 63.43494882 becomes 63.4349 and 0.2 stays 0.2. Very large or small
// values switch to exponent form, so 1234567 gives 1.23457e+06.
QString sixDigits(double v) { return QString::number(v, 'g', 6); }

} // namespace

// segment is dereferenced without a test, so it must not be null, and it has to outlive the
// dialog. The pointer parameter boreholeRadius hides the member of the same name, so the body
// writes this->boreholeRadius to get the value.
HfBoreholeSegmentDlg::HfBoreholeSegmentDlg(bool editable, morvellattice::ModelData* model, Segment* segment,
                                           const double* boreholeRadius, bool fieldUnits, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::HfBoreholeSegmentDlgClass>()), segment(segment),
      boreholeRadius(boreholeRadius ? *boreholeRadius : 0.2), editable(editable), model(model) {
    ui_->setupUi(this);
    connect(ui_->clusterCloneBt, &QPushButton::clicked, this, &HfBoreholeSegmentDlg::cloneCluster);
    connect(ui_->clusterDeleteBt, &QPushButton::clicked, this, &HfBoreholeSegmentDlg::deleteCluster);
    connect(ui_->clusterAddBt, &QPushButton::clicked, this, &HfBoreholeSegmentDlg::addCluster);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->saveBt, &QPushButton::clicked, this, &HfBoreholeSegmentDlg::saveAndClose);
    // clicked comes from the user, not from setChecked(), so filling in the form below does not
    // run these slots. The constructor therefore sets the matching enabled states itself after
    // loading the values.
    connect(ui_->boreholeRbt, &QRadioButton::clicked, this, &HfBoreholeSegmentDlg::selectBorehole);
    connect(ui_->openHoleCompletionRbt, &QRadioButton::clicked, this, &HfBoreholeSegmentDlg::selectOpenHoleCompletion);
    connect(ui_->perforationTunnelsRbt, &QRadioButton::clicked, this, &HfBoreholeSegmentDlg::selectPerforationTunnels);
    connect(ui_->linerInstallInterfaceChk, &QCheckBox::clicked, this,
            &HfBoreholeSegmentDlg::enableLinerInstallInterface);
    // Unlike clicked, valueChanged also fires on setValue(). Loading a thickness that differs from
    // the one in the field thus runs enableLinerOptions() before the cement check box has been
    // loaded.
    connect(ui_->linerThicknessLbDsb, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &HfBoreholeSegmentDlg::enableLinerOptions);
    connect(ui_->linerInstallCementChk, &QCheckBox::clicked, this, &HfBoreholeSegmentDlg::enableLinerInstallCement);
    connect(ui_->zedEredDesignActiveCkb, &QCheckBox::clicked, this, &HfBoreholeSegmentDlg::enableZedEredDesign);
    clusters = new ClusterGuiItem(editable, model, fieldUnits, this);
    connect(ui_->clusterTableView, &QAbstractItemView::doubleClicked, clusters, &ClusterGuiItem::editRow);
    // The controller gets the dialog's own segment pointer, so both see one cluster list;
    // enableKindButtons() reads that list right after the controller has changed it. The pointer
    // has to be set before populate().
    clusters->segment = segment;
    clusters->defaultRadius = this->boreholeRadius;
    clusters->setupTable(ui_->clusterTableView);
    clusters->populate();

    const Segment& s = *segment;
    ui_->eastStartDsb->setValue(s.start.x());
    ui_->northStartDsb->setValue(s.start.y());
    ui_->upStartDsb->setValue(s.start.z());
    ui_->eastEndDsb->setValue(s.end.x());
    ui_->northEndDsb->setValue(s.end.y());
    ui_->upEndDsb->setValue(s.end.z());
    enableKindButtons();
    ui_->boreholeRbt->setChecked(s.type == Segment::ClusterSegment);
    ui_->openHoleCompletionRbt->setChecked(s.type == Segment::OpenHole);
    ui_->perforationTunnelsRbt->setChecked(s.type == Segment::PerforationTunnel);

    ui_->noTunnelsDsb->setValue(s.tunnelsPerLength);
    ui_->perfTunnelLengthDsb->setValue(s.tunnelLength);
    ui_->perfTunnelShiftAngleDsb->setValue(s.tunnelPhasing);
    ui_->perfTunnelInitialOrientationDsb->setValue(s.tunnelInitialOrientation);
    ui_->perfTunnelRadiusDsb->setValue(s.tunnelRadius);
    ui_->perfTunnelStageEdt->setText(s.tunnelStageName);
    ui_->noTunnelsPlaneDsb->setValue(s.tunnelsPerPlane);
    ui_->zedEredDesignActiveCkb->setChecked(s.zedEredActive);
    ui_->zedEredDistanceMainTunnelDsb->setValue(s.zedEredDistance);
    ui_->zedEredInclinedTunRadiusDsb->setValue(s.zedEredInclinedRadius);
    ui_->zedEredAngleDsb->setValue(s.zedEredAngle);
    ui_->perfTunnelRadiusAtTipDsb->setValue(s.tunnelRadiusAtTip);
    ui_->removeMaterialBetweenTunnelsChk->setChecked(s.zedEredRemoveMaterial);
    ui_->pressureLossGb->setChecked(s.tunnelPressureLossActive);
    ui_->dischargeCoeffDsb->setValue(s.tunnelDischargeCoefficient);
    ui_->perfFactorDsb->setValue(s.tunnelPerforationFactor);

    // A stored bottom radius of 0 is treated as not set and shown as the borehole radius: with 0
    // stored and a borehole radius of 0.2 the field shows 0.2, and the next saveToSegment() stores
    // 0.2.
    ui_->openHoleBottomRadiusDsb->setValue(s.openHoleBottomRadius == 0.0 ? this->boreholeRadius
                                                                         : s.openHoleBottomRadius);
    ui_->openHoleTopRadiusDsb->setValue(s.openHoleTopRadius);

    ui_->linerInstallInterfaceChk->setChecked(s.linerInstallInterface);
    ui_->linerInterfaceApertureDsb->setValue(s.linerInterfaceAperture);
    ui_->linerThicknessLbDsb->setValue(s.linerThickness);
    ui_->linerResolutionDsb->setValue(s.linerResolution);
    ui_->linerInstallCementChk->setChecked(s.linerInstallCement);
    ui_->linerCementThicknessLbDsb->setValue(s.linerCementThickness);

    // showKind() also picks the tab, so the dialog opens on the page of the stored kind.
    if (s.type == Segment::ClusterSegment) showKind(BoreholeKind, true);
    if (s.type == Segment::OpenHole) showKind(OpenHoleKind, true);
    if (s.type == Segment::PerforationTunnel) showKind(TunnelKind, true);

    // Does for the loaded flags what the two liner slots do on a click. It has to follow the
    // loading of thickness and check boxes, because enableLinerOptions() may have set the same
    // widgets from a half-filled form. A value whose option is off is shown as 0.0, and Save then
    // stores that 0.0.
    ui_->linerInterfaceApertureDsb->setEnabled(s.linerInstallInterface);
    ui_->linerInterfaceApertureLbl->setEnabled(s.linerInstallInterface);
    if (!s.linerInstallInterface) ui_->linerInterfaceApertureDsb->setValue(0.0);
    ui_->linerCementThicknessLbDsb->setEnabled(s.linerInstallCement);
    ui_->linerCementThicknessLbl->setEnabled(s.linerInstallCement);
    if (!s.linerInstallCement) ui_->linerCementThicknessLbDsb->setValue(0.0);
    ui_->zedEredDesignPropGb->setEnabled(s.zedEredActive);

    // A widget disabled by its own setEnabled(false) stays off when a group around it is enabled
    // again, so a later showKind() does not bring the cluster buttons back.
    for (QWidget* w : {static_cast<QWidget*>(ui_->eastStartDsb), static_cast<QWidget*>(ui_->northStartDsb),
                       static_cast<QWidget*>(ui_->upStartDsb), static_cast<QWidget*>(ui_->eastEndDsb),
                       static_cast<QWidget*>(ui_->northEndDsb), static_cast<QWidget*>(ui_->upEndDsb),
                       static_cast<QWidget*>(ui_->clusterAddBt), static_cast<QWidget*>(ui_->clusterDeleteBt),
                       static_cast<QWidget*>(ui_->clusterCloneBt)})
        w->setEnabled(editable);

    // Only the captions follow the unit system. The numbers are converted neither here nor in
    // saveToSegment(), so the segment must already hold values in the units named.
    const auto units = [fieldUnits](const char* si, const char* field) {
        return QString::fromLatin1(fieldUnits ? field : si);
    };
    ui_->startLocationGb->setTitle(units("Start location (m)", "Start location (ft)"));
    ui_->endLocationGb->setTitle(units("End location (m)", "End location (ft)"));
    ui_->openHoleCompletionGb->setTitle(units("Radius (m)", "Radius (in)"));
    ui_->linerThicknessLbl->setText(units("Casing wall thickness (m)", "Casing wall thickness (in)"));
    ui_->linerResolutionLbl->setText(units("Liner Resolution (cm)", "Liner Resolution (ft)"));
    ui_->linerCementThicknessLbl->setText(units("Cement Thickness (m)", "Cement Thickness (in)"));
    ui_->linerInterfaceApertureLbl->setText(units("Interface Aperture (m)", "Interface Aperture (ft)"));
    ui_->noTunnelsLbl->setText(units("Number of tunnels per meter", "Number of tunnels per foot"));
    ui_->perfTunnelLengthLbl->setText(units("Length (m)", "Length (ft)"));
    ui_->perfTunnelRadiusLbl->setText(units("Radius at borehole center (m)", "Radius at borehole center (ft)"));
    ui_->perfTunnelRadiusAtTipLbl->setText(units("Radius at tip (m)", "Radius at tip (ft)"));
    ui_->zedEredDistanceMainTunnelLbl->setText(
        units("Distance from central tunnel (m)", "Distance from central tunnel (ft)"));
    ui_->zedEredInclinedTunRadiusLbl->setText(units("Radius inclined tunnels(m)", "Radius inclined tunnels (ft)"));
}

// Defined here because destroying the unique_ptr needs the complete Ui class, which the header
// only declares. The controller is deleted while the table view it serves still exists.
HfBoreholeSegmentDlg::~HfBoreholeSegmentDlg() { delete clusters; }

// Only the borehole kind goes with clusters, so a single cluster is enough to lock the other two
// kinds; deleting the last one opens them again. The borehole button is left alone, as that kind
// is valid with or without clusters.
void HfBoreholeSegmentDlg::enableKindButtons() {
    const bool none = segment->clusters.empty();
    ui_->openHoleCompletionRbt->setEnabled(none);
    ui_->perforationTunnelsRbt->setEnabled(none);
}

void HfBoreholeSegmentDlg::cloneCluster() {
    clusters->cloneRows();
    enableKindButtons();
}

void HfBoreholeSegmentDlg::deleteCluster() {
    clusters->deleteRows();
    enableKindButtons();
}

void HfBoreholeSegmentDlg::addCluster() {
    // the cluster dialog places the cluster on the points shown
    saveToSegment();
    clusters->addRow();
    ui_->openHoleCompletionRbt->setEnabled(false);
    ui_->perforationTunnelsRbt->setEnabled(false);
}

// The groups of the kind are enabled by on, those of the other kinds by !on.
void HfBoreholeSegmentDlg::showKind(Kind kind, bool on) {
    // With on true exactly one of the three kind groups ends up enabled. For OpenHoleKind the
    // liner, tunnel and cluster groups go off, the open-hole group and the stage name go on, and
    // tab 2 is shown.
    ui_->linerPropertiesGb->setEnabled(kind == BoreholeKind ? on : !on);
    ui_->perforationTunnelsGb->setEnabled(kind == TunnelKind ? on : !on);
    ui_->openHoleCompletionGb->setEnabled(kind == OpenHoleKind ? on : !on);
    // Stage name and clusters exclude each other: a borehole segment has clusters, the other two
    // kinds use the stage name.
    const bool staged = kind == BoreholeKind ? !on : on;
    ui_->stageLbl->setEnabled(staged);
    ui_->perfTunnelStageEdt->setEnabled(staged);
    ui_->clusterGb->setEnabled(kind == BoreholeKind ? on : !on);
    // The tabs run borehole, tunnels, open hole, while Kind lists open hole before tunnels, so the
    // enum value cannot serve as the index. The tab is selected whatever the value of on.
    ui_->segmentTypeTab->setCurrentIndex(kind == BoreholeKind ? 0 : kind == TunnelKind ? 1 : 2);
}

void HfBoreholeSegmentDlg::selectBorehole(bool on) { showKind(BoreholeKind, on); }
void HfBoreholeSegmentDlg::selectOpenHoleCompletion(bool on) { showKind(OpenHoleKind, on); }
void HfBoreholeSegmentDlg::selectPerforationTunnels(bool on) { showKind(TunnelKind, on); }

// Switching off zeroes the aperture, so no leftover value is saved for an unused interface. After
// switching on again the field starts at 0.0, which validateForm() refuses for a lined borehole
// segment until a value is entered.
void HfBoreholeSegmentDlg::enableLinerInstallInterface(bool on) {
    ui_->linerInterfaceApertureDsb->setEnabled(on);
    ui_->linerInterfaceApertureLbl->setEnabled(on);
    if (!on) ui_->linerInterfaceApertureDsb->setValue(0.0);
}

// Zeroing matters for validateForm() too: it compares the cement thickness with the borehole
// radius whether or not cement is ticked, so a large leftover in a disabled field would block
// Save.
void HfBoreholeSegmentDlg::enableLinerInstallCement(bool on) {
    ui_->linerCementThicknessLbDsb->setEnabled(on);
    ui_->linerCementThicknessLbl->setEnabled(on);
    if (!on) ui_->linerCementThicknessLbDsb->setValue(0.0);
}

// A casing thickness of 0 turns all liner options off but keeps their ticks and values. With
// cement ticked at 0.02, changing the thickness to 0 and then to 0.01 brings the 0.02 back as it
// was. The value fields also need their own check box ticked, so a new thickness does not open a
// field whose option is off.
void HfBoreholeSegmentDlg::enableLinerOptions(double d) {
    const bool lined = d != 0.0;
    ui_->linerInstallCementChk->setEnabled(lined);
    ui_->linerCementThicknessLbl->setEnabled(lined);
    ui_->linerInstallInterfaceChk->setEnabled(lined);
    ui_->linerInterfaceApertureLbl->setEnabled(lined);
    ui_->linerCementThicknessLbDsb->setEnabled(lined && ui_->linerInstallCementChk->isChecked());
    ui_->linerInterfaceApertureDsb->setEnabled(lined && ui_->linerInstallInterfaceChk->isChecked());
}

void HfBoreholeSegmentDlg::enableZedEredDesign(bool on) { ui_->zedEredDesignPropGb->setEnabled(on); }

// The result is always false, which lets validateForm() show the message, move the focus and fail
// in a single return statement.
bool HfBoreholeSegmentDlg::refuse(QWidget* field, const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Invalid Entry"), text, QMessageBox::Ok);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

// Stops at the first field that fails, so one message is shown per attempt. Only the chosen kind
// is checked, although saveToSegment() writes the fields of the other kinds as well. The question
// about moved clusters comes last, when no field is left to correct.
bool HfBoreholeSegmentDlg::validateForm() {
    const QString greaterThanZero = QStringLiteral("Field '%1' must have a value greater than 0.0");
    if (ui_->perforationTunnelsRbt->isChecked()) {
        if (ui_->noTunnelsDsb->value() == 0.0)
            return refuse(ui_->noTunnelsDsb,
                          QStringLiteral("Field '%1' must have a value greater than 0").arg(ui_->noTunnelsLbl->text()));
        if (ui_->perfTunnelLengthDsb->value() == 0.0)
            return refuse(ui_->perfTunnelLengthDsb,
                          QStringLiteral("Field 'Perforation Tunnel Length' must have a value greater than 0.0"));
        if (ui_->perfTunnelRadiusDsb->value() == 0.0)
            return refuse(ui_->perfTunnelRadiusDsb,
                          QStringLiteral("Field 'Perforation Tunnel Radius' must have a value greater than 0.0"));
        if (ui_->zedEredDesignActiveCkb->isChecked()) {
            const double distance = ui_->zedEredDistanceMainTunnelDsb->value();
            const double angle = ui_->zedEredAngleDsb->value();
            if (distance == 0.0)
                return refuse(
                    ui_->zedEredDistanceMainTunnelDsb,
                    QStringLiteral("Field 'ZedEred Distance from central tunnel' must have a value greater than 0.0"));
            if (angle == 0.0)
                return refuse(ui_->zedEredAngleDsb, QStringLiteral("Field 'ZedEred Angle' must have a value greater "
                                                                   "than 0.0 and less than 90.0 degrees"));
            // atan() gives radians and the division turns them into degrees, the unit of the angle
            // field. A tunnel length of 2.0 and a distance of 1.0 give a limit of 63.4349, so 60
            // passes and 70 is refused. This must stay behind the zero test on distance, which is
            // the divisor.
            const double limit = std::atan(ui_->perfTunnelLengthDsb->value() / distance) / 0.017453292519943295;
            if (angle > limit)
                return refuse(ui_->zedEredAngleDsb,
                              QStringLiteral("Field 'ZedEred Angle' must have a value less than %1 degrees")
                                  .arg(sixDigits(limit)));
        }
    } else if (ui_->openHoleCompletionRbt->isChecked()) {
        // Written as !(x > 0.0), the test refuses negative values as well as zero.
        if (!(ui_->openHoleBottomRadiusDsb->value() > 0.0))
            return refuse(
                ui_->openHoleBottomRadiusDsb,
                QStringLiteral("Open-hole comletion 'End (Bottom) radius' field must have a value greater than 0.0"));
        if (!(ui_->openHoleTopRadiusDsb->value() > 0.0))
            return refuse(
                ui_->openHoleTopRadiusDsb,
                QStringLiteral("Open-hole comletion 'Start (Top) radius' field must have a value greater than 0.0"));
        // The limit is strict, so a liner resolution equal to the model's is refused. Without a
        // model the limit is 0.0, which a value of zero or more cannot get under.
        const double resolution = model ? model->resolution() : 0.0;
        if (!(ui_->linerResolutionDsb->value() < resolution))
            return refuse(ui_->linerResolutionDsb,
                          QStringLiteral("Field '%1' must have a value less than the model resolution size (%2)")
                              .arg(ui_->linerResolutionLbl->text(), sixDigits(resolution)));
    } else {
        // Both comparisons are strict: with a borehole radius of 0.2, a thickness of 0.19 passes
        // and 0.2 is refused. The two-string arg() fills both places in one pass, so a percent
        // sign in a label is not taken for a place to fill.
        const QString belowRadius = QStringLiteral("Field '%1' must have a value less than the borehole radius (%2)");
        if (!(ui_->linerThicknessLbDsb->value() < boreholeRadius))
            return refuse(ui_->linerThicknessLbDsb,
                          belowRadius.arg(ui_->linerThicknessLbl->text(), sixDigits(boreholeRadius)));
        if (!(ui_->linerCementThicknessLbDsb->value() < boreholeRadius))
            return refuse(ui_->linerCementThicknessLbDsb,
                          belowRadius.arg(ui_->linerCementThicknessLbl->text(), sixDigits(boreholeRadius)));
        // isEnabled() is tested as well because enableLinerOptions() disables the check box at
        // thickness 0 but leaves its tick. Without that test an unlined borehole with an old tick
        // would be asked for an aperture the user cannot enter. The cement test below works the
        // same way.
        if (ui_->linerInstallInterfaceChk->isChecked() && ui_->linerInstallInterfaceChk->isEnabled() &&
            !(ui_->linerInterfaceApertureDsb->value() > 0.0))
            return refuse(ui_->linerInterfaceApertureDsb, greaterThanZero.arg(ui_->linerInterfaceApertureLbl->text()));
        if (ui_->linerInstallCementChk->isChecked() && ui_->linerInstallCementChk->isEnabled() &&
            !(ui_->linerCementThicknessLbDsb->value() > 0.0))
            return refuse(ui_->linerCementThicknessLbDsb, greaterThanZero.arg(ui_->linerCementThicknessLbl->text()));
    }
    // Compares with the points last written to the segment, which may come from addCluster() and
    // not only from opening the dialog.
    const bool moved = ui_->eastStartDsb->value() != segment->start.x() ||
                       ui_->northStartDsb->value() != segment->start.y() ||
                       ui_->upStartDsb->value() != segment->start.z() || ui_->eastEndDsb->value() != segment->end.x() ||
                       ui_->northEndDsb->value() != segment->end.y() || ui_->upEndDsb->value() != segment->end.z();
    // Clusters are not moved along with the segment, hence the question when there are any.
    // Cancel, or closing the box with Escape, gives false and leaves the dialog open with the
    // entries intact.
    if (!moved || segment->clusters.empty()) return true;
    return QMessageBox::warning(this, QStringLiteral("SEGMENT START and/or END location have changed!"),
                                QStringLiteral("The existing cluster(s) location for this segment may need to be "
                                               "updated.\nPress 'Save'   to accept the segment change or \nPress "
                                               "'Cancel' to return to the dialog."),
                                QMessageBox::Save | QMessageBox::Cancel) == QMessageBox::Save;
}

void HfBoreholeSegmentDlg::saveAndClose() {
    // Validation has to come first: it compares the form with the segment's old end points, and
    // saveToSegment() overwrites those.
    if (!validateForm()) return;
    saveToSegment();
    // Clusters at distances 12, 3 and 7 end up as 3, 7, 12. std::sort does not promise to keep the
    // order of clusters at equal distance. Sorting before accept() means handlers of its signals
    // already see the final order.
    std::sort(segment->clusters.begin(), segment->clusters.end(),
              [](const auto& a, const auto& b) { return a.distanceFromSegmentStart < b.distanceFromSegmentStart; });
    accept();
}

// Writes the fields of all kinds, not just the chosen one, so numbers entered for another kind are
// still there when the user switches back after reopening. It checks nothing itself; addCluster()
// calls it without validateForm().
void HfBoreholeSegmentDlg::saveToSegment() {
    Segment& s = *segment;
    s.start = DVect3(ui_->eastStartDsb->value(), ui_->northStartDsb->value(), ui_->upStartDsb->value());
    s.end = DVect3(ui_->eastEndDsb->value(), ui_->northEndDsb->value(), ui_->upEndDsb->value());
    // The borehole kind is the fallback when neither of the other two buttons is checked.
    s.type = ui_->perforationTunnelsRbt->isChecked()   ? Segment::PerforationTunnel
             : ui_->openHoleCompletionRbt->isChecked() ? Segment::OpenHole
                                                       : Segment::ClusterSegment;
    s.tunnelsPerLength = ui_->noTunnelsDsb->value();
    s.tunnelLength = ui_->perfTunnelLengthDsb->value();
    s.tunnelPhasing = ui_->perfTunnelShiftAngleDsb->value();
    s.tunnelInitialOrientation = ui_->perfTunnelInitialOrientationDsb->value();
    s.tunnelRadius = ui_->perfTunnelRadiusDsb->value();
    s.tunnelStageName = ui_->perfTunnelStageEdt->text();
    // int() cuts off any fraction, so 3.7 would be stored as 3.
    s.tunnelsPerPlane = int(ui_->noTunnelsPlaneDsb->value());
    s.zedEredActive = ui_->zedEredDesignActiveCkb->isChecked();
    s.zedEredDistance = ui_->zedEredDistanceMainTunnelDsb->value();
    s.zedEredInclinedRadius = ui_->zedEredInclinedTunRadiusDsb->value();
    s.zedEredAngle = ui_->zedEredAngleDsb->value();
    s.tunnelRadiusAtTip = ui_->perfTunnelRadiusAtTipDsb->value();
    s.zedEredRemoveMaterial = ui_->removeMaterialBetweenTunnelsChk->isChecked();
    s.tunnelPressureLossActive = ui_->pressureLossGb->isChecked();
    // With the group unticked the segment keeps its earlier coefficients, and they are shown again
    // the next time the dialog opens on it.
    if (s.tunnelPressureLossActive) {
        s.tunnelDischargeCoefficient = ui_->dischargeCoeffDsb->value();
        s.tunnelPerforationFactor = ui_->perfFactorDsb->value();
    }
    s.openHoleBottomRadius = ui_->openHoleBottomRadiusDsb->value();
    s.openHoleTopRadius = ui_->openHoleTopRadiusDsb->value();
    s.linerInstallInterface = ui_->linerInstallInterfaceChk->isChecked();
    s.linerInterfaceAperture = ui_->linerInterfaceApertureDsb->value();
    s.linerThickness = ui_->linerThicknessLbDsb->value();
    s.linerResolution = ui_->linerResolutionDsb->value();
    s.linerInstallCement = ui_->linerInstallCementChk->isChecked();
    s.linerCementThickness = ui_->linerCementThicknessLbDsb->value();
}
