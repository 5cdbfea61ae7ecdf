/*
 * Turns the accepted options into cylindrical resolution domains around perforation tunnels and
 * refreshes what displays them. run shows the dialog, passes its options to addDomains and reports
 * whether the model's list grew. addDomains walks wells, segments, levels and tunnels, collecting
 * domains in a local list that joins the model's list only after every design has succeeded. The
 * radius and resolution carry over from one level to the next, so levels must be handled from the
 * inside out.
 */
#include "tunnels/PerfTunnelResolution.h"

#include "tunnels/AddPerfTunnelResolutionDlg.h"

#include "dialogs/InputFormAccess.h"

#include "core/Kernel.h"

#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/PerfTunnelDesign.h"
#include "model/WellRecords.h"

#include "gorsk/Angle.h"
#include "gorsk/Exception.h"
#include "gorsk/Orientation3.h"

#include <QMessageBox>
#include <QMetaObject>

#include <algorithm>
#include <vector>

using morvellattice::ModelData;
using morvellattice::PerfTunnelDesign;
using morvellattice::PerfTunnelGeo;
using morvellattice::ResolutionSpecification;
using morvellattice::Segment;

// The negated comparisons also refuse NaN, which a plain test for <= 0 would let through.
QString PerfTunnelResolutionOptions::check() const {
    if (!(radiusFactor > 0.0)) return QStringLiteral("The radius factor must be greater than zero.");
    if (numberOfResolutions > 1 && !(outerRadiusFactor > 0.0))
        return QStringLiteral("The outer radius factor must be greater than zero.");
    return QString();
}

int PerfTunnelResolution::addDomains(ModelData& model, const PerfTunnelResolutionOptions& options) {
    // built aside, so that a failing design leaves the model's list whole
    std::vector<ResolutionSpecification> added;
    const size_t before = model.resolutionSpecifications.size();
    const PerfTunnelDesign design;
    int perforated = 0;
    for (const auto& well : model.boreholes) {
        for (const Segment& segment : well.segments) {
            if (segment.type != Segment::PerforationTunnel) continue;
            // Counted before the design runs, so a segment whose design yields no tunnels still
            // counts as perforated.
            ++perforated;
            double res = options.resolution;
            double rPrev = std::max({segment.tunnelRadiusAtTip, segment.tunnelRadius, segment.zedEredInclinedRadius});
            // the lengths are the model's own, whatever its unit system
            const QVector<PerfTunnelGeo> tunnels = design.calculatePerforatedTunnels(&segment, false);
            // With R = 2, resolution 20 and the default factors, level 0 has radius 10 and
            // resolution 20; level 1 has radius 20 and resolution 26.6. For a tunnel 50 long the
            // lengths are 58 and 60.
            for (int level = 0; level < options.numberOfResolutions; ++level) {
                double r = options.radiusFactor * rPrev;
                if (level > 0) {
                    r = options.outerRadiusFactor * rPrev;
                    res *= options.resolutionFactor;
                }
                // Negative when the factor is below 1, which makes the cylinder shorter than its
                // tunnel.
                const double extra = r - rPrev;
                for (const PerfTunnelGeo& tunnel : tunnels) {
                    const DVect3 d = tunnel.end() - tunnel.start();
                    const DVect2 dipDD = Orientation3::getDipDDFromNorm(d);
                    ResolutionSpecification domain;
                    // Counts the domains still waiting in added as well, so a list of 3 continues
                    // with 4, 5 and so on.
                    domain.resolutionName = QString::number(qulonglong(before + added.size() + 1));
                    domain.origin = tunnel.start();
                    // The tunnel axis is passed as a plane normal, and the angles come back in
                    // radians. The dip is converted to degrees and then shifted by 90: a returned
                    // dip of pi/2 becomes 0.
                    domain.dip = dipDD.x() / angle::degreesToRadians - 90.0;
                    domain.dipDirection = dipDD.y() / angle::degreesToRadians;
                    domain.shape = ResolutionSpecification::Cylinder;
                    domain.seamType = ResolutionSpecification::ClosedVolume;
                    domain.thickness = 2.0 * r;
                    domain.length = d.mag() + extra;
                    domain.width = 360.0;
                    domain.localResolution = res;
                    domain.usesGlobalCoordinate = well.usesGlobalCoordinate;
                    domain.usesFlatJointModel = options.flatJoint;
                    domain.flatJointDiskRadiusMultiplier = options.diskRadiusMultiplier;
                    domain.flatJointNumberOfContactPoints = options.numberOfContactPoints;
                    domain.fromWellTrajectoryBuild = false;
                    added.push_back(domain);
                }
                // Updated only after the tunnel loop, so all tunnels of a level share the same
                // radius and extra length.
                rPrev = r;
            }
        }
    }
    model.resolutionSpecifications.insert(model.resolutionSpecifications.end(), added.begin(), added.end());
    return perforated;
}

bool PerfTunnelResolution::run(ModelData* model, morvellattice::Kernel* kernel, QWidget* inputForm) {
    if (!model) return false;
    const bool fieldUnits = InputFormAccess::checked(inputForm, "useFieldUnitsChk");
    AddPerfTunnelResolutionDlg dialog(model, fieldUnits, nullptr);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (model->boreholes.empty()) return false;
    const size_t before = model->resolutionSpecifications.size();
    int perforated = 0;
    try {
        perforated = addDomains(*model, dialog.options());
    } catch (const Exception& e) {
        QMessageBox::warning(nullptr, QStringLiteral("Perforation Tunnel Resolution"), e.message());
        return false;
    }
    // Without a perforated segment nothing was appended, so the sketch and the form need no
    // refresh.
    if (perforated == 0) return false;
    if (kernel) kernel->regenerateSketch();
    // Called by name through Qt's meta-object system, so this code needs no knowledge of the
    // form's class; the method must stay invokable under exactly this name.
    if (inputForm) QMetaObject::invokeMethod(inputForm, "onUpdateResolutionSpecPage");
    // Compares sizes instead of trusting perforated, since perforated segments without tunnels add
    // no domains.
    return model->resolutionSpecifications.size() > before;
}
