#include "generation/Exclude.h"

#include "generation/ArcExclude.h"
#include "generation/InfinitePlaneExclude.h"
#include "generation/RectExclude.h"
#include "generation/TriangExclude.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/Seam.h"
#include "model/UnitFactors.h"

namespace morvellattice {

namespace {

using units::degreesToRadians;

// The metres of one entered length unit (the unit border's factor).
double lengthFactor(const ModelData& model) { return ModelInSI::length(model, 1.0); }

// A record's positions and dip direction in the model frame: a record in
// global coordinates is moved by the model's reference point and turned by
// the model's azimuth in its dip direction only.
struct Placement {
    DVect3 origin, point1, point2;
    double dip = 0.0;          // radians
    double dipDirection = 0.0; // radians
};

Placement place(const ModelData& model, bool global, const DVect3& origin, const DVect3& point1, const DVect3& point2,
                double dipDeg, double dipDirectionDeg) {
    Placement p{origin, point1, point2, dipDeg * degreesToRadians, dipDirectionDeg * degreesToRadians};
    if (global) {
        const DVect3 reference = model.referencePoint * lengthFactor(model);
        p.origin -= reference;
        p.point1 -= reference;
        p.point2 -= reference;
        p.dipDirection -= model.azimuth * degreesToRadians;
    }
    return p;
}

// A closed volume of the given shape; null for an unknown shape. Lengths in
// m; angleDeg is the cylinder's sector angle. A box of length or width 0
// spans the model's height or width.
Exclude* closedVolume(const ModelData& model, int32_t shape, const Placement& p, double length, double width,
                      double thickness, double angleDeg, bool ownResolution, const void* owner) {
    switch (shape) {
    case Seam::Rectangular: {
        if (length == 0.0) length = model.height * lengthFactor(model);
        if (width == 0.0) width = model.width * lengthFactor(model);
        auto* box = new RectExclude;
        box->setGeometry(p.dip, p.dipDirection, p.origin, length, width, thickness, ownResolution, owner);
        return box;
    }
    case Seam::Cylinder: {
        auto* arc = new ArcExclude;
        arc->setGeometry(p.dip, p.dipDirection, p.origin, 0.0, length, angleDeg, thickness, ownResolution, owner);
        return arc;
    }
    case Seam::Triangular: {
        auto* prism = new TriangExclude;
        prism->setGeometry(p.dip, p.dipDirection, p.origin, p.point1, p.point2, length, owner);
        return prism;
    }
    default:
        return nullptr;
    }
}

} // namespace

Exclude::~Exclude() = default;

bool Exclude::testPoint(const DVect3&, uint64_t&, double, bool) { return false; }

Exclude* Exclude::createFromSeam(const ModelData& model, Seam& seam) {
    seam.setExcavationState(2);
    const ModelInSI::SeamGeometry g = ModelInSI::SeamGeometry::of(model, seam);
    const Placement p =
        place(model, seam.usesGlobalCoordinate(), g.origin, g.point1, g.point2, seam.dip(), seam.dipDirection());
    const bool own = !seam.usesDefaultResolution();

    switch (seam.seamType()) {
    case Seam::ClosedVolume:
    case Seam::Excavation: {
        // A cylinder's thickness is its diameter and its width the sector angle.
        const bool cylinder = seam.shape() == Seam::Cylinder;
        const double width = cylinder ? 0.0 : g.width;
        return closedVolume(model, seam.shape(), p, g.length, width, g.thickness, seam.arcAngle(), own, nullptr);
    }
    case Seam::InfinitePlane: {
        if (!own) return nullptr;
        auto* plane = new InfinitePlaneExclude;
        plane->setGeometry(p.dip, p.dipDirection, p.origin, g.thickness * 0.5, true, nullptr);
        return plane;
    }
    default:
        return nullptr;
    }
}

Exclude* Exclude::createFromResolution(const ModelData& model, const ResolutionSpecification& spec) {
    const double f = lengthFactor(model);
    const Placement p = place(model, spec.usesGlobalCoordinate, spec.origin * f, spec.point1 * f, spec.point2 * f,
                              spec.dip, spec.dipDirection);

    switch (spec.seamType) {
    case ResolutionSpecification::InfinitePlane: {
        auto* plane = new InfinitePlaneExclude;
        plane->setGeometry(p.dip, p.dipDirection, p.origin, spec.thickness * f * 0.5, true, &spec);
        return plane;
    }
    case ResolutionSpecification::ClosedVolume:
    case ResolutionSpecification::Excavation: {
        // For a cylinder the width is the sector angle in degrees.
        const bool cylinder = spec.shape == ResolutionSpecification::Cylinder;
        return closedVolume(model, spec.shape, p, spec.length * f, cylinder ? 0.0 : spec.width * f, spec.thickness * f,
                            spec.width, true, &spec);
    }
    default:
        return nullptr;
    }
}

} // namespace morvellattice
