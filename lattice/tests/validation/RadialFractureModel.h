#pragma once
// A radial hydraulic fracture from a point source in a cube of plain
// lattice, built and cycled through the lattice facade, and the figures the
// toughness-dominated solution is checked with.
//
// The model: a cube of one rock (E 30 GPa, nu 0.25, 2500 kg/m3, tensile
// strength T) of edge boxEdge at the model resolution given, no gravity, no
// in-situ stress unless the case gives one, its six faces held by the
// fixity bands of the model box.
// A vertical well through the cube's centre with one stage of one spherical
// cluster at the centre (radius clusterRadius), on a horizontal disk-shaped
// notch (a DFN fan of 24 triangles, radius notchRadius, no strength) through
// the centre; water pumped at a constant rate q into the stage; the pipes
// calibrated by 1.
//
// The toughness-dominated radial fracture (zero viscosity, uniform
// pressure, no leak-off) of radius R(t) under the net pressure p:
//   V = 16 p R^3 / (3 E'),  K_I = 2 p sqrt(R / pi) = K_Ic,  V = q t,
//   R(t) = 0.8546 (E' q t / K')^(2/5),  E' = E / (1 - nu^2),
//   K' = 4 sqrt(2 / pi) K_Ic.
// The fracture's radius is read from its area, A = pi R^2: the sum over the
// broken springs and the opened notch springs of their pressure areas
// projected on the plane, D G res^2 s^2 |n_z| (the share of the plane one
// crossing spring stands for; over a plane it sums to the plane's area
// within 1 %, lattice_sneddon_tests; a notch spring's fluid joint stores on
// that share).
//
// The facade and the model are per process: one RadialFractureModel at a
// time.

#include "../cycle/FacadeScope.h"
#include "QuietDebug.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"
#include "fluid/StageRecord.h"
#include "generation/NodeBrick.h"
#include "mechanics/ClusterPressures.h"
#include "model/History.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

namespace radialtest {

constexpr double pi = 3.14159265358979323846;

struct RadialCase {
    double boxEdge = 6.0;          // m
    double modelResolution = 20.0; // cm
    double tensileStrength = 5e6;  // Pa
    double notchRadius = 0.6;      // m
    double clusterRadius = 0.25;   // m
    double rate = 1e-3;            // m3/s
    bool simplified = true;        // simplified toughness-dominated regime, else full flow
    bool allowApertureChange = true;
    double viscosity = 1e-3;             // Pa s
    double simplifiedMaxTimeStep = 1e-2; // s, also the full flow's step cap
    double flowCalibration = 1.0;        // the pipes' calibration factor
    double fluidTimeStepFactor = 1.0;    // above 1: the implicit solve
    int threads = 0;                     // worker-pool threads (0: the facade's default)
    bool fractureAreaHistory = false;    // the cluster's fracture-area history, sampled every 10 steps
    // In-situ stress (Pa, compression positive): the least one vertical,
    // across the notch's plane, the two horizontal ones horizontalRatio
    // times it; 0: none.
    double leastStress = 0.0;
    double horizontalRatio = 1.25;
};

// What the fracture looks like at one moment.
struct Snapshot {
    double time = 0.0;       // s
    double injected = 0.0;   // m3, pumped into the stage
    double pressure = 0.0;   // Pa, the stage's (simplified) or the cluster's
    double area = 0.0;       // m2, projected area of the open cracks
    double radius = 0.0;     // m, sqrt(area / pi)
    double stored = 0.0;     // m3, volume of the cluster's joints (full or not)
    double mechanical = 0.0; // m3, sum of the opened cracks' a x pressure area
    size_t broken = 0;       // broken springs
    size_t offPlane = 0;     // broken springs whose midpoint is more than 1.5 d off the plane
    size_t pressurised = 0;  // cracks carrying a pressure above zero
    uint32_t steps = 0;
    // The cluster's open joints, new cracks and notch apart: their storage
    // areas (pi Lp^2 x area factor) and pressure areas (m2), fluid volumes
    // and mechanical volumes a Ap (m3).
    double crackStorageArea = 0.0, crackPressureArea = 0.0, crackJointVolume = 0.0, crackMechVolume = 0.0;
    double notchStorageArea = 0.0, notchPressureArea = 0.0, notchJointVolume = 0.0, notchMechVolume = 0.0;
    size_t cracks = 0, notches = 0;
    double meanPressure = 0.0; // Pa, the joints' over the area of open cracks
    double fractureArea = 0.0; // m2, the cluster's fracture-area history (microcracks and joints)
    double elementArea = 0.0;  // m2, the cluster's open elements' shares of the plane (the fluid-element table's areas)
    double elementProjected = 0.0; // m2, the same elements' D G res^2 s^2 |n_z|, the plane's area they cover
    double crackRadius = 0.0;      // m, R of the broken springs' midpoints as an annulus from the notch's edge
    double unbalanced = 0.0;       // m3, the stage's unbalanced volume (simplified)
    double storedBook = 0.0;       // m3, the stage's booked fracture volume (simplified)
    // The network's balance (full flow): the fluid its joints hold now
    // (FluidJoint::heldVolume), what its edges booked since it was built,
    // and what the updates could not take from joints that ran dry.
    double held = 0.0, taken = 0.0, leakedOff = 0.0, drawn = 0.0, shortfall = 0.0; // m3
    double heldOutsideCluster = 0.0; // m3, held by the joints beyond the cluster's sphere
    double fluidStep = 0.0;          // s, the network's stable step now
    int32_t fluidSteps = 0;          // fluid passes so far
    int32_t solveIterations = 0;     // the implicit solve's, last sub-step (0: explicit)
    double solveChange = 0.0;        // its largest relative head change at the end
};

class RadialFractureModel {
public:
    static constexpr double youngsModulus = 3e10; // Pa
    static constexpr double poissonsRatio = 0.25;

    explicit RadialFractureModel(const RadialCase& c) : case_(c) {}
    ~RadialFractureModel() {
        QuietDebug quiet;
        scope_.facade.reset();
    }

    static double planeModulus() { return youngsModulus / (1.0 - poissonsRatio * poissonsRatio); }

    // The toughness-dominated radius at time t for toughness K (Pa m^0.5).
    double closedFormRadius(double t, double K) const {
        const double Kp = 4.0 * std::sqrt(2.0 / pi) * K;
        return 0.8546 * std::pow(planeModulus() * case_.rate * t / Kp, 0.4);
    }

    const char* build() {
        using namespace morvellattice;
        ModelData& m = model_;
        m.modelType = 1;
        m.length = m.width = m.height = case_.boxEdge;
        m.modelResolution = case_.modelResolution;
        m.useVoronoi = false;
        m.gravity = 0.0;
        m.material = "rock";
        MaterialProperty rock;
        rock.name = "rock";
        rock.density = 2500.0;
        rock.youngsModulus = youngsModulus;
        rock.poissonsRatio = poissonsRatio;
        rock.tensileStrength = case_.tensileStrength;
        rock.ucs = 10.0 * case_.tensileStrength * 1e-6; // MPa
        rock.fractureToughness = 1e6;
        m.materials["rock"] = rock;
        if (case_.leastStress > 0.0) {
            // MPa as entered: (magnitude, dip direction, dip angle).
            const double s3 = case_.leastStress * 1e-6, sh = case_.horizontalRatio * s3;
            m.sigma1 = DVect3(sh, 0.0, 0.0);
            m.sigma2 = DVect3(sh, 90.0, 0.0);
            m.sigma3 = DVect3(s3, 0.0, 90.0);
        }

        FluidProperty water;
        water.density = 1000.0;
        water.viscosity = case_.viscosity;
        water.bulkModulus = 2.2e9;
        m.fluids["Water"] = water;
        m.fluid.fluidType = "Water";
        m.fluidFlowOption = true;
        m.allowApertureChange = case_.allowApertureChange;
        m.simplifiedMaxTimeStep = case_.simplifiedMaxTimeStep;
        m.fluidTimeStepFactor = case_.fluidTimeStepFactor;
        // The pipes conduct by the parallel-plate law as it is (a model
        // without a calibration table has a factor of 0: no pipe conducts).
        m.flowCalibrationFactors = {{m.fluid.fluidResolution, case_.flowCalibration}};
        m.proppant.particleDensity = 2650.0;

        const DVect3 c(-0.5 * case_.boxEdge, 0.0, -0.5 * case_.boxEdge);
        centre_ = c;
        auto* notch = new JointSetDFN;
        notch->description = "notch";
        notch->aperture = Distribution(5e-5, 0.0, Distribution::gaussName);
        notch->referencePoint = c;
        const int sides = 24;
        for (int k = 0; k < sides; ++k) {
            const double a0 = 2.0 * pi * k / sides, a1 = 2.0 * pi * (k + 1) / sides;
            notch->triangles.push_back({c + DVect3(std::cos(a0), std::sin(a0), 0.0) * case_.notchRadius,
                                        c + DVect3(std::cos(a1), std::sin(a1), 0.0) * case_.notchRadius});
        }
        m.jointSets.push_back(notch);

        HfBorehole well;
        well.name = "Well 1";
        well.radius = 0.05;
        Segment segment;
        segment.type = Segment::ClusterSegment;
        segment.start = DVect3(c.x(), 0.0, 0.0);
        segment.end = DVect3(c.x(), 0.0, -case_.boxEdge);
        ClusterSpecification cluster;
        cluster.originEast = c.x();
        cluster.originUp = c.z();
        cluster.radius = case_.clusterRadius;
        cluster.stageName = "Stage 1";
        segment.clusters.push_back(cluster);
        well.segments.push_back(segment);
        InjectionRate row;
        row.startTime = 0.0;
        row.finishTime = 1e6;
        row.boundaryConditionType = InjectionRate::Rate;
        row.initialValue = row.finalValue = case_.rate;
        row.fluidType = "Water";
        row.stageName = "Stage 1";
        well.injectionRates.push_back(row);
        m.boreholes.push_back(well);
        if (case_.fractureAreaHistory) {
            History area;
            area.type = History::FractureArea;
            area.clusterIndex = QStringLiteral("1-1-1");
            m.histories.push_back(area);
            m.historySamplingInterval = 10;
        }

        std::vector<ResolutionSpecification> resolutions;
        QuietDebug quiet;
        if (case_.threads > 0) scope_.facade.setNoThreads(case_.threads);
        // The run's sampling interval, which the console engine takes from the model.
        if (case_.fractureAreaHistory) scope_.facade.setHistSamplingInterval(m.historySamplingInterval);
        return scope_.facade.init(&model_, false, dir_.path(), resolutions, false);
    }

    morvellattice::Global& global() { return *morvellattice::Global::instance(); }
    morvellattice::Lattice& lattice() { return *global().L(); }
    double spacing() { return global().geometry().resolution; }

    // Runs the fluid and mechanical cycle until the model time reaches t.
    const char* runTo(double t) {
        QuietDebug quiet;
        SimulationOptions o;
        o.mechanical = true;
        o.fluid = true;
        o.fluidMode = case_.simplified ? 1 : 0;
        o.duration = t - global().clock().time;
        if (o.duration <= 0.0) return nullptr;
        return scope_.facade.cycle(1.0, false, o);
    }

    Snapshot snapshot() {
        using namespace morvellattice;
        Snapshot s;
        Global& g = global();
        Lattice& l = lattice();
        s.time = g.clock().time;
        s.steps = g.clock().stepCount;
        if (!g.stages().empty()) {
            // The stage books what it pumps in the simplified regime only; in
            // full flow the wells deliver into the network's joints.
            s.injected =
                case_.simplified || !g.fluidNetwork() ? g.stages()[0].totInjVol : g.fluidNetwork()->balance_.injected;
            s.pressure = g.stages()[0].pres;
            s.unbalanced = g.stages()[0].unbalVol;
            s.storedBook = g.stages()[0].storedVol;
        }
        if (const FluidJoint* network = g.fluidNetwork()) {
            s.held = network->heldVolume();
            s.taken = network->balance_.injected;
            s.leakedOff = network->balance_.leakedOff();
            s.drawn = network->balance_.drawnFromMatrix;
            s.shortfall = network->shortfall_;
            s.fluidStep = network->timeStep_;
            s.fluidSteps = network->fluidStepCount_;
            s.solveIterations = g.fluid().implicitIterations;
            s.solveChange = g.fluid().implicitRelativeChange;
            const double a = fluidpass::stepMultiplier(g);
            for (const FJoint* j : network->fjoints_)
                if (j->isOpen() && (j->position_ - centre_).mag() > case_.clusterRadius)
                    s.heldOutsideCluster +=
                        fluidpass::heldFluid(*j, fluidpass::jointModulus(*j, network->fluidTable_, a));
        }
        Clust* cluster = l.clusters().empty() ? nullptr : l.clusters()[0];
        if (!case_.simplified && cluster) s.pressure = cluster->updatePressure();
        if (cluster)
            s.fractureArea =
                l.clusterPressuresView().clusterFractureArea(l.statistics(), false, 0, cluster, true, true);
        double r2 = 0.0; // sum of the squared radii of the broken springs' midpoints
        size_t brokenCount = 0;
        const double d = spacing();
        const double areaScale = g.constants().latticeConstantD * g.constants().latticeConstantG * d * d;
        for (SpringML* sp : l.springs()) {
            const bool broken = sp->brokenState() != 0;
            FJoint* j = sp->getFluidElement();
            if (!broken && !(j && sp->apertureValue() > 0.0)) continue;
            const Node& a = l.nodeAt(sp->end1());
            const Node& b = l.nodeAt(sp->end2());
            const DVect3 mid = (a.pos() + b.pos()) * 0.5;
            if (broken) {
                ++s.broken;
                if (std::fabs(mid.z() - centre_.z()) > 1.5 * d) ++s.offPlane;
                const DVect3 r = mid - centre_;
                r2 += r.x() * r.x() + r.y() * r.y();
                ++brokenCount;
            }
            if (sp->apertureValue() <= 0.0) continue;
            const DVect3 axis = a.pos() - b.pos();
            const double sf = 0.5 * (a.sizeFactor() + b.sizeFactor());
            // A notch's spring pushes along the joint's normal, on its share
            // of the plane (its fluid joint's face area); a crack along its
            // axis, on Ap.
            const double crackAp = areaScale * sf * sf;
            const double Ap = sp->getJointProp() && j && j->faceArea_ > 0.0 ? j->faceArea_ : crackAp;
            s.area += crackAp * std::fabs(axis.z()) / axis.mag();
            s.mechanical += Ap * sp->apertureValue();
            if (j && j->pressure_ > 0.0) ++s.pressurised;
            if (j) s.meanPressure += j->pressure_ * crackAp * std::fabs(axis.z()) / axis.mag();
            if (j && j->cluster_ && j->isOpen()) {
                s.elementArea += FJoint::crackPlaneShare(j->faceArea_, !broken && sp->getJointProp(), a.pos() - b.pos(),
                                                         a.totalDisp() - b.totalDisp());
                s.elementProjected += crackAp * std::fabs(axis.z()) / axis.mag();
            }
            if (j && j->cluster_) {
                s.stored += j->volume_;
                const double As = fluidpass::storageArea(*j, g.fluid().fluidVolumeFactor);
                if (sp->getJointProp()) {
                    ++s.notches;
                    s.notchStorageArea += As;
                    s.notchPressureArea += Ap;
                    s.notchJointVolume += j->volume_;
                    s.notchMechVolume += Ap * sp->apertureValue();
                } else {
                    ++s.cracks;
                    s.crackStorageArea += As;
                    s.crackPressureArea += Ap;
                    s.crackJointVolume += j->volume_;
                    s.crackMechVolume += Ap * sp->apertureValue();
                }
            }
        }
        s.radius = std::sqrt(s.area / pi);
        // Uniform over the annulus a..R: mean r^2 = (R^2 + a^2) / 2.
        const double a = case_.notchRadius;
        if (brokenCount > 0) s.crackRadius = std::sqrt(std::max(0.0, 2.0 * r2 / double(brokenCount) - a * a));
        s.meanPressure /= s.area > 0.0 ? s.area : 1.0;
        return s;
    }

private:
    RadialCase case_;
    facadetest::FacadeScope scope_;
    QTemporaryDir dir_;
    morvellattice::ModelData model_;
    DVect3 centre_;
};

} // namespace radialtest
