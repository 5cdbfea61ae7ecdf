/*
 * Turns the kernel's label list into lines, arrows and texts, and answers picks on them. generate
 * filters the labels by range and by the switches of list_, then fills the three drawing objects
 * and, in step with each, a list of label identifiers. render draws the base's share first and the
 * arrows after it, so the arrows' object numbers follow on. processMouseOver leaves the layer it
 * hit in layer_; getPickObject and getObjectPosition read their index against that layer and so
 * depend on an earlier mouse-over.
 */
#include "PlotItemLabel.h"

#include "TypeManager.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/GuiRange.h"
#include "cassel/Listen.h"
#include "cassel/ProgramAccess.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "morvel/IParse.h"
#include "morvel/IProgram.h"
#include "vessik/ILabelList.h"

#include <QSpinBox>

namespace morvel3d {

namespace {
// the version of the plot item's own block format
constexpr quint32 formatVersion = 2;

// The comparison is exact, without a tolerance: (1, 2, 3) and (1, 2, 3.001) differ.
bool differs(const DVect3& a, const DVect3& b) {
    // a NaN differs from everything
    return !(a.x() == b.x()) || !(a.y() == b.y()) || !(a.z() == b.z());
}
} // namespace

// lines_ receives the address of list_, so list_ has to stay declared before it in the class:
// members are built in declaration order and destroyed in reverse.
PlotItemLabel::PlotItemLabel(QObject* parent) : PlotItem(parent, 0), lines_(&list_, nullptr) {
    list_.setListName(QStringLiteral("Labels"));
    list_.setName(QStringLiteral("Labels"));
    list_.getHeading()->setName(QStringLiteral("Labels"));
    for (int i = 0; i < 3; ++i)
        list_.setSwitch(i, true);
    // lines_ and texts_ are handed to the base class here. arrows_ and list_ are not, which is why
    // initialize, reset, clear, copy, save and restore pass the call on to those two by hand.
    insertEntityPrivate(nullptr, &lines_);
    insertEntityPrivate(nullptr, &texts_);
    arrows_.setUsesColorIndex(true);
    arrows_.setArrowHead(true);
    arrows_.setArrowSizeX(30);
    arrows_.setArrowSizeY(20);
    arrows_.getAttScale()->setBool(false);
    arrows_.getAttScale()->setScale(1.0);
    connect(&list_, &AttList::labelBoolChanged, this, [this] { regenerateRequired(true); });
    // The arrows are not inserted in the base, so their change signal is forwarded explicitly.
    connect(&arrows_, &Entity::changed, this, &Entity::changed);
    AttLine* line = lines_.getAttLine();
    connect(line, &AttLine::widthChanged, this, [this](const double& w) { updateArrowBodySize(int(w)); });
    connect(line, &AttLine::widthChanged, arrows_.getAttLine(), &AttLine::setWidth);
    connect(line, &AttLine::styleChanged, arrows_.getAttLine(), &AttLine::setStyle);
    // The connections above report only later changes, so the present width is passed on once by
    // hand; a width of 2 gives a body size of 20.
    updateArrowBodySize(int(line->getWidth()));
    if (GuiRange* range = getRange()) range->setType(TypeManager::getLabelType());
}

void PlotItemLabel::setRange(GuiRange* range) {
    // The type is set before the base takes the range, so the base receives a range already typed
    // for labels.
    if (range) range->setType(TypeManager::getLabelType());
    PlotItem::setRange(range);
}

// The members are destroyed before the base destructor runs, so both have to be taken out first or
// the base would still hold pointers to dead objects.
PlotItemLabel::~PlotItemLabel() {
    removeEntity(&lines_);
    removeEntity(&texts_);
}

// Makes a new item with default settings; this item's own settings are not carried over here.
PlotItem* PlotItemLabel::getClone(QObject* parent) const { return new PlotItemLabel(parent); }

void PlotItemLabel::updateArrowBodySize(int width) { arrows_.setArrowBodySize(width * 10); }

void PlotItemLabel::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemLabel*>(other);
    // If the other item is of another class, only the base's part is copied. The generated lines,
    // arrows and identifiers are not copied here either; generate fills them.
    if (!o || o == this) return;
    list_.copy(&o->list_);
    arrows_.copy(&o->arrows_);
}

void PlotItemLabel::initialize(RenderTarget* target) {
    PlotItem::initialize(target);
    list_.initialize(target);
    arrows_.initialize(target);
}

void PlotItemLabel::reset(RenderTarget* target) {
    PlotItem::reset(target);
    list_.reset(target);
    arrows_.reset(target);
}

void PlotItemLabel::clear() {
    PlotItem::clear();
    list_.clear();
    arrows_.clear();
}

// The arrows start at the number the base returns: if firstNumber is 100 and the base returns 104,
// the first arrow is 104. The recorded end covers the arrows as well, and the caller gets it as
// the next free number.
unsigned PlotItemLabel::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    const unsigned next = PlotItem::render(target, useAlpha, firstNumber);
    arrows_.setAlpha(getAlpha());
    const unsigned end = arrows_.render(target, useAlpha, next);
    setEndObjectNumber(end);
    return end;
}

void PlotItemLabel::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    list_.renderCaption(painter, legend);
}

// The base gets the first try, and false means that neither took the keyword. Length comes before
// width, each from 0 to 100, the same limits as the spin boxes in addControls.
bool PlotItemLabel::modify(morvel::IParse& parse) {
    if (PlotItem::modify(parse)) return true;
    if (parse.atEnd() || parse.matchKeyword(QStringLiteral("arrowsize")) != 1) return false;
    const int length = parse.requireInt(0, 100);
    const int width = parse.requireInt(0, 100);
    arrows_.setArrowSizeX(length);
    arrows_.setArrowSizeY(width);
    return true;
}

QStringList PlotItemLabel::getCommandSwitches() const {
    // Writes the sizes in the order modify reads them; the defaults give "arrowsize (30,20)".
    return PlotItem::getCommandSwitches()
           << QStringLiteral("arrowsize (%1,%2)").arg(arrows_.getArrowSizeX()).arg(arrows_.getArrowSizeY());
}

QStringList PlotItemLabel::getHelp() const {
    return PlotItem::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemlabel.txt"));
}

AWList PlotItemLabel::addControls(QWidget* parent) {
    AWList list;
    list << list_.addControls(parent, QStringLiteral("Label IDs"));
    auto* head = AttributeWidget::addRow(QStringLiteral("Arrow Head"),
                                         QStringLiteral("Includes arrow heads on the plot item, with controls for "
                                                        "specifying the size of the arrow head and arrow body."),
                                         parent);
    QSpinBox* length = head->addIntTool(arrows_.getArrowSizeX(), 0, 100);
    // Each spin box and its arrow size are connected both ways. This settles by itself, because a
    // spin box emits valueChanged only when its value really changes.
    connect(length, QOverload<int>::of(&QSpinBox::valueChanged), &arrows_, &DI2Vectors::setArrowSizeX);
    connect(&arrows_, &DI2Vectors::arrowSizeXChanged, length, &QSpinBox::setValue);
    QSpinBox* width = head->addIntTool(arrows_.getArrowSizeY(), 0, 100);
    connect(width, QOverload<int>::of(&QSpinBox::valueChanged), &arrows_, &DI2Vectors::setArrowSizeY);
    connect(&arrows_, &DI2Vectors::arrowSizeYChanged, width, &QSpinBox::setValue);
    head->addStretchTool(1);
    list << head;
    list << PlotItem::addControls(parent);
    return list;
}

AWList PlotItemLabel::addCaptionControls(QWidget* parent) {
    AWList list = PlotItem::addCaptionControls(parent);
    list << list_.getHeading()->addControls(parent);
    list << list_.addCaptionControls(parent);
    return list;
}

void PlotItemLabel::save(QDataStream& stream) const {
    PlotItem::save(stream);
    // restore has to read in exactly this order: the base's data, then this block with the list
    // before the arrows.
    SaveBlock block(stream, formatVersion, QStringLiteral("PlotItemLabel"));
    list_.save(stream);
    arrows_.save(stream);
}

void PlotItemLabel::restore(QDataStream& stream) {
    PlotItem::restore(stream);
    RestoreBlock block(stream, formatVersion, QStringLiteral("PlotItemLabel"));
    list_.restore(stream);
    arrows_.restore(stream);
    // The restored switches and colours take part in building the geometry, so it has to be
    // generated again.
    regenerateRequired(true);
}

// Everything is cleared before the program is claimed, so when the claim is refused or there is no
// label list the item ends up empty instead of keeping old labels. The claim lasts until the
// method returns and so covers the whole walk along the list.
void PlotItemLabel::generate(RenderTarget* target) {
    texts_.clear();
    lines_.clear();
    arrows_.clear();
    lineIds_.clear();
    textIds_.clear();
    arrowIds_.clear();
    const GuiRange* range = getRange();
    ClaimProgram claim(ProgramAccess::noTimeout);
    const ILabelList* labels =
        claim.granted() && claim.program() ? morvel::findInterface<ILabelList>(claim.program()) : nullptr;
    if (!labels) return;
    if (labels->getNoticeType()) interestedIn(labels->getNoticeType());
    AttList* textColors = texts_.getList();
    AttList* arrowColors = arrows_.getAttList();
    for (const ILabel* l = labels->getFirstLabel(); l; l = l->getNext()) {
        // Without a range, every label passes.
        if (range && !range->isIn(l->getThing())) continue;
        const LabelData d = l->getData();
        const QString key = QString::number(d.id);
        // The entry is made before its switch is looked at, so a hidden label keeps a row in the
        // list through which it can be switched on again.
        const int k = list_.findOrCreateLabel(key, true);
        if (!list_.getBool(k)) continue;
        if (!d.text.isEmpty()) {
            // the texts' own list follows the label's colour
            const int t = textColors->findOrCreateLabel(key, true);
            textColors->setColorNoSignal(t, list_.getColor(k));
            texts_.addLabel(d.position, d.end, d.text, t);
            textIds_ << d.id;
        }
        // A label whose end equals its position gets its text alone, with neither line nor arrow.
        if (!differs(d.position, d.end)) continue;
        if (d.arrow) {
            // The arrows have a list of their own with entries only for labels drawn as arrows, so
            // the index a can differ from k and the two must not be swapped.
            const int a = arrowColors->findOrCreateLabel(key, true);
            arrowColors->setColorNoSignal(a, list_.getColor(k));
            // The identifier is added only when the vector was accepted; otherwise the later
            // entries of arrowIds_ would no longer match their arrows.
            if (arrows_.addVector(d.position, d.end - d.position, a, false)) arrowIds_ << d.id;
        } else {
            // The position goes in before the end point, and getObjectPosition relies on this when
            // it takes an object's first vertex. Each marked object adds one identifier, so
            // lineIds_ has the same order as the line objects.
            lines_.addVertex(d.position, true);
            lines_.addVertex(d.end, true);
            lines_.markObject(k, d.id);
            lineIds_ << d.id;
        }
    }
    PlotItem::generate(target);
}

quint64 PlotItemLabel::pickedId(unsigned n) const {
    const unsigned lines = unsigned(lineIds_.size());
    // The index is signed so that a number below the line count turns negative and gives 0 instead
    // of wrapping round. With three lines and arrowIds_ {21, 22}, number 4 in the arrows layer is
    // index 1, label 22, while number 1 is index -2 and gives 0.
    auto at = [](const QVector<quint64>& ids, qint64 i) { return i >= 0 && i < ids.size() ? ids[int(i)] : 0; };
    switch (layer_) {
    case LinesLayer:
        return at(lineIds_, qint64(n));
    case TextsLayer:
        return at(textIds_, qint64(n) - lines);
    // the texts take no object numbers: the arrows follow the lines
    case ArrowsLayer:
        return at(arrowIds_, qint64(n) - lines);
    case NoLayer:
        break;
    }
    return 0;
}

PickObject PlotItemLabel::getPickObject(unsigned index) const {
    PickObject pick;
    pick.index = pickedId(index);
    pick.kind = int(TypeManager::getLabelType());
    return pick;
}

QStringList PlotItemLabel::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    struct Layered {
        const Entity* display;
        Layer layer;
        const QVector<quint64>* ids;
    };
    // The first layer hit ends the search, so a line wins over a text and a text over an arrow at
    // the same point.
    const Layered order[] = {
        {&lines_, LinesLayer, &lineIds_}, {&texts_, TextsLayer, &textIds_}, {&arrows_, ArrowsLayer, &arrowIds_}};
    for (const Layered& l : order) {
        layer_ = l.layer;
        const int n = l.display->getObjectNumber(target, point, 0, false);
        if (n < 0) continue;
        // n indexes the layer's own list directly, without the line count that pickedId subtracts;
        // a number past its end is shown as label 0.
        const quint64 id = n < l.ids->size() ? (*l.ids)[n] : 0;
        lines << QStringLiteral("Label ID %1").arg(id);
        break;
    }
    return lines;
}

// Returns true in every case. Where no line or text matches the index, or no layer is set, the
// position is (0, 0, 0); a null position pointer is allowed.
bool PlotItemLabel::getObjectPosition(RenderTarget*, const QPoint&, unsigned index, DVect3* position) {
    const int lines = lineIds_.size();
    DVect3 p(0, 0, 0);
    switch (layer_) {
    case LinesLayer:
        if (int(index) < lines_.size()) p = lines_.getVertex(lines_.getObject(int(index)).first);
        break;
    case TextsLayer: {
        const int i = int(index) - lines;
        if (i >= 0 && i < texts_.labels().size()) p = texts_.labels()[i].position;
        break;
    }
    case ArrowsLayer:
        // the arrow's tail: the label's position, as for the other layers
        p = arrows_.getPosition(int(index) - lines);
        break;
    case NoLayer:
        break;
    }
    if (position) *position = p;
    return true;
}

} // namespace morvel3d
