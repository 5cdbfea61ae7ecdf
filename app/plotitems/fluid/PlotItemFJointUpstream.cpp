/*
 * Draws a vector from open fluid joints toward their upstream joint and records the two joint ids
 * for picking. walk() adds a vector and a record together, so the index passed to
 * getSurfacePosition() fits both. useScale_ decides whether the vector's length, and with it the
 * colour, carries the joint's pressure. Changing it through setUseScale() signals the control row
 * and asks for regeneration, since the vectors are computed in walk().
 */
#include "plotitems/fluid/PlotItemFJointUpstream.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"

namespace {
const char* const blockName = "PlotItemFJointUpstream";
}

PlotItemFJointUpstream::PlotItemFJointUpstream(QObject* parent)
    : FluidRecordItem(parent, {"Fluid joint upstream", "fjupstream", "Monitor/Fluid Joint Upstream"}) {
    insertEntityPrivate(nullptr, &vectors_);
    // The vectors go in the item's own block.
    vectors_.setSkipOperation(SkipSave | SkipRestore, true);
    vectors_.setColorByMagnitude(true);
    vectors_.setArrowHead(false);
    vectors_.setArrowQuality(8);
    morvel3d::AttList* list = vectors_.getAttList();
    list->setListName(QStringLiteral("Fluid Joint Upstream"));
    list->getHeading()->setText(QStringLiteral("Fluid Joint Upstream"));
    list->addLabel(QStringLiteral("Fluid Joint Upstream"), QColor(), true);
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    regenerateOn(vectors_);
}

PlotItemFJointUpstream::~PlotItemFJointUpstream() = default;

void PlotItemFJointUpstream::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    // The cast gives null for an item of another type, and then only the base part is copied.
    // Going through the setter keeps the control and the drawing in step with the new value.
    if (const auto* o = qobject_cast<const PlotItemFJointUpstream*>(other)) setUseScale(o->useScale_);
}

void PlotItemFJointUpstream::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    FluidItemText::addLine(painter, legend, QStringLiteral("Upstream nodes (%L2)").arg(quint64(records_.size())));
    FluidItemText::addUnitsLine(painter, legend, QStringLiteral("Pressure (Pa)"), QStringLiteral("Pressure (psi)"));
}

morvel3d::AWList PlotItemFJointUpstream::addControls(QWidget* parent) {
    auto* scale =
        FluidItemControls::boolRow(parent, tr("Use scale"), useScale_, this, SLOT(setUseScale(bool)),
                                   SIGNAL(useScaleChanged(bool)), tr("Checked if vecors are displayed in scale"));
    return morvel3d::AWList{scale} + PlotItem::addControls(parent);
}

void PlotItemFJointUpstream::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 1, QLatin1String(blockName));
    // Written by hand because the constructor makes vectors_ skip the ordinary save and restore.
    // restoreFields() must read in this same order, vectors before the flag.
    vectors_.save(stream);
    stream << useScale_;
}

void PlotItemFJointUpstream::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 1, QLatin1String(blockName));
    // Starts from the current value, so a block without the flag leaves it as it is. The setter
    // runs only after the block has been closed.
    bool scale = useScale_;
    vectors_.restore(stream);
    if (block.version() >= 1) stream >> scale;
    block.end();
    setUseScale(scale);
}

morvel3d::PlotItem* PlotItemFJointUpstream::getClone(QObject* parent) const {
    return new PlotItemFJointUpstream(parent);
}

void PlotItemFJointUpstream::setUseScale(bool on) {
    // Besides saving a needless walk, this stops the signal from echoing between the control row
    // and the item.
    if (on == useScale_) return;
    useScale_ = on;
    emit useScaleChanged(on);
    regenerateRequired(true);
}

void PlotItemFJointUpstream::generate(morvel3d::RenderTarget* target) {
    vectors_.clear();
    generateRecords(target);
}

void PlotItemFJointUpstream::walk() {
    // With entry 0 of the attribute list switched off, the model isn't even opened and no records
    // are made.
    if (!vectors_.getAttList()->getBool(0)) return;
    FluidItemModel m;
    if (!m.open()) return;
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        // Only the joint at the tail has to be open; the upstream joint's state is not tested.
        if (!joint.isOpen()) return;
        const morvellattice::IFJoint* upstream = joint.getUpstreamFJoint();
        if (!upstream) return;
        // d = (Q - P) / |Q - P|, times the joint's pressure with useScale.
        DVect3 d = upstream->getPosition(m.units) - joint.getPosition(m.units);
        const double length = d.mag();
        // For an offset of (3, 4, 0) the length is 5 and d becomes (0.6, 0.8, 0). Coinciding
        // joints have length 0, and dividing then would turn d into NaN.
        if (length > 0.0) d /= length;
        // Since d has unit length here, a pressure of 10 gives a vector of magnitude 10, and
        // colouring by magnitude shows the pressure. A negative pressure would turn the vector
        // round.
        if (useScale_) d *= joint.getPressure(m.units);
        vectors_.addVector(joint.getPosition(m.units), d, 0, false);
        records_.push_back({joint.getSeq(), upstream->getSeq()});
    });
}

QStringList PlotItemFJointUpstream::pickLines(qint64 number) const {
    const UpstreamRecord* r = record(number);
    if (!r) return {};
    return {
        QStringLiteral("FJ %1 to %2").arg(FluidItemText::shownId(r->jointId), FluidItemText::shownId(r->upstreamId))};
}

bool PlotItemFJointUpstream::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    if (index >= records_.size()) return false;
    if (out) *out = vectors_.getPosition(int(index));
    return true;
}
