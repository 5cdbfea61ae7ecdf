// lattice_validation: the full cases of the penny-crack validation, with
// their figures on standard output (scripts/validate.sh runs it).
//
//   lattice_validation [elastic|sneddon|notch|voronoi|box|toughness|radial|all]
//   lattice_validation fullflow [edge t1 t2 ...]
//   lattice_validation fullflow-implicit [factor edge t1 t2 ...]
//   lattice_validation viscous [mu1,mu2 [edge T q notch sigma3 [t1 t2 ...]]]
//   lattice_validation bigbox
//   lattice_validation keff [T1,T2,... [s1,s2,... [res1,res2,...]]]
//   lattice_validation keff-radial [s1,s2,... [T [res [edge]]]]
//
// elastic:   the lattice's Young's modulus and Poisson's ratio from a
//            uniaxial strain of 1e-5 (the fixity bands of a 2 m cube moved
//            with the strain, the rest relaxed; the stress is the mean of
//            F x L over the springs of the inner 60 %), for rocks of
//            E = 30 GPa and nu = 0.1, 0.25 and 0.35.
// sneddon:   Sneddon's crack at 4, 8 and 16 spacings per radius in a cube
//            of 6 R: opening magnitude, profile ring by ring, face force.
// notch:     the same crack as a disk joint whose fluid joints are held
//            at 10 MPa, 4, 8 and 16 spacings per radius: opening, face
//            force, the fluid the joints store.
// voronoi:   the same crack in a lattice of Voronoi springs, 4 and 8
//            spacings per radius.
// box:       8 spacings per radius in cubes of 4, 6 and 8 R: what the
//            clamped faces take off the opening.
// toughness: a cut penny in breakable rock (T = 5 MPa) under a pressure
//            raised in steps of 3 %, each step relaxed, until the crack has
//            grown by half its cut area (broken springs beyond the cut at
//            least half the cut springs): the breakdown pressure p_b and
//            K_Ic,eff = 2 p_b sqrt(R / pi), for one radius R = 0.744 m at
//            two resolutions (4 and 8 spacings per radius) and at twice the
//            strength. The opening c of the same crack against Sneddon's,
//            at a tenth of the starting pressure, is what the clamped faces
//            leave of K_I: c K_Ic,eff is the crack tip's own.
// radial:    a radial hydraulic fracture driven from a notch at the centre
//            of a cube (RadialFractureModel.h) against the
//            toughness-dominated R(t) over a decade of time, at two
//            strengths, and in full flow (implicit, fullFlowFactor) with a
//            fluid of low viscosity.
// fullflow:  the full-flow rows alone, in a cube of the edge given (m, 6
//            unless given) at the times given (s; 0.5, 1 and 2 unless
//            given), with the network's fluid balance; fullflow-implicit
//            the same with the implicit solve (fluid time-step factor 10^4
//            unless given: the step stays at its cap, where 100 lets it
//            follow the explicit limit down once the notch pressurises).
//            VALIDATION_THREADS sets the worker pool of these rows and of
//            the four sections below (the facade's default otherwise).
// viscous:   the viscosity-dominated radial fracture (full flow, implicit)
//            at two viscosities, against R = 0.6944 (E' q^3 t^4 / mu')^(1/9)
//            (8 m cube, T = 1 MPa, 2e-2 m3/s, a 0.4 m notch, a vertical
//            least stress of 10 MPa, 0.02 to 0.2 s, 0.1 and 1 Pa s unless
//            given).
// bigbox:    the simplified radial case of radial in cubes of 8 and 16 m:
//            the toughness vertex's pressure against the block's size.
// keff:      the effective toughness under in-situ stress, from a
//            joint-set penny notch loaded to breakdown (MPa, MPa, cm).
// keff-radial: the simplified radial case under a vertical least stress
//            (MPa; 0, 7 and 35 unless given) against the toughness vertex
//            of the fitted K_eff.

#include "PennyCrackModel.h"
#include "RadialFractureModel.h"

#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

using namespace pennytest;

namespace {

void elasticRow(double nu) {
    using namespace morvellattice;
    facadetest::FacadeScope scope;
    QTemporaryDir dir;
    ModelData model;
    model.modelType = 1;
    const double edge = 2.0;
    model.length = model.width = model.height = edge;
    model.modelResolution = 10.0;
    model.useVoronoi = false;
    model.gravity = 0.0;
    model.material = "rock";
    MaterialProperty rock;
    rock.name = "rock";
    rock.density = 2500.0;
    rock.youngsModulus = 3e10;
    rock.poissonsRatio = nu;
    rock.tensileStrength = 1e12;
    rock.ucs = 1e7;
    model.materials["rock"] = rock;
    std::vector<ResolutionSpecification> resolutions;
    if (const char* failure = scope.facade.init(&model, false, dir.path(), resolutions, false)) {
        std::printf("build failed: %s\n", failure);
        return;
    }
    Global& g = *Global::instance();
    Lattice& l = *g.L();
    const double dt = g.clock().timeStep, strain = 1e-5;
    const DVect3 c(-0.5 * edge, 0.0, -0.5 * edge);
    // One step at the strain rate moves every node with the strain; then
    // the free nodes relax while the bands stay.
    for (int64_t i = 0; i < l.nodeCount(); ++i)
        l.nodeAt(i).vel() = DVect3(0.0, 0.0, strain / dt * (l.nodeAt(i).pos().z() - c.z()));
    {
        QuietDebug quiet;
        SimulationOptions options;
        options.mechanical = true;
        options.duration = dt;
        scope.facade.cycle(1.0, false, options);
        for (int64_t i = 0; i < l.nodeCount(); ++i)
            l.nodeAt(i).vel() = DVect3();
        options.duration = 2000 * dt;
        scope.facade.cycle(1.0, false, options);
    }
    double s[3] = {0.0, 0.0, 0.0};
    const double h = 0.3 * edge;
    for (const SpringML* sp : l.springs()) {
        const DVect3 p1 = l.nodeAt(sp->end1()).pos(), p2 = l.nodeAt(sp->end2()).pos();
        const DVect3 m = (p1 + p2) * 0.5 - c;
        if (std::fabs(m.x()) > h || std::fabs(m.y()) > h || std::fabs(m.z()) > h) continue;
        const DVect3 F = sp->normalForceRef(), L = p1 - p2;
        for (int a = 0; a < 3; ++a)
            s[a] += F[a] * L[a];
    }
    const double V = 8.0 * h * h * h;
    const double M = s[2] / (V * strain), lambda = 0.5 * (s[0] + s[1]) / (V * strain);
    const double mu = 0.5 * (M - lambda);
    const double E = mu * (3.0 * lambda + 2.0 * mu) / (lambda + mu), nuL = lambda / (2.0 * (lambda + mu));
    const double plane = 3e10 / (1.0 - nu * nu), planeL = E / (1.0 - nuL * nuL);
    std::printf("| %.2f | %.2f GPa | %.2f GPa | %.3f | %.3f | %.2f GPa | %.3f |\n", nu,
                g.material(0).bulkModulus() * 1e-9, E * 1e-9, E / 3e10, nuL, planeL * 1e-9, planeL / plane);
    std::fflush(stdout);
}

void elastic() {
    std::printf("\nThe lattice's elastic constants (rock E = 30 GPa), uniaxial strain\n");
    std::printf("| rock nu | rock K | lattice E | lattice E / E | lattice nu | lattice E' | lattice E' / rock E' |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (double nu : {0.1, 0.25, 0.35})
        elasticRow(nu);
}

void sneddonRow(const PennyCase& c) {
    QElapsedTimer clock;
    clock.start();
    PennyCrackModel m(c);
    if (const char* failure = m.build()) {
        std::printf("build failed: %s\n", failure);
        return;
    }
    m.pressurise(1e6);
    const int runs = m.relax(2e-4);
    const Opening o = m.opening();
    std::printf(
        "| %4.0f | %3.0f R | %9lld | %5zu | %5d | %.3f | %.3f | %.3f | %.3f | %.3f %.3f %.3f %.3f %.3f | %.3f | "
        "%.3f | %5.0f s |\n",
        c.spacingsPerRadius, c.boxRadii, (long long)m.lattice().nodeCount(), m.crack().size(), runs * 100,
        m.faceForceRatio(), m.volumeRatio(), o.magnitude, o.centre, o.rings[0], o.rings[1], o.rings[2], o.rings[3],
        o.rings[4], o.rms, o.strain * PennyCrackModel::youngsModulus / 1e6, clock.elapsed() * 1e-3);
    std::fflush(stdout);
}

void sneddonHeader() {
    std::printf(
        "| R/d | box | nodes | crack springs | steps | face force / p pi R^2 | volume / Sneddon's | opening c | "
        "centre dz / w(0) | rings 0-0.2-0.4-0.6-0.8-1 R | rms | strain b E / p | wall |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
}

void sneddon() {
    std::printf("\nSneddon's penny crack, p = 1 MPa, E = 30 GPa, nu = 0.25, cube of 6 R with clamped faces\n");
    sneddonHeader();
    for (double n : {4.0, 8.0, 16.0})
        sneddonRow({n, 6.0});
}

// The same penny as a disk joint of no strength whose fluid joints are held
// at p = 10 MPa: the opening, the face force, the fluid the joints gained and
// a x pressure area against Sneddon's.
void notchRow(double spacingsPerRadius) {
    QElapsedTimer clock;
    clock.start();
    PennyCase c{spacingsPerRadius, 6.0};
    c.jointNotch = true;
    PennyCrackModel m(c);
    if (const char* failure = m.build()) {
        std::printf("build failed: %s\n", failure);
        return;
    }
    m.pressurise(1e7);
    const int runs = m.relax(2e-4);
    const Opening o = m.opening();
    std::printf("| %4.0f | %9lld | %5zu | %5d | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f %.3f %.3f %.3f %.3f | %.3f | "
                "%5.0f s |\n",
                c.spacingsPerRadius, (long long)m.lattice().nodeCount(), m.crack().size(), runs * 100,
                m.faceForceRatio(), m.storedVolumeRatio(), m.volumeRatio(), o.magnitude, o.centre, o.rings[0],
                o.rings[1], o.rings[2], o.rings[3], o.rings[4], o.strain * PennyCrackModel::youngsModulus / 1e7,
                clock.elapsed() * 1e-3);
    std::fflush(stdout);
}

void notch() {
    std::printf("\nSneddon's crack as a pressurised disk joint (fluid joints held at p = 10 MPa), cube of 6 R with "
                "clamped faces\n");
    std::printf("| R/d | nodes | joint springs | steps | face force / p pi R^2 | fluid gained / Sneddon's V | a Ap / "
                "Sneddon's V | opening c | centre dz / w(0) | rings 0-0.2-0.4-0.6-0.8-1 R | strain b E / p | wall |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (double n : {4.0, 8.0, 16.0})
        notchRow(n);
}

void voronoi() {
    std::printf("\nSneddon's penny crack in a lattice of Voronoi springs, cube of 6 R with clamped faces\n");
    sneddonHeader();
    for (double n : {4.0, 8.0})
        sneddonRow({n, 6.0, 1e12, 10.0, true});
}

void box() {
    std::printf("\nThe clamped faces: 8 spacings per radius in cubes of 4, 6 and 8 R\n");
    sneddonHeader();
    for (double b : {4.0, 6.0, 8.0})
        sneddonRow({8.0, b});
}

// Raises the pressure from start in steps of 3 % until the crack has grown
// by half its cut area.
void toughnessRow(const PennyCase& c, double start) {
    QElapsedTimer clock;
    clock.start();
    PennyCrackModel m(c);
    if (const char* failure = m.build()) {
        std::printf("build failed: %s\n", failure);
        return;
    }
    const double d = m.global().geometry().resolution, R = m.radius();
    const size_t cut = m.crack().size();
    // The opening against Sneddon's at a tenth of the start, before any break.
    m.pressurise(0.1 * start);
    m.relax(1e-3, 100, 80);
    const double magnitude = m.newBreaks() == 0 ? m.opening().magnitude : 0.0;
    double firstBreak = 0.0, breakdown = 0.0;
    for (double p = start; p < 100.0 * c.tensileStrength; p *= 1.03) {
        m.pressurise(p);
        m.relax(1e-3, 100, 80);
        if (firstBreak == 0.0 && m.newBreaks() > 0) firstBreak = p;
        if (2 * m.newBreaks() >= cut) {
            breakdown = p;
            break;
        }
    }
    const double K = 2.0 * breakdown * std::sqrt(R / pi), T = c.tensileStrength;
    std::printf(
        "| %3.0f cm | %.4f | %4.0f | %3.0f MPa | %9lld | %5zu | %.2f MPa | %.2f MPa | %.2f MPa m^0.5 | %.2f | %.3f | "
        "%.2f MPa m^0.5 | %5.0f s |\n",
        c.modelResolution, d, c.spacingsPerRadius, T * 1e-6, (long long)m.lattice().nodeCount(), cut, firstBreak * 1e-6,
        breakdown * 1e-6, K * 1e-6, K / (T * std::sqrt(d)), magnitude, magnitude * K * 1e-6, clock.elapsed() * 1e-3);
    std::fflush(stdout);
}

void toughness() {
    std::printf("\nThe lattice's toughness: a cut penny of R = 0.744 m in a cube of 4 R, breakable (E = 30 GPa, nu = "
                "0.25), loaded to breakdown\n");
    std::printf("| resolution | d (m) | R/d | T | nodes | crack springs | first break | p_b | K_Ic,eff = 2 p_b "
                "sqrt(R/pi) | K_Ic,eff / (T sqrt d) | opening c | c K_Ic,eff | wall |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    // Starting below the first break: K = 1.5 T sqrt(d).
    auto start = [](double T, double d, double R) { return 1.5 * T * std::sqrt(d) / (2.0 * std::sqrt(R / pi)); };
    const double d20 = 0.186107, d10 = 0.0930534;
    toughnessRow({4.0, 4.0, 5e6, 20.0}, start(5e6, d20, 4.0 * d20));
    toughnessRow({8.0, 4.0, 5e6, 10.0}, start(5e6, d10, 8.0 * d10));
    toughnessRow({4.0, 4.0, 1e7, 20.0}, start(1e7, d20, 4.0 * d20));
}

// The effective toughness under in-situ stress: a penny notch as datasets
// make it (a joint set of one disk of no strength, R = 0.744 m, cube of
// 4 R), breakable rock of strength T under a vertical least stress sigma3
// (the horizontal ones 1.25 sigma3), its joints' fluid held at sigma3 +
// p_n, the net pressure p_n raised in steps of 3 % from start (each step
// relaxed) until the crack has grown by half the notch's springs:
// K_eff = 2 p_n,b sqrt(R / pi).
void keffRow(double spacingsPerRadius, double resolution, double T, double sigma3) {
    QElapsedTimer clock;
    clock.start();
    PennyCase c{spacingsPerRadius, 4.0, T, resolution};
    c.jointNotch = true;
    c.leastStress = sigma3;
    if (const char* threads = std::getenv("VALIDATION_THREADS")) c.threads = std::atoi(threads);
    PennyCrackModel m(c);
    if (const char* failure = m.build()) {
        std::printf("build failed: %s\n", failure);
        return;
    }
    const double d = m.global().geometry().resolution, R = m.radius();
    const size_t notch = m.crack().size();
    // From below the first break: K = 0.6 x 2 (T + 0.5 sigma3) sqrt(d).
    const double start = 0.6 * 2.0 * (T + 0.5 * sigma3) * std::sqrt(d) / (2.0 * std::sqrt(R / pi));
    const PennyCrackModel::Breakdown b = m.breakdown(start, sigma3, T + sigma3);
    const double breakdown = b.netPressure, firstBreak = b.firstBreak;
    const size_t before = b.brokenAtStress;
    const double K = 2.0 * breakdown * std::sqrt(R / pi);
    std::printf(
        "| %3.0f cm | %.4f | %4.0f | %4.1f MPa | %4.1f MPa | %9lld | %5zu | %zu | %.2f MPa | %.2f MPa | %.2f MPa "
        "m^0.5 | %.2f | %5.0f s |\n",
        resolution, d, spacingsPerRadius, T * 1e-6, sigma3 * 1e-6, (long long)m.lattice().nodeCount(), notch, before,
        firstBreak * 1e-6, breakdown * 1e-6, K * 1e-6, K / (T * std::sqrt(d)), clock.elapsed() * 1e-3);
    std::fflush(stdout);
}

void keffHeader() {
    std::printf(
        "\nThe effective toughness under in-situ stress: a joint-set penny notch of R = 0.744 m in a cube of 4 R, "
        "breakable (E = 30 GPa, nu = 0.25), its fluid at sigma3 + p_n, p_n raised to breakdown\n");
    std::printf(
        "| resolution | d (m) | R/d | T | sigma3 | nodes | notch springs | broken at sigma3 | first break p_n | "
        "p_n,b | K_eff = 2 p_n,b sqrt(R/pi) | K_eff / (T sqrt d) | wall |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
}

// lattice_validation keff [T1,T2 [s1,s2,... [res1,res2]]] (MPa, MPa, cm):
// T of 2.5 and 5 MPa, sigma3 of 0, 5, 10, 20 and 40 MPa, 20 and 10 cm
// (4 and 8 spacings per radius) unless given.
void keff(int argc, char** argv) {
    auto list = [&](int i, std::vector<double> fallback) {
        if (argc <= i) return fallback;
        std::vector<double> values;
        for (const QString& v : QString::fromLocal8Bit(argv[i]).split(QLatin1Char(',')))
            values.push_back(v.toDouble());
        return values;
    };
    const std::vector<double> strengths = list(2, {2.5, 5.0}), stresses = list(3, {0.0, 5.0, 10.0, 20.0, 40.0}),
                              resolutions = list(4, {20.0, 10.0});
    keffHeader();
    for (double res : resolutions)
        for (double T : strengths)
            for (double s : stresses)
                keffRow(res == 20.0 ? 4.0 : 0.744 / (0.0930534 * res / 10.0), res, T * 1e6, s * 1e6);
}

// One run of the radial fracture, a row per time: R against the
// toughness-dominated radius for K, K_I = 2 p sqrt(R / pi) from the
// pressure and radius, the fluid volume the cluster's joints hold and the
// cracks' mechanical volume against the injected volume, and the storage
// area of the joints against their pressure area.
void radialRun(const char* title, const radialtest::RadialCase& c, double K, const std::vector<double>& times) {
    QElapsedTimer clock;
    clock.start();
    radialtest::RadialFractureModel m(c);
    if (const char* failure = m.build()) {
        std::printf("build failed: %s\n", failure);
        return;
    }
    std::printf("\n%s: %lld nodes, d = %.4f m, T = %.1f MPa, least stress %.1f MPa, box %.0f m, q = %.0e m3/s, "
                "mu = %.0e Pa s, K = %.2f MPa m^0.5\n",
                title, (long long)m.lattice().nodeCount(), m.spacing(), c.tensileStrength * 1e-6, c.leastStress * 1e-6,
                c.boxEdge, c.rate, c.viscosity, K * 1e-6);
    const double held0 = m.snapshot().held; // what the notch holds at the start
    // In full flow the cluster's joints need not be full: their volume is
    // what the faces opened, the network's balance what the fluid filled.
    std::printf("| t | p | p closed | R | R closed | R / R closed | K_I | broken | off plane | %s / injected | "
                "mechanical / injected | As / Ap | wall |%s\n",
                c.simplified ? "fluid" : "joint volume",
                c.simplified
                    ? ""
                    : " fluid gained / taken | drawn / taken | leaked off / taken | shortfall / taken | steps | fluid "
                      "passes | fluid step | solve iterations | solve change |");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|%s\n",
                c.simplified ? "" : "---|---|---|---|---|---|---|---|---|");
    for (double t : times) {
        if (const char* failure = m.runTo(t)) {
            std::printf("run failed: %s\n", failure);
            return;
        }
        const radialtest::Snapshot s = m.snapshot();
        const double closed = m.closedFormRadius(s.time, K);
        const double As = s.crackStorageArea + s.notchStorageArea, Ap = s.crackPressureArea + s.notchPressureArea;
        // The toughness vertex's pressure: K_I = 2 (p - sigma3) sqrt(R / pi) = K at R closed.
        const double pClosed = c.leastStress + 0.5 * K * std::sqrt(pi / closed);
        std::printf("| %.2f s | %.2f MPa | %.2f MPa | %.3f m | %.3f m | %.3f | %.2f MPa m^0.5 | %zu | %zu | %.3f | "
                    "%.3f | %.3f | %.0f s |",
                    s.time, s.pressure * 1e-6, pClosed * 1e-6, s.radius, closed, s.radius / closed,
                    2e-6 * (s.pressure - c.leastStress) * std::sqrt(s.radius / pi), s.broken, s.offPlane,
                    s.stored / s.injected, s.mechanical / s.injected, Ap > 0.0 ? As / Ap : 0.0, clock.elapsed() * 1e-3);
        if (!c.simplified && s.taken > 0.0)
            std::printf(" %.6f | %.4f | %.4f | %.4f | %u | %d | %.3g s | %d | %.2g |", (s.held - held0) / s.taken,
                        s.drawn / s.taken, s.leakedOff / s.taken, s.shortfall / s.taken, s.steps, s.fluidSteps,
                        s.fluidStep, s.solveIterations, s.solveChange);
        std::printf("\n");
        std::fflush(stdout);
    }
}

// The implicit solve's fluid time-step factor of the full-flow rows: the
// explicit limit falls with the cube of the opening (about 6.5e-8 s at 1 s),
// so at 100 the step leaves its cap of 1.5e-5 s once the notch pressurises;
// at 10^4 it keeps the cap.
constexpr double fullFlowFactor = 1e4;

// The radial hydraulic fracture from the notch at the centre of a cube of
// 8 m at 20 cm (d = 0.186 m, the toughness section's first row, K_Ic,eff =
// 10.25 MPa m^0.5 for T = 5 MPa), water at 1e-3 m3/s, over a decade of
// time; the same at half the strength (the toughness-dominated radius grows
// by 2^0.4 = 1.32); and the full-flow mode with a fluid of 0.1 mPa s.
radialtest::RadialCase fullFlowCase(double edge) {
    radialtest::RadialCase full;
    full.boxEdge = edge;
    full.simplified = false;
    full.viscosity = 1e-4;
    // The simplified regime's 1e-2 s cap is also the full flow's fluid step
    // cap: the first step would jump past the delivery into the notch. The
    // samples' cap keeps the fluid step below the mechanical one.
    full.simplifiedMaxTimeStep = 1.5e-5;
    if (const char* threads = std::getenv("VALIDATION_THREADS")) full.threads = std::atoi(threads);
    return full;
}

void radial() {
    const double K = 10.25e6; // Pa m^0.5, T = 5 MPa at d = 0.186 m
    const std::vector<double> decade = {1.0, 2.0, 5.0, 10.0};
    radialtest::RadialCase c;
    c.boxEdge = 8.0;
    radialRun("The radial fracture, simplified regime", c, K, decade);
    radialtest::RadialCase weak = c;
    weak.tensileStrength = 2.5e6;
    radialRun("The same at half the strength (R closed for K_Ic,eff / 2)", weak, 0.5 * K, decade);
    // Explicitly the 2 s row takes many hours (lattice_validation fullflow).
    radialtest::RadialCase full = fullFlowCase(6.0);
    full.fluidTimeStepFactor = fullFlowFactor;
    radialRun("The radial fracture, full flow, implicit (factor 10^4)", full, K, {0.5, 1.0, 2.0});
}

// The effective toughness of the fitted law (keff): K_eff = 6.35 d^0.69
// (T + 0.53 sigma3), MPa m^0.5 for d in m and MPa.
double fittedToughness(double d, double T, double sigma3) {
    return 6.35e6 * std::pow(d, 0.69) * (T + 0.53 * sigma3) * 1e-6;
}

// The radial fracture of radial() (simplified regime) under a vertical
// least stress against the toughness vertex for the fitted K_eff:
// lattice_validation keff-radial [s1,s2,... [T [res [edge]]]] (MPa, MPa, cm,
// m; 0, 7 and 35 MPa, 5 MPa, 20 cm and 8 m unless given; at 10 cm the
// rows stop at 5 s).
void keffRadial(int argc, char** argv) {
    std::vector<double> stresses = {0.0, 7.0, 35.0};
    if (argc > 2) {
        stresses.clear();
        for (const QString& s : QString::fromLocal8Bit(argv[2]).split(QLatin1Char(',')))
            stresses.push_back(s.toDouble());
    }
    const double T = argc > 3 ? std::atof(argv[3]) * 1e6 : 5e6;
    const double resolution = argc > 4 ? std::atof(argv[4]) : 20.0;
    const double edge = argc > 5 ? std::atof(argv[5]) : 8.0;
    const std::vector<double> times =
        resolution < 20.0 ? std::vector<double>{1.0, 2.0, 5.0} : std::vector<double>{1.0, 2.0, 5.0, 10.0};
    for (double s : stresses) {
        radialtest::RadialCase c;
        c.boxEdge = edge;
        c.modelResolution = resolution;
        c.tensileStrength = T;
        c.leastStress = s * 1e6;
        if (const char* threads = std::getenv("VALIDATION_THREADS")) c.threads = std::atoi(threads);
        const double d = 0.930534 * resolution * 0.01;
        radialRun("The radial fracture under the least stress, simplified regime, R closed for the fitted K_eff", c,
                  fittedToughness(d, c.tensileStrength, c.leastStress), times);
    }
}

// The toughness vertex's net pressure against the block's size: the
// simplified radial case of radial() in cubes of 8 and 16 m (the clamped
// faces 4 and 8 crack radii from the centre at 10 s).
void bigBox() {
    const double K = 10.25e6;
    const std::vector<double> decade = {1.0, 2.0, 5.0, 10.0};
    for (double edge : {8.0, 16.0}) {
        radialtest::RadialCase c;
        c.boxEdge = edge;
        if (const char* threads = std::getenv("VALIDATION_THREADS")) c.threads = std::atoi(threads);
        radialRun("The radial fracture, simplified regime", c, K, decade);
    }
}

// The full-flow rows alone: lattice_validation fullflow [edge t1 t2 ...],
// or with the implicit solve: lattice_validation fullflow-implicit [factor
// edge t1 t2 ...] (factor 10^4 by default).
void fullFlow(int argc, char** argv, bool implicit) {
    const double K = 10.25e6;
    int next = 2;
    const double factor = implicit && argc > next ? std::atof(argv[next++]) : fullFlowFactor;
    const double edge = argc > next ? std::atof(argv[next++]) : 6.0;
    std::vector<double> times;
    for (int i = next; i < argc; ++i)
        times.push_back(std::atof(argv[i]));
    if (times.empty()) times = {0.5, 1.0, 2.0};
    radialtest::RadialCase c = fullFlowCase(edge > 0.0 ? edge : 6.0);
    if (implicit) c.fluidTimeStepFactor = factor > 1.0 ? factor : fullFlowFactor;
    char title[96];
    std::snprintf(title, sizeof title,
                  implicit ? "The radial fracture, full flow, implicit (factor %g)" : "The radial fracture, full flow",
                  c.fluidTimeStepFactor);
    radialRun(title, c, K, times);
}

// The viscosity-dominated radial fracture (zero toughness, no leak-off):
//   R(t) = 0.6944 (E' q^3 t^4 / mu')^(1/9), mu' = 12 mu,
// its net pressure falling as t^(-1/3); the dimensionless toughness
//   K_m = K' (t^2 / (mu'^5 q^3 E'^13))^(1/18)
// tells how near the vertex a case is (below about 1 the viscous solution
// holds within a few per cent).
double viscousRadius(double t, double q, double mu) {
    const double Ep = radialtest::RadialFractureModel::planeModulus();
    return 0.6944 * std::pow(Ep * q * q * q * t * t * t * t / (12.0 * mu), 1.0 / 9.0);
}
double viscousToughness(double t, double q, double mu, double K) {
    const double Ep = radialtest::RadialFractureModel::planeModulus(), mup = 12.0 * mu;
    const double Kp = 4.0 * std::sqrt(2.0 / pi) * K;
    return Kp * std::pow(t * t / (std::pow(mup, 5.0) * q * q * q * std::pow(Ep, 13.0)), 1.0 / 18.0);
}

struct ViscousCase {
    double edge = 8.0;     // m
    double strength = 1e6; // Pa
    double rate = 2e-2;    // m3/s
    double notch = 0.4;    // m
    double stress = 1e7;   // Pa, the least in-situ stress, across the notch
    std::vector<double> times = {0.02, 0.05, 0.1, 0.2};
};

// One viscosity's run, a row per time: R against the viscous radius, the
// local exponents of R and of the cluster's net pressure between rows
// (4/9 and -1/3 at the vertex) and K_m for the lattice's K_Ic,eff
// (10.25 MPa m^0.5 at 5 MPa, in proportion to T); the radii go to radii.
void viscousRun(const ViscousCase& v, double mu, std::vector<double>& radii) {
    QElapsedTimer clock;
    clock.start();
    radialtest::RadialCase c = fullFlowCase(v.edge);
    c.viscosity = mu;
    c.rate = v.rate;
    c.tensileStrength = v.strength;
    c.notchRadius = v.notch;
    c.clusterRadius = std::min(0.25, 0.6 * v.notch);
    c.leastStress = v.stress;
    c.fluidTimeStepFactor = fullFlowFactor;
    radialtest::RadialFractureModel m(c);
    if (const char* failure = m.build()) {
        std::printf("build failed: %s\n", failure);
        return;
    }
    const double K = 10.25e6 * v.strength / 5e6;
    std::printf("\nThe viscosity-dominated radial fracture, full flow, implicit (factor 10^4): %lld nodes, d = %.4f m, "
                "T = %.1f MPa, box %.0f m, notch %.2f m, least stress %.1f MPa, q = %.0e m3/s, mu = %g Pa s\n",
                (long long)m.lattice().nodeCount(), m.spacing(), c.tensileStrength * 1e-6, c.boxEdge, c.notchRadius,
                c.leastStress * 1e-6, c.rate, c.viscosity);
    std::printf(
        "| t | net p | R | R closed | R / R closed | R exponent | p exponent | K_m | broken | off plane | joint "
        "volume / injected | fluid gained / (taken + drawn) | steps | wall |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    const double held0 = m.snapshot().held;
    double t0 = 0.0, R0 = 0.0, p0 = 0.0;
    for (double t : v.times) {
        if (const char* failure = m.runTo(t)) {
            std::printf("run failed: %s\n", failure);
            return;
        }
        radialtest::Snapshot s = m.snapshot();
        s.pressure -= c.leastStress; // net
        const double closed = viscousRadius(s.time, c.rate, mu);
        char rExp[16] = "-", pExp[16] = "-";
        if (t0 > 0.0 && R0 > 0.0 && p0 > 0.0 && s.pressure > 0.0) {
            std::snprintf(rExp, sizeof rExp, "%.3f", std::log(s.radius / R0) / std::log(s.time / t0));
            std::snprintf(pExp, sizeof pExp, "%.3f", std::log(s.pressure / p0) / std::log(s.time / t0));
        }
        std::printf("| %.2f s | %.2f MPa | %.3f m | %.3f m | %.3f | %s | %s | %.2f | %zu | %zu | %.3f | %.6f | %u | "
                    "%.0f s |\n",
                    s.time, s.pressure * 1e-6, s.radius, closed, s.radius / closed, rExp, pExp,
                    viscousToughness(s.time, c.rate, mu, K), s.broken, s.offPlane, s.stored / s.taken,
                    (s.held - held0) / (s.taken + s.drawn), s.steps, clock.elapsed() * 1e-3);
        std::fflush(stdout);
        radii.push_back(s.radius);
        t0 = s.time;
        R0 = s.radius;
        p0 = s.pressure;
    }
}

// lattice_validation viscous [mu1,mu2 [edge T q notch stress [t1 t2 ...]]]:
// the runs at each viscosity (Pa s; one alone runs it alone), then R(mu1) /
// R(mu2) against (mu2 / mu1)^(1/9).
void viscous(int argc, char** argv) {
    ViscousCase v;
    std::vector<double> mus = {0.1, 1.0};
    int next = 2;
    if (argc > next) {
        mus.clear();
        for (const QString& mu : QString::fromLocal8Bit(argv[next++]).split(QLatin1Char(',')))
            mus.push_back(mu.toDouble());
    }
    if (argc > next + 4) {
        v.edge = std::atof(argv[next]);
        v.strength = std::atof(argv[next + 1]);
        v.rate = std::atof(argv[next + 2]);
        v.notch = std::atof(argv[next + 3]);
        v.stress = std::atof(argv[next + 4]);
        next += 5;
    }
    if (argc > next) {
        v.times.clear();
        for (int i = next; i < argc; ++i)
            v.times.push_back(std::atof(argv[i]));
    }
    std::vector<std::vector<double>> radii(mus.size());
    for (size_t i = 0; i < mus.size(); ++i)
        viscousRun(v, mus[i], radii[i]);
    if (mus.size() < 2 || radii[0].size() != v.times.size() || radii[1].size() != v.times.size()) return;
    std::printf("\nR(mu = %g) / R(mu = %g) against (%g)^(1/9) = %.3f\n", mus[0], mus[1], mus[1] / mus[0],
                std::pow(mus[1] / mus[0], 1.0 / 9.0));
    std::printf("| t | ratio | ratio / closed form's |\n|---|---|---|\n");
    for (size_t k = 0; k < v.times.size(); ++k) {
        const double ratio = radii[1][k] > 0.0 ? radii[0][k] / radii[1][k] : 0.0;
        std::printf("| %.2f s | %.3f | %.3f |\n", v.times[k], ratio, ratio / std::pow(mus[1] / mus[0], 1.0 / 9.0));
    }
}

} // namespace

int run(int argc, char** argv) {
    const char* what = argc > 1 ? argv[1] : "all";
    const bool all = std::strcmp(what, "all") == 0;
    if (std::strcmp(what, "keff-radial") == 0) {
        keffRadial(argc, argv);
        return 0;
    }
    if (std::strcmp(what, "keff") == 0) {
        keff(argc, argv);
        return 0;
    }
    if (std::strcmp(what, "bigbox") == 0) {
        bigBox();
        return 0;
    }
    if (std::strcmp(what, "viscous") == 0) {
        viscous(argc, argv);
        return 0;
    }
    if (std::strcmp(what, "fullflow") == 0 || std::strcmp(what, "fullflow-implicit") == 0) {
        fullFlow(argc, argv, std::strcmp(what, "fullflow-implicit") == 0);
        return 0;
    }
    if (!all && std::strcmp(what, "elastic") != 0 && std::strcmp(what, "sneddon") != 0 &&
        std::strcmp(what, "notch") != 0 && std::strcmp(what, "voronoi") != 0 && std::strcmp(what, "box") != 0 &&
        std::strcmp(what, "toughness") != 0 && std::strcmp(what, "radial") != 0) {
        std::fprintf(stderr, "usage: lattice_validation [elastic|sneddon|notch|voronoi|box|toughness|radial|all]\n"
                             "       lattice_validation fullflow [edge t1 t2 ...]\n"
                             "       lattice_validation fullflow-implicit [factor edge t1 t2 ...]\n"
                             "       lattice_validation viscous [mu1,mu2 [edge T q notch sigma3 [t1 t2 ...]]]\n"
                             "       lattice_validation bigbox\n"
                             "       lattice_validation keff [T1,T2,... [s1,s2,... [res1,res2,...]]]\n"
                             "       lattice_validation keff-radial [s1,s2,... [T [res [edge]]]]\n");
        return 2;
    }
    if (all || std::strcmp(what, "elastic") == 0) elastic();
    if (all || std::strcmp(what, "sneddon") == 0) sneddon();
    if (all || std::strcmp(what, "notch") == 0) notch();
    if (all || std::strcmp(what, "voronoi") == 0) voronoi();
    if (all || std::strcmp(what, "box") == 0) box();
    if (all || std::strcmp(what, "toughness") == 0) toughness();
    if (all || std::strcmp(what, "radial") == 0) radial();
    return 0;
}

// A case the library refuses (a cube too small for its cluster, say) ends
// the program with the library's message.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "lattice_validation: %s\n", e.what());
        return 1;
    }
}
