// Kernel::verifyModelData: the checks a description must pass before the
// lattice is built from it. Every finding is one text; no check stops the
// others. A number that must be positive is refused when it is not finite;
// one that must not be zero is refused when it is zero or not finite.

#include "core/Kernel.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "model/UnitFactors.h"

#include <cmath>

namespace morvellattice {

namespace {

// The unnamed namespace gives these constants and helpers internal linkage. The same names in
// ModelChecks.cpp are separate definitions, so a change to one set does not reach the other.
constexpr double degToRad = units::degreesToRadians;
// Compared with >, so only apertures above this value count as open.
constexpr double apertureLimit = 1e-10;
// Largest |cosine| accepted between two stress directions, a deviation of roughly 0.0006 degrees
// from 90.
constexpr double orthogonalityTolerance = 1e-5;

// Comparisons with NaN are false, so asking for the good case and negating it is what makes NaN
// come out as refused.
bool notPositive(double v) { return !(std::isfinite(v) && v > 0.0); }
// Needs the explicit finite test, because NaN == 0.0 is false. Negative numbers are accepted.
bool zeroOrNotFinite(double v) { return v == 0.0 || !std::isfinite(v); }

// A joint set with an aperture the fluid can flow through; a FracMan or
// rectangular set counts whatever its aperture.
bool givesFlowAperture(const JointSet* set) {
    // Decided by type alone, before distribution() is called; set must not be null, as the last
    // line dereferences it.
    if (dynamic_cast<const JointSetFracman*>(set) || dynamic_cast<const JointSetRect*>(set)) return true;
    if (const auto* stat = dynamic_cast<const JointSetStat*>(set)) {
        // The single joints, if there are any, replace the set's own aperture in this decision:
        // one open joint among many closed ones is enough, and with none open the set is refused.
        if (!stat->singleJoints.empty()) {
            for (const JointSetStat& single : stat->singleJoints)
                if (single.distribution().val() > apertureLimit) return true;
            return false;
        }
    }
    return set->distribution().val() > apertureLimit;
}

// Joint sets come first, then the borehole segments; the first flow path found settles the answer.
bool hasFlowAperture(const ModelData& model) {
    for (const JointSet* set : model.jointSets)
        if (givesFlowAperture(set)) return true;
    // An open hole or a perforation tunnel stands in for an open joint, so a model whose joints
    // are all closed can still run with fluid flow.
    for (const HfBorehole& well : model.boreholes)
        for (const Segment& segment : well.segments)
            if (segment.type == Segment::OpenHole || segment.type == Segment::PerforationTunnel) return true;
    return false;
}

// Unit direction of a principal stress (magnitude, dip direction, dip angle
// in degrees): east, north, up.
DVect3 stressDirection(const DVect3& sigma) {
    // sigma carries the magnitude in x, which is left out: the result depends on the two angles
    // alone. Angles (180, 0) give (0, -1, 0), due south.
    const double a = sigma.y() * degToRad;
    const double d = sigma.z() * degToRad;
    DVect3 v(std::sin(a) * std::cos(d), std::cos(a) * std::cos(d), -std::sin(d));
    const double length = std::sqrt(v.x() * v.x() + v.y() * v.y() + v.z() * v.z());
    // Guards the division against a zero length; a NaN length passes the guard and carries NaN
    // into the dot products.
    if (length != 0.0) v = DVect3(v.x() / length, v.y() / length, v.z() / length);
    return v;
}

// Not orthogonal within the tolerance, or not a number.
bool notOrthogonal(const DVect3& a, const DVect3& b) {
    const double dot = a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
    // The negated <= is what refuses NaN: fabs(dot) > orthogonalityTolerance would be false for it
    // and let a bad angle through.
    return !(std::fabs(dot) <= orthogonalityTolerance);
}

// Tests each pair, because one stress at right angles to both others says nothing about the angle
// between those two.
bool stressesOrthogonal(const ModelData& model) {
    const DVect3 s1 = stressDirection(model.sigma1);
    const DVect3 s2 = stressDirection(model.sigma2);
    const DVect3 s3 = stressDirection(model.sigma3);
    return !(notOrthogonal(s1, s2) || notOrthogonal(s2, s3) || notOrthogonal(s1, s3));
}

// Without the model-wide switch, one seam with exactly this spring model text, case included,
// turns the answer to true.
bool flatJointsActive(const ModelData& model) {
    if (model.flatJointModelActive) return true;
    for (const Seam* seam : model.seams)
        if (seam->springModel() == QLatin1String("Flat Joint Model")) return true;
    return false;
}

// Findings are numbered for the reader: the loops count from 0, the texts from 1, so the first
// cluster of the second segment is "segment 2 and cluster 1".
void verifyBoreholes(const ModelData& model, QStringList& errors) {
    for (const HfBorehole& well : model.boreholes) {
        if (zeroOrNotFinite(well.radius))
            errors << QStringLiteral("Please enter a value for the radius of borehole '%1'").arg(well.name);
        for (size_t i = 0; i < well.injectionRates.size(); ++i) {
            if (well.injectionRates[i].stageName.isEmpty())
                errors << QStringLiteral("Please enter a 'Stage Name' value for borehole '%1', injection schedule "
                                         "item %2")
                              .arg(well.name)
                              .arg(i + 1);
        }
        for (size_t s = 0; s < well.segments.size(); ++s) {
            const Segment& segment = well.segments[s];
            // Perforation tunnels and open holes hold one stage name for the whole segment,
            // cluster segments one per cluster; other types are skipped.
            switch (segment.type) {
            case Segment::PerforationTunnel:
                if (segment.tunnelStageName.isEmpty())
                    errors << QStringLiteral("Please enter a 'Stage Name' value for borehole '%1', Perforated "
                                             "tunnel segment %2")
                                  .arg(well.name)
                                  .arg(s + 1);
                break;
            case Segment::OpenHole:
                if (segment.tunnelStageName.isEmpty())
                    errors << QStringLiteral("Please enter a 'Stage Name' value for borehole '%1', Open Hole "
                                             "Completion segment %2")
                                  .arg(well.name)
                                  .arg(s + 1);
                break;
            case Segment::ClusterSegment:
                for (size_t c = 0; c < segment.clusters.size(); ++c) {
                    if (segment.clusters[c].stageName.isEmpty())
                        errors << QStringLiteral("Please enter a 'Stage Name' value for borehole '%1', segment %2 "
                                                 "and cluster %3")
                                      .arg(well.name)
                                      .arg(s + 1)
                                      .arg(c + 1);
                }
                break;
            default:
                break;
            }
        }
    }
}

} // namespace

// Every finding goes to errors and the unnamed last parameter is left untouched. The result
// reflects the whole list, so a caller that wants the verdict on this model alone must pass an
// empty one.
bool Kernel::verifyModelData(ModelData* modelPtr, QStringList& errors, QStringList& /*warnings*/) {
    if (!modelPtr) {
        errors << QStringLiteral("No model description to verify.");
        return false;
    }
    const ModelData& model = *modelPtr;

    // With fluid flow off, the apertures, the fluid type and the aperture cap are all left
    // unjudged.
    if (model.fluidFlowOption) {
        if (!hasFlowAperture(model))
            errors << QStringLiteral("The ''Activate Fluid Flow' option is selected in the 'Solution' tab. You "
                                     "must specify joint set(s) with aperture greater than zero.");
        if (model.fluid.fluidType.isEmpty())
            errors << QStringLiteral("The ''Activate Fluid Flow' option is selected in the 'Solution' tab. You "
                                     "must select a 'Fluid type' on tab 'Features/Fluid'.");
        // A cap of zero is a finding only while the setting equals 1.
        if (model.applyApertureCap == 1 && zeroOrNotFinite(model.fixedApertureCap))
            errors << QStringLiteral("The ''Activate Fluid Flow' and the 'Apply Fixed aperture cap' options are "
                                     "selected in the 'Solution' tab. You must specify a 'Fixed aperture cap' "
                                     "greater than ZERO");
    }

    if (notPositive(model.modelResolution))
        errors << QStringLiteral("Invalid model resolution. Particle size must be greater than 0 centimeters. "
                                 "Current value is %1")
                      .arg(model.modelResolution, 0, 'g');
    if (notPositive(model.gridEdge))
        errors << QStringLiteral("Invalid grid edge length. Grid edge must be greater than 0 centimeters. Current "
                                 "value is %1")
                      .arg(model.gridEdge, 0, 'g');

    // The model block spans -L..0 along x, -W/2..W/2 along y and -H..0
    // along z; a side that is not positive leaves no block to build.
    const struct {
        // The label goes into the text as it stands, next to the value it belongs to.
        const char* item;
        double value;
    } sides[] = {{"length (L)", model.length}, {"height (H)", model.height}, {"width (W)", model.width}};
    // Each bad side gets its own text, in the order of the table. The unit follows useFieldUnits,
    // but the number shown is the stored one, not converted.
    for (const auto& side : sides)
        if (notPositive(side.value))
            errors << QStringLiteral("Invalid model dimension. The model block's '%1' must be greater than 0 %2. "
                                     "Current value is %3")
                          .arg(QLatin1String(side.item),
                               model.useFieldUnits ? QStringLiteral("ft") : QStringLiteral("m"))
                          .arg(side.value, 0, 'g');

    // The two modes exclude each other's check: a calibration run may have any stress angles, and
    // a normal run any calibration velocity.
    if (model.calibrationMode) {
        if (zeroOrNotFinite(model.calibrationVelocity))
            errors << QStringLiteral("Field Z-Velocity in the Stress tab must be different from zero when you run "
                                     "in Calibration mode.");
    } else if (!stressesOrthogonal(model)) {
        errors << QStringLiteral("The model contains invalid in-situ stress information. The directions of the "
                                 "stresses must be orthogonal.");
    }

    // Collected over all boreholes first, so that a missing proppant density is reported once and
    // not per borehole.
    bool scheduled = false;
    for (const HfBorehole& well : model.boreholes)
        scheduled = scheduled || !well.injectionRates.empty();
    if (scheduled && notPositive(model.proppant.particleDensity))
        errors << QStringLiteral("Please enter a value for proppant density (Features/Proppant tab).");

    // With the smallest modulus of the model in use, a zero reference value is no finding.
    if (!model.simplifiedUsesSmallestYoungsModulus && zeroOrNotFinite(model.simplifiedReferenceYoungsModulus))
        errors << QStringLiteral("If 'Use model Young's Modulus minimum value' on (Solution/Fluid) tab) is "
                                 "unchecked, you must enter a value greater than ZERO for 'Reference Young's "
                                 "Modulus'.");

    // Flat joints count here whether they come from the model-wide switch or from a single seam.
    if (model.subgridActive && flatJointsActive(model))
        errors << QStringLiteral("Unable to run with sub-lattice and flat joint active. You must unselect one of "
                                 "these options on the Solution/Mechanical Tab or in seams with flat joint "
                                 "selected.");

    // Borehole texts come last. The value ranges of rocks, fluids and schedule rows are not judged
    // by this method; ModelChecks::model covers them.
    verifyBoreholes(model, errors);
    return errors.isEmpty();
}

} // namespace morvellattice
