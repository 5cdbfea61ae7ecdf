/*
 * Draws the kernel's scalars as markers and answers picks and mouse-over for them. generate
 * rebuilds the markers from the program's list, taking size, contour value and label from the
 * three virtual getters, and stores the scalar's id with its marker. getPickObject and
 * processMouseOver later go from a marker number back to that id. generate also registers kernel
 * notices according to the colour settings.
 */
#include "brandol/PlotItemUDScalar.h"

#include "brandol/UDTypes.h"

#include "cassel/GuiRange.h"
#include "cassel/Listen.h"
#include "cassel/ProgramAccess.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "morvel/IProgram.h"
#include "vessik/IUDList.h"

#include <QDataStream>
#include <QLocale>

namespace morvel3d {

namespace {
constexpr quint32 formatVersion = 2;
}

PlotItemUDScalar::PlotItemUDScalar(QObject* parent) : PlotItemUDBase(parent) {
    AttList* list = markers_.getAttList();
    for (int i = 0; i < 3; ++i)
        list->setSwitch(i, true);
    list->setListName(QStringLiteral("Labels"));
    list->setIndexMode(true);
    markers_.setUsesColorIndex(true);
    markers_.getAttMark3D()->setType(1);
    markers_.getAttScale()->setBool(false);
    markers_.getAttScale()->setScale(1.0);
    // A virtual call in a constructor runs this class's version. It is needed because no setter
    // has run yet to match the markers to the starting index mode.
    applyColorMode();
    insertEntityPrivate(nullptr, &markers_);
    // the item's own block keeps the markers
    markers_.setSkipOperation(SkipSave | SkipRestore, true);
    // In index mode generate leaves out switched-off labels, so a switch needs new markers and not
    // just a repaint.
    connect(list, &AttList::labelBoolChanged, this, [this] { regenerateRequired(true); });
}

// markers_ is a member and is destroyed before the base class, so the base has to let go of it
// first.
PlotItemUDScalar::~PlotItemUDScalar() { removeEntity(&markers_); }

PlotItem* PlotItemUDScalar::getClone(QObject* parent) const { return new PlotItemUDScalar(parent); }

void PlotItemUDScalar::applyColorMode() {
    if (getColorMode() == IndexMode) markers_.setColorByMagnitude(false);
    if (getColorMode() == ContourMode) markers_.setColorByMagnitude(true);
}

QStringList PlotItemUDScalar::getHelp() const {
    return PlotItem::getHelp() + markers_.getHelp() +
           utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemscalar.txt"));
}

void PlotItemUDScalar::save(QDataStream& stream) const {
    SaveBlock block(stream, formatVersion, QStringLiteral("PlotItemUDScalar"));
    markers_.save(stream);
    saveSettings(stream);
}

void PlotItemUDScalar::restore(QDataStream& stream) {
    RestoreBlock block(stream, formatVersion, QStringLiteral("PlotItemUDScalar"));
    markers_.restore(stream);
    restoreSettings(stream);
}

double PlotItemUDScalar::getSize(const IUDElement<double>& e) const {
    switch (getSizeBy()) {
    case SizeByValue:
        return e.getValue();
    case SizeByExtra:
        return extraNumber(e.getProperties(), getSizeExtra());
    default:
        return 1.0;
    }
}

double PlotItemUDScalar::getContourValue(const IUDElement<double>& e) const {
    switch (getContourBy()) {
    case ContourByValue:
        return e.getValue();
    case ContourByExtra:
        return extraNumber(e.getProperties(), getContourExtra());
    default:
        return 0.0;
    }
}

int PlotItemUDScalar::getLabelIndex(const IUDElement<double>& e) {
    // The shortest form that still reads back as the same double, so two different numbers do not
    // fall under one label, and 0.1 is shown as 0.1.
    return labelOf(e.getProperties(), QString::number(e.getValue(), 'g', QLocale::FloatingPointShortest));
}

void PlotItemUDScalar::generate(RenderTarget* target) {
    markers_.clear();
    // The notices depend on the colour settings, so the old ones are dropped and the current ones
    // registered below. Without a program or a list the item stays empty.
    notInterestedIn(Listen::allNotices);
    const GuiRange* range = getRange();
    ClaimProgram claim(ProgramAccess::noTimeout);
    const IUDScalarList* list =
        claim.granted() && claim.program() ? morvel::findInterface<IUDScalarList>(claim.program()) : nullptr;
    if (!list) return;
    interestedIn(list->getListNotice());
    if (getColorMode() == IndexMode) {
        if (getColorBy() == ColorByExtra) interestedIn(list->getExtraNotice());
        if (getColorBy() == ColorByGroup) interestedIn(list->getGroupNotice());
        if (getColorBy() == ColorByValue) interestedIn(list->getValueNotice());
    } else if (getColorMode() == ContourMode) {
        interestedIn(getContourBy() == ContourByExtra ? list->getExtraNotice() : list->getValueNotice());
    }
    for (const IUDElement<double>* e = list->getFirst(); e; e = e->getNext()) {
        if (range && !range->isIn(e->getThing())) continue;
        // The label is made before its switch is tested, because the switch belongs to the label:
        // a switched-off one stays in the list and can be turned on again. Contour mode ignores
        // the switches.
        const int label = getLabelIndex(*e);
        if (getColorMode() == IndexMode && !labels()->getBool(label)) continue;
        const IUDLocation* at = e->getLocation();
        if (!at) continue;
        // Label and contour value are both handed over; applyColorMode has told the markers which
        // of them gives the colour.
        markers_.addMarkerWithID(at->getPosition(), label, getContourValue(*e), getSize(*e), e->getID());
    }
    PlotItem::generate(target);
}

PickObject PlotItemUDScalar::getPickObject(unsigned index) const {
    PickObject pick;
    pick.index = markers_.getID(int(index));
    pick.kind = int(getUDScalarType());
    return pick;
}

QStringList PlotItemUDScalar::processMouseOver(RenderTarget* target, const QPoint& point) {
    const QStringList base = PlotItem::processMouseOver(target, point);
    const int i = markers_.getObjectNumber(target, point, 0, false);
    if (i < 0) return base;
    const quint64 id = markers_.getID(i);
    QString first = QStringLiteral("UDScalar %1").arg(id);
    if (getColorMode() == IndexMode)
        first += QStringLiteral(" Label %1").arg(labels()->getLabel(markers_.getColorIndex(i)));
    else if (getColorMode() == ContourMode)
        first += QStringLiteral(" Contour Val %1").arg(markers_.getValue(i));
    QStringList lines{first};
    ClaimProgram claim(ProgramAccess::noTimeout);
    const IUDScalarList* list =
        claim.granted() && claim.program() ? morvel::findInterface<IUDScalarList>(claim.program()) : nullptr;
    // The scalar may have gone since the markers were made, or the claim may fail; then the value
    // line is left out.
    if (const IUDElement<double>* e = list ? list->findByID(id) : nullptr)
        lines << QStringLiteral("  Value %1").arg(e->getValue());
    return lines + base;
}

} // namespace morvel3d
