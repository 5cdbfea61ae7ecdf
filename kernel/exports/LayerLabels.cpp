/*
 * Names the material at a lattice node or at a point, as text for an export. The node overload
 * does no geometry: it relies on the state word and region number already stored on the node. The
 * point overload tests the point against the seam volumes instead. Both number seams from one by
 * their place in the model's seam list, so reordering that list changes the labels. The model data
 * is held by plain pointer and must outlive this object.
 */
#include "exports/LayerLabels.h"

#include "exports/ExportFile.h"

#include "core/INode.h"
#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "model/UnitFactors.h"

#include <cmath>
#include <cstdint>

namespace morvellattice {

namespace {

// The cast comes before the shift because a plain 32-bit 1 cannot be shifted this far.
constexpr uint64_t casingBit = uint64_t(1) << 40;
constexpr uint64_t cementBit = uint64_t(1) << 43;
constexpr double degree = units::degreesToRadians;

} // namespace

QString LayerLabels::of(const INode* node, bool quoted) const {
    if (node) {
        const uint64_t state = node->stateWord();
        const int32_t seam = node->regionNumber();
        const ModelData* data = data_;
        // Tested before cement and before the region, so a node with both bits set, or with a seam
        // number as well, is still casing.
        if (state & casingBit) return QStringLiteral("Casing");
        if (state & cementBit) return QStringLiteral("Cement");
        // With three seams, region 2 gives "Layer 3-..." while region 3 or -1 falls through to the
        // main rock, as does 1000000 or more however long the list.
        if (seam >= 0 && seam < 1000000 && data && static_cast<size_t>(seam) < data->seams.size())
            return layerText(QStringLiteral("Layer %1-%2")
                                 .arg(seam + 1)
                                 .arg(QString::fromStdString(data->seams[static_cast<size_t>(seam)]->material())),
                             quoted);
    }
    return layerText(QStringLiteral("Main Rock"), quoted);
}

QString LayerLabels::of(const DVect3& point, bool quoted) const {
    const ModelData* data = data_;
    if (data) {
        // The test decrements i, so three seams are visited as 2, 1, 0 and an empty list is
        // skipped without the unsigned index wrapping.
        for (size_t i = data->seams.size(); i-- > 0;) {
            const Seam* seam = data->seams[i];
            // A null entry still occupies its number in the labels.
            if (!seam) continue;
            // a seam in global coordinates: shifted by the reference point,
            // its origin turned and its dip direction taken by the azimuth
            const bool global = seam->usesGlobalCoordinate();
            const double angle = global ? data->azimuth * degree : 0.0;
            const double dip = seam->dip() * degree;
            // In radians: azimuth 30 and dip direction 90 leave 60 degrees for a global seam, 90
            // for a local one.
            const double dd = seam->dipDirection() * degree - angle;
            DVect3 origin = seam->origin(), corner1 = seam->point1(), corner2 = seam->point2();
            if (global) {
                origin -= data->referencePoint;
                corner1 -= data->referencePoint;
                corner2 -= data->referencePoint;
                if (angle > 1e-14) Util::rotateZ(std::sin(angle), std::cos(angle), origin, false);
            }
            bool inside = false;
            if (seam->seamType() == Seam::InfinitePlane)
                inside = Util::checkInsideInfinitePlaneSeam(point, dip, dd, origin, 0.5 * seam->thickness());
            else if (seam->seamType() != Seam::ClosedVolume)
                inside = false;
            else if (seam->shape() == Seam::Rectangular)
                inside = Util::checkInsideRectangularVolume(point, dip, dd, origin, seam->length(), seam->width(),
                                                            seam->thickness());
            else if (seam->shape() == Seam::Cylinder)
                inside = Util::checkInsideCylinder(point, dip, dd, origin, seam->length(), seam->arcAngle() * degree,
                                                   0.5 * seam->thickness());
            else if (seam->shape() == Seam::Triangular) // a prism as deep as the seam is long, as built
                inside = Util::checkInsideTriangularVolume(point, dip, dd, origin, corner1, corner2, seam->length());
            // with quotes off a label holding a separator still stays one field
            if (inside)
                return layerText(QStringLiteral("Layer %1-%2").arg(i + 1).arg(QString::fromStdString(seam->material())),
                                 quoted);
        }
    }
    // Also reached for closed volumes of a shape not handled above.
    return layerText(QStringLiteral("Main Rock"), quoted);
}

} // namespace morvellattice
