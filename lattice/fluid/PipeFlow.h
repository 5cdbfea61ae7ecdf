#pragma once
// The pipe flow law: hydraulic conductance C (m3/(s Pa)) of a channel
// between two fluid joints, and the flow q = C dH it carries under the head
// difference dH = H2 - H1 (Pa), H = p + rho g z. Positive q flows into the
// first joint. All values SI.
//
// Parallel plates of aperture w shared between the N = n1 + n2 pipes of the
// two joints: S = G 8 w^3 / (12 N), C = 12 phi S, with phi the fluid's flow
// coefficient (1 / (12 mu) for a Newtonian fluid) and G the flow calibration
// factor. The pipe length does not enter C: the joints' pipe counts carry
// the lattice geometry. Corrections then divide C: slurry viscosity of the
// proppant load, the power-law shear dependence, perforation friction and an
// inertial term, each lagging by the flow of the previous pass.
//
// Everything here is a pure function of its arguments and safe to call from
// any thread.

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class PipeFlow {
public:
    // The values of one fluid that the law reads (SI).
    struct Fluid {
        double density = 0.0;          // kg/m3
        double viscosity = 0.001;      // Pa s
        double flowCoefficient = 0.0;  // 1/(12 mu) for a Newtonian fluid
        double consistencyIndex = 0.0; // power-law K, Pa s^n
        double behaviorIndex = 1.0;    // power-law n
        double lowerViscosity = 0.0;   // Pa s; no bound when not positive
        double upperViscosity = 0.0;   // Pa s; no bound when not positive
        double inertialFactor = 0.0;
    };

    // Permeability (m2) of a proppant pack of areal mass or concentration
    // and stress; supplied by the proppant settings.
    using ProppantPermeability = double (*)(const void* context, double concentrationOrMass, double stress);

    // Settings shared by every pipe of one pass.
    struct Settings {
        double calibration = 1.0; // G
        double gravity = 9.81;    // m/s2, as stored (0 drops the elevation term)
        bool initialisation = false;
        // Aperture cap: 1 fixed cap, 2 cluster average x factor, else none.
        int32_t capMode = 0;
        double clusterCapFactor = 0.0;
        double fixedCap = 0.0; // m
        // Proppant.
        int32_t slurryEffect = 0;                    // 0 off, 1 shear-dependent, 2 power of the packing ratio
        double maxConcentration = 0.0;               // volume fraction of a full pack
        double packingFraction = 1.0;                // slurry concentration stays below this x maxConcentration
        bool packedPipeOption = false;               // full packs conduct through the pack only
        int32_t permeabilityMethod = 0;              // 0: permeability x aperture, else conductivity of the areal mass
        double particleDensity = 1500.0;             // kg/m3
        ProppantPermeability permeability = nullptr; // null: no proppant settings
        const void* permeabilityContext = nullptr;
    };

    // The pipe and the values of its two joints that the law reads.
    struct Channel {
        double aperture = 0.0;           // w_pipe, m
        double effectiveAperture = 0.0;  // w after the cap, m
        double length = 0.0;             // m
        double flowRate = 0.0;           // q of the last pass, m3/s
        int32_t pipeCountSum = 0;        // N
        double meanConcentration = 0.0;  // proppant volume fraction, mean of both joints
        double meanProppantStress = 0.0; // Pa
        bool pluggedWithFines = false;   // either joint
        double headDifference = 0.0;     // dH, Pa
        // Perforation friction of a crossed cluster: k rho_mix npipes^2 (0: none).
        double perforationTerm = 0.0;
        double inertialDensity = 0.0; // density of the current fluid for the inertial term
    };

    // Result of the law for one pipe.
    struct Result {
        double conductance = 0.0;        // C
        double apertureTerm = 0.0;       // S
        double flowCoefficient = 0.0;    // phi after the power-law factor
        double inertialCorrection = 0.0; // T (the pipe's flowCorrection)
        bool throughPack = false;        // a full pack or fines: none of the open-channel terms applied
    };

    // w capped: mode 2 at factor x cluster average when a cluster average
    // is given (non-null) and factor > 0; mode 1 at the fixed cap when it is
    // positive; unchanged otherwise.
    static double effectiveAperture(double aperture, int32_t capMode, double clusterCapFactor,
                                    const double* clusterAverageAperture, double fixedCap);

    // S = G 8 w^3 / (12 N); 0 for N <= 0.
    static double apertureTerm(double calibration, double w, int32_t pipeCountSum);

    // Apparent viscosity of a power-law fluid from the last-but-one flow:
    // mu = K (w^2 L / (6 |q|))^(1 - n) when n != 1 and q != 0, else mu0;
    // then held within the positive bounds.
    static double apparentViscosity(const Fluid& fluid, double consistencyIndex, double w, double length,
                                    double previousFlowRate);

    // Two-fluid mix at fraction f of the high-viscosity fluid:
    // mu = (1 - f) mu_a + f mu_b, phi = 1 / (12 mu), n likewise mixed.
    static void mixFluids(double muBase, double muHigh, double nBase, double nHigh, double f, double& mu, double& phi,
                          double& n);

    // Slurry factor (>= 1 divides C; capped at 100); 1 when the effect is
    // off, maxConcentration <= 0, length <= 0, pipe aperture <= 0 or the
    // concentration <= 0.
    //   c = min(c, packing x cmax), a = c / cmax;
    //   effect 2: 1 / (1 - a)^(2.5 n);
    //   effect 1: (1 + 1.25 c / (1 - a) (e^(1.25 n) - 1) 0.75 z)^2 with
    //             z = exp(-0.001 (1 - n) h), h = 3 |q| / (L w_pipe^2) (z = 1 for h = 0).
    static double slurryFactor(int32_t effect, double concentration, double maxConcentration, double packingFraction,
                               double n, double flowRate, double length, double pipeAperture);

    // The full law for one pipe with fluid values mu, phi and n (already
    // mixed for two fluids). singleNonNewtonian: one fluid with n != 1.
    static Result conductance(const Channel& channel, const Settings& settings, double mu, double phi, double n,
                              bool singleNonNewtonian, const Fluid& current);

    // Head H = p + rho g z (Pa).
    static double head(double pressure, double density, double gravity, double z) {
        return pressure + density * gravity * z;
    }
    // dH = H2 - H1, set to 0 when it would draw from a dry joint (dH > 0
    // with s2 = 0, dH < 0 with s1 = 0).
    static double headDifference(double head1, double head2, double saturation1, double saturation2) {
        const double d = head2 - head1;
        if ((d > 0.0 && saturation2 == 0.0) || (d < 0.0 && saturation1 == 0.0)) return 0.0;
        return d;
    }
    // Upstream saturation weight (3 - 2 s) s^2: 0 dry, 1 saturated.
    static double saturationWeight(double s) { return (3.0 - 2.0 * s) * s * s; }

    // Hindered-settling factor at concentration c from rows (factor,
    // concentration, unused): the first factor below the first row, the
    // last above the last row, linear in between; 1 with fewer than two rows.
    static double settlingFactor(const std::vector<DVect3>& table, double c);
};

} // namespace morvellattice
