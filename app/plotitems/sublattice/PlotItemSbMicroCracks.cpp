/*
 * Draws a disk across each spring that counts as cracked under the chosen joint type. generate()
 * empties the disks and records, runs the base and calls walk(), which decides per spring whether
 * it is drawn, under which label, and with what centre, normal and radius. Each disk that
 * addDisk() accepts gets a record at the same index, from which the mouse-over reads the spring id
 * and end positions. Joint type, label switches, coordinate map and kernel updates all take effect
 * through a new generate.
 */
#include "plotitems/sublattice/PlotItemSbMicroCracks.h"

#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/sublattice/SbItemModel.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"

#include "sublattice/IZoneSB.h"

#include "core/IFlatJoint.h"
#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/UnitFactors.h"

#include "gorsk/Format.h"

#include <QDataStream>

using namespace morvel3d;

namespace {
// An entry's place here is the value of jointType_, which is also saved, so the order must stay: 0
// all, 1 flat joints, 2 broken springs.
const QString jointTypes = QStringLiteral("all,flat joints,broken springs");
const QString blockName = QStringLiteral("PlotItemSbMicroCracks");
// Shared by all items of the class and not reset here, so sketch mode is set once per program run
// and a user's later choice is not overridden by the next item.
bool sketchModeSet = false;
} // namespace

PlotItemSbMicroCracks::PlotItemSbMicroCracks(QObject* parent)
    : SbPlotItem(parent, true), disks_(nullptr, nullptr, nullptr) {
    disks_.setPointDrawMode(1);
    disks_.setSides(6);
    disks_.outlined = false;
    disks_.twoSided = true;
    disks_.setUsesColorByValueControls(true);
    disks_.setPointDrawMode(2);
    AttList* list = disks_.getAttList();
    list->setListName(QStringLiteral("Colors"));
    list->getHeading()->setText(QStringLiteral("Micro Cracks"));
    list->setSwitch(0, true);
    list->setSwitch(2, true);
    list->setIndexMode(false);
    insertEntityPrivate(nullptr, &disks_);
    insertEntityPrivate(nullptr, &map_);
    // Disks under a label that is switched off are not built at all, so a changed label switch
    // needs a new walk.
    connect(&disks_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
    // Disk centres and normals are stored already mapped, so a changed map also means building
    // them again.
    connect(&map_, &AttMap::mapChanged, this, [this](int) { regenerateRequired(true); });
}

PlotItemSbMicroCracks::~PlotItemSbMicroCracks() = default;

void PlotItemSbMicroCracks::setJointType(int type) {
    if (type == jointType_) return;
    jointType_ = type;
    emit jointTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemSbMicroCracks::copy(const Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemSbMicroCracks*>(other)) jointType_ = o->jointType_;
}

void PlotItemSbMicroCracks::initialize(RenderTarget* target) {
    PlotItem::initialize(target);
    // A null target leaves the flag unset, so the first call with a real target still does the
    // switch.
    if (sketchModeSet || !target) return;
    sketchModeSet = true;
    target->setSketchMode(true);
}

void PlotItemSbMicroCracks::reset(RenderTarget* target) {
    PlotItem::reset(target);
    jointType_ = 0;
}

void PlotItemSbMicroCracks::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (legend) legend->add(painter, QStringLiteral("Joint Type: ") + sbListItem(jointTypes, jointType_), 4, true);
}

AWList PlotItemSbMicroCracks::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* type = AttributeWidget::addRow(QStringLiteral("Joint Type"), parent);
    type->addListTool(jointTypes.split(QLatin1Char(',')), jointType_);
    type->addStretchTool(1);
    type->listConnect(this, SLOT(setJointType(int)), SIGNAL(jointTypeChanged(int)));
    list.append(type);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemSbMicroCracks::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 0, blockName);
    stream << qint32(jointType_);
}

void PlotItemSbMicroCracks::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 0, blockName);
        // The value reaches the item through the setter after the stream check and the end of the
        // block, so a failed read leaves jointType_ unchanged.
        qint32 type = jointType_;
        stream >> type;
        blockrestore::checkStream(stream, blockName);
        block.end();
        setJointType(type);
    });
}

void PlotItemSbMicroCracks::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemSbMicroCracks::generate(RenderTarget* target) {
    disks_.clear();
    records_.clear();
    PlotItem::generate(target);
    try {
        walk();
    } catch (...) {
        // Disks may remain from the part walked before the exception; without records
        // getSurfacePosition() refuses all of them.
        records_.clear();
        throw;
    }
}

void PlotItemSbMicroCracks::walk() {
    SbItemModel m;
    if (!SbItemModel::description()) return;
    // Kept for the whole walk so that both end positions and the radius use the same unit.
    fieldUnits_ = SbItemModel::fieldUnits();
    if (!m.open()) return;
    const morvellattice::ILattice* lattice = m.global->getLattice();
    if (!lattice) return;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    // the radius is in metres; the disks meet positions in feet in field units
    const double radiusUnit = fieldUnits_ ? morvellattice::units::feetPerMetre : 1.0;
    AttList* list = disks_.getAttList();
    int32_t sequence = 1;
    int plainLabel = -1;
    const int32_t zones = m.zoneCount();
    for (int32_t i = 0; i < zones; ++i) {
        if (!m.ready()) return;
        const morvellattice::IZoneSB* zone = m.zone(i);
        if (!zone) continue;
        for (const morvellattice::ISpring* s : zone->springs()) {
            // Asked again for each spring as well as each zone. Stopping here keeps the disks
            // found so far, each with its record.
            if (!m.ready()) return;
            if (!s) continue;
            const morvellattice::INode *a = nullptr, *b = nullptr;
            if (!m.ends(*zone, *s, &a, &b)) continue;
            const morvellattice::IFlatJoint* flat = s->flatJoint();
            // Stays 0 for a spring without a flat joint and for joint type 2, where the contacts
            // are not counted. Such a spring has no text and can be drawn only through its own
            // broken state.
            int broken = 0;
            QString text;
            if (flat && (jointType_ == 0 || jointType_ == 1)) {
                const int32_t contacts = flat->elementCount();
                for (int32_t e = 0; e < contacts; ++e)
                    if (const morvellattice::IFJcontact* c = flat->element(e); c && c->state() != 0) ++broken;
                if (broken > 0)
                    text = qformatPercent("FJ %1 % broken", QString::number(broken * 100.0 / contacts, 'f', 2));
            }
            const bool cracked = s->brokenState() != 0;
            // With type 0, a spring that is cracked and also has broken contacts still gives one
            // disk, under its "FJ" label. An unknown type draws nothing.
            const bool drawn = jointType_ == 0   ? cracked || broken > 0
                               : jointType_ == 1 ? broken > 0
                               : jointType_ == 2 ? cracked
                                                 : false;
            if (!drawn) continue;
            // the empty label of the plain cracks is found once
            if (text.isEmpty() && plainLabel < 0) plainLabel = list->findOrCreateLabel(text, true);
            const int label = text.isEmpty() ? plainLabel : list->findOrCreateLabel(text, true);
            // Tested after the label exists, so a label that is switched off stays in the list,
            // but before the geometry is computed for nothing.
            if (!list->getBool(label)) continue;
            const DVect3 p1 = map_.transform(a->position(fieldUnits_));
            const DVect3 p2 = map_.transform(b->position(fieldUnits_));
            DVect3 normal = p2 - p1;
            // Ends that coincide after mapping have length zero; the test avoids dividing by it
            // and leaves a zero normal.
            if (normal.mag() != 0.0) normal = normal / normal.mag();
            // In field units a radius of 0.5 m becomes about 1.64 ft, matching the positions in
            // feet.
            const double radius = lattice->springRadius(s) * radiusUnit;
            // A disk the cut rejects takes neither a record nor a sequence number, so the sequence
            // equals the record index plus one.
            if (!disks_.addDisk(cut, (p1 + p2) * 0.5, normal, radius, label, 0.0)) continue;
            SbCrackRecord r;
            r.sequence = sequence++;
            r.springId = uint32_t(uint64_t(s->id()));
            // Start point first, then end point, each as x, y, z in mapped coordinates; the
            // mouse-over prints the six numbers in this order.
            const float ends[6] = {float(p1.x()), float(p1.y()), float(p1.z()),
                                   float(p2.x()), float(p2.y()), float(p2.z())};
            std::copy(ends, ends + 6, r.ends);
            records_.push_back(r);
        }
    }
}

QStringList PlotItemSbMicroCracks::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = sbPickedRecord(*this, target, point, records_.size());
    if (n < 0) return lines;
    const SbCrackRecord& r = records_[size_t(n)];
    // walk() numbers records from 1, so 0 means the record was not filled.
    if (r.sequence == 0) return lines;
    // Ids are shown counted from one. Widening before the addition keeps the largest 32-bit id
    // from wrapping round to 0.
    lines << qformatPercent("Spring id = %1 ", uint64_t(r.springId) + 1);
    const float* e = r.ends;
    lines << qformatPercent("End1 (%1,%2,%3) End2 (%4,%5,%6)", e[0], e[1], e[2], e[3], e[4], e[5]);
    return lines;
}

bool PlotItemSbMicroCracks::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    // A disk may have several vertices; the first one of object n stands for its position. A null
    // out skips the lookup and just confirms that record n exists.
    if (out) *out = disks_.getVertex(disks_.getObject(int(n)).first);
    return true;
}
