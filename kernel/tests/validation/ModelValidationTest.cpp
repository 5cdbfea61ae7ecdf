// The checks a model description and a batch step must pass before a run:
// one text per finding, in the order of the checks, over small variations
// of the sound cube with its well; the signs and ranges of rocks, fluids,
// resolutions, stresses, rates, schedule rows and step times.

#include "../core/KernelTestSupport.h"

#include "core/Kernel.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/Seam.h"
#include "study/BatchSimulation.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace morvellattice;

namespace {

// The expected texts are compared whole, quotation marks included, so a change of wording in the
// checks has to be made here as well.
const QString apertureError = "The ''Activate Fluid Flow' option is selected in the 'Solution' tab. You must "
                              "specify joint set(s) with aperture greater than zero.";
const QString fluidTypeError = "The ''Activate Fluid Flow' option is selected in the 'Solution' tab. You must "
                               "select a 'Fluid type' on tab 'Features/Fluid'.";
const QString capError = "The ''Activate Fluid Flow' and the 'Apply Fixed aperture cap' options are selected in "
                         "the 'Solution' tab. You must specify a 'Fixed aperture cap' greater than ZERO";
const QString velocityError =
    "Field Z-Velocity in the Stress tab must be different from zero when you run in Calibration mode.";
const QString stressError = "The model contains invalid in-situ stress information. The directions of the "
                            "stresses must be orthogonal.";
const QString proppantError = "Please enter a value for proppant density (Features/Proppant tab).";
const QString youngError = "If 'Use model Young's Modulus minimum value' on (Solution/Fluid) tab) is unchecked, "
                           "you must enter a value greater than ZERO for 'Reference Young's Modulus'.";
const QString flatJointError = "Unable to run with sub-lattice and flat joint active. You must unselect one of "
                               "these options on the Solution/Mechanical Tab or in seams with flat joint "
                               "selected.";

// Each ordered comparison with this value is false, so a check written as "value <= 0" would let
// it through. The cases that use it hold the checks to refusing it.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
// Infinity is greater than zero, so the cases that use it show that a positive value must also be
// finite.
const double infinite = std::numeric_limits<double>::infinity();

// The cube with its well, made sound: a joint aperture of 1 mm, a grid
// edge, principal stresses vertical, north and east, and strengths of the
// rock and a bulk modulus of the water.
void describeSoundModel(ModelData& model) {
    // This has to come first: the lines below reach the rock, the water and the first joint set
    // that it puts in place, and at() throws for a missing key.
    facadetest::describeCubeWithWell(model);
    model.materials.at("rock").tensileStrength = 5e6;
    model.materials.at("rock").ucs = 100.0;
    model.fluids.at("Water").bulkModulus = 2.2e9;
    // With fluid flow on, this aperture is what keeps the sound model free of the aperture
    // finding; setting it to zero alone brings that finding up.
    model.jointSets[0]->aperture.setValue(0.001);
    model.gridEdge = 50.0;
    // Each stress vector holds magnitude, direction and dip, in that order, with angles in
    // degrees. A dip of 90 makes this one vertical, whatever its direction; the next two lie flat
    // at directions 0 and 90, so the three are orthogonal.
    model.sigma1 = DVect3(10.0, 0.0, 90.0);
    model.sigma2 = DVect3(8.0, 0.0, 0.0);
    model.sigma3 = DVect3(6.0, 90.0, 0.0);
}

// The list holds raw pointers, so clear() alone would leak the sets. Emptying it after the deletes
// leaves no dangling pointer for the checks or for the model's own clean-up.
void clearJointSets(ModelData& model) {
    for (JointSet* set : model.jointSets)
        delete set;
    model.jointSets.clear();
}

// Builds a set with one single joint per listed aperture. For example, {0.0, 0.001} gives two
// joints, the first closed and the second open.
JointSetStat statWithSingleApertures(std::initializer_list<double> apertures) {
    JointSetStat set;
    // The set's own aperture is closed, so whether the set counts as open hangs on its single
    // joints alone, unless a case sets it afterwards.
    set.aperture.setValue(0.0);
    for (double a : apertures) {
        JointSetStat single;
        single.aperture.setValue(a);
        set.singleJoints.push_back(single);
    }
    return set;
}

// Runs the checks on fresh lists and returns the errors for the caller to compare. On the way it
// holds two rules for every case: the result is true exactly when there are no errors, and no
// warning is given.
QStringList verify(ModelData& model) {
    QStringList errors, warnings;
    const bool ok = Kernel::verifyModelData(&model, errors, warnings);
    // This equality holds only because the error list starts empty; entries from an earlier call
    // would count towards the result too.
    EXPECT_EQ(errors.isEmpty(), ok);
    EXPECT_TRUE(warnings.isEmpty());
    return errors;
}

// One variation of the sound model. The change is applied to a fresh model, and expected lists
// every error that must follow, in order; an empty list means that the model still passes.
struct ModelCase {
    const char* name;
    // std::function lets the table mix lambdas without captures and lambdas that capture local
    // helpers.
    std::function<void(ModelData&)> change;
    QStringList expected;
};

} // namespace

TEST(ModelValidation, EachFindingIsOneTextInOrder) {
    // Each case alters as little as it can, so that a finding can be traced to one cause. Where a
    // second check would also speak up, the case satisfies that check first.
    const std::vector<ModelCase> cases = {
        {"sound", [](ModelData&) {}, {}},
        // Joint-set aperture.
        {"fluid flow without joint sets or open segments", [](ModelData& m) { clearJointSets(m); }, {apertureError}},
        {"zero aperture", [](ModelData& m) { m.jointSets[0]->aperture.setValue(0.0); }, {apertureError}},
        {"aperture at the limit", [](ModelData& m) { m.jointSets[0]->aperture.setValue(1e-10); }, {apertureError}},
        {"not a number aperture", [](ModelData& m) { m.jointSets[0]->aperture.setValue(notANumber); }, {apertureError}},
        {"no fluid flow, no aperture",
         [](ModelData& m) {
             clearJointSets(m);
             // With fluid flow off the aperture check does not apply, so the emptied joint-set
             // list draws no error.
             m.fluidFlowOption = false;
         },
         {}},
        {"FracMan set without aperture",
         [](ModelData& m) {
             clearJointSets(m);
             // A FracMan set satisfies the check just by being there; no aperture is set on it
             // here.
             m.jointSets.push_back(new JointSetFracman);
         },
         {}},
        {"rectangular set ends the walk before a zero set",
         [](ModelData& m) {
             clearJointSets(m);
             // The order of the two pushes is the point of this case: the rectangular set has to
             // stand before the other one, since the walk goes from the front of the list.
             m.jointSets.push_back(new JointSetRect);
             m.jointSets.push_back(new JointSetDFN);
         },
         {}},
        {"open-hole segment",
         [](ModelData& m) {
             clearJointSets(m);
             Segment open;
             open.type = Segment::OpenHole;
             // The stage name is needed because an open-hole segment without one is a finding of
             // its own, which would hide that the segment makes up for the missing joint sets.
             open.tunnelStageName = "Stage 1";
             m.boreholes[0].segments.push_back(open);
         },
         {}},
        {"perforated-tunnel segment",
         [](ModelData& m) {
             clearJointSets(m);
             Segment tunnel;
             tunnel.type = Segment::PerforationTunnel;
             // As with the open hole, the stage name keeps the stage check quiet, so only the
             // aperture rule is tried.
             tunnel.tunnelStageName = "Stage 1";
             m.boreholes[0].segments.push_back(tunnel);
         },
         {}},
        {"statistical set, second single joint open",
         [](ModelData& m) {
             clearJointSets(m);
             // The model takes a heap object, so the set built by value is copied into one. Its
             // second joint, at 0.001, is enough; the closed first joint must not end the search.
             m.jointSets.push_back(new JointSetStat(statWithSingleApertures({0.0, 0.001})));
         },
         {}},
        {"statistical set, single joints closed, own aperture open",
         [](ModelData& m) {
             clearJointSets(m);
             JointSetStat set = statWithSingleApertures({0.0, 0.0});
             // The set's own aperture must not count once it has single joints: both of those are
             // closed, so the error is expected in spite of the 0.001 here.
             set.aperture.setValue(0.001);
             m.jointSets.push_back(new JointSetStat(set));
         },
         {apertureError}},
        {"statistical set without single joints, own aperture",
         [](ModelData& m) {
             clearJointSets(m);
             JointSetStat set;
             // With no single joints to look at, the set's own aperture decides, and 0.001 passes.
             set.aperture.setValue(0.001);
             m.jointSets.push_back(new JointSetStat(set));
         },
         {}},
        // Fluid type and aperture cap.
        {"no fluid type", [](ModelData& m) { m.fluid.fluidType.clear(); }, {fluidTypeError}},
        {"no fluid type without fluid flow",
         [](ModelData& m) {
             m.fluid.fluidType.clear();
             // The fluid type is asked for only with fluid flow on, so the cleared type goes
             // unreported.
             m.fluidFlowOption = false;
         },
         {}},
        {"zero fixed cap", [](ModelData& m) { m.applyApertureCap = 1; }, {capError}},
        {"not a number fixed cap",
         [](ModelData& m) {
             // Kind 1 is the fixed cap, the only kind here that needs a value; the cluster-average
             // kind, 2, passes with the cap left at zero.
             m.applyApertureCap = 1;
             m.fixedApertureCap = notANumber;
         },
         {capError}},
        {"negative fixed cap",
         [](ModelData& m) {
             m.applyApertureCap = 1;
             m.fixedApertureCap = -1.0;
         },
         {}},
        {"zero cap of the cluster-average kind", [](ModelData& m) { m.applyApertureCap = 2; }, {}},
        // Resolution and grid edge.
        {"negative resolution",
         [](ModelData& m) { m.modelResolution = -2.5; },
         {"Invalid model resolution. Particle size must be greater than 0 centimeters. Current value is -2.5"}},
        {"zero resolution",
         [](ModelData& m) { m.modelResolution = 0.0; },
         {"Invalid model resolution. Particle size must be greater than 0 centimeters. Current value is 0"}},
        {"infinite resolution",
         [](ModelData& m) { m.modelResolution = infinite; },
         {"Invalid model resolution. Particle size must be greater than 0 centimeters. Current value is inf"}},
        {"not a number grid edge",
         [](ModelData& m) { m.gridEdge = notANumber; },
         {"Invalid grid edge length. Grid edge must be greater than 0 centimeters. Current value is nan"}},
        {"negative grid edge",
         [](ModelData& m) { m.gridEdge = -1e-7; },
         {"Invalid grid edge length. Grid edge must be greater than 0 centimeters. Current value is -1e-07"}},
        // Calibration and stresses.
        {"calibration without velocity", [](ModelData& m) { m.calibrationMode = true; }, {velocityError}},
        {"calibration skips the stress check",
         [](ModelData& m) {
             m.calibrationMode = true;
             // A velocity other than zero satisfies the calibration check, leaving the stress
             // check as the only one that could still report something.
             m.calibrationVelocity = -0.1;
             // Two equal stresses are not orthogonal and would give the stress error in a normal
             // run; calibration mode is what keeps it away.
             m.sigma2 = m.sigma1;
         },
         {}},
        {"dip angles 0, 0, 90, directions 0, 90, 0",
         [](ModelData& m) {
             // Directions 0 and 90 with dip 0 lie flat at right angles, and the third stress with
             // dip 90 is vertical. The vertical axis is thus accepted in the third place as well
             // as in the first.
             m.sigma1 = DVect3(10.0, 0.0, 0.0);
             m.sigma2 = DVect3(8.0, 90.0, 0.0);
             m.sigma3 = DVect3(6.0, 0.0, 90.0);
         },
         {}},
        {"inclined orthogonal triad",
         [](ModelData& m) {
             // The first two axes lie in one vertical plane, as directions 30 and 210 are
             // opposite, and their dips of 60 and 30 add up to 90, so they are at right angles.
             // The third is horizontal at direction 120, square to that plane.
             m.sigma1 = DVect3(10.0, 30.0, 60.0);
             m.sigma2 = DVect3(8.0, 210.0, 30.0);
             m.sigma3 = DVect3(6.0, 120.0, 0.0);
         },
         {}},
        {"two stresses alike fail once", [](ModelData& m) { m.sigma3 = m.sigma2; }, {stressError}},
        {"all stresses zero fail once",
         [](ModelData& m) { m.sigma1 = m.sigma2 = m.sigma3 = DVect3(0.0, 0.0, 0.0); },
         {stressError}},
        {"a direction off by 0.01 degree", [](ModelData& m) { m.sigma3 = DVect3(6.0, 90.01, 0.0); }, {stressError}},
        {"a direction not a number", [](ModelData& m) { m.sigma3 = DVect3(6.0, notANumber, 0.0); }, {stressError}},
        // Proppant, reference modulus, sub-lattice.
        {"zero proppant density", [](ModelData& m) { m.proppant.particleDensity = 0.0; }, {proppantError}},
        {"not a number proppant density",
         [](ModelData& m) { m.proppant.particleDensity = notANumber; },
         {proppantError}},
        {"zero proppant density without schedule",
         [](ModelData& m) {
             m.proppant.particleDensity = 0.0;
             // Without schedule rows no proppant is pumped, so the zero density is not reported.
             m.boreholes[0].injectionRates.clear();
         },
         {}},
        {"zero reference modulus", [](ModelData& m) { m.simplifiedUsesSmallestYoungsModulus = false; }, {youngError}},
        {"negative reference modulus",
         [](ModelData& m) {
             m.simplifiedUsesSmallestYoungsModulus = false;
             m.simplifiedReferenceYoungsModulus = -1e9;
         },
         {}},
        {"sub-lattice alone", [](ModelData& m) { m.subgridActive = true; }, {}},
        {"sub-lattice and flat joints",
         [](ModelData& m) {
             // Either option passes without the other; the error needs both, as the case before
             // this one shows for the sub-lattice.
             m.subgridActive = true;
             m.flatJointModelActive = true;
         },
         {flatJointError}},
        {"sub-lattice and a flat-joint seam",
         [](ModelData& m) {
             m.subgridActive = true;
             // The seam without the flat-joint model goes in first, so the check has to look
             // beyond the first seam to find the conflict.
             Seam* plain = new Seam;
             Seam* flat = new Seam;
             flat->setSpringModel("Flat Joint Model");
             // The model takes over the raw seam pointers; the test does not delete them.
             m.seams.push_back(plain);
             m.seams.push_back(flat);
         },
         {flatJointError}},
        {"seam model name differs in case",
         [](ModelData& m) {
             m.subgridActive = true;
             Seam* flat = new Seam;
             // The spring model's name is matched exactly, upper and lower case included, so this
             // seam does not count as a flat-joint one.
             flat->setSpringModel("flat joint model");
             m.seams.push_back(flat);
         },
         {}},
        // Boreholes.
        {"zero radius",
         [](ModelData& m) { m.boreholes[0].radius = 0.0; },
         {"Please enter a value for the radius of borehole 'W1'"}},
        {"negative radius", [](ModelData& m) { m.boreholes[0].radius = -0.1; }, {}},
        {"second schedule item without stage",
         [](ModelData& m) {
             // A copy of the sound first row is changed and appended, so the first row keeps its
             // stage. The text counts from 1, which makes the appended row item 2.
             InjectionRate row = m.boreholes[0].injectionRates[0];
             row.stageName.clear();
             m.boreholes[0].injectionRates.push_back(row);
         },
         {"Please enter a 'Stage Name' value for borehole 'W1', injection schedule item 2"}},
        {"second of three clusters without stage",
         [](ModelData& m) {
             // The reference stays valid while clusters are added, because the segment list that
             // holds this vector does not grow.
             std::vector<ClusterSpecification>& clusters = m.boreholes[0].segments[0].clusters;
             clusters.push_back(clusters[0]);
             clusters.push_back(clusters[0]);
             // Index 1 is cluster 2 in the text. The clusters on either side keep their stage
             // names, so a single error is expected.
             clusters[1].stageName.clear();
         },
         {"Please enter a 'Stage Name' value for borehole 'W1', segment 1 and cluster 2"}},
        {"open-hole and tunnel segments without stage, other type ignored",
         [](ModelData& m) {
             // None of the three has a stage name. They follow the existing segment 1 and so
             // become segments 2, 3 and 4.
             Segment open, tunnel, other;
             open.type = Segment::OpenHole;
             tunnel.type = Segment::PerforationTunnel;
             // A segment of this type draws no stage error but still takes up number 3, which is
             // why the open hole after it is reported as segment 4.
             other.type = 7;
             m.boreholes[0].segments.push_back(tunnel);
             m.boreholes[0].segments.push_back(other);
             m.boreholes[0].segments.push_back(open);
         },
         {"Please enter a 'Stage Name' value for borehole 'W1', Perforated tunnel segment 2",
          "Please enter a 'Stage Name' value for borehole 'W1', Open Hole Completion segment 4"}},
        // Several at once, in the order of the checks.
        {"many findings",
         [](ModelData& m) {
             // Six changes give six errors, which shows that one finding does not stop the later
             // checks. The stress error appears once, between the grid edge and the borehole
             // texts.
             clearJointSets(m);
             m.fluid.fluidType.clear();
             m.gridEdge = 0.0;
             m.sigma2 = m.sigma1;
             m.boreholes[0].radius = 0.0;
             m.boreholes[0].segments[0].clusters[0].stageName.clear();
         },
         {apertureError, fluidTypeError,
          "Invalid grid edge length. Grid edge must be greater than 0 centimeters. Current value is 0", stressError,
          "Please enter a value for the radius of borehole 'W1'",
          "Please enter a 'Stage Name' value for borehole 'W1', segment 1 and cluster 1"}},
    };
    for (const ModelCase& c : cases) {
        // Adds the case's name to each failure in this pass of the loop, including those raised
        // inside verify().
        SCOPED_TRACE(c.name);
        // A new model for each case keeps one change from reaching the next.
        ModelData model;
        describeSoundModel(model);
        c.change(model);
        // The whole lists are compared, so a missing, extra or misplaced text fails the case.
        EXPECT_EQ(c.expected, verify(model));
    }
}

// A side of the model block that is not positive is refused by its item,
// before the lattice build would fail on an empty block.
TEST(ModelValidation, ModelBlockSidesMustBePositive) {
    // One table serves all three sides, since the side to change is given as a pointer to member.
    const struct {
        const char* name;
        double ModelData::*side;
        double value;
        // Selects the unit named in the text: ft when set, m otherwise.
        bool fieldUnits;
        const char* expected;
    } cases[] = {
        {"negative length", &ModelData::length, -2.0, false,
         "Invalid model dimension. The model block's 'length (L)' must be greater than 0 m. Current value is -2"},
        {"zero height", &ModelData::height, 0.0, false,
         "Invalid model dimension. The model block's 'height (H)' must be greater than 0 m. Current value is 0"},
        {"width not a number, in feet", &ModelData::width, notANumber, true,
         "Invalid model dimension. The model block's 'width (W)' must be greater than 0 ft. Current value is nan"},
        {"infinite length", &ModelData::length, infinite, false,
         "Invalid model dimension. The model block's 'length (L)' must be greater than 0 m. Current value is inf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData model;
        describeSoundModel(model);
        // The member access c.side binds tighter than .*, so this reads the pointer to member from
        // the case and then assigns that side of the model.
        model.*c.side = c.value;
        model.useFieldUnits = c.fieldUnits;
        // Exactly one text is expected, so a bad side must not set off findings in the other
        // checks.
        EXPECT_EQ(QStringList{QString::fromLatin1(c.expected)}, verify(model));
    }
}

// The signs and ranges without which a model means nothing, each refusal
// naming its record and item; a rock or fluid the model does not use is
// not checked.
TEST(ModelValidation, SignsAndRangesNameTheirRecordAndItem) {
    // The explicit reference return type matters: a plain auto return would hand back a copy, and
    // a case's change would never reach the model.
    auto rock = [](ModelData& m) -> MaterialProperty& { return m.materials.at("rock"); };
    // Gives the first schedule row of the first borehole, again by reference, so that cases can
    // alter it in place.
    auto row = [](ModelData& m) -> InjectionRate& { return m.boreholes[0].injectionRates[0]; };
    // Cases that call the two helpers capture them by reference, which holds because the table is
    // used up within this test.
    const std::vector<ModelCase> cases = {
        {"zero modulus",
         [&](ModelData& m) { rock(m).youngsModulus = 0.0; },
         {"Rock 'rock': 'youngs modulus' is 0; it must be greater than 0."}},
        {"negative tensile strength",
         [&](ModelData& m) { rock(m).tensileStrength = -5e6; },
         {"Rock 'rock': 'tensile strength' is -5000000; it must be greater than 0."}},
        {"no UCS and no density",
         [&](ModelData& m) {
             // UCS is changed before density, yet the density text is expected first: the order
             // comes from the checks, not from the changes.
             rock(m).ucs = 0.0;
             rock(m).density = notANumber;
         },
         {"Rock 'rock': 'density' is nan; it must be greater than 0.",
          "Rock 'rock': 'UCS' is 0; it must be greater than 0."}},
        {"Poisson's ratio of one half",
         [&](ModelData& m) { rock(m).poissonsRatio = 0.5; },
         {"Rock 'rock': 'poissons ratio' is 0.5; it must be between -1 and 0.5 (both excluded)."}},
        {"Poisson's ratio of -1",
         [&](ModelData& m) { rock(m).poissonsRatio = -1.0; },
         {"Rock 'rock': 'poissons ratio' is -1; it must be between -1 and 0.5 (both excluded)."}},
        {"negative Poisson's ratio above -1", [&](ModelData& m) { rock(m).poissonsRatio = -0.3; }, {}},
        {"anisotropy on without its modulus",
         [&](ModelData& m) {
             // Turning anisotropy on brings its own values under check. The strength is given in
             // the next line, so the modulus, still at 0, is the only one reported.
             rock(m).anisotropyActive = true;
             rock(m).anisotropyTensileStrength = 1e6;
         },
         {"Rock 'rock': 'anisotropy youngs modulus' is 0; it must be greater than 0."}},
        {"a rock of no use", [](ModelData& m) { m.materials["spare"] = MaterialProperty(); }, {}},
        {"a main rock the table does not hold",
         [](ModelData& m) { m.material = "granite"; },
         {"Main rock: 'material' names the rock 'granite', which the rock table does not hold."}},
        {"a seam's rock the table does not hold",
         [](ModelData& m) {
             // A new seam is pushed with only its material set, so nothing but the unknown rock
             // name is reported.
             Seam* seam = new Seam;
             seam->setMaterial("shale");
             m.seams.push_back(seam);
         },
         {"Seam 1: 'material' names the rock 'shale', which the rock table does not hold."}},
        {"a seam's rock",
         [](ModelData& m) {
             // The copy starts sound, so the modulus set next is its only bad value. It is checked
             // because a seam uses this rock; the unused rock 'spare' above draws no error.
             m.materials["clay"] = m.materials.at("rock");
             m.materials["clay"].youngsModulus = -1.0;
             Seam* seam = new Seam;
             seam->setMaterial("clay");
             m.seams.push_back(seam);
         },
         {"Rock 'clay': 'youngs modulus' is -1; it must be greater than 0."}},
        {"negative viscosities",
         [](ModelData& m) {
             // Both viscosities are bad, and each gets its own text; the first finding on a fluid
             // does not hide the second.
             m.fluids.at("Water").viscosity = -1e-3;
             m.fluids.at("Water").lowerBoundViscosity = -1.0;
         },
         {"Fluid 'Water': 'viscosity' is -0.001; it must be greater than 0.",
          "Fluid 'Water': 'lower bound viscosity' is -1; it must be greater than 0."}},
        {"zero viscosity, as read from a project file",
         [](ModelData& m) { m.fluids.at("Water").viscosity = 0.0; },
         {"Fluid 'Water': 'viscosity' is 0; it must be greater than 0."}},
        {"zero bulk modulus",
         [](ModelData& m) { m.fluids.at("Water").bulkModulus = 0.0; },
         {"Fluid 'Water': 'bulk modulus' is 0; it must be greater than 0."}},
        {"fluids unchecked without fluid flow",
         [](ModelData& m) {
             m.fluids.at("Water").bulkModulus = 0.0;
             // The same zero bulk modulus is an error in the case above; with fluid flow off, the
             // fluid is not checked.
             m.fluidFlowOption = false;
         },
         {}},
        {"zero fluid resolution",
         [](ModelData& m) { m.fluid.fluidResolution = 0.0; },
         {"Fluids page: 'fluid resolution dsb' is 0; it must be greater than 0."}},
        {"infinite stress",
         [](ModelData& m) { m.stress.y() = infinite; },
         {"Stress page: 'yy-Stress' is inf; it must be a finite number."}},
        {"a principal stress not a number",
         [](ModelData& m) { m.sigma2.x() = notANumber; },
         {"Stress page, Sigma2: 'magnitude' is nan; it must be a finite number."}},
        {"a seam stress",
         [](ModelData& m) {
             Seam* seam = new Seam;
             // Only the magnitude is infinite; the angles stay finite. Seams are counted from 1 in
             // the text.
             seam->setSigma3(DVect3(infinite, 0.0, 0.0));
             m.seams.push_back(seam);
         },
         {"Seam 1: 'Sigma3' is inf; it must be a finite number."}},
        {"a domain without resolution",
         [](ModelData& m) {
             // The domain gets a name but no resolution, so the text reports the value 0 and uses
             // the name to say which domain is meant.
             ResolutionSpecification domain;
             domain.resolutionName = "near well";
             m.resolutionSpecifications.push_back(domain);
         },
         {"Resolution domain 'near well': 'local resolution (cm)' is 0; it must be greater than 0."}},
        {"sub-lattice without resolution",
         [](ModelData& m) {
             // The sub-lattice is switched on so that its resolution matters to the model.
             m.subgridActive = true;
             m.subgridResolution = -1.0;
         },
         {"Solution page: 'subgrid resolution' is -1; it must be greater than 0."}},
        {"infinite injection rate",
         [&](ModelData& m) { row(m).initialValue = infinite; },
         {"Borehole 'W1', injection schedule item 1: 'initial injection rate' is inf; it must be a finite number."}},
        {"finish time not a number",
         [&](ModelData& m) { row(m).finishTime = notANumber; },
         {"Borehole 'W1', injection schedule item 1: 'finish time' is nan; it must be a finite number."}},
        {"a constant well rate",
         [](ModelData& m) { m.boreholes[0].injectionRate = -infinite; },
         {"Borehole 'W1': 'injection rate' is -inf; it must be a finite number."}},
        {"a library schedule",
         [&](ModelData& m) {
             PumpingSchedule schedule;
             // Both rows are copies of the borehole's sound row, so the infinity set on the second
             // is the only bad value and the text names item 2.
             schedule.rows.push_back(row(m));
             schedule.rows.push_back(row(m));
             schedule.rows[1].finalProppantConcentration = infinite;
             // The schedule goes into the library under the key 'Main', which the text then
             // quotes; this change ties it to no borehole.
             m.pumpingSchedules["Main"] = schedule;
         },
         {"Pumping schedule 'Main', injection schedule item 2: 'final proppant concentration' is inf; it must be a "
          "finite number."}},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData model;
        describeSoundModel(model);
        c.change(model);
        EXPECT_EQ(c.expected, verify(model));
    }
}

// The caller's lists are added to, not cleared, and the result speaks for the whole error list
// rather than for this one call.
TEST(ModelValidation, EarlierEntriesAreKeptAndCount) {
    ModelData model;
    describeSoundModel(model);
    QStringList errors{"earlier"}, warnings{"kept"};
    // The model is sound, but the entry already in the list makes the result false.
    EXPECT_FALSE(Kernel::verifyModelData(&model, errors, warnings));
    EXPECT_EQ(QStringList{"earlier"}, errors);
    EXPECT_EQ(QStringList{"kept"}, warnings);

    model.boreholes[0].radius = 0.0;
    EXPECT_FALSE(Kernel::verifyModelData(&model, errors, warnings));
    // The new finding is placed behind the earlier entry. A caller that wants the verdict on one
    // model alone has to pass an empty error list.
    EXPECT_EQ((QStringList{"earlier", "Please enter a value for the radius of borehole 'W1'"}), errors);
}

// The model is given two findings, no joint sets and a zero radius, so that the reporting branches
// run as well. What is compared is a sample of fields, not the whole model.
TEST(ModelValidation, ModelIsNotChanged) {
    ModelData model;
    describeSoundModel(model);
    clearJointSets(model);
    model.boreholes[0].radius = 0.0;
    // The copy has to be taken before the call, as it is the state to compare with.
    const ModelData before(model);
    verify(model);
    // The check must report the missing sets without adding any to the model.
    EXPECT_TRUE(model.jointSets.empty());
    EXPECT_EQ(before.boreholes.size(), model.boreholes.size());
    EXPECT_EQ(0.0, model.boreholes[0].radius);
    EXPECT_EQ(before.fluid.fluidType, model.fluid.fluidType);
}

// A null model is reported as an ordinary error with a false result; it must be caught before any
// check reads from it.
TEST(ModelValidation, NullModelIsAnError) {
    QStringList errors, warnings;
    EXPECT_FALSE(Kernel::verifyModelData(nullptr, errors, warnings));
    EXPECT_EQ(QStringList{"No model description to verify."}, errors);
}

// A base fluid brings in two independent rules: the simplified logic is not allowed, and a
// high-viscosity fluid has to be named. Both apply only with fluid flow on, and NONE in either
// case of letters counts as no base fluid.
TEST(BatchItemValidation, BaseFluidCases) {
    const QString simplifiedError = "Cannot run 'Simplified Fluid Logic' when 'Base Fluid Type' is specified.";
    const QString highViscosityError =
        "When a 'Base Fluid Type' is specified you must selct a 'High Viscosity Fluid' type.";
    struct Case {
        const char* name;
        bool fluidFlow;
        QString baseFluid;
        QString highViscosity;
        // In this table 1 stands for the simplified fluid logic and 0 for the full flow.
        int flowType;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"no base fluid", true, "NONE", "", 1, {}},
        {"no base fluid, lower case", true, "none", "", 1, {}},
        {"base fluid, full flow", true, "Slickwater", "YF125FlexD", 0, {}},
        {"base fluid, simplified logic", true, "Slickwater", "YF125FlexD", 1, {simplifiedError}},
        {"base fluid, no high-viscosity fluid", true, "Slickwater", "", 0, {highViscosityError}},
        {"both", true, "Slickwater", "", 1, {simplifiedError, highViscosityError}},
        {"no fluid flow", false, "Slickwater", "", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData model;
        describeSoundModel(model);
        model.fluidFlowOption = c.fluidFlow;
        model.fluid.baseFluidType = c.baseFluid;
        model.fluid.highViscosityFluidType = c.highViscosity;
        BatchSimulationData step;
        step.fluidFlowType = c.flowType;
        QStringList errors, warnings;
        // The lists are new in each pass, so the result must be true exactly when no error is
        // expected.
        EXPECT_EQ(c.expected.isEmpty(), Kernel::verifyBatchItemData(&model, &step, errors, warnings));
        EXPECT_EQ(c.expected, errors);
        EXPECT_TRUE(warnings.isEmpty());
    }
}

TEST(BatchItemValidation, TimesAreFinite) {
    // One model serves all the cases, since each changes only its own step.
    ModelData model;
    describeSoundModel(model);
    struct Case {
        const char* name;
        std::function<void(BatchSimulationData&)> change;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"sound", [](BatchSimulationData& s) { s.simulationTime = 0.03; }, {}},
        {"endless",
         [](BatchSimulationData& s) {
             // The description is quoted in the text as 'pump'. A step without one is announced as
             // plain "Batch step", as the next case expects.
             s.description = "pump";
             s.simulationTime = infinite;
         },
         {"Batch step 'pump': 'simulation time' is inf; it must be a finite number."}},
        {"a clock set to no time",
         [](BatchSimulationData& s) {
             // The new time is checked only when this flag is set; the last case has the same bad
             // time without the flag and passes.
             s.reset.resetSimulationTime = true;
             s.reset.newSimulationTime = notANumber;
         },
         {"Batch step: 'reset simulation time to' is nan; it must be a finite number."}},
        {"no time set", [](BatchSimulationData& s) { s.reset.newSimulationTime = notANumber; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchSimulationData step;
        c.change(step);
        QStringList errors, warnings;
        EXPECT_EQ(c.expected.isEmpty(), Kernel::verifyBatchItemData(&model, &step, errors, warnings));
        EXPECT_EQ(c.expected, errors);
    }
}

TEST(BatchItemValidation, NullStepLeavesTheListsAlone) {
    ModelData model;
    describeSoundModel(model);
    // A base fluid without a high-viscosity fluid is an error for a real step, so the pass below
    // can only come from the step being null.
    model.fluid.baseFluidType = "Slickwater";
    model.fluid.highViscosityFluidType.clear();
    QStringList errors{"earlier"}, warnings;
    // The result is true even though the list already holds an entry: with no step there is
    // nothing to judge, and the list is not consulted.
    EXPECT_TRUE(Kernel::verifyBatchItemData(&model, nullptr, errors, warnings));
    EXPECT_EQ(QStringList{"earlier"}, errors);
    EXPECT_TRUE(warnings.isEmpty());

    BatchSimulationData step;
    EXPECT_FALSE(Kernel::verifyBatchItemData(&model, &step, errors, warnings));
    // The earlier entry plus one new finding, the missing high-viscosity fluid. The same model
    // passed above, so it is the step that brings the check into play.
    EXPECT_EQ(2, errors.size());
}

TEST(InjectionScheduleRebuild, NeedsAModelThenForwards) {
    kerneltest::KernelScope s;
    // This has to run before init(), while the kernel still has no model.
    EXPECT_THROW(s.kernel->rebuildInjectionSchedule(0), Exception);

    ModelData model;
    describeSoundModel(model);
    // An empty text from init() means success. The assertion ends the test otherwise, since the
    // calls below need an initialised kernel.
    ASSERT_EQ(QString(), s.kernel->init(&model, false, {}));
    EXPECT_NO_THROW(s.kernel->rebuildInjectionSchedule(0));
    // The model is loaded now, so this failure comes from the argument. It is expected as
    // std::exception, a wider type than the one above.
    EXPECT_THROW(s.kernel->rebuildInjectionSchedule(3), std::exception);
}
