/*
 * Places a point at the middle of each spring whose area or length lies between two cutoffs,
 * coloured by that value. walk() adds a point and a record in the same step, and pickLines() uses
 * the record's number to fetch the value back from points_. Both collections must therefore keep
 * the same order and length. Settings are read afresh on each walk, so a change to them takes
 * effect through a rebuild.
 */
#include "plotitems/springs/PlotItemSpringLength.h"

#include "plotitems/springs/SpringItemModel.h"
#include "plotitems/springs/SpringItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char* const blockName = "PlotItemSpringLength";
constexpr double largest = std::numeric_limits<double>::max();
constexpr double pi = 3.141592653589793;
// Applied twice for areas: 1 m2 becomes about 10.76 ft2.
constexpr double feetPerMetre = 3.280839895013123;

// A NaN cutoff would fail the comparison in walk() for each spring and empty the plot, so it is
// replaced by the given default.
double cutoffOrNone(double value, double none) { return std::isnan(value) ? none : value; }

} // namespace

// The upper cutoff starts at the largest double, which lets practically any value through. Changes
// to the contour, including its minimum and maximum, ask for a rebuild and not just a redraw.
PlotItemSpringLength::PlotItemSpringLength(QObject* parent)
    : SpringRecordItem(parent), points_(1, nullptr, nullptr), maxCutoff_(largest) {
    insertEntityPrivate(nullptr, &points_);
    regenerateOn(points_, false);
    morvel3d::AttContour* contour = points_.getAttContour();
    connect(contour, &morvel3d::Entity::renderRequired, this, [this] { regenerateRequired(true); });
    connect(contour, &morvel3d::AttContour::maximumChanged, this, [this] { regenerateRequired(true); });
    connect(contour, &morvel3d::AttContour::minimumChanged, this, [this] { regenerateRequired(true); });
}

PlotItemSpringLength::~PlotItemSpringLength() = default;

// The value is 0 for area and 1 for length, matching the order of the list in addControls() and
// the number in the save block.
void PlotItemSpringLength::setProperty(int property) {
    if (property == property_) return;
    property_ = property;
    emit propertyChanged(property);
    regenerateRequired(true);
}

void PlotItemSpringLength::setMinCutoff(const double& cutoff) {
    if (cutoff == minCutoff_) return;
    minCutoff_ = cutoff;
    regenerateRequired(true);
}

void PlotItemSpringLength::setMaxCutoff(const double& cutoff) {
    if (cutoff == maxCutoff_) return;
    maxCutoff_ = cutoff;
    regenerateRequired(true);
}

// Assigns the fields directly and compares beforehand, so that three differing settings lead to a
// single rebuild request. The comparison has to come first, because after the assignments nothing
// would differ.
void PlotItemSpringLength::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemSpringLength*>(other);
    if (!o) return;
    const bool changed = property_ != o->property_ || minCutoff_ != o->minCutoff_ || maxCutoff_ != o->maxCutoff_;
    property_ = o->property_;
    minCutoff_ = o->minCutoff_;
    maxCutoff_ = o->maxCutoff_;
    if (changed) regenerateRequired(true);
}

// Node positions are fetched in the chosen units, so a length needs no conversion; an area does
// and gets areaFactor. The cutoffs are compared after that, so they are in the units shown in the
// caption.
void PlotItemSpringLength::walk() {
    SpringItemModel m;
    if (!m.open(true)) return;
    const bool voronoi = m.model->useVoronoi;
    // the lattice answers areas in m2: ft2 in field units, like the caption
    const double areaFactor = m.units ? feetPerMetre * feetPerMetre : 1.0;
    const int64_t count = m.lattice->springCount();
    for (int64_t i = 0; i < count; ++i) {
        const morvellattice::ISpring* spring = m.lattice->spring(i);
        if (!m.ready()) return;
        if (!spring) continue;
        const DVect3 p1 = m.lattice->nodePosition(spring->end1(), m.units);
        const DVect3 p2 = m.lattice->nodePosition(spring->end2(), m.units);
        double value = 0.0;
        if (property_ == 0) {
            // A Voronoi model supplies the area of each spring directly; otherwise it is worked
            // out as a circle.
            if (voronoi) {
                value = spring->areaRef();
            } else {
                const double r = m.lattice->springRadius(spring);
                value = pi * (r / 2.0) * (r / 2.0);
            }
            value *= areaFactor;
        } else if (property_ == 1) {
            value = (p1 - p2).mag();
        }
        // Both bounds are exclusive: with a minimum of 0, a spring of length 0 is left out. The
        // negated form also drops a NaN value.
        if (!(minCutoff_ < value && value < maxCutoff_)) continue;
        points_.addPoint((p1 + p2) * 0.5, value);
        springitems::SpringEndsRecord r;
        // Counts from 1, so record 1 belongs to point 0. Nothing may add a point without a record,
        // or later picks would show another spring's value.
        r.number = records_.size() + 1;
        const float ends[6] = {float(p1.x()), float(p1.y()), float(p1.z()),
                               float(p2.x()), float(p2.y()), float(p2.z())};
        std::copy(ends, ends + 6, r.ends);
        records_.push_back(r);
    }
}

QStringList PlotItemSpringLength::pickLines(const springitems::SpringEndsRecord& r) const {
    if (r.number == 0) return {};
    // The record holds only the ends; the value comes from the point at number - 1. Number 0 marks
    // an empty record and has to be turned away first, as it would give index -1.
    const double value = points_.getValue(int(r.number - 1));
    return {SpringItemText::ends(r.ends), QStringLiteral("%1 = %2")
                                              .arg(property_ != 0 ? QStringLiteral("Length") : QStringLiteral("Area"))
                                              .arg(QString::number(value, 'g', QLocale::FloatingPointShortest))};
}

void PlotItemSpringLength::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    const morvellattice::ModelData* model = SpringItemModel::description();
    if (!model) return;
    // Counts the springs that passed the cutoffs, not those in the lattice.
    SpringItemText::addLine(painter, legend, QStringLiteral("Springs (%1)").arg(records_.size()));
    QString line = model->useVoronoi ? QStringLiteral("Voronoi - ") : QStringLiteral("Regular spring - ");
    if (property_ == 0)
        line += model->useFieldUnits ? QStringLiteral("Area (ft2)") : QStringLiteral("Area (m2)");
    else if (property_ == 1)
        line += model->useFieldUnits ? QStringLiteral("Length (ft)") : QStringLiteral("Length (m)");
    SpringItemText::addLine(painter, legend, line);
}

morvel3d::AWList PlotItemSpringLength::addControls(QWidget* parent) {
    morvel3d::AWList list;
    morvel3d::AttributeWidget* property = morvel3d::AttributeWidget::addRow(QStringLiteral("Property"), parent);
    // The position in the list is the property number, so the order of the entries must stay.
    property->addListTool(QStringLiteral("area,lenght").split(QLatin1Char(',')), property_);
    property->addStretchTool(1);
    property->listConnect(this, SLOT(setProperty(int)), SIGNAL(propertyChanged(int)));
    list.append(property);
    morvel3d::AttributeWidget* minimum = morvel3d::AttributeWidget::addRow(QStringLiteral("Cutoff - Minimun"), parent);
    minimum->addDoubleTool(minCutoff_, -largest, largest);
    minimum->doubleConnect(this, SLOT(setMinCutoff(const double&)), SIGNAL(minCutoffChanged(const double&)));
    list.append(minimum);
    morvel3d::AttributeWidget* maximum = morvel3d::AttributeWidget::addRow(QStringLiteral("Cutoff - Maximum"), parent);
    maximum->addDoubleTool(maxCutoff_, -largest, largest);
    maximum->doubleConnect(this, SLOT(setMaxCutoff(const double&)), SIGNAL(maxCutoffChanged(const double&)));
    list.append(maximum);
    list.append(PlotItem::addControls(parent));
    return list;
}

bool PlotItemSpringLength::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n,
                                              DVect3* out) {
    return objectPosition(points_, target, point, n, out);
}

// The base's data goes ahead of the block here, not inside it, and restoreBlock() has to read in
// that same order.
void PlotItemSpringLength::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 2, QLatin1String(blockName));
    stream << minCutoff_ << maxCutoff_ << qint32(property_);
}

void PlotItemSpringLength::restoreBlock(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 2, QLatin1String(blockName));
    double minimum = minCutoff_, maximum = maxCutoff_;
    qint32 property = property_;
    stream >> minimum >> maximum;
    // Version 1 blocks end after the cutoffs; the property then stays as the item has it.
    if (block.version() >= 2) stream >> property;
    block.end();
    // Checked before any of this class's fields change, so a refused block leaves the cutoffs and
    // the property alone.
    if (property != 0 && property != 1)
        throw Exception("The plot block %1 holds the property %2, which is neither area (0) nor length (1)", blockName,
                        property);
    minimum = cutoffOrNone(minimum, 0.0);
    maximum = cutoffOrNone(maximum, largest);
    // Both cutoffs are set together to ask for one rebuild, and none if neither differs.
    if (minimum != minCutoff_ || maximum != maxCutoff_) {
        minCutoff_ = minimum;
        maxCutoff_ = maximum;
        regenerateRequired(true);
    }
    setProperty(property);
}
