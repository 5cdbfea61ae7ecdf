/*
 * Colours the zone grid by a crack quantity per zone volume: crack density, fracture porosity,
 * fluid content or a permeability component. The base class does the drawing and obtains each
 * zone's number from getGridValue(), which asks the zone for its fracture data under the current
 * filters. While permeability is shown, that same call also gathers the volume and bounding box of
 * the zones that reach the threshold. These totals are cleared at the start of a generation and
 * read by the mouse-over, so they describe the latest generation.
 */
#include "plotitems/cracks/PlotItemsMicroCracksContour.h"

#include "plotitems/cracks/InputFormLink.h"

#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/attributes/FractureFilterRows.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IZoneData.h"
#include "zones/IZoneExport.h"

#include "gorsk/SymTensor.h"

#include <QAbstractButton>
#include <QDataStream>

#include <cmath>

using namespace morvel3d;
using morvellattice::Kernel;
namespace units = morvellattice::units;

namespace {

const char* const blockName = "PlotItemsMicroCracksContour";
constexpr double largest = std::numeric_limits<double>::max();

// A NaN counts as different even from another NaN, so setting one always goes through and requests
// a regeneration.
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }

} // namespace

// A new item starts on the permeability tensor's principal magnitude, whereas reset() goes to the
// density.
PlotItemsMicroCracksContour::PlotItemsMicroCracksContour(QObject* parent) : PlotItemGridContour(parent) {
    setContourBy(2);
    setComponent(0);
}

PlotItemsMicroCracksContour::~PlotItemsMicroCracksContour() = default;

// The position of a name in this list is the number getContourBy() returns, so the order must
// match the cases in getGridValue(): 0 density, 1 porosity, 2 permeability, 3 fluid.
QString PlotItemsMicroCracksContour::getVariableNames() const {
    return QStringLiteral("density,fracture porosity,permeability tensor,fluid saturarion");
}

// Keeps the order of the plain names. Only the permeability entry depends on the unit system,
// matching the millidarcy conversion in getGridValue().
QString PlotItemsMicroCracksContour::getVariableNamesWithUnits(bool fieldUnits) const {
    return fieldUnits ? QStringLiteral("density (#of cracks),fracture porosity(Fraction),permeability tensor(mD),fluid "
                                       "saturarion(Fraction)")
                      : QStringLiteral("density (#of cracks),fracture porosity(Fraction),permeability tensor(m2),fluid "
                                       "saturarion(Fraction)");
}

// The order is that of the component cases in getGridValue(): 0 to 3 are the principal values, 4
// to 9 the tensor's six independent entries.
QString PlotItemsMicroCracksContour::getComponentNames() const {
    return QStringLiteral("principal magnitude,principal maximun,principal intermediate,principal minimum,xx,xy,xz,yy,"
                          "yz,zz");
}

void PlotItemsMicroCracksContour::setIncludeNaturalFractures(bool on) {
    if (on == includeNaturalFractures_) return;
    includeNaturalFractures_ = on;
    emit includeNaturalFracturesChanged(on);
    regenerateRequired(true);
}

void PlotItemsMicroCracksContour::setIncludeOpenFractures(bool on) {
    if (on == includeOpenFractures_) return;
    includeOpenFractures_ = on;
    emit includeOpenFracturesChanged(on);
    regenerateRequired(true);
}

void PlotItemsMicroCracksContour::setIncludeOnlySlippingJoints(bool on) {
    if (on == onlySlippingJoints_) return;
    onlySlippingJoints_ = on;
    regenerateRequired(true);
}

void PlotItemsMicroCracksContour::setApertureCap(const double& cap) {
    if (!differs(cap, apertureCap_)) return;
    apertureCap_ = cap;
    regenerateRequired(true);
}

void PlotItemsMicroCracksContour::setPermThreshold(const double& threshold) {
    if (!differs(threshold, permThreshold_)) return;
    permThreshold_ = threshold;
    regenerateRequired(true);
}

// The base part is copied whatever the other entity is; the fracture filters, cap and threshold
// only when it is a contour of this type.
void PlotItemsMicroCracksContour::copy(const Entity* other) {
    PlotItemGridContour::copy(other);
    const auto* o = qobject_cast<const PlotItemsMicroCracksContour*>(other);
    if (!o) return;
    setIncludeNaturalFractures(o->includeNaturalFractures_);
    setIncludeOpenFractures(o->includeOpenFractures_);
    setApertureCap(o->apertureCap_);
    setPermThreshold(o->permThreshold_);
    setIncludeOnlySlippingJoints(o->onlySlippingJoints_);
}

void PlotItemsMicroCracksContour::reset(RenderTarget* target) {
    PlotItemGridContour::reset(target);
    // a reset contour shows the density
    setContourBy(0);
}

AWList PlotItemsMicroCracksContour::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* open =
        fracturefilter::appendRows(list, parent, this, includeNaturalFractures_, includeOpenFractures_);
    AttributeWidget* slipping = AttributeWidget::addRow(QStringLiteral("Only slipping joints"),
                                                        QStringLiteral("Include only slipping joints"), open);
    slipping->addBoolTool(onlySlippingJoints_);
    slipping->addStretchTool(1);
    slipping->boolConnect(this, SLOT(setIncludeOnlySlippingJoints(bool)),
                          SIGNAL(includeOnlySlippingJointsChanged(bool)));
    // The slipping row sits inside the open-fractures row, because the choice is offered only
    // while open fractures are included.
    open->addContentWidget(slipping);
    open->setOpen(true);
    if (auto* box = qobject_cast<QAbstractButton*>(open->toolAt(0))) {
        // The toggled signal reports later changes only, so the starting state is set by hand. It
        // also requires the check box itself to be enabled.
        slipping->setEnabled(box->isEnabled() && includeOpenFractures_);
        connect(box, &QAbstractButton::toggled, slipping, &QWidget::setEnabled);
    }
    // the cap's unit and whether it applies come from the model-input form
    const QAbstractButton* fieldUnits = inputformlink::button("useFieldUnitsChk");
    // The form's check box has precedence over the model's flag, so the label follows what the
    // form shows. With neither available the cap is labelled in metres.
    const bool field = fieldUnits ? fieldUnits->isChecked()
                                  : Kernel::me_ && Kernel::me_->modelData() && Kernel::me_->modelData()->useFieldUnits;
    AttributeWidget* cap = AttributeWidget::addRow(
        field ? QStringLiteral("Aperture cap (in)") : QStringLiteral("Aperture cap (m)"), parent);
    DoubleEdit* edit = cap->addDoubleTool(apertureCap_, 0.0, 999.99);
    edit->setPrecision(6);
    edit->setRange(0.0, 999.99);
    cap->addStretchTool(1);
    cap->doubleConnect(this, SLOT(setApertureCap(const double&)), SIGNAL(apertureCapChanged(const double&)));
    // Without a form the cap row stays enabled. With one, the row follows the form's check box and
    // is disabled if that box cannot be found.
    if (QWidget* form = inputformlink::form()) {
        const QAbstractButton* allow = inputformlink::button("allowApertureChangeCbx");
        cap->setEnabled(allow && allow->isChecked());
        // The signal is looked up by name first because the form is known here only as a QWidget;
        // a string-based connect to a signal it lacks would fail at run time with a warning.
        if (form->metaObject()->indexOfSignal("allowApertureChangeCbxToggled(bool)") >= 0)
            connect(form, SIGNAL(allowApertureChangeCbxToggled(bool)), cap, SLOT(setEnabled(bool)));
    }
    list.append(cap);
    AttributeWidget* threshold = AttributeWidget::addRow(QStringLiteral("Perm. Threshold"),
                                                         QStringLiteral("Perm. Threshold for slipping joints"), parent);
    threshold->addDoubleTool(permThreshold_, -largest, largest);
    threshold->addStretchTool(1);
    threshold->doubleConnect(this, SLOT(setPermThreshold(const double&)), SIGNAL(permThresholdChanged(const double&)));
    list.append(threshold);
    list.append(PlotItemGridContour::addControls(parent));
    return list;
}

void PlotItemsMicroCracksContour::save(QDataStream& stream) const {
    PlotItemGridContour::save(stream);
    SaveBlock block(stream, 5, QLatin1String(blockName));
    // The order is that in which restore() reads, with later versions adding their fields at the
    // end. A new field belongs last, together with a higher version number.
    stream << includeNaturalFractures_ << onlySlippingJoints_ << apertureCap_ << includeOpenFractures_
           << permThreshold_;
}

void PlotItemsMicroCracksContour::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItemGridContour::restore(stream);
        RestoreBlock block(stream, 5, QLatin1String(blockName));
        const quint32 v = block.version();
        bool natural = includeNaturalFractures_, slipping = onlySlippingJoints_, open = includeOpenFractures_;
        double cap = apertureCap_, threshold = permThreshold_;
        // Each version adds to the one before. A version 3 block, for instance, supplies the
        // natural flag, the slipping flag and the cap, while the open flag and the threshold keep
        // their present values; version 1 supplies none of the five.
        if (v >= 2) stream >> natural;
        if (v >= 3) stream >> slipping >> cap;
        if (v >= 4) stream >> open;
        if (v >= 5) stream >> threshold;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        setIncludeNaturalFractures(natural);
        setIncludeOnlySlippingJoints(slipping);
        setApertureCap(blockrestore::limitOrUnset(cap, 999.99));
        setIncludeOpenFractures(open);
        setPermThreshold(blockrestore::limitOrUnset(threshold, 0.0));
    });
}

void PlotItemsMicroCracksContour::resetExceeding() {
    exceedingVolume_ = 0.0;
    // Even slots hold lower bounds and odd slots upper ones, in the order x, y, z. Starting them
    // at opposite extremes lets the first zone that reaches the threshold replace both.
    for (int a = 0; a < 6; ++a)
        bounds_[a] = a % 2 == 0 ? largest : -largest;
}

void PlotItemsMicroCracksContour::generate(RenderTarget* target) {
    // Must come before the base's generation, since getGridValue() adds to these totals; otherwise
    // the volumes of successive generations would pile up.
    resetExceeding();
    PlotItemGridContour::generate(target);
}

// Not a pure query: for permeability it also adds the zone to the exceeding totals, so a second
// call for the same zone within one generation would count its volume twice.
double PlotItemsMicroCracksContour::getGridValue(const morvellattice::ILattice* lattice,
                                                 const morvellattice::IZone* zone) {
    const DCube box = zone->extent();
    const double volume = box.isEmpty() ? 0.0 : box.size().x() * box.size().y() * box.size().z();
    // Every result below is divided by the volume, so an empty or flat zone gives 0 here and never
    // reaches the totals.
    if (volume == 0.0) return 0.0;
    // the zone's fracture data are computed once per generation (the walk drops them first)
    auto* fractures = dynamic_cast<morvellattice::IZoneExport*>(const_cast<morvellattice::IZone*>(zone));
    if (!fractures) return 0.0;
    const bool field = getFieldUnits();
    // the cap is entered in the display aperture unit; the springs take metres
    const double cap = field ? apertureCap_ / units::inchesPerMetre : apertureCap_;
    const morvellattice::IZoneData* data = fractures->fractureData(lattice, field, includeNaturalFractures_, &cap,
                                                                   includeOpenFractures_, onlySlippingJoints_, false);
    if (!data) return 0.0;
    switch (getContourBy()) {
    case 0:
        // Twelve cracks in a zone of volume 4 give 3. The cases that return here bypass the
        // threshold test, which applies to permeability alone.
        return data->crackCount() / volume;
    case 1:
        return data->fractureVolume() / volume;
    case 3:
        return data->fluidVolume() / volume;
    case 2:
        break;
    default:
        return 0.0;
    }
    const SymTensor& k = data->permeabilitySum();
    // principal values come largest first
    const DVect3 p = k.getEigenInfo();
    double value = 0.0;
    switch (getComponent()) {
    case 0:
        // Principal values of 4, 3 and 0 give a magnitude of 5.
        value = std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z());
        break;
    case 1:
        value = p.x();
        break;
    case 2:
        value = p.y();
        break;
    case 3:
        value = p.z();
        break;
    case 4:
        value = k.xx();
        break;
    case 5:
        value = k.xy();
        break;
    case 6:
        value = k.xz();
        break;
    case 7:
        value = k.yy();
        break;
    case 8:
        value = k.yz();
        break;
    case 9:
        value = k.zz();
        break;
    default:
        break;
    }
    // Conversion and division both come before the comparison, so the threshold is measured
    // against the very number that is plotted. A summed value of 5 in a volume of 2 is tested as
    // 2.5.
    if (field) value *= units::millidarcyPerSquareMetre;
    value /= volume;
    // A value equal to the threshold counts as reaching it, while a NaN does not.
    if (value >= permThreshold_) {
        exceedingVolume_ += volume;
        const DVect3 lower = box.lower(), upper = box.upper();
        for (int a = 0; a < 3; ++a) {
            // The box encloses all zones that reach the threshold, gaps included: zones spanning 0
            // to 10 and 20 to 30 in x give 0 and 30, though only their own volumes are summed.
            bounds_[2 * a] = std::min(bounds_[2 * a], lower[a]);
            bounds_[2 * a + 1] = std::max(bounds_[2 * a + 1], upper[a]);
        }
    }
    return value;
}

QStringList PlotItemsMicroCracksContour::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItemGridContour::processMouseOver(target, point);
    const morvellattice::ModelData* model = Kernel::me_ ? Kernel::me_->modelData() : nullptr;
    // The totals are gathered only while permeability is contoured, so for the other quantities
    // the base's lines are returned alone.
    if (!model || getContourBy() != 2) return lines;
    const bool field = model->useFieldUnits;
    // The totals are kept in metric units and converted only for display, so 2 m3 reads as about
    // 70.6 ft3.
    const double volume = field ? exceedingVolume_ * units::cubicFeetPerCubicMetre : exceedingVolume_;
    const double length = field ? units::feetPerMetre : 1.0;
    lines << (field ? QStringLiteral("Volume exceeding threshold premeability = %1 ft3")
                    : QStringLiteral("Volume exceeding threshold premeability = %1 m3"))
                 .arg(volume, 0, 'e', 5);
    lines << (field ? QStringLiteral("Linear dimension of volume in X,Y,Z direction (ft) X,Y,Z = %1, %2, %3")
                    : QStringLiteral("Linear dimension of volume in X,Y,Z direction (m) X,Y,Z = %1, %2, %3"))
                 .arg((bounds_[1] - bounds_[0]) * length, 0, 'g')
                 .arg((bounds_[3] - bounds_[2]) * length, 0, 'g')
                 .arg((bounds_[5] - bounds_[4]) * length, 0, 'g');
    return lines;
}
