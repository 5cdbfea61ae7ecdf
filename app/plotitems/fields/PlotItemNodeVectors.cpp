/*
 * Shared machinery for drawing one vector per node and reporting it under the mouse. The subclass
 * chooses the vector and its wording; this class sets up the display, filters the nodes and keeps
 * a record for each arrow. generate clears arrows and records, runs the base class and then calls
 * fill. Mouse-over, surface position and the empty-caption line all depend on the records staying
 * in step with the arrows.
 */
#include "PlotItemNodeVectors.h"

#include "cassel/AttributeWidget.h"
#include "cassel/CutPlaneInformation.h"
#include "cassel/LegendBase.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::Kernel;

PlotItemNodeVectors::PlotItemNodeVectors(QObject* parent, const QString& name)
    : PlotItem(parent, 0), vectorDisplay_(nullptr) {
    insertEntityPrivate(nullptr, &vectorDisplay_);
    // Keeps the base class from saving or restoring the display, which the subclass writes in its
    // own block; otherwise it would be stored twice.
    vectorDisplay_.setSkipOperation(Entity::SkipSave | Entity::SkipRestore, true);
    vectorDisplay_.setColorByMagnitude(true);
    vectorDisplay_.setArrowHead(false);
    vectorDisplay_.setArrowQuality(8);
    AttList* list = vectorDisplay_.getAttList();
    list->setListName(name);
    list->getHeading()->setText(name);
    list->addLabel(name, QColor(), true);
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    connect(&vectorDisplay_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    // Without a kernel at construction this connection is never made, and model updates do not
    // reach the item.
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
}

PlotItemNodeVectors::~PlotItemNodeVectors() = default;

bool PlotItemNodeVectors::changeThreshold(double threshold) {
    // NaN compares unequal even to itself, so passing NaN stores it and regenerates every time.
    // Passing 1e30 to a new item returns false and does nothing.
    if (threshold == threshold_ && !std::isnan(threshold)) return false;
    threshold_ = threshold;
    regenerateRequired(true);
    return true;
}

AttributeWidget* PlotItemNodeVectors::thresholdRow(const QString& caption, const QString& help, const char* slot,
                                                   const char* signal, QWidget* parent) {
    // The lower limit is the negated maximum because numeric_limits<double>::min() is the smallest
    // positive normal value, not the most negative one.
    constexpr double largest = std::numeric_limits<double>::max();
    AttributeWidget* row =
        help.isEmpty() ? AttributeWidget::addRow(caption, parent) : AttributeWidget::addRow(caption, help, parent);
    row->addDoubleTool(threshold_, -largest, largest);
    row->addStretchTool(1);
    // Both names are looked up on this object, so the subclass that asks for the row has to
    // declare the slot and the signal.
    row->doubleConnect(this, slot, signal);
    return row;
}

void PlotItemNodeVectors::nothingLine(QPainter& painter, LegendBase* legend) const {
    // Empty records cover every cause alike: arrows switched off, no ready model, or all nodes
    // filtered out.
    if (legend && records_.empty()) legend->add(painter, QStringLiteral("No nodes to show"), 2, true);
}

void PlotItemNodeVectors::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemNodeVectors::generate(RenderTarget* target) {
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

void PlotItemNodeVectors::fill() {
    // the user hides the arrows through the display's one label
    if (!vectorDisplay_.getAttList()->getBool(0)) return;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    // The subclass decides through usesCutPlane whether arrows are tested against the cut plane;
    // this picks the addVector overload below.
    const bool cuts = usesCutPlane();
    Kernel* kernel = Kernel::me_;
    const morvellattice::IGlobal* global = kernel ? kernel->getGlobal() : nullptr;
    // A non-null global implies a non-null kernel, which is why kernel is used further down
    // without another test.
    if (!global || !global->isModelReady()) return;
    const morvellattice::ILattice* lattice = const_cast<morvellattice::IGlobal*>(global)->getLattice();
    if (!lattice) return;
    const morvellattice::ModelData* model = kernel->modelData();
    if (!model) return;
    const bool field = model->useFieldUnits;
    const Vector kind = vectorKind();
    const int64_t n = lattice->nodeCount();
    for (int64_t i = 0; i < n; ++i) {
        if (!global->isModelReady()) return;
        const morvellattice::INode* node = lattice->node(i);
        if (!node || node->isInRemovedCore() || node->isExcavated()) continue;
        const DVect3 v = kind == Vector::Velocity            ? node->velocity(field)
                         : kind == Vector::TotalDisplacement ? node->totalDisplacement(field)
                                                             : node->displacement(field);
        // Compared in the units the vector was fetched in. With a threshold of 0.5 a length of 0.5
        // is drawn and 0.6 is not; a negative threshold hides every node with a finite vector, and
        // a NaN threshold hides none.
        if (v.mag() > threshold_) continue;
        const DVect3 at = node->position(field);
        // a record only for an arrow the display kept, so that arrow n is record n
        const bool kept =
            cuts ? vectorDisplay_.addVector(cut, at, v, 0, false) : vectorDisplay_.addVector(at, v, 0, false);
        if (!kept) continue;
        NodeVectorRecord r;
        // The node index plus 1, not the record index: if nodes 0 and 2 are kept, records 0 and 1
        // hold the numbers 1 and 3.
        r.number = uint64_t(i) + 1;
        r.x = float(v.x());
        r.y = float(v.y());
        r.z = float(v.z());
        records_.push_back(r);
    }
}

QStringList PlotItemNodeVectors::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    if (n < 0 || size_t(n) >= records_.size() || records_[size_t(n)].number == 0) return lines;
    const NodeVectorRecord& r = records_[size_t(n)];
    // The length is rebuilt from the stored floats, so no model access is needed here: (3, 4, 0)
    // is shown as 5.000e+00.
    const float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    lines << QStringLiteral("Node ID %1 %2 %3").arg(r.number).arg(vectorWord()).arg(double(length), 0, 'e', 3);
    return lines;
}

bool PlotItemNodeVectors::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    // Records and arrows have equal counts, so this test also bounds the index given to the
    // display.
    if (n >= records_.size()) return false;
    if (out) *out = vectorDisplay_.getPosition(int(n));
    return true;
}
