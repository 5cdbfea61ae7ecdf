/*
 * Draws the open pipes of the fluid network as cylinders and totals the area of the fluid joints
 * that are wide enough. generate empties the cylinders and passes on to generateRecords; walk does
 * the filling, opening the model, summing the area, then adding a cylinder and a pick record for a
 * pipe that passes the filters. The two are added in step, because getSurfacePosition checks an
 * index against the records and uses it on the cylinders. The setters ignore an unchanged value
 * and otherwise store it and ask for a regeneration. restoreFields reads a whole block into locals
 * first and then goes through those setters.
 */
#include "plotitems/fluid/PlotItemsPipes.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "fluid/IPipe.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"
#include "gorsk/Format.h"

#include <algorithm>
#include <cmath>

namespace {
const char* const blockName = "PlotItemsPipes";
// Raise this when a field is appended to save, and give restoreFields a matching version test;
// fields already written must keep their place.
constexpr quint32 blockVersion = 6;
// The position in this list is the property number: "aperture" is at index 1, which is Aperture.
// The number goes into the save block and the list's size bounds the check in restoreFields, so
// reordering the names would change what saved plots show.
const QStringList& propertyNames() {
    static const QStringList names = QStringLiteral("uniform,aperture,reynolds").split(QLatin1Char(','));
    return names;
}
} // namespace

PlotItemsPipes::PlotItemsPipes(QObject* parent) : FluidRecordItem(parent, {"Pipes", "Pipes", "Fluid/Pipes"}) {
    insertEntityPrivate(nullptr, &cylinders_);
    insertEntityPrivate(nullptr, &map_);
    cylinders_.capped = true;
    cylinders_.setLineDrawMode(2);
    cylinders_.setCylinderQuality(8);
    morvel3d::AttList* list = cylinders_.getAttList();
    list->setListName(QStringLiteral("Pipes"));
    list->getHeading()->setText(QStringLiteral("Pipes"));
    list->addLabel(QStringLiteral("Pipes"), QColor(), true);
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    regenerateOn(map_);
    // A change made directly to the cylinders' own attributes bypasses the setters here, so it has
    // to ask for a regeneration itself.
    for (auto signal : {&morvel3d::Entity::renderRequired, &morvel3d::Entity::changed})
        connect(&cylinders_, signal, this, [this] { regenerateRequired(true); });
    connect(cylinders_.getAttContour(), &morvel3d::Entity::changed, this, [this] { regenerateRequired(true); });
    connect(list, &morvel3d::Entity::changed, this, [this] { regenerateRequired(true); });
    // property_ starts as Uniform, so this call passes the setter's equality test and also turns
    // on colouring by magnitude. A new item therefore shows apertures.
    setProperty(Aperture);
}

PlotItemsPipes::~PlotItemsPipes() = default;

void PlotItemsPipes::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemsPipes*>(other);
    if (!o) return;
    // The plain fields are assigned without signals or regeneration; only the two setters at the
    // end can ask for one, and only when their value differs.
    property_ = o->property_;
    colourByMagnitude_ = o->colourByMagnitude_;
    lowerLimit_ = o->lowerLimit_;
    upperLimit_ = o->upperLimit_;
    permeableOnly_ = o->permeableOnly_;
    connectedOnly_ = o->connectedOnly_;
    fractureArea_ = o->fractureArea_;
    setUsesSameRadius(o->usesSameRadius_);
    setApertThreshold(o->apertThreshold_);
}

void PlotItemsPipes::initialize(morvel3d::RenderTarget* target) {
    PlotItem::initialize(target);
    cylinders_.setLineDrawMode(2);
    // Passes the current colourByMagnitude_ on to the cylinders, since copy assigns the field
    // without doing so.
    switchColouring();
}

void PlotItemsPipes::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (property_ == Aperture)
        FluidItemText::addUnitsLine(painter, legend, QStringLiteral("Aperture (m)"), QStringLiteral("Aperture (in)"));
    if (property_ == Reynolds)
        FluidItemText::addLine(painter, legend, QStringLiteral("Reynolds number: not kept by the pipes"));
    if (permeableOnly_) FluidItemText::addLine(painter, legend, QStringLiteral("Permeable"));
    if (connectedOnly_) FluidItemText::addLine(painter, legend, QStringLiteral("Connected"));
}

morvel3d::AWList PlotItemsPipes::addControls(QWidget* parent) {
    using C = FluidItemControls;
    // SLOT and SIGNAL are matched as text at run time, so a renamed slot or signal still compiles
    // here but its row is no longer connected.
    morvel3d::AWList list{
        C::doubleRow(parent, tr("Lower Limit"), lowerLimit_, this, SLOT(setLowerLimit(const double&)),
                     SIGNAL(lowerLimitChanged(const double&))),
        C::doubleRow(parent, tr("Upper Limit"), upperLimit_, this, SLOT(setUpperLimit(const double&)),
                     SIGNAL(upperLimitChanged(const double&))),
        C::boolRow(parent, tr("Permeable only"), permeableOnly_, this, SLOT(setPermeableOnly(bool)),
                   SIGNAL(permeableOnlyChanged(bool))),
        C::boolRow(parent, tr("Connected only"), connectedOnly_, this, SLOT(setConnectedOnly(bool)),
                   SIGNAL(connectedOnlyChanged(bool))),
        C::boolRow(parent, tr("Uses same radius"), usesSameRadius_, this, SLOT(setUsesSameRadius(bool)),
                   SIGNAL(usesSameRadiusChanged(bool)), tr("Uses the same radius to plot cylinders")),
        C::listRow(parent, tr("Property"), propertyNames(), property_, this, SLOT(setProperty(int)),
                   SIGNAL(propertyChanged(int))),
        C::doubleRow(parent, tr("Apert. Threshold (area calculation)"), apertThreshold_, this,
                     SLOT(setApertThreshold(const double&)), SIGNAL(apertThresholdChanged(const double&)),
                     tr("Aperture Threshold for area calculation, (m) or (in)")),
    };
    return list + PlotItem::addControls(parent);
}

void PlotItemsPipes::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, blockVersion, QLatin1String(blockName));
    // The order is the order in which the fields joined the format, not that of the class:
    // upperLimit_ comes after usesSameRadius_ because it arrived in version 4. restoreFields has
    // to read in this same order.
    stream << qint32(property_) << colourByMagnitude_ << lowerLimit_ << permeableOnly_ << usesSameRadius_ << upperLimit_
           << connectedOnly_ << apertThreshold_;
}

void PlotItemsPipes::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, blockVersion, QLatin1String(blockName));
    qint32 property = 0;
    bool byMagnitude = false;
    // The locals start from the current settings, so a field that an older block lacks keeps its
    // value. A version 3 block, for example, ends after the same-radius flag and leaves the upper
    // limit, connectedOnly_ and the threshold as they are.
    double lower = lowerLimit_, upper = upperLimit_, threshold = apertThreshold_;
    bool permeable = permeableOnly_, same = usesSameRadius_, connected = connectedOnly_;
    stream >> property >> byMagnitude;
    if (block.version() >= 1) stream >> lower;
    if (block.version() >= 2) stream >> permeable;
    if (block.version() >= 3) stream >> same;
    if (block.version() >= 4) stream >> upper;
    if (block.version() >= 5) stream >> connected;
    if (block.version() >= 6) stream >> threshold;
    block.end();
    // Checked before the setters run, so a refused block changes none of this class's own
    // settings, though the base's data has been read by then.
    if (property < 0 || property >= propertyNames().size())
        throw Exception(QStringLiteral("%1: property %2 is not one of the list").arg(blockName).arg(property));
    setProperty(property);
    // This has to follow setProperty, which derives the flag from the property; the saved flag
    // then replaces the derived one, and the cylinders must be told again.
    colourByMagnitude_ = byMagnitude;
    switchColouring();
    setLowerLimit(lower);
    setPermeableOnly(permeable);
    setUsesSameRadius(same);
    setUpperLimit(upper);
    setConnectedOnly(connected);
    setApertThreshold(threshold);
}

// The clone starts with default settings; those of this item are carried over by copy.
morvel3d::PlotItem* PlotItemsPipes::getClone(QObject* parent) const { return new PlotItemsPipes(parent); }

void PlotItemsPipes::setProperty(int property) {
    if (property == property_) return;
    property_ = property;
    // The colouring follows the property: Aperture and Reynolds colour by magnitude, Uniform by
    // the colour list.
    colourByMagnitude_ = property == Aperture || property == Reynolds;
    switchColouring();
    emit propertyChanged(property);
    regenerateRequired(true);
}

void PlotItemsPipes::setLowerLimit(const double& value) {
    // NaN compares unequal to everything, so without the first test it would be stored, and walk's
    // range test would then reject every pipe.
    if (std::isnan(value) || value == lowerLimit_) return;
    lowerLimit_ = value;
    emit lowerLimitChanged(value);
    regenerateRequired(true);
}

void PlotItemsPipes::setUpperLimit(const double& value) {
    if (std::isnan(value) || value == upperLimit_) return;
    upperLimit_ = value;
    emit upperLimitChanged(value);
    regenerateRequired(true);
}

void PlotItemsPipes::setPermeableOnly(bool on) {
    if (on == permeableOnly_) return;
    permeableOnly_ = on;
    regenerateRequired(true);
}

void PlotItemsPipes::setUsesSameRadius(bool on) {
    if (on == usesSameRadius_) return;
    usesSameRadius_ = on;
    emit usesSameRadiusChanged(on);
    regenerateRequired(true);
}

void PlotItemsPipes::setConnectedOnly(bool on) {
    if (on == connectedOnly_) return;
    connectedOnly_ = on;
    regenerateRequired(true);
}

void PlotItemsPipes::setApertThreshold(const double& value) {
    // A stored NaN would make walk's comparison with the threshold fail for every joint and bring
    // the area to zero.
    if (std::isnan(value) || value == apertThreshold_) return;
    apertThreshold_ = value;
    regenerateRequired(true);
}

void PlotItemsPipes::generate(morvel3d::RenderTarget* target) {
    // walk only adds cylinders, so those of the previous pass have to go first.
    cylinders_.clear();
    generateRecords(target);
}

void PlotItemsPipes::walk() {
    // With uniform colouring the label's switch decides whether the pipes show at all; when it is
    // off, the model is not even opened.
    if (!colourByMagnitude_ && !cylinders_.getAttList()->getBool(0)) return;
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::IFJointContainer* joints = m.fluidJoints();
    if (!joints || !m.lattice()) return;
    const morvel3d::CutPlaneInformation& cut = getCutPlaneInformation();
    cylinders_.getAttScale()->setTarget(0.01);
    // Apertures come in inches in field units; radii and the area's width
    // meet positions in ft.
    const double toPositionUnit = m.units ? 1.0 / morvellattice::units::inchesPerFoot : 1.0;

    // A = sum V / a over the joints wide enough, closed ones too.
    double area = 0.0;
    // The sum runs over all fluid joints, whatever the pipe filters say, so the area depends on
    // the threshold but not on the aperture limits or the two "only" switches.
    const uint64_t jointCount = joints->getNumberFJoints();
    for (uint64_t i = 0; i < jointCount; ++i) {
        const morvellattice::IFJoint* joint = joints->getFJoint(i);
        if (!joint) continue;
        const double a = joint->getAperture(m.units);
        // Written as negated comparisons so that a NaN aperture is skipped too. The second test
        // keeps the divisor away from zero when the threshold is 0, its default.
        if (!(a >= apertThreshold_) || !(a > 1e-10)) continue;
        // In field units a volume of 0.5 ft3 at an aperture of 0.12 in gives 0.5 / (0.12 / 12) =
        // 50 ft2. Without the conversion, inches would divide cubic feet.
        area += joint->getVolume(m.units) / (a * toPositionUnit);
    }
    // Stored before the exit for Reynolds below, so fractureArea() is up to date even when no
    // cylinder is drawn.
    fractureArea_ = area;

    const uint64_t count = joints->getNumberPipes();
    // The common radius is the widest aperture among all open pipes, taken before the filters, so
    // hiding some pipes does not resize the rest. It stays 0 and unused when each end has its own
    // radius.
    double commonRadius = 0.0;
    if (usesSameRadius_)
        for (uint64_t i = 0; i < count; ++i)
            if (const morvellattice::IPipe* pipe = joints->getPipe(i); pipe && pipe->isOpen())
                commonRadius = std::max(commonRadius, pipe->getAperture(m.units));
    commonRadius *= toPositionUnit;

    // The pipes keep no Reynolds number to colour by.
    if (property_ == Reynolds) return;
    for (uint64_t i = 0; i < count; ++i) {
        const morvellattice::IPipe* pipe = joints->getPipe(i);
        // Ends the walk as soon as the model stops being ready. What has been added so far stays,
        // with cylinders and records still matching.
        if (!m.ready()) return;
        if (!pipe) continue;
        if (permeableOnly_ && pipe->isImpermeable()) continue;
        const morvellattice::IFJoint* j1 = pipe->getFJoint1();
        const morvellattice::IFJoint* j2 = pipe->getFJoint2();
        if (!j1 || !j2) continue;
        // One end in a cluster is enough; the pipe is dropped only when neither joint has one.
        if (connectedOnly_ && !j1->getCluster() && !j2->getCluster()) continue;
        if (!pipe->isOpen()) continue;
        // The limits act on the mean in the aperture's own unit, while the radii are converted. In
        // field units, ends of 0.12 and 0.24 in give a mean of 0.18 in to compare with the limits,
        // and radii of 0.01 and 0.02 ft.
        const double a1 = j1->getAperture(m.units);
        const double a2 = j2->getAperture(m.units);
        const double mean = (a1 + a2) * 0.5;
        // Both bounds inclusive; a NaN mean fails them.
        if (!(mean >= lowerLimit_ && mean <= upperLimit_)) continue;
        const DVect3 end1 = map_.transform(j1->getPosition(m.units));
        const DVect3 end2 = map_.transform(j2->getPosition(m.units));
        const double value = property_ == Aperture ? mean : 0.0;
        const double r1 = usesSameRadius_ ? commonRadius : a1 * toPositionUnit;
        const double r2 = usesSameRadius_ ? commonRadius : a2 * toPositionUnit;
        // A pipe whose cylinder is not added gets no record either; a record without its cylinder
        // would shift every later index.
        if (!cylinders_.addCylinder(cut, end1, end2, r1, r2, value, 0)) continue;
        PipeFlowRecord r;
        // Numbers start at 1, which leaves 0 free to mean "no record" in pickLines.
        r.number = records_.size() + 1;
        r.value = float(value);
        r.flowRate = float(pipe->getFlowRate(m.units));
        const double ends[6] = {end1.x(), end1.y(), end1.z(), end2.x(), end2.y(), end2.z()};
        for (int k = 0; k < 6; ++k)
            r.ends[k] = float(ends[k]);
        records_.push_back(r);
    }
}

QStringList PlotItemsPipes::pickLines(qint64 number) const {
    const PipeFlowRecord* r = record(number);
    if (!r || r->number == 0) return {};
    QStringList lines{qformatPercent("Aperture %1  FlowRate %2  Seq %3", r->value, r->flowRate, r->number),
                      FluidItemText::ends(r->ends)};
    if (FluidItemModel::hasDescription()) {
        const bool field = FluidItemModel::fieldUnits();
        // The area belongs to the whole network, so it reads the same on whichever pipe is picked.
        // Four decimals in exponent form turn 50 into 5.0000e+01.
        lines << QStringLiteral("Area of nodes (apert. above %1 %2) %3 %4")
                     .arg(apertThreshold_, 0, 'g', -1)
                     .arg(field ? QStringLiteral("in") : QStringLiteral("m"))
                     .arg(fractureArea_, 0, 'e', 4)
                     .arg(field ? QStringLiteral("ft2") : QStringLiteral("m2"));
    }
    return lines;
}

void PlotItemsPipes::switchColouring() {
    // The colour list and the magnitude switches are always set to opposite states, so call this
    // after any change of colourByMagnitude_.
    cylinders_.setUsesColorList(!colourByMagnitude_);
    cylinders_.setUsesColorByMagnitude(colourByMagnitude_);
    cylinders_.setUsesColorByMagnitudeControls(colourByMagnitude_);
    cylinders_.setColorByMagnitude(colourByMagnitude_);
}

bool PlotItemsPipes::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index,
                                        DVect3* out) {
    // The record count bounds the index into the cylinders as well, as walk adds both together.
    // The result says only that the index exists; out may be null when the position is not wanted.
    if (index >= records_.size()) return false;
    if (out) cylinders_.getIntersection(target, point, index, out);
    return true;
}
