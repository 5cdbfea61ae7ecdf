// samplegen: writes the bundled sample datasets through the project writer.
//
//   samplegen OUT.xml [small|sequence|batch|sublattice]
//
// The model: a cube of weak sandstone under the in-situ stresses of about
// 400 m depth (vertical 10 MPa, horizontal 9 MPa along north and 7 MPa
// along east), a horizontal well along east through its middle with one stage of
// three perforation clusters, water pumped at a constant rate, fluid flow
// and mechanics on. Each cluster sits on a small vertical notch across the
// well, normal to the least stress, from which the fracture grows. "small"
// writes the variant the tests run: a smaller block at a coarser
// resolution and a shorter pumping time; "sequence" the small one pumped by a
// simulation sequence in place of its batch step, "batch" the small one
// pumped in two batch steps of half the time each, both post-processed (the
// two are fixtures of the engine tests), "sublattice" the small one with a
// sub-lattice of half its spacing around the middle cluster's notch, whose
// zones the first cracks of that cluster activate. The run records the microseismic
// events of broken springs and slipping joints and its step writes them.

#include "model/DesignRecords.h"
#include "model/Distribution.h"
#include "model/History.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"
#include "model/SimSequence.h"
#include "projectwriter/HfData2File.h"
#include "study/BatchSimulation.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <string>

using namespace morvellattice;

namespace {

struct SampleSize {
    double edge;          // m, the cube's edge
    double resolution;    // cm
    double clusterGap;    // m, along the well
    double clusterRadius; // m
    double notchHalf;     // m, half the notch's edge
    double rate;          // m3/s for the stage
    double pumpingTime;   // s
    double viscosity;     // Pa s, the pumped water's
    // The implicit fluid step's factor over the explicit stable step.
    double fluidTimeStepFactor;
};

// The full block's notches of three spacings break down at about 36 ms and
// the cracks then grow with the net pressure falling. The clusters 1.2 m
// apart: at 0.9 m each crack's opening presses its neighbours shut and the
// pressures level off instead. A factor of 10^4 keeps the fluid step at the
// mechanics' cap of 1.5e-5 s as the cracks open (at 100 it follows the
// explicit stable step, which falls with their aperture cubed), for the
// same cluster pressures within a few per cent.
const SampleSize fullSize{4.0, 15.0, 1.2, 0.3, 0.225, 3e-2, 0.08, 1e-3, 1e4};
// The small block's notches break down within its run when pumped at
// 0.03 m3/s with warm water (0.5 mPa s): at 1 mPa s the viscous drop along
// the thin notches hides the fall of the crack's pressure at breakdown. Its
// factor of 100 keeps its pressures within 2 % of the explicit run's (4.4 %
// at one moment near the breakdown) in about half the steps.
const SampleSize smallSize{2.0, 20.0, 0.5, 0.25, 0.3, 3e-2, 0.03, 5e-4, 100.0};

void describeSample(ModelData& m, BatchSimulation& batch, const SampleSize& s) {
    m.modelType = 1; // cube
    m.length = m.width = m.height = s.edge;
    m.modelResolution = s.resolution;
    m.gridEdge = 2.0 * s.resolution; // cm, the zone grid of the exports
    m.useVoronoi = false;
    m.gravity = 0.0;

    MaterialProperty rock;
    rock.name = "sandstone";
    rock.density = 2500.0;
    rock.youngsModulus = 3e10;
    rock.poissonsRatio = 0.25;
    rock.ucs = 100.0;
    rock.tensileStrength = 2e6;
    rock.fractureToughness = 1e6;
    rock.frictionAngle = 30.0;
    m.materials[rock.name] = rock;
    m.material = rock.name;

    // (magnitude MPa, dip direction, dip): vertical, north, east, about
    // 400 m deep. A notch of a few lattice spacings concentrates the net
    // pressure at its edge only by about 0.6, so a deeper block would need
    // a net pressure near the least stress itself to break down.
    m.sigma1 = DVect3(10.0, 0.0, 90.0);
    m.sigma2 = DVect3(9.0, 0.0, 0.0);
    m.sigma3 = DVect3(7.0, 90.0, 0.0);

    FluidProperty water;
    water.density = 1000.0;
    water.viscosity = s.viscosity;
    water.bulkModulus = 2.2e9;
    m.fluids["Water"] = water;
    m.fluid.fluidType = "Water";
    m.fluidFlowOption = true;
    // The joints' apertures follow their faces' opening and hold the fluid
    // they are given: the cracks store the pumped fluid by opening.
    m.allowApertureChange = true;
    // The fluid step stays below the mechanical one of the lattice.
    m.simplifiedMaxTimeStep = 1.5e-5; // s
    // The implicit fluid step, up to the factor times the explicit stable
    // one, one per mechanical step: the opened notches, whose explicit step
    // falls with their aperture cubed, no longer take the mechanics below
    // its own step.
    m.fluidTimeStepFactor = s.fluidTimeStepFactor;
    // Up to 100 explicit fluid steps within one mechanical step where a run
    // takes the explicit step (factor 1).
    m.substepMaxValue = 100;
    m.proppant.particleDensity = 2650.0;
    m.microseismicityEventType = 2; // slip and tension events

    // The block spans [-edge, 0] east, [-edge/2, edge/2] north, [-edge, 0] up.
    const double east = -s.edge / 2.0, up = -s.edge / 2.0;
    HfBorehole well;
    well.name = "Well 1";
    well.radius = 0.05;
    Segment segment;
    segment.type = Segment::ClusterSegment;
    segment.start = DVect3(0.0, 0.0, up);
    segment.end = DVect3(-s.edge, 0.0, up);
    for (int c = -1; c <= 1; ++c) {
        ClusterSpecification cluster;
        cluster.originEast = east + c * s.clusterGap;
        cluster.originUp = up;
        cluster.radius = s.clusterRadius;
        cluster.stageName = "Stage 1";
        segment.clusters.push_back(cluster);

        // A square notch normal to east through the cluster, as two triangles.
        const double x = cluster.originEast, h = s.notchHalf;
        auto* notch = new JointSetDFN;
        notch->description = "notch of cluster " + std::to_string(c + 2);
        notch->aperture = Distribution(5e-5, 0.0, Distribution::gaussName); // m
        notch->friction = 30.0;
        notch->referencePoint = DVect3(x, -h, up - h);
        notch->triangles.push_back({DVect3(x, h, up - h), DVect3(x, h, up + h)});
        notch->triangles.push_back({DVect3(x, h, up + h), DVect3(x, -h, up + h)});
        m.jointSets.push_back(notch);
    }
    well.segments.push_back(segment);
    InjectionRate row;
    row.startTime = 0.0;
    row.finishTime = 1e6;
    row.boundaryConditionType = InjectionRate::Rate;
    row.initialValue = row.finalValue = s.rate;
    row.fluidType = "Water";
    row.stageName = "Stage 1";
    well.injectionRates.push_back(row);
    m.boreholes.push_back(well);

    for (int c = 1; c <= 3; ++c) {
        History pressure;
        pressure.type = History::ClusterPressure;
        pressure.clusterIndex = QStringLiteral("1-1-%1").arg(c);
        m.histories.push_back(pressure);
        History area = pressure;
        area.type = History::FractureArea;
        m.histories.push_back(area);
        History rate = pressure;
        rate.type = History::ClusterFlowRate;
        m.histories.push_back(rate);
    }
    History injected;
    injected.type = History::StageInjectedVolume;
    injected.clusterIndex = QStringLiteral("1-1-1");
    injected.stageName = "1-Stage 1";
    m.histories.push_back(injected);
    History cracks;
    cracks.type = History::Cracks;
    m.histories.push_back(cracks);
    m.historySamplingInterval = 20;

    batch.savedFilesDirectory = ".";
    batch.savedFilesBaseName = "sample";
    BatchSimulationData pumping;
    pumping.description = "pump water into the three clusters";
    pumping.simulationTime = s.pumpingTime;
    pumping.mechanicalFlag = true;
    pumping.fluidFlag = true;
    pumping.reset.allowApertureChange = true;
    // A full-flow step sets the model's factor from its own.
    pumping.reset.fluidTimeStepFactor = s.fluidTimeStepFactor;
    pumping.reset.toggleMicroseismicity = true;
    pumping.reset.microseismicityChoice = 0; // on
    pumping.postProcess.outputHistories = true;
    pumping.postProcess.outputMicrocracks = true;
    pumping.postProcess.outputPressure = true;
    pumping.postProcess.outputClustFractureArea = true;
    pumping.postProcess.outputMicroseismicity = true;
    batch.items.push_back(pumping);
}

// The small sample pumped in two steps of half its time, each writing its
// cluster tables, histories, microseismic events and joint normal
// displacements under post_process.
void describeTwoStepSample(ModelData& m, BatchSimulation& batch) {
    describeSample(m, batch, smallSize);
    BatchSimulationData first = batch.items.front();
    first.description = "pump the first half";
    first.simulationTime = smallSize.pumpingTime / 2.0;
    first.postProcess.outputInjectionRate = true;
    first.postProcess.outputJointNormalDisplacement = true;
    BatchSimulationData second = first;
    second.description = "pump the second half";
    second.reset.toggleMicroseismicity = false; // stays on
    batch.items = {first, second};
}

// The small sample pumped by a simulation sequence instead of a batch step:
// one injection of the schedule "water" into the well's stage for 0.01 s, no
// other phase; the well's schedule is what the expansion writes.
void describeSequenceSample(ModelData& m, BatchSimulation& batch) {
    describeSample(m, batch, smallSize);
    batch.items.clear();
    m.boreholes[0].injectionRates.clear();
    PumpingSchedule water;
    water.name = "water";
    water.fluidType = "Water";
    water.fluidTimeStepFactor = smallSize.fluidTimeStepFactor;
    InjectionRate row;
    row.finishTime = 0.01; // s, the row's pumping time
    row.boundaryConditionType = InjectionRate::Rate;
    row.initialValue = row.finalValue = smallSize.rate;
    row.fluidType = "Water";
    water.rows.push_back(row);
    m.pumpingSchedules["water"] = water;

    SimSequence sequence;
    sequence.name = "pump";
    sequence.resolutionGroupActive = false;
    sequence.incrementCrackCounter = false;
    sequence.equilibrateActivePhase2 = false;
    sequence.equilibrateActivePhase4 = false;
    sequence.allowApertureChange = false;
    InjectionSequence injection;
    injection.wellStages.push_back({QStringLiteral("Well 1"), QStringLiteral("Stage 1")});
    injection.pumpingSchedule = "water";
    injection.pumpingTime = 0.01;
    injection.fluidTimeStepFactor = smallSize.fluidTimeStepFactor;
    sequence.injectionSequences.push_back(injection);
    m.simSequences.push_back(sequence);
}

} // namespace

// The small sample with a sub-lattice at 10 cm in a box about the middle
// cluster's notch (0.6 m square, normal to east at x = -1 m, on the well at
// z = -1 m): the notch's edges, where the first springs break, lie inside.
void describeSubLatticeSample(ModelData& m, BatchSimulation& batch) {
    describeSample(m, batch, smallSize);
    m.subgridActive = true;
    m.subgridResolution = 10.0; // cm
    m.subgridExtent = DCube(DVect3(-1.25, -0.5, -1.5), DVect3(-0.75, 0.5, -0.5));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const char* variant = argc == 3 ? argv[2] : "";
    const bool small = std::strcmp(variant, "small") == 0, sequence = std::strcmp(variant, "sequence") == 0,
               twoSteps = std::strcmp(variant, "batch") == 0, subLattice = std::strcmp(variant, "sublattice") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !small && !sequence && !twoSteps && !subLattice)) {
        std::fprintf(stderr, "usage: samplegen OUT.xml [small|sequence|batch|sublattice]\n");
        return 2;
    }
    ModelData model;
    BatchSimulation batch;
    if (sequence)
        describeSequenceSample(model, batch);
    else if (twoSteps)
        describeTwoStepSample(model, batch);
    else if (subLattice)
        describeSubLatticeSample(model, batch);
    else
        describeSample(model, batch, small ? smallSize : fullSize);
    QFile target(QString::fromLocal8Bit(argv[1]));
    HfData2File writer(&model);
    if (!writer.writeBd(&target, batch, nullptr)) {
        std::fprintf(stderr, "samplegen: %s\n", writer.errorString().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
