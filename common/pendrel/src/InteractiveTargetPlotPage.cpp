/*
 * Gives the page tools their shared services: asking for activation, finding the model point under
 * the pointer, redrawing the page and drawing marks. The page is held as a plain QObject and cast
 * where it is used, so a page of another kind gives no position and no redraw.
 */
#include "InteractiveTargetPlotPage.h"

#include "CutPlaneSupport.h"

#include "brandol/Display.h"
#include "cassel/RenderTarget.h"

#include <QWidget>

namespace morvel3d {

InteractiveTargetPlotPage::InteractiveTargetPlotPage(QObject* parent, QObject* page) : QObject(parent), page_(page) {}

InteractiveTargetPlotPage::~InteractiveTargetPlotPage() = default;

void InteractiveTargetPlotPage::onTrigger(bool on) {
    // Switching the action off is not announced.
    if (on) emit hasBeenActivated(this);
}

bool InteractiveTargetPlotPage::surfacePosition(RenderTarget*, const QPoint& point, DVect3* position) {
    auto* display = qobject_cast<Display*>(page_);
    return display && display->getSurfacePosition(point, position);
}

void InteractiveTargetPlotPage::updatePage() {
    if (auto* w = qobject_cast<QWidget*>(page_)) w->update();
}

double InteractiveTargetPlotPage::markRadius(RenderTarget* target) { return cutsupport::viewRadius(target) * 0.025; }

void InteractiveTargetPlotPage::renderSphere(RenderTarget* target, const DVect3& centre, double radius) {
    void* quadric = target->newQuadric();
    target->pushMatrix();
    // The sphere and the substitute point are both drawn at the origin, so this shift places them;
    // popMatrix undoes it.
    target->translate(centre);
    if (quadric) {
        target->drawSphere(quadric, radius, 10, 10);
    } else { // a target without quadrics: the centre as a point
        target->begin(RenderTarget::Points);
        target->setVertex(DVect3(0, 0, 0));
        target->end();
    }
    target->popMatrix();
    if (quadric) target->deleteQuadric(quadric);
}

} // namespace morvel3d
