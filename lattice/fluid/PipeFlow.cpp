/*
 * Turns the values of one channel into its conductance for a flow pass. The conductance method
 * calls apertureTerm and slurryFactor itself, but takes the capped aperture, the fluid values mu,
 * phi and n and the perforation term as ready inputs, so the caller works those out first. A
 * packed or fines-plugged channel leaves early with the pack's conductance. An open one passes
 * through slurry, power law, inertia and friction in that order, each step acting on the C left by
 * the one before.
 */
#include "fluid/PipeFlow.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {
constexpr double maxSlurryFactor = 100.0;
}

double PipeFlow::effectiveAperture(double aperture, int32_t capMode, double clusterCapFactor,
                                   const double* clusterAverageAperture, double fixedCap) {
    if (capMode == 2) {
        // With an average of 0.002 m and a factor of 1.5 the cap is 0.003 m: an aperture of 0.005
        // becomes 0.003, one of 0.001 stays.
        if (clusterAverageAperture && clusterCapFactor > 0.0)
            return std::min(aperture, clusterCapFactor * *clusterAverageAperture);
    } else if (capMode == 1) {
        if (fixedCap > 0.0) return std::min(aperture, fixedCap);
    }
    return aperture;
}

double PipeFlow::apertureTerm(double calibration, double w, int32_t pipeCountSum) {
    if (pipeCountSum <= 0) return 0.0;
    // Cubic in w: doubling the aperture gives eight times the term.
    return calibration * 8.0 * w * w * w / (12.0 * pipeCountSum);
}

double PipeFlow::apparentViscosity(const Fluid& fluid, double consistencyIndex, double w, double length,
                                   double previousFlowRate) {
    double mu = fluid.viscosity;
    const double n = fluid.behaviorIndex;
    // Zero flow would divide by zero, so the plain viscosity stands. Example: K = 0.5, n = 0.5, w
    // = 0.01, L = 6, q = 0.000025 give a ratio of 4 and mu = 0.5 x 4^0.5 = 1.
    if (n != 1.0 && previousFlowRate != 0.0)
        mu = consistencyIndex * std::pow(w * w * length / (6.0 * std::fabs(previousFlowRate)), 1.0 - n);
    if (fluid.lowerViscosity > 0.0) mu = std::max(mu, fluid.lowerViscosity);
    // Applied last, so the upper bound wins if the two cross.
    if (fluid.upperViscosity > 0.0) mu = std::min(mu, fluid.upperViscosity);
    return mu;
}

void PipeFlow::mixFluids(double muBase, double muHigh, double nBase, double nHigh, double f, double& mu, double& phi,
                         double& n) {
    mu = (1.0 - f) * muBase + f * muHigh;
    // Taken from the mixed viscosity, not by averaging coefficients: 0.001 and 0.003 at f = 0.5
    // give mu = 0.002 and phi = 41.7. The mixed mu must not be zero.
    phi = 1.0 / (12.0 * mu);
    n = (1.0 - f) * nBase + f * nHigh;
}

double PipeFlow::slurryFactor(int32_t effect, double concentration, double maxConcentration, double packingFraction,
                              double n, double flowRate, double length, double pipeAperture) {
    // The negated comparisons also send NaN inputs to the neutral factor 1.
    if (effect == 0 || !(maxConcentration > 0.0) || !(length > 0.0) || !(pipeAperture > 0.0) || !(concentration > 0.0))
        return 1.0;
    // A packing fraction below 1 keeps a below 1 and the divisions by 1 - a finite: c = 0.7,
    // maximum 0.6 and packing 0.9 give c = 0.54, a = 0.9.
    const double c = std::min(concentration, packingFraction * maxConcentration);
    const double a = c / maxConcentration;
    double factor = 1.0;
    if (effect == 2) {
        // Power of the packing ratio: 1 / (1 - a)^(2.5 n)
        factor = 1.0 / std::pow(1.0 - a, 2.5 * n);
    } else if (effect == 1) {
        // Shear-thinning load: (1 + 1.25 c/(1 - a) (e^(1.25 n) - 1) 0.75 z)^2
        const double h = 3.0 * std::fabs(flowRate) / (length * pipeAperture * pipeAperture);
        const double z = h > 0.0 ? std::exp(-0.001 * (1.0 - n) * h) : 1.0;
        const double root = 1.0 + 1.25 * c / (1.0 - a) * (std::exp(1.25 * n) - 1.0) * 0.75 * z;
        factor = root * root;
    }
    // At a = 1 the factor can be infinite or NaN. std::min would hand a NaN through, hence the
    // separate test; both end at the cap.
    return std::isnan(factor) ? maxSlurryFactor : std::min(factor, maxSlurryFactor);
}

PipeFlow::Result PipeFlow::conductance(const Channel& ch, const Settings& s, double mu, double phi, double n,
                                       bool singleNonNewtonian, const Fluid& current) {
    Result r;
    r.flowCoefficient = phi;
    const double w = ch.effectiveAperture;
    const int32_t N = ch.pipeCountSum;

    // A full proppant pack (or fines) conducts through the pack:
    // C = k(c, sigma) x G / (N mu), k the pack permeability times w or the
    // conductivity of the areal mass w c rho_p.
    const bool packed = s.maxConcentration > 0.0 && ch.meanConcentration / s.maxConcentration >= 1.0 &&
                        s.packedPipeOption && !s.initialisation;
    if (packed || ch.pluggedWithFines) {
        r.throughPack = true;
        // Without a permeability function, viscosity or pipe count the conductance stays 0, so the
        // channel carries nothing.
        if (s.permeability && mu != 0.0 && N > 0) {
            const double k =
                s.permeabilityMethod != 0
                    ? s.permeability(s.permeabilityContext, w * ch.meanConcentration * s.particleDensity,
                                     ch.meanProppantStress)
                    : w * s.permeability(s.permeabilityContext, ch.meanConcentration, ch.meanProppantStress);
            r.conductance = k * s.calibration / (N * mu);
        }
        return r;
    }

    // Parallel plates: S = G 8 w^3 / (12 N), C = 12 phi S
    r.apertureTerm = apertureTerm(s.calibration, w, N);
    // For a Newtonian fluid 12 phi is 1 / mu, so this is S / mu, the form the viscosity bounds
    // below use.
    double C = 12.0 * phi * r.apertureTerm;

    if (!s.initialisation) {
        // Takes the pipe's own aperture, not the capped one in w.
        const double factor = slurryFactor(s.slurryEffect, ch.meanConcentration, s.maxConcentration, s.packingFraction,
                                           n, ch.flowRate, ch.length, ch.aperture);
        if (factor > 1.0) C /= factor;
    }

    // Power law: C x |w dH / L|^(1/n - 1), held between S / mu_upper and S / mu_lower.
    if (singleNonNewtonian && ch.length > 0.0) {
        const double shear = std::pow(std::fabs(w * ch.headDifference / ch.length), 1.0 / n - 1.0);
        // At zero head difference the power is infinite for n > 1, so C is set to 0 instead; a
        // positive upper viscosity then raises it to S / upperViscosity.
        C = ch.headDifference != 0.0 ? C * shear : 0.0;
        if (current.lowerViscosity > 0.0) C = std::min(C, r.apertureTerm / current.lowerViscosity);
        if (current.upperViscosity > 0.0) C = std::max(C, r.apertureTerm / current.upperViscosity);
        if (ch.headDifference != 0.0) r.flowCoefficient *= shear;
    }

    // Perforation friction t = |q| k rho npipes^2 and inertia T = |w q / L| phi beta rho.
    const double t = std::fabs(ch.flowRate) * ch.perforationTerm;
    if (n == 1.0 && current.inertialFactor != 0.0 && ch.length > 0.0) {
        // Uses the uncapped aperture and the flow of the last pass; the result is also handed back
        // in r.
        r.inertialCorrection = std::fabs(ch.aperture * ch.flowRate / ch.length) * r.flowCoefficient *
                               current.inertialFactor * ch.inertialDensity;
        C /= 1.0 + r.inertialCorrection;
    }
    // Friction takes t q off the head difference: q = C (dH - t q) solves to q = C dH / (1 + t C).
    // With t C = 1 the conductance halves.
    r.conductance = C / (1.0 + t * C);
    return r;
}

// Rows must ascend in concentration, since the scan stops at the first row not below c. Example:
// rows (1, 0) and (0.5, 0.4) at c = 0.1 give 1 - 0.5 x 0.1 / 0.4 = 0.875.
double PipeFlow::settlingFactor(const std::vector<DVect3>& table, double c) {
    if (table.size() < 2) return 1.0;
    if (c <= table.front().y()) return table.front().x();
    if (c >= table.back().y()) return table.back().x();
    for (size_t i = 1; i < table.size(); ++i) {
        const DVect3& hi = table[i];
        if (c <= hi.y()) {
            const DVect3& lo = table[i - 1];
            const double span = hi.y() - lo.y();
            if (span <= 0.0) return hi.x();
            return lo.x() + (hi.x() - lo.x()) * (c - lo.y()) / span;
        }
    }
    // Reached only when NaN makes the comparisons fail; otherwise the loop stops at the last row
    // at the latest.
    return table.back().x();
}

} // namespace morvellattice
