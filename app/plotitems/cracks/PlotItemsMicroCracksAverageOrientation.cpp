/*
 * Condenses the broken springs of every zone into a single disk, coloured by how densely they fill
 * the zone. Each generation empties the records, lets the base class prepare, and then walks the
 * zones, summing permeability, midpoints and lengths over the springs that contribute. The disk
 * set and the record list grow in step, so an index picked on screen finds both the disk's
 * position and the normal behind the mouse-over dip. A setting that changes asks for a new
 * generation instead of touching disks already drawn.
 */
#include "plotitems/cracks/PlotItemsMicroCracksAverageOrientation.h"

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
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include "gorsk/Orientation3.h"
#include "gorsk/SymTensor.h"

#include <QDataStream>

#include <charconv>

using namespace morvel3d;
using morvellattice::Kernel;

namespace {

const char* const blockName = "PlotItemsMicroCracksAverageOrientation";
constexpr double degree = 0.017453292519943295;

// The shortest decimal text that reads back as the same double.
QString shortest(double value) {
    // The shortest round-trip form of a double takes at most 24 characters, so 32 always hold it.
    // to_chars writes no terminating zero, which is why the length is passed on explicitly.
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, int(r.ptr - text));
}

} // namespace

PlotItemsMicroCracksAverageOrientation::PlotItemsMicroCracksAverageOrientation(QObject* parent)
    : PlotItem(parent, 0), disks_(nullptr, nullptr, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &disks_);
    // its density scale follows the item's own caption line
    disks_.setSkipOperation(SkipCaption, true);
    disks_.setPointDrawMode(1);
    disks_.setSides(8);
    disks_.setColorByContour(true);
    disks_.setUsesColorByValueControls(false);
    disks_.outlined = true;
    disks_.twoSided = true;
    AttList* list = disks_.getAttList();
    list->setName(QStringLiteral("Colors"));
    list->setListName(QStringLiteral("Colors"));
    list->getHeading()->setText(QStringLiteral("Micro Cracks"));
    list->setSwitch(0, true);
    list->setSwitch(2, false);
    // An edit to the disks' own attributes rebuilds the whole item, since the disks exist only as
    // the result of a walk over the zones.
    connect(&disks_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    // The link to the kernel is made only here, so an item constructed while no kernel exists does
    // not get it.
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
}

PlotItemsMicroCracksAverageOrientation::~PlotItemsMicroCracksAverageOrientation() = default;

void PlotItemsMicroCracksAverageOrientation::setUsesDensityAsRadius(bool on) {
    if (on == usesDensityAsRadius_) return;
    usesDensityAsRadius_ = on;
    regenerateRequired(true);
}

void PlotItemsMicroCracksAverageOrientation::setIncludeOpenFractures(bool on) {
    if (on == includeOpenFractures_) return;
    includeOpenFractures_ = on;
    emit includeOpenFracturesChanged(on);
    regenerateRequired(true);
}

// An item of another type hands over only what the base class copies. Going through the setters
// means that a differing value also requests a regeneration.
void PlotItemsMicroCracksAverageOrientation::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemsMicroCracksAverageOrientation*>(other);
    if (!o) return;
    setUsesDensityAsRadius(o->usesDensityAsRadius_);
    setIncludeOpenFractures(o->includeOpenFractures_);
}

void PlotItemsMicroCracksAverageOrientation::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    legend->add(painter, QStringLiteral("Contour Density"), 2, true);
    disks_.renderCaption(painter, legend);
}

AWList PlotItemsMicroCracksAverageOrientation::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* radius = AttributeWidget::addRow(QStringLiteral("Use density as radius"), parent);
    radius->addBoolTool(usesDensityAsRadius_);
    radius->addStretchTool(1);
    radius->boolConnect(this, SLOT(setUsesDensityAsRadius(bool)), SIGNAL(usesDensityAsRadiusChanged(bool)));
    list.append(radius);
    AttributeWidget* open = AttributeWidget::addRow(QStringLiteral("Include Open Fractures"),
                                                    QStringLiteral("Include open fractures"), parent);
    open->addBoolTool(includeOpenFractures_);
    open->addStretchTool(1);
    open->boolConnect(this, SLOT(setIncludeOpenFractures(bool)), SIGNAL(includeOpenFracturesChanged(bool)));
    list.append(open);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemsMicroCracksAverageOrientation::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, QLatin1String(blockName));
    stream << usesDensityAsRadius_ << includeOpenFractures_;
}

void PlotItemsMicroCracksAverageOrientation::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, QLatin1String(blockName));
        // Both values are read into locals that start from the present settings, so a block
        // without the second flag leaves that one as it is. The setters run only after the block
        // has been closed.
        bool density = usesDensityAsRadius_, open = includeOpenFractures_;
        stream >> density;
        if (block.version() >= 1) stream >> open;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        setUsesDensityAsRadius(density);
        setIncludeOpenFractures(open);
    });
}

void PlotItemsMicroCracksAverageOrientation::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemsMicroCracksAverageOrientation::generate(RenderTarget* target) {
    clear();
    PlotItem::generate(target);
    // a failure leaves no pick records behind (the base empties the displays and reports it)
    try {
        // Has to follow the base's generate(), and starts from the empty record list left by
        // clear() above.
        fill();
    } catch (...) {
        clear();
        throw;
    }
}

void PlotItemsMicroCracksAverageOrientation::fill() {
    Kernel* kernel = Kernel::me_;
    auto* global = kernel ? const_cast<morvellattice::IGlobal*>(kernel->getGlobal()) : nullptr;
    // Without a ready model, a lattice or model data the item simply stays empty; none of these
    // cases is reported as an error.
    if (!global || !global->isModelReady()) return;
    const morvellattice::ILattice* lattice = global->getLattice();
    if (!lattice) return;
    const morvellattice::IGrid* grid = global->getZoneGrid();
    const int32_t zones = grid ? grid->zoneCount() : 0;
    const morvellattice::ModelData* model = kernel->modelData();
    if (!model) return;
    const bool field = model->useFieldUnits;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    uint64_t ordinal = 1;
    for (int32_t i = 0; i < zones; ++i) {
        // Readiness is asked again for every zone. If it is lost midway the walk ends, and the
        // disks and records added so far still match one another.
        if (!global->isModelReady()) return;
        const morvellattice::IZone* zone = grid->zone(i);
        const DCube box = zone->extent();
        int64_t n = 0;
        SymTensor permeability;
        DVect3 centres(0.0, 0.0, 0.0);
        double lengths = 0.0;
        for (const morvellattice::ISpring* s : zone->springs()) {
            if (!s || s->brokenState() == 0) continue;
            // A spring that adds nothing to the tensor is skipped before it is counted, so n, the
            // midpoints, the lengths and the permeability all cover the same springs.
            if (!s->addPermeability(lattice, &permeability, -1.0, includeOpenFractures_)) continue;
            ++n;
            // Node positions come in the display unit, so the centre and the mean length need no
            // later conversion. The zone's extent is asked for without that flag, and the density
            // does not follow it.
            const DVect3 p1 = lattice->nodePosition(s->end1(), field);
            const DVect3 p2 = lattice->nodePosition(s->end2(), field);
            centres += (p1 + p2) * 0.5;
            lengths += (p2 - p1).mag();
        }
        if (n == 0) continue;
        const double volume = box.volume();
        // Written as a negated comparison so that a NaN volume is rejected along with zero and
        // negative ones, before the division below.
        if (!(volume > 0.0)) continue;
        // principal values come largest first: the last axis is that of
        // least permeability, across the cracks' mean plane
        SymTensorInfo info;
        permeability.getEigenInfo(&info);
        const DVect3 normal = info.getAxes().axis(2);
        const DVect3 centre = centres / double(n);
        const double density = double(n) / volume;
        // With 6 contributing springs of total length 1.2 in a zone of volume 3, the density is 2
        // and the radius 0.2, or 2 when the density serves as radius. The colour value is the
        // density in both cases.
        const double radius = usesDensityAsRadius_ ? density : lengths / double(n);
        // a record only for a disk the display kept, so that disk n is record n
        if (!disks_.addDisk(cut, centre, normal, radius, 0, density)) continue;
        OrientationRecord r;
        // Numbering starts at 1 and advances only for kept disks, which leaves 0 to mean an empty
        // record in the mouse-over.
        r.ordinal = ordinal++;
        for (int a = 0; a < 3; ++a)
            r.normal[a] = normal[a];
        records_.push_back(r);
    }
}

QStringList PlotItemsMicroCracksAverageOrientation::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    // A negative number means that no disk was hit. The bounds test also covers a pick made while
    // the records are empty.
    if (n < 0 || size_t(n) >= records_.size() || records_[size_t(n)].ordinal == 0) return lines;
    const OrientationRecord& r = records_[size_t(n)];
    // The angles come back in radians and are divided by the size of a degree, so 0.7854 shows as
    // about 45.
    const DVect2 dipDD = Orientation3::getDipDDFromNorm(DVect3(r.normal[0], r.normal[1], r.normal[2]));
    lines
        << QStringLiteral("Dip (%1) DipDirection (%2)").arg(shortest(dipDD.x() / degree), shortest(dipDD.y() / degree));
    return lines;
}

// The record count decides whether the disk exists. A caller may pass a null out to ask only that.
bool PlotItemsMicroCracksAverageOrientation::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    if (out) *out = disks_.getVertex(int(n));
    return true;
}
