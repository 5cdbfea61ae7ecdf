/*
 * Supplies the view size and the quiet automatic scaling for event spheres.
 */
#include "plotitems/cracks/EventSpheres.h"

#include "cassel/AttScale.h"
#include "cassel/RenderTarget.h"

#include <QSignalBlocker>

#include <cmath>

namespace eventspheres {

double viewSize(morvel3d::RenderTarget* target, const DCube& box) {
    DCube extent = target ? target->getModelExtent() : DCube();
    // The negated comparison also catches a NaN diagonal.
    if (extent.isEmpty() || !(extent.size().mag() > 0.0)) extent = box;
    const double size = extent.isEmpty() ? 0.0 : extent.size().mag();
    return size > 0.0 && std::isfinite(size) ? size : 1.0;
}

void autoScale(morvel3d::AttScale& scale, double largest, double size) {
    // The blocker lives until the function returns, then the scale's earlier signal state comes
    // back.
    const QSignalBlocker quiet(&scale);
    scale.calcAutoScale(largest, size);
}

} // namespace eventspheres
