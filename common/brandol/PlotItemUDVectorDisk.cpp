/*
 * Draws a kernel list of vectors as disks, with size, colour label and contour value worked out
 * per element by getSize, getLabelIndex and getContourValue. generate walks the list under a
 * program claim and fills disks_ and ids_ in step, so a disk's number also finds its identifier.
 * Picking needs just that identifier, while mouse-over uses it to look the element up in the
 * kernel again. The base class holds the colour, size and contour settings; this class adds the
 * disks, their labels and the scale.
 */
#include "brandol/PlotItemUDVectorDisk.h"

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

#include "gorsk/Orientation3.h"

#include <QDataStream>
#include <QLocale>

namespace morvel3d {

namespace {
constexpr quint32 formatVersion = 2;
// Radians in one degree; dividing by it turns radians into degrees, so 1.5708 becomes about 90.
constexpr double degree = 0.017453292519943295;

QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
QString vectorText(const DVect3& v) {
    return QStringLiteral("(%1,%2,%3)").arg(shortest(v.x()), shortest(v.y()), shortest(v.z()));
}
// The zero vector is handed back as it is, since dividing by its length would give NaN components.
// (3,0,4) has length 5 and becomes (0.6,0,0.8).
DVect3 normalOf(const DVect3& v) {
    const double length = v.mag();
    return length == 0.0 ? v : v / length;
}
} // namespace

PlotItemUDVectorDisk::PlotItemUDVectorDisk(QObject* parent) : PlotItemUDBase(parent) {
    startColorBy(ColorByGroup);
    AttList* list = disks_.getAttList();
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    list->setListName(QStringLiteral("Labels"));
    list->setIndexMode(true);
    disks_.setUsesColorIndex(true);
    disks_.setUsesColorByValueControls(false);
    scale_.setBool(false);
    scale_.setScale(1.0);
    // Sets the disks' contour flag to match the starting colour mode. It is called here because a
    // virtual call made while the base is being constructed would not reach this class's override.
    applyColorMode();
    for (Entity* e : {static_cast<Entity*>(&disks_), static_cast<Entity*>(&scale_)}) {
        insertEntityPrivate(nullptr, e);
        // the item's own block keeps them
        e->setSkipOperation(SkipSave | SkipRestore, true);
    }
    connect(list, &AttList::labelBoolChanged, this, [this] { regenerateRequired(true); });
    connect(&scale_, &Entity::changed, this, [this] { regenerateRequired(true); });
}

PlotItemUDVectorDisk::~PlotItemUDVectorDisk() {
    removeEntity(&disks_);
    removeEntity(&scale_);
}

PlotItem* PlotItemUDVectorDisk::getClone(QObject* parent) const { return new PlotItemUDVectorDisk(parent); }

// Each part is offered the command in turn and the first to accept it ends the chain, so the order
// decides who gets a word that two parts know.
bool PlotItemUDVectorDisk::modifyDisplay(morvel::IParse& parse) {
    return disks_.modify(parse) || disks_.getAttList()->modify(parse) || scale_.modify(parse);
}

QStringList PlotItemUDVectorDisk::displaySwitches() const {
    return disks_.getCommandSwitches() + disks_.getAttList()->getCommandSwitches() + scale_.getCommandSwitches();
}

QStringList PlotItemUDVectorDisk::getHelp() const {
    return PlotItem::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemdisk.txt"));
}

AWList PlotItemUDVectorDisk::extraControls(QWidget* parent) {
    AttributeWidget* colors = disks_.getAttList()->addControls(parent, QStringLiteral("Color List:"));
    if (colors) {
        // indexColorModeChanged tells of later changes only, so the list's starting state is set
        // directly.
        colors->setEnabled(getColorMode() == IndexMode);
        connect(this, &PlotItemUDBase::indexColorModeChanged, colors, &QWidget::setEnabled);
    }
    return colors ? AWList{colors} : AWList();
}

void PlotItemUDVectorDisk::save(QDataStream& stream) const {
    SaveBlock block(stream, formatVersion, QStringLiteral("PlotItemUDVectorDisk"));
    // restore reads the parts in this same order: disks, labels, scale, settings. A change to one
    // method needs the same change in the other, or the later parts are read from the wrong place.
    disks_.save(stream);
    disks_.getAttList()->save(stream);
    scale_.save(stream);
    saveSettings(stream);
}

void PlotItemUDVectorDisk::restore(QDataStream& stream) {
    RestoreBlock block(stream, formatVersion, QStringLiteral("PlotItemUDVectorDisk"));
    disks_.restore(stream);
    disks_.getAttList()->restore(stream);
    scale_.restore(stream);
    restoreSettings(stream);
}

// The scale multiplies whichever size is chosen and is itself the size in the uniform case. With
// scale 2 the vector (3,4,0) gives 5 * 2 = 10 by value and 2 uniformly.
double PlotItemUDVectorDisk::getSize(const IUDElement<DVect3>& e) const {
    const double scale = scale_.getScale();
    switch (getSizeBy()) {
    case SizeByValue:
        return e.getValue().mag() * scale;
    case SizeByExtra:
        return extraNumber(e.getProperties(), getSizeExtra()) * scale;
    default:
        return scale;
    }
}

// Unlike the size, this is not multiplied by the scale: (3,4,0) contours at 5 whatever the scale.
// Without a value or extra to contour by, the disks share 0.
double PlotItemUDVectorDisk::getContourValue(const IUDElement<DVect3>& e) const {
    switch (getContourBy()) {
    case ContourByValue:
        return e.getValue().mag();
    case ContourByExtra:
        return extraNumber(e.getProperties(), getContourExtra());
    default:
        return 0.0;
    }
}

// The magnitude goes in as text, and since shortest keeps doubles apart, two elements share a
// magnitude label only when their magnitudes are equal.
int PlotItemUDVectorDisk::getLabelIndex(const IUDElement<DVect3>& e) {
    return labelOf(e.getProperties(), shortest(e.getValue().mag()));
}

void PlotItemUDVectorDisk::generate(RenderTarget* target) {
    disks_.clear();
    // Emptied together with the disks, even when no list is found below, so no old identifier
    // outlives its disk.
    ids_.resize(0);
    notInterestedIn(Listen::allNotices);
    const GuiRange* range = getRange();
    ClaimProgram claim(ProgramAccess::noTimeout);
    const IUDVectorList* list =
        claim.granted() && claim.program() ? morvel::findInterface<IUDVectorList>(claim.program()) : nullptr;
    if (!list) return;
    interestedIn(list->getListNotice());
    interestedIn(list->getValueNotice());
    if (getColorMode() == IndexMode) {
        if (getColorBy() == ColorByExtra) interestedIn(list->getExtraNotice());
        if (getColorBy() == ColorByGroup) interestedIn(list->getGroupNotice());
    } else if (getColorMode() == ContourMode && getContourBy() == ContourByExtra) {
        interestedIn(list->getExtraNotice());
    }
    const CutPlaneInformation cut = getCutPlaneInformation();
    for (const IUDElement<DVect3>* e = list->getFirst(); e; e = e->getNext()) {
        if (range && !range->isIn(e->getThing())) continue;
        // addDisk takes a label in any colour mode, so it is looked up each time; its switch hides
        // the disk in index mode only.
        const int label = getLabelIndex(*e);
        if (getColorMode() == IndexMode && !labels()->getBool(label)) continue;
        const IUDLocation* at = e->getLocation();
        // An element without a location has nowhere to be drawn and gets neither a disk nor an
        // identifier.
        if (!at) continue;
        // the ids follow the disks the display item took
        if (disks_.addDisk(cut, at->getPosition(), normalOf(e->getValue()), getSize(*e), label, getContourValue(*e)))
            ids_ << e->getID();
    }
    PlotItem::generate(target);
}

PickObject PlotItemUDVectorDisk::getPickObject(unsigned index) const {
    PickObject pick;
    // A number past the last disk gives identifier 0.
    pick.index = index < unsigned(ids_.size()) ? ids_[int(index)] : 0;
    pick.kind = int(getUDVectorType());
    return pick;
}

QStringList PlotItemUDVectorDisk::processMouseOver(RenderTarget* target, const QPoint& point) {
    const QStringList base = PlotItem::processMouseOver(target, point);
    const int i = disks_.getObjectNumber(target, point, 0, false);
    if (i < 0) return base;
    const quint64 id = i < ids_.size() ? ids_[i] : 0;
    QString first = QStringLiteral("UDVector %1").arg(id);
    // Label and contour value are read from the drawn disk, so this first line needs no access to
    // the kernel.
    if (getColorMode() == IndexMode)
        first += QStringLiteral(" Label %1").arg(labels()->getLabel(disks_.getColorIndex(i)));
    else if (getColorMode() == ContourMode)
        first += QStringLiteral(" Contour Val %1").arg(disks_.getValue(i));
    QStringList lines{first};
    // The claim made by generate has ended, so a new one is needed to read the element. If it is
    // refused, or the identifier is no longer in the list, the tip keeps just its first line.
    ClaimProgram claim(ProgramAccess::noTimeout);
    const IUDVectorList* list =
        claim.granted() && claim.program() ? morvel::findInterface<IUDVectorList>(claim.program()) : nullptr;
    if (const IUDElement<DVect3>* e = list ? list->findByID(id) : nullptr) {
        const DVect3 v = e->getValue();
        const Orientation3 o(v);
        lines << QStringLiteral("  Magnitude %1  Normal %2").arg(v.mag()).arg(vectorText(normalOf(v)))
              << QStringLiteral("  Dip %1  Dip Direction %2").arg(o.getDip() / degree).arg(o.getDipDirection() / degree)
              << QStringLiteral("  Vector %1").arg(vectorText(v));
    }
    return lines + base;
}

} // namespace morvel3d
