/*
 * Draws predicted microseismic events as spheres and answers mouse queries about them. Every
 * change of a setting, and every plot update of the kernel, asks for regeneration; generation then
 * empties the display and the pick records, scales the spheres and adds one sphere and one record
 * per event inside the magnitude window. Mouse picking depends on the two staying in step, sphere
 * n being record n. Saving and restoring go through a versioned block, and a refused block leaves
 * the settings unchanged.
 */
#include "plotitems/cracks/PlotItemsAcousticEmission.h"

#include "plotitems/cracks/EventSpheres.h"

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/Kernel.h"
#include "events/AESlipJoint.h" // the lattice lists its events by class; read as IAE
#include "events/AETensionEvent.h"
#include "events/IAE.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::Kernel;

namespace {

// Written into the saved block and expected again on restore, so changing it would break the
// reading of existing plot files.
const char* const blockName = "PlotItemsAcousticEmission";
// The position in each of these lists is the number that the setters receive and the plot file
// stores, so reordering the entries would change the meaning of saved settings.
const char* const colorNames = "magnitude,start time";
const char* const typeNames = "all,joint slip,broken spring";
constexpr double largest = std::numeric_limits<double>::max();

// A NaN counts as a change, even against another NaN.
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }

// Item 1 of "all,joint slip,broken spring" is "joint slip"; an index outside the list gives an
// empty string.
QString listItem(const char* list, int i) {
    const QStringList parts = QString::fromLatin1(list).split(QLatin1Char(','));
    return i >= 0 && i < parts.size() ? parts[i] : QString();
}

} // namespace

PlotItemsAcousticEmission::PlotItemsAcousticEmission(QObject* parent)
    : PlotItem(parent, 0), spheres_(nullptr, nullptr, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &spheres_);
    spheres_.setColorByContour(true);
    spheres_.setPointDrawMode(2);
    auto regenerate = [this] { regenerateRequired(true); };
    connect(&spheres_, &Entity::renderRequired, this, regenerate);
    connect(&spheres_, &Entity::changed, this, regenerate);
    if (AttContour* contour = spheres_.getAttContour()) connect(contour, &Entity::changed, this, regenerate);
    connect(&scale_, &Entity::changed, this, regenerate);
    // The kernel is looked up once, here: an item constructed before the kernel exists is not
    // connected to its plot updates.
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
    scale_.setBool(true);
}

PlotItemsAcousticEmission::~PlotItemsAcousticEmission() = default;

// The return on an equal value stops the loop between the list control and this item, which are
// connected in both directions.
void PlotItemsAcousticEmission::setColorBy(int colorBy) {
    if (colorBy == colorBy_) return;
    colorBy_ = colorBy;
    emit colorByChanged(colorBy);
    regenerateRequired(true);
}

void PlotItemsAcousticEmission::setEmissionType(int type) {
    if (type == emissionType_) return;
    emissionType_ = type;
    emit emissionTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemsAcousticEmission::setMinRange(const double& magnitude) {
    if (!differs(magnitude, minRange_)) return;
    minRange_ = magnitude;
    emit minRangeChanged(magnitude);
    regenerateRequired(true);
}

void PlotItemsAcousticEmission::setMaxRange(const double& magnitude) {
    if (!differs(magnitude, maxRange_)) return;
    maxRange_ = magnitude;
    emit maxRangeChanged(magnitude);
    regenerateRequired(true);
}

// An item of another class passes on only what the base copies. The pick records are not copied,
// as they belong to the spheres of the item that drew them.
void PlotItemsAcousticEmission::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemsAcousticEmission*>(other);
    if (!o) return;
    scale_.copy(&o->scale_);
    colorBy_ = o->colorBy_;
    emissionType_ = o->emissionType_;
    minRange_ = o->minRange_;
    maxRange_ = o->maxRange_;
}

void PlotItemsAcousticEmission::reset(RenderTarget* target) {
    PlotItem::reset(target);
    scale_.reset(target);
    colorBy_ = Magnitude;
    emissionType_ = All;
}

void PlotItemsAcousticEmission::initialize(RenderTarget* target) {
    PlotItem::initialize(target);
    scale_.initialize(target);
}

void PlotItemsAcousticEmission::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    legend->add(painter, QStringLiteral("Color by: ") + listItem(colorNames, colorBy_), 4, true);
    legend->add(painter, QStringLiteral("Emission Type: ") + listItem(typeNames, emissionType_), 4, true);
}

AWList PlotItemsAcousticEmission::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* color = AttributeWidget::addRow(QStringLiteral("ColorBy"), parent);
    color->addListTool(QString::fromLatin1(colorNames).split(QLatin1Char(',')), colorBy_);
    color->addStretchTool(1);
    color->listConnect(this, SLOT(setColorBy(int)), SIGNAL(colorByChanged(int)));
    list.append(color);
    AttributeWidget* lower = AttributeWidget::addRow(QStringLiteral("Min. value"), parent);
    lower->addDoubleTool(minRange_, -largest, largest);
    lower->addStretchTool(1);
    lower->doubleConnect(this, SLOT(setMinRange(const double&)), SIGNAL(minRangeChanged(const double&)));
    list.append(lower);
    AttributeWidget* upper = AttributeWidget::addRow(QStringLiteral("Max. value"), parent);
    upper->addDoubleTool(maxRange_, -largest, largest);
    upper->addStretchTool(1);
    upper->doubleConnect(this, SLOT(setMaxRange(const double&)), SIGNAL(maxRangeChanged(const double&)));
    list.append(upper);
    AttributeWidget* type = AttributeWidget::addRow(QStringLiteral("Emission Type"), parent);
    type->addListTool(QString::fromLatin1(typeNames).split(QLatin1Char(',')), emissionType_);
    type->addStretchTool(1);
    type->listConnect(this, SLOT(setEmissionType(int)), SIGNAL(emissionTypeChanged(int)));
    list.append(type);
    list.append(scale_.addControls(parent));
    list.append(PlotItem::addControls(parent));
    return list;
}

AWList PlotItemsAcousticEmission::addCaptionControls(QWidget* parent) {
    AWList list = PlotItem::addCaptionControls(parent);
    list.append(scale_.addCaptionControls(parent));
    return list;
}

// The base writes its data ahead of this item's block, and restore has to read everything back in
// the same order. Version 2 of the block carries the two limits.
void PlotItemsAcousticEmission::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 2, QLatin1String(blockName));
    scale_.save(stream);
    stream << qint32(colorBy_) << qint32(emissionType_) << minRange_ << maxRange_;
}

void PlotItemsAcousticEmission::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 2, QLatin1String(blockName));
        scale_.restore(stream);
        qint32 colorBy = 0, type = 0;
        // Starting from the current limits means that a version 1 block, which has none, leaves
        // them as they are.
        double lower = minRange_, upper = maxRange_;
        stream >> colorBy >> type;
        if (block.version() >= 2) stream >> lower >> upper;
        // The stream is checked before the choices are, so a truncated block is reported as
        // damaged and its zeros are not taken for valid choices.
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        if (colorBy < Magnitude || colorBy > StartTime)
            throw Exception(QStringLiteral("%1: colour choice %2 is not one of the list").arg(blockName).arg(colorBy));
        if (type < All || type > BrokenSpring)
            throw Exception(QStringLiteral("%1: emission type %2 is not one of the list").arg(blockName).arg(type));
        // Nothing of this class's choices and limits is applied until all checks have passed. The
        // setters are used so that connected controls follow the restored values.
        setColorBy(colorBy);
        setEmissionType(type);
        // A NaN limit would fail every comparison in draw and hide all events, so it is replaced
        // by a wide bound.
        setMinRange(blockrestore::limitOrUnset(lower, -30000.0));
        setMaxRange(blockrestore::limitOrUnset(upper, 30000.0));
    });
}

// Spheres and records have to be emptied together, or a picked sphere would show the values of an
// older event.
void PlotItemsAcousticEmission::clear() {
    PlotItem::clear();
    records_.clear();
}

// The records are emptied before the base runs and again if filling throws; the exception then
// travels on to the caller.
void PlotItemsAcousticEmission::generate(RenderTarget* target) {
    clear();
    PlotItem::generate(target);
    // a failure leaves no pick records behind (the base empties the displays and reports it)
    try {
        fill(target);
    } catch (...) {
        clear();
        throw;
    }
}

// Finds the largest absolute magnitude among the chosen event types, cut to the limits. Magnitudes
// from -6 to -2 inside a wide window give 6; with a lower limit of -4 they give 4.
double PlotItemsAcousticEmission::largestMagnitude() const {
    Kernel* kernel = Kernel::me_;
    auto* global = kernel ? const_cast<morvellattice::IGlobal*>(kernel->getGlobal()) : nullptr;
    const morvellattice::ILattice* lattice = global ? global->getLattice() : nullptr;
    if (!lattice) return 0.0;
    double low = largest, high = -largest;
    if (emissionType_ == All || emissionType_ == JointSlip) {
        const int count = lattice->slipEventCount();
        for (int i = 0; i < count; ++i) {
            // Asked again for each event, because access can be withdrawn during the loop; the
            // partial result is then dropped.
            if (!kernel->allowGuiAcess()) return 0.0;
            const double m = static_cast<const morvellattice::IAE*>(lattice->slipEvent(i))->magnitude();
            low = std::min(low, m);
            high = std::max(high, m);
        }
    }
    if (emissionType_ == All || emissionType_ == BrokenSpring) {
        const int count = lattice->tensionEventCount();
        for (int i = 0; i < count; ++i) {
            const double m = static_cast<const morvellattice::IAE*>(lattice->tensionEvent(i))->magnitude();
            low = std::min(low, m);
            high = std::max(high, m);
        }
    }
    const double lo = std::max(minRange_, low), hi = std::min(maxRange_, high);
    return std::max(std::abs(lo), std::abs(hi));
}

// Returns without drawing when the kernel, the lattice or the model data is missing or the model
// is not ready, which leaves an empty plot and no error.
void PlotItemsAcousticEmission::fill(RenderTarget* target) {
    Kernel* kernel = Kernel::me_;
    auto* global = kernel ? const_cast<morvellattice::IGlobal*>(kernel->getGlobal()) : nullptr;
    if (!global || !global->isModelReady()) return;
    const morvellattice::ILattice* lattice = global->getLattice();
    const morvellattice::ModelData* model = kernel->modelData();
    if (!lattice || !model) return;
    // Kept in a member because draw needs the same unit for the event positions.
    fieldUnits_ = model->useFieldUnits;
    const double unit = fieldUnits_ ? morvellattice::units::feetPerMetre : 1.0;
    // The extent is converted to feet for a field-unit model, to match the positions of the
    // spheres.
    const DCube box(global->extentMin() * unit, global->extentMax() * unit);
    // The scale must be set before the first draw call, which multiplies each radius by it.
    eventspheres::autoScale(scale_, largestMagnitude(), eventspheres::viewSize(target, box));
    if (emissionType_ == All || emissionType_ == JointSlip) {
        const int count = lattice->slipEventCount();
        for (int i = 0; i < count; ++i) {
            // Readiness is checked before each event is touched; if it is lost, the spheres drawn
            // so far stay, together with their records.
            if (!global->isModelReady()) return;
            draw(*static_cast<const morvellattice::IAE*>(lattice->slipEvent(i)));
        }
    }
    if (emissionType_ == All || emissionType_ == BrokenSpring) {
        const int count = lattice->tensionEventCount();
        for (int i = 0; i < count; ++i) {
            if (!global->isModelReady()) return;
            draw(*static_cast<const morvellattice::IAE*>(lattice->tensionEvent(i)));
        }
    }
}

// Both limits are inclusive, so an event exactly on a limit is drawn.
void PlotItemsAcousticEmission::draw(const morvellattice::IAE& event) {
    const double m = event.magnitude(), t = event.time();
    // a NaN magnitude is outside every window
    if (!(m >= minRange_ && m <= maxRange_)) return;
    // The offset of 10 gives small negative magnitudes a positive radius: magnitude -3 at scale
    // 0.5 gives 3.5.
    const double radius = (m + 10.0) * scale_.getScale();
    // The choice affects the colour only; window and radius use the magnitude in both cases.
    const double value = colorBy_ == StartTime ? t : m;
    // a record only for a sphere the display kept, so that sphere n is record n
    if (spheres_.addSphere(event.getPosition(fieldUnits_), radius, 0, value, 0) < 0) return;
    PredictedEventRecord r;
    // The size is taken before the record is added, so the first one gets ordinal 1.
    r.ordinal = int32_t(records_.size()) + 1;
    r.magnitude = float(m);
    r.time = float(t);
    records_.push_back(r);
}

QStringList PlotItemsAcousticEmission::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    // A negative number means no sphere was hit, and the size check guards the access to the
    // records. In both cases the base's lines are returned alone.
    if (n < 0 || size_t(n) >= records_.size() || records_[size_t(n)].ordinal == 0) return lines;
    const PredictedEventRecord& r = records_[size_t(n)];
    lines << QStringLiteral("Magnitude = %1, Start time = %2")
                 .arg(double(r.magnitude), 0, 'e', 3, QLatin1Char(' '))
                 .arg(double(r.time), 0, 'e', 3, QLatin1Char(' '));
    return lines;
}

bool PlotItemsAcousticEmission::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (out && int(n) < spheres_.getVertexCount()) *out = spheres_.getVertex(int(n));
    return true;
}
