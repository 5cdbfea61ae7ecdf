#pragma once
// A pressurised penny crack cut into a cube of plain lattice, built and
// cycled through the lattice facade, and the figures Sneddon's solution is
// checked with.
//
// The model: a cube of one rock (E 30 GPa, nu 0.25, 2500 kg/m3) of edge
// boxRadii x R at 10 cm model resolution unless told (lattice spacing
// d = 9.31 cm from the built-in brick; plain springs unless told), no gravity, no in-situ stress
// unless told, no fluid network, its six faces held by the fixity bands of the model box.
// The crack: every spring that crosses the horizontal plane through the
// cube's centre at less than R = spacingsPerRadius x d from the centre is
// broken (aperture 0, no force), and every broken spring carries the crack
// pressure p as its matrix pressure, so that the contact law of a crack
// without fluid joint pushes its ends apart with p Ap (Ap the spring's
// pressure area). Mechanics only: the time loop's own steps, with local
// damping, until the opening stops changing.
//
// Sneddon's penny crack of radius R under p in an infinite body:
//   w(r) = 8 (1 - nu^2) p R / (pi E) sqrt(1 - r^2 / R^2),
//   total face force p pi R^2,  K_I = 2 p sqrt(R / pi),
//   volume V = 16 (1 - nu^2) p R^3 / (3 E).
// The opening is the displacement jump dz across the plane of the two end
// nodes of each crack spring (r: where the spring crosses the plane),
// fitted as dz = c w(r) + b h, h the pair's height span: c is the opening
// against Sneddon's, b takes the strain of the rock between the two nodes,
// so that c does not depend on how far the nodes lie from the plane. The
// profile is the mean of (dz - b h) / w(r) in five rings of r / R. The face
// force is the sum over the crack springs of their forces along the
// plane's normal.
//
// The facade and the model are per process: one PennyCrackModel at a time.
//
// Usage:
//   pennytest::PennyCrackModel m({4.0, 6.0});
//   ASSERT_EQ(nullptr, m.build());
//   m.pressurise(1e6);
//   m.relax();
//   const pennytest::Opening o = m.opening();

#include "../cycle/FacadeScope.h"
#include "QuietDebug.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "fluid/FJoint.h"
#include "generation/NodeBrick.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <sstream>
#include <vector>

namespace pennytest {

constexpr double pi = 3.14159265358979323846;

struct PennyCase {
    double spacingsPerRadius;      // R / d
    double boxRadii;               // cube edge / R
    double tensileStrength = 1e12; // Pa; the default is unbreakable
    double modelResolution = 10.0; // cm
    bool voronoi = false;          // Voronoi springs instead of the plain lattice
    // A horizontal disk joint (a statistical joint set of one disk, no
    // strength) instead of the cut springs, its springs pushed open through
    // their fluid joints (fluid flow on, "allow aperture change"), each
    // joint held at p.
    bool jointNotch = false;
    // In-situ stress (Pa, compression positive): the least one vertical,
    // across the crack, the two horizontal ones 1.25 times it; 0: none. The
    // crack's pressure p then pushes its faces with the net p - sigma3.
    double leastStress = 0.0;
    int threads = 0; // worker-pool threads (0: the facade's default)
};

// The opening against Sneddon's.
struct Opening {
    double magnitude = 0.0; // c
    double strain = 0.0;    // b (1)
    double centre = 0.0;    // mean dz / w(0) inside r < 0.3 R, b h not removed
    double rings[5] = {};   // mean (dz - b h) / w(r) in r / R = [0, 0.2), ..., [0.8, 1)
    double rms = 0.0;       // rms of (dz - b h - c w) / (c w(0))
};

class PennyCrackModel {
public:
    static constexpr double youngsModulus = 3e10; // Pa
    static constexpr double poissonsRatio = 0.25;

    explicit PennyCrackModel(const PennyCase& c) : case_(c) {}
    ~PennyCrackModel() {
        QuietDebug quiet;
        scope_.facade.reset();
    }

    // Builds the cube and cuts the crack; null on success, else the build's text.
    const char* build() {
        using namespace morvellattice;
        // The lattice spacing of the brick at this resolution, for the box.
        NodeBrick brick;
        const double d = std::cbrt(brick.read(QString())) * case_.modelResolution * 0.01 / NodeBrick::nominalSpacing;
        radius_ = case_.spacingsPerRadius * d;
        spacing_ = d;
        model_.modelType = 1;
        model_.length = model_.width = model_.height = case_.boxRadii * radius_;
        model_.modelResolution = case_.modelResolution;
        model_.useVoronoi = case_.voronoi;
        model_.gravity = 0.0;
        model_.material = "rock";
        MaterialProperty rock;
        rock.name = "rock";
        rock.density = 2500.0;
        rock.youngsModulus = youngsModulus;
        rock.poissonsRatio = poissonsRatio;
        rock.tensileStrength = case_.tensileStrength;
        rock.ucs = 10.0 * case_.tensileStrength * 1e-6; // MPa
        rock.fractureToughness = 1e6;
        model_.materials["rock"] = rock;
        if (case_.leastStress > 0.0) {
            // MPa as entered: (magnitude, dip direction, dip angle).
            const double s3 = case_.leastStress * 1e-6;
            model_.sigma1 = DVect3(1.25 * s3, 0.0, 0.0);
            model_.sigma2 = DVect3(1.25 * s3, 90.0, 0.0);
            model_.sigma3 = DVect3(s3, 0.0, 90.0);
        }
        centre_ = DVect3(-0.5 * model_.length, 0.0, -0.5 * model_.height);
        if (case_.jointNotch) addJointNotch();
        std::vector<ResolutionSpecification> resolutions;
        QuietDebug quiet;
        if (case_.threads > 0) scope_.facade.setNoThreads(case_.threads);
        if (const char* failure = scope_.facade.init(&model_, false, dir_.path(), resolutions, false)) return failure;
        radius_ = case_.spacingsPerRadius * global().geometry().resolution;
        if (case_.jointNotch)
            findNotch();
        else
            cut();
        return nullptr;
    }

    morvellattice::Global& global() { return *morvellattice::Global::instance(); }
    morvellattice::Lattice& lattice() { return *global().L(); }
    double radius() const { return radius_; }
    double pressure() const { return pressure_; }
    const std::vector<morvellattice::SpringML*>& crack() const { return crack_; }
    const std::vector<double>& crossings() const { return crossing_; }

    // Every broken spring carries p as its matrix pressure (the cut ones and
    // those broken since); a joint notch's fluid joints are held at p.
    void pressurise(double p) {
        pressure_ = p;
        if (case_.jointNotch) {
            for (morvellattice::SpringML* s : crack_)
                holdJoint(*s->getFluidElement(), p);
            // Springs broken since: their fluid joints (or their faces) at p.
            for (morvellattice::SpringML* s : lattice().failures().brokenSprings) {
                if (morvellattice::FJoint* j = s->getFluidElement()) holdJoint(*j, p);
                s->matrixPressureRef() = p;
            }
            return;
        }
        for (morvellattice::SpringML* s : crack_)
            s->matrixPressureRef() = p;
        for (morvellattice::SpringML* s : lattice().failures().brokenSprings)
            s->matrixPressureRef() = p;
    }

    // Cycles in runs of stepsPerRun steps until, over a run, the mean
    // opening of the cut springs changes by less than tolerance of itself
    // and no spring breaks; at most maxRuns runs. The pressure is handed on
    // to new breaks after every run. Returns the runs taken (maxRuns + 1
    // when it did not settle).
    int relax(double tolerance = 1e-3, int stepsPerRun = 100, int maxRuns = 60) {
        QuietDebug quiet;
        SimulationOptions options;
        options.mechanical = true;
        options.duration = stepsPerRun * global().clock().timeStep;
        double last = meanOpening();
        for (int run = 1; run <= maxRuns; ++run) {
            const size_t broken = newBreaks();
            scope_.facade.cycle(1.0, false, options);
            pressurise(pressure_);
            const double now = meanOpening();
            if (std::fabs(now - last) <= tolerance * std::fabs(now) && newBreaks() == broken) return run;
            last = now;
        }
        return maxRuns + 1;
    }

    // Breakdown under the least stress sigma3 (Pa; the joints' fluid at
    // sigma3 + p_n): p_n raised in steps of 3 % from start, each step
    // relaxed, until the crack has grown by half its notch or cut springs
    // (broken springs beyond those broken at sigma3 alone).
    struct Breakdown {
        double netPressure = 0.0;  // p_n at breakdown (0: none below 100 x limit)
        double firstBreak = 0.0;   // p_n of the first break
        size_t brokenAtStress = 0; // springs broken at p = sigma3
    };
    Breakdown breakdown(double start, double sigma3, double limit) {
        Breakdown b;
        pressurise(sigma3);
        relax(1e-3, 100, 40);
        b.brokenAtStress = newBreaks();
        for (double pn = start; pn < 100.0 * limit; pn *= 1.03) {
            pressurise(sigma3 + pn);
            relax(1e-3, 100, 80);
            if (b.firstBreak == 0.0 && newBreaks() > b.brokenAtStress) b.firstBreak = pn;
            if (2 * (newBreaks() - b.brokenAtStress) >= crack_.size()) {
                b.netPressure = pn;
                break;
            }
        }
        return b;
    }

    // One step of the time loop.
    void step() {
        QuietDebug quiet;
        SimulationOptions options;
        options.mechanical = true;
        options.duration = global().clock().timeStep;
        scope_.facade.cycle(1.0, false, options);
    }

    // Sneddon's opening at r.
    double sneddon(double r) const {
        const double nu = poissonsRatio;
        const double w0 = 8.0 * (1.0 - nu * nu) * pressure_ * radius_ / (pi * youngsModulus);
        return w0 * std::sqrt(std::max(0.0, 1.0 - r * r / (radius_ * radius_)));
    }

    // The opening of the cut springs against Sneddon's (pressure not 0).
    Opening opening() {
        // Least squares dz = c w + b h over the crack springs.
        double ww = 0.0, wh = 0.0, hh = 0.0, wz = 0.0, hz = 0.0;
        std::vector<double> dz(crack_.size()), h(crack_.size()), w(crack_.size());
        for (size_t i = 0; i < crack_.size(); ++i) {
            jump(*crack_[i], dz[i], h[i]);
            w[i] = sneddon(crossing_[i]);
            ww += w[i] * w[i];
            wh += w[i] * h[i];
            hh += h[i] * h[i];
            wz += w[i] * dz[i];
            hz += h[i] * dz[i];
        }
        Opening o;
        const double det = ww * hh - wh * wh;
        const double c = (wz * hh - hz * wh) / det, b = (ww * hz - wh * wz) / det;
        const double w0 = sneddon(0.0);
        o.magnitude = c;
        o.strain = b;
        double ring[5] = {}, count[5] = {}, centre = 0.0, centreCount = 0.0, squares = 0.0;
        for (size_t i = 0; i < crack_.size(); ++i) {
            const double x = crossing_[i] / radius_;
            const int k = std::min(4, int(x * 5.0));
            ring[k] += (dz[i] - b * h[i]) / w[i];
            count[k] += 1.0;
            if (x < 0.3) {
                centre += dz[i] / w0;
                centreCount += 1.0;
            }
            const double e = (dz[i] - b * h[i] - c * w[i]) / (c * w0);
            squares += e * e;
        }
        for (int k = 0; k < 5; ++k)
            o.rings[k] = count[k] > 0.0 ? ring[k] / count[k] : 0.0;
        o.centre = centreCount > 0.0 ? centre / centreCount : 0.0;
        o.rms = std::sqrt(squares / double(crack_.size()));
        return o;
    }

    // Sum over the cut springs of their forces along the plane's normal,
    // over p pi R^2.
    double faceForceRatio() {
        double sum = 0.0;
        for (const morvellattice::SpringML* s : crack_)
            sum += std::fabs(s->normalForceRef().z());
        return sum / (pressure_ * pi * radius_ * radius_);
    }

    // The volume the faces enclose, sum a Ap over the cut springs (a a
    // spring's opening, Ap = |F| / p its pressure area: the pressure's work
    // on the faces is p dV), over Sneddon's V = 16 (1 - nu^2) p R^3 / (3 E).
    double volumeRatio() {
        double volume = 0.0;
        for (const morvellattice::SpringML* s : crack_)
            volume += std::max(s->apertureValue(), 0.0) * s->normalForceRef().mag() / pressure_;
        const double nu = poissonsRatio;
        return volume / (16.0 * (1.0 - nu * nu) * pressure_ * radius_ * radius_ * radius_ / (3.0 * youngsModulus));
    }

    // The fluid the notch's joints gained since the build (their volumes
    // less the volumes they started with), over Sneddon's volume.
    double storedVolumeRatio() {
        double volume = 0.0;
        for (size_t i = 0; i < crack_.size(); ++i)
            volume += crack_[i]->getFluidElement()->volume_ - startVolume_[i];
        const double nu = poissonsRatio;
        return volume / (16.0 * (1.0 - nu * nu) * pressure_ * radius_ * radius_ * radius_ / (3.0 * youngsModulus));
    }

    // A disk of radius R about centre in the plane of unit normal m: the
    // springs that cross the plane at less than R from the centre, and
    // where. They are broken, unloaded and closed.
    struct Disk {
        std::vector<morvellattice::SpringML*> springs;
        std::vector<double> crossing; // m, from the centre
    };
    Disk cutDisk(const DVect3& centre, const DVect3& m, double R) {
        Disk disk;
        morvellattice::Lattice& l = lattice();
        for (morvellattice::SpringML* s : l.springs()) {
            const DVect3 p1 = l.nodeAt(s->end1()).pos() - centre, p2 = l.nodeAt(s->end2()).pos() - centre;
            const double h1 = p1.dot(m), h2 = p2.dot(m);
            if (h1 * h2 >= 0.0) continue;
            const DVect3 x = p2 + (p1 - p2) * (h2 / (h2 - h1));
            const double r = x.mag();
            if (r >= R) continue;
            s->setBrokenState(1);
            s->setAperture(0.0);
            s->normalForceRef() = DVect3();
            s->matrixPressureRef() = 0.0;
            disk.springs.push_back(s);
            disk.crossing.push_back(r);
        }
        return disk;
    }

    // Springs broken by the run (not counting the cut).
    size_t newBreaks() { return lattice().failures().brokenSprings.size(); }

private:
    static void holdJoint(morvellattice::FJoint& j, double p) {
        j.pressure_ = p;
        j.saturation_ = 1.0;
        j.pressureFree_ = false;
    }

    // One horizontal disk of radius R at the centre: a joint set of no
    // strength and no joint stiffness, the fluid network on (water, no
    // wells) so that its springs carry fluid joints.
    void addJointNotch() {
        using namespace morvellattice;
        auto* disk = new JointSetStat;
        disk->description = "notch";
        disk->number = 1;
        disk->jointShape = 0;
        disk->dipAngle = Distribution(0.0, 0.0, Distribution::gaussName);
        disk->dipDirection = Distribution(0.0, 0.0, Distribution::gaussName);
        disk->spacing = Distribution(1.0, 0.0, Distribution::gaussName);
        // The cut reaches half a spacing past the disk's radius (a quarter
        // spacing per end's size factor): the springs crossing inside R.
        disk->radius = Distribution(radius_ - 0.5 * spacing_, 0.0, Distribution::gaussName);
        disk->areaRatio = Distribution(0.0, 0.0, Distribution::gaussName); // one disk, at the reference point
        disk->referencePoint = centre_;
        disk->aperture = Distribution(1e-6, 0.0, Distribution::gaussName);
        model_.jointSets.push_back(disk);
        FluidProperty water;
        water.density = 1000.0;
        water.viscosity = 1e-3;
        water.bulkModulus = 2.2e9;
        model_.fluids["Water"] = water;
        model_.fluid.fluidType = "Water";
        model_.fluidFlowOption = true;
        model_.allowApertureChange = true;
    }

    // The notch: the springs with a joint, where they cross the plane, and
    // the volumes their fluid joints start with.
    void findNotch() {
        morvellattice::Lattice& l = lattice();
        const DVect3 m(0.0, 0.0, 1.0);
        for (morvellattice::SpringML* s : l.springs()) {
            if (!s->getJointProp() || !s->getFluidElement()) continue;
            const DVect3 p1 = l.nodeAt(s->end1()).pos() - centre_, p2 = l.nodeAt(s->end2()).pos() - centre_;
            const double h1 = p1.dot(m), h2 = p2.dot(m);
            const DVect3 x = p2 + (p1 - p2) * (h2 / (h2 - h1));
            crack_.push_back(s);
            crossing_.push_back(x.mag());
            startVolume_.push_back(s->getFluidElement()->volume_);
        }
    }

    // The springs crossing the plane inside R: broken, unloaded, closed.
    void cut() {
        Disk d = cutDisk(centre_, DVect3(0.0, 0.0, 1.0), radius_);
        crack_ = std::move(d.springs);
        crossing_ = std::move(d.crossing);
    }

    // Opening dz of the crack spring s (upper end minus lower end) and the
    // height span h of its ends.
    void jump(const morvellattice::SpringML& s, double& dz, double& h) {
        const morvellattice::Node& a = lattice().nodeAt(s.end1());
        const morvellattice::Node& b = lattice().nodeAt(s.end2());
        const bool aAbove = a.pos().z() > b.pos().z();
        const morvellattice::Node& upper = aAbove ? a : b;
        const morvellattice::Node& lower = aAbove ? b : a;
        dz = upper.disp().z() - lower.disp().z();
        h = upper.pos().z() - lower.pos().z();
    }

    double meanOpening() {
        double sum = 0.0;
        for (const morvellattice::SpringML* s : crack_) {
            double dz = 0.0, h = 0.0;
            jump(*s, dz, h);
            sum += dz;
        }
        return crack_.empty() ? 0.0 : sum / double(crack_.size());
    }

    PennyCase case_;
    facadetest::FacadeScope scope_;
    QTemporaryDir dir_;
    morvellattice::ModelData model_;
    double radius_ = 0.0;
    double spacing_ = 0.0; // m, the brick's at the model resolution
    double pressure_ = 0.0;
    DVect3 centre_;
    std::vector<morvellattice::SpringML*> crack_;
    std::vector<double> crossing_;    // m, from the centre
    std::vector<double> startVolume_; // m3, a joint notch's fluid joints after the build
};

} // namespace pennytest
