/*
 * Draws zone cell values as coloured polygons and keeps, beside the display, one cell index for
 * each polygon the display accepted. generate clears, lets the base generate and calls fill, which
 * hands the walk a callback into the subclass for values and a sink that writes the display and
 * the index list together. Picking, surface positions and the caption's zone count read that list
 * later, so the two must stay in step. Setters draw nothing themselves; they store, signal and ask
 * for a regeneration.
 */
#include "PlotItemGridContour.h"

#include "GridContourWalk.h"
#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/attributes/LimitRows.h"

#include "cassel/AttPolygons.h"
#include "cassel/AttributeWidget.h"
#include "cassel/CutPlaneInformation.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace morvel3d;
using morvellattice::Kernel;

namespace {

// A value change for the setters: a NaN always counts as different.
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }

constexpr double largest = std::numeric_limits<double>::max();

// The walk's output into the contour display and the cell list.
class ContourSink : public GridContourWalk::Sink {
public:
    // Keeps references only, so the display, cut and cell list must outlive the sink; fill builds
    // one on its stack for a single walk.
    ContourSink(DI2ContoursVertex& display, const CutPlaneInformation& cut, FArray<int64_t, 32>& cells)
        : display_(display), cut_(cut), cells_(cells) {}
    // A cell index only for a polygon the display kept (the cut may drop a
    // face), so that the display's object n is cell n.
    void addFace(const std::array<DVect3, 4>& corners, double value, int64_t cell) override {
        // The cell's one value is repeated for the four corners, so a cell of value 3.5 passes 3.5
        // four times and its face has no gradient.
        if (display_.addObject(cut_, QVector<DVect3>(corners.begin(), corners.end()), QVector<double>(4, value),
                               quint64(cell)))
            cells_.push_back(cell);
    }
    void addSection(const CPFace& polygon, double value, int64_t cell) override {
        for (const CPVertex& v : polygon.vertices)
            display_.addVertex(v.position, value);
        // markObject closes the vertices added just before into one polygon. Only a result of 0 or
        // more gets a cell index; pushing one without a polygon would shift every later pick to
        // the wrong cell.
        if (display_.markObject(0, quint64(cell)) >= 0) cells_.push_back(cell);
    }

private:
    DI2ContoursVertex& display_;
    const CutPlaneInformation& cut_;
    FArray<int64_t, 32>& cells_;
};

} // namespace

// The display is a member handed over by address. Its render requests and the kernel's plot
// updates both become regenerations of the item; without a kernel at construction the second
// connection is not made.
PlotItemGridContour::PlotItemGridContour(QObject* parent) : PlotItem(parent, 0), contourDisplay_(nullptr, nullptr) {
    insertEntityPrivate(nullptr, &contourDisplay_);
    contourDisplay_.getPolygonAttribute()->setWireframeTransparency(50);
    connect(&contourDisplay_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
}

PlotItemGridContour::~PlotItemGridContour() = default;

// For "a,b,c" index 1 gives "b", while -1 and 3 give an empty string, so the caption can pass an
// index that no name matches.
QString PlotItemGridContour::listItem(const QString& list, int i) {
    const QStringList parts = list.split(QLatin1Char(','));
    return i >= 0 && i < parts.size() ? parts[i] : QString();
}

// Works on a copy, because sorting cellZones_ itself would break its pairing with the polygons.
// The sort is needed since unique drops only neighbouring repeats: 7,7,3,7 becomes 3,7,7,7 and
// counts as 2.
int PlotItemGridContour::zoneCount() const {
    std::vector<int64_t> cells(cellZones_.begin(), cellZones_.end());
    std::sort(cells.begin(), cells.end());
    return int(std::unique(cells.begin(), cells.end()) - cells.begin());
}

// An unchanged limit returns early, with no signal and no regeneration; a NaN never counts as
// unchanged.
void PlotItemGridContour::setLowerLimit(const double& limit) {
    if (!differs(limit, lowerLimit_)) return;
    lowerLimit_ = limit;
    emit lowerLimitChanged(limit);
    regenerateRequired(true);
}

void PlotItemGridContour::setUpperLimit(const double& limit) {
    if (!differs(limit, upperLimit_)) return;
    upperLimit_ = limit;
    emit upperLimitChanged(limit);
    regenerateRequired(true);
}

void PlotItemGridContour::setContourBy(int index) {
    if (index == contourBy_) return;
    contourBy_ = index;
    emit contourByChanged(index);
    // Sent after contourBy_ is stored, because isComponentActive answers for the current variable;
    // it switches the component row on or off.
    emit componentActive(isComponentActive());
    regenerateRequired(true);
}

void PlotItemGridContour::setComponent(int index) {
    if (index == component_) return;
    component_ = index;
    emit componentChanged(index);
    regenerateRequired(true);
}

void PlotItemGridContour::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemGridContour*>(other);
    // The cast gives null for an item of another type; then only the base's part has been copied.
    if (!o) return;
    contourBy_ = o->contourBy_;
    component_ = o->component_;
    setLowerLimit(o->lowerLimit_);
    setUpperLimit(o->upperLimit_);
}

void PlotItemGridContour::reset(RenderTarget* target) {
    PlotItem::reset(target);
    contourBy_ = 0;
    component_ = 0;
}

void PlotItemGridContour::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    // fieldUnits_ is the flag taken at the last fill, not the model's present one, so the units
    // named belong to the values drawn.
    QString line = QStringLiteral("Contour of ") + listItem(getVariableNamesWithUnits(fieldUnits_), contourBy_);
    if (isComponentActive()) line += QStringLiteral("- ") + listItem(getComponentNames(), component_);
    legend->add(painter, line, 0, false);
    if (!cellZones_.empty()) legend->add(painter, QStringLiteral("%1 zones").arg(zoneCount()), 0, false);
}

AWList PlotItemGridContour::addControls(QWidget* parent) {
    AWList list;
    limitrows::appendRows(list, parent, this, lowerLimit_, upperLimit_, largest);
    AttributeWidget* variable = AttributeWidget::addRow(QStringLiteral("Variable Name"), parent);
    variable->addListTool(getVariableNames().split(QLatin1Char(',')), contourBy_);
    variable->addStretchTool(1);
    variable->listConnect(this, SLOT(setContourBy(int)), SIGNAL(contourByChanged(int)));
    list.append(variable);
    AttributeWidget* component = AttributeWidget::addRow(QStringLiteral("  Component"), parent);
    component->addListTool(getComponentNames().split(QLatin1Char(',')), component_);
    component->addStretchTool(1);
    component->listConnect(this, SLOT(setComponent(int)), SIGNAL(componentChanged(int)));
    // Sets the row's state once for the current variable; the connection below then follows later
    // changes of variable.
    component->setEnabled(isComponentActive());
    connect(this, &PlotItemGridContour::componentActive, component, &QWidget::setEnabled);
    list.append(component);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemGridContour::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 2, QStringLiteral("PlotItemGridContour"));
    // The indices are written as qint32 to fix their width in the stream. restore reads the same
    // fields in the same order, so a change here needs a new version and a matching branch there.
    stream << qint32(contourBy_) << qint32(component_) << lowerLimit_ << upperLimit_;
    // the reference record's place, empty in this base
    stream << false << 0.0 << false;
}

void PlotItemGridContour::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 2, QStringLiteral("PlotItemGridContour"));
        qint32 contourBy = 0, component = 0;
        // The limits start from the current ones, so a version 0 block, which holds only the two
        // indices, leaves them unchanged. Version 1 adds the limits, version 2 the reference
        // record, which is read only to move past it.
        double lower = lowerLimit_, upper = upperLimit_;
        stream >> contourBy >> component;
        if (block.version() >= 1) stream >> lower >> upper;
        if (block.version() >= 2) {
            bool presence = false, field = false;
            double value = 0.0;
            stream >> presence >> value >> field;
        }
        // Comes before the setters because a QDataStream that runs short does not throw by itself;
        // it records a status, and the locals may hold zeros.
        blockrestore::checkStream(stream, QStringLiteral("PlotItemGridContour"));
        block.end();
        setContourBy(contourBy);
        setComponent(component);
        // The fallbacks -1e30 and 1e30 equal the members' initial values, so a limit that is not
        // set acts like that of a new item.
        setLowerLimit(blockrestore::limitOrUnset(lower, -1e30));
        setUpperLimit(blockrestore::limitOrUnset(upper, 1e30));
    });
}

// The index list goes together with what the base clears, or old indices would be paired with new
// polygons.
void PlotItemGridContour::clear() {
    PlotItem::clear();
    cellZones_.clear();
}

void PlotItemGridContour::generate(RenderTarget* target) {
    clear();
    PlotItem::generate(target);
    // a failure leaves no pick records behind (the base empties the displays and reports it)
    try {
        fill(target);
    } catch (...) {
        // Drops the indices gathered before the failure; the rethrow still lets the caller see it.
        clear();
        throw;
    }
}

void PlotItemGridContour::fill(RenderTarget*) {
    Kernel* kernel = Kernel::me_;
    const morvellattice::ModelData* model = kernel ? kernel->modelData() : nullptr;
    if (!model) return;
    // Stored before the walk, since the walk takes its units from it and the caption reads it
    // afterwards.
    fieldUnits_ = model->useFieldUnits;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    // A cut that is not active counts as no plane, whatever its side and on-plane flags say.
    const CutPlaneObject* plane = cut.getActive() ? cut.getPlane() : nullptr;
    const GridContourWalk::Drawing drawing =
        GridContourWalk::drawing(plane, cut.getOnPlane(), cut.getFront(), cut.getBack());
    auto* global = const_cast<morvellattice::IGlobal*>(kernel->getGlobal());
    ContourSink sink(contourDisplay_, cut, cellZones_);
    GridContourWalk::run(
        global, usesSubLatticeGrid(), fieldUnits_, lowerLimit_, upperLimit_, drawing,
        [this](const morvellattice::ILattice* l, const morvellattice::IZone* z) { return getGridValue(l, z); }, sink);
}

QStringList PlotItemGridContour::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    // A negative number means no polygon of this item is under the point, and the base's lines are
    // returned alone.
    const int n = getObjectNumber(target, point, 0, false);
    if (n < 0) return lines;
    if (size_t(n) < cellZones_.size()) lines << QStringLiteral("Grid Index = %1").arg(cellZones_[size_t(n)]);
    DVect3 p;
    // The value is read at the point hit on the polygon; when no intersection is found, only the
    // grid index line is added.
    if (contourDisplay_.getIntersection(target, point, unsigned(n), &p)) {
        const double value = contourDisplay_.getContourValue(n, p);
        lines << QStringLiteral("Value = %1 at %2,%3,%4")
                     .arg(value, 0, 'g', -1)
                     .arg(p.x(), 0, 'g', -1)
                     .arg(p.y(), 0, 'g', -1)
                     .arg(p.z(), 0, 'g', -1);
    }
    return lines;
}

bool PlotItemGridContour::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    // The index list stands in for the polygon count, as both have the same length. A null out
    // turns the call into a plain test of whether polygon n exists.
    if (n >= cellZones_.size()) return false;
    // the polygon's first corner
    if (out) *out = contourDisplay_.getVertex(contourDisplay_.getObject(int(n)).first);
    return true;
}
