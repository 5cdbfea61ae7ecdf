/*
 * Draws lattice springs as lines and picks each line's colour label from the spring's flat joint,
 * its plug-in or neither. A generate runs walk, which adds a line to lines_ and a record to
 * records_ in step, so the n-th record describes the n-th line. The caption counts those records,
 * and pickLines turns one of them into text. Label switches are read during the walk, so hiding or
 * showing a label takes a new generate.
 */
#include "plotitems/springs/PlotItemSpringModel.h"

#include "plotitems/springs/SpringItemModel.h"
#include "plotitems/springs/SpringItemText.h"

#include "cassel/SaveBlock.h"

#include "core/IFlatJoint.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/ISpringModel.h"

#include <map>

namespace {
const char* const blockName = "PlotItemSpringModel";
}

PlotItemSpringModel::PlotItemSpringModel(QObject* parent)
    : SpringRecordItem(parent), lines_(nullptr, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &lines_);
    insertEntityPrivate(nullptr, &map_);
    morvel3d::AttList* list = lines_.getAttList();
    list->setSwitch(0, true);
    list->setSwitch(1, false);
    list->setSwitch(2, true);
    regenerateOn(lines_, true);
    // walk leaves out springs whose label is off, so a change in the colour list has to rebuild
    // the lines, not just repaint them.
    connect(list, &morvel3d::Entity::changed, this, [this] { regenerateRequired(true); });
    regenerateOn(map_);
}

PlotItemSpringModel::~PlotItemSpringModel() = default;

void PlotItemSpringModel::walk() {
    SpringItemModel m;
    if (!m.open(true)) return;
    morvel3d::AttList* list = lines_.getAttList();
    // the label of each contact count, plug-in and the default, found once per generate
    std::map<int32_t, int> flatJointLabels;
    // Keyed by the plug-in's address, so a name is converted and looked up once for each plug-in
    // rather than for each spring.
    std::map<const morvellattice::ISpringModel*, int> pluginLabels;
    int defaultLabel = -1;
    const int64_t count = m.lattice->springCount();
    FArray<DVect3, 32> line;
    for (int64_t i = 0; i < count; ++i) {
        const morvellattice::ISpring* spring = m.lattice->spring(i);
        if (!m.ready()) return;
        if (!spring) continue;
        int label = -1;
        // The flat joint is tested first, so it wins over a plug-in on the same spring. A joint of
        // 3 elements gives "Flat joint, 3 contact(s)".
        if (const morvellattice::IFlatJoint* joint = spring->flatJoint()) {
            const int32_t contacts = joint->elementCount();
            auto it = flatJointLabels.find(contacts);
            if (it == flatJointLabels.end())
                it = flatJointLabels
                         .emplace(contacts, list->findOrCreateLabel(
                                                QStringLiteral("Flat joint, %1 contact(s)").arg(contacts), true))
                         .first;
            label = it->second;
        } else if (const morvellattice::ISpringModel* plugin = spring->springModel()) {
            auto it = pluginLabels.find(plugin);
            if (it == pluginLabels.end())
                it = pluginLabels.emplace(plugin, list->findOrCreateLabel(QString::fromUtf8(plugin->name()), true))
                         .first;
            label = it->second;
        } else {
            if (defaultLabel < 0) defaultLabel = list->findOrCreateLabel(QStringLiteral("Default Model"), true);
            label = defaultLabel;
        }
        // The label is made before this test, so it stays in the list, where it can be switched on
        // again, even when all its springs are hidden.
        if (!list->getBool(label)) continue;
        line.clear();
        line.push_back(map_.transform(m.lattice->nodePosition(spring->end1(), m.units)));
        line.push_back(map_.transform(m.lattice->nodePosition(spring->end2(), m.units)));
        // The line is given the number of the record about to be added, counted from 1. A refused
        // line gets no record, which keeps the two in step.
        if (lines_.addObject(line, label, records_.size() + 1) < 0) continue;
        // Stored one up, so that 0 can mean no record in pickLines: spring id 0 is kept and shown
        // as 1.
        records_.push_back({spring->id() + 1});
    }
}

QStringList PlotItemSpringModel::pickLines(const springitems::SpringModelRecord& r) const {
    if (r.shownId == 0) return {};
    return {QStringLiteral("Spring ID %1").arg(r.shownId)};
}

void PlotItemSpringModel::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (records_.empty())
        SpringItemText::addLine(painter, legend, QStringLiteral("No springs to show"));
    else
        SpringItemText::addLine(painter, legend, QStringLiteral("Number of springs: %L1").arg(records_.size()));
}

bool PlotItemSpringModel::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n,
                                             DVect3* out) {
    return objectPosition(lines_, target, point, n, out);
}

void PlotItemSpringModel::save(QDataStream& stream) const {
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    PlotItem::save(stream);
}

// The base's data lies inside the block, as save wrote it, so it must be read between opening the
// block and end.
void PlotItemSpringModel::restoreBlock(QDataStream& stream) {
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    PlotItem::restore(stream);
    block.end();
}
