/*
 * Draws a marker at each fluid joint listed by the perforation clusters and sums the pressures or
 * injection rates shown. generate() clears markers and records, then runs walk() under
 * FluidItemGuard; walk() adds a marker, a record and a share of the sum for each joint kept. The
 * caption later prints that sum, and pickLines() prints the label and value of one record. The
 * reference pressure is taken from the model at the start of a walk and enters pressures only.
 */
#include "plotitems/fluid/PlotItemsClusterNodes.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/Kernel.h"
#include "fluid/Clust.h" // the lattice lists its clusters by class; read as ICluster
#include "fluid/ICluster.h"
#include "fluid/IFJoint.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <QtGlobal>

#include <cmath>

namespace {
const char* const blockName = "PlotItemsClusterNodes";
}

namespace {
// Without a description the reference starts at zero, so an item can be built before a model
// exists.
double referenceOf(const morvellattice::ModelData* d) { return d ? d->overrideMinStressReference : 0.0; }
} // namespace

PlotItemsClusterNodes::PlotItemsClusterNodes(QObject* parent)
    : FluidRecordItem(parent, {"Cluster Nodes", "custnodes", "Cluster/Fluid Nodes"}),
      refMinStress_(referenceOf(FluidItemModel::description()), FluidItemModel::fieldUnits()) {
    insertEntityPrivate(nullptr, &markers_);
    insertEntityPrivate(nullptr, &map_);
    // The markers go in the item's own block.
    markers_.setSkipOperation(SkipSave | SkipRestore, true);
    setUpValueMarkers(markers_);
    morvel3d::AttList* list = markers_.getAttList();
    list->setListName(QStringLiteral("Cluster Nodes"));
    list->getHeading()->setText(QStringLiteral("Cluster Nodes"));
    // The first label, index 0: walk() checks its switch and gives it to each marker.
    list->addLabel(QStringLiteral("Cluster Nodes"), QColor(), true);
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    // The keys serve twice: they are the property values restoreFields() accepts, and their order
    // gives the rows of the property list.
    propertyNames_.insert(Pressure, QStringLiteral("Pressure"));
    propertyNames_.insert(InjectionRate, QStringLiteral("Injection rate"));
    regenerateOn(map_);
    connect(&refMinStress_, &morvellattice::OverrideRefMinStress::regenerateRequired, this,
            [this] { regenerateRequired(true); });
}

PlotItemsClusterNodes::~PlotItemsClusterNodes() = default;

void PlotItemsClusterNodes::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    // The cast gives null for an item of another class, and then just the base part is copied. The
    // setter is used so that a changed flag also reaches the control and asks for a new
    // generation.
    if (const auto* o = qobject_cast<const PlotItemsClusterNodes*>(other)) {
        setDisplayActiveClusters(o->displayActiveClusters_);
        refMinStress_.copy(&o->refMinStress_);
    }
}

void PlotItemsClusterNodes::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // The unit names depend on the description, so without one the caption ends after the base
    // part.
    if (!FluidItemModel::hasDescription()) return;
    const bool field = FluidItemModel::fieldUnits();
    QString word, unit;
    if (property_ == Pressure) {
        word = QStringLiteral("pressure");
        unit = field ? QStringLiteral("(psi)") : QStringLiteral("(Pa)");
    } else if (property_ == InjectionRate) {
        word = QStringLiteral("injection rate");
        unit = field ? QStringLiteral("(Bbl/min)") : QStringLiteral("(m3/s)");
    }
    // The precision of -1 gives Qt's default of six significant digits, so a sum of 1234567 prints
    // as 1.23457e+06.
    FluidItemText::addLine(
        painter, legend,
        QStringLiteral("Accumulated %1 = %2 %3").arg(word).arg(accumulatedValue_, 0, 'g', -1).arg(unit));
    refMinStress_.renderCaption(painter, legend);
}

morvel3d::AWList PlotItemsClusterNodes::addControls(QWidget* parent) {
    morvel3d::AWList list = refMinStress_.addControls(parent);
    auto* active = FluidItemControls::boolRow(
        parent, tr("Active clusters only"), displayActiveClusters_, this, SLOT(setDisplayActiveClusters(bool)),
        SIGNAL(displayActiveClustersChanged(bool)), tr("If checked only active clusters will be displayed"));
    QStringList names;
    // QMap iterates in ascending key order, so row 0 is Pressure and row 1 is InjectionRate. The
    // row number can therefore go straight to setProperty().
    for (const QString& name : propertyNames_)
        names << name.left(1).toUpper() + name.mid(1);
    auto* property = FluidItemControls::listRow(parent, tr("Property"), names, property_, this, SLOT(setProperty(int)),
                                                SIGNAL(propertyChanged(int)));
    return list + morvel3d::AWList{active, property} + PlotItem::addControls(parent);
}

void PlotItemsClusterNodes::save(QDataStream& stream) const {
    PlotItem::save(stream);
    // Later versions added fields at the end. A new field must follow the reference pressure and
    // raise the version, or older blocks would be misread.
    morvel3d::SaveBlock block(stream, 2, QLatin1String(blockName));
    markers_.save(stream);
    stream << qint32(property_) << displayActiveClusters_;
    refMinStress_.save(stream);
}

void PlotItemsClusterNodes::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 2, QLatin1String(blockName));
    qint32 property = 0;
    bool active = displayActiveClusters_;
    markers_.restore(stream);
    stream >> property;
    // A version 0 block has no flag, so the item keeps its current one. The reference is read from
    // version 2 on, and only if enough bytes remain for all its fields; otherwise the current
    // reference stays.
    if (block.version() >= 1) stream >> active;
    if (block.version() >= 2 && block.remaining() >= morvellattice::OverrideRefMinStress::savedSize)
        refMinStress_.restore(stream);
    block.end();
    // Checked before the setters run, so a refused value such as 2 leaves property_ and the active
    // flag as they were. The markers, and the reference if present, have already been read by
    // then.
    if (!propertyNames_.contains(property))
        throw Exception(QStringLiteral("%1: property %2 is not one of the list").arg(blockName).arg(property));
    setProperty(property);
    setDisplayActiveClusters(active);
}

morvel3d::PlotItem* PlotItemsClusterNodes::getClone(QObject* parent) const { return new PlotItemsClusterNodes(parent); }

void PlotItemsClusterNodes::setProperty(int property) {
    // Setting the same value again costs no new generation. The range is not checked here: for a
    // number outside the enum walk() would show 0 for each joint.
    if (property == property_) return;
    property_ = property;
    regenerateRequired(true);
}

void PlotItemsClusterNodes::setDisplayActiveClusters(bool on) {
    // Returning on an equal value ends the round trip between the control and the item, as each
    // would otherwise keep answering the other's signal.
    if (on == displayActiveClusters_) return;
    displayActiveClusters_ = on;
    emit displayActiveClustersChanged(on);
    regenerateRequired(true);
}

QString PlotItemsClusterNodes::checkFJointCluster(const morvellattice::IFJoint& joint, const QString& name) {
    const morvellattice::ICluster* cluster = joint.getCluster();
    if (!cluster) return QStringLiteral("Fluid Node ID=%1 is not connected").arg(joint.getSeq());
    // Clusters are compared by printable name, not by pointer. A joint listed under "A" but
    // attached to "B" with sequence number 7 gives "Invalid cluster assigned (Fluid Node ID=7)".
    if (cluster->getPrintableIndex() == name) return name;
    return QStringLiteral("Invalid cluster assigned (Fluid Node ID=%1)").arg(joint.getSeq());
}

void PlotItemsClusterNodes::generate(morvel3d::RenderTarget* target) {
    markers_.clear();
    records_.clear();
    PlotItem::generate(target);
    // The first callable does the work; the second empties the records and zeroes the sum, so that
    // a partial walk leaves no total or pick text behind.
    FluidItemGuard::generate([this] { walk(); },
                             [this] {
                                 records_.clear();
                                 accumulatedValue_ = 0.0;
                             });
}

void PlotItemsClusterNodes::walk() {
    if (!markers_.getAttList()->getBool(0)) return;
    FluidItemModel m;
    if (!m.open() || !m.fluidJoints()) return;
    const morvellattice::ILattice* lattice = m.lattice();
    if (!lattice) return;
    // The sum is a member and grows joint by joint below, so it must restart here or a second
    // generation would add to the first.
    accumulatedValue_ = 0.0;
    // Must come before getValue(), so the pressures of this pass use the reference that belongs to
    // the current model and units.
    refMinStress_.takeModelValue(m.model->overrideMinStressReference, m.units);
    const double reference = refMinStress_.getValue();
    // The mean pipe length is in metres; the marker meets positions in ft.
    const double sizeUnit = m.units ? morvellattice::units::feetPerMetre : 1.0;
    for (const morvellattice::ICluster* cluster : lattice->clusters()) {
        if (!cluster) continue;
        const QString& name = cluster->getPrintableIndex();
        if (displayActiveClusters_ && !cluster->isActive()) continue;
        // Pointers are looped over to avoid copying the lists. A joint that appears in both lists,
        // or in two clusters, gets a marker each time and counts each time in the sum.
        for (const QVector<morvellattice::IFJoint*>* list : {&cluster->fJointsInOut(), &cluster->fJointsIn()}) {
            for (const morvellattice::IFJoint* joint : *list) {
                if (!joint) {
                    qDebug("error on list of fluid nodes of a Borehole node");
                    continue;
                }
                const QString label = checkFJointCluster(*joint, name);
                const DVect3 position = map_.transform(joint->getPosition(m.units));
                // A mean length of 3 m gives a size of 2 in metres, or about 6.56 when positions
                // are in feet.
                const double size = joint->getAverageLength() / 1.5 * sizeUnit;
                // The reference is added to pressures alone: 5e6 Pa with a reference of 1e6 Pa
                // shows as 6e6 Pa, while an injection rate is shown as it comes.
                const double value = property_ == Pressure        ? joint->getPressure(m.units) + reference
                                     : property_ == InjectionRate ? joint->getInjectionRate(m.units)
                                                                  : 0.0;
                // A NaN would have no colour and spoil the sum.
                if (std::isnan(value)) continue;
                accumulatedValue_ += value;
                markers_.addMarker(position, 0, value, size);
                // Pushed right after its marker and after the last skip, so marker and record
                // indexes stay equal. The record holds a float for the pick text; the sum uses the
                // full double.
                records_.push_back({1, label, float(value)});
            }
        }
    }
}

QStringList PlotItemsClusterNodes::pickLines(qint64 number) const {
    const ClusterNodeRecord* r = record(number);
    // An unknown number or an unfilled record gives no text.
    if (!r || !r->valid) return {};
    if (property_ == InjectionRate)
        return {QStringLiteral("%1 Injection Rate %2").arg(r->label, FluidItemText::exp3(r->value))};
    if (property_ == Pressure) return {QStringLiteral("%1 Pressure %2").arg(r->label, FluidItemText::exp3(r->value))};
    return {};
}

bool PlotItemsClusterNodes::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    return vertexAt(markers_, index, out);
}
