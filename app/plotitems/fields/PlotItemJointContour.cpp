/*
 * Draws one coloured point per joint spring, valued by the normal or shear part of its force or of
 * the stress near it. fill walks the springs and adds a point to the display and a record to
 * records_ in the same step, so the picked number n finds both. During the walk breathe lets the
 * user interface run at intervals, which is how a stop request can arrive; stopLoading_ carries it
 * from the button to the walk. Mouse-over reads the records and converts stresses for display
 * again.
 */
#include "PlotItemJointContour.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDataStream>
#include <QMessageBox>

#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::units::metresPerCentimetre;
using morvellattice::units::metresPerFoot;
using morvellattice::units::psiPerPascal;

namespace {

constexpr double largest = std::numeric_limits<double>::max();
// The walk pauses at indices 0, 5000, 10000 and so on. A smaller step answers a stop sooner but
// spends more time on events.
constexpr int64_t springsPerEventPass = 5000;

// The model resolution in the position unit: ft as stored in field units,
// cm otherwise.
double resolutionInPositionUnit(const morvellattice::ModelData& model) {
    // A stored 50 gives 50 ft in field units, and otherwise 50 cm, which is 0.5 m.
    return model.useFieldUnits ? model.modelResolution : model.modelResolution * metresPerCentimetre;
}

} // namespace

PlotItemJointContour::PlotItemJointContour(QObject* parent)
    : PlotItemJoint(parent), pointDisplay_(1, nullptr, nullptr), stopIcon_(QStringLiteral(":/hf/stop.png")) {
    attachDisplay(pointDisplay_);
    // The starting radius is twice the resolution, so 50 cm gives 1 m. Without a model radius_ is
    // left alone.
    if (const morvellattice::ModelData* model = modelData()) radius_ = 2.0 * resolutionInPositionUnit(*model);
}

void PlotItemJointContour::setProperty(int property) {
    if (property == property_) return;
    property_ = property;
    // Clears the contour attribute before the new values come, as they may be in another unit:
    // forces and stresses share the one display.
    pointDisplay_.getAttContour()->clear();
    regenerateRequired(true);
}

void PlotItemJointContour::setPermeableOnly(bool on) {
    if (on == permeableOnly_) return;
    permeableOnly_ = on;
    regenerateRequired(true);
}

void PlotItemJointContour::setRadius(const double& radius) {
    if (radius == radius_ && !std::isnan(radius)) return;
    radius_ = radius;
    regenerateRequired(true);
}

// Only sets the flag and asks for no regeneration; breathe looks at it the next time the running
// walk pauses.
void PlotItemJointContour::setStopLoading(bool on) { stopLoading_ = on; }

void PlotItemJointContour::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemJointContour*>(other);
    if (!o) return;
    property_ = o->property_;
    permeableOnly_ = o->permeableOnly_;
    radius_ = o->radius_;
    intersect_->copy(o->intersect_);
}

void PlotItemJointContour::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    const morvellattice::ModelData* model = modelData();
    const bool field = model && model->useFieldUnits;
    legend->add(painter, QStringLiteral("%1 joints").arg(records_.size()), 0, false);
    legend->add(painter,
                QStringLiteral("Radius %1 %2")
                    .arg(radius_, 0, 'g', -1)
                    .arg(field ? QStringLiteral("(ft)") : QStringLiteral("m")),
                0, false);
    if (permeableOnly_) legend->add(painter, QStringLiteral("Permeable"), 0, false);
    static const char* const names[] = {"Normal Force", "Shear Force", "Normal Stress", "Shear Stress mag."};
    QString line;
    // The test guards the names array; a property outside 0 to 3 gives an empty line. Properties 2
    // and 3 are stresses, so 2 reads "Normal Stress (psi)" in field units and "Normal Stress Pa"
    // otherwise.
    if (property_ >= 0 && property_ <= 3) {
        const bool stress = property_ >= 2;
        line = QLatin1String(names[property_]) + (field ? (stress ? QStringLiteral(" (psi)") : QStringLiteral(" (lbf)"))
                                                        : (stress ? QStringLiteral(" Pa") : QStringLiteral(" N")));
    }
    legend->add(painter, line, 0, false);
    intersect_->renderCaption(painter, legend);
}

AWList PlotItemJointContour::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* permeable = AttributeWidget::addRow(QStringLiteral("Permeable only"), parent);
    permeable->addBoolTool(permeableOnly_);
    permeable->addStretchTool(1);
    permeable->boolConnect(this, SLOT(setPermeableOnly(bool)), SIGNAL(permeableOnlyChanged(bool)));
    list.append(permeable);
    const morvellattice::ModelData* model = modelData();
    QString title = QStringLiteral("Search Radius");
    if (model) title += model->useFieldUnits ? QStringLiteral(" (ft)") : QStringLiteral(" (m)");
    AttributeWidget* radius = AttributeWidget::addRow(title, parent);
    DoubleEdit* edit = radius->addDoubleTool(radius_, -largest, largest);
    // The field accepts 0 up to ten times the resolution, so up to 5 m for 50 cm, or up to 100
    // when there is no model.
    edit->setRange(0.0, model ? 10.0 * resolutionInPositionUnit(*model) : 100.0);
    radius->addStretchTool(1);
    radius->doubleConnect(this, SLOT(setRadius(const double&)), SIGNAL(radiusChanged(const double&)));
    list.append(radius);
    AttributeWidget* property = AttributeWidget::addRow(QStringLiteral("Property"), parent);
    property->addListTool(
        QStringLiteral("Normal Force,Shear Force Mag.,Normal Stress,Shear Stress Mag.").split(QLatin1Char(',')),
        property_);
    property->addStretchTool(1);
    property->listConnect(this, SLOT(setProperty(int)), SIGNAL(propertyChanged(int)));
    list.append(property);
    list.append(intersect_->addControls(parent));
    AttributeWidget* stop = AttributeWidget::addRow(QStringLiteral("Stop generation plot"), parent);
    CheckButton* button = stop->addBoolTool(stopLoading_);
    button->setIcon(stopIcon_);
    stop->addStretchTool(1);
    stop->boolConnect(this, SLOT(setStopLoading(bool)), SIGNAL(stopLoadingChanged(bool)));
    list.append(stop);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemJointContour::save(QDataStream& stream) const {
    // The order radius, property, permeable flag must match restore; saveJointBlock adds the
    // intersect attribute after them.
    saveJointBlock(stream, QStringLiteral("PlotItemJointContour"),
                   [&] { stream << radius_ << qint32(property_) << permeableOnly_; });
}

void PlotItemJointContour::restore(QDataStream& stream) {
    // The fields are read into these locals, and the second lambda sets them only when the whole
    // block was read, so a refused block changes none of them.
    double radius = radius_;
    qint32 property = 0;
    bool permeable = false;
    restoreJointBlock(
        stream, QStringLiteral("PlotItemJointContour"), [&] { stream >> radius >> property >> permeable; },
        [&] {
            if (radius >= 0.0) setRadius(radius); // NaN and negative radii keep the current one
            setProperty(property);
            setPermeableOnly(permeable);
        });
}

// Records and points must go together, as a pick number indexes both.
void PlotItemJointContour::clear() {
    PlotItem::clear();
    records_.clear();
}

bool PlotItemJointContour::breathe() {
    // Delivers pending events in the middle of the walk; without it a click on the stop button
    // would not be seen until the walk had ended.
    QCoreApplication::processEvents();
    if (!stopLoading_) return true;
    // Reset before asking, so that after Ignore the next pause does not ask again unless stop was
    // pressed anew.
    stopLoading_ = false;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        nullptr, QStringLiteral("Continue calculating joint forces?"),
        QStringLiteral("Hit Ignore to continye or Abort to stop\nYou may want to adjust the radius search if the "
                       "computation is taking too long"),
        QMessageBox::Abort | QMessageBox::Ignore, QMessageBox::NoButton);
    return answer != QMessageBox::Abort;
}

void PlotItemJointContour::fill() {
    stopLoading_ = false; // a stop asked for before this generation does not stop it
    const WalkSetUp setUp = walkSetUp(permeableOnly_);
    if (!setUp.lattice) return;
    morvellattice::ILattice* lattice = setUp.lattice;
    const JointSpringWalk::Settings& settings = setUp.settings;
    // The lattice measures the search radius in metres.
    const double radiusMetres = settings.fieldUnits ? radius_ * metresPerFoot : radius_;
    // Applies to the drawn value only. The records keep the stresses unconverted, and mouse-over
    // applies psiPerPascal itself.
    const double stressFactor = settings.fieldUnits ? psiPerPascal : 1.0;
    JointSpringWalk::run(
        setUp.global, settings, [this](int64_t i) { return i % springsPerEventPass != 0 || breathe(); },
        [&](int64_t index, const morvellattice::ISpring& spring, const DVect3& point) {
            JointForceRecord r;
            // Numbers start at 1 because pickedRecord takes a record numbered 0 as none: the first
            // record has index 0 and number 1.
            r.number = uint32_t(records_.size()) + 1;
            r.springIndex = index;
            r.springId = spring.id();
            double value = 0.0;
            // Only the pair for the current property is computed, stresses here or forces below,
            // so a record's other pair is not filled in.
            if (property_ == 2 || property_ == 3) {
                lattice->jointStressNear(&spring, radiusMetres, r.normalStress, r.shearStress);
                value = (property_ == 2 ? r.normalStress : r.shearStress.mag()) * stressFactor;
            } else {
                // The positions serve only as a fallback direction when the stored normal has no
                // length. That direction is divided by its own length, so feet or metres give the
                // same split.
                const DVect3 p1 = lattice->nodePosition(spring.end1(), settings.fieldUnits);
                const DVect3 p2 = lattice->nodePosition(spring.end2(), settings.fieldUnits);
                const JointSpringWalk::ForceParts parts = JointSpringWalk::splitForce(
                    spring.normalForce(settings.fieldUnits), spring.normalDirection(), p1, p2);
                r.normalForce = parts.normal;
                r.shearForce = parts.shear;
                // Property 0 draws the signed normal part; any other value that reaches this
                // branch, such as 1, draws the shear magnitude, which is never negative.
                value = property_ == 0 ? parts.normal : parts.shear.mag();
            }
            // Point and record are added as a pair, so entry n of one belongs to entry n of the
            // other.
            pointDisplay_.addPoint(point, value);
            records_.push_back(r);
            return true;
        });
}

QStringList PlotItemJointContour::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const JointForceRecord* picked = pickedSpringRecord(target, point, records_, lines);
    // No record under the point leaves the base's lines alone. The spring line was already added
    // by the call above, if the spring is still there.
    if (!picked) return lines;
    const JointForceRecord& r = *picked;
    const morvellattice::ModelData* model = modelData();
    if (!model) return lines;
    const bool stress = property_ == 2 || property_ == 3;
    if (model->useFieldUnits) {
        // Stresses are converted here, while forces are not: fill asked for those in the display
        // unit system already.
        if (stress)
            lines << QStringLiteral("Normal Stress %1 (psi) Shear stress mag. %2 (psi)")
                         .arg(r.normalStress * psiPerPascal, 0, 'g', -1)
                         .arg(r.shearStress.mag() * psiPerPascal, 0, 'g', -1);
        else
            lines << QStringLiteral("Normal Force %1 (lbf) Shear force %2 (lbf)")
                         .arg(r.normalForce, 0, 'g', -1)
                         .arg(r.shearForce.mag(), 0, 'g', -1);
    } else {
        if (stress)
            lines << QStringLiteral("Normal Stress %1 (Pa) Shear Stress mag. %2 (Pa)")
                         .arg(r.normalStress, 0, 'g', -1)
                         .arg(r.shearStress.mag(), 0, 'g', -1);
        else
            lines << QStringLiteral("Normal Force %1 (N) Shear Force %2 (N)")
                         .arg(r.normalForce, 0, 'g', -1)
                         .arg(r.shearForce.mag(), 0, 'g', -1);
    }
    return lines;
}

bool PlotItemJointContour::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    // The record count stands in for the point count; with a null out the call only tells whether
    // point n exists.
    if (n >= records_.size()) return false;
    if (out) *out = pointDisplay_.getVertex(int(n));
    return true;
}
