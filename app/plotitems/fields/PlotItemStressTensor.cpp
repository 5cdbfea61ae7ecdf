/*
 * Draws the principal stresses of the lattice's zones as arrows and answers mouse queries about
 * them. A generation empties the display and the records, brings the reference stress up to date,
 * and then fill splits the zone tensors into principal parts and adds an arrow for each part that
 * passes the component flags and the length bounds. The display and records_ grow in step, so one
 * index serves both, and the hover and position queries rely on that. Setters, the map, the
 * reference and the kernel's plot signal draw nothing themselves; they ask for a regeneration.
 */
#include "PlotItemStressTensor.h"

#include "StressItemParts.h"
#include "ZoneFieldRead.h"
#include "ZoneStress.h"
#include "plotitems/attributes/BlockRestore.h"

#include "plotitems/attributes/OverrideRefMinStress.h"

#include "cassel/AttributeWidget.h"
#include "cassel/CutPlaneInformation.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include <QDataStream>

#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::Kernel;
using morvellattice::OverrideRefMinStress;

namespace {

// A value change for the setters: a NaN always counts as different.
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }

// The range controls run from -largest to largest, because numeric_limits::min is the smallest
// positive normal double and not the most negative value.
constexpr double largest = std::numeric_limits<double>::max();

} // namespace

// The display and the map are members built without a Qt parent, whereas the reference is a heap
// object that the destructor has to delete. Each connection names this item as its context, so Qt
// drops it when the item is destroyed.
PlotItemStressTensor::PlotItemStressTensor(QObject* parent)
    : PlotItem(parent, 0), vectorDisplay_(nullptr), map_(nullptr), refMinStress_(stressitem::makeReference()) {
    vectorDisplay_.setUsesColorByMagnitude(true);
    vectorDisplay_.setColorByMagnitude(true);
    vectorDisplay_.setArrowHead(false);
    // the map is saved in this item's own block
    map_.setSkipOperation(Entity::SkipSave | Entity::SkipRestore, true);
    insertEntityPrivate(nullptr, &vectorDisplay_);
    insertEntityPrivate(nullptr, &map_);
    connect(&vectorDisplay_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    // Made only when a kernel exists at construction. The signal's int is ignored, since a
    // regeneration walks the zones again anyway.
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
    connect(&map_, &AttMap::mapChanged, this, [this](int) { regenerateRequired(true); });
    connect(refMinStress_, &OverrideRefMinStress::regenerateRequired, this, [this] { regenerateRequired(true); });
}

PlotItemStressTensor::~PlotItemStressTensor() { delete refMinStress_; }

void PlotItemStressTensor::setDeltaCurrentStored(bool on) {
    if (on == deltaCurrentStored_) return;
    deltaCurrentStored_ = on;
    emit deltaCurrentStoredChanged(on);
    regenerateRequired(true);
}

// A NaN is stored like any other value and then fails the length test in fill for every arrow.
// Setting NaN twice signals and regenerates twice, because differs counts it as a change.
void PlotItemStressTensor::setMaxVal(const double& value) {
    if (!differs(value, maximum_)) return;
    maximum_ = value;
    emit maxValChanged(value);
    regenerateRequired(true);
}

void PlotItemStressTensor::setMinVal(const double& value) {
    if (!differs(value, minimum_)) return;
    minimum_ = value;
    emit minValChanged(value);
    regenerateRequired(true);
}

// Precondition: k is 0 to 2, for Sigma1 to Sigma3. The result tells the calling slot whether to
// emit its own signal. An unchanged flag neither regenerates nor signals, which stops a slot and a
// control bound to each other from going round in circles.
bool PlotItemStressTensor::changeSigma(int k, bool on) {
    if (sigma_[k] == on) return false;
    sigma_[k] = on;
    regenerateRequired(true);
    return true;
}

void PlotItemStressTensor::setPlotComponent1(bool on) {
    if (changeSigma(0, on)) emit plotComponentSigma1Changed(on);
}
void PlotItemStressTensor::setPlotComponent2(bool on) {
    if (changeSigma(1, on)) emit plotComponentSigma2Changed(on);
}
void PlotItemStressTensor::setPlotComponent3(bool on) {
    if (changeSigma(2, on)) emit plotComponentSigma3Changed(on);
}

void PlotItemStressTensor::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemStressTensor*>(other);
    if (!o) return;
    setDeltaCurrentStored(o->deltaCurrentStored_);
    refMinStress_->copy(o->refMinStress_);
}

void PlotItemStressTensor::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (stressitem::unitLine(painter, legend)) refMinStress_->renderCaption(painter, legend);
    if (legend && records_.empty()) legend->add(painter, QStringLiteral("No zones to show"), 2, true);
}

AWList PlotItemStressTensor::addControls(QWidget* parent) {
    AWList list = refMinStress_->addControls(parent);
    list.append(stressitem::deltaRow(deltaCurrentStored_, this, parent));

    AttributeWidget* components = AttributeWidget::addRow(QStringLiteral("Components"), parent);
    // setters[k], changes[k] and sigma_[k] belong together by index. SLOT and SIGNAL turn the
    // names into strings that Qt looks up at run time, so renaming a slot or changing its argument
    // type still compiles but breaks the connection.
    const char* setters[3] = {SLOT(setPlotComponent1(bool)), SLOT(setPlotComponent2(bool)),
                              SLOT(setPlotComponent3(bool))};
    const char* changes[3] = {SIGNAL(plotComponentSigma1Changed(bool)), SIGNAL(plotComponentSigma2Changed(bool)),
                              SIGNAL(plotComponentSigma3Changed(bool))};
    for (int k = 0; k < 3; ++k) {
        auto* row = new AttributeWidget(QStringLiteral("Sigma%1").arg(k + 1), components);
        row->addBoolTool(sigma_[k]);
        row->addStretchTool(1);
        row->boolConnect(this, setters[k], changes[k]);
        components->addContentWidget(row);
    }
    list.append(components);

    AttributeWidget* range = AttributeWidget::addRow(QStringLiteral("Range Values"), parent);
    auto* maximum = new AttributeWidget(QStringLiteral("Maximum"), range);
    maximum->addDoubleTool(maximum_, -largest, largest);
    maximum->addStretchTool(1);
    maximum->doubleConnect(this, SLOT(setMaxVal(const double&)), SIGNAL(maxValChanged(const double&)));
    range->addContentWidget(maximum);
    auto* minimum = new AttributeWidget(QStringLiteral("Minimum"), range);
    minimum->addDoubleTool(minimum_, -largest, largest);
    minimum->addStretchTool(1);
    minimum->doubleConnect(this, SLOT(setMinVal(const double&)), SIGNAL(minValChanged(const double&)));
    range->addContentWidget(minimum);
    list.append(range);

    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemStressTensor::save(QDataStream& stream) const {
    PlotItem::save(stream);
    // The order and types written here must match restore. A new value belongs at the end under a
    // higher version number, so that blocks already saved can still be read.
    SaveBlock block(stream, 3, QStringLiteral("PlotItemStressTensor"));
    stream << deltaCurrentStored_;
    map_.save(stream);
    stream << sigma_[0] << sigma_[1] << sigma_[2] << maximum_ << minimum_;
    refMinStress_->save(stream);
}

void PlotItemStressTensor::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 3, QStringLiteral("PlotItemStressTensor"));
        // The locals start from the current values, so whatever an older block lacks stays as it
        // is. A version 1 block, for example, supplies the delta flag, the map and the three Sigma
        // flags, while maximum and minimum keep their present values.
        bool delta = deltaCurrentStored_;
        bool sigma[3] = {sigma_[0], sigma_[1], sigma_[2]};
        double maximum = maximum_, minimum = minimum_;
        stream >> delta;
        if (block.version() >= 1) {
            map_.restore(stream);
            stream >> sigma[0] >> sigma[1] >> sigma[2];
        }
        if (block.version() >= 2) {
            stream >> maximum >> minimum;
            maximum = blockrestore::limitOrUnset(maximum, 1e30);
            minimum = blockrestore::limitOrUnset(minimum, -1e30);
        }
        // a stored value that is not finite leaves the reference as it is
        if (block.version() >= 3) refMinStress_->restore(stream);
        blockrestore::checkStream(stream, QStringLiteral("PlotItemStressTensor"));
        block.end();
        // These members change only here, after checkStream and block.end, so an exception from
        // either leaves them untouched. Going through the setters also sends the change signals
        // that the control rows are connected to.
        setDeltaCurrentStored(delta);
        setPlotComponent1(sigma[0]);
        setPlotComponent2(sigma[1]);
        setPlotComponent3(sigma[2]);
        setMaxVal(maximum);
        setMinVal(minimum);
    });
}

void PlotItemStressTensor::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemStressTensor::generate(RenderTarget* target) {
    clear();
    PlotItem::generate(target);
    // Must come before fill, which reads the reference value once and uses it for all zones.
    stressitem::followModel(*refMinStress_);
    // a failure leaves no pick records behind (the base empties the displays and reports it)
    try {
        fill();
    } catch (...) {
        clear();
        throw;
    }
}

void PlotItemStressTensor::fill() {
    const CutPlaneInformation& cut = getCutPlaneInformation();
    ZoneFieldRead m;
    if (!m.open()) return;
    const double stressScale = m.fieldUnits ? morvellattice::units::psiPerPascal : 1.0;
    const double reference = refMinStress_->getValue();
    const int32_t n = m.zoneCount();
    int64_t tag = 1;
    for (int32_t i = 0; i < n; ++i) {
        // Checked again for every zone. If the model stops being ready, the loop ends and the
        // arrows drawn so far stay, together with their records.
        if (!m.global->isModelReady()) return;
        const morvellattice::IZone* zone = m.grid->zone(i);
        SymTensor stress;
        if (!zone || !ZoneStress::compute(m.lattice, zone, deltaCurrentStored_, &stress)) continue;
        // The centre is converted to display lengths first, so the map works on scaled
        // coordinates.
        const DVect3 position = map_.transform(zone->extent().centre() * m.lengthScale);
        const ZoneStress::Principal p = ZoneStress::principal(stress);
        for (int k = 0; k < 3; ++k) {
            if (!sigma_[k]) continue;
            // The reference is added after the scaling, so it has to be in display units already.
            // In field units a principal stress of -1e6 Pa becomes about -145 psi, and with a
            // reference of 45 psi s is about -100.
            const double s = p.s[k] * stressScale + reference;
            const DVect3 arrow = p.axis[k] * s;
            const double length = arrow.mag();
            // The bounds apply to the length, not to the signed stress: s = -100 is tested as 100.
            // A length is never negative, so the default minimum of -1e30 excludes nothing. The
            // negated form also rejects a NaN, which a plain "too short or too long" test would
            // let through.
            if (!(length >= minimum_ && length <= maximum_)) continue;
            // The tag advances before the display decides, so an arrow it refuses leaves a gap in
            // the tags but none in the record indices.
            ++tag;
            // a record only for an arrow the display kept, so that arrow n is record n
            if (!vectorDisplay_.addVector(cut, position, arrow, int(tag), false)) continue;
            StressArrowRecord r;
            r.tag = tag;
            // Keeps the sign, which the arrow's length loses, so that the hover text can show a
            // negative stress.
            r.value = float(s);
            records_.push_back(r);
        }
    }
}

QStringList PlotItemStressTensor::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    // A negative number, or one beyond the records, adds nothing to the base's lines. The sign is
    // tested first because the cast to size_t would turn -1 into a huge index.
    const int n = getObjectNumber(target, point, 0, false);
    if (n < 0 || size_t(n) >= records_.size() || records_[size_t(n)].tag == 0) return lines;
    lines << QStringLiteral("Stress:  %1").arg(double(records_[size_t(n)].value), 0, 'e', 3);
    return lines;
}

// The bound is taken from the records, which is valid for the display because fill adds a record
// only for a kept arrow. A null out just asks whether arrow n exists.
bool PlotItemStressTensor::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    if (out) *out = vectorDisplay_.getPosition(int(n));
    return true;
}
