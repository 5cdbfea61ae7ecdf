#pragma once
// The set-up the benchmarks that build their model through the kernel
// share: the kernel's notices (errors to standard error), the exit on a
// failed set-up, the description of the rock cube with fluid flow on, and a
// kernel started on a model and built with its build report silenced.

#include "QuietOutput.h"

#include "core/Kernel.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace benchmain {

// The kernel's notices for a benchmark: errors to standard error, the rest
// dropped.
class KernelNotices : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString& text) override { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
};

// Ends the program on a failed set-up, naming what failed.
[[noreturn]] inline void fail(const QString& what) {
    std::fprintf(stderr, "%s\n", what.toUtf8().constData());
    std::exit(1);
}

// A cube of edge m (one rock "rock": 2650 kg/m3, E = 20 GPa, nu = 0.25) at
// 50 cm resolution, Voronoi nodes or not, with fluid flow on and water
// (1000 kg/m3, 1 mPa s) as the fracture fluid.
inline void describeFluidCube(morvellattice::ModelData& model, double edge, bool voronoi) {
    model.modelType = 1;
    model.length = model.width = model.height = edge;
    model.modelResolution = 50.0;
    model.useVoronoi = voronoi;
    model.material = "rock";
    morvellattice::MaterialProperty rock;
    rock.name = "rock";
    rock.density = 2650;
    rock.youngsModulus = 2e10;
    rock.poissonsRatio = 0.25;
    model.materials["rock"] = rock;
    model.fluidFlowOption = true;
    morvellattice::FluidProperty water;
    water.density = 1000.0;
    water.viscosity = 0.001;
    model.fluids["Water"] = water;
    model.fluid.fluidType = "Water";
}

// A kernel whose engine files go to folder and whose notices go to output
// (which outlives it); no model yet.
inline std::unique_ptr<morvellattice::Kernel> startKernel(const QString& folder, morvel::IKernelOutput& output) {
    auto kernel = std::make_unique<morvellattice::Kernel>();
    kernel->setEngineFilePath(folder);
    kernel->setOutput(&output);
    return kernel;
}

// Hands model to kernel and builds it, the build's report silenced; ends
// the program naming the failure when the build fails.
inline void buildModel(morvellattice::Kernel& kernel, morvellattice::ModelData& model,
                       const std::vector<morvellattice::ResolutionSpecification>& resolutions = {}) {
    kernel.setModelData(&model);
    QString failure;
    {
        QuietOutput quiet;
        failure = kernel.init(&model, false, resolutions);
    }
    if (!failure.isEmpty()) fail("model build failed: " + failure);
}

} // namespace benchmain
