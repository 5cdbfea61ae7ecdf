/*
 * Colours the lattice's nodes by displacement magnitude or by one displacement component. A
 * generation clears the old points and records, and fill then walks the nodes, drops excavated
 * ones and those moved further than the threshold, and adds a display point and a record for each
 * of the rest. Both are appended together, so the index found under the mouse selects the record
 * to show. The component chosen by setComponent decides the plotted value, the caption and the
 * hover label, while the threshold works on the magnitude whatever the component.
 */
#include "PlotItemsDisplacementContour.h"

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QDataStream>

#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::Kernel;

PlotItemsDisplacementContour::PlotItemsDisplacementContour(QObject* parent)
    : PlotItem(parent, 0), contourDisplay_(nullptr, nullptr) {
    insertEntityPrivate(nullptr, &contourDisplay_);
    // One handler serves the display and its contour attribute, so a change to either leads to a
    // new generation.
    const auto regenerate = [this] { regenerateRequired(true); };
    connect(&contourDisplay_, &Entity::renderRequired, this, regenerate);
    connect(&contourDisplay_, &Entity::changed, this, regenerate);
    connect(contourDisplay_.getAttContour(), &Entity::changed, this, regenerate);
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
}

PlotItemsDisplacementContour::~PlotItemsDisplacementContour() = default;

// Shared by the caption and the hover text, so both name the component alike. The numbers must
// agree with the switch in fill and with the order of the list in addControls.
QString PlotItemsDisplacementContour::componentLabel(int component) {
    switch (component) {
    case 0:
        return QStringLiteral("Component: Maginitude");
    case 1:
        return QStringLiteral("Component: X Direction");
    case 2:
        return QStringLiteral("Component: Y Direction");
    case 3:
        return QStringLiteral("Component: Z Direction");
    default:
        return QString();
    }
}

void PlotItemsDisplacementContour::setComponent(int component) {
    // regenerates whatever the value
    const bool changedValue = component != component_;
    // The component is stored without a range check; 7, for instance, gives an empty label and the
    // value 0 at every node. The signal goes out only on a real change, so a listener that sets
    // the same value again does not set off another signal.
    component_ = component;
    if (changedValue) emit componentChanged(component);
    regenerateRequired(true);
}

void PlotItemsDisplacementContour::setDisplacementThreshold(const double& threshold) {
    // A NaN never takes the early return, so setting it signals and regenerates each time.
    if (threshold == threshold_ && !std::isnan(threshold)) return;
    threshold_ = threshold;
    emit displacementThresholdChanged(threshold);
    regenerateRequired(true);
}

void PlotItemsDisplacementContour::copy(const Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemsDisplacementContour*>(other)) threshold_ = o->threshold_;
}

void PlotItemsDisplacementContour::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    const morvellattice::ModelData* model = Kernel::me_ ? Kernel::me_->modelData() : nullptr;
    QString line = componentLabel(component_);
    // Without a model the unit is unknown, and the label stands alone.
    if (model) line += QLatin1String(model->useFieldUnits ? " (in)" : " (m)");
    legend->add(painter, line, 2, true);
    if (records_.empty()) legend->add(painter, QStringLiteral("No nodes to show"), 2, true);
}

AWList PlotItemsDisplacementContour::addControls(QWidget* parent) {
    constexpr double largest = std::numeric_limits<double>::max();
    AWList list;
    AttributeWidget* threshold = AttributeWidget::addRow(QStringLiteral("Disp. mag. threshold "), parent);
    threshold->addDoubleTool(threshold_, -largest, largest);
    threshold->addStretchTool(1);
    threshold->doubleConnect(this, SLOT(setDisplacementThreshold(const double&)),
                             SIGNAL(displacementThresholdChanged(const double&)));
    list.append(threshold);
    AttributeWidget* component = AttributeWidget::addRow(QStringLiteral("Component"), parent);
    // The position in this list is the value passed to setComponent, so the entries must stay in
    // the order magnitude, X, Y, Z.
    component->addListTool(QStringLiteral("Magnitude,X direction,Y direction,Z direction").split(QLatin1Char(',')),
                           component_);
    component->addStretchTool(1);
    component->listConnect(this, SLOT(setComponent(int)), SIGNAL(componentChanged(int)));
    list.append(component);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemsDisplacementContour::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 2, QStringLiteral("PlotItemsDisplacementContour"));
    // restore reads a qint32 first and the threshold second; the cast keeps the stored width
    // explicit.
    stream << qint32(component_) << threshold_;
}

void PlotItemsDisplacementContour::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 2, QStringLiteral("PlotItemsDisplacementContour"));
        // Values are read into locals that start from the current state. A version 1 block holds
        // only the component, so the present threshold survives it.
        qint32 component = component_;
        double threshold = threshold_;
        stream >> component;
        if (block.version() >= 2) stream >> threshold;
        blockrestore::checkStream(stream, QStringLiteral("PlotItemsDisplacementContour"));
        block.end();
        // Reached only once the stream check and the end of the block have passed without an
        // exception. setComponent regenerates even when the stored component equals the current
        // one.
        setComponent(component);
        setDisplacementThreshold(blockrestore::limitOrUnset(threshold, 1e30));
    });
}

void PlotItemsDisplacementContour::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemsDisplacementContour::generate(RenderTarget* target) {
    // Points and records must both restart from empty, or the index under the mouse would pick a
    // record of the previous generation.
    clear();
    PlotItem::generate(target);
    // a failure leaves no pick records behind (the base empties the displays and reports it)
    try {
        fill();
    } catch (...) {
        clear();
        throw;
    }
}

void PlotItemsDisplacementContour::fill() {
    Kernel* kernel = Kernel::me_;
    const morvellattice::IGlobal* global = kernel ? kernel->getGlobal() : nullptr;
    if (!global || !global->isModelReady()) return;
    const morvellattice::ILattice* lattice = const_cast<morvellattice::IGlobal*>(global)->getLattice();
    if (!lattice) return;
    const morvellattice::ModelData* model = kernel->modelData();
    if (!model) return;
    const bool field = model->useFieldUnits;
    const uint64_t excavated = kernel->excavationFlag();
    const int64_t n = lattice->nodeCount();
    // Counts drawn points, not nodes. If the second of three nodes is excavated, the first and
    // third get numbers 1 and 2 at record indices 0 and 1, so a record's number is its index plus
    // one.
    uint64_t number = 1;
    for (int64_t i = 0; i < n; ++i) {
        // Tested on each pass; if the model stops being ready, the points added so far stay with
        // their records.
        if (!global->isModelReady()) return;
        const morvellattice::INode* node = lattice->node(i);
        if (!node || (node->stateWord() & excavated)) continue;
        const DVect3 d = node->displacement(field);
        const double length = d.mag();
        // A displacement of (3, 4, 0) has length 5: a threshold of 5 draws the node and 4.9 skips
        // it, even when only Z is plotted. With component 1 the drawn value is 3, with component 0
        // it is 5. A NaN threshold makes the comparison false, so it limits nothing.
        if (length > threshold_) continue;
        double value = 0.0;
        switch (component_) {
        case 0:
            value = length;
            break;
        case 1:
            value = d.x();
            break;
        case 2:
            value = d.y();
            break;
        case 3:
            value = d.z();
            break;
        default:
            break;
        }
        contourDisplay_.addPoint(node->position(field), value, number);
        NodeValueRecord r;
        // The increment comes after addPoint has used the number, so the point and its record
        // carry the same one.
        r.number = number++;
        r.value = float(value);
        records_.push_back(r);
    }
}

QStringList PlotItemsDisplacementContour::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    // The result is an index into the records, negative when there is nothing to report. The value
    // is printed with three decimals in exponent form, so 12500 reads 1.250e+04.
    const int n = getObjectNumber(target, point, 0, false);
    if (n < 0 || size_t(n) >= records_.size() || records_[size_t(n)].number == 0) return lines;
    lines << componentLabel(component_)
          << QStringLiteral("Value = %1").arg(double(records_[size_t(n)].value), 0, 'e', 3);
    return lines;
}

bool PlotItemsDisplacementContour::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    // a position only for a point the display holds, never a success without one
    if (n >= unsigned(contourDisplay_.getVertexCount())) return false;
    if (out) *out = contourDisplay_.getVertex(int(n));
    return true;
}
