#pragma once
// Passes of the model sketch that draw layered and volumetric features:
// seams (a planar seam as the two faces of its slab cut by the rock block, a
// closed volume as a box, a cylinder sector or a triangular prism, a DXF
// seam as its triangles; excavations draw nothing), resolution domains and
// depletion domains (two coaxial cylinders of radii "radius1" and "radius2"
// along the domain's height or through its layer's thickness). Domains are
// drawn through a temporary seam filled from their record.
//
// A depletion record whose layer names no seam is skipped and reported
// through the context's warn (title "Depletion"); the other domains and
// passes draw as usual.

#include <QString>

namespace morvellattice {
class Seam;
struct ResolutionSpecification;
} // namespace morvellattice

struct SketchContext;

class SketchSeamPasses {
public:
    static void drawSeams(SketchContext& c);
    static void drawResolutionDomains(SketchContext& c);
    static void drawDepletionDomains(SketchContext& c);

    static QString seamTypeName(int type);
    static QString resolutionDomainLabel(const morvellattice::ResolutionSpecification& r);

    static void drawSeamBox(SketchContext& c, const morvellattice::Seam& seam, int element);
    static void drawSeamCylinder(SketchContext& c, const morvellattice::Seam& seam, int element);
    static void drawSeamPrism(SketchContext& c, const morvellattice::Seam& seam, int element);
    static void drawSeamPlane(SketchContext& c, const morvellattice::Seam& seam, int element);
};
