#pragma once
// What the two microseismic-event items share: the size of the view they
// scale their spheres against, and the automatic scale set from it without
// announcing the change (a change would ask for the generation that is
// running).

#include "gorsk/Vector.h"

namespace morvel3d {
class AttScale;
class RenderTarget;
} // namespace morvel3d

namespace eventspheres {

// The diagonal of the model extent the target shows; without a target or
// an extent, of box (the model box); 1 when both are empty.
double viewSize(morvel3d::RenderTarget* target, const DCube& box);
// AttScale::calcAutoScale(largest, size) with the scale's signals blocked.
void autoScale(morvel3d::AttScale& scale, double largest, double size);

} // namespace eventspheres
