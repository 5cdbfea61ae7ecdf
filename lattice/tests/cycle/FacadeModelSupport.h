#pragma once
// A small model initialised through the lattice facade: the 1 m cube (SI)
// of one rock at 20 cm resolution without Voronoi springs, generated from
// the one-node brick, with one vertical well down its middle, one stage of
// one cluster at z = -0.5 m cut by a horizontal joint at z = -0.4 m (the
// cluster's fluid joints), a pumping schedule of one row (0.01 m3/s from
// 0 to 100 s), water as fluid, heat transport on (rock 80 C, fluid 20 C)
// and a z-velocity history at the cluster. Mechanics is a run option.
//
// Usage:
//   facadetest::FacadeModel m;       // facade, description, brick
//   ASSERT_EQ(nullptr, m.init());    // the whole build
//   Global& g = m.global();

#include "../core/RockCubeSupport.h"
#include "FacadeScope.h"

#include "assembly/Global.h"
#include "cycle/LatticeInterface.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace facadetest {

// Records what the model reports.
class RecordingOutput : public morvel::IKernelOutput {
public:
    void information(const QString& text) override { informations << text; }
    void warning(const QString& text) override { warnings << text; }
    void error(const QString& text) override { errors << text; }
    void progress(int percent, const QString& text) override {
        if (percent == -1) progressLines << text;
    }
    void waitNotice(const QString& text) override { notices << text; }

    QStringList informations, warnings, errors, progressLines, notices;
};

// Fluid flow of water in a horizontal joint at z = -0.4 m across the cube.
inline void describeWaterInJoint(morvellattice::ModelData& model) {
    using namespace morvellattice;
    model.fluidFlowOption = true;
    FluidProperty water;
    water.density = 1000.0;
    water.viscosity = 0.001;
    model.fluids["Water"] = water;
    model.fluid.fluidType = "Water";
    JointSetDFN joint;
    joint.referencePoint = DVect3(-1.5, -1.0, -0.4);
    joint.triangles.push_back({DVect3(0.5, -1.0, -0.4), DVect3(-0.5, 2.0, -0.4)});
    model.jointSets.push_back(new JointSetDFN(joint));
}

// The description of the cube with its well, stage, schedule, fluid and heat.
inline void describeCubeWithWell(morvellattice::ModelData& model) {
    using namespace morvellattice;
    rockcube::describeOneRockCube(model);
    describeWaterInJoint(model);
    model.proppant.particleDensity = 2650.0;
    model.thermalActive = true;
    model.initialRockTemperature = 80.0;
    model.initialInjectedFluidTemperature = 20.0;

    HfBorehole well = rockcube::wellWithOneCluster();
    InjectionRate row;
    row.startTime = 0.0;
    row.finishTime = 100.0;
    row.boundaryConditionType = InjectionRate::Rate;
    row.initialValue = row.finalValue = 0.01;
    row.fluidType = "Water";
    row.stageName = "Stage 1";
    well.injectionRates.push_back(row);
    model.boreholes.push_back(well);

    History velocity;
    velocity.type = History::ZVelocity;
    velocity.location = DVect3(-0.5, 0.0, -0.5);
    model.histories.push_back(velocity);
}

struct FacadeModel : FacadeScope {
    FacadeModel() {
        QFile brick(dir.filePath("pbrick.bin"));
        if (brick.open(QIODevice::WriteOnly)) brick.write(rockcube::oneNodeBrick());
        brick.close();
        describeCubeWithWell(model);
        facade.setOutput(&output);
    }
    ~FacadeModel() { facade.reset(); }

    // The whole build through the facade; null on success.
    const char* init(bool calibrationMode = false) {
        return facade.init(&model, calibrationMode, dir.path(), resolutions, false);
    }
    morvellattice::Global& global() { return *morvellattice::Global::instance(); }

    QTemporaryDir dir;
    RecordingOutput output;
    morvellattice::ModelData model;
    std::vector<morvellattice::ResolutionSpecification> resolutions;
};

} // namespace facadetest
