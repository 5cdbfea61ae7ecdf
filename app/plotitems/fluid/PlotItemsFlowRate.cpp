/*
 * Turns the flow through each open pipe into an arrow and keeps the arrow's vector as a pick
 * record. generate() clears the arrows and hands over to generateRecords(); walk() computes the
 * chosen rate, scales the joint-to-joint direction by it and drops short arrows. Arrows and
 * records are added in pairs, and both picking methods depend on that pairing. The chosen property
 * selects the formula, the caption and the pick text, so changing it asks for a new generation.
 */
#include "plotitems/fluid/PlotItemsFlowRate.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "fluid/IPipe.h"

#include "gorsk/Exception.h"

#include <cmath>

namespace {
const char* const blockName = "PlotItemsFlowRate";
// The position in this list is the property value: it must keep the order of the Property enum,
// and its size is the upper limit restoreFields() accepts.
const QStringList& propertyNames() {
    static const QStringList names = QStringLiteral("Flow Rate,Shear Rate").split(QLatin1Char(','));
    return names;
}
} // namespace

PlotItemsFlowRate::PlotItemsFlowRate(QObject* parent)
    : FluidRecordItem(parent, {"Flow Rate", "flowRate", "Fluid/Flow Rate"}) {
    insertEntityPrivate(nullptr, &vectors_);
    insertEntityPrivate(nullptr, &map_);
    vectors_.setSkipOperation(SkipSave | SkipRestore, true);
    vectors_.setColorByMagnitude(true);
    vectors_.setArrowHead(true);
    vectors_.setArrowQuality(8);
    vectors_.setArrowSizeX(75);
    vectors_.setArrowSizeY(75);
    vectors_.setArrowBodySize(100);
    morvel3d::AttList* list = vectors_.getAttList();
    list->setListName(QStringLiteral("Flow Rate"));
    list->getHeading()->setText(QStringLiteral("Flow Rate"));
    // This is label 0, the one walk() tests before doing any work and gives to each arrow.
    list->addLabel(QStringLiteral("Flow Rate"), QColor(), true);
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    regenerateOn(vectors_);
    regenerateOn(map_);
}

PlotItemsFlowRate::~PlotItemsFlowRate() = default;

void PlotItemsFlowRate::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    // The cast gives null for an item of another class; then only the base part is copied.
    if (const auto* o = qobject_cast<const PlotItemsFlowRate*>(other)) property_ = o->property_;
}

void PlotItemsFlowRate::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (property_ != FlowRate)
        FluidItemText::addLine(painter, legend, QStringLiteral("Injection Rate (1/s)"));
    else
        FluidItemText::addUnitsLine(painter, legend, QStringLiteral("Injection Rate (m3/s)"),
                                    QStringLiteral("Injection Rate (Bbl/min)"));
}

morvel3d::AWList PlotItemsFlowRate::addControls(QWidget* parent) {
    auto* property = FluidItemControls::listRow(parent, tr("Rate Property"), propertyNames(), property_, this,
                                                SLOT(setProperty(int)), SIGNAL(propertyChanged(int)));
    return morvel3d::AWList{property} + PlotItem::addControls(parent);
}

void PlotItemsFlowRate::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 1, QLatin1String(blockName));
    vectors_.save(stream);
    stream << qint32(property_);
}

void PlotItemsFlowRate::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 1, QLatin1String(blockName));
    // Starts from the current value, so a version 0 block, which has no property field, leaves the
    // setting as it is.
    qint32 property = property_;
    vectors_.restore(stream);
    if (block.version() >= 1) stream >> property;
    block.end();
    // setProperty() takes any int, so the range is checked here: with two names only 0 and 1 pass,
    // while -1 or 2 throws.
    if (property < 0 || property >= propertyNames().size())
        throw Exception(QStringLiteral("%1: property %2 is not one of the list").arg(blockName).arg(property));
    setProperty(property);
}

morvel3d::PlotItem* PlotItemsFlowRate::getClone(QObject* parent) const { return new PlotItemsFlowRate(parent); }

void PlotItemsFlowRate::setProperty(int property) {
    // Setting the same value again neither emits nor regenerates, which also stops a control
    // connected both ways from looping.
    if (property == property_) return;
    property_ = property;
    emit propertyChanged(property);
    regenerateRequired(true);
}

void PlotItemsFlowRate::generate(morvel3d::RenderTarget* target) {
    vectors_.clear();
    generateRecords(target);
}

void PlotItemsFlowRate::walk() {
    if (!vectors_.getAttList()->getBool(0)) return;
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::IFJointContainer* joints = m.fluidJoints();
    if (!joints) return;
    // The cut-off stays in m3/s whatever the unit and the property.
    const double cutoff = joints->maxFlowRate() / 100.0;
    const uint64_t count = joints->getNumberPipes();
    for (uint64_t i = 0; i < count; ++i) {
        const morvellattice::IPipe* pipe = joints->getPipe(i);
        if (!m.ready()) return;
        if (!pipe || !pipe->isOpen()) continue;
        const morvellattice::IFJoint* j1 = pipe->getFJoint1();
        const morvellattice::IFJoint* j2 = pipe->getFJoint2();
        if (!j1 || !j2) continue;
        const DVect3 p1 = j1->getPosition(m.units);
        const DVect3 p2 = j2->getPosition(m.units);
        const DVect3 d = p1 - p2;
        const double length = d.mag();
        // The direction is found by dividing by this length, so coinciding joints have to be left
        // out before that.
        if (length == 0.0) continue;
        double h = 0.0;
        if (property_ == FlowRate) {
            h = pipe->getFlowRate(m.units);
        } else {
            // gamma = 8 Q / (a^2 L), all in SI.
            const double a = pipe->getAperture(false);
            const double L = (j1->getPosition(false) - j2->getPosition(false)).mag();
            // With Q = 0.001 m3/s, a = 0.01 m and L = 2 m this gives 0.008 / 0.0002 = 40 1/s. L is
            // measured again in metres because length above may be in ft.
            h = 8.0 * pipe->getFlowRate(false) / (a * a * L);
        }
        // Scales d to the length |h|: d = (3, 4, 0) has length 5, so h = 10 gives (6, 8, 0). A
        // negative h turns the arrow towards joint 2.
        const DVect3 v = d * (h / length);
        // Strictly longer than the cut-off; a NaN length is not drawn.
        if (!(v.mag() > cutoff)) continue;
        // Only the mid-point goes through the map, not the vector. An arrow that addVector() turns
        // down gets no record, which keeps the record numbers in step with the arrows.
        if (!vectors_.addVector(map_.transform((p1 + p2) * 0.5), v, 0, false)) continue;
        records_.push_back({records_.size() + 1, {float(v.x()), float(v.y()), float(v.z())}});
    }
}

QStringList PlotItemsFlowRate::pickLines(qint64 number) const {
    const FlowArrowRecord* r = record(number);
    if (!r || r->number == 0) return {};
    const float* v = r->vector;
    // The rate is recovered as the arrow's length, so (6, 8, 0) reads 10 and the sign of a
    // negative rate is not shown.
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const QString word = property_ != FlowRate ? QStringLiteral("Shear Rate") : QStringLiteral("Flow Rate");
    return {QStringLiteral("%1 %2").arg(word, FluidItemText::exp3(length))};
}

bool PlotItemsFlowRate::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    // There is one record per arrow, so the record count also bounds the arrow index. The index
    // counts from 0 while record numbers count from 1.
    if (index >= records_.size()) return false;
    if (out) *out = vectors_.getPosition(int(index));
    return true;
}
