/*
 * Draws the sub-lattice's zones as outlined polygons and keeps one record per polygon for picking.
 * A generate empties polygons and records together, then walk() goes through the zones, closes
 * each polygon with markObject() and pushes a record only if the polygon was kept. Picking and
 * surface positions rely on that pairing, since they use the polygon number as an index into the
 * records. Changes of the display type, the polygons' settings or the kernel's plot ask for a new
 * generate.
 */
#include "plotitems/sublattice/PlotItemSbGrid.h"

#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/fields/GridContourWalk.h"
#include "plotitems/sublattice/SbItemModel.h"

#include "cassel/AttributeWidget.h"
#include "cassel/CutPlaneInformation.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "sublattice/IZoneSB.h"

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include "gorsk/Format.h"

#include <QDataStream>

using namespace morvel3d;

namespace {
// The position in this list is the value of displayType_ that save() writes, 0 for zone and 1 for
// face, so reordering the names would change what saved files mean.
const QString displayTypes = QStringLiteral("zone,face");
const QString blockName = QStringLiteral("PlotItemSbGrid");
} // namespace

PlotItemSbGrid::PlotItemSbGrid(QObject* parent) : SbPlotItem(parent, true), polygons_(nullptr) {
    insertEntityPrivate(nullptr, &polygons_);
    connect(&polygons_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
    polygons_.getPolygonAttribute()->setFill(false);
    // outlines of whole boxes: the back edges too
    polygons_.getPolygonAttribute()->setBackfaceCulling(false);
    polygons_.getAttLine()->setWidth(2);
    AttList* list = polygons_.getAttList();
    list->setSwitch(0, true);
    list->setSwitch(1, false);
    list->setSwitch(2, true);
    list->setIndexMode(true);
    // shares the polygons' labels; holds nothing of its own
    points_ = new DI2Points(1, list, this);
    insertEntityPrivate(nullptr, points_);
    points_->setSkipOperation(SkipRender, true);
    connect(points_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    setTransparencyActive(true);
    setTransparency(75);
    // The indices are kept because walk() looks the labels up by number for every zone.
    activeLabel_ = list->findOrCreateLabel(QStringLiteral("Active"), true);
    inactiveLabel_ = list->findOrCreateLabel(QStringLiteral("Inactive"), true);
}

PlotItemSbGrid::~PlotItemSbGrid() = default;

void PlotItemSbGrid::setDisplayType(int type) {
    // The control is connected in both directions; returning on an equal value ends the round trip
    // and spares a needless generate.
    if (type == displayType_) return;
    displayType_ = type;
    emit displayTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemSbGrid::copy(const Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemSbGrid*>(other)) displayType_ = o->displayType_;
}

void PlotItemSbGrid::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    const morvellattice::ModelData* model = SbItemModel::description();
    // Without a description the unit is unknown, so the whole line is left out.
    if (!legend || !model) return;
    legend->add(painter,
                qformatPercent("%1 %2", sbListItem(displayTypes, displayType_),
                               model->useFieldUnits ? QStringLiteral("(ft)") : QStringLiteral("(m)")),
                2, true);
}

AWList PlotItemSbGrid::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* type = AttributeWidget::addRow(QStringLiteral("Display type"), parent);
    type->addListTool(displayTypes.split(QLatin1Char(',')), displayType_);
    type->addStretchTool(1);
    type->listConnect(this, SLOT(setDisplayType(int)), SIGNAL(displayTypeChanged(int)));
    list.append(type);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemSbGrid::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, blockName);
    stream << qint32(displayType_);
}

void PlotItemSbGrid::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, blockName);
        // Read into a local and applied only after the stream check and the end of the block, so a
        // failed read never reaches displayType_. The base has been read by then, which is why the
        // whole sequence runs inside restoreOrKeep.
        qint32 type = displayType_;
        stream >> type;
        blockrestore::checkStream(stream, blockName);
        block.end();
        setDisplayType(type);
    });
}

void PlotItemSbGrid::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemSbGrid::generate(RenderTarget* target) {
    PlotItem::generate(target);
    polygons_.clear();
    points_->clear();
    records_.clear();
    try {
        walk();
    } catch (...) {
        // A walk that throws halfway has already pushed records; with the list empty,
        // getSurfacePosition() refuses every number.
        records_.clear();
        throw;
    }
}

void PlotItemSbGrid::walk() {
    SbItemModel m;
    // restore() accepts any number, so the range is tested here; a type of 7 would otherwise reach
    // the else branch below and be drawn as faces.
    if (!m.open() || (displayType_ != 0 && displayType_ != 1)) return;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    const CutPlaneObject* plane = cut.getActive() ? cut.getPlane() : nullptr;
    const GridContourWalk::Drawing drawing =
        GridContourWalk::drawing(plane, cut.getOnPlane(), cut.getFront(), cut.getBack());
    const double scale = m.units ? morvellattice::units::feetPerMetre : 1.0;
    const AttList* list = polygons_.getAttList();
    const int32_t n = m.zoneCount();
    for (int32_t i = 0; i < n; ++i) {
        // Stopping here leaves a partial drawing whose polygons and records still match.
        if (!m.ready()) return;
        const morvellattice::IZoneSB* zone = m.zone(i);
        if (!zone) continue;
        const int label = zone->isActive() ? activeLabel_ : inactiveLabel_;
        // The sign is tested first, so getBool() is never asked for label -1.
        if (label < 0 || !list->getBool(label)) continue;
        // Filled once per zone and pushed once per kept polygon, so several records can name the
        // same zone. In the face display with nothing dropped, zone 0 owns records 0 to 5 and zone
        // 1 owns 6 to 11.
        SbZoneRecord record;
        record.zone = uint64_t(i);
        zone->getGridIndices(record.i, record.j, record.k);
        if (displayType_ == 0) {
            const GridContourWalk::Corners corners = GridContourWalk::corners(zone->extent(), scale, 0.0);
            if (drawing.sections && drawing.plane) {
                CPFaceArray sections;
                GridContourWalk::section(*drawing.plane, corners, &sections);
                for (const CPFace& polygon : sections) {
                    for (const CPVertex& v : polygon.vertices)
                        polygons_.addVertex(v.position, true);
                    // This overload is compared with 0, so a result of 0 counts as a polygon made;
                    // the overload taking the cut is tested for truth instead.
                    if (polygons_.markObject(label, uint64_t(i)) >= 0) records_.push_back(record);
                }
            }
            if (drawing.cells)
                for (const auto& face : GridContourWalk::faceCorners) {
                    for (int k : face)
                        polygons_.addVertex(corners[size_t(k)].position, true);
                    if (polygons_.markObject(cut, label, uint64_t(i))) records_.push_back(record);
                }
        } else if (drawing.cells) {
            for (uint32_t f = 0; f < 6; ++f) {
                morvellattice::IZoneSB::FaceCorners face;
                zone->getFaceData(f, face);
                for (const DVect3& c : face.corner)
                    polygons_.addVertex(c * scale, true);
                // The push must stay tied to this result: a record for a dropped polygon would
                // shift all later ones, and the mouse would name the wrong zone.
                if (polygons_.markObject(cut, label, uint64_t(i))) records_.push_back(record);
            }
        }
    }
}

QStringList PlotItemSbGrid::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    // A negative number means no record was hit, and only the base's lines are returned.
    const int n = sbPickedRecord(*this, target, point, records_.size());
    if (n < 0) return lines;
    const SbZoneRecord& r = records_[size_t(n)];
    lines << qformatPercent("Zone (%1) - IJK = (%2,%3,%4)", r.zone, r.i, r.j, r.k);
    return lines;
}

bool PlotItemSbGrid::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    // Gives the polygon's first vertex, not the spot under the pointer; a null out only asks
    // whether n has a record.
    if (out) *out = polygons_.getVertex(polygons_.getObject(int(n)).first);
    return true;
}
