/*
 * Draws lattice springs as lines coloured by the combination of states each one carries. stateMask
 * packs the states of a spring into bits, stateText turns the bits into the label text, and walk
 * uses the mask to find the label and then adds the line and its record together. The order of the
 * token table fixes both the bit numbers and the order of words in the text, so the two functions
 * must keep sharing it.
 */
#include "plotitems/springs/PlotItemSpringState.h"

#include "plotitems/springs/SpringItemModel.h"
#include "plotitems/springs/SpringItemText.h"

#include "cassel/SaveBlock.h"

#include "core/ILattice.h"
#include "core/ISpring.h"
#include "fluid/IFJoint.h"

#include <vector>

namespace {

const char* const blockName = "PlotItemSpringState";

// The tokens in label order; a flag test of 0 is one of the two interface
// tests of stateMask.
struct Token {
    const char* text;
    uint32_t flag;
};
// The row number is the bit number in a mask. Changing the order also changes the label texts, and
// a saved colour list would no longer match them by text.
constexpr Token tokens[] = {
    {"INACTIVE ", 0x4000},
    {"INSIDE_LINER ", 0x8000},
    {"SKIP_MECH ", 0x1},
    {"BOUNDARY_LINER ", 0x10000},
    {"UNBREAKABLE ", 0x100},
    {"IMPERMEABLE JOINT ", 0},
    {"INITIAL_CRACK_PROPAGATION ", 0x2000},
    {"DEPLETED ", 0x800000},
    {"JOINT ", 0},
    {"FLUID-NODE ", 0},
};
constexpr int tokenCount = int(sizeof(tokens) / sizeof(tokens[0]));
// These positions must match the rows of tokens whose flag is 0, which are rows 5, 8 and 9. Moving
// or inserting a row means changing them too, or the label names the wrong state.
constexpr unsigned impermeableBit = 1u << 5;
constexpr unsigned jointBit = 1u << 8;
constexpr unsigned fluidNodeBit = 1u << 9;

} // namespace

PlotItemSpringState::PlotItemSpringState(QObject* parent)
    : SpringRecordItem(parent), lines_(nullptr, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &lines_);
    insertEntityPrivate(nullptr, &map_);
    morvel3d::AttList* list = lines_.getAttList();
    list->setSwitch(0, true);
    list->setSwitch(1, false);
    list->setSwitch(2, true);
    list->setBool(list->findOrCreateLabel(QString(), true), false);
    regenerateOn(lines_, true);
    regenerateOn(map_);
}

PlotItemSpringState::~PlotItemSpringState() = default;

// Rows with a flag are tested against the flag word, the other three by asking the spring. Flag
// word 0x4001 on a spring with no joint and no fluid element sets bits 0 and 2, so the mask is 5
// and stateText gives "INACTIVE SKIP_MECH ".
unsigned PlotItemSpringState::stateMask(const morvellattice::ISpring& spring) {
    const uint32_t flags = spring.flagWord();
    unsigned mask = 0;
    for (int k = 0; k < tokenCount; ++k)
        if (tokens[k].flag && (flags & tokens[k].flag)) mask |= 1u << k;
    const morvellattice::IFJoint* fluid = spring.fluidElement();
    if (fluid && fluid->isSpringFlagged()) mask |= impermeableBit;
    if (spring.hasJointProp()) mask |= jointBit;
    if (spring.hasFluidElement()) mask |= fluidNodeBit;
    return mask;
}

QString PlotItemSpringState::stateText(unsigned mask) {
    QString text;
    for (int k = 0; k < tokenCount; ++k)
        if (mask & (1u << k)) text += QLatin1String(tokens[k].text);
    return text;
}

void PlotItemSpringState::walk() {
    SpringItemModel m;
    if (!m.open(true)) return;
    morvel3d::AttList* list = lines_.getAttList();
    // Ten tokens make 1024 possible masks, so a mask indexes the table directly. An entry of -1 is
    // a mask not met yet; one more token would double the table.
    std::vector<int> labels(size_t(1) << tokenCount, -1); // the label of each mask, found once per generate
    const int64_t count = m.lattice->springCount();
    FArray<DVect3, 32> line;
    for (int64_t i = 0; i < count; ++i) {
        const morvellattice::ISpring* spring = m.lattice->spring(i);
        if (!m.ready()) return;
        if (!spring) continue;
        const DVect3 p1 = m.lattice->nodePosition(spring->end1(), m.units);
        const DVect3 p2 = m.lattice->nodePosition(spring->end2(), m.units);
        const unsigned mask = stateMask(*spring);
        // Held by reference, so the label found below stays in the table for later springs with
        // the same mask.
        int& label = labels[mask];
        if (label < 0) label = list->findOrCreateLabel(stateText(mask), true);
        if (!list->getBool(label)) continue;
        line.clear();
        line.push_back(map_.transform(p1));
        line.push_back(map_.transform(p2));
        if (lines_.addObject(line, label, quint64(spring->id())) < 0) continue;
        springitems::SpringStateRecord r;
        r.id = spring->id();
        // Taken from the ends before map_ is applied, so a pick reports the position in the model
        // even where the map moves the drawn line.
        const DVect3 mid = (p1 + p2) * 0.5;
        r.midpoint[0] = float(mid.x());
        r.midpoint[1] = float(mid.y());
        r.midpoint[2] = float(mid.z());
        records_.push_back(r);
    }
}

QStringList PlotItemSpringState::pickLines(const springitems::SpringStateRecord& r) const {
    return {SpringItemText::idAndPosition(r.id, r.midpoint)};
}

void PlotItemSpringState::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    SpringItemText::addLine(painter, legend, QStringLiteral("Number of springs: %L1").arg(records_.size()));
}

bool PlotItemSpringState::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n,
                                             DVect3* out) {
    return objectPosition(lines_, target, point, n, out);
}

void PlotItemSpringState::save(QDataStream& stream) const {
    morvel3d::SaveBlock block(stream, 1, QLatin1String(blockName));
    PlotItem::save(stream);
}

void PlotItemSpringState::restoreBlock(QDataStream& stream) {
    morvel3d::RestoreBlock block(stream, 1, QLatin1String(blockName));
    PlotItem::restore(stream);
    block.end();
}
