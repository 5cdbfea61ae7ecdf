/*
 * Draws lattice nodes as points coloured by which of their three motions are fixed. walk reduces a
 * node's state word to a code from 0 to 7, codeText turns the code into the label text, and the
 * record keeps the code so that a pick can show the same text. A point and its record are added
 * together, after the label's switch has been checked.
 */
#include "plotitems/springs/PlotItemsFixity.h"

#include "plotitems/springs/SpringItemModel.h"
#include "plotitems/springs/SpringItemText.h"

#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/INode.h"

namespace {
const char* const blockName = "PlotItemsFixity";
constexpr uint64_t fixedX = uint64_t(1) << 16;
constexpr uint64_t fixedY = uint64_t(1) << 17;
constexpr uint64_t fixedZ = uint64_t(1) << 18;
} // namespace

PlotItemsFixity::PlotItemsFixity(QObject* parent) : SpringRecordItem(parent), points_(3, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &points_);
    points_.getAttPoint()->setSize(5);
    morvel3d::AttList* list = points_.getAttList();
    list->setSwitch(0, true);
    list->setSwitch(1, false);
    list->setSwitch(2, true);
    regenerateOn(points_, false);
}

PlotItemsFixity::~PlotItemsFixity() = default;

// Starts from "___" and replaces a letter for each bit set, so each axis keeps its place: code 5
// gives "X_Z" and code 0 stays "___".
QString PlotItemsFixity::codeText(int code) {
    QString text(3, QLatin1Char('_'));
    if (code & 1) text[0] = QLatin1Char('X');
    if (code & 2) text[1] = QLatin1Char('Y');
    if (code & 4) text[2] = QLatin1Char('Z');
    return text;
}

void PlotItemsFixity::walk() {
    SpringItemModel m;
    // Unlike the spring items, this one opens the model with false, so that it can also draw
    // without a model description.
    if (!m.open(false)) return;
    const int64_t count = m.lattice->nodeCount();
    morvel3d::AttList* list = points_.getAttList();
    int labels[8] = {-1, -1, -1, -1, -1, -1, -1, -1}; // label of each code, found once per generate
    for (int64_t i = 0; i < count; ++i) {
        if (!m.ready()) return;
        const morvellattice::INode* node = m.lattice->node(i);
        if (!node) continue;
        const uint64_t word = node->stateWord();
        // Moves state bits 16, 17 and 18 down to bits 0, 1 and 2. A word of 0x50000 has bits 16
        // and 18 set and gives 1 | 4 = 5. The code cannot exceed 7, so it fits the table of eight
        // labels.
        const int code = ((word & fixedX) ? 1 : 0) | ((word & fixedY) ? 2 : 0) | ((word & fixedZ) ? 4 : 0);
        if (labels[code] < 0) labels[code] = list->findOrCreateLabel(codeText(code), true);
        if (!list->getBool(labels[code])) continue;
        points_.addPoint(node->position(m.units), labels[code]);
        // The number counts drawn nodes from 1 and is not the node's index. 0 is left to mean no
        // record.
        records_.push_back({uint32_t(records_.size() + 1), uint8_t(code)});
    }
}

QStringList PlotItemsFixity::pickLines(const springitems::FixityRecord& r) const {
    if (r.number == 0) return {};
    return {codeText(r.code)};
}

void PlotItemsFixity::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (records_.empty()) SpringItemText::addLine(painter, legend, QStringLiteral("No nodes to show"));
}

bool PlotItemsFixity::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) {
    return objectPosition(points_, target, point, n, out);
}

void PlotItemsFixity::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 1, QLatin1String(blockName));
}

void PlotItemsFixity::restoreBlock(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 1, QLatin1String(blockName));
    block.end();
}
