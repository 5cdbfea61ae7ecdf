// Initial and reset pressures of the fluid network (by elevation, uniform,
// per seam, on the model faces), the sink's joints and activation, and the
// hold of chosen clusters at a fixed pressure.

#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/SpringBucket.h"
#include "core/MpiReduce.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "geometry/Util.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/UnitFactors.h"
#include "morvel/IKernelOutput.h"

#include "gorsk/Exception.h"

#include <QByteArray>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

namespace morvellattice {

namespace {

using units::metresPerFoot;
using units::pascalPerMegapascal;
using units::psiPerPascal;
constexpr double radiansPerDegree = units::degreesToRadians;

// Borrowed pointers, none of them null once contextOf has returned.
struct ModelContext {
    Global* model;
    Lattice* lattice;
    const ModelData* description;
};

// Turns a missing model, lattice or description into an exception that names the operation, so
// callers can dereference the three pointers without testing them.
ModelContext contextOf(Global* model, const char* operation) {
    Lattice* lattice = model ? model->L() : nullptr;
    if (!lattice || !lattice->runSettings().modelData)
        throw Exception("%1 needs a model with a lattice and its description", operation);
    return {model, lattice, lattice->runSettings().modelData};
}

// The minimum-stress reference R (Pa) that every initial pressure is measured from.
double referenceStress(const ModelData& m) { return ModelInSI::Sink::of(m).minStressReference; }

// The text is dropped when the model has no output.
void inform(const Global& model, const QString& text) {
    if (morvel::IKernelOutput* out = model.output()) out->information(text);
}

bool isIntact(const SpringML& spring) { return spring.isSkippedOrInactive(); }

bool isGhost(const SpringList& springs, SpringList::const_iterator it) { return springs.isGhost(it); }

} // namespace

// ---- Selection and seam override ----

bool FluidJoint::matchesPressureSet(const FJoint& joint, int32_t setType, const QString& name) {
    // A joint without a spring counts as lying off the joint sets. That also guards named(), which
    // reads the spring and is reached just when onJointSet is true.
    const bool onJointSet = joint.spring_ && joint.spring_->hasJointProp();
    // Values outside 0 to 3 are reduced to their low bits, with bit 0 winning: 5 and 7 become 1, 6
    // becomes 2, 4 becomes 0.
    if (setType < 0 || setType > 3) setType = (setType & 1) ? 1 : ((setType & 2) ? 2 : 0);
    auto named = [&]() {
        // The word may stand anywhere in the name and in any case; otherwise the match below is
        // exact and case-sensitive, with a null set name read as empty.
        if (name.contains(QLatin1String("all"), Qt::CaseInsensitive)) return true;
        const char* set = joint.spring_->jointSetName();
        return name.toUtf8() == QByteArray(set ? set : "");
    };
    // 0 takes every joint, 1 the named joint set, 2 the joints off the joint sets, and 3 the
    // joints of 1 and 2 together.
    switch (setType) {
    case 0:
        return true;
    case 1:
        return onJointSet && named();
    case 2:
        return !onJointSet;
    default:
        return !onJointSet || named();
    }
}

// Overwrites pressure and returns true when a seam sets the value here; on false, pressure is
// untouched. Callers can therefore store their general value first and ignore the result. The seam
// is found from the region number of the spring's first end node; the second end plays no part.
bool FJoint::layerInitialPressure(Global* model, const SpringData& spring, double& pressure, bool fluidJoint) {
    const ModelContext ctx = contextOf(model, "FJoint::layerInitialPressure");
    const ModelData& m = *ctx.description;
    if (m.seams.empty()) return false;
    const Node& node = ctx.lattice->nodeAt(spring.end1());
    const int32_t code = node.regionNumber_;
    // Negative codes and those from secondRegionFamily upward name no seam and are passed over,
    // whereas a code below that limit but beyond the seam list is an error and throws.
    if (code < 0 || code >= Node::secondRegionFamily) return false;
    if (size_t(code) >= m.seams.size()) throw std::out_of_range("invalid vector subscript");
    const Seam& seam = *m.seams[size_t(code)];
    if (!seam.initializePressureActive()) return false;

    const bool typeAbove3 = seam.initializePressureTypeExceeds3();
    // On a joint-set spring whose seam does not initialize fractures, just the spring's own
    // pressure is set, and that needs a type above 3. Elsewhere a fluid joint qualifies with
    // either kind of type, but a spring still needs one above 3.
    const bool proceed = (!seam.initializesFractures() && spring.hasJointProp()) ? (!fluidJoint && typeAbove3)
                                                                                 : (fluidJoint || typeAbove3);
    if (!proceed) return false;

    const ModelInSI::SeamPressure si = ModelInSI::SeamPressure::of(m, seam);
    // P = c - R0 e (+ g (|z - zr| - |t|))
    double p = si.constantPressure - referenceStress(m);
    if (seam.applyPressureGradient())
        p += si.pressureGradient * (std::fabs(node.pos().z() - si.gradientElevation) - std::fabs(seam.depthOffset()));
    pressure = p;
    return true;
}

// ---- Pressures ----

void FluidJoint::setPressureByElevation(QString& message, bool fieldUnits, double base, double gradient,
                                        double elevation, int32_t setType, const QString& name, bool springsToo,
                                        bool storeOnSpring, bool seamPressures, bool relax, double relaxationFactor) {
    const ModelContext ctx = contextOf(model_, "FluidJoint::setPressureByElevation");
    // Joint and spring pressures are stored relative to R, so the absolute input pressure has R
    // subtracted before it is stored.
    const double R = referenceStress(*ctx.description);
    // Clamping at zero applies just when the cavitation pressure is exactly 0; with another value,
    // negative pressures are kept and the joint stays saturated.
    const bool cavitationFree = ctx.model->fluid().cavitationPressure == 0.0;

    int64_t joints = 0;
    for (FJoint* j : fjoints_) {
        if (fjoints_.isGhost(j) || !j->isOpen() || !matchesPressureSet(*j, setType, name) || !(j->aperture_ > 0.0))
            continue;
        // P = (elevation - z) gradient + base - R
        double P = (elevation - j->position_.z()) * gradient + base - R;
        // The factor is the weight of the old pressure: with 0.25, a new 8 MPa and an old 4 MPa
        // give 7 MPa. Both are already relative to R, so they can be mixed directly.
        if (relax) P = (1.0 - relaxationFactor) * P + relaxationFactor * j->pressure_;
        // Comes after the blend, so a seam's value replaces the blended one outright, but before
        // the clamp, which therefore applies to seam values too.
        if (seamPressures) FJoint::layerInitialPressure(model_, *j->spring_, P, true);
        // For example, 1000 m below the elevation with 1e4 Pa/m, base 0 and R = 1.2e7 Pa, P is
        // -2e6 Pa; the joint then gets pressure 0 and saturation 0.
        if (P < 0.0 && cavitationFree) {
            P = 0.0;
            j->saturation_ = 0.0;
        } else {
            j->saturation_ = 1.0;
        }
        j->pressure_ = P;
        if (storeOnSpring) j->spring_->setMatrixPressure(P);
        ++joints;
    }

    int64_t springs = 0;
    if (springsToo) {
        const SpringList& list = ctx.lattice->springs();
        for (auto it = list.begin(); it != list.end(); ++it) {
            SpringML* s = *it;
            // With storeOnSpring, springs that carry a fluid element are left to the joint loop
            // above; without this test their value would be overwritten by the one taken at
            // mid-spring.
            if (!s || isGhost(list, it) || isIntact(*s) || (storeOnSpring && s->hasFluidElement())) continue;
            // A spring has its pressure taken at the mean height of its end nodes, whereas a joint
            // uses its own position.
            const double zMid =
                0.5 * (ctx.lattice->nodeAt(s->end1()).pos().z() + ctx.lattice->nodeAt(s->end2()).pos().z());
            double P = (elevation - zMid) * gradient + base - R;
            if (seamPressures) FJoint::layerInitialPressure(model_, *s, P, false);
            // Both pressures kept on the spring get the same value. Unlike the joints, springs are
            // not clamped, so a negative P stays.
            s->matrixPressureRef() = P;
            s->setRelativeMatrixPressure(P);
            ++springs;
        }
    }

    const QString text = fieldUnits
                             ? QStringLiteral("\nPressures for elevation %1ft were set to %L2 joints and %L3 springs")
                             : QStringLiteral("\nPressures for elevation %1m were set to %L2 joints and %L3 springs");
    // Appends to the message, keeping what the caller already had in it; the elevation is
    // converted from metres for display.
    message += text.arg(units::shown(elevation, fieldUnits, units::per(metresPerFoot))).arg(joints).arg(springs);
}

// The uniform counterpart of setPressureByElevation, with the same order of blend, seam value and
// clamp. The pressure is in Pa whatever fieldUnits says, since the flag affects just the report.
// The result is true whenever the method returns; a missing context throws instead.
bool FluidJoint::setUniformPressure(bool fieldUnits, double pressure, int32_t setType, const QString& name,
                                    bool springsToo, bool storeOnSpring, bool seamPressures, QString& message,
                                    bool relax, double relaxationFactor) {
    const ModelContext ctx = contextOf(model_, "FluidJoint::setUniformPressure");
    const double R = referenceStress(*ctx.description);
    const bool cavitationFree = ctx.model->fluid().cavitationPressure == 0.0;

    int64_t joints = 0;
    // Type 0 skips the joints altogether, although matchesPressureSet would accept them, so such a
    // call can change springs alone and reports 0 fluid nodes.
    if (setType != 0) {
        for (FJoint* j : fjoints_) {
            if (fjoints_.isGhost(j) || !j->isOpen() || !matchesPressureSet(*j, setType, name)) continue;
            double P = pressure - R;
            if (relax) P = (1.0 - relaxationFactor) * P + relaxationFactor * j->pressure_;
            if (seamPressures) FJoint::layerInitialPressure(model_, *j->spring_, P, true);
            // A selected joint without aperture keeps its pressure and saturation but is still
            // counted below.
            if (j->aperture_ > 0.0) {
                j->pressure_ = P;
                j->saturation_ = 1.0;
                if (P < 0.0 && cavitationFree) {
                    j->pressure_ = 0.0;
                    j->saturation_ = 0.0;
                }
                if (storeOnSpring) j->spring_->setMatrixPressure(P);
            }
            ++joints;
        }
    }
    QString applied = QStringLiteral("%L1 fluid nodes").arg(joints);

    if (springsToo) {
        const SpringList& list = ctx.lattice->springs();
        for (auto it = list.begin(); it != list.end(); ++it) {
            SpringML* s = *it;
            if (!s || isGhost(list, it)) continue;
            double P = pressure - R;
            if (seamPressures) FJoint::layerInitialPressure(model_, *s, P, false);
            s->matrixPressureRef() = P;
            s->setRelativeMatrixPressure(P);
        }
        applied += QStringLiteral(" and %L1 springs").arg(int64_t(list.size()));
    }

    const QString text = fieldUnits ? QStringLiteral("Uniform pressure %L1 psi was applied to %L2")
                                    : QStringLiteral("Uniform pressure %L1 MPa was applied to %L2");
    // Reports the pressure as passed in, before R is subtracted: 2.5e7 Pa appears as 25 MPa with
    // three decimals.
    message += text.arg(units::shown(pressure, fieldUnits, units::times(psiPerPascal), units::per(pascalPerMegapascal)),
                        0, 'f', 3)
                   .arg(applied);
    return true;
}

// Faces are numbered from 1 in the order of the onFace array: north, south, east, west, upper,
// down. Other numbers change nothing. A joint lying on two faces takes the pressure of whichever
// call comes last.
void FluidJoint::setFacePressure(double pressure, int32_t face) {
    if (face < 1 || face > 6) return;
    const ModelContext ctx = contextOf(model_, "FluidJoint::setFacePressure");
    const double P = pressure - referenceStress(*ctx.description);
    for (FJoint* j : fjoints_) {
        if (fjoints_.isGhost(j) || !(j->aperture_ > 0.0)) continue;
        const bool onFace[6] = {j->boundaryNorth_, j->boundarySouth_, j->boundaryEast_,
                                j->boundaryWest_,  j->boundaryUpper_, j->boundaryDown_};
        if (!onFace[face - 1]) continue;
        j->pressure_ = P;
        j->saturation_ = 1.0;
        // With the pressure no longer free, the joint is marked as held at the face value.
        j->pressureFree_ = false;
    }
}

// ---- Sink ----

FJoint* FluidJoint::closestSinkJoint(const DVect3& point, double radius, int64_t& found) const {
    FJoint* closest = cellSpace_->findClosest(point, radius, false);
    found = closest ? 1 : 0;
    // From here on the search is collective: each process has to reach both reductions, including
    // one that found no joint itself and enters with the largest double.
    if (!(splitRun() && mpiAvailable())) return closest;
    // The whole model's closest joint: the least distance, then of the
    // joints at it the least id, so that every process holding it picks it.
    double distance = closest ? (closest->position_ - point).mag() : std::numeric_limits<double>::max();
    mpiMinInPlace(&distance, 1);
    // After the reduction, found describes the whole model while the returned pointer is local. If
    // one process has a joint at 0.8 m and another at 0.5 m, with a radius of 2 m, both get found
    // = 1, but the first returns null unless it also holds the nearer joint.
    found = distance <= radius ? 1 : 0;
    if (!found) return nullptr;
    FJoint* best = nullptr;
    for (FJoint* j : fjoints_)
        if ((j->position_ - point).mag() == distance && (!best || j->seq_ < best->seq_)) best = j;
    // A process without a joint at the least distance offers the largest double, so it cannot win
    // the minimum.
    double id = best ? double(best->seq_) : std::numeric_limits<double>::max(); // ids below 2^53: exact
    mpiMinInPlace(&id, 1);
    return best && double(best->seq_) == id ? best : nullptr;
}

// Finds the joints of the sink and stores them in sink_.joints, with one state bit for joints in
// the sink and another for their neighbours. A nonzero radius selects the joints inside a cylinder
// around the sink's axis; a zero radius takes the single closest joint. Pressures stay as they are
// until activateSink.
void FluidJoint::identifySinkJoints() {
    const ModelContext ctx = contextOf(model_, "FluidJoint::identifySinkJoints");
    const ModelData& m = *ctx.description;
    const FluidSettings& f = m.fluid;
    if (f.sinkLength == 0.0) {
        // Said only of a sink the model uses: a model without one has nothing to identify.
        if (f.sinkActive)
            inform(
                *ctx.model,
                QStringLiteral("Cannot identify sink fluid nodes. The sink geometry is not properly (length equal 0)"));
        return;
    }
    const ModelInSI::Sink sink = ModelInSI::Sink::of(m);
    const double L = sink.length;
    const double r = sink.radius;
    DVect3 C = sink.coordinate;
    const double dip = f.sinkDip * radiansPerDegree;
    double dd = f.sinkDipDirection * radiansPerDegree;
    // Global coordinates are brought into the model frame: the origin moves to the reference point
    // and the azimuth is taken off the direction, so a dip direction of 120 degrees with an
    // azimuth of 30 becomes 90.
    if (f.sinkUsesGlobalCoordinates) {
        C -= ModelInSI::Frame::of(m).referencePoint;
        dd -= m.azimuth * radiansPerDegree;
    }

    int64_t marked = 0;
    auto join = [&](FJoint* j, uint32_t bit) {
        j->stateFlags_ |= bit;
        sink_.joints.insert(j);
    };
    if (r != 0.0) {
        // Axis C .. C + L (cos dip sin dd, cos dip cos dd, -sin dip).
        DVect3 start, end;
        Util::getDipDDVect(L, dip, dd, C, 0.0, start, end);
        // The cells near the axis narrow the search; the cylinder test then decides joint by
        // joint. Because inside is a set, a joint met more than once is held once.
        std::unordered_set<int> cells;
        ctx.lattice->springCellsNearSegment(cells, r, start, end);
        std::unordered_set<const FJoint*> inside;
        if (const SpringBucket* bucket = ctx.lattice->springCells()) {
            for (int cell : cells) {
                if (cell < 0 || cell >= bucket->cellCount()) continue;
                for (Spring* s : bucket->cell(cell)) {
                    const SpringML* ml = dynamic_cast<const SpringML*>(s);
                    const FJoint* j = ml ? ml->getFluidElement() : nullptr;
                    if (j && Util::checkInsideConicalCylinder(j->position_, start, end, r, r, 0.0) != 0)
                        inside.insert(j);
                }
            }
        }
        // Marking goes through open pipes that are not ghosts, so a joint inside the cylinder
        // without such a pipe is not marked.
        for (Pipe* p : pipes_) {
            if (pipes_.isGhost(p) || !p->isOpen()) continue;
            const bool in1 = inside.count(p->fjoint1_) != 0;
            const bool in2 = inside.count(p->fjoint2_) != 0;
            for (FJoint* j : {in1 ? p->fjoint1_ : nullptr, in2 ? p->fjoint2_ : nullptr}) {
                if (!j) continue;
                join(j, SinkRecord::sinkJointBit);
                // Counts pipe ends, not distinct joints: a joint with three qualifying pipes adds
                // 3. The total serves just to tell whether something was marked.
                ++marked;
            }
            // Exactly one end inside means that the pipe crosses the sink's boundary. The outer
            // joint is recorded as a neighbour, which activateSink passes over.
            if (in1 != in2) {
                FJoint* other = in1 ? p->fjoint2_ : p->fjoint1_;
                if (!(other->stateFlags_ & SinkRecord::sinkJointBit)) join(other, SinkRecord::sinkNeighbourBit);
            }
        }
        // Each process marks the joints it holds: the sink is missing only
        // when no process marked one (counts below 2^53 add exactly).
        if (splitRun() && mpiAvailable()) {
            double total = double(marked);
            mpiSumInPlace(&total, 1);
            marked = int64_t(total);
        }
    } else if (FJoint* j = closestSinkJoint(C, 2.0 * ctx.model->fluid().fluidResolution, marked)) {
        // In a split run, marked is already 1 on the processes that got null from the search, so
        // they skip this step and still do not report a missing sink below.
        join(j, SinkRecord::sinkJointBit);
        // Here the neighbours are taken through all the joint's pipes, whether open or not.
        for (Pipe* p : j->pipes_)
            if (FJoint* other = p->other(j)) join(other, SinkRecord::sinkNeighbourBit);
    }

    if (marked == 0) {
        const QStringList lines = {
            QStringLiteral("Unable to mark Sink fluid  nodes. No fluid elements were found at coordinate "),
            QStringLiteral("%1,%2,%3").arg(C.x()).arg(C.y()).arg(C.z()), QStringLiteral(" and radius = "),
            QString::number(r, 'g', 6)};
        inform(*ctx.model, lines.join(QStringLiteral("\n")));
    }
}

// Sets the pressures of the joints that identifySinkJoints marked, so that method has to run
// first. An empty list means the sink was opened; otherwise the lines say why it was not, or that
// it is active already.
QStringList FluidJoint::activateSink() {
    const ModelContext ctx = contextOf(model_, "FluidJoint::activateSink");
    const ModelData& m = *ctx.description;
    const FluidSettings& f = m.fluid;
    QStringList lines;
    if (f.sinkLength == 0.0) {
        sink_.pending = false;
        lines << QStringLiteral("Cannot activate sink. The sink geometry is not properly (length equal 0)");
        inform(*ctx.model, lines.join(QStringLiteral("\n")));
        return lines;
    }
    if (sink_.active) return {QStringLiteral("sink is already active")};

    const ModelInSI::Sink sink = ModelInSI::Sink::of(m);
    // Without the constant-pressure option, sink.constantPressure serves as a gradient below zs.
    // With zs = 0, z = -1000 m, 1e4 Pa/m and a reference of 4e6 Pa, the joint gets 1e7 - 4e6 = 6e6
    // Pa. With the option, the value is used directly.
    const double zs = sink.pressureGradientZ;
    int64_t set = 0;
    for (FJoint* j : sink_.orderedJoints()) {
        // Closed joints, joints whose spring belongs to a cluster and mere neighbours of the sink
        // keep their pressure.
        if (!j->isOpen() || Clust::ofSpring(*j->spring_) || !(j->stateFlags_ & SinkRecord::sinkJointBit)) continue;
        // Fixed pressure, or (zs - z) x gradient - R0 d
        j->pressure_ = f.sinkConstantPressureActive
                           ? sink.constantPressure
                           : (zs - j->position_.z()) * sink.constantPressure - sink.minStressReference;
        j->pressureFree_ = false;
        ++set;
    }
    // A split run's sink opens on every process once any holds a sink joint
    // (collective), so that they all go on alike.
    if (splitRun() && mpiAvailable()) {
        double any = double(set);
        mpiSumInPlace(&any, 1);
        set = int64_t(any);
    }
    // In a split run, set now holds the sum over the processes, so they take the same branch,
    // including those that hold no sink joint.
    if (set > 0) {
        sink_.active = true;
        sink_.pending = false;
        ctx.model->runControl().sinkActivated(true);
        return lines;
    }
    // pending is left as it was here, unlike the zero-length case above, which clears it.
    sink_.active = false;
    lines << QStringLiteral("Unable to actiave Sink. There are no fluid elements located on the Sink")
          << QStringLiteral("Mmake sure that the sink geometry is correct or if the sink resolution is correct");
    inform(*ctx.model, lines.join(QStringLiteral("\n")));
    return lines;
}

// ---- Cluster hold ----

void FluidJoint::applyClusterHoldMode() {
    // Mode 0 frees the pressures of the held clusters' inside joints, and mode 1 fixes them and
    // sets the injection rate to zero. Another mode leaves the joints alone, though the clusters'
    // inside rates are still forgotten.
    const Global* model = model_;
    if (!model) return;
    const Global::Fluid& st = model->fluid();
    for (Clust* c : st.heldClusters) {
        if (!c) continue;
        c->forgetInsideRate();
        for (IFJoint* j : c->fJointsIn_) {
            if (st.clusterHoldMode == 0) {
                // Releasing changes just the free flag; the pressure and injection rate set during
                // the hold are not put back.
                j->setPressureFree(true);
            } else if (st.clusterHoldMode == 1) {
                j->setPressureFree(false);
                j->setInjectionRate(0.0);
            }
        }
    }
}

// Writes the complete held state to the inside joints again, so a further call overrides whatever
// changed them in between. It acts in mode 1 alone; the release in mode 0 belongs to
// applyClusterHoldMode.
void FluidJoint::holdClusterPressures() {
    const Global* model = model_;
    if (!model || model->fluid().clusterHoldMode != 1) return;
    const Global::Fluid& st = model->fluid();
    for (Clust* c : st.heldClusters) {
        if (!c) continue;
        c->forgetInsideRate();
        for (IFJoint* j : c->fJointsIn_) {
            j->setProppantConcentration(st.clusterHoldConcentration);
            // The hold pressure is passed on as it stands, with no reference stress subtracted
            // here, unlike in the uniform and elevation resets.
            j->setPressure(st.clusterHoldPressure);
            j->setPressureFree(false);
            j->setInjectionRate(0.0);
            j->setSaturation(1.0);
        }
    }
}

} // namespace morvellattice
