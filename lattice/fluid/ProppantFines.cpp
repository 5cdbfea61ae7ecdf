// Fines plugging of the joints of active perforation clusters: the
// narrowest joints are plugged first until the requested fines volume is
// placed. Under a split run all processes walk one list, so the volume is
// placed once for the whole model.

#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "model/UnitFactors.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <mpi.h>

#include <QLocale>
#include <algorithm>
#include <vector>

namespace morvellattice {

namespace {

using units::cubicFeetPerCubicMetre;

// A joint that may take fines, as exchanged between processes.
struct FinesCandidate {
    double aperture;
    double volume;
    double cluster; // index in the lattice's cluster list
    double rank;
    double joint; // index in its process's joint list
};
static_assert(sizeof(FinesCandidate) == 5 * sizeof(double), "exchanged as plain doubles");

bool closedByBalls(const Clust& c) { return c.perforationCount_ >= 1 && c.perforationCount_ == c.ballsPlugged_; }

QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// Every process's candidates in rank order, each process's in its own order.
std::vector<FinesCandidate> gatherCandidates(const std::vector<FinesCandidate>& local) {
    int ranks = 1;
    mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &ranks), "MPI_Comm_size");
    const int fields = int(sizeof(FinesCandidate) / sizeof(double));
    int mine = int(local.size()) * fields;
    std::vector<int> counts(size_t(ranks), 0), offsets(size_t(ranks), 0);
    mpiCheck(MPI_Allgather(&mine, 1, MPI_INT, counts.data(), 1, MPI_INT, MPI_COMM_WORLD), "MPI_Allgather");
    int total = 0;
    for (size_t r = 0; r < counts.size(); ++r) {
        offsets[r] = total;
        total += counts[r];
    }
    std::vector<FinesCandidate> all(size_t(total / fields));
    mpiCheck(MPI_Allgatherv(local.data(), mine, MPI_DOUBLE, all.data(), counts.data(), offsets.data(), MPI_DOUBLE,
                            MPI_COMM_WORLD),
             "MPI_Allgatherv");
    return all;
}

} // namespace

QString proppantFinesText(bool fieldUnits, double requested, const FinesPlacement& placed) {
    if (fieldUnits) {
        // The request as the user entered it: 15 digits take off the rounding of ft3 -> m3 -> ft3.
        const QString entered = QString::number(requested * cubicFeetPerCubicMetre, 'g', 15);
        return QString("Proppant fines: Volume Requested = %1ft3. Volume applied to active clusters = %2ft3. "
                       "Plugged %3 fluid elemenst out of total %4")
            .arg(entered, shortest(placed.applied * cubicFeetPerCubicMetre))
            .arg(placed.plugged)
            .arg(placed.owned);
    }
    return QString("Proppant fines: Volume Requested %1m3. Volume applied %2m3. Plugged %3 fluid elemenst out of %4")
        .arg(shortest(requested), shortest(placed.applied))
        .arg(placed.plugged)
        .arg(placed.owned);
}

FinesPlacement FluidJoint::applyProppantFines(double requested) {
    const bool split = splitRun() && mpiAvailable();
    int rank = 0;
    if (split) mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
    const Global* model = Global::instance();
    const std::vector<Clust*>* clusters = model && model->L() ? &model->L()->clusters() : nullptr;
    if (split && !clusters) throw Exception("FluidJoint::applyProppantFines needs a model with a lattice");

    std::vector<FJoint*> sorted(fjoints_.begin(), fjoints_.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FJoint* a, const FJoint* b) { return a->aperture_ < b->aperture_; });

    // The tests that do not change during the walk; the budget test does.
    std::vector<FinesCandidate> candidates;
    std::vector<FJoint*> localJoint; // by FinesCandidate::joint
    int64_t owned = 0;
    int64_t stray = -1; // first joint whose cluster is not in the list
    for (FJoint* joint : sorted) {
        const FJoint& j = *joint;
        if (!j.isOwnedHere()) continue;
        ++owned;
        Clust* c = j.cluster_;
        if (!c || closedByBalls(*c) || !c->active_ || j.pluggedWithFines_) continue;
        double index = -1.0;
        if (split) {
            if (c->listIndex_ < 0 || size_t(c->listIndex_) >= clusters->size() ||
                (*clusters)[size_t(c->listIndex_)] != c) {
                if (stray < 0) stray = j.seq_;
                continue;
            }
            index = double(c->listIndex_);
        }
        candidates.push_back({j.aperture_, j.volume_, index, double(rank), double(localJoint.size())});
        localJoint.push_back(joint);
    }
    if (split) {
        // Every process learns of a stray joint before the exchange, so that
        // all of them leave together.
        int failed = stray >= 0 ? 1 : 0;
        mpiCheck(MPI_Allreduce(MPI_IN_PLACE, &failed, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD), "MPI_Allreduce");
        if (stray >= 0)
            throw Exception("Fluid joint %1 belongs to a cluster that is not in the lattice's cluster list", stray);
        if (failed)
            throw Exception("FluidJoint::applyProppantFines: another process found a joint of an unknown cluster");
        candidates = gatherCandidates(candidates);
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const FinesCandidate& a, const FinesCandidate& b) { return a.aperture < b.aperture; });
        mpiCheck(MPI_Allreduce(MPI_IN_PLACE, &owned, 1, MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
    }

    const double limit = requested;
    double sum = 0.0;
    int64_t count = 0;
    for (const FinesCandidate& cand : candidates) {
        const bool here = int(cand.rank) == rank;
        FJoint* joint = here ? localJoint[size_t(cand.joint)] : nullptr;
        Clust* c = split ? (*clusters)[size_t(cand.cluster)] : joint->cluster_;
        if (!(c->finesVolume_ > c->placedFines_)) continue;
        c->placedFines_ += cand.volume;
        if (joint) joint->pluggedWithFines_ = true;
        sum += cand.volume;
        ++count;
        if (sum > limit) break;
    }

    return {sum, count, owned};
}

} // namespace morvellattice
