// One mechanical step (the force-displacement step, then the law of motion)
// of a base lattice of about 10^6 nodes and 5 x 10^6 neighbour springs (a
// 50 m cube at 50 cm resolution, no Voronoi; --nodes=N for another size) on
// 1, 2, 4 and 8 participants (the caller plus a pool of participants - 1
// threads). Nodes start with a uniform strain rate, spin is on, strengths
// are far above the loads, so every spring runs the intact plain law and no
// spring breaks. bytes_per_node_after_generation is the growth of the
// resident memory over building the nodes and springs, per node: the
// memory that the lattice holds, all in. One step runs untimed after the
// build, so that no benchmark times the first touch of the pass buffers.
// The node sums are those of the default accumulation mode (n: plain
// sums), the engine's own path for a run without -acc.
//
// mechanicalStep runs the step as the time loop does
// (ForcePass::forceDisplacementAndMotion). layout_bytes_per_spring is what
// a spring-step moves by the layouts (layoutBytesPerSpring), the slot's
// second read counted.
//
// forcePass times the force-displacement step alone (the law of motion runs
// untimed after each pass), items the springs.
//
// lawOfMotionFromSlots times the law of motion alone as the step runs it,
// taking each node's sums from the force pass's slots (the force pass runs
// untimed before each pass). node_bytes_per_node counts the node-store
// records it reads (state, loose flag, restart mark, velocities,
// displacements, incidence offset and entries; not the stored sums, which a
// node marked to restart with the common limits leaves unread) and writes
// (restart mark, velocities, displacements, weight, gathered mark);
// slot_bytes_per_node the force and moment slots it reads, each spring's
// slot once per end.
//
// --node-order=ORDER puts the generated lattice in another node order before
// the step's set-up (springs renumbered and sorted by their ends,
// SpaceFillingOrder::applyNodeOrder): replica (the default: the order of
// generation, replica by replica, in which the model build leaves a plain
// lattice), rows (the cells of one resolution in rows, x fastest, then y,
// then z), rows:F (cells of F resolutions), curve (the Morton curve of a
// Voronoi lattice) or curve:F (over cells of F resolutions).
// mechanicalStep's span_median, span_p90 and span_p99 are the springs'
// spans end2 - end1 in nodes in that order.
//
// --lammps-data=FILE writes the lattice (nodes as atoms, springs as bonds
// of one harmonic type) as a LAMMPS data file and runs no benchmark:
// bench/lammps/run.sh times LAMMPS's harmonic bonds on the same lattice.
//
// cycleStep times the time loop's step (Global::cycle, mechanics only, no
// fluid network) on the same cube, per step of a cycle of cycleSteps steps:
// the engine's step against mechanicalStep's force pass and law of motion.
//
// memoryTriad is the bandwidth the figures above are held against: the
// triad a = b + s c over three arrays of 2^25 doubles, far beyond the
// caches, split in equal contiguous parts over 1, 2, 4 and 8 threads, 24
// bytes counted per element (the write's line fill not counted).

#include "CubeSetup.h"
#include "LatticeSize.h"
#include "QuietOutput.h"
#include "ThreadCounts.h"

#include "assembly/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/RunControl.h"
#include "core/SpringML.h"
#include "cycle/ModelCycle.h"
#include "cycle/SimulationOptions.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/LawOfMotion.h"

#include "generation/NodeGeneration.h"
#include "generation/SpaceFillingOrder.h"
#include "generation/SpringGeneration.h"
#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace morvellattice;

int64_t latticeNodes = 0;
std::string nodeOrder = "replica";

// The permutation of --node-order (entry k: the node that comes k-th);
// empty for the replica order. Exception for an order it does not know.
std::vector<int64_t> nodePermutation(const Lattice& lattice, const Global& global, const std::string& order) {
    if (order == "replica") return {};
    const NodeArray& nodes = lattice.nodeArray();
    const double resolution = global.geometry().resolution;
    const DVect3 origin = global.geometry().outerMin;
    std::vector<DVect3> positions(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        positions[i] = nodes[i]->pos();
    const size_t colon = order.find(':');
    const std::string kind = order.substr(0, colon);
    const double factor = colon == std::string::npos ? 1.0 : std::atof(order.c_str() + colon + 1);
    if (!(factor > 0.0)) throw Exception("No cell size in the node order %1", QString::fromStdString(order));
    const double spacing = factor * resolution;
    if (kind == "curve") return SpaceFillingOrder::alongCurve(positions.data(), positions.size(), origin, spacing);
    if (kind != "rows") throw Exception("No node order %1", QString::fromStdString(order));
    return SpaceFillingOrder::inRows(positions.data(), positions.size(), origin, spacing);
}

// Spans end2 - end1 of the springs in nodes at the quantiles q (in [0, 1]).
std::vector<double> springSpans(const SpringList& springs, const std::vector<double>& q) {
    std::vector<int64_t> spans;
    spans.reserve(springs.size());
    for (const SpringML* s : springs)
        spans.push_back(std::abs(s->end2() - s->end1()));
    std::vector<double> at;
    for (double f : q) {
        if (spans.empty()) {
            at.push_back(0.0);
            continue;
        }
        const size_t k = std::min(spans.size() - 1, size_t(f * double(spans.size())));
        std::nth_element(spans.begin(), spans.begin() + std::ptrdiff_t(k), spans.end());
        at.push_back(double(spans[k]));
    }
    return at;
}

struct StepModel {
    // The run control a cycle attaches to the model: it outlives the model.
    RunControl run;
    CubeSetup setup{cubeEdgeForNodes(latticeNodes), false};
    Lattice* lattice = setup.global->L();
    double bytesPerNode = 0.0;
    std::vector<double> spans; // median, 90 %, 99 %

    StepModel() {
        Global& global = *setup.global;
        const double before = residentBytes();
        NodeGeneration().createNodesFromBricks(*lattice, global, 0, setup.scale);
        SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*lattice), global);
        bytesPerNode = (residentBytes() - before) / double(lattice->nodeArray().size());
        const std::vector<int64_t> order = nodePermutation(*lattice, global, nodeOrder);
        if (!order.empty())
            SpaceFillingOrder::applyNodeOrder(lattice->nodeArray(), lattice->springs(), lattice->nodeCells(), order);
        spans = springSpans(lattice->springs(), {0.5, 0.9, 0.99});
        setUnbreakableStrainedRock(global, *lattice, 2650.0 * 0.125); // mass: density x resolution^3
        global.clock().timeStep = 1e-5;
        global.clock().computedTimeStep = 1e-5;
        // One step untimed: its first touch of the pass buffers (hundreds of
        // ms at this size) is set-up, not the step; a benchmark of one
        // iteration would otherwise time it.
        lattice->forcePass().forceDisplacementStep(*lattice, global, false, false, false, false);
        lattice->motion().lawOfMotion(lattice->nodeArray(), lattice->runSettings(), global);
    }
};

KeptModel<StepModel> kept;

StepModel& model() { return kept.get(); }

// The law of motion's node-store bytes per node (see lawOfMotionFromSlots):
// the records it reads and writes, with entriesPerNode incidence entries.
double motionNodeBytes(double entriesPerNode) {
    const double read = double(sizeof(NodeStore::State) + 2 * sizeof(uint8_t) + sizeof(NodeStore::Motion) +
                               sizeof(NodeStore::Travel) + sizeof(int64_t)) +
                        entriesPerNode * double(sizeof(uint32_t));
    const double written = double(sizeof(uint8_t) + sizeof(NodeStore::Motion) + sizeof(NodeStore::Travel) +
                                  sizeof(double) + sizeof(uint32_t));
    return read + written;
}

// The bytes of one spring-step of an intact plain spring with spin, from
// the layouts: the spring phase's link record, load record (read and
// written back), matrix pressure (read), slot streamed out and
// second-moment mark (its line read and written), the end nodes' state,
// motion and position records once a pass; the law of motion's node
// records, and the slot read back at both ends (an upper bound: the second
// read may hit the caches).
double layoutBytesPerSpring(double springsPerNode) {
    const double spring = double(sizeof(SpringStore::Link) + 2 * sizeof(SpringStore::Load) + sizeof(double) +
                                 sizeof(SpringSlot) + 2 * sizeof(uint8_t));
    const double ends = double(sizeof(NodeStore::State) + sizeof(NodeStore::Motion) + sizeof(DVect3)) / springsPerNode;
    const double motion = motionNodeBytes(2.0 * springsPerNode) / springsPerNode + 2.0 * double(sizeof(SpringSlot));
    return spring + ends + motion;
}

// The time loop's step.
void mechanicalStep(benchmark::State& state) {
    StepModel& m = model();
    useParticipants(state.range(0));
    Global& global = *m.setup.global;
    for (auto _ : state) {
        m.lattice->forcePass().forceDisplacementAndMotion(*m.lattice, global, false, false, false, false);
        benchmark::ClobberMemory();
    }
    const double nodes = double(m.lattice->nodeArray().size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(nodes));
    state.counters["nodes"] = nodes;
    state.counters["springs"] = double(m.lattice->springs().size());
    state.counters["bytes_per_node_after_generation"] = m.bytesPerNode;
    state.counters["layout_bytes_per_spring"] = layoutBytesPerSpring(double(m.lattice->springs().size()) / nodes);
    state.counters["span_median"] = m.spans[0];
    state.counters["span_p90"] = m.spans[1];
    state.counters["span_p99"] = m.spans[2];
}

void forcePass(benchmark::State& state) {
    StepModel& m = model();
    useParticipants(state.range(0));
    Global& global = *m.setup.global;
    for (auto _ : state) {
        m.lattice->forcePass().forceDisplacementStep(*m.lattice, global, false, false, false, false);
        benchmark::ClobberMemory();
        state.PauseTiming();
        m.lattice->motion().lawOfMotion(m.lattice->nodeArray(), m.lattice->runSettings(), global);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(m.lattice->springs().size()));
}

void lawOfMotionFromSlots(benchmark::State& state) {
    StepModel& m = model();
    useParticipants(state.range(0));
    Global& global = *m.setup.global;
    for (auto _ : state) {
        state.PauseTiming();
        m.lattice->forcePass().forceDisplacementStep(*m.lattice, global, false, false, false, false);
        state.ResumeTiming();
        m.lattice->motion().lawOfMotion(m.lattice->nodeArray(), m.lattice->runSettings(), global);
        benchmark::ClobberMemory();
    }
    const double nodes = double(m.lattice->nodeArray().size());
    const double entriesPerNode = 2.0 * double(m.lattice->springs().size()) / nodes;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(nodes));
    state.counters["node_bytes_per_node"] = motionNodeBytes(entriesPerNode);
    state.counters["slot_bytes_per_node"] = entriesPerNode * double(sizeof(SpringSlot));
}

void cycleStep(benchmark::State& state) {
    constexpr int64_t cycleSteps = 20;
    StepModel& m = model();
    useParticipants(state.range(0));
    Global& global = *m.setup.global;
    SimulationOptions options;
    options.mechanical = true;
    options.label = QStringLiteral("bench");
    int64_t steps = 0;
    for (auto _ : state) {
        const double before = global.clock().time;
        options.duration = (double(cycleSteps) - 0.5) * global.clock().timeStep;
        {
            QuietOutput quiet;
            ModelCycle(global).cycle(m.run, 1.0, false, options);
        }
        steps += std::llround((global.clock().time - before) / global.clock().timeStep);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(steps * int64_t(m.lattice->nodeArray().size()));
    // seconds of wall time per step
    state.counters["per_step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void memoryTriad(benchmark::State& state) {
    constexpr size_t n = size_t(1) << 25;
    const size_t parts = size_t(state.range(0));
    std::vector<double> a(n), b(n, 1.0), c(n, 2.0);
    auto run = [&](size_t part) {
        const size_t first = n / parts * part, last = part + 1 == parts ? n : n / parts * (part + 1);
        for (size_t i = first; i < last; ++i)
            a[i] = b[i] + 3.0 * c[i];
    };
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (size_t part = 1; part < parts; ++part)
            threads.emplace_back(run, part);
        run(0);
        for (std::thread& t : threads)
            t.join();
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(3 * n * sizeof(double)));
}

// Removes --NAME=VALUE from argv and returns VALUE, or fallback without it.
std::string takeOption(int& argc, char** argv, const char* name, const char* fallback) {
    const std::string prefix = std::string("--") + name + "=";
    std::string value = fallback;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            value = argv[i] + prefix.size();
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

// The model's nodes and springs as a LAMMPS data file (atom style bond).
int writeLammpsData(const std::string& path) {
    StepModel& m = model();
    const auto& nodes = m.lattice->nodeArray();
    const auto& springs = m.lattice->springs();
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    DVect3 lo = nodes[0]->pos(), hi = lo;
    for (const Node* n : nodes)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], n->pos()[k]);
            hi[k] = std::max(hi[k], n->pos()[k]);
        }
    double length = 0.0;
    for (const SpringML* s : springs)
        length += (nodes[size_t(s->end2())]->pos() - nodes[size_t(s->end1())]->pos()).mag();
    length /= double(springs.size());
    std::fprintf(out, "springs of bench_step\n\n%zu atoms\n%zu bonds\n1 atom types\n1 bond types\n\n",
                 size_t(nodes.size()), size_t(springs.size()));
    const char* axes[3] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k)
        std::fprintf(out, "%.6f %.6f %slo %shi\n", lo[k] - 1.0, hi[k] + 1.0, axes[k], axes[k]);
    std::fprintf(out, "\nMasses\n\n1 %.6g\n\nBond Coeffs # harmonic\n\n1 1.0 %.6f\n\nAtoms # bond\n\n", 2650.0 * 0.125,
                 length);
    for (size_t i = 0; i < size_t(nodes.size()); ++i) {
        const DVect3& p = nodes[i]->pos();
        std::fprintf(out, "%zu 1 1 %.6f %.6f %.6f\n", i + 1, p[0], p[1], p[2]);
    }
    std::fprintf(out, "\nBonds\n\n");
    size_t id = 0;
    for (const SpringML* s : springs)
        std::fprintf(out, "%zu 1 %lld %lld\n", ++id, (long long)s->end1() + 1, (long long)s->end2() + 1);
    const bool ok = std::fclose(out) == 0;
    std::printf("%zu atoms, %zu bonds, mean length %.4f m; %s order, spans %g / %g / %g nodes (median, 90 %%, 99 %%)\n",
                size_t(nodes.size()), id, length, nodeOrder.c_str(), m.spans[0], m.spans[1], m.spans[2]);
    return ok ? 0 : 1;
}

} // namespace

BENCHMARK(memoryTriad)->Apply(atThreadCounts);
BENCHMARK(mechanicalStep)->Apply(atThreadCounts);
BENCHMARK(forcePass)->Apply(atThreadCounts);
BENCHMARK(lawOfMotionFromSlots)->Apply(atThreadCounts);
BENCHMARK(cycleStep)->Apply(atThreadCounts);

int main(int argc, char** argv) {
    benchmain::tinyFlag() = benchmain::takeTiny(argc, argv);
    latticeNodes = takeNodeCount(argc, argv, benchTiny() ? 2000 : 1000000);
    nodeOrder = takeOption(argc, argv, "node-order", "replica");
    const std::string lammps = takeOption(argc, argv, "lammps-data", "");
    if (lammps.empty()) return benchmain::run(argc, argv, nullptr);
    const int code = writeLammpsData(lammps);
    benchmain::releaseModels();
    return code;
}
