#pragma once
// The split-cycle and split-save tests' starting state: the rock cube of
// SplitCycleModel.h with the given physics and accumulation mode, built and
// saved by one process to statePath (the brick file pbrick.bin in folder);
// adjust, when given, changes the description before the build (the
// restoring runs change it alike); minor is the state format's minor version
// the file is written at.

#include "FacadeScope.h"
#include "SplitCycleModel.h"

#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "core/StateVersion.h"
#include "cycle/LatticeInterface.h"
#include "cycle/ModelBuild.h"
#include "model/ModelData.h"

#include "worrin/Accumulator.h"

#include <QFile>
#include <QString>

#include <mpi.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace splitcycle {

// The cube of model built by one process into facade from the brick file
// in folder, in calibration mode when calibration is set.
inline void buildCube(morvellattice::LatticeInterface& facade, morvellattice::ModelData& model, const QString& folder,
                      bool calibration) {
    using namespace morvellattice;
    auto* global = new Global(nullptr);
    facade.setGlobal(global, true);
    InitializationReport report;
    report.continuePastMissing = true;
    ModelBuild(*global).initialize(facade.runControl(), &model, calibration, folder, {}, true, &report);
}

// The compression test of the calibration mode: the platen pressed down at
// 1 m/s, the sides free.
inline void describeCalibration(morvellattice::ModelData& model) {
    model.calibrationMode = true;
    model.calibrationVelocity = -1.0;
    model.calibrationSymmetry = false;
}

inline void saveCube(const QString& folder, const QString& statePath, Physics physics, int accumulation = 2,
                     const std::function<void(morvellattice::ModelData&)>& adjust = {}, bool calibration = false,
                     int32_t minor = morvellattice::StateVersion::current) {
    using namespace morvellattice;
    QFile brick(folder + "/pbrick.bin");
    if (!brick.open(QIODevice::WriteOnly) || brick.write(irregularBrick()) < 0)
        throw std::runtime_error("cannot write the brick");
    brick.close();
    const morvel::AccumulatorConfig accumulators = morvel::Accumulator::config_;
    facadetest::FacadeScope scope;
    ModelData model;
    describeCube(model, physics, accumulation);
    if (adjust) adjust(model);
    buildCube(scope.facade, model, folder, calibration);
    std::fstream out(statePath.toStdString(), std::ios::out | std::ios::trunc | std::ios::binary);
    scope.facade.minorVersion() = minor;
    scope.facade.archive(true, &model, out, true, false);
    scope.facade.minorVersion() = StateVersion::current;
    scope.facade.reset();
    morvel::Accumulator::config_ = accumulators;
}

// The saved state at path restored by facade on nx x ny x nz process boxes
// (1 1 1: one process without boxes).
inline void restoreOnBoxes(morvellattice::LatticeInterface& facade, morvellattice::ModelData& model, const char* path,
                           int nx, int ny, int nz) {
    if (nx * ny * nz > 1) {
        facade.setDomainSimple({nx, ny, nz});
        facade.createMPIDomainAndCommunicator(&model);
        if (!facade.mpiOn()) throw std::runtime_error("the process boxes are not set up");
    }
    std::fstream in(path, std::ios::in | std::ios::binary);
    facade.archive(true, &model, in, false, false);
}

// A helper program's main under MPI: run's exit code, or on an exception
// its text on standard error (after name) and an abort of every rank.
inline int mainUnderMpi(int argc, char** argv, const char* name, int (*run)(int, char**)) {
    MPI_Init(&argc, &argv);
    int code = 0;
    try {
        code = run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        MPI_Abort(MPI_COMM_WORLD, 1);
    }
    MPI_Finalize();
    return code;
}

} // namespace splitcycle
