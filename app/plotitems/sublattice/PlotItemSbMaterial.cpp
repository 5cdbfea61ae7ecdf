/*
 * Draws nodes of active sub-lattice zones as points labelled by material or as excavation.
 * generate() runs walk(), which picks nodes zone by zone or face by face, and hands each one to
 * drawNode(), which applies the seam, material and excavation switches, the label switch and the
 * cut plane. A node that passes them all adds one point and one record, so both stores share an
 * index that the mouse-over and getSurfacePosition() rely on. The setters change one option each
 * and ask for a regenerate when the value is new.
 */
#include "plotitems/sublattice/PlotItemSbMaterial.h"

#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/sublattice/SbItemModel.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "sublattice/IFace.h"
#include "sublattice/IZoneSB.h"

#include "core/IGlobal.h"
#include "core/INode.h"
#include "core/Kernel.h"
#include "model/ModelData.h"
#include "zones/IGrid.h"

#include "gorsk/Exception.h"
#include "gorsk/Format.h"

#include <QDataStream>

using namespace morvel3d;

namespace {
// An entry's place in these two lists is the value held in displayType_ and displayActive_, used
// by the controls, the caption, the saved block and the comparisons in walk(). Reordering the
// entries would change the meaning of saved items; "face" is 1 and "inactive" is 2.
const QString displayTypes = QStringLiteral("zone,face");
const QString activeFilters = QStringLiteral("all,active,inactive");
const QString blockName = QStringLiteral("PlotItemSbMaterial");
constexpr uint64_t seamBit = 0x20000000ULL;
constexpr uint64_t excavationBit = 0x40000000ULL;

// The material's name when the description's library holds it.
QString materialText(const morvellattice::IGlobal& global, const morvellattice::ModelData& model, int32_t material) {
    const char* name = nullptr;
    try {
        name = global.materialName(material);
    } catch (const Exception&) {
        name = nullptr; // outside the material table
    }
    // Two cases end in the fallback text: a material number without a name, and a name the library
    // does not hold. The null test has to come first, because the lookup needs a real string.
    if (name && model.materials.count(name)) return QString::fromUtf8(name);
    return QStringLiteral("invalid Property");
}
} // namespace

// The state masks are fetched once, at construction. If no kernel exists at that moment, the two
// constants above serve for the item's whole life.
PlotItemSbMaterial::PlotItemSbMaterial(QObject* parent)
    : SbPlotItem(parent, true), points_(3, nullptr, nullptr),
      seamMask_(morvellattice::Kernel::me_ ? morvellattice::Kernel::me_->seamFlag() : seamBit),
      excavationMask_(morvellattice::Kernel::me_ ? morvellattice::Kernel::me_->excavationFlag() : excavationBit) {
    insertEntityPrivate(nullptr, &points_);
    AttList* list = points_.getAttList();
    list->setSwitch(0, true);
    list->setSwitch(1, false);
    list->setSwitch(2, true);
    list->setIndexMode(true);
    // walk() leaves out the points of labels that are switched off, so a changed label switch
    // needs a full regenerate to bring them back.
    connect(&points_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
}

PlotItemSbMaterial::~PlotItemSbMaterial() = default;

void PlotItemSbMaterial::setDisplayType(int type) {
    // An unchanged value ends here, which also stops the round trip when the list control answers
    // displayTypeChanged with the value it was just given. Any integer is stored; walk() draws
    // nothing for a type other than 0 or 1.
    if (type == displayType_) return;
    displayType_ = type;
    emit displayTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemSbMaterial::setDisplayActive(int filter) {
    if (filter == displayActive_) return;
    displayActive_ = filter;
    emit displayActiveChanged(filter);
    regenerateRequired(true);
}

void PlotItemSbMaterial::setPlotSeam(bool on) {
    if (on == plotSeam_) return;
    plotSeam_ = on;
    regenerateRequired(true);
}

void PlotItemSbMaterial::setPlotMaterial(bool on) {
    if (on == plotMaterial_) return;
    plotMaterial_ = on;
    regenerateRequired(true);
}

void PlotItemSbMaterial::setPlotExcavation(bool on) {
    if (on == plotExcavation_) return;
    plotExcavation_ = on;
    regenerateRequired(true);
}

void PlotItemSbMaterial::copy(const Entity* other) {
    PlotItem::copy(other);
    // Another kind of item gives a null cast, and then just the base's part is copied.
    if (const auto* o = qobject_cast<const PlotItemSbMaterial*>(other)) {
        displayType_ = o->displayType_;
        displayActive_ = o->displayActive_;
    }
}

void PlotItemSbMaterial::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    legend->add(
        painter,
        qformatPercent("%1 - %2", sbListItem(displayTypes, displayType_), sbListItem(activeFilters, displayActive_)), 2,
        true);
}

AWList PlotItemSbMaterial::addControls(QWidget* parent) {
    AWList list;
    AttributeWidget* active = AttributeWidget::addRow(QStringLiteral("Active"), parent);
    active->addListTool(activeFilters.split(QLatin1Char(',')), displayActive_);
    active->addStretchTool(1);
    active->listConnect(this, SLOT(setDisplayActive(int)), SIGNAL(displayActiveChanged(int)));
    list.append(active);
    AttributeWidget* type = AttributeWidget::addRow(QStringLiteral("Type"), parent);
    type->addListTool(displayTypes.split(QLatin1Char(',')), displayType_);
    type->addStretchTool(1);
    type->listConnect(this, SLOT(setDisplayType(int)), SIGNAL(displayTypeChanged(int)));
    list.append(type);
    struct Flag {
        const char* caption;
        bool value;
        // Holds the text made by SLOT(), which Qt matches at run time: renaming a setter without
        // changing the table below still compiles, but the box no longer reaches it.
        const char* slot;
    };
    const Flag flags[] = {{"Plot Seam", plotSeam_, SLOT(setPlotSeam(bool))},
                          {"Plot Material", plotMaterial_, SLOT(setPlotMaterial(bool))},
                          {"Plot Excavation", plotExcavation_, SLOT(setPlotExcavation(bool))}};
    for (const Flag& f : flags) {
        AttributeWidget* w = AttributeWidget::addRow(QLatin1String(f.caption), parent);
        w->addBoolTool(f.value);
        w->addStretchTool(1);
        // The three flags have no change signal, hence the null.
        w->boolConnect(this, f.slot, nullptr);
        list.append(w);
    }
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemSbMaterial::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 2, blockName);
    // The order is part of the format and has to match restore(): the three flags, then the type,
    // then the filter. A new field belongs at the end, with a higher block version.
    stream << plotSeam_ << plotExcavation_ << plotMaterial_ << qint32(displayType_) << qint32(displayActive_);
}

void PlotItemSbMaterial::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 2, blockName);
        bool seam = plotSeam_, excavation = plotExcavation_, material = plotMaterial_;
        // The locals start from the current values, so a field an older block lacks stays as it
        // is. A version 0 block holds the three flags alone, version 1 adds the type and version 2
        // the filter.
        qint32 type = displayType_, filter = displayActive_;
        stream >> seam >> excavation >> material;
        if (block.version() >= 1) stream >> type;
        if (block.version() >= 2) stream >> filter;
        blockrestore::checkStream(stream, blockName);
        block.end();
        // Members are touched from here on, after the reads, the stream check and the end of the
        // block have succeeded.
        plotSeam_ = seam;
        plotExcavation_ = excavation;
        plotMaterial_ = material;
        setDisplayType(type);
        setDisplayActive(filter);
    });
}

void PlotItemSbMaterial::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemSbMaterial::generate(RenderTarget* target) {
    // without a description the display keeps what it showed
    if (!SbItemModel::description()) return;
    PlotItem::generate(target);
    points_.clear();
    records_.clear();
    try {
        walk();
    } catch (...) {
        records_.clear();
        throw;
    }
}

void PlotItemSbMaterial::walk() {
    if (displayType_ != 0 && displayType_ != 1) return;
    SbItemModel m;
    if (!m.open()) return;
    // The cache must not outlive a generate: the same material number may stand for another name
    // in the next one.
    labels_.clear();
    const int32_t n = m.zoneCount();
    for (int32_t i = 0; i < n; ++i) {
        // the face walk asks once, before its first zone
        if ((displayType_ == 0 || i == 0) && !m.ready()) return;
        const morvellattice::IZoneSB* zone = m.zone(i);
        if (!zone || !zone->isActive()) continue;
        if (displayType_ == 0) {
            const int32_t count = zone->getNumberNodes();
            for (int32_t j = 0; j < count; ++j) {
                const int32_t index = zone->getNodeIndex(j);
                // The range is tested while the index is still signed; a negative one would turn
                // into a huge number in the cast to uint32_t below.
                if (index < 0 || index >= m.grid->nodeCount()) continue;
                // The record gets j, the node's place within the zone, whereas the face display
                // below passes the grid's node index. The node number in the mouse-over therefore
                // depends on the display type.
                if (const morvellattice::INode* node = zone->getNode(uint32_t(index))) drawNode(m, i, *node, j);
            }
            continue;
        }
        for (uint32_t f = 0; f < 6; ++f) {
            const morvellattice::IFace* face = zone->getFace(f);
            if (!face) continue;
            const bool boundary = face->isBoundary();
            // Filter 1 keeps boundary faces and 2 keeps the others; 0 or any other value lets
            // every face through. The filter has no effect in the zone display, which has already
            // moved on to the next zone.
            if ((displayActive_ == 1 && !boundary) || (displayActive_ == 2 && boundary)) continue;
            const std::vector<int32_t>* side = face->getSide(*zone);
            if (!side) continue;
            for (const int32_t index : *side) {
                if (index < 0 || index >= m.grid->nodeCount()) continue;
                if (const morvellattice::INode* node = zone->getNode(uint32_t(index))) drawNode(m, i, *node, index);
            }
        }
    }
}

void PlotItemSbMaterial::drawNode(const SbItemModel& m, int32_t zone, const morvellattice::INode& node,
                                  int32_t number) {
    const uint64_t state = node.stateWord();
    const bool excavated = (state & excavationMask_) != 0;
    const bool seam = (state & seamMask_) != 0;
    if (excavated && !plotExcavation_) return;
    // Excavation wins over the other two states, so a seam node that is also excavated depends on
    // plotExcavation_ alone. Of the rest, with plotSeam_ on and plotMaterial_ off, just the seam
    // nodes pass.
    if (!excavated && !((plotMaterial_ && !seam) || (plotSeam_ && seam))) return;
    // one label per material (and one for excavation), found once per generate
    const int32_t key = excavated ? -1 : node.material();
    auto known = labels_.constFind(key);
    if (known == labels_.constEnd()) {
        const QString text =
            excavated ? QStringLiteral("Excavation") : materialText(*m.global, *m.model, node.material());
        known = labels_.insert(key, points_.getAttList()->findOrCreateLabel(text, true));
    }
    const int label = known.value();
    // This test follows the label's creation on purpose: a material that is switched off still
    // appears in the list, where it can be switched on again.
    if (!points_.getAttList()->getBool(label)) return;
    const DVect3 p = node.position(m.units);
    // A point the cut plane rejects gets no record either, which keeps record n and object n the
    // same node.
    if (!points_.addPoint(getCutPlaneInformation(), p, label)) return;
    records_.push_back({zone, number, float(p.x()), float(p.y()), float(p.z()), points_.getAttList()->getLabel(label)});
}

QStringList PlotItemSbMaterial::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = sbPickedRecord(*this, target, point, records_.size());
    if (n < 0) return lines;
    const SbNodeRecord& r = records_[size_t(n)];
    lines << qformatPercent("Zone %1, Node %2, %3", r.zone, r.node, r.material);
    lines << QStringLiteral("Position (%1, %2, %3)")
                 .arg(double(r.x), 0, 'g', -1)
                 .arg(double(r.y), 0, 'g', -1)
                 .arg(double(r.z), 0, 'g', -1);
    return lines;
}

// n counts records, which match the point objects one to one. A null out makes this a plain test
// of whether record n exists.
bool PlotItemSbMaterial::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    if (out) *out = points_.getVertex(points_.getObject(int(n)).first);
    return true;
}
