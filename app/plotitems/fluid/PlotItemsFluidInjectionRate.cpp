/*
 * Places a marker at each open fluid joint, with the injection rate as its value and the mean pipe
 * length setting its size. generate() clears the markers and hands over to generateRecords();
 * walk() reads the joints in the current units and adds a marker and a pick record together. The
 * same-size choice is held both here and in markers_, and setUsesSameSize() changes the two
 * together before asking for a new generation.
 */
#include "plotitems/fluid/PlotItemsFluidInjectionRate.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "fluid/IFJoint.h"
#include "model/UnitFactors.h"

#include <cmath>

namespace {
const char* const blockName = "PlotItemsFluidInjectionRate";
}

PlotItemsFluidInjectionRate::PlotItemsFluidInjectionRate(QObject* parent)
    : FluidRecordItem(parent, {"Fluid Injection Rate", "fluidinjectionrate", "Fluid/Injection Rate"}) {
    insertEntityPrivate(nullptr, &markers_);
    insertEntityPrivate(nullptr, &map_);
    markers_.setSkipOperation(SkipSave | SkipRestore, true);
    setUpValueMarkers(markers_);
    // Brings the markers in line with the member's default at the start; setUsesSameSize() returns
    // early on an equal value and would not correct a difference.
    markers_.usesSameSize = usesSameSize_;
    regenerateOn(map_);
}

PlotItemsFluidInjectionRate::~PlotItemsFluidInjectionRate() = default;

void PlotItemsFluidInjectionRate::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    // Goes through the setter so that markers_, the connected control and the drawing all follow
    // the copied value.
    if (const auto* o = qobject_cast<const PlotItemsFluidInjectionRate*>(other)) setUsesSameSize(o->usesSameSize_);
}

void PlotItemsFluidInjectionRate::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    FluidItemText::addUnitsLine(painter, legend, QStringLiteral("Injection Rate(m3/s)"),
                                QStringLiteral("Injection Rate(Bbl/min)"));
}

morvel3d::AWList PlotItemsFluidInjectionRate::addControls(QWidget* parent) {
    auto* same =
        FluidItemControls::boolRow(parent, tr("Uses same size"), usesSameSize_, this, SLOT(setUsesSameSize(bool)),
                                   SIGNAL(usesSameSizeChanged(bool)), tr("Uses the same marker size to plot markers"));
    return morvel3d::AWList{same} + PlotItem::addControls(parent);
}

void PlotItemsFluidInjectionRate::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    markers_.save(stream);
    stream << usesSameSize_;
}

void PlotItemsFluidInjectionRate::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    // Read into a local and applied only after the block is closed, so the setter's signal and
    // regeneration come once reading is done.
    bool same = usesSameSize_;
    markers_.restore(stream);
    stream >> same;
    block.end();
    setUsesSameSize(same);
}

morvel3d::PlotItem* PlotItemsFluidInjectionRate::getClone(QObject* parent) const {
    return new PlotItemsFluidInjectionRate(parent);
}

void PlotItemsFluidInjectionRate::setUsesSameSize(bool on) {
    if (on == usesSameSize_) return;
    usesSameSize_ = on;
    markers_.usesSameSize = on;
    emit usesSameSizeChanged(on);
    regenerateRequired(true);
}

void PlotItemsFluidInjectionRate::generate(morvel3d::RenderTarget* target) {
    markers_.clear();
    generateRecords(target);
}

void PlotItemsFluidInjectionRate::walk() {
    FluidItemModel m;
    // Without an open model or fluid joints nothing is added, and the item stays empty as
    // generate() left it.
    if (!m.open() || !m.fluidJoints()) return;
    // The mean pipe length is in metres; the marker meets positions in ft.
    const double sizeUnit = m.units ? morvellattice::units::feetPerMetre : 1.0;
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        if (!joint.isOpen()) return;
        const double rate = joint.getInjectionRate(m.units);
        if (std::isnan(rate)) return; // no colour for it
        // A mean length of 3 m gives a size of 2 in metres, or about 6.56 in ft. It is passed even
        // when all markers share one size.
        const double size = joint.getAverageLength() / 1.5 * sizeUnit;
        markers_.addMarker(map_.transform(joint.getPosition(m.units)), 0, rate, size);
        // The record keeps the rate as a float for the pick text, while the marker gets the full
        // double. Joints skipped above use up no number, so numbers run 1, 2, 3 without gaps.
        records_.push_back({records_.size() + 1, joint.getSeq(), float(rate)});
    });
}

QStringList PlotItemsFluidInjectionRate::pickLines(qint64 number) const {
    const JointReadingRecord* r = record(number);
    // An unknown number, or a record numbered 0, yields no pick text at all.
    if (!r || r->number == 0) return {};
    return {QStringLiteral("Id = %1, Injection Rate %2")
                .arg(FluidItemText::shownId(r->jointId), FluidItemText::exp3(r->value))};
}

bool PlotItemsFluidInjectionRate::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index,
                                                     DVect3* out) {
    // The marker's own vertex is the answer, so the target and the screen point are not needed.
    return vertexAt(markers_, index, out);
}
