/*
 * Passes the page's calls on to a list of borrowed targets whose front element is the top. Most
 * operations loop over walked(), which builds a fresh copy of the list on each call, so a change
 * of the stack or of a target's exclusiveness counts from the next call on. The raw pointers stay
 * valid through the destroyed signal connected in push() and dropped again in pop().
 */
#include "brandol/DisplayTargetStack.h"

#include <algorithm>

namespace morvel3d {

DisplayTargetStack::DisplayTargetStack(QObject* parent) : DisplayTarget(parent) {}

DisplayTargetStack::~DisplayTargetStack() = default;

void DisplayTargetStack::push(DisplayTarget* target) {
    if (!target) return;
    targets_.prepend(target);
    // A target pushed twice is connected twice; the first notice already removes both entries, and
    // the second finds nothing left to erase.
    connect(target, &QObject::destroyed, this, &DisplayTargetStack::notifyOfTargetDestruction);
}

DisplayTarget* DisplayTargetStack::pop() {
    if (targets_.isEmpty()) return nullptr;
    DisplayTarget* top = targets_.takeFirst();
    // the same target may stand lower down too
    if (!targets_.contains(top)) disconnect(top, &QObject::destroyed, this, nullptr);
    return top;
}

void DisplayTargetStack::notifyOfTargetDestruction(QObject* object) {
    // by now the object is no longer a DisplayTarget: compare addresses
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [object](DisplayTarget* t) { return static_cast<QObject*>(t) == object; }),
                   targets_.end());
}

QList<DisplayTarget*> DisplayTargetStack::walked() const {
    QList<DisplayTarget*> walk;
    for (DisplayTarget* t : targets_) {
        walk << t;
        // The test comes after the append, so the exclusive target is itself walked: with A plain,
        // B exclusive and C below, the walk is A, B.
        if (t->isExclusive()) break;
    }
    return walk;
}

bool DisplayTargetStack::isExclusive() const {
    return std::any_of(targets_.begin(), targets_.end(), [](DisplayTarget* t) { return t->isExclusive(); });
}

void DisplayTargetStack::regenerateRequired() {
    for (DisplayTarget* t : walked())
        t->regenerateRequired();
}

bool DisplayTargetStack::getRegenerate() const {
    bool answer = false;
    for (DisplayTarget* t : walked())
        if ((answer = t->getRegenerate())) break;
    return answer;
}

void DisplayTargetStack::generate(RenderTarget* target) {
    // Each target is asked for itself, so those that are up to date are not generated again.
    for (DisplayTarget* t : walked())
        if (t->getRegenerate()) t->generate(target);
}

DCube DisplayTargetStack::getExtent() const {
    DCube extent;
    for (DisplayTarget* t : walked())
        extent.expand(t->getExtent());
    return extent;
}

unsigned DisplayTargetStack::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    unsigned next = firstNumber;
    for (DisplayTarget* t : walked())
        next = t->render(target, useAlpha, firstNumber);
    return next;
}

void DisplayTargetStack::renderCaption(QPainter& painter, LegendBase* legend) {
    for (DisplayTarget* t : walked())
        t->renderCaption(painter, legend);
}

InteractiveTarget* DisplayTargetStack::getInteractiveTarget() {
    for (DisplayTarget* t : walked())
        if (InteractiveTarget* it = t->getInteractiveTarget()) return it;
    return nullptr;
}

} // namespace morvel3d
