#pragma once
// The split sub-lattice tests' starting state: the rock cube of
// SplitCycleModel.h (mechanics) with "subgrid active", a sub-lattice of
// 10 cm over the 0.4 m box around (-0.5, 0, -0.5), which the cuts of the
// 2x1x1 (x = -0.5) and 2x2x1 (also y = 0) process boxes cross, in zones of
// 0.1 m; the lower half of its zones (z below -0.5) active, their springs
// built, by one process, saved to statePath. With outside the sub-lattice
// box reaches 0.2 m beyond the model box's top and y = -0.5 faces.

#include "FacadeScope.h"
#include "SplitCycleModel.h"

#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "cycle/LatticeInterface.h"
#include "cycle/ModelBuild.h"
#include "model/ModelData.h"

#include "worrin/Accumulator.h"

#include <QFile>
#include <QString>

#include <fstream>
#include <stdexcept>

namespace splitsublattice {

inline void describe(morvellattice::ModelData& model, bool outside = false) {
    splitcycle::describeCube(model, splitcycle::Physics::Mechanics);
    model.subgridActive = true;
    model.subgridResolution = 10.0; // cm
    model.subgridExtent = outside ? DCube(DVect3(-0.7, -0.7, -0.7), DVect3(-0.3, 0.2, 0.2))
                                  : DCube(DVect3(-0.7, -0.2, -0.7), DVect3(-0.3, 0.2, -0.3));
}

inline void saveCube(const QString& folder, const QString& statePath, bool outside = false) {
    using namespace morvellattice;
    QFile brick(folder + "/pbrick.bin");
    if (!brick.open(QIODevice::WriteOnly) || brick.write(splitcycle::irregularBrick()) < 0)
        throw std::runtime_error("cannot write the brick");
    brick.close();
    const morvel::AccumulatorConfig accumulators = morvel::Accumulator::config_;
    facadetest::FacadeScope scope;
    ModelData model;
    describe(model, outside);
    auto* global = new Global(nullptr);
    scope.facade.setGlobal(global, true);
    InitializationReport report;
    report.continuePastMissing = true;
    ModelBuild(*global).initialize(scope.facade.runControl(), &model, false, folder, {}, false, &report);
    if (!global->activateSubLatticeZones(true, -0.69, -0.31, -0.19, 0.19, -0.69, -0.51))
        throw std::runtime_error("no sub-lattice zone to activate");
    std::fstream out(statePath.toStdString(), std::ios::out | std::ios::trunc | std::ios::binary);
    scope.facade.archive(true, &model, out, true, false);
    scope.facade.reset();
    morvel::Accumulator::config_ = accumulators;
}

} // namespace splitsublattice
