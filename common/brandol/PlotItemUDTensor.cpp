/*
 * Draws the kernel's symmetric tensors and maps picks and mouse-over back to their ids. Commands,
 * the control panel and restore change the colour settings through the setters, which ask for a
 * new drawing on a change. generate then refills tensors_ and ids_ in step, so that position t
 * means the same tensor in both; picking depends on this. Colouring by group or extra is done here
 * through labels, while other modes are passed on to the display item.
 */
#include "brandol/PlotItemUDTensor.h"

#include "brandol/UDTypes.h"

#include "cassel/AttributeWidget.h"
#include "cassel/GuiRange.h"
#include "cassel/Listen.h"
#include "cassel/ProgramAccess.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "morvel/IParse.h"
#include "morvel/IProgram.h"
#include "vessik/IUDList.h"

#include <QDataStream>

#include <limits>

namespace morvel3d {

namespace {
const QString todo = QStringLiteral("TODO description...");
}

// The position in this list is the colorBy value, so the list must run parallel to
// getTensorColorByKeywords, and Group and Extra must equal the positions of the last two entries.
// It is built once, on the first call.
const QStringList& PlotItemUDTensor::getTensorColorByNames() {
    static const QStringList names = DI2Tensors::getColorByNames(false) + QStringList{"Group", "Extra"};
    return names;
}

const QStringList& PlotItemUDTensor::getTensorColorByKeywords() {
    static const QStringList words = DI2Tensors::getColorByKeywords() + QStringList{"group", "extra"};
    return words;
}

PlotItemUDTensor::PlotItemUDTensor(QObject* parent) : PlotItemUDColorBy(parent, Group, Extra) {
    tensors_.setUseColorByControls(false);
    tensors_.setUseColorIndex(true);
    tensors_.getAttList()->setListName(QStringLiteral("Labels"));
    // Matches the starting colorBy_, which is Group: setColorBy would also hand the display item 0
    // for it.
    tensors_.setColorBy(0);
    connect(tensors_.getAttList(), &AttList::labelBoolChanged, this, [this] { regenerateRequired(true); });
    insertEntityPrivate(nullptr, &tensors_);
}

// tensors_ is destroyed before the base class, so it is taken out of the item first.
PlotItemUDTensor::~PlotItemUDTensor() { removeEntity(&tensors_); }

PlotItem* PlotItemUDTensor::getClone(QObject* parent) const { return new PlotItemUDTensor(parent); }

void PlotItemUDTensor::setColorBy(int colorBy) {
    if (colorBy == colorBy_) return;
    colorBy_ = colorBy;
    emit colorByChanged(colorBy);
    emit colorGroupActiveChanged(colorBy == Group);
    emit colorExtraActiveChanged(colorBy == Extra);
    // Group and Extra are added by this class to the display item's own modes, so both are handed
    // down as 0, and the label index given to addTensor tells the groups or extras apart. Other
    // values go through unchanged.
    tensors_.setColorBy(colorBy == 0 || colorBy == Group || colorBy == Extra ? 0 : colorBy);
    tensors_.getAttList()->clear();
    regenerateRequired(true);
}

void PlotItemUDTensor::setColorGroup(int slot) {
    slot = qMax(1, slot);
    if (slot == colorGroup_) return;
    colorGroup_ = slot;
    emit colorGroupChanged(slot);
    regenerateRequired(true);
}

void PlotItemUDTensor::setColorExtra(int index) {
    index = qMax(1, index);
    if (index == colorExtra_) return;
    colorExtra_ = index;
    emit colorExtraChanged(index);
    regenerateRequired(true);
}

bool PlotItemUDTensor::modify(morvel::IParse& parse) {
    if (PlotItem::modify(parse)) return true;
    if (parse.atEnd() || parse.matchKeyword(QStringLiteral("colorby")) != 1) return false;
    // The joined words keep the list order, so the keyword's position, counted from 1, less 1 is
    // the mode.
    setColorBy(parse.requireKeyword(getTensorColorByKeywords().join(QLatin1Char(','))) - 1);
    const int any = std::numeric_limits<int>::max();
    // The parse accepts any int and the setter raises it: "colorby group -5" ends as slot 1.
    if (colorBy_ == Group) setColorGroup(parse.requireInt(-any - 1, any));
    if (colorBy_ == Extra) setColorExtra(parse.requireInt(-any - 1, any));
    return true;
}

QStringList PlotItemUDTensor::getCommandSwitches() const {
    QStringList list = PlotItem::getCommandSwitches();
    // section keeps the text before the first blank, so an entry of several words gives just its
    // keyword.
    list << QStringLiteral("colorby") << getTensorColorByKeywords().value(colorBy_).section(QLatin1Char(' '), 0, 0);
    if (colorBy_ == Group) list << QString::number(colorGroup_);
    if (colorBy_ == Extra) list << QString::number(colorExtra_);
    return list;
}

QStringList PlotItemUDTensor::getHelp() const {
    return PlotItem::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemtensor.txt"));
}

AWList PlotItemUDTensor::addControls(QWidget* parent) {
    auto* panel = AttributeWidget::addRow(QStringLiteral("ColorBy:"), todo, parent);
    panel->addListTool(getTensorColorByNames(), colorBy_);
    panel->listConnect(this, SLOT(setColorBy(int)), SIGNAL(colorByChanged(int)));
    panel->addStretchTool(1);
    auto* slot = AttributeWidget::addRow(QStringLiteral("Slot:"), todo, panel);
    slot->addIntTool(colorGroup_, 1, std::numeric_limits<int>::max());
    slot->intConnect(this, SLOT(setColorGroup(int)), SIGNAL(colorGroupChanged(int)));
    slot->addStretchTool(1);
    // colorGroupActiveChanged comes on a change of mode, so the starting state is set here.
    slot->setEnabled(colorBy_ == Group);
    connect(this, &PlotItemUDTensor::colorGroupActiveChanged, slot, &QWidget::setEnabled);
    auto* index = AttributeWidget::addRow(QStringLiteral("Index:"), todo, panel);
    index->addIntTool(colorExtra_, 1, std::numeric_limits<int>::max());
    index->intConnect(this, SLOT(setColorExtra(int)), SIGNAL(colorExtraChanged(int)));
    index->addStretchTool(1);
    index->setEnabled(colorBy_ == Extra);
    connect(this, &PlotItemUDTensor::colorExtraActiveChanged, index, &QWidget::setEnabled);
    return AWList{panel} + PlotItem::addControls(parent);
}

void PlotItemUDTensor::save(QDataStream& stream) const {
    SaveBlock block(stream, 0, QStringLiteral("PlotItemUDTensor"));
    PlotItem::save(stream);
    stream << qint32(colorBy_) << qint32(colorGroup_) << qint32(colorExtra_);
}

void PlotItemUDTensor::restore(QDataStream& stream) {
    RestoreBlock block(stream, 0, QStringLiteral("PlotItemUDTensor"));
    PlotItem::restore(stream);
    qint32 colorBy = 0, group = 1, extra = 1;
    stream >> colorBy >> group >> extra;
    // Checked before the setters run, so a short block leaves the three colour settings as they
    // were; the base's part has been read by then.
    if (stream.status() != QDataStream::Ok) throw Exception("The user-defined tensors' block is damaged.");
    setColorBy(colorBy);
    setColorGroup(group);
    setColorExtra(extra);
}

// Makes a label in every mode. Outside group and extra the text is "Uniform", so those tensors
// share a single label.
int PlotItemUDTensor::getLabelIndex(const IUDElement<SymTensor>& element) {
    return tensors_.getAttList()->findOrCreateLabel(labelText(element.getProperties()), true);
}

void PlotItemUDTensor::generate(RenderTarget* target) {
    tensors_.clear();
    ids_.clear();
    // Another colour mode needs other notices, so registration starts afresh on each run. Without
    // a list the item stays empty.
    notInterestedIn(Listen::allNotices);
    const GuiRange* range = getRange();
    ClaimProgram claim(ProgramAccess::noTimeout);
    const IUDTensorList* list =
        claim.granted() && claim.program() ? morvel::findInterface<IUDTensorList>(claim.program()) : nullptr;
    if (!list) return;
    interestedIn(list->getListNotice());
    interestedIn(list->getValueNotice());
    if (colorBy_ == Extra) interestedIn(list->getExtraNotice());
    if (colorBy_ == Group) interestedIn(list->getGroupNotice());
    const CutPlaneInformation cut = getCutPlaneInformation();
    const bool byLabel = colorBy_ == Group || colorBy_ == Extra;
    for (const IUDElement<SymTensor>* e = list->getFirst(); e; e = e->getNext()) {
        if (range && !range->isIn(e->getThing())) continue;
        // The label is made first so that a switched-off one stays listed; the switches count just
        // in the two label modes.
        const int label = getLabelIndex(*e);
        if (byLabel && !tensors_.getAttList()->getBool(label)) continue;
        const IUDLocation* at = e->getLocation();
        if (!at) continue;
        // the ids follow the tensors the display item took
        if (tensors_.addTensor(cut, at->getPosition(), e->getValue(), label)) ids_ << e->getID();
    }
    PlotItem::generate(target);
}

PickObject PlotItemUDTensor::getPickObject(unsigned index) const {
    // each tensor draws three parts: the pick names its tensor
    const unsigned t = index / 3;
    PickObject pick;
    // Parts 6, 7 and 8 all belong to tensor 2. A number past the end gives id 0.
    pick.index = t < unsigned(ids_.size()) ? ids_[int(t)] : 0;
    pick.kind = int(getUDTensorType());
    return pick;
}

QStringList PlotItemUDTensor::processMouseOver(RenderTarget* target, const QPoint& point) {
    const QStringList base = PlotItem::processMouseOver(target, point);
    const int i = tensors_.getObjectNumber(target, point, 0, false);
    if (i < 0) return base;
    // The hit is a part number, while ids_, getColorIndex and getPrincipal count tensors: part 7
    // gives tensor 2.
    const int t = i / 3;
    const quint64 id = t < ids_.size() ? ids_[t] : 0;
    QString first = QStringLiteral("Tensor ID %1").arg(id);
    if (colorBy_ == Group || colorBy_ == Extra)
        first += QStringLiteral(" Label %1").arg(tensors_.getAttList()->getLabel(tensors_.getColorIndex(t)));
    // The three principal values come from the display item, so the program need not be claimed
    // here.
    const DVect3 p = tensors_.getPrincipal(t);
    return QStringList{first, QStringLiteral("Value (%1,%2,%3)").arg(p.x()).arg(p.y()).arg(p.z())} + base;
}

} // namespace morvel3d
