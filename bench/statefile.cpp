// The node and spring records of the state file's lattice section: the
// packed records of a base-lattice cube written to a sink that only counts
// the bytes and read from memory, in records per second and bytes per
// second. Cube edges of 21.6 m and 46.5 m give about 10^5 and
// 10^6 nodes (3 m with --tiny). BM_SpringSectionWriteRecordByRecord packs
// each record into its own byte array and hands it to the archive alone, the
// way against which the buffered section is held.

#include "BenchMain.h"
#include "CubeSetup.h"

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/SpringML.h"
#include "cycle/LatticeSection.h"
#include "generation/NodeGeneration.h"
#include "generation/SpringGeneration.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

using namespace morvellattice;

namespace {

struct SpringCube {
    explicit SpringCube(double edge) : setup(edge, false) {
        Lattice& lattice = *setup.global->L();
        NodeGeneration().createNodesFromBricks(lattice, *setup.global, 0, setup.scale);
        SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(lattice), *setup.global);
        lattice.setMaterialTable(std::vector<LatticeMaterial>(1)); // the nodes' material 0, for the restore's check
        nodes = int(lattice.nodeArray().size());
        std::stringstream out;
        Archive ar(&out, true, true, false);
        lattice.section().archiveSprings(lattice, nodes, ar);
        section = out.str();
        std::stringstream nodesOut;
        Archive nodesAr(&nodesOut, true, true, false);
        lattice.section().archiveNodes(lattice, nodesAr);
        nodeSection = nodesOut.str();
    }
    Lattice& lattice() { return *setup.global->L(); }
    CubeSetup setup;
    int nodes = 0;
    std::string section;     // the springs' records as written
    std::string nodeSection; // the nodes' records as written
};

// An output that keeps nothing: the writes cost only the packing.
class CountingSink : public std::streambuf {
public:
    int64_t bytes = 0;

protected:
    int overflow(int c) override {
        if (c != traits_type::eof()) ++bytes;
        return c == traits_type::eof() ? 0 : c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += n;
        return n;
    }
};

KeptModel<SpringCube> cube;
double keptEdge = 0.0;

SpringCube& cubeOf(benchmark::State& state) {
    const double edge = double(state.range(0)) / 10.0; // m
    if (edge != keptEdge) cube.reset();
    keptEdge = edge;
    return cube.get(edge);
}

void countSection(benchmark::State& state, const SpringCube& c) {
    const int64_t springs = int64_t(c.setup.global->L()->springs().size());
    state.counters["springs"] = double(springs);
    state.counters["MB"] = double(c.section.size()) / 1e6;
    state.SetItemsProcessed(int64_t(state.iterations()) * springs);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.section.size()));
}

void BM_SpringSectionWrite(benchmark::State& state) {
    SpringCube& c = cubeOf(state);
    for (auto _ : state) {
        CountingSink sink;
        std::ostream out(&sink);
        Archive ar(nullptr, &out, true, true, false);
        c.lattice().section().archiveSprings(c.lattice(), c.nodes, ar);
        benchmark::DoNotOptimize(sink.bytes);
    }
    countSection(state, c);
}

void BM_SpringSectionWriteRecordByRecord(benchmark::State& state) {
    SpringCube& c = cubeOf(state);
    for (auto _ : state) {
        CountingSink sink;
        std::ostream out(&sink);
        Archive ar(nullptr, &out, true, true, false);
        for (const SpringML* spring : c.lattice().springs()) {
            const QByteArray record = spring->packState(true, spring->end1(), spring->end2());
            ar.archiveBytes(const_cast<char*>(record.data()), record.size());
        }
        benchmark::DoNotOptimize(sink.bytes);
    }
    countSection(state, c);
}

void BM_SpringSectionRead(benchmark::State& state) {
    SpringCube& c = cubeOf(state);
    std::stringstream in(c.section);
    for (auto _ : state) {
        in.clear();
        in.seekg(0);
        Archive ar(&in, false, true, false);
        benchmark::DoNotOptimize(c.lattice().section().archiveSprings(c.lattice(), c.nodes, ar));
    }
    countSection(state, c);
}

void countNodes(benchmark::State& state, const SpringCube& c) {
    state.counters["nodes"] = double(c.nodes);
    state.counters["MB"] = double(c.nodeSection.size()) / 1e6;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.nodes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.nodeSection.size()));
}

void BM_NodeSectionWrite(benchmark::State& state) {
    SpringCube& c = cubeOf(state);
    for (auto _ : state) {
        CountingSink sink;
        std::ostream out(&sink);
        Archive ar(nullptr, &out, true, true, false);
        benchmark::DoNotOptimize(c.lattice().section().archiveNodes(c.lattice(), ar));
    }
    countNodes(state, c);
}

// Restores the nodes in place of the cube's own.
void BM_NodeSectionRead(benchmark::State& state) {
    SpringCube& c = cubeOf(state);
    std::stringstream in(c.nodeSection);
    for (auto _ : state) {
        in.clear();
        in.seekg(0);
        Archive ar(&in, false, true, false);
        benchmark::DoNotOptimize(c.lattice().section().archiveNodes(c.lattice(), ar));
    }
    countNodes(state, c);
}

// Argument: cube edge in decimetres.
void registerAll() {
    const int64_t edges[] = {216, 465};
    const auto add = [](const char* name, void (*fn)(benchmark::State&), int64_t edge, int iterations) {
        benchmark::RegisterBenchmark(name, fn)->Arg(edge)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    };
    if (benchTiny()) {
        add("BM_SpringSectionWrite", BM_SpringSectionWrite, 30, 1);
        add("BM_SpringSectionWriteRecordByRecord", BM_SpringSectionWriteRecordByRecord, 30, 1);
        add("BM_SpringSectionRead", BM_SpringSectionRead, 30, 1);
        add("BM_NodeSectionWrite", BM_NodeSectionWrite, 30, 1);
        add("BM_NodeSectionRead", BM_NodeSectionRead, 30, 1);
        return;
    }
    for (int64_t edge : edges) {
        const int iterations = edge < 300 ? 5 : 2;
        add("BM_SpringSectionWrite", BM_SpringSectionWrite, edge, iterations);
        add("BM_SpringSectionWriteRecordByRecord", BM_SpringSectionWriteRecordByRecord, edge, iterations);
        add("BM_SpringSectionRead", BM_SpringSectionRead, edge, iterations);
        add("BM_NodeSectionWrite", BM_NodeSectionWrite, edge, iterations);
        add("BM_NodeSectionRead", BM_NodeSectionRead, edge, iterations);
    }
}

} // namespace

DRAVO_BENCHMARK_MAIN_REGISTERING(registerAll)
