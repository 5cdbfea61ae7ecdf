// The implicit pressure solver of the fluid network: a point-Jacobi
// iteration of the balance of the free joints for their heads
// (preconditioned conjugate gradients where the sweeps cannot converge),
// then the fluid each joint holds from that balance with the fluxes of the
// final heads, so that what one end of a pipe gains the other loses
// whatever the iteration count. Each pass runs over the joints in fixed
// blocks (fluid/JointBlocks.h) and every joint reads only its own pipes in
// pipe order, so the results do not depend on the thread count.
//
// The balance weighs the pipes' fluxes at the new heads by theta and at
// the old heads by 1 - theta:
//   (V / K) (h' - h) / dt = (1 - theta) (Q + g) + theta sum C (h'_j - h') + I - g.
// A mode of the network's Laplacian with eigenvalue lambda (a conductance)
// decays per step by (1 - (1 - theta) mu) / (1 + theta mu), mu = K dt
// lambda / V. A solve run to its criterion takes theta = 1 (backward Euler):
// 1 / (1 + mu) lies in (0, 1] at any step, so the heads settle without
// ringing however far the step passes the explicit limit. Crank-Nicolson's
// (1 - mu / 2) / (1 + mu / 2) tends to -1 once mu >> 1 (mu reaches 2 K dt S
// / V, S = sum C of a joint): the heads ring from step to step, and at the
// cavitation floor and in desaturating joints, which the linear balance
// does not see, the ringing pumps joints empty and runs away. Its second
// order pays only for mu < 1, steps within the explicit limit, which the
// implicit mode exists to pass; a switch of the whole network's theta where
// the largest mu passes 1 would change the scheme everywhere when one joint
// crosses it, and a theta per joint would make the matrix unsymmetric for
// the conjugate gradients.
//
// A criterion of 0 asks for a fixed number of sweeps (none counts as
// converged): a few sweeps from the old heads act like an explicit step,
// and their fluxes booked at full weight (theta = 1) amplify the highest
// mode already beyond about one explicit limit V / (K S). That mode keeps
// theta = 1/2, stable with one sweep up to about twice the limit.
//
// implicitValues_ of a joint: [0] head h, [1] neighbour sum sum C h_j,
// [2] coefficient c = theta K dt / V, [3] source
// ((1 - theta) (Q + g) + I - g) c / theta + h, Q = flowRate_ (the pipes'
// inflow at the old heads less g).
//
// Split over processes, a copy of another process's joint (not a ghost:
// computed here too) lacks some of its owner's pipes. Whatever a joint
// sums over its pipes therefore comes from its owner: the neighbour sums
// and the fluid after the solve by the implicit-solver exchange (phase
// 1012), the set-up, the cavitation floor and the conjugate directions by
// the exchange of the iterate. Sums over the joints count the own ones
// only, dot products exactly (ExactSum) and over all processes, so the
// heads are those of one process at any split.

#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "core/FixedSum.h"
#include "core/ProcessDomain.h"
#include "core/RunControl.h"
#include "core/Spring.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidPassSupport.h"
#include "fluid/PipeFlow.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"
#include "worrin/WorkerTeam.h"

#include <mpi.h>

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

enum ImplicitValue { Head = 0, NeighbourSum = 1, Coefficient = 2, Source = 3 };

using fluidpass::isWellbore;
using fluidpass::modelOf;

bool isVisited(const FJointArray& joints, const FJoint& j) {
    return !joints.isGhost(&j) && j.isOpen() && !isWellbore(j);
}

// The joint's head is an unknown of the solve.
bool isUnknown(const FJoint& j) {
    return j.pressureFree_ && j.referenceAperture_ > 0.0 && j.volume_ != 0.0 && !j.group_;
}

struct ImplicitPass {
    FluidJoint* network;
    const FluidTable* fluid;
    double gravity;
    double dt;                 // stepLength: timeStep_ x a
    double multiplier;         // a: divides the modulus
    double cavitationPressure; // Pa
    double theta;              // weight of the fluxes at the new heads
    double* maxChange;         // per block
    FluidBalanceTerms* booked; // per block
    FixedSum* shortfall;       // per block
    const uint8_t* owned;      // per joint in a split run (else null: all)
    const double* bulkFactors; // FluidJoint::stepBulkFactors
};

bool ownedAt(const uint8_t* owned, uint64_t i) { return !owned || owned[i] != 0; }

// The pipes of a joint that take part in the sweeps: open, permeable, not
// joining two wellbore joints and not drawing from a dry end.
// (Pipe::isImpermeable of an open pipe, whose ends are set: plugged, or
// both ends on impermeable springs; the other end read only where this
// one's spring is.)
template <typename F> void forEachSweptPipe(const PipeArray& pipes, const FJoint& j, F f) {
    const bool wellbore = isWellbore(j);
    const bool flagged = j.isSpringFlagged();
    for (const Pipe* p : j.pipes()) {
        if (pipes.isGhost(p) || !p->isOpen() || p->plugged_ || p->fromDryEnd_) continue;
        const FJoint& other = *p->other(&j);
        if (flagged && other.isSpringFlagged()) continue;
        if (wellbore && isWellbore(other)) continue;
        f(*p, other);
    }
}

// A joint's records, its pipes and their other ends lie apart in memory: a
// walk over the joints fetches those of the joints a few places ahead a
// stage at a time (the joint, its pipe set, the pipes, their other ends),
// each stage reading what the one before fetched.
constexpr size_t sweepStage = 2;
void prefetchJointRecord(const FJoint* j) {
    __builtin_prefetch(&j->springState_); // the flags, the pipe set, the reference aperture
    __builtin_prefetch(&j->unitRate_);
    __builtin_prefetch(&j->volume_);
    __builtin_prefetch(&j->implicitValues_[Head]);
    __builtin_prefetch(&j->saturation_); // and the group
}
void prefetchSweep(FJoint* const* element, uint64_t i, uint64_t end) {
    if (i + 4 * sweepStage < end) prefetchJointRecord(element[i + 4 * sweepStage]);
    if (i + 3 * sweepStage < end && !element[i + 3 * sweepStage]->pipes().empty())
        __builtin_prefetch(element[i + 3 * sweepStage]->pipes().begin());
    if (i + 2 * sweepStage < end)
        for (const Pipe* p : element[i + 2 * sweepStage]->pipes()) {
            __builtin_prefetch(&p->fjoint1_); // the ends, the flow rate and the conductance
            __builtin_prefetch(&p->open_);    // and the flags
        }
    if (i + sweepStage < end) {
        const FJoint* j = element[i + sweepStage];
        for (const Pipe* p : j->pipes()) {
            const FJoint* other = p->other(j);
            if (!other) continue;
            __builtin_prefetch(&other->implicitValues_[Head]);
            __builtin_prefetch(&other->saturation_);
            __builtin_prefetch(&other->springState_);
        }
    }
}

// The pipe's weight W = (3 - 2 s) s^2 for the substep, s the saturation of
// the end the flow pass drew from (the fuller end where it carried
// nothing). Both ends' balances take C W, so the matrix stays symmetric, and
// the fluid is booked with the same weight the solve used: a joint that is
// not full gives only what its saturation lets it, as in the explicit pass.
double drawWeight(const Pipe& p) {
    const double sa = p.fjoint1_->saturation_, sb = p.fjoint2_->saturation_;
    const double s = p.flowRate_ > 0.0 ? sb : (p.flowRate_ < 0.0 ? sa : std::max(sa, sb));
    return PipeFlow::saturationWeight(s);
}

double density(const ImplicitPass& pass, const FJoint& j) {
    return pass.fluid->value(&FluidRecord::density, j.twoFluid().fluidFraction);
}

// K = beta w of joint i (beta its spring's bulk factor) when the spring's
// model gives a value, else the fluid's bulk modulus; divided by the
// multiplier.
double jointModulus(const ImplicitPass& pass, const FJoint& j, uint64_t i) {
    return fluidpass::jointModulus(j, fluidpass::bulkFactor(j, pass.bulkFactors, i), *pass.fluid, pass.multiplier);
}

void setUpBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    const ImplicitPass& pass = *static_cast<const ImplicitPass*>(data);
    const FJointArray& joints = pass.network->joints();
    FJoint* const* element = joints.data();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (joints.isGhost(&j) || !j.isOpen()) continue;
        double* v = j.implicitValues_;
        if (isWellbore(j)) {
            // the wellbore flow sets its pressure; its head enters the neighbours' sums
            v[Head] = j.pressure_ + density(pass, j) * pass.gravity * j.position_.z();
            continue;
        }
        // the modulus of a joint whose head is free (every unknown)
        double K = 0.0;
        if (j.pressureFree_ && j.referenceAperture_ > 0.0) {
            K = jointModulus(pass, j, i);
            j.ffactor_ = K / j.referenceAperture_;
            if (j.group_ && j.volume_ != 0.0) j.pressure_ = j.group_->groupValues_[0];
        }
        // h = p + rho g z; held joints keep this head through the sweeps
        v[Head] = j.pressure_ + density(pass, j) * pass.gravity * j.position_.z();
        v[NeighbourSum] = 0.0;
        j.unitRate_.reset();
        if (!isUnknown(j)) continue;
        // c = theta K dt / V; the old-head inflow Q + g at weight 1 - theta,
        // the injection I and the Carter leak-off g at full weight.
        const double g = j.leakoff().leakoffRate;
        const double oldInflow = (1.0 - pass.theta) * (j.flowRate_.toDouble() + g);
        v[Coefficient] = pass.theta * K * pass.dt / j.volume_;
        v[Source] = (oldInflow + j.injectionRate_ - g) / pass.theta * v[Coefficient] + v[Head];
        // A joint that is not full starts held at its floor (constraintBlock).
        if (j.saturation_ < 1.0 && K > 0.0) {
            v[Coefficient] = 0.0;
            v[Source] = v[Head];
        }
    }
}

using SweptRow = FluidJoint::SweptRow;
using SweptLink = FluidJoint::SweptLink;
using SweptRows = FluidJoint::SweptRows;

// The rows of a block and the links of its unknowns' swept pipes (C W,
// the other end's head), in joint and pipe order; with sums, also each
// unknown's neighbour sum sum C h_j and unitRate_ = sum C.
template <bool Sums> void listBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const ImplicitPass& pass = *static_cast<const ImplicitPass*>(data);
    const FJointArray& joints = pass.network->joints();
    const PipeArray& pipes = pass.network->pipes();
    FJoint* const* element = joints.data();
    SweptRows& list = pass.network->sweptRows_[block];
    list.rows.clear();
    list.links.clear();
    const uint64_t n = joints.size();
    for (uint64_t i = begin; i < end; ++i) {
        prefetchSweep(element, i, n);
        FJoint& j = *element[i];
        if (!isVisited(joints, j) || !isUnknown(j)) continue;
        double sum = 0.0;
        morvel::CompactAccumulator S = j.unitRate_;
        S.reset();
        forEachSweptPipe(pipes, j, [&](const Pipe& p, const FJoint& other) {
            const double C = p.conductance_ * drawWeight(p);
            if (Sums) sum += C * other.implicitValues_[Head];
            S.accumulate(C);
            list.links.push_back({C, &other});
        });
        list.rows.push_back({&j, uint32_t(i), uint32_t(list.links.size()), S});
        if (Sums) {
            j.implicitValues_[NeighbourSum] = sum;
            j.unitRate_ = S;
        }
    }
}

// How far ahead the passes over the rows fetch the joints of rows and the
// heads of links: the joints lie apart in memory.
constexpr size_t sweptRowsAhead = 8, sweptLinksAhead = 16;

// f(row, first link, end link) for each row of the block, in order.
template <class F> void forEachSweptRow(const ImplicitPass& pass, size_t block, F&& f) {
    const SweptRows& list = pass.network->sweptRows_[block];
    const SweptRow* const row = list.rows.data();
    const size_t n = list.rows.size();
    uint32_t first = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k + sweptRowsAhead < n) __builtin_prefetch(row[k + sweptRowsAhead].joint->implicitValues_);
        f(row[k], first, row[k].linkEnd);
        first = row[k].linkEnd;
    }
}

// sum over links [first, end) of C W (h_j - h), in pipe order.
double linkExchange(const SweptLink* link, size_t links, uint32_t first, uint32_t end, double h) {
    double exchange = 0.0;
    for (uint32_t l = first; l < end; ++l) {
        if (l + sweptLinksAhead < links) __builtin_prefetch(link[l + sweptLinksAhead].other->implicitValues_);
        exchange += link[l].weight * (link[l].other->implicitValues_[Head] - h);
    }
    return exchange;
}

// The neighbour sums from the lists: sum C h_j over the links, in pipe
// order, and unitRate_ as listed.
void neighbourBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ImplicitPass& pass = *static_cast<const ImplicitPass*>(data);
    const SweptRows& list = pass.network->sweptRows_[block];
    const SweptLink* const link = list.links.data();
    const size_t links = list.links.size();
    forEachSweptRow(pass, block, [&](const SweptRow& row, uint32_t first, uint32_t end) {
        double sum = 0.0;
        for (uint32_t l = first; l < end; ++l) {
            if (l + sweptLinksAhead < links) __builtin_prefetch(link[l + sweptLinksAhead].other->implicitValues_);
            sum += link[l].weight * link[l].other->implicitValues_[Head];
        }
        row.joint->implicitValues_[NeighbourSum] = sum;
        row.joint->unitRate_ = row.unitRate;
    });
}

// Held and wellbore joints keep the head, sums and unitRate_ the set-up
// gave them; the unknowns' sums are cleared for the next sweep.
void updateBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ImplicitPass& pass = *static_cast<const ImplicitPass*>(data);
    double largest = 0.0;
    forEachSweptRow(pass, block, [&](const SweptRow& row, uint32_t, uint32_t) {
        FJoint& j = *row.joint;
        double* v = j.implicitValues_;
        // h' = (sum C h_j c + source) / (sum C c + 1)
        const double c = v[Coefficient];
        const double h = v[Head];
        const double next = (v[NeighbourSum] * c + v[Source]) / (j.unitRate_.toDouble() * c + 1.0);
        if (h != 0.0) largest = std::max(largest, std::fabs((next - h) / h));
        v[Head] = next;
        v[NeighbourSum] = 0.0;
        j.unitRate_.reset();
    });
    pass.maxChange[block] = largest;
}

// ---- The cavitation floor ----
//
// A joint that is not full holds its pressure at the floor, -pc (pc the
// cavitation pressure, at most K / 2; 0 without one), whatever it takes in,
// until it is full: the linear balance would see it as a full joint and
// pass its inflow on instead of filling it. The solve holds such a joint at
// its floor head (c = 0, source = h) while the fluid it ends with, c' (as
// finishBlock books it), stays below what fills it at the floor, V (1 - pc
// / K); one that would end above is an unknown of the balance from the
// fluid it holds, its old head K (c / V - 1) + rho g z, below the floor by
// its missing volume, which it fills first. An unknown whose head ends
// below the floor is held at the floor in turn. The solve is repeated
// while a joint changes sides (at most maxConstraintRounds).

constexpr int maxConstraintRounds = 8;

double floorPressure(double K, double cavitationPressure) {
    const double pc = std::min(std::fabs(cavitationPressure), 0.5 * K);
    return pc > 0.0 ? -pc : 0.0;
}

// Per block: the number of joints that changed sides (in maxChange).
void constraintBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ImplicitPass& pass = *static_cast<const ImplicitPass*>(data);
    const SweptRows& list = pass.network->sweptRows_[block];
    double changed = 0.0;
    forEachSweptRow(pass, block, [&](const SweptRow& row, uint32_t first, uint32_t end) {
        if (!ownedAt(pass.owned, row.index)) return;
        FJoint& j = *row.joint;
        const double K = jointModulus(pass, j, row.index);
        if (!(K > 0.0)) return;
        double* v = j.implicitValues_;
        const double gravityHead = density(pass, j) * pass.gravity * j.position_.z();
        const double floorHead = floorPressure(K, pass.cavitationPressure) + gravityHead;
        const double g = j.leakoff().leakoffRate;
        const double oldInflow = (1.0 - pass.theta) * (j.flowRate_.toDouble() + g);
        if (v[Coefficient] == 0.0) {
            const double exchange = linkExchange(list.links.data(), list.links.size(), first, end, v[Head]);
            const double held = fluidpass::heldFluid(j, K);
            const double ends = held + pass.dt * (oldInflow + pass.theta * exchange + j.injectionRate_ - g);
            const double fills = j.volume_ * (1.0 + (floorHead - gravityHead) / K);
            if (ends > fills) {
                v[Coefficient] = pass.theta * K * pass.dt / j.volume_;
                const double oldHead = K * (held / j.volume_ - 1.0) + gravityHead;
                v[Source] = (oldInflow + j.injectionRate_ - g) / pass.theta * v[Coefficient] + oldHead;
                changed += 1.0;
            }
        } else if (v[Head] < floorHead) {
            v[Coefficient] = 0.0;
            v[Head] = v[Source] = floorHead;
            changed += 1.0;
        }
    });
    pass.maxChange[block] = changed;
}

// ---- Conjugate gradients ----
//
// Row i of the balance times 1 / c_i: (1 / c_i + S_i) h_i - sum C h_j =
// source_i / c_i, S_i = sum C over the swept pipes (unitRate_), the sum on
// the left over the unknowns that move, held neighbours' heads moved to the
// right. The residual r and the product A d of a moving unknown are in its
// row; the direction d and the head h in the solve's arrays in row order in
// one process, else in the joint (conjugateDirection_), where the copies'
// exchange reaches them (FluidJoint::ConjugateRow).

// An unknown whose head the solve moves (c > 0; c = 0 keeps its head).
bool moves(const FJointArray& joints, const FJoint& j) {
    return isVisited(joints, j) && isUnknown(j) && j.implicitValues_[Coefficient] > 0.0;
}

double diagonal(const FJoint& j) { return 1.0 / j.implicitValues_[Coefficient] + j.unitRate_.toDouble(); }

struct ConjugatePass {
    FluidJoint* network;
    double step;          // alpha of the update, beta of the direction
    ExactSum* dot;        // per block
    double* largest;      // per block: max |z / h|
    const uint8_t* owned; // per joint in a split run (else null: all)
    // The rows' d and h in row order, in one process (else null: in the joints).
    double* direction = nullptr;
    double* head = nullptr;
};

// Row k of a block's d, where the solve keeps it.
double& directionOf(const ConjugatePass& pass, const FluidJoint::ConjugateRows& list, FluidJoint::ConjugateRow& row,
                    size_t k) {
    return pass.direction ? pass.direction[list.first + k] : row.joint->conjugateDirection_;
}

// f(j, own) for each joint of [begin, end) that pass (moves or isVisited)
// keeps; own: the joint counts in sums over the joints.
template <class Keep, class F>
void forEachJoint(const ConjugatePass& pass, uint64_t begin, uint64_t end, Keep keep, F&& f) {
    const FJointArray& joints = pass.network->joints();
    FJoint* const* element = joints.data();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (keep(joints, j)) f(j, ownedAt(pass.owned, i));
    }
}

bool movingJoint(const FJointArray& joints, const FJoint& j) { return moves(joints, j); }
bool visitedJoint(const FJointArray& joints, const FJoint& j) { return isVisited(joints, j); }

using ConjugateRow = FluidJoint::ConjugateRow;
using ConjugateRows = FluidJoint::ConjugateRows;

// The rows of a block from its listed unknowns: which of them move, their
// diagonals and the moving neighbours of their swept pipes do not change
// while the solve iterates.
void rowsBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ConjugatePass& pass = *static_cast<const ConjugatePass*>(data);
    const FJointArray& joints = pass.network->joints();
    const SweptRows& swept = pass.network->sweptRows_[block];
    const SweptRow* const sweptRow = swept.rows.data();
    const SweptLink* const sweptLink = swept.links.data();
    const size_t n = swept.rows.size(), links = swept.links.size();
    ConjugateRows& list = pass.network->conjugateRows_[block];
    list.rows.clear();
    list.links.clear();
    uint32_t first = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k + sweptRowsAhead < n) __builtin_prefetch(sweptRow[k + sweptRowsAhead].joint->implicitValues_);
        const SweptRow& s = sweptRow[k];
        const uint32_t end = s.linkEnd;
        FJoint& j = *s.joint;
        if (j.implicitValues_[Coefficient] > 0.0) {
            // a copy's product lacks the pipes it does not hold; only own joints use it
            const bool own = ownedAt(pass.owned, s.index);
            if (own)
                for (uint32_t l = first; l < end; ++l) {
                    if (l + sweptLinksAhead < links) prefetchJointRecord(sweptLink[l + sweptLinksAhead].other);
                    const FJoint& other = *sweptLink[l].other;
                    if (!moves(joints, other)) continue;
                    // Each record written in place: one built aside and copied
                    // would be read whole just after its fields were written apart.
                    FluidJoint::ConjugateLink& link = list.links.emplace_back();
                    link.weight = sweptLink[l].weight;
                    link.other = &other;
                }
            ConjugateRow& row = list.rows.emplace_back();
            row.joint = &j;
            row.diagonal = diagonal(j);
            row.linkEnd = uint32_t(list.links.size());
            row.own = own;
        }
        first = end;
    }
}

// How far ahead the iterations fetch the joints of rows and links: the
// joints lie apart in memory.
constexpr size_t rowsAhead = 8, linksAhead = 16;

void prefetchJoint(const FJoint* j) {
    __builtin_prefetch(&j->conjugateDirection_);
    __builtin_prefetch(&j->implicitValues_[Head]);
}

// f(row, k) for each row k of the block; inJoints: f reads the row's joint
// (fetched a few rows ahead).
template <class F> void forEachRow(const ConjugatePass& pass, size_t block, bool inJoints, F&& f) {
    std::vector<ConjugateRow>& rows = pass.network->conjugateRows_[block].rows;
    const size_t n = rows.size();
    for (size_t k = 0; k < n; ++k) {
        if (inJoints && k + rowsAhead < n) prefetchJoint(rows[k + rowsAhead].joint);
        f(rows[k], k);
    }
}

// z = r / diagonal, kept in the row; adds r z and max |z / h| for an own
// joint of head h.
double addResidual(ConjugateRow& row, double h, ExactSum& dot, double& largest) {
    const double r = row.residual;
    const double z = r / row.diagonal;
    row.preconditioned = z;
    if (!row.own) return z;
    dot.add(r * z);
    if (h != 0.0) largest = std::max(largest, std::fabs(z / h));
    return z;
}

// In one process, before the iterations: each row's number in its joint's
// direction, which a row's links then read as their neighbours' rows (a
// link's other end is a moving unknown, so it has a row); the iterations
// write no direction in the joints, and the solve's end clears them.
void rowNumberBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ConjugatePass& pass = *static_cast<const ConjugatePass*>(data);
    const ConjugateRows& list = pass.network->conjugateRows_[block];
    forEachRow(pass, block, false,
               [&](ConjugateRow& row, size_t k) { row.joint->conjugateDirection_ = double(list.first + k); });
}
void linkRowsBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ConjugatePass& pass = *static_cast<const ConjugatePass*>(data);
    for (FluidJoint::ConjugateLink& link : pass.network->conjugateRows_[block].links)
        link.otherRow = uint32_t(link.other->conjugateDirection_);
}

// r = source / c + sum C h_j - (1 / c + S) h, d = z = r / diagonal.
void residualBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ConjugatePass& pass = *static_cast<const ConjugatePass*>(data);
    const ConjugateRows& list = pass.network->conjugateRows_[block];
    ExactSum dot;
    double largest = 0.0;
    forEachRow(pass, block, true, [&](ConjugateRow& row, size_t k) {
        const double* v = row.joint->implicitValues_;
        row.residual = v[Source] / v[Coefficient] + v[NeighbourSum] - row.diagonal * v[Head];
        if (pass.head) pass.head[list.first + k] = v[Head];
        directionOf(pass, list, row, k) = addResidual(row, v[Head], dot, largest);
    });
    pass.dot[block] = dot;
    pass.largest[block] = largest;
}

// In one process, once the iterations end: the heads back to the joints.
void storeHeadsBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ConjugatePass& pass = *static_cast<const ConjugatePass*>(data);
    const ConjugateRows& list = pass.network->conjugateRows_[block];
    forEachRow(pass, block, false,
               [&](ConjugateRow& row, size_t k) { row.joint->implicitValues_[Head] = pass.head[list.first + k]; });
}

// The iterations' passes come in two forms: InArrays, in one process, where
// d and h lie in the solve's arrays and every row is its joint's own, and
// split, where they lie in the joints and a copy's row takes no sums. The
// two make the same values.

// A d over the moving unknowns, each joint its own pipes in pipe order; d A d.
template <bool InArrays> void productBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ConjugatePass& pass = *static_cast<const ConjugatePass*>(data);
    ConjugateRows& list = pass.network->conjugateRows_[block];
    const FluidJoint::ConjugateLink* link = list.links.data();
    ExactSum& dot = pass.dot[block];
    dot.clear();
    if constexpr (InArrays) {
        const double* const direction = pass.direction;
        const double* const d = direction + list.first;
        ConjugateRow* const rows = list.rows.data();
        const size_t n = list.rows.size();
        uint32_t first = 0;
        for (size_t k = 0; k < n; ++k) {
            ConjugateRow& row = rows[k];
            double coupled = 0.0;
            for (uint32_t l = first; l < row.linkEnd; ++l)
                coupled += link[l].weight * direction[link[l].otherRow];
            first = row.linkEnd;
            row.product = row.diagonal * d[k] - coupled;
            dot.add(d[k] * row.product);
        }
    } else {
        const size_t links = list.links.size();
        forEachRow(pass, block, true, [&](ConjugateRow& row, size_t k) {
            if (!row.own) return;
            const uint32_t first = k > 0 ? list.rows[k - 1].linkEnd : 0;
            double coupled = 0.0;
            for (uint32_t l = first; l < row.linkEnd; ++l) {
                if (l + linksAhead < links) __builtin_prefetch(&link[l + linksAhead].other->conjugateDirection_);
                coupled += link[l].weight * link[l].other->conjugateDirection_;
            }
            const double d = row.joint->conjugateDirection_;
            row.product = row.diagonal * d - coupled;
            dot.add(d * row.product);
        });
    }
}

// h += alpha d, r -= alpha A d; r z and max |z / h| of the new residual.
template <bool InArrays> void stepBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ConjugatePass& pass = *static_cast<const ConjugatePass*>(data);
    ConjugateRows& list = pass.network->conjugateRows_[block];
    const double alpha = pass.step;
    ExactSum& dot = pass.dot[block];
    dot.clear();
    double largest = 0.0;
    if constexpr (InArrays) {
        const double* const d = pass.direction + list.first;
        double* const h = pass.head + list.first;
        ConjugateRow* const rows = list.rows.data();
        const size_t n = list.rows.size();
        for (size_t k = 0; k < n; ++k) {
            ConjugateRow& row = rows[k];
            h[k] += alpha * d[k];
            row.residual -= alpha * row.product;
            addResidual(row, h[k], dot, largest);
        }
    } else {
        forEachRow(pass, block, true, [&](ConjugateRow& row, size_t) {
            double& h = row.joint->implicitValues_[Head];
            h += alpha * row.joint->conjugateDirection_;
            if (!row.own) return; // a copy takes its owner's direction, not its residual
            row.residual -= alpha * row.product;
            addResidual(row, h, dot, largest);
        });
    }
    pass.largest[block] = largest;
}

// d = z + beta d, z of the step just made.
template <bool InArrays> void directionBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ConjugatePass& pass = *static_cast<const ConjugatePass*>(data);
    ConjugateRows& list = pass.network->conjugateRows_[block];
    const double beta = pass.step;
    if constexpr (InArrays) {
        double* const d = pass.direction + list.first;
        const ConjugateRow* const rows = list.rows.data();
        const size_t n = list.rows.size();
        for (size_t k = 0; k < n; ++k)
            d[k] = rows[k].preconditioned + beta * d[k];
    } else {
        forEachRow(pass, block, true, [&](ConjugateRow& row, size_t) {
            if (!row.own) return;
            double& d = row.joint->conjugateDirection_;
            d = row.preconditioned + beta * d;
        });
    }
}

// Work values and sums cleared for the next solve and the state file.
void clearBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    forEachJoint(*static_cast<const ConjugatePass*>(data), begin, end, visitedJoint, [](FJoint& j, bool) {
        j.conjugateDirection_ = 0.0;
        j.implicitValues_[NeighbourSum] = 0.0;
        j.unitRate_.reset();
    });
}

// max c S of the unknowns, per block.
void couplingBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const ConjugatePass& pass = *static_cast<const ConjugatePass*>(data);
    double largest = 0.0;
    forEachJoint(pass, begin, end, movingJoint, [&](const FJoint& j, bool own) {
        if (own) largest = std::max(largest, j.implicitValues_[Coefficient] * j.unitRate_.toDouble());
    });
    pass.largest[block] = largest;
}

// Block sums in block order.
double blockSum(const double* values, size_t blocks) {
    double sum = 0.0;
    for (size_t b = 0; b < blocks; ++b)
        sum += values[b];
    return sum;
}

// The exact sum of the blocks, over every process in a split run.
double totalSum(const ExactSum* values, size_t blocks) {
    ExactSum sum;
    for (size_t b = 0; b < blocks; ++b)
        sum.merge(values[b]);
    if (splitRun() && mpiAvailable()) {
        morvel::ScopedTimer timer("FJoint comm time");
        sum.allReduce();
    }
    return sum.value();
}

double blockMax(const double* values, size_t blocks) {
    double largest = 0.0;
    for (size_t b = 0; b < blocks; ++b)
        largest = std::max(largest, values[b]);
    return largest;
}

// In a split run each value becomes the largest of all processes.
void maxOverProcesses(double* values, int count) {
    if (!splitRun() || !mpiAvailable()) return;
    morvel::ScopedTimer timer("FJoint comm time");
    mpiCheck(MPI_Allreduce(MPI_IN_PLACE, values, count, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD), "MPI_Allreduce");
}

// The largest change of the blocks over all processes, and whether every
// process finds its own within |criterion| (one reduction): all ranks take
// one branch.
double largestChange(const double* values, size_t blocks, double eps, bool& converged) {
    double v[2] = {blockMax(values, blocks), 0.0};
    v[1] = eps >= v[0] ? 0.0 : 1.0;
    maxOverProcesses(v, 2);
    converged = v[1] == 0.0;
    return v[0];
}

// totalSum and largestChange of one pass, over every process in one
// reduction; change takes the largest change.
double totalSumAndLargestChange(const ExactSum* values, const double* changes, size_t blocks, double eps,
                                bool& converged, double& change) {
    ExactSum sum;
    for (size_t b = 0; b < blocks; ++b)
        sum.merge(values[b]);
    double v[2] = {blockMax(changes, blocks), 0.0};
    v[1] = eps >= v[0] ? 0.0 : 1.0;
    if (splitRun() && mpiAvailable()) {
        morvel::ScopedTimer timer("FJoint comm time");
        ExactSum::allReduce(&sum, 1, v, 2);
    }
    converged = v[1] == 0.0;
    change = v[0];
    return sum.value();
}

// c' = c + dt ((1 - theta) Q + theta sum C W (h_j - h) + I - g), Q the
// pipes' inflow at the old heads (flowRate_ + g), the sum over the swept
// pipes at the final heads, W the pipe's weight in the solve (drawWeight). Every pipe's term is the negative of
// its other end's, so the network's fluid changes by I - g alone. Stored in
// the neighbour sum (free after the sweeps) while the other joints still
// read this joint's saturation; holdBlock then holds it. The owners book
// the step's fluid per block.
void finishBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ImplicitPass& pass = *static_cast<const ImplicitPass*>(data);
    const SweptRows& list = pass.network->sweptRows_[block];
    FluidBalanceTerms& booked = pass.booked[block];
    FixedSum& shortfall = pass.shortfall[block];
    forEachSweptRow(pass, block, [&](const SweptRow& row, uint32_t first, uint32_t end) {
        // a copy takes its owner's c' (it lacks some of the pipes), and its
        // owner books the fluid
        if (!ownedAt(pass.owned, row.index)) return;
        FJoint& j = *row.joint;
        const double g = j.leakoff().leakoffRate;
        const double h = j.implicitValues_[Head];
        const double exchange = linkExchange(list.links.data(), list.links.size(), first, end, h);
        const double c = fluidpass::heldFluid(j, jointModulus(pass, j, row.index)) +
                         pass.dt * ((1.0 - pass.theta) * (j.flowRate_.toDouble() + g) + pass.theta * exchange +
                                    j.injectionRate_ - g);
        j.implicitValues_[NeighbourSum] = c;
        // The fluid of the step: injected I dt, leak-off g dt and the
        // shortfall of a joint that ends below empty (c' < 0).
        booked.injected.add(j.injectionRate_ * pass.dt);
        booked.carterLeakoff.add(g * pass.dt);
        if (c < 0.0) shortfall.add(-c);
    });
}

void holdBlock(size_t block, uint64_t, uint64_t, void* data) {
    const ImplicitPass& pass = *static_cast<const ImplicitPass*>(data);
    forEachSweptRow(pass, block, [&](const SweptRow& row, uint32_t, uint32_t) {
        FJoint& j = *row.joint;
        double& c = j.implicitValues_[NeighbourSum];
        fluidpass::holdFluid(j, c, jointModulus(pass, j, row.index), pass.cavitationPressure);
        c = 0.0;
    });
}

// theta: 1 for a solve run to its criterion, 1/2 for a fixed sweep count
// (criterion 0), a model setting and so the same on every process.
double fluxWeight(const Global& model) { return model.fluid().convergenceCriterion != 0.0 ? 1.0 : 0.5; }

ImplicitPass implicitPass(FluidJoint& network, const Global& model, bool multiplierOption, double* maxChange) {
    const double a = multiplierOption ? model.fluid().fluidOptionValue : 1.0;
    if (!(a > 0.0)) throw Exception("FluidJoint implicit solver: the time-step multiplier %1 is not positive", a);
    return {&network,
            &network.fluidTable_,
            model.mechanics().gravity,
            network.timeStep_ * a,
            a,
            model.fluid().cavitationPressure,
            fluxWeight(model),
            maxChange,
            nullptr,
            nullptr,
            network.implicitOwned(),
            network.stepBulkFactors()};
}

// The blocks of the solve's passes: the finer ones where a worker team
// shares them out (fluid/JointBlocks.h), else those of the other passes.
// The solve's values do not depend on the plan, nor the fluid it books
// (exact sums).
JointBlocks& solvePlan(FluidJoint& network) {
    const bool team = morvel::WorkerTeam::current() && uint64_t(network.joints().size()) >= JointBlocks::teamFrom;
    return team ? network.solveBlocks_ : network.jointBlocks_;
}

} // namespace

void FluidJoint::setUpImplicitStep(bool multiplierOption) {
    const Global& model = modelOf(model_, "FluidJoint::setUpImplicitStep");
    solvePlan(*this).plan(uint64_t(fjoints_.size()));
    ImplicitPass pass = implicitPass(*this, model, multiplierOption, nullptr);
    solvePlan(*this).run(&setUpBlock, &pass, morvel::ThreadPool::global_);
    // A new solve lists its rows again.
    sweptPlan_ = nullptr;
}

void FluidJoint::sumImplicitNeighbours() {
    const Global& model = modelOf(model_, "FluidJoint::sumImplicitNeighbours");
    JointBlocks& plan = solvePlan(*this);
    const size_t blocks = plan.plan(uint64_t(fjoints_.size()));
    ImplicitPass pass = implicitPass(*this, model, false, nullptr);
    if (sweptPlan_ == &plan && sweptBlocks_ == blocks) {
        plan.run(&neighbourBlock, &pass, morvel::ThreadPool::global_);
        return;
    }
    // The first sums of a solve list its rows as they go.
    if (sweptRows_.size() < blocks) sweptRows_.resize(blocks);
    plan.run(&listBlock<true>, &pass, morvel::ThreadPool::global_);
    sweptPlan_ = &plan;
    sweptBlocks_ = blocks;
}

void FluidJoint::listSweptRows() {
    JointBlocks& plan = solvePlan(*this);
    const size_t blocks = plan.plan(uint64_t(fjoints_.size()));
    if (sweptPlan_ == &plan && sweptBlocks_ == blocks) return;
    const Global& model = modelOf(model_, "FluidJoint::listSweptRows");
    if (sweptRows_.size() < blocks) sweptRows_.resize(blocks);
    ImplicitPass pass = implicitPass(*this, model, false, nullptr);
    plan.run(&listBlock<false>, &pass, morvel::ThreadPool::global_);
    sweptPlan_ = &plan;
    sweptBlocks_ = blocks;
}

bool FluidJoint::updateImplicitHeads() {
    Global& model = modelOf(model_, "FluidJoint::updateImplicitHeads");
    double maxChange[JointBlocks::maxBlocks] = {};
    listSweptRows();
    const size_t blocks = solvePlan(*this).plan(uint64_t(fjoints_.size()));
    ImplicitPass pass = implicitPass(*this, model, false, maxChange);
    solvePlan(*this).run(&updateBlock, &pass, morvel::ThreadPool::global_);
    // A copy's change is its owner's: the largest is that of one process.
    bool converged = false;
    model.fluid().implicitRelativeChange =
        largestChange(maxChange, blocks, std::fabs(model.fluid().convergenceCriterion), converged);
    return converged;
}

bool FluidJoint::sweepsCannotConverge() const {
    const Global& model = modelOf(model_, "FluidJoint::sweepsCannotConverge");
    double largest[JointBlocks::maxBlocks] = {};
    JointBlocks& blocks = solvePlan(const_cast<FluidJoint&>(*this));
    const size_t count = blocks.plan(uint64_t(fjoints_.size()));
    ConjugatePass pass{const_cast<FluidJoint*>(this), 0.0, nullptr, largest, implicitOwned()};
    blocks.run(&couplingBlock, &pass, morvel::ThreadPool::global_);
    // q from the largest c S of all processes
    double cS = blockMax(largest, count);
    maxOverProcesses(&cS, 1);
    // q^n > eps with q = cS / (cS + 1), as n ln q > ln eps
    const double q = cS / (cS + 1.0);
    const double eps = std::fabs(model.fluid().convergenceCriterion);
    double cannot =
        q > 0.0 && eps > 0.0 && eps < 1.0 && double(model.fluid().maxIterations) * std::log(q) > std::log(eps) ? 1.0
                                                                                                               : 0.0;
    // Every rank takes the same method.
    maxOverProcesses(&cannot, 1);
    return cannot == 1.0;
}

int32_t FluidJoint::solveImplicitByConjugateGradients() {
    Global& model = modelOf(model_, "FluidJoint::solveImplicitByConjugateGradients");
    const Global::Fluid& st = model.fluid();
    if (conjugateDots_.size() < JointBlocks::maxBlocks) conjugateDots_.resize(JointBlocks::maxBlocks);
    ExactSum* const dot = conjugateDots_.data();
    double largest[JointBlocks::maxBlocks] = {};
    const size_t blocks = solvePlan(*this).plan(uint64_t(fjoints_.size()));
    ConjugatePass pass{this, 0.0, dot, largest, implicitOwned()};
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    const bool split = implicitSplit_;
    if (conjugateRows_.size() < blocks) conjugateRows_.resize(blocks);
    listSweptRows();
    solvePlan(*this).run(&rowsBlock, &pass, pool);
    if (!split) {
        uint32_t rows = 0;
        for (size_t b = 0; b < blocks; ++b) {
            conjugateRows_[b].first = rows;
            rows += uint32_t(conjugateRows_[b].rows.size());
        }
        conjugateDirections_.resize(rows);
        conjugateHeads_.resize(rows);
        pass.direction = conjugateDirections_.data();
        pass.head = conjugateHeads_.data();
        solvePlan(*this).run(&rowNumberBlock, &pass, pool);
        solvePlan(*this).run(&linkRowsBlock, &pass, pool);
    }

    const double eps = std::fabs(st.convergenceCriterion);
    bool converged = false;
    solvePlan(*this).run(&residualBlock, &pass, pool);
    double R = 0.0;
    double rz = totalSumAndLargestChange(dot, largest, blocks, eps, converged, R);
    int32_t count = 0;
    for (;;) {
        if (count >= st.maxIterations || (count >= st.minIterations && converged)) break;
        ++count;
        solvePlan(*this).run(split ? &productBlock<false> : &productBlock<true>, &pass, pool);
        const double dAd = totalSum(dot, blocks);
        // a converged network (r = 0) or a vanishing direction stands still
        pass.step = dAd > 0.0 && rz > 0.0 ? rz / dAd : 0.0;
        solvePlan(*this).run(split ? &stepBlock<false> : &stepBlock<true>, &pass, pool);
        const double next = totalSumAndLargestChange(dot, largest, blocks, eps, converged, R);
        pass.step = rz > 0.0 ? next / rz : 0.0;
        rz = next;
        solvePlan(*this).run(split ? &directionBlock<false> : &directionBlock<true>, &pass, pool);
        if (split) model.runControl().exchangeFluidJoints(FluidJointValues::ImplicitSolve, 1012);
    }
    if (pass.head) solvePlan(*this).run(&storeHeadsBlock, &pass, pool);
    solvePlan(*this).run(&clearBlock, &pass, pool);
    model.fluid().implicitRelativeChange = R;
    return count;
}

const uint8_t* FluidJoint::implicitOwned() const { return implicitOwned_.empty() ? nullptr : implicitOwned_.data(); }

void FluidJoint::markImplicitOwners() {
    implicitOwned_.clear();
    implicitSplit_ = splitRun();
    if (!implicitSplit_) return;
    // Once per solve: which joints this process owns (not ghosts, not copies).
    implicitOwned_.resize(fjoints_.size());
    for (size_t i = 0; i < fjoints_.size(); ++i) {
        const FJoint* j = fjoints_[i];
        implicitOwned_[i] = j && !fjoints_.isGhost(j) && j->isOwnedHere() ? 1 : 0;
    }
}

int32_t FluidJoint::solveImplicitPressures(bool multiplierOption) {
    Global& model = modelOf(model_, "FluidJoint::solveImplicitPressures");
    markImplicitOwners();
    const bool split = implicitSplit_;
    const Global::Fluid& st = model.fluid();
    int32_t count = 0;
    model.fluid().implicitIterations = 0;
    setUpImplicitStep(multiplierOption);
    if (split) model.runControl().exchangeFluidJoints(FluidJointValues::ImplicitSolve, 1012);
    // The neighbour sums of every copy are its owner's.
    const auto sumNeighbours = [&] {
        sumImplicitNeighbours();
        if (split) model.runControl().exchangeFluidJoints(FluidJointValues::Implicit, 1012);
    };
    for (int round = 0;; ++round) {
        sumNeighbours();
        if (sweepsCannotConverge()) {
            count += solveImplicitByConjugateGradients();
        } else {
            bool converged = false;
            int32_t sweeps = 0;
            do {
                if (sweeps > 0) sumNeighbours();
                ++sweeps;
                converged = updateImplicitHeads();
            } while (sweeps < st.minIterations || (sweeps < st.maxIterations && !converged));
            count += sweeps;
        }
        if (round + 1 >= maxConstraintRounds || !applyCavitationFloor(multiplierOption)) break;
    }
    finishImplicitStep(multiplierOption);
    model.fluid().implicitIterations = count;
    implicitOwned_.clear();
    implicitSplit_ = false;
    return count;
}

bool FluidJoint::applyCavitationFloor(bool multiplierOption) {
    const Global& model = modelOf(model_, "FluidJoint::applyCavitationFloor");
    double changed[JointBlocks::maxBlocks] = {};
    listSweptRows();
    const size_t blocks = solvePlan(*this).plan(uint64_t(fjoints_.size()));
    ImplicitPass pass = implicitPass(*this, model, multiplierOption, changed);
    solvePlan(*this).run(&constraintBlock, &pass, morvel::ThreadPool::global_);
    const bool split = implicitSplit_;
    // The owners decide; their copies take the result.
    if (split) model.runControl().exchangeFluidJoints(FluidJointValues::ImplicitSolve, 1012);
    double any = blockSum(changed, blocks) > 0.0 ? 1.0 : 0.0;
    // Every rank solves again while one has a joint that changed sides.
    if (split) maxOverProcesses(&any, 1);
    return any == 1.0;
}

void FluidJoint::finishImplicitStep(bool multiplierOption) {
    const Global& model = modelOf(model_, "FluidJoint::finishImplicitStep");
    listSweptRows();
    // The booked sums are exact: the solve's blocks book them.
    const size_t blocks = solvePlan(*this).plan(uint64_t(fjoints_.size()));
    FluidBalanceTerms booked[JointBlocks::maxBlocks];
    FixedSum shortfall[JointBlocks::maxBlocks];
    ImplicitPass pass = implicitPass(*this, model, multiplierOption, nullptr);
    pass.booked = booked;
    pass.shortfall = shortfall;
    solvePlan(*this).run(&finishBlock, &pass, morvel::ThreadPool::global_);
    // Each copy holds the fluid its owner gave it (in the neighbour sum).
    if (implicitSplit_) model.runControl().exchangeFluidJoints(FluidJointValues::Implicit, 1012);
    solvePlan(*this).run(&holdBlock, &pass, morvel::ThreadPool::global_);
    // The rows hold the joints of this solve only.
    sweptPlan_ = nullptr;
    FluidBalanceTerms total;
    for (size_t b = 0; b < blocks; ++b) {
        total.merge(booked[b]);
        shortfallTerms_.merge(shortfall[b]);
    }
    shortfall_ = shortfallTerms_.value();
    bookBalance(total);
}

} // namespace morvellattice
