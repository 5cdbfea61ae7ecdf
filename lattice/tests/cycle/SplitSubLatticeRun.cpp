// One save of the sub-lattice cube's state (SplitSubLatticeModel.h) from a
// run over process boxes, started by mpirun from the split sub-lattice
// tests:
//   lattice_split_sublattice_run STATE NX NY NZ STEPS OUT [collide|failwrite|results|outside]
// restores STATE on the NX x NY x NZ split (1 1 1: one process, no process
// boxes; STEPS is not used: a split run does not step its sub-lattice),
// writes what each rank kept of the sub-lattice to OUT.rankR (lines "n X Y
// Z" per node, "s ZONE X1 Y1 Z1 X2 Y2 Z2" per spring, ends in place order,
// places with 17 digits) and saves to OUT: rank 0 writes into memory, OUT
// is replaced only when every rank saved. With collide the last rank gives
// two of its own sub-lattice nodes one global id; with failwrite rank 0's
// second save goes to a stream that takes 300 bytes less than the first
// save wrote (the failure falls among the sub-lattice's faces). Both must
// fail on every rank: each rank appends its message to OUT.refused ("rank
// R: TEXT"). With results OUT is a results save. After a save that went
// through, each rank writes the sub-lattice's critical time step to
// OUT.stepR ("%a"). With outside the model is the one whose sub-lattice box
// reaches beyond the model box. Exit code 0 when the run went as asked, 1
// otherwise.

#include "FacadeScope.h"
#include "SplitCycleState.h"
#include "SplitRunOutput.h"
#include "SplitSubLatticeModel.h"

#include "assembly/Global.h"
#include "core/MpiReduce.h"
#include "core/Node.h"
#include "cycle/LatticeInterface.h"
#include "decomposition/MPIDomainSimple.h"
#include "model/ModelData.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include <mpi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

using namespace morvellattice;

namespace {

// Takes limit bytes, then fails every write.
class LimitedBuffer : public std::streambuf {
public:
    explicit LimitedBuffer(size_t limit) : limit_(limit) {}

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        const std::streamsize taken = std::min<std::streamsize>(n, std::streamsize(limit_ - written_));
        written_ += size_t(taken);
        return taken;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()) || written_ >= limit_) return traits_type::eof();
        ++written_;
        return c;
    }

private:
    size_t limit_;
    size_t written_ = 0;
};

std::string place(const DVect3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "%.17g %.17g %.17g", p.x(), p.y(), p.z());
    return text;
}

void dumpRank(const GridSB& grid, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    for (const Node* node : grid.nodes())
        out << "n " << place(node->pos()) << '\n';
    for (const ZoneSB* zone : grid.zones())
        for (const ISpring* s : zone->springs()) {
            std::string a = place(grid.nodes()[size_t(s->end1())]->pos());
            std::string b = place(grid.nodes()[size_t(s->end2())]->pos());
            if (b < a) std::swap(a, b);
            out << "s " << zone->index() << ' ' << a << ' ' << b << '\n';
        }
}

// The last rank's first two own sub-lattice nodes under the first one's id.
void collide(morvelxd::MPIDomainSimple& domain, const GridSB& grid) {
    int size = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    if (domain.getRank() != size - 1) return;
    int64_t first = -1;
    for (size_t n = 0; n < grid.nodes().size(); ++n) {
        if (domain.isIn(grid.nodes()[n], nullptr, nullptr) != 1) continue;
        if (first < 0) {
            first = int64_t(n);
            continue;
        }
        domain.addNodeSBId(int64_t(n), domain.nodeSBGlobalId(first));
        return;
    }
    throw std::runtime_error("the last rank owns fewer than two sub-lattice nodes");
}

int run(int argc, char** argv) {
    const char* usage = "usage: STATE NX NY NZ STEPS OUT [collide|failwrite|results|outside]";
    if (argc < 7 || argc > 8) throw std::runtime_error(usage);
    const bool collision = argc == 8 && std::strcmp(argv[7], "collide") == 0;
    const bool failWrite = argc == 8 && std::strcmp(argv[7], "failwrite") == 0;
    const bool results = argc == 8 && std::strcmp(argv[7], "results") == 0;
    const bool outside = argc == 8 && std::strcmp(argv[7], "outside") == 0;
    if (argc == 8 && !collision && !failWrite && !results && !outside) throw std::runtime_error(usage);
    const QString out = QString::fromLocal8Bit(argv[6]);
    facadetest::FacadeScope scope;
    ModelData model;
    splitsublattice::describe(model, outside);
    splitcycle::restoreOnBoxes(scope.facade, model, argv[1], std::atoi(argv[2]), std::atoi(argv[3]),
                               std::atoi(argv[4]));
    Global& global = *Global::instance();
    if (!global.isSubLatticeActive()) throw std::runtime_error("the restored model has no active sub-lattice");
    auto* domain = static_cast<morvelxd::MPIDomainSimple*>(scope.facade.MPIDomain());
    const int rank = domain ? domain->getRank() : 0;
    dumpRank(global.subLattice()->grid(), out.toStdString() + ".rank" + std::to_string(rank));
    if (collision) {
        if (!domain) throw std::runtime_error("a collision needs process boxes");
        collide(*domain, global.subLattice()->grid());
    }

    std::stringstream bytes(std::ios::in | std::ios::out | std::ios::binary);
    std::string refusal = splitcycle::saveInto(scope.facade, model, rank == 0, bytes, results);
    if (failWrite && refusal.empty()) {
        int64_t length = rank == 0 ? int64_t(bytes.str().size()) : 0;
        MPI_Bcast(&length, 1, MPI_INT64_T, 0, MPI_COMM_WORLD);
        LimitedBuffer limited(size_t(std::max<int64_t>(0, length - 300)));
        std::ostream failing(&limited);
        refusal = splitcycle::saveInto(scope.facade, model, rank == 0, failing);
    }
    const bool saved = mpiAllTrue(refusal.empty());
    const bool refuse = collision || failWrite;
    if (saved && rank == 0) splitcycle::writeWhole(out, bytes.str());
    if (saved && !refuse) {
        // Collective in a split run: every rank answers the whole model's step.
        const double step = global.subLattice()->computeTimestep(global);
        char text[64];
        std::snprintf(text, sizeof text, "%a\n", step);
        std::ofstream(out.toStdString() + ".step" + std::to_string(rank), std::ios::trunc) << text;
    }
    if (!refuse && !refusal.empty()) std::fprintf(stderr, "rank %d: %s\n", rank, refusal.c_str());
    if (refuse) splitcycle::appendRankAnswers(out.toStdString() + ".refused", rank, refusal);
    scope.facade.reset();
    return (refuse ? !saved : saved) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) { return splitcycle::mainUnderMpi(argc, argv, "lattice_split_sublattice_run", run); }
