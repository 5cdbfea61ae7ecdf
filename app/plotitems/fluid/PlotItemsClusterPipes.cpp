/*
 * Draws the open pipes of perforation clusters as cylinders whose end radii follow the apertures
 * of the two joints. Colour comes either from a single list label or from a value, the mean
 * aperture or the flow rate; colorByMagnitude_ holds that choice and switchColouring() passes it
 * on to the cylinders. generate() clears the cylinders and calls generateRecords(), and walk()
 * adds one cylinder and one record for each pipe kept. Picking relies on the two having the same
 * index.
 */
#include "plotitems/fluid/PlotItemsClusterPipes.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "fluid/IPipe.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <cmath>

namespace {
const char* const blockName = "PlotItemsClusterPipes";
// The position of a name is the property number passed to setProperty(), so the order must match
// the Property values. The list is built on the first call and shared afterwards.
const QStringList& propertyNames() {
    static const QStringList names = QStringLiteral("uniform,aperture,flow rate").split(QLatin1Char(','));
    return names;
}
} // namespace

PlotItemsClusterPipes::PlotItemsClusterPipes(QObject* parent)
    : FluidRecordItem(parent, {"Cluster Pipes", "custpipes", "Cluster/Pipes"}) {
    insertEntityPrivate(nullptr, &cylinders_);
    insertEntityPrivate(nullptr, &map_);
    morvel3d::AttList* list = cylinders_.getAttList();
    list->setListName(QStringLiteral("Pipes"));
    list->getHeading()->setText(QStringLiteral("Pipes"));
    list->addLabel(QStringLiteral("Pipes"), QColor(), true);
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    // Brings the cylinders in line with the initial colorByMagnitude_ before the connections below
    // exist, so this set-up triggers no regeneration through them.
    switchColouring();
    for (auto signal : {&morvel3d::Entity::renderRequired, &morvel3d::Entity::changed})
        connect(&cylinders_, signal, this, [this] { regenerateRequired(true); });
    connect(cylinders_.getAttContour(), &morvel3d::Entity::changed, this, [this] { regenerateRequired(true); });
    connect(list, &morvel3d::Entity::changed, this, [this] { regenerateRequired(true); });
    regenerateOn(map_);
}

PlotItemsClusterPipes::~PlotItemsClusterPipes() = default;

void PlotItemsClusterPipes::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    // An item of another class gives null here, and then only the base part is copied.
    if (const auto* o = qobject_cast<const PlotItemsClusterPipes*>(other)) {
        property_ = o->property_;
        colorByMagnitude_ = o->colorByMagnitude_;
        permeableOnly_ = o->permeableOnly_;
        boundaryOnly_ = o->boundaryOnly_;
    }
}

void PlotItemsClusterPipes::initialize(morvel3d::RenderTarget* target) {
    PlotItem::initialize(target);
    cylinders_.setLineDrawMode(1);
    // Derives the colour mode from the property again, which replaces a flag read by
    // restoreFields(). Uniform uses the list; the other properties use colour by value.
    colorByMagnitude_ = property_ != Uniform;
    switchColouring();
}

void PlotItemsClusterPipes::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // Unit texts need a description to choose between field and metric units; without one the
    // filter notes are left out as well.
    if (!FluidItemModel::hasDescription()) return;
    const bool field = FluidItemModel::fieldUnits();
    if (property_ == FlowRate)
        FluidItemText::addLine(painter, legend,
                               field ? QStringLiteral("Injection Rate (Bbl/min)")
                                     : QStringLiteral("Injection Rate (m3/s)"));
    else if (property_ == Aperture)
        FluidItemText::addLine(painter, legend,
                               field ? QStringLiteral("Aperture (in)") : QStringLiteral("Aperture (m)"));
    // The filter notes tell the reader that the pipes shown are a subset.
    if (permeableOnly_) FluidItemText::addLine(painter, legend, QStringLiteral("Permeable only"));
    if (boundaryOnly_) FluidItemText::addLine(painter, legend, QStringLiteral("Boundary only"));
}

morvel3d::AWList PlotItemsClusterPipes::addControls(QWidget* parent) {
    auto* permeable = FluidItemControls::boolRow(parent, tr("Permeable only"), permeableOnly_, this,
                                                 SLOT(setPermeableOnly(bool)), SIGNAL(permeableOnlyChanged(bool)));
    auto* property = FluidItemControls::listRow(parent, tr("Property"), propertyNames(), property_, this,
                                                SLOT(setProperty(int)), SIGNAL(propertyChanged(int)));
    auto* boundary = FluidItemControls::boolRow(parent, tr("Boundary pipes"), boundaryOnly_, this,
                                                SLOT(setBoundaryOnly(bool)), SIGNAL(boundaryOnlyChanged(bool)));
    return morvel3d::AWList{permeable, property, boundary} + PlotItem::addControls(parent);
}

void PlotItemsClusterPipes::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 2, QLatin1String(blockName));
    // The last two flags were added by later block versions, so this order is fixed and a new
    // field belongs at the end.
    stream << qint32(property_) << colorByMagnitude_ << permeableOnly_ << boundaryOnly_;
}

void PlotItemsClusterPipes::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 2, QLatin1String(blockName));
    qint32 property = 0;
    bool byMagnitude = false;
    bool permeable = permeableOnly_;
    bool boundary = boundaryOnly_;
    stream >> property >> byMagnitude;
    // Version 0 holds the property and the colour flag, version 1 adds the permeable flag and
    // version 2 the boundary flag. A flag the block lacks keeps the item's current value.
    if (block.version() >= 1) stream >> permeable;
    if (block.version() >= 2) stream >> boundary;
    block.end();
    // The list has three names, so 0, 1 and 2 pass and 3 throws. The check comes before the
    // setters, so a refused block leaves these four settings untouched.
    if (property < 0 || property >= propertyNames().size())
        throw Exception(QStringLiteral("%1: property %2 is not one of the list").arg(blockName).arg(property));
    setProperty(property);
    // Must follow setProperty(), which derives the colour flag itself and would overwrite the
    // saved one. The cylinders then need switching again to match it.
    colorByMagnitude_ = byMagnitude;
    switchColouring();
    setPermeableOnly(permeable);
    setBoundaryOnly(boundary);
}

morvel3d::PlotItem* PlotItemsClusterPipes::getClone(QObject* parent) const { return new PlotItemsClusterPipes(parent); }

void PlotItemsClusterPipes::setProperty(int property) {
    if (property == property_) return;
    property_ = property;
    // The flag has to be set before switchColouring(), which reads it. A number outside the enum
    // falls back to list colouring.
    colorByMagnitude_ = property == Aperture || property == FlowRate;
    switchColouring();
    emit propertyChanged(property);
    regenerateRequired(true);
}

void PlotItemsClusterPipes::setPermeableOnly(bool on) {
    if (on == permeableOnly_) return;
    permeableOnly_ = on;
    regenerateRequired(true);
}

void PlotItemsClusterPipes::setBoundaryOnly(bool on) {
    // An unchanged flag asks for no new generation, which matters because a regeneration walks
    // over all pipes again.
    if (on == boundaryOnly_) return;
    boundaryOnly_ = on;
    regenerateRequired(true);
}

void PlotItemsClusterPipes::generate(morvel3d::RenderTarget* target) {
    // The cylinders must be empty before walk() adds new ones, or their indexes would run ahead of
    // the new records.
    cylinders_.clear();
    generateRecords(target);
}

void PlotItemsClusterPipes::walk() {
    // The label switch counts only under list colouring. With colour by value the walk goes on
    // even if the label is off.
    if (!colorByMagnitude_ && !cylinders_.getAttList()->getBool(0)) return;
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::IFJointContainer* joints = m.fluidJoints();
    if (!joints) return;
    cylinders_.getAttScale()->setTarget(0.01);
    const uint64_t count = joints->getNumberPipes();
    // Apertures come in inches in field units; radii meet positions in ft.
    const double radiusUnit = m.units ? 1.0 / 12.0 : 1.0;
    for (uint64_t i = 0; i < count; ++i) {
        const morvellattice::IPipe* pipe = joints->getPipe(i);
        // Missing and closed pipes are passed over before anything else is asked of them.
        if (!pipe || !pipe->isOpen()) continue;
        if (!m.ready()) return;
        // The boundary flag changes which cluster the pipe is asked for. The result is used just
        // as a test: a pipe without that kind of cluster is skipped.
        const morvellattice::ICluster* cluster = boundaryOnly_ ? pipe->getBoundaryCluster() : pipe->getCluster();
        if (!cluster) continue;
        if (permeableOnly_ && pipe->isImpermeable()) continue;
        const morvellattice::IFJoint* j1 = pipe->getFJoint1();
        const morvellattice::IFJoint* j2 = pipe->getFJoint2();
        // Both ends are needed for positions and radii, so a pipe lacking either joint is not
        // drawn.
        if (!j1 || !j2) continue;
        const DVect3 end1 = map_.transform(j1->getPosition(m.units));
        const DVect3 end2 = map_.transform(j2->getPosition(m.units));
        // Kept in the aperture unit because the coloured value must match the caption; the radii
        // are converted at addCylinder(). In field units 0.6 in becomes a radius of 0.05 ft.
        const double a1 = j1->getAperture(m.units);
        const double a2 = j2->getAperture(m.units);
        // Uniform gets the mean aperture too, although its colour comes from the list. Ends of
        // 0.002 and 0.004 give 0.003. The flow rate belongs to the pipe and is not averaged.
        const double value = property_ == Uniform || property_ == Aperture ? (a1 + a2) * 0.5
                             : property_ == FlowRate                       ? pipe->getFlowRate(m.units)
                                                                           : 0.0;
        if (colorByMagnitude_ && std::isnan(value)) continue; // no colour for it
        cylinders_.addCylinder(end1, end2, a1 * radiusUnit, a2 * radiusUnit, value, 0);
        PipeEndsRecord r;
        r.valid = 1;
        // These are the mapped end points, so the pick text gives the positions as drawn. Entries
        // 0 to 2 are the first end and 3 to 5 the second, narrowed to float for the record.
        const double ends[6] = {end1.x(), end1.y(), end1.z(), end2.x(), end2.y(), end2.z()};
        for (int k = 0; k < 6; ++k)
            r.ends[k] = float(ends[k]);
        records_.push_back(r);
    }
}

QStringList PlotItemsClusterPipes::pickLines(qint64 number) const {
    const PipeEndsRecord* r = record(number);
    // A number without a record, or a record never filled, gives no pick text.
    if (!r || !r->valid) return {};
    return {FluidItemText::ends(r->ends)};
}

// List colouring and colour by value exclude each other, so the list gets the opposite of the flag
// and the other switches get the flag itself. Callers set colorByMagnitude_ first.
void PlotItemsClusterPipes::switchColouring() {
    cylinders_.setUsesColorList(!colorByMagnitude_);
    cylinders_.setUsesColorByMagnitude(colorByMagnitude_);
    cylinders_.setUsesColorByMagnitudeControls(colorByMagnitude_);
    cylinders_.setColorByMagnitude(colorByMagnitude_);
}

bool PlotItemsClusterPipes::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index,
                                               DVect3* out) {
    // There is one record per cylinder, so the record count bounds the index: with 5 records, 4 is
    // accepted and 5 is refused before the cylinders are asked.
    if (index >= records_.size()) return false;
    // The target and the mouse point are passed on because a pick can hit a cylinder anywhere
    // along its surface, so a stored vertex would not do. A null out asks only whether the index
    // is valid.
    if (out) cylinders_.getIntersection(target, point, index, out);
    return true;
}
