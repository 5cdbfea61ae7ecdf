// A run continued from its state file: a model cycled for t1, saved,
// restored by a new facade in a state as a new process has it and cycled
// for t2 ends where the same model cycled once for t1 + t2 ends, bit for
// bit: node positions, displacements and velocities, fluid pressures and
// apertures, every history record, model time. The restored model resumes
// the saved cycle (its step count, sampling and end time go on); two
// cycles in one process start the second anew, with the same state and
// histories sampled by each cycle's own step count.
//
// What a state file cannot carry and a new process must take from the
// description or the run options: the accumulator limits (set from the
// description by initialisation), the facade's sampling interval and the
// worker pool.

#include "../core/RockCubeSupport.h"
#include "FacadeModelSupport.h"

#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "cycle/LatticeInterface.h"
#include "cycle/ModelBuild.h"
#include "cycle/SimulationOptions.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "history/HistContainer.h"
#include "model/ModelData.h"

#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <vector>

using namespace morvellattice;

namespace {

// The state a continued run must reproduce.
struct Snapshot {
    std::vector<double> nodes;     // position, displacement, velocity
    std::vector<double> fluid;     // pressure, aperture
    std::vector<double> histories; // every record, in order
    int records = 0;
    double time = 0.0;

    bool operator==(const Snapshot& o) const {
        return nodes == o.nodes && fluid == o.fluid && histories == o.histories && records == o.records &&
               time == o.time;
    }
};

Snapshot snapshot(Global& g) {
    Snapshot s;
    const Lattice& lattice = *g.L();
    for (int64_t i = 0; i < lattice.nodeCount(); ++i) {
        const Node& n = lattice.nodeAt(i);
        for (const DVect3& x : {n.pos(), n.disp(), n.vel()})
            s.nodes.insert(s.nodes.end(), {x.x(), x.y(), x.z()});
    }
    if (const FluidJoint* network = g.fluidNetwork())
        for (uint64_t i = 0; i < network->getNumberFJoints(); ++i) {
            const IFJoint* j = network->getFJoint(i);
            s.fluid.insert(s.fluid.end(), {j->getPressure(false), j->getAperture(false)});
        }
    HistContainer& h = *g.histories();
    std::vector<double> record(size_t(h.numPerRecord()));
    s.records = h.numRecords();
    for (int i = 0; i < h.numRecords(); ++i) {
        h.getRecord(i, record.data(), uint32_t(record.size()));
        s.histories.insert(s.histories.end(), record.begin(), record.end());
    }
    s.time = g.clock().time;
    return s;
}

size_t differing(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] == b[i] ? 0 : 1;
    return n;
}

// A facade in a new process: none of the run's process-wide settings.
void forgetProcessSettings() { morvel::Accumulator::config_ = morvel::AccumulatorConfig(); }

struct KeepAccumulatorConfig {
    morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
    ~KeepAccumulatorConfig() { morvel::Accumulator::config_ = saved; }
};

// Builds a model into a facade, runs, saves and restores it.
class Restart {
public:
    virtual ~Restart() = default;
    virtual void build(LatticeInterface& facade, ModelData& model) = 0;
    virtual SimulationOptions run(double duration) const = 0;
    virtual double step() const = 0;

    // Cycled for the durations in turn, saving and restoring in a new facade
    // between them when restart is set.
    Snapshot cycled(const std::vector<double>& durations, bool restart) {
        KeepAccumulatorConfig keep;
        auto scope = std::make_unique<facadetest::FacadeScope>();
        auto model = std::make_unique<ModelData>();
        build(scope->facade, *model);
        scope->facade.setHistSamplingInterval(3);
        for (size_t k = 0; k < durations.size(); ++k) {
            if (restart && k > 0) {
                const std::string path = dir.filePath("restart.sav").toStdString();
                {
                    std::fstream out(path, std::ios::out | std::ios::trunc | std::ios::binary);
                    EXPECT_EQ(scope->facade.archive(true, model.get(), out, true, false), 11u);
                }
                scope.reset();
                forgetProcessSettings();
                scope = std::make_unique<facadetest::FacadeScope>();
                model = std::make_unique<ModelData>();
                describe(*model);
                scope->facade.setHistSamplingInterval(3);
                std::fstream in(path, std::ios::in | std::ios::binary);
                EXPECT_EQ(scope->facade.archive(true, model.get(), in, false, false), 11u);
            }
            EXPECT_EQ(scope->facade.cycle(1.0, false, run(durations[k])), nullptr);
        }
        Snapshot s = snapshot(*Global::instance());
        scope->facade.reset();
        return s;
    }

    virtual void describe(ModelData& model) = 0;
    QTemporaryDir dir;
};

// The 1 m rock cube at 20 cm loaded by gravity: mechanics only.
class RockCubeRestart : public Restart {
public:
    RockCubeRestart() {
        QFile brick(dir.filePath("pbrick.bin"));
        if (brick.open(QIODevice::WriteOnly)) brick.write(rockcube::oneNodeBrick());
    }
    void describe(ModelData& model) override { rockcube::describeOneRockCube(model); }
    void build(LatticeInterface& facade, ModelData& model) override {
        describe(model);
        auto* global = new Global(nullptr);
        facade.setGlobal(global, true);
        InitializationReport report;
        report.continuePastMissing = true;
        ModelBuild(*global).initialize(facade.runControl(), &model, false, dir.path(), {}, true, &report);
        dt_ = global->clock().computedTimeStep;
    }
    SimulationOptions run(double duration) const override {
        SimulationOptions o;
        o.mechanical = true;
        o.duration = duration;
        return o;
    }
    double step() const override { return dt_; }

private:
    double dt_ = 0.0;
};

// The cube with a well, one stage pumping water, heat transport and
// mechanics, initialised through the facade.
class PumpedCubeRestart : public Restart {
public:
    PumpedCubeRestart() {
        QFile brick(dir.filePath("pbrick.bin"));
        if (brick.open(QIODevice::WriteOnly)) brick.write(rockcube::oneNodeBrick());
    }
    void describe(ModelData& model) override { facadetest::describeCubeWithWell(model); }
    void build(LatticeInterface& facade, ModelData& model) override {
        describe(model);
        EXPECT_EQ(facade.init(&model, false, dir.path(), {}, false), nullptr);
        dt_ = facade.getFluidTimeStep();
    }
    SimulationOptions run(double duration) const override {
        SimulationOptions o;
        o.mechanical = true;
        o.fluid = true;
        o.thermal = true;
        o.duration = duration;
        return o;
    }
    double step() const override { return dt_; }

private:
    double dt_ = 0.0;
};

} // namespace

namespace {

// t1 ends on a sampled step (3 steps at the sampling interval 3), t2 a
// quarter step short of 4 more.
void expectContinuedRunIsTheUnbrokenOne(Restart& r, bool withFluid) {
    r.cycled({0.0}, false);
    const double dt = r.step();
    ASSERT_GT(dt, 0.0);
    const double t1 = 2.75 * dt, t2 = 3.75 * dt;
    const Snapshot oneCycle = r.cycled({t1 + t2}, false);
    const Snapshot restarted = r.cycled({t1, t2}, true);
    EXPECT_EQ(oneCycle.fluid.empty(), !withFluid);
    EXPECT_EQ(differing(restarted.nodes, oneCycle.nodes), 0u) << restarted.nodes.size();
    EXPECT_EQ(differing(restarted.fluid, oneCycle.fluid), 0u) << restarted.fluid.size();
    EXPECT_EQ(restarted.records, oneCycle.records);
    EXPECT_EQ(differing(restarted.histories, oneCycle.histories), 0u);
    EXPECT_EQ(restarted.time, oneCycle.time);

    // Without the file the second cycle is a new one: the same state, and
    // its own first step sampled once more.
    const Snapshot twoCycles = r.cycled({t1, t2}, false);
    EXPECT_EQ(differing(twoCycles.nodes, oneCycle.nodes), 0u);
    EXPECT_EQ(differing(twoCycles.fluid, oneCycle.fluid), 0u);
    EXPECT_EQ(twoCycles.time, oneCycle.time);
    EXPECT_GT(twoCycles.records, oneCycle.records);
}

} // namespace

TEST(StateRestart, mechanicalRunContinuedFromItsStateFileEndsBitForBitAsTheUnbrokenRun) {
    RockCubeRestart r;
    expectContinuedRunIsTheUnbrokenOne(r, false);
}

TEST(StateRestart, pumpedRunContinuedFromItsStateFileEndsBitForBitAsTheUnbrokenRun) {
    PumpedCubeRestart r;
    expectContinuedRunIsTheUnbrokenOne(r, true);
}
