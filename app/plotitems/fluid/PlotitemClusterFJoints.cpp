/*
 * Marks the fluid joints that belong to a cluster, coloured by aperture and optionally limited to
 * one side of the cluster's average. filterBy_ is the one setting: setFilterBy changes it,
 * announces it and asks for a regenerate. generate then clears the markers, and walk compares each
 * joint with its own cluster and fills markers_ and records_ in step, so that pickLines can find
 * the aperture behind a drawn number.
 */
#include "plotitems/fluid/PlotitemClusterFJoints.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "fluid/ICluster.h"
#include "fluid/IFJoint.h"
#include "fluid/IFJointContainer.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <cmath>

namespace {
const char* const blockName = "PlotitemClusterFJoints";
// Indexed by the Filter value: 0 all, 1 above average, 2 below average. The control row, the
// caption and the restore check depend on this order.
const QStringList& filterNames() {
    static const QStringList names = QStringLiteral("all,above average,below average").split(QLatin1Char(','));
    return names;
}
} // namespace

PlotitemClusterFJoints::PlotitemClusterFJoints(QObject* parent)
    : FluidRecordItem(parent, {"Cluster fluid joints", "clustfjoints", "Cluster/Fluid node aperture"}) {
    insertEntityPrivate(nullptr, &markers_);
    insertEntityPrivate(nullptr, &map_);
    setUpValueMarkers(markers_);
    regenerateOn(map_);
}

PlotitemClusterFJoints::~PlotitemClusterFJoints() = default;

void PlotitemClusterFJoints::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotitemClusterFJoints*>(other)) filterBy_ = o->filterBy_;
}

void PlotitemClusterFJoints::reset(morvel3d::RenderTarget* target) {
    PlotItem::reset(target);
    filterBy_ = All;
}

void PlotitemClusterFJoints::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    QString text = QStringLiteral("Aperture filter by ");
    // setFilterBy takes any int, so the index is checked before at(); a value outside the list
    // leaves the name out of the caption.
    if (filterBy_ >= 0 && filterBy_ < filterNames().size()) text += filterNames().at(filterBy_);
    if (FluidItemModel::hasDescription())
        text += FluidItemModel::fieldUnits() ? QStringLiteral(" (in)") : QStringLiteral(" (m)");
    FluidItemText::addLine(painter, legend, text);
}

morvel3d::AWList PlotitemClusterFJoints::addControls(QWidget* parent) {
    auto* filter = FluidItemControls::listRow(parent, tr("Filter By"), filterNames(), filterBy_, this,
                                              SLOT(setFilterBy(int)), SIGNAL(filterByChanged(int)));
    return morvel3d::AWList{filter} + PlotItem::addControls(parent);
}

void PlotitemClusterFJoints::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    stream << qint32(filterBy_);
}

void PlotitemClusterFJoints::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    qint32 filter = 0;
    stream >> filter;
    block.end();
    // The filter is tested before setFilterBy, so a stored 3 or -1 raises the exception and
    // filterBy_ keeps its value.
    if (filter < 0 || filter >= filterNames().size())
        throw Exception(QStringLiteral("%1: filter %2 is not one of the list").arg(blockName).arg(filter));
    setFilterBy(filter);
}

morvel3d::PlotItem* PlotitemClusterFJoints::getClone(QObject* parent) const {
    return new PlotitemClusterFJoints(parent);
}

void PlotitemClusterFJoints::setFilterBy(int filter) {
    // Returning on an equal value avoids a needless regenerate and ends any echo between the
    // control row and the signal.
    if (filter == filterBy_) return;
    filterBy_ = filter;
    emit filterByChanged(filter);
    regenerateRequired(true);
}

void PlotitemClusterFJoints::generate(morvel3d::RenderTarget* target) {
    // Markers of the last run must go, since walk only appends.
    markers_.clear();
    generateRecords(target);
}

void PlotitemClusterFJoints::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    // The mean pipe length is in metres; the marker meets positions in ft.
    const double sizeUnit = m.units ? morvellattice::units::feetPerMetre : 1.0;
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        // Both tests are needed before the average is read: a joint without a spring, or whose
        // spring has no cluster, has nothing to be compared with. Open or closed is not asked
        // here, so closed joints of a cluster are drawn too.
        if (!joint.getSpring()) return;
        const morvellattice::ICluster* cluster = joint.getSpringCluster();
        if (!cluster) return;
        const double aperture = joint.getAperture(m.units);
        // Fetched with the same unit flag as the aperture, so the comparison below is between like
        // units.
        const double average = cluster->getAverageAperture(m.units);
        // An aperture equal to the average counts as above: with an average of 0.002 m, 0.002 is
        // kept by AboveAverage and 0.0019 by BelowAverage. If the average is NaN both comparisons
        // fail and the joint shows only under All. An unknown filter value keeps nothing.
        const bool keep = filterBy_ == All            ? true
                          : filterBy_ == AboveAverage ? aperture >= average
                          : filterBy_ == BelowAverage ? aperture < average
                                                      : false;
        // The NaN test matters for All; the other two filters already drop a NaN aperture because
        // their comparisons are false.
        if (!keep || std::isnan(aperture)) return;
        markers_.addMarker(map_.transform(joint.getPosition(m.units)), 0, aperture,
                           joint.getAverageLength() * sizeUnit);
        // Follows its marker directly and counts from 1, so marker and record stay paired.
        records_.push_back({records_.size() + 1, float(aperture)});
    });
}

QStringList PlotitemClusterFJoints::pickLines(qint64 number) const {
    const MarkerValueRecord* r = record(number);
    // No text for a number without a record; walk never gives out 0.
    if (!r || r->number == 0) return {};
    return {QStringLiteral("Fluid node aperture %1").arg(FluidItemText::exp3(r->value))};
}

bool PlotitemClusterFJoints::getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned index, DVect3* out) {
    return vertexAt(markers_, index, out);
}
