/*
 * Contours one plug-in property over the springs that have a spring model. The initialize method
 * reads the property names from the plug-in that the description names, and the chosen index
 * selects both the name in the legend and the value that fill asks for. The generate method clears
 * the old data and calls fill, which drops values outside the limits and adds each accepted point
 * together with its record. Hover text and position lookup depend on the two lists having the same
 * order. Changes to the index, the limits, the map or the points request a new generate.
 */
#include "PlotItemUDM.h"

#include "MaterialItemAccess.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"
#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/attributes/LimitRows.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/ISpringModel.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include <limits>

using namespace morvel3d;
using morvellattice::Kernel;

namespace {

const char* const blockName = "PlotItemUDM";
constexpr double largest = std::numeric_limits<double>::max();

// The plug-in the description names, null without one loaded.
morvellattice::ISpringModel* namedPlugin(const morvellattice::ModelData& model) {
    // Null stands both for a missing kernel and for a name the kernel has no model for, so callers
    // need one test.
    return Kernel::me_ ? Kernel::me_->getSpringModel(model.springModel) : nullptr;
}

} // namespace

PlotItemUDM::PlotItemUDM(QObject* parent) : PlotItem(parent, 0), points_(1, nullptr, nullptr) {
    points_.setSkipOperation(SkipSave | SkipRestore, true); // in the item's own block
    insertEntityPrivate(nullptr, &points_);
    insertEntityPrivate(nullptr, &map_);
    const auto regenerate = [this] { regenerateRequired(true); };
    connect(&points_, &Entity::renderRequired, this, regenerate);
    connect(points_.getAttContour(), &Entity::renderRequired, this, regenerate);
    connect(&map_, &AttMap::mapChanged, this, regenerate);
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
}

PlotItemUDM::~PlotItemUDM() = default;

void PlotItemUDM::setVariableIndex(int index) {
    // Setting the current index again costs no regeneration.
    if (index == variableIndex_) return;
    variableIndex_ = index;
    regenerateRequired(true);
}

void PlotItemUDM::setLowerLimit(const double& limit) {
    // An unchanged limit returns before the signal, so a control that sends back the value it was
    // just given does not start a loop.
    if (limit == lowerLimit_) return;
    lowerLimit_ = limit;
    emit lowerLimitChanged(limit);
    regenerateRequired(true);
}

void PlotItemUDM::setUpperLimit(const double& limit) {
    if (limit == upperLimit_) return;
    upperLimit_ = limit;
    emit upperLimitChanged(limit);
    regenerateRequired(true);
}

void PlotItemUDM::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemUDM*>(other);
    if (!o) return;
    // Assigned directly, while the limits go through their setters and so emit their signals when
    // they differ.
    variableIndex_ = o->variableIndex_;
    setLowerLimit(o->lowerLimit_);
    setUpperLimit(o->upperLimit_);
}

void PlotItemUDM::initialize(RenderTarget* target) {
    PlotItem::initialize(target);
    const morvellattice::ModelData* model = materialitems::description();
    const morvellattice::ISpringModel* plugin = model ? namedPlugin(*model) : nullptr;
    // Leaving early keeps the names already held; they are not cleared.
    if (!plugin) return;
    const char* names = plugin->propertyNames();
    if (!names || !*names) return;
    // Position in the comma-separated text becomes the zero-based index: "a,b,c" gives 0 = a, 1 =
    // b, 2 = c. Blanks around a comma stay part of the name.
    const QStringList list = QString::fromUtf8(names).split(QLatin1Char(','));
    for (int i = 0; i < list.size(); ++i)
        variableNames_.insert(i, list[i]);
}

void PlotItemUDM::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // An index without a name, such as one restored before any names were read, adds no legend
    // line.
    if (!legend || !variableNames_.contains(variableIndex_)) return;
    legend->add(painter, QStringLiteral("Spring Variable : ") + variableNames_.value(variableIndex_), 2, true);
}

AWList PlotItemUDM::addControls(QWidget* parent) {
    AWList list;
    limitrows::appendRows(list, parent, this, lowerLimit_, upperLimit_, largest);
    if (!variableNames_.isEmpty()) {
        AttributeWidget* names = AttributeWidget::addRow(QStringLiteral("Variable Name"), parent);
        // The map returns its values in key order and its keys run from 0 without gaps, so the row
        // picked in the list equals the variable index.
        names->addListTool(variableNames_.values(), variableIndex_);
        names->addStretchTool(1);
        names->listConnect(this, SLOT(setVariableIndex(int)), SIGNAL(variableIndexChanged(int)));
        list.append(names);
    }
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemUDM::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, QLatin1String(blockName));
    // The points skip the base's save, so their data is written here and must be read at the same
    // place in restore.
    points_.save(stream);
    stream << qint32(variableIndex_) << lowerLimit_ << upperLimit_;
}

void PlotItemUDM::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, QLatin1String(blockName));
        points_.restore(stream);
        qint32 index = 0;
        // A version 0 block has no limits, so these starting values leave the current ones
        // unchanged.
        double lower = lowerLimit_, upper = upperLimit_;
        stream >> index;
        if (block.version() >= 1) {
            stream >> lower >> upper;
            // NaN is the one value that differs from itself. Left in place, it would fail every
            // comparison in fill and hide all springs.
            if (lower != lower) lower = noLowerLimit;
            if (upper != upper) upper = noUpperLimit;
        }
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        // The setters run after the stream check and the block end, so their signals carry only
        // values that were read in full.
        setVariableIndex(index);
        setLowerLimit(lower);
        setUpperLimit(upper);
    });
}

void PlotItemUDM::generate(RenderTarget* target) {
    points_.clear();
    records_.clear();
    points_.getAttContour()->clear();
    PlotItem::generate(target);
    try {
        fill();
    } catch (...) {
        records_.clear();
        throw;
    }
}

void PlotItemUDM::fill() {
    const morvellattice::ModelData* model = materialitems::description();
    // The named plug-in only decides whether anything is drawn; the values below come from the
    // model attached to each spring.
    if (!model || !namedPlugin(*model)) return;
    materialitems::LatticeRead m;
    if (!m.open()) return;
    fieldUnits_ = m.fieldUnits;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    const int64_t n = m.lattice->springCount();
    int64_t ordinal = 1;
    for (int64_t i = 0; i < n; ++i) {
        if (!m.ready()) return;
        const morvellattice::ISpring* spring = m.lattice->spring(i);
        const morvellattice::ISpringModel* plugin = spring ? spring->springModel() : nullptr;
        if (!plugin) continue;
        const DVect3 p1 = m.lattice->node(spring->end1())->position(m.fieldUnits);
        const DVect3 p2 = m.lattice->node(spring->end2())->position(m.fieldUnits);
        // The plug-in counts properties from 1, so variable index 0 asks for property 1.
        const double value = plugin->propertyValue(spring->modelState(), variableIndex_ + 1);
        // also refuses a value that is not a number
        if (!(value >= lowerLimit_ && value <= upperLimit_)) continue;
        // Only the drawn midpoint goes through the map. The record keeps the end positions
        // unmapped, and the hover text shows those.
        if (!points_.addPoint(cut, map_.transform((p1 + p2) * 0.5), value)) continue;
        UdmRecord r;
        // Counts drawn springs only: if the third and eighth springs are the first to pass, they
        // get ordinals 1 and 2.
        r.ordinal = ordinal++;
        for (int k = 0; k < 3; ++k) {
            r.end1[k] = float(p1[k]);
            r.end2[k] = float(p2[k]);
        }
        r.value = value;
        records_.push_back(r);
    }
}

QStringList PlotItemUDM::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    if (n < 0 || size_t(n) >= records_.size()) return lines;
    const UdmRecord& r = records_[size_t(n)];
    // Five significant digits, so 1234.567 reads as 1234.6.
    lines << QStringLiteral("Value = %1").arg(r.value, 0, 'g', 5);
    lines << QStringLiteral("End1 (%1,%2,%3) End2 (%4,%5,%6)")
                 .arg(double(r.end1[0]), 0, 'g', 6)
                 .arg(double(r.end1[1]), 0, 'g', 6)
                 .arg(double(r.end1[2]), 0, 'g', 6)
                 .arg(double(r.end2[0]), 0, 'g', 6)
                 .arg(double(r.end2[1]), 0, 'g', 6)
                 .arg(double(r.end2[2]), 0, 'g', 6);
    return lines;
}

bool PlotItemUDM::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    if (out) *out = points_.getVertex(int(n));
    return true;
}
