#pragma once
// Solid shapes the display items draw through a RenderTarget in model
// coordinates: spheres, boxes, cylinders (a frustum between two radii),
// disks and arrow heads, with vertex normals for lighting. quality is the
// number of segments round a circle (at least 3). Colours are the caller's.

#include "gorsk/Vector.h"

namespace morvel3d {

class RenderTarget;

namespace rendershapes {

// Two unit vectors that make a right-handed frame with the unit direction.
void frame(const DVect3& direction, DVect3* a, DVect3* b);
// The display's lighting for the shapes that follow; off in picking mode.
void light(RenderTarget* target);
void sphere(RenderTarget* target, const DVect3& centre, double radius, int quality);
// An axis-aligned cube of half edge half.
void box(RenderTarget* target, const DVect3& centre, double half);
// The side of a frustum from p (radius rp) to q (radius rq), and its ends
// when caps.
void cylinder(RenderTarget* target, const DVect3& p, const DVect3& q, double rp, double rq, int quality, bool caps);
// A disk of radius about centre facing normal, filled or as its rim.
void disk(RenderTarget* target, const DVect3& centre, const DVect3& normal, double radius, int quality, bool filled);

} // namespace rendershapes
} // namespace morvel3d
