/*
 * Draws a kernel list of vectors as arrows and serves the command line, the controls, the save
 * stream and the mouse for them. A change of colour mode, slot or index asks for regeneration, and
 * generate then rebuilds the arrows from the list. It fills vectors_ and ids_ side by side, so
 * arrow i has the identifier ids_[i]; picking and mouse-over rely on that. The attribute list's
 * labels carry both colour and visibility, so the setters empty it when its labels no longer fit.
 */
#include "brandol/PlotItemUDVector.h"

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
#include <QLocale>

#include <limits>

namespace morvel3d {

namespace {
// The order must follow the ColorBy enum: modify turns a word's place into the mode, and
// getCommandSwitches turns the mode back into the word.
const QString colorWords = QStringLiteral("uniform,magnitude,group,extra");
const QString todo = QStringLiteral("TODO description...");

// The fewest digits that read back as the same double, so 0.1 shows as 0.1 and not as
// 0.10000000000000001.
QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
} // namespace

PlotItemUDVector::PlotItemUDVector(QObject* parent) : PlotItemUDColorBy(parent, Group, Extra) {
    vectors_.setUsesColorIndex(true);
    AttList* list = vectors_.getAttList();
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    list->setListName(QStringLiteral("Labels"));
    // generate leaves out arrows whose label is switched off, so flipping a switch needs a new
    // pass.
    connect(list, &AttList::labelBoolChanged, this, [this] { regenerateRequired(true); });
    insertEntityPrivate(nullptr, &vectors_);
}

// vectors_ is a member, so it is taken out of the item here, before its own destructor runs.
PlotItemUDVector::~PlotItemUDVector() { removeEntity(&vectors_); }

PlotItem* PlotItemUDVector::getClone(QObject* parent) const { return new PlotItemUDVector(parent); }

// An unchanged mode returns before anything is emitted, which also ends the round trip between
// this slot and the control connected to colorByChanged.
void PlotItemUDVector::setColorBy(int colorBy) {
    if (colorBy == colorBy_) return;
    colorBy_ = colorBy;
    // These three modes look labels up, and those made for the previous mode do not fit the new
    // one; generate fills the emptied list again. Magnitude needs no labels and leaves the list
    // alone.
    if (colorBy == Uniform || colorBy == Group || colorBy == Extra) {
        vectors_.setColorByMagnitude(false);
        vectors_.getAttList()->clear();
    } else if (colorBy == Magnitude) {
        vectors_.setColorByMagnitude(true);
    }
    emit colorByChanged(colorBy);
    emit colorExtraActiveChanged(colorBy == Extra);
    emit colorGroupActiveChanged(colorBy == Group);
    regenerateRequired(true);
}

void PlotItemUDVector::setColorGroup(int slot) {
    if (slot == colorGroup_) return;
    colorGroup_ = slot;
    // The labels were made for the old slot. In the other modes they do not depend on it, so the
    // list keeps its entries and switches.
    if (colorBy_ == Group) vectors_.getAttList()->clear();
    emit colorGroupChanged(slot);
    regenerateRequired(true);
}

void PlotItemUDVector::setColorExtra(int index) {
    if (index == colorExtra_) return;
    colorExtra_ = index;
    if (colorBy_ == Extra) vectors_.getAttList()->clear();
    emit colorExtraChanged(index);
    regenerateRequired(true);
}

bool PlotItemUDVector::modify(morvel::IParse& parse) {
    if (parse.atEnd() || parse.matchKeyword(QStringLiteral("colorby")) != 1) return PlotItem::modify(parse);
    // requireKeyword counts from 1 and the enum from 0: "group" is word 3 and gives 2, which is
    // Group.
    setColorBy(parse.requireKeyword(colorWords) - 1);
    // The mode is set first because it decides whether a number must follow: "colorby group 2"
    // takes one, "colorby magnitude" none.
    if (colorBy_ == Group) setColorGroup(parse.requireInt(1, std::numeric_limits<int>::max()));
    if (colorBy_ == Extra) setColorExtra(parse.requireInt(1, std::numeric_limits<int>::max()));
    return true;
}

QStringList PlotItemUDVector::getCommandSwitches() const {
    const QStringList words = colorWords.split(QLatin1Char(','));
    QString entry = QStringLiteral("colorby ") + words.value(colorBy_);
    if (colorBy_ == Group) entry += QStringLiteral(" %1").arg(colorGroup_);
    if (colorBy_ == Extra) entry += QStringLiteral(" %1").arg(colorExtra_);
    return QStringList{entry} + PlotItem::getCommandSwitches();
}

QStringList PlotItemUDVector::getHelp() const {
    return PlotItem::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemvector.txt"));
}

AWList PlotItemUDVector::addControls(QWidget* parent) {
    auto* panel = AttributeWidget::addRow(QStringLiteral("ColorBy:"), todo, parent);
    panel->addListTool(QStringLiteral("Uniform,Magnitude,Group,Extra").split(QLatin1Char(',')), colorBy_);
    panel->listConnect(this, SLOT(setColorBy(int)), SIGNAL(colorByChanged(int)));
    panel->addStretchTool(1);
    auto* slot = AttributeWidget::addRow(QStringLiteral("Slot:"), todo, panel);
    // The tool's range starts at 1, so a smaller stored slot is shown as 1.
    slot->addIntTool(qMax(1, colorGroup_), 1, std::numeric_limits<int>::max());
    slot->intConnect(this, SLOT(setColorGroup(int)), SIGNAL(colorGroupChanged(int)));
    slot->addStretchTool(1);
    // The signal below reports later changes only, so the starting state is set by hand.
    slot->setEnabled(colorBy_ == Group);
    connect(this, &PlotItemUDVector::colorGroupActiveChanged, slot, &QWidget::setEnabled);
    auto* index = AttributeWidget::addRow(QStringLiteral("Index:"), todo, panel);
    index->addIntTool(qMax(1, colorExtra_), 1, std::numeric_limits<int>::max());
    index->intConnect(this, SLOT(setColorExtra(int)), SIGNAL(colorExtraChanged(int)));
    index->addStretchTool(1);
    index->setEnabled(colorBy_ == Extra);
    connect(this, &PlotItemUDVector::colorExtraActiveChanged, index, &QWidget::setEnabled);
    return AWList{panel} + PlotItem::addControls(parent);
}

void PlotItemUDVector::save(QDataStream& stream) const {
    SaveBlock block(stream, 0, QStringLiteral("PlotItemUDVector"));
    PlotItem::save(stream);
    stream << qint32(colorBy_);
}

void PlotItemUDVector::restore(QDataStream& stream) {
    RestoreBlock block(stream, 0, QStringLiteral("PlotItemUDVector"));
    PlotItem::restore(stream);
    qint32 colorBy = 0;
    stream >> colorBy;
    // Checked before the mode is used, so a value that could not be read is never applied.
    if (stream.status() != QDataStream::Ok) throw Exception("The user-defined vectors' block is damaged.");
    // Going through the setter brings the magnitude flag, the label list and the controls along
    // with the restored mode.
    setColorBy(colorBy);
}

int PlotItemUDVector::getLabelIndex(const IUDElement<DVect3>& element) {
    return vectors_.getAttList()->findOrCreateLabel(labelText(element.getProperties()), true);
}

void PlotItemUDVector::generate(RenderTarget* target) {
    vectors_.clear();
    ids_.clear();
    // Earlier subscriptions are dropped first, then those for the present mode are made; after a
    // switch from Extra to Group the item no longer listens for extras.
    notInterestedIn(Listen::allNotices);
    const GuiRange* range = getRange();
    // The claim lives until the method returns and so spans the whole walk over the kernel's
    // elements.
    ClaimProgram claim(ProgramAccess::noTimeout);
    const IUDVectorList* list =
        claim.granted() && claim.program() ? morvel::findInterface<IUDVectorList>(claim.program()) : nullptr;
    if (!list) return;
    interestedIn(list->getListNotice());
    interestedIn(list->getValueNotice());
    if (colorBy_ == Extra) interestedIn(list->getExtraNotice());
    if (colorBy_ == Group) interestedIn(list->getGroupNotice());
    const CutPlaneInformation cut = getCutPlaneInformation();
    for (const IUDElement<DVect3>* e = list->getFirst(); e; e = e->getNext()) {
        if (range && !range->isIn(e->getThing())) continue;
        int label = 0;
        // By magnitude the label stays 0 and no switch is asked, so arrows hidden in a label mode
        // appear again.
        if (colorBy_ != Magnitude) {
            label = getLabelIndex(*e);
            if (!vectors_.getAttList()->getBool(label)) continue;
        }
        const IUDLocation* at = e->getLocation();
        if (!at) continue;
        // the ids follow the arrows the display item took
        if (vectors_.addVector(cut, at->getPosition(), e->getValue(), label, false)) ids_ << e->getID();
    }
    PlotItem::generate(target);
}

PickObject PlotItemUDVector::getPickObject(unsigned index) const {
    PickObject pick;
    // The comparison is unsigned and comes before the cast to int; with 3 identifiers, index 3
    // gives 0.
    pick.index = index < unsigned(ids_.size()) ? ids_[int(index)] : 0;
    pick.kind = int(getUDVectorType());
    return pick;
}

QStringList PlotItemUDVector::processMouseOver(RenderTarget* target, const QPoint& point) {
    const QStringList base = PlotItem::processMouseOver(target, point);
    const int i = vectors_.getObjectNumber(target, point, 0, false);
    if (i < 0) return base;
    const DVect3 v = vectors_.getValue(i);
    const quint64 id = i < ids_.size() ? ids_[i] : 0;
    QStringList lines;
    lines << QStringLiteral("Vector ID %1 Value %2")
                 .arg(id)
                 .arg(QStringLiteral("(%1,%2,%3)").arg(shortest(v.x()), shortest(v.y()), shortest(v.z())));
    if (colorBy_ == Magnitude)
        lines << QStringLiteral(" Magnitude %1").arg(v.mag());
    else
        lines << QStringLiteral(" Label %1").arg(vectors_.getAttList()->getLabel(vectors_.getColorIndex(i)));
    return lines + base;
}

} // namespace morvel3d
