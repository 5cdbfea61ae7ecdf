// The starting values the project-file readers rely on when an item is
// absent.

#include "model/DesignRecords.h"
#include "model/MaterialRecords.h"
#include "model/SimSequence.h"
#include "model/WellGeometry.h"
#include "model/WellRecords.h"

#include <gtest/gtest.h>

using namespace morvellattice;

// Each record is created with no arguments and read straight away, so the values come from the
// type itself. Changing one changes what a project file without that item means.
TEST(RecordDefaults, wellRecords) {
    const HfBorehole b;
    EXPECT_EQ(b.radius, 0.2);

    const Segment s;
    EXPECT_EQ(s.tunnelsPerLength, 1.0);
    EXPECT_EQ(s.tunnelPhasing, 0.0);
    EXPECT_EQ(s.tunnelInitialOrientation, 90.0);
    EXPECT_EQ(s.tunnelsPerPlane, 1);
    EXPECT_EQ(s.temperatureMode, QString("Loose"));
    EXPECT_TRUE(s.tunnelStageName.isEmpty());

    const ClusterSpecification c;
    EXPECT_EQ(c.numberOfPerforations, 12);
    EXPECT_EQ(c.perforationDiameter, 0.01);
    EXPECT_EQ(c.perforationFactor, 0.807249);
    EXPECT_EQ(c.dischargeCoefficient, 0.89);

    const InjectionRate r;
    EXPECT_TRUE(r.auxiliaryFlag);
    EXPECT_EQ(r.auxiliaryFactor, 1.0);
    // The negated "or" requires both flags to be false.
    EXPECT_FALSE(r.auxiliaryFlag2 || r.auxiliaryFlag3);
}

// Numbers are compared exactly, so a default such as 83.333 or 26.565 given with more digits would
// fail.
TEST(RecordDefaults, libraryRecords) {
    const MaterialProperty m;
    EXPECT_EQ(m.damping, 0.1);
    EXPECT_EQ(m.frictionAngle, 25.0);
    EXPECT_EQ(m.thermalConductivity, 3.0);
    EXPECT_EQ(m.specificHeat, 800.0);
    EXPECT_EQ(m.thermalExpansion, 1e-6);
    EXPECT_EQ(m.fractureToughness, 1e6);
    EXPECT_EQ(m.permeabilityK1, DVect3(0, 90, 0));
    EXPECT_EQ(m.permeabilityK3, DVect3(0, 0, 90));
    EXPECT_EQ(m.flatJointFrictionAngle, 26.565);
    EXPECT_EQ(m.biotCoefficient, 1.0);
    EXPECT_EQ(m.spatialDistribution, QString("gauss"));

    const FluidProperty f;
    EXPECT_EQ(f.conductivityFactor, 83.333);
    EXPECT_EQ(f.convectionCoefficient, 1000.0);
    // An index of 1 is the Newtonian case of the power law, in agreement with the newtonian flag
    // checked below.
    EXPECT_EQ(f.flowBehaviorIndex, 1.0);
    EXPECT_EQ(f.flowBehaviorIndexStdDev, 1.0);
    EXPECT_EQ(f.viscosity, 0.001);
    EXPECT_EQ(f.viscosityStdDev, 0.001);
    EXPECT_TRUE(f.newtonian);

    const PumpingSchedule p;
    EXPECT_EQ(p.fluidTimeStepFactor, 1.0);
}

TEST(RecordDefaults, designsEmbedTheirOwnDomainAndJoint) {
    StageDesign sd;
    EXPECT_EQ(sd.numberOfClusters, 1);
    EXPECT_TRUE(sd.installVariableResolution);
    // The embedded domain starts as a closed volume, while a ResolutionSpecification on its own
    // starts as an infinite plane, as checked at the end of this test.
    EXPECT_EQ(sd.resolutionDomain.seamType, ResolutionSpecification::ClosedVolume);
    EXPECT_EQ(sd.resolutionDomain.flatJointDiskRadiusMultiplier, 0.5);
    EXPECT_EQ(sd.resolutionDipDirectionType, StageDesign::Calculated);
    EXPECT_EQ(sd.layerResolutionFactor, 1.33);
    // resolution() and resolutionHeight() return references into resolutionDomain, so writing
    // through them changes the domain. If they returned references to separate fields, the next
    // two checks would fail.
    sd.resolution() = 25.0;
    sd.resolutionHeight() = 3.0;
    EXPECT_EQ(sd.resolutionDomain.localResolution, 25.0);
    EXPECT_EQ(sd.resolutionDomain.thickness, 3.0);

    ClusterDesign cd;
    EXPECT_TRUE(cd.installJoint);
    EXPECT_EQ(cd.jointRadiusFactor, 1.0);
    EXPECT_EQ(cd.installedJoint.description, "Weak= (0.10)");
    EXPECT_EQ(cd.installedJoint.label, QString("Built-in"));
    // The embedded cluster keeps the same starting count as a ClusterSpecification on its own.
    EXPECT_EQ(cd.cluster.numberOfPerforations, 12);

    const ResolutionSpecification rs;
    EXPECT_EQ(rs.seamType, ResolutionSpecification::InfinitePlane);
    EXPECT_EQ(rs.flatJointNumberOfContactPoints, 3);
}

TEST(RecordDefaults, sequences) {
    const SimSequence s;
    // States are saved after all four phases by default, while the results files checked next, for
    // phases 1 and 4, are off.
    EXPECT_TRUE(s.saveStatePhase1 && s.saveStatePhase2 && s.saveStatePhase3 && s.saveStatePhase4);
    EXPECT_FALSE(s.saveStateResultsFilePhase1 || s.saveStateResultsFilePhase4);
    EXPECT_TRUE(s.resolutionGroupActive && s.incrementCrackCounter && s.allowApertureChange);
    EXPECT_TRUE(s.equilibrateActivePhase2 && s.equilibrateActivePhase4);

    const InjectionSequence i;
    // The absence of a fluid is the word "none", not an empty string, so code testing for it has
    // to compare with that word.
    EXPECT_EQ(i.fluidType, QString("none"));
    EXPECT_EQ(i.fluidTimeStepFactor, 1.0);
}
