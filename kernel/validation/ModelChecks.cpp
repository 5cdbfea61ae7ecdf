// ModelChecks: the checks a description must pass before the lattice is
// built from it, and those of a batch step against the model. Every finding is one text; no check stops the
// others. A number that must be positive is refused when it is not finite;
// one that must not be zero is refused when it is zero or not finite. After
// the checks of the format come those of the signs and ranges without which
// a model means nothing (moduli, strengths, densities, viscosities and
// resolutions positive, Poisson's ratio in (-1, 0.5), stresses, rates and
// schedule rows finite), each naming its record and item.

#include "validation/ModelChecks.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "model/UnitFactors.h"
#include "study/BatchSimulation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace morvellattice {

namespace {

// Dip directions and dips are held in degrees, while std::sin and std::cos take radians.
constexpr double degToRad = units::degreesToRadians;
// A strict lower bound: an aperture of exactly 1e-10 still counts as closed.
constexpr double apertureLimit = 1e-10;
// Bounds the dot product of two unit vectors, which is the cosine of the angle between them; 1e-5
// allows about 0.0006 degrees off a right angle.
constexpr double orthogonalityTolerance = 1e-5;

// The negation spans the whole test, so NaN, the infinities, zero and negatives all give true; v
// <= 0.0 alone would let NaN and +infinity through.
bool notPositive(double v) { return !(std::isfinite(v) && v > 0.0); }
// The sign is not looked at: -3.0 gives false, while -0.0 compares equal to 0.0 and gives true.
bool zeroOrNotFinite(double v) { return v == 0.0 || !std::isfinite(v); }

// A joint set with an aperture the fluid can flow through; a FracMan or
// rectangular set counts whatever its aperture.
bool givesFlowAperture(const JointSet* set) {
    // These two kinds return before any aperture is read. A null pointer would merely fail the
    // casts and then be dereferenced at the end, so the joint set list must hold no null entries.
    if (dynamic_cast<const JointSetFracman*>(set) || dynamic_cast<const JointSetRect*>(set)) return true;
    if (const auto* stat = dynamic_cast<const JointSetStat*>(set)) {
        // Once a statistical set lists single joints, they alone decide and the set's own
        // distribution is ignored: singles of 0 and 2e-4 give true, singles of 0 and 0 give false
        // even with 1e-3 on the set.
        if (!stat->singleJoints.empty()) {
            for (const JointSetStat& single : stat->singleJoints)
                if (single.distribution().val() > apertureLimit) return true;
            return false;
        }
    }
    // Reached by the remaining kinds of joint set and by statistical sets without single joints.
    return set->distribution().val() > apertureLimit;
}

// One flow path anywhere is enough, so the search ends at the first one found.
bool hasFlowAperture(const ModelData& model) {
    for (const JointSet* set : model.jointSets)
        if (givesFlowAperture(set)) return true;
    // Boreholes are searched only when no joint set qualified. A model without joint sets can
    // therefore pass on one open hole segment, while cluster segments do not count as a flow path.
    for (const HfBorehole& well : model.boreholes)
        for (const Segment& segment : well.segments)
            if (segment.type == Segment::OpenHole || segment.type == Segment::PerforationTunnel) return true;
    return false;
}

// A principal stress is (magnitude, dip direction, dip angle in degrees).
DVect3 stressDirection(const DVect3& sigma) { return ModelChecks::principalDirection(sigma.y(), sigma.z()); }

// Only the angles of each sigma enter here, not its magnitude. Dip directions 0, 0, 90 with dips
// 90, 0, 0 give the axes down, north and east, whose three dot products are near zero, so the set
// passes.
bool stressesOrthogonal(const ModelData& model) {
    return ModelChecks::directionsOrthogonal(stressDirection(model.sigma1), stressDirection(model.sigma2),
                                             stressDirection(model.sigma3), orthogonalityTolerance);
}

// The model-wide switch answers first; otherwise a single seam is enough. The spring model is
// matched by its exact, case-sensitive text, so this literal must change together with the name
// the seams carry.
bool flatJointsActive(const ModelData& model) {
    if (model.flatJointModelActive) return true;
    for (const Seam* seam : model.seams)
        if (seam->springModel() == QLatin1String("Flat Joint Model")) return true;
    return false;
}

// Keeps going after a finding, so a borehole with several gaps yields several texts. Items,
// segments and clusters are counted from 0 in the loops and from 1 in the texts: index 2 is
// reported as 3.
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
            // The type decides where the stage name sits: on the segment itself for perforation
            // tunnels and open holes, on each cluster for cluster segments.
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
                // Each nameless cluster gets its own text; a segment with an empty cluster list
                // yields none.
                for (size_t c = 0; c < segment.clusters.size(); ++c) {
                    if (segment.clusters[c].stageName.isEmpty())
                        errors << QStringLiteral("Please enter a 'Stage Name' value for borehole '%1', segment %2 "
                                                 "and cluster %3")
                                      .arg(well.name)
                                      .arg(s + 1)
                                      .arg(c + 1);
                }
                break;
            // Segments of other types are not asked for a stage name.
            default:
                break;
            }
        }
    }
}

// The checks of the signs and ranges without which a model means nothing;
// each finding names the record and the item as the project file does.
class RangeChecks {
public:
    // Keeps a reference, not a copy: each refusal lands in the caller's list at once, in the order
    // of the calls, and that list must outlive this object.
    explicit RangeChecks(QStringList& errors) : errors_(errors) {}
    // A named rock the rock table does not hold.
    void unknownRock(const QString& record, const QString& name) {
        // Passing both texts to one arg() call fills the markers in a single pass, so a rock name
        // that itself contains '%2' stays as typed.
        errors_ << QStringLiteral("%1: 'material' names the rock '%2', which the rock table does not hold.")
                       .arg(record, name);
    }

    // For a value that is not finite the text shows 'nan' or 'inf' in the place of the number.
    void positive(const QString& record, const char* item, double v) {
        if (notPositive(v)) refuse(record, item, v, QStringLiteral("greater than 0"));
    }
    // Zero and negative values pass; only NaN and the infinities are refused.
    void finite(const QString& record, const char* item, double v) {
        if (!std::isfinite(v)) refuse(record, item, v, QStringLiteral("a finite number"));
    }
    // Stops at the first bad component, so a vector of three NaNs yields one text instead of
    // three.
    void finite(const QString& record, const char* item, const DVect3& v) {
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(v[i])) {
                refuse(record, item, v[i], QStringLiteral("a finite number"));
                return;
            }
    }
    // Poisson's ratio of an isotropic elastic solid: -1 < nu < 0.5.
    void poissonsRatio(const QString& record, const char* item, double v) {
        // Written as a negated range so that NaN is refused as well. The ends are excluded because
        // the bulk modulus E / (3(1 - 2 nu)) has no finite value at 0.5 and the shear modulus E /
        // (2(1 + nu)) has none at -1.
        if (!(v > -1.0 && v < 0.5)) refuse(record, item, v, QStringLiteral("between -1 and 0.5 (both excluded)"));
    }

private:
    // The one place where the wording of these refusals is set, with up to ten significant digits.
    // A density of -5 for rock 'A' reads "Rock 'A': 'density' is -5; it must be greater than 0."
    void refuse(const QString& record, const char* item, double v, const QString& must) {
        errors_ << QStringLiteral("%1: '%2' is %3; it must be %4.")
                       .arg(record, QLatin1String(item), QString::number(v, 'g', 10), must);
    }
    QStringList& errors_;
};

// The rocks the model is built of: the main rock and the seams' rocks, each
// once, in that order. A name missing from the rock table is refused, not
// left for the build to take another rock for.
void verifyRocks(const ModelData& model, RangeChecks& check) {
    // An empty name is not reported as unknown, here or for a seam. Missing names are reported per
    // use: two seams naming the same missing rock give two texts, whereas the property checks
    // further down run once per name.
    if (!model.material.empty() && model.materials.find(model.material) == model.materials.end())
        check.unknownRock(QStringLiteral("Main rock"), QString::fromStdString(model.material));
    for (size_t i = 0; i < model.seams.size(); ++i) {
        const std::string& name = model.seams[i]->material();
        if (!name.empty() && model.materials.find(name) == model.materials.end())
            check.unknownRock(QStringLiteral("Seam %1").arg(i + 1), QString::fromStdString(name));
    }
    // Starts with the main rock and takes a seam's rock only if it is not there yet. Main rock A
    // with seams of B, A and B gives A, B, so a rock shared by several seams is not reported
    // repeatedly.
    std::vector<std::string> names{model.material};
    for (const Seam* seam : model.seams)
        if (std::find(names.begin(), names.end(), seam->material()) == names.end()) names.push_back(seam->material());
    for (const std::string& name : names) {
        const auto found = model.materials.find(name);
        // A name the table does not hold has no properties to judge; if it is not empty, it was
        // reported above.
        if (found == model.materials.end()) continue;
        const MaterialProperty& r = found->second;
        const QString record = QStringLiteral("Rock '%1'").arg(QString::fromStdString(name));
        check.positive(record, "density", r.density);
        check.positive(record, "youngs modulus", r.youngsModulus);
        check.poissonsRatio(record, "poissons ratio", r.poissonsRatio);
        check.positive(record, "UCS", r.ucs);
        check.positive(record, "tensile strength", r.tensileStrength);
        // The anisotropy values are judged only while anisotropy is on, so values left in these
        // fields do not block an isotropic rock.
        if (r.anisotropyActive) {
            check.positive(record, "anisotropy youngs modulus", r.anisotropyYoungsModulus);
            check.positive(record, "anisotropy tensile strength", r.anisotropyTensileStrength);
        }
    }
}

// The fluids a run with fluid flow pumps: the fluid type, and with a base
// fluid the base and the high-viscosity fluid.
void verifyFluids(const ModelData& model, RangeChecks& check) {
    // Without fluid flow neither the fluids nor the fluid resolution is judged, whatever they
    // hold.
    if (!model.fluidFlowOption) return;
    QStringList names{model.fluid.fluidType};
    // compare() returns 0 for equal texts, so the two further names join only when the base type
    // differs from noBaseFluid by more than upper and lower case.
    if (model.fluid.baseFluidType.compare(QLatin1String(FluidSettings::noBaseFluid), Qt::CaseInsensitive) != 0)
        names << model.fluid.baseFluidType << model.fluid.highViscosityFluidType;
    // One fluid may be named in two roles, and its findings would then appear twice. The first
    // occurrence stays, so the order of the names holds.
    names.removeDuplicates();
    for (const QString& name : names) {
        const auto found = model.fluids.find(name.toStdString());
        // A name the fluid table does not hold is passed over without a text; an empty fluid type
        // is reported by model() itself.
        if (found == model.fluids.end()) continue;
        const FluidProperty& f = found->second;
        const QString record = QStringLiteral("Fluid '%1'").arg(name);
        check.positive(record, "density", f.density);
        check.positive(record, "viscosity", f.viscosity);
        check.positive(record, "lower bound viscosity", f.lowerBoundViscosity);
        check.positive(record, "upper bound viscosity", f.upperBoundViscosity);
        check.positive(record, "bulk modulus", f.bulkModulus);
    }
    // The resolution belongs to the model's fluid settings and not to one fluid, so it is checked
    // once, outside the loop, even if no named fluid was found.
    check.positive(QStringLiteral("Fluids page"), "fluid resolution dsb", model.fluid.fluidResolution);
}

// Serves both the boreholes' own rows and the named pumping schedules; owner opens each text, as
// in "Borehole 'A', injection schedule item 2" for the second row. Only finiteness is asked: signs
// and the order of the two times are not judged.
void verifyScheduleRows(const QString& owner, const std::vector<InjectionRate>& rows, RangeChecks& check) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const InjectionRate& r = rows[i];
        const QString record = QStringLiteral("%1, injection schedule item %2").arg(owner).arg(i + 1);
        check.finite(record, "start time", r.startTime);
        check.finite(record, "finish time", r.finishTime);
        check.finite(record, "initial injection rate", r.initialValue);
        check.finite(record, "final injection rate", r.finalValue);
        check.finite(record, "initial proppant concentration", r.initialProppantConcentration);
        check.finite(record, "final proppant concentration", r.finalProppantConcentration);
    }
}

// Runs last in model(), so its texts follow those of the format. The order of the blocks here is
// the order in which the caller sees the findings.
void verifyRanges(const ModelData& model, QStringList& errors) {
    RangeChecks check(errors);
    const QString stress = QStringLiteral("Stress page");
    check.finite(stress, "xx-Stress", model.stress.x());
    check.finite(stress, "yy-Stress", model.stress.y());
    check.finite(stress, "zz-Stress", model.stress.z());
    check.finite(stress, "xx-Stress Top", model.stressTop.x());
    check.finite(stress, "yy-Stress Top", model.stressTop.y());
    check.finite(stress, "zz-Stress Top", model.stressTop.z());
    // The angles of the three stresses are not tested here: an angle that is not finite makes the
    // direction NaN, which the orthogonality test refuses outside calibration mode.
    check.finite(QStringLiteral("Stress page, Sigma1"), "magnitude", model.sigma1.x());
    check.finite(QStringLiteral("Stress page, Sigma2"), "magnitude", model.sigma2.x());
    check.finite(QStringLiteral("Stress page, Sigma3"), "magnitude", model.sigma3.x());
    check.finite(QStringLiteral("Stress page, Sigma1"), "gradient", model.sigma1Gradient);
    check.finite(QStringLiteral("Stress page, Sigma2"), "gradient", model.sigma2Gradient);
    check.finite(QStringLiteral("Stress page, Sigma3"), "gradient", model.sigma3Gradient);
    // The pointers are dereferenced without a test, as in verifyRocks, so the seam list must hold
    // no null entries.
    for (size_t i = 0; i < model.seams.size(); ++i) {
        const Seam& seam = *model.seams[i];
        const QString record = QStringLiteral("Seam %1").arg(i + 1);
        check.finite(record, "Sigma1", seam.sigma1());
        check.finite(record, "Sigma2", seam.sigma2());
        check.finite(record, "Sigma3", seam.sigma3());
    }

    verifyRocks(model, check);
    verifyFluids(model, check);

    for (size_t i = 0; i < model.resolutionSpecifications.size(); ++i) {
        const ResolutionSpecification& domain = model.resolutionSpecifications[i];
        // A domain without a name is reported by its position counted from 1, so the text still
        // leads to a record.
        check.positive(QStringLiteral("Resolution domain '%1'")
                           .arg(domain.resolutionName.isEmpty() ? QString::number(i + 1) : domain.resolutionName),
                       "local resolution (cm)", domain.localResolution);
    }
    // A zero left in this field is no finding while the sub-lattice is off.
    if (model.subgridActive)
        check.positive(QStringLiteral("Solution page"), "subgrid resolution", model.subgridResolution);

    for (const HfBorehole& well : model.boreholes) {
        const QString record = QStringLiteral("Borehole '%1'").arg(well.name);
        check.finite(record, "piping rate", well.pipingRate);
        check.finite(record, "injection rate", well.injectionRate);
        verifyScheduleRows(record, well.injectionRates, check);
    }
    // The loop runs over the table itself, so a schedule is judged whether or not a borehole
    // refers to it.
    for (const auto& entry : model.pumpingSchedules)
        verifyScheduleRows(QStringLiteral("Pumping schedule '%1'").arg(QString::fromStdString(entry.first)),
                           entry.second.rows, check);
}

} // namespace

// The dip direction turns from north (y) towards east (x), and the dip goes down from the
// horizontal, hence the minus on z. Direction 90 with dip 0 gives (1, 0, 0); direction 0 with dip
// 30 gives about (0, 0.866, -0.5); dip 90 gives (0, 0, -1) for any finite direction.
DVect3 ModelChecks::principalDirection(double dipDirection, double dip) {
    const double a = dipDirection * degToRad;
    const double d = dip * degToRad;
    DVect3 v(std::sin(a) * std::cos(d), std::cos(a) * std::cos(d), -std::sin(d));
    const double length = std::sqrt(v.x() * v.x() + v.y() * v.y() + v.z() * v.z());
    // The formula already has length 1 up to rounding, and the division takes out that remainder.
    // A NaN length also enters the branch, since NaN != 0.0 is true, and the result stays NaN for
    // the caller to notice.
    if (length != 0.0) v = DVect3(v.x() / length, v.y() / length, v.z() / length);
    return v;
}

// Expects unit vectors: the tolerance applies to the raw dot product, so longer vectors would make
// the same angle fail sooner.
bool ModelChecks::directionsOrthogonal(const DVect3& d1, const DVect3& d2, const DVect3& d3, double tolerance) {
    auto orthogonal = [tolerance](const DVect3& a, const DVect3& b) {
        // Two unit vectors 89 degrees apart give about 0.0175, far above a tolerance of 1e-5; the
        // absolute value treats 91 degrees alike.
        return std::fabs(a.x() * b.x() + a.y() * b.y() + a.z() * b.z()) <= tolerance;
    };
    // All three pairs are needed, since two right angles do not force the third: with d1 and d3
    // both east and d2 north, only the last pair fails.
    return orthogonal(d1, d2) && orthogonal(d2, d3) && orthogonal(d1, d3);
}

// Only a null pointer ends the call early, because every later block reads the model. The blocks
// do not depend on each other's findings, so their order sets nothing but the order of the texts.
bool ModelChecks::model(ModelData* modelPtr, QStringList& errors) {
    if (!modelPtr) {
        errors << QStringLiteral("No model description to verify.");
        return false;
    }
    const ModelData& model = *modelPtr;

    // Asked only with fluid flow on; a purely mechanical model may have closed joints and no fluid
    // type.
    if (model.fluidFlowOption) {
        if (!hasFlowAperture(model))
            errors << QStringLiteral("The ''Activate Fluid Flow' option is selected in the 'Solution' tab. You "
                                     "must specify joint set(s) with aperture greater than zero.");
        if (model.fluid.fluidType.isEmpty())
            errors << QStringLiteral("The ''Activate Fluid Flow' option is selected in the 'Solution' tab. You "
                                     "must select a 'Fluid type' on tab 'Features/Fluid'.");
        // The cap is judged only when the setting is exactly 1; with any other setting its value
        // does not matter.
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
        // Pairs the label shown in the text with the side's value, so the three sides share one
        // test and one wording.
        const char* item;
        double value;
    } sides[] = {{"length (L)", model.length}, {"height (H)", model.height}, {"width (W)", model.width}};
    // The unit is chosen for the text only and nothing is converted. A stored height of 0 in field
    // units is reported as greater than 0 ft with current value 0.
    for (const auto& side : sides)
        if (notPositive(side.value))
            errors << QStringLiteral("Invalid model dimension. The model block's '%1' must be greater than 0 %2. "
                                     "Current value is %3")
                          .arg(QLatin1String(side.item),
                               model.useFieldUnits ? QStringLiteral("ft") : QStringLiteral("m"))
                          .arg(side.value, 0, 'g');

    // Calibration mode asks for a velocity, of either sign, and skips the stress directions; the
    // other mode does the reverse. Angles all left at 0 give three equal directions with dot
    // products of 1 and are refused.
    if (model.calibrationMode) {
        if (zeroOrNotFinite(model.calibrationVelocity))
            errors << QStringLiteral("Field Z-Velocity in the Stress tab must be different from zero when you run "
                                     "in Calibration mode.");
    } else if (!stressesOrthogonal(model)) {
        errors << QStringLiteral("The model contains invalid in-situ stress information. The directions of the "
                                 "stresses must be orthogonal.");
    }

    // Particle density is needed once any borehole has schedule rows. Their mere presence counts,
    // even if every proppant concentration in them is zero.
    bool scheduled = false;
    for (const HfBorehole& well : model.boreholes)
        scheduled = scheduled || !well.injectionRates.empty();
    if (scheduled && notPositive(model.proppant.particleDensity))
        errors << QStringLiteral("Please enter a value for proppant density (Features/Proppant tab).");

    // The reference modulus is judged only when the model's smallest modulus is not used in its
    // place, so it may stay zero with that switch on.
    if (!model.simplifiedUsesSmallestYoungsModulus && zeroOrNotFinite(model.simplifiedReferenceYoungsModulus))
        errors << QStringLiteral("If 'Use model Young's Modulus minimum value' on (Solution/Fluid) tab) is "
                                 "unchecked, you must enter a value greater than ZERO for 'Reference Young's "
                                 "Modulus'.");

    // Either option passes alone; only the pair is refused. The && also spares the search through
    // the seams while the sub-lattice is off.
    if (model.subgridActive && flatJointsActive(model))
        errors << QStringLiteral("Unable to run with sub-lattice and flat joint active. You must unselect one of "
                                 "these options on the Solution/Mechanical Tab or in seams with flat joint "
                                 "selected.");

    verifyBoreholes(model, errors);
    verifyRanges(model, errors);
    return errors.isEmpty();
}

// The checks of one batch step against the fluid settings of the model,
// and of its times.
bool ModelChecks::batchStep(ModelData* model, BatchSimulationData* step, QStringList& errors) {
    // Comes before the model test, so a null step returns true even with a null model, and even if
    // errors already holds entries.
    if (!step) return true;
    if (!model) {
        errors << QStringLiteral("No model description to verify.");
        return false;
    }
    const FluidSettings& fluid = model->fluid;
    // Both fluid texts need fluid flow switched on and a base type other than noBaseFluid;
    // otherwise only the times below are judged.
    if (model->fluidFlowOption &&
        fluid.baseFluidType.compare(QLatin1String(FluidSettings::noBaseFluid), Qt::CaseInsensitive) != 0) {
        if (step->fluidFlowType == 1)
            errors << QStringLiteral("Cannot run 'Simplified Fluid Logic' when 'Base Fluid Type' is specified.");
        if (fluid.highViscosityFluidType.isEmpty())
            errors << QStringLiteral("When a 'Base Fluid Type' is specified you must selct a 'High Viscosity "
                                     "Fluid' type.");
    }
    // The step's times: a step without end, or a clock set to no time, runs
    // no meaningful model.
    const QString name = step->description.isEmpty() ? QStringLiteral("Batch step")
                                                     : QStringLiteral("Batch step '%1'").arg(step->description);
    // Zero and negative times pass. A NaN simulation time in step 'A' reads "Batch step 'A':
    // 'simulation time' is nan; it must be a finite number."
    auto finite = [&](const char* item, double v) {
        if (!std::isfinite(v))
            errors << QStringLiteral("%1: '%2' is %3; it must be a finite number.")
                          .arg(name, QLatin1String(item), QString::number(v, 'g', 10));
    };
    finite("simulation time", step->simulationTime);
    // The new clock value is judged only when a reset is asked for, so a value left there without
    // one is no finding.
    if (step->reset.resetSimulationTime) finite("reset simulation time to", step->reset.newSimulationTime);
    return errors.isEmpty();
}

} // namespace morvellattice
