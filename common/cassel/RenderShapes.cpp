/*
 * Computes the vertices of each shape on the spot and sends them with their normals between begin
 * and end. frame supplies the axes across a direction for cylinder and disk, and cylinder closes
 * its ends with disk. Segment counts are raised to a minimum, so a quality of 0 or less still
 * gives a shape. Shapes that are to be lit need a call of light before them.
 */
#include "cassel/RenderShapes.h"

#include "cassel/GlConstants.h"
#include "cassel/RenderTarget.h"

#include <algorithm>
#include <cmath>

namespace morvel3d::rendershapes {

namespace {
constexpr double pi = 3.14159265358979323846;
}

// direction must not be zero; cylinder and disk see to that before they call. With |x| and |y|
// both at least 0.6, |z| is at most about 0.53, so z is then a good seed.
void frame(const DVect3& direction, DVect3* a, DVect3* b) {
    const DVect3 d = direction.unit();
    // the axis least along d gives a well-conditioned cross product
    const DVect3 seed = std::abs(d.x()) < 0.6   ? DVect3(1, 0, 0)
                        : std::abs(d.y()) < 0.6 ? DVect3(0, 1, 0)
                                                : DVect3(0, 0, 1);
    *a = d.cross(seed).unit();
    *b = d.cross(*a).unit();
}

void light(RenderTarget* target) {
    // the display's light, fixed to the eye, on colours taken as material
    target->setState(glLighting, !target->getPickingMode());
    // Shading would change the colours that carry object numbers in picking mode.
    target->setState(glColorMaterial, !target->getPickingMode());
    // Scaling in the model-view matrix would otherwise change the length of the normals and with
    // it the brightness.
    target->setState(glNormalize, true);
}

void sphere(RenderTarget* target, const DVect3& centre, double radius, int quality) {
    // A quality of 12 gives 12 slices and 6 stacks of 30 degrees; 3 gives 3 slices and 2 stacks.
    const int slices = std::max(3, quality), stacks = std::max(2, quality / 2);
    for (int i = 0; i < stacks; ++i) {
        const double t0 = pi * i / stacks, t1 = pi * (i + 1) / stacks;
        target->begin(RenderTarget::QuadStrip);
        // The last step repeats the first direction, since a quad strip does not close itself.
        for (int j = 0; j <= slices; ++j) {
            const double f = 2 * pi * j / slices;
            for (double t : {t0, t1}) {
                const DVect3 n(std::sin(t) * std::cos(f), std::sin(t) * std::sin(f), std::cos(t));
                target->setVertexNormal(n);
                target->setVertex(centre + n * radius);
            }
        }
        target->end();
    }
}

void box(RenderTarget* target, const DVect3& centre, double half) {
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    static const double normals[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    target->begin(RenderTarget::Quads);
    for (int f = 0; f < 6; ++f) {
        target->setVertexNormal(DVect3(normals[f][0], normals[f][1], normals[f][2]));
        // Corner 6, binary 110, lies at +half in x and y and -half in z.
        for (int c : faces[f]) {
            // corner c: bit 2 x, bit 1 y, bit 0 z
            const DVect3 corner((c & 4) ? half : -half, (c & 2) ? half : -half, (c & 1) ? half : -half);
            target->setVertex(centre + corner);
        }
    }
    target->end();
}

void cylinder(RenderTarget* target, const DVect3& p, const DVect3& q, double rp, double rq, int quality, bool caps) {
    const DVect3 axis = q - p;
    // Coincident ends have no axis, so nothing is drawn, caps included.
    if (axis.mag2() == 0) return;
    DVect3 a, b;
    frame(axis, &a, &b);
    const int n = std::max(3, quality);
    target->begin(RenderTarget::QuadStrip);
    for (int j = 0; j <= n; ++j) {
        const double f = 2 * pi * j / n;
        const DVect3 radial = a * std::cos(f) + b * std::sin(f);
        target->setVertexNormal(radial);
        target->setVertex(p + radial * rp);
        target->setVertex(q + radial * rq);
    }
    target->end();
    if (!caps) return;
    // Negated so that the cap at p faces away from the body, as the one at q does.
    disk(target, p, -axis, rp, n, true);
    disk(target, q, axis, rq, n, true);
}

void disk(RenderTarget* target, const DVect3& centre, const DVect3& normal, double radius, int quality, bool filled) {
    DVect3 a, b;
    frame(normal.mag2() > 0 ? normal : DVect3(0, 0, 1), &a, &b);
    const int n = std::max(3, quality);
    target->begin(filled ? RenderTarget::Polygon : RenderTarget::LineLoop);
    target->setVertexNormal(normal.unit());
    // Stops before n, because a polygon or line loop closes itself.
    for (int j = 0; j < n; ++j) {
        const double f = 2 * pi * j / n;
        target->setVertex(centre + (a * std::cos(f) + b * std::sin(f)) * radius);
    }
    target->end();
}

} // namespace morvel3d::rendershapes
