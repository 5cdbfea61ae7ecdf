/*
 * Draws and picks a range through a plot item cloned from the registry for this object. Drawing,
 * extents and captions work only while the clone exists and its use is switched on; otherwise they
 * do nothing or return an empty result. render records the span of object numbers the clone took,
 * and the position and query calls use that span to find the clone's own number. The element being
 * edited supplies colour texts, the interactive target and the notice types the clone listens for.
 */
#include "brandol/DisplayTargetRange.h"

#include "brandol/GuiRangeElement.h"

#include "cassel/GuiRange.h"
#include "cassel/PlotItemRange.h"
#include "cassel/PlotItemRegistry.h"
#include "cassel/RenderTarget.h"

namespace morvel3d {

// Each early return leaves plotItem_ null, a valid state that the other methods check for. Without
// a range the registry is asked for key 0.
DisplayTargetRange::DisplayTargetRange(GuiRange* range, const QVariant& rangePlotItemData, QObject* parent)
    : DisplayTarget(parent), range_(range) {
    if (!PlotItemRegistry::global_) return;
    const quint32 key = range_ ? range_->getType() : 0u;
    const PlotItem* registered = PlotItemRegistry::global_->getRangePlotItem(key);
    if (!registered) return;
    PlotItem* clone = registered->safeClone(this);
    plotItem_ = qobject_cast<PlotItemRange*>(clone);
    if (!plotItem_) {
        // The clone is already a child of this object, so without the delete a clone of the wrong
        // class would stay until the parent goes.
        delete clone;
        return;
    }
    plotItem_->setRangePlotItemData(rangePlotItemData);
    plotItem_->setRenderFilter(this);
    if (range_) plotItem_->setRange(range_);
    connect(plotItem_, &Entity::renderRequired, this, &DisplayTarget::renderRequired);
}

// The clone holds this object as its render filter, so it goes first, while the filter is still
// whole. Left to QObject's destructor, it would outlive the derived parts.
DisplayTargetRange::~DisplayTargetRange() { delete plotItem_.data(); }

void DisplayTargetRange::scanRequired() {
    if (plotItem_) plotItem_->scanRequired(true);
}

void DisplayTargetRange::colorUpdateRequired() {
    if (plotItem_) plotItem_->colorUpdateRequired(true);
}

bool DisplayTargetRange::isExclusive() const { return plotItem_ && usePlotItem_; }

void DisplayTargetRange::initialize(RenderTarget* target) {
    if (isExclusive()) plotItem_->initialize(target);
}

void DisplayTargetRange::reset(RenderTarget* target) {
    // Not tied to isExclusive(): the clone may have been initialized before its use was switched
    // off.
    if (plotItem_) plotItem_->reset(target);
}

void DisplayTargetRange::regenerateRequired() {
    if (isExclusive()) plotItem_->regenerateRequired(true);
}

bool DisplayTargetRange::getRegenerate() const { return isExclusive() && plotItem_->getRegenerate(); }

void DisplayTargetRange::generate(RenderTarget* target) {
    if (isExclusive()) plotItem_->generate(target);
}

DCube DisplayTargetRange::getExtent() const { return isExclusive() ? plotItem_->getExtent() : DCube(); }

DCube DisplayTargetRange::getModelExtent() const { return isExclusive() ? plotItem_->getModelExtent() : DCube(); }

unsigned DisplayTargetRange::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    // Returning firstNumber unchanged means that no object numbers are used up.
    if (!isExclusive()) return firstNumber;
    target->pushAll();
    plotItem_->setFirstObjectNumber(firstNumber);
    unsigned next = firstNumber;
    try {
        next = plotItem_->render(target, useAlpha, firstNumber);
    } catch (...) {
        // The saved state is popped on this path as well, so an exception leaves pushes and pops
        // balanced.
        target->popAll();
        throw;
    }
    plotItem_->setEndObjectNumber(next);
    target->popAll();
    return next;
}

void DisplayTargetRange::renderCaption(QPainter& painter, LegendBase* legend) {
    if (isExclusive()) plotItem_->renderCaption(painter, legend);
}

InteractiveTarget* DisplayTargetRange::getInteractiveTarget() { return element_.data(); }

bool DisplayTargetRange::getInterestedIn(unsigned noticeType, const quint64& value) {
    if (!plotItem_ || !plotItem_->getInterestedIn(noticeType, value)) return false;
    // The clone is marked directly, because regenerateRequired() would skip it while its use is
    // switched off.
    plotItem_->regenerateRequired(true);
    return true;
}

QVector<PickObject> DisplayTargetRange::getPickObjects(const QList<unsigned>& numbers) {
    QVector<PickObject> found;
    if (!isExclusive()) return found;
    for (unsigned own : plotItem_->toLocalPick(numbers, false)) {
        const PickObject pick = plotItem_->getPickObject(own);
        if (pick.source && pick.index != 0) found << pick;
    }
    return found;
}

// Turns a display number into the clone's own, counted from 0; the end number is exclusive. With
// first 12 and end 15, number 14 gives 2 and 15 is refused. On false, own is not written.
bool DisplayTargetRange::local(unsigned number, unsigned* own) const {
    if (!plotItem_ || number < plotItem_->getFirstObjectNumber() || number >= plotItem_->getEndObjectNumber())
        return false;
    *own = number - plotItem_->getFirstObjectNumber();
    return true;
}

bool DisplayTargetRange::getObjectPosition(RenderTarget* target, const QPoint& point, unsigned number,
                                           DVect3* position) {
    unsigned own = 0;
    // local must come first: it fills own and rules out a null plotItem_.
    return local(number, &own) && plotItem_->getObjectPosition(target, point, own, position);
}

bool DisplayTargetRange::getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned number,
                                            DVect3* position) {
    unsigned own = 0;
    return local(number, &own) && plotItem_->getSurfacePosition(target, point, own, position);
}

bool DisplayTargetRange::query(RenderTarget* target, const QPoint& point, unsigned number, bool show) {
    unsigned own = 0;
    return local(number, &own) && plotItem_->query(target, point, own, show);
}

QString DisplayTargetRange::getColorTitle() const {
    return element_ ? element_->getColorTitle() : QStringLiteral("Uniform");
}

QString DisplayTargetRange::getColorLabel(const PickObject& pick) const {
    return element_ ? element_->getColorLabel(pick) : QString();
}

void DisplayTargetRange::setGuiRangeElement(GuiRangeElement* element) {
    // The old element's types are withdrawn before the new ones are added. With old types 1 and 2
    // and new types 2 and 3, the reverse order could drop 2, which both share.
    if (element_ && plotItem_)
        for (quint32 type : element_->getInterestedIn())
            plotItem_->notInterestedIn(type);
    element_ = element;
    if (!plotItem_) return;
    plotItem_->colorUpdateRequired(true);
    if (element_)
        for (quint32 type : element_->getInterestedIn())
            plotItem_->interestedIn(type);
}

// Only the flag and the signal change here; no drawing is requested. The flag may be on without a
// clone, and isExclusive() is then still false.
void DisplayTargetRange::setUsePlotItem(bool use) {
    if (use == usePlotItem_) return;
    usePlotItem_ = use;
    emit usePlotItemChanged(use);
}

} // namespace morvel3d
