// Calibration mode: the model becomes a laboratory test of its rock. A
// platen of nodes is driven at a prescribed velocity; the law of motion
// records the platen reaction (CalibrationState::platenForce).

#include "mechanics/LawOfMotion.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/CalibrationState.h"
#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace morvellattice {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int fixedXBit = 16; // 16, 17, 18: x, y, z velocity prescribed
constexpr int sidePlusXBit = 19;
constexpr int sideMinusXBit = 20;
constexpr int sidePlusYBit = 21;
constexpr int sideMinusYBit = 22;

// Model resolution of the description in metres.
double resolutionMetres(const ModelData& model) { return ModelInSI::modelResolution(model); }

// Bending test: nodes beyond the platen area (x < -A r) are left out.
bool calibrationBendingFilter(const Global& model, const DVect3& position) {
    const Lattice* lattice = model.L();
    const ModelData* description = lattice ? lattice->runSettings().modelData : nullptr;
    if (!description) return false;
    return position.x() < -(description->calibrationAreaResolutionFactor * resolutionMetres(*description));
}

void setBit(Node& n, int bit) { n.state() |= Node::bit(bit); }
void clearBit(Node& n, int bit) { n.state() &= ~Node::bit(bit); }

bool splitAndConnected() { return splitRun() && mpiAvailable(); }

// Nodes of latticeNodes this process owns: the leading ones in a split run.
int64_t ownNodeCount(const NodeArray& latticeNodes) {
    int64_t own = int64_t(latticeNodes.size());
    if (const morvelxd::IMPIDomain* domain = latticeNodes.domain(); domain && domain->isInitialized())
        own = std::min(own, domain->ownNodeCount());
    return own;
}

// The highest of the values over every process of a split run.
double modelMaximum(double value) {
    if (!splitAndConnected()) return value;
    double negated = -value;
    mpiMinInPlace(&negated, 1);
    return -negated;
}

} // namespace

double CalibrationState::rampedVelocity(double t) const {
    if (pulsePeriod == 0.0) return velocity;
    if (t > pulsePeriod) return 0.0;
    return velocity * (1.0 - std::cos(2.0 * pi * t / pulsePeriod)) / 2.0;
}

void CalibrationState::selectPlatenNodes(const Global& model, NodeArray& latticeNodes, int32_t axis,
                                         const DVect3& point, const DVect3& normal, double v, double rampPeriod,
                                         NodeFilter filter) {
    direction = axis;
    platenPoint = point;
    platenNormal = normal;
    velocity = v;
    pulsePeriod = rampPeriod;
    const double d = model.geometry().resolution;
    std::vector<int64_t> selected;
    for (size_t i = 0; i < latticeNodes.size(); ++i) {
        const DVect3& p = latticeNodes[i]->pos();
        if (filter && filter(model, p)) continue;
        if (std::fabs((p - point).dot(normal)) < d) selected.push_back(int64_t(i));
    }
    qDebug(" number of source nodes = %i, axis = %i\n", int(selected.size()), axis);
    adoptPlatenNodes(latticeNodes, std::move(selected));
}

void CalibrationState::adoptPlatenNodes(NodeArray& latticeNodes, std::vector<int64_t> selected) {
    // the model's platen nodes: in a split run every process's own
    double count = double(selected.size());
    if (splitAndConnected()) {
        const int64_t own = ownNodeCount(latticeNodes);
        count = double(std::count_if(selected.begin(), selected.end(), [own](int64_t i) { return i < own; }));
        mpiSumInPlace(&count, 1);
    }
    modelPlatenNodes = int64_t(count);
    nodes = std::move(selected);
    if (direction >= 0 && direction <= 2)
        for (int64_t i : nodes)
            setBit(*latticeNodes[size_t(i)], fixedXBit + direction);
}

void CalibrationState::applyPlatenVelocity(const IGlobal& model, NodeArray& latticeNodes) const {
    if (nodes.empty() || direction < 0 || direction > 2) return;
    const double v = rampedVelocity(model.time());
    for (int64_t i : nodes)
        latticeNodes.checkedNode(i).vel()[direction] = v;
}

void LawOfMotion::applyCalibrationVelocity(NodeArray& nodes, const IGlobal* model, const DVect3& velocity) {
    CalibrationState& state = calibrationState();
    state.velocity = velocity.z();
    if (state.nodes.empty()) return;
    if (!model) throw Exception("ILattice::applyCalibrationVelocity needs the model to move the platen nodes");
    state.applyPlatenVelocity(*model, nodes);
}

void LawOfMotion::setupCalibration(NodeArray& nodes, const ModelData* description, Global& model) {
    CalibrationState& state = replaceCalibrationState();
    const double V = model.calibration().calibrationVelocity;
    const double d = model.geometry().resolution;
    const bool bending = description && description->calibrationBendingTest;
    const double A = description ? description->calibrationAreaResolutionFactor : 1.0;
    qDebug(" *** CALIBRATION MODE ***");
    qDebug(" platen velocity = %14.3e\n", V);
    const DVect3 lo = model.geometry().outerMin, hi = model.geometry().outerMax;
    const DVect3 extent = (hi - lo) / 1.04;

    if (bending) {
        qDebug(" Bending test settig, Platen area = %f\n", A);
        double zTop = 0.0;
        const uint64_t fixedAll = Node::bit(16) | Node::bit(17) | Node::bit(18);
        for (Node* n : nodes) {
            n->state() &= ~fixedAll;
            if (n->pos().x() < -(extent.x() - d)) n->state() |= fixedAll; // clamped end
            zTop = std::max(zTop, n->pos().z());
        }
        zTop = modelMaximum(zTop);
        const double r = description ? resolutionMetres(*description) : d;
        state.selectPlatenNodes(model, nodes, 2, DVect3(-0.5 * A * r, 0.0, zTop), DVect3(0, 0, 1), V, 0.0,
                                &calibrationBendingFilter);
        for (int64_t i : state.nodes)
            setBit(*nodes[size_t(i)], 18);
        return;
    }

    // Compression test: the top face is freed for the platen, the bottom
    // stays fixed; side faces are freed (or kept with symmetry on the -
    // sides) and, under a confinement pressure, loaded.
    const double P = model.calibration().calibrationConfinement; // Pa (converted from the description's MPa or psi)
    const bool symmetry = model.calibration().calibrationSymmetry;
    int32_t side[4] = {0, 0, 0, 0}; // +x, -x, +y, -y
    double zTop = 0.0;
    const int64_t own = ownNodeCount(nodes);
    for (int64_t i = 0; i < own; ++i) {
        Node& n = *nodes[size_t(i)];
        for (int axis = 0; axis < 2; ++axis) {
            if (!n.hasState(fixedXBit + axis)) continue;
            const int plus = axis == 0 ? sidePlusXBit : sidePlusYBit;
            const int minus = axis == 0 ? sideMinusXBit : sideMinusYBit;
            if (n.pos()[axis] > lo[axis] + 0.52 * extent[axis]) {
                clearBit(n, fixedXBit + axis);
                if (P != 0.0) {
                    setBit(n, plus);
                    ++side[2 * axis];
                }
            } else if (!symmetry) {
                clearBit(n, fixedXBit + axis);
                if (P != 0.0) {
                    setBit(n, minus);
                    ++side[2 * axis + 1];
                }
            }
        }
        if (n.hasState(18) && n.pos().z() > lo.z() + 0.52 * extent.z()) clearBit(n, 18);
        zTop = std::max(zTop, n.pos().z());
    }
    // The whole model's top and side counts, so that every process of a
    // split run selects the same platen plane and shares the side loads alike.
    zTop = modelMaximum(zTop);
    if (splitAndConnected()) {
        double counts[4] = {double(side[0]), double(side[1]), double(side[2]), double(side[3])};
        mpiSumInPlace(counts, 4);
        for (int k = 0; k < 4; ++k)
            side[k] = int32_t(counts[k]);
    }
    if (P != 0.0) {
        // Side load P Ly Lz (x sides) and P Lx Lz (y sides), shared by the side's nodes.
        const double Fx = P * extent.y() * extent.z();
        const double Fy = P * extent.x() * extent.z();
        const double load[4] = {-Fx, Fx, -Fy, Fy};
        for (int k = 0; k < 4; ++k)
            if (side[k] > 0) model.calibration().calibrationState[k] = load[k] / side[k];
    }
    state.selectPlatenNodes(model, nodes, 2, DVect3(0.0, 0.0, zTop), DVect3(0, 0, 1), V, 0.0, nullptr);
}

void LawOfMotion::restoreCalibration(NodeArray& nodes, const ModelData* description, Global& model) {
    CalibrationState& state = replaceCalibrationState();
    state.direction = 2;
    state.platenNormal = DVect3(0, 0, 1);
    state.velocity = model.calibration().calibrationVelocity;
    state.pulsePeriod = 0.0;
    // The setup left the platen nodes the only ones held in z above the
    // model's mid-height (compression test), or the only ones held in z
    // alone (bending test: the clamped end is held along every axis).
    const bool bending = description && description->calibrationBendingTest;
    const DVect3 lo = model.geometry().outerMin, hi = model.geometry().outerMax;
    const DVect3 extent = (hi - lo) / 1.04;
    const double middle = lo.z() + 0.52 * extent.z();
    std::vector<int64_t> selected;
    double zTop = -std::numeric_limits<double>::max();
    const int64_t own = ownNodeCount(nodes);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = *nodes[i];
        if (!n.hasState(fixedXBit + 2)) continue;
        if (bending ? n.hasState(fixedXBit) : !(n.pos().z() > middle)) continue;
        selected.push_back(int64_t(i));
        if (int64_t(i) < own) zTop = std::max(zTop, n.pos().z());
    }
    zTop = modelMaximum(zTop);
    const double x =
        bending ? -0.5 * description->calibrationAreaResolutionFactor * resolutionMetres(*description) : 0.0;
    state.platenPoint = DVect3(x, 0.0, zTop);
    state.adoptPlatenNodes(nodes, std::move(selected));
}

} // namespace morvellattice
