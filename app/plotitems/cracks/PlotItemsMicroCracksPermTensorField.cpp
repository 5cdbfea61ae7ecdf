/*
 * Turns the broken springs of each zone into up to three arrows with their pick records. generate
 * empties the display and the records, runs the base's generation and then has fill walk the
 * zones. fill adds to vectors_ and records_ in step, so an object number of the display is also an
 * index into the records; processMouseOver and getSurfacePosition depend on that. A change of the
 * option, of the arrow display or of the kernel's plot state only asks for a regeneration.
 */
#include "plotitems/cracks/PlotItemsMicroCracksPermTensorField.h"

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/AttributeWidget.h"
#include "cassel/CutPlaneInformation.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include "gorsk/SymTensor.h"

#include <QDataStream>

using namespace morvel3d;
using morvellattice::Kernel;

namespace {
const char* const blockName = "PlotItemsMicroCracksPermTensorField";
}

PlotItemsMicroCracksPermTensorField::PlotItemsMicroCracksPermTensorField(QObject* parent)
    : PlotItem(parent, 0), vectors_(nullptr) {
    insertEntityPrivate(nullptr, &vectors_);
    vectors_.setUsesColorByMagnitude(true);
    vectors_.setColorByMagnitude(true);
    vectors_.setArrowHead(false);
    connect(&vectors_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    // The connection is made only if the kernel exists when the item is constructed.
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
}

PlotItemsMicroCracksPermTensorField::~PlotItemsMicroCracksPermTensorField() = default;

void PlotItemsMicroCracksPermTensorField::setIncludeOpenFractures(bool on) {
    // An unchanged value ends here, so the control row, which is wired to both this slot and its
    // signal, cannot bounce a change back and forth.
    if (on == includeOpenFractures_) return;
    includeOpenFractures_ = on;
    emit includeOpenFracturesChanged(on);
    regenerateRequired(true);
}

void PlotItemsMicroCracksPermTensorField::copy(const Entity* other) {
    PlotItem::copy(other);
    // Going through the setter lets an open control row follow the copied value and asks for a
    // regeneration. Another type of entity copies only the base's part.
    if (const auto* o = qobject_cast<const PlotItemsMicroCracksPermTensorField*>(other))
        setIncludeOpenFractures(o->includeOpenFractures_);
}

void PlotItemsMicroCracksPermTensorField::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    const morvellattice::ModelData* model = Kernel::me_ ? Kernel::me_->modelData() : nullptr;
    // The unit line needs both a legend to write to and a model to tell the unit system; otherwise
    // the caption stays as the base drew it.
    if (!legend || !model) return;
    legend->add(painter, model->useFieldUnits ? QStringLiteral("(mD)") : QStringLiteral("(m2)"), 4, true);
}

AWList PlotItemsMicroCracksPermTensorField::addControls(QWidget* parent) {
    AttributeWidget* open = AttributeWidget::addRow(QStringLiteral("Include Open Fractures"),
                                                    QStringLiteral("Include open fractures"), parent);
    open->addBoolTool(includeOpenFractures_);
    open->addStretchTool(1);
    open->boolConnect(this, SLOT(setIncludeOpenFractures(bool)), SIGNAL(includeOpenFracturesChanged(bool)));
    AWList list{open};
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemsMicroCracksPermTensorField::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, QLatin1String(blockName));
    stream << includeOpenFractures_;
}

void PlotItemsMicroCracksPermTensorField::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, QLatin1String(blockName));
        // Read into a local that starts from the present value. The member is set only after the
        // stream check and the end of the block, so an exception from either leaves the option
        // untouched.
        bool open = includeOpenFractures_;
        if (block.version() >= 1) stream >> open;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        setIncludeOpenFractures(open);
    });
}

void PlotItemsMicroCracksPermTensorField::clear() {
    // Display and records must be emptied together, or old records would answer for new arrows.
    PlotItem::clear();
    records_.clear();
}

void PlotItemsMicroCracksPermTensorField::generate(RenderTarget* target) {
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

void PlotItemsMicroCracksPermTensorField::fill() {
    const CutPlaneInformation& cut = getCutPlaneInformation();
    Kernel* kernel = Kernel::me_;
    auto* global = kernel ? const_cast<morvellattice::IGlobal*>(kernel->getGlobal()) : nullptr;
    if (!global || !global->isModelReady()) return;
    const morvellattice::ILattice* lattice = global->getLattice();
    const morvellattice::ModelData* model = kernel->modelData();
    if (!lattice || !model) return;
    const bool field = model->useFieldUnits;
    const morvellattice::IGrid* grid = global->getZoneGrid();
    const int32_t zones = grid ? grid->zoneCount() : 0;
    int64_t tag = 1;
    for (int32_t i = 0; i < zones; ++i) {
        // Asked again for each zone, as the model may stop being ready during the walk. The arrows
        // added so far stay, each with its record.
        if (!global->isModelReady()) return;
        const morvellattice::IZone* zone = grid->zone(i);
        // the permeability per m3 of zone, whatever the display units
        const double volume = zone->extent().volume();
        SymTensor permeability;
        DVect3 centres(0.0, 0.0, 0.0);
        int64_t m = 0;
        for (const morvellattice::ISpring* s : zone->springs()) {
            if (!s || s->brokenState() == 0) continue;
            // A spring that adds nothing to the tensor is left out of m and centres too, so it
            // cannot pull the arrows towards a crack without permeability.
            if (!s->addPermeability(lattice, &permeability, -1.0, includeOpenFractures_)) continue;
            // the centroid of the cracks that carry permeability
            ++m;
            centres += (lattice->nodePosition(s->end1(), field) + lattice->nodePosition(s->end2(), field)) * 0.5;
        }
        // Keeps both divisions below defined: m divides the centre and volume the permeability.
        // The negated test also turns away a NaN volume.
        if (m == 0 || !(volume > 0.0)) continue;
        const DVect3 centre = centres / double(m);
        SymTensorInfo info;
        // principal values come largest first; the arrows go smallest first
        const DVect3 p = permeability.getEigenInfo(&info);
        // Only the value is converted here. The centre already has the display's length unit, and
        // the volume stays in m3.
        const double unit = field ? morvellattice::units::millidarcyPerSquareMetre : 1.0;
        // values and axes must keep the same order. With principal sums 5, 3 and 1, k = 0 draws 1
        // along axis 2 and k = 2 draws 5 along axis 0.
        const double values[3] = {p.z(), p.y(), p.x()};
        const int axes[3] = {2, 1, 0};
        for (int k = 0; k < 3; ++k) {
            // In SI units, a principal sum of 6e-12 in a zone of 2 m3 gives an arrow of length
            // 3e-12.
            const double value = values[k] * unit / volume;
            const int64_t arrow = tag + k + 1;
            // a record only for an arrow the display kept, so that arrow n is record n
            if (!vectors_.addVector(cut, centre, info.getAxes().axis(axes[k]) * value, 0, false)) continue;
            PermeabilityRecord r;
            r.tag = arrow;
            r.value = float(value);
            records_.push_back(r);
        }
        // Reached only by zones that passed the tests above, so a skipped zone uses up no tags.
        // The first zone leaves tag at 4, and the next arrows start at 5.
        tag += 3;
    }
}

QStringList PlotItemsMicroCracksPermTensorField::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    // Without a matching record, the base's lines are returned alone.
    if (n < 0 || size_t(n) >= records_.size() || records_[size_t(n)].tag == 0) return lines;
    lines << QStringLiteral("Principal permeability:  %1")
                 .arg(double(records_[size_t(n)].value), 0, 'e', 3, QLatin1Char(' '));
    return lines;
}

bool PlotItemsMicroCracksPermTensorField::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    // The bound is the record count, which equals the number of arrows kept. A null out just asks
    // whether arrow n exists.
    if (n >= records_.size()) return false;
    if (out) *out = vectors_.getPosition(int(n));
    return true;
}
