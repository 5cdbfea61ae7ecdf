#include "model/Distribution.h"

#include "gorsk/Random.h"

#include <cmath>

namespace morvellattice {

namespace {
constexpr double sqrt3 = 1.7320508075688772;
constexpr int maxRedraws = 1000;
} // namespace

void Distribution::reset() {
    val_ = 0.0;
    stdDev_ = 0.0;
    distribution_.clear();
}

double Distribution::draw(double m, double s) const {
    if (s <= 0.0) return m;
    if (distribution_.compare(QLatin1String(uniformName), Qt::CaseInsensitive) == 0)
        return m + (Random::Uniform() - 0.5) * 2.0 * s * sqrt3;
    if (distribution_.compare(QLatin1String(gaussName), Qt::CaseInsensitive) == 0) return m + Random::Gauss() * s;
    if (distribution_.compare(QLatin1String(logNormalName), Qt::CaseInsensitive) == 0) {
        if (m <= 0.0) return m;
        // Parameters of the underlying normal for mean m and deviation s:
        // sigma^2 = ln(1 + s^2/m^2), mu = ln m - sigma^2 / 2.
        const double r = s / m;
        const double var = std::log1p(r * r);
        return Random::LogNormal(std::log(m) - 0.5 * var, std::sqrt(var));
    }
    return m;
}

double Distribution::ranValue() const { return draw(val_); }

double Distribution::ranValue(double (*function)(const double&)) const {
    return draw(function ? function(val_) : val_);
}

double Distribution::ranValueScaled(double factor) const { return draw(val_ * factor, stdDev_ * factor); }

double Distribution::ranValueMin(const double& factor) const {
    if (stdDev_ <= 0.0) return val_;
    // Rejection sampling from the distribution truncated at factor x mean. A
    // floor the distribution can hardly reach (a mean not above zero, a
    // floor beyond the uniform range) ends in the floor after a bounded
    // number of draws instead of looping.
    const double floor = factor * val_;
    double x = draw(val_);
    if (val_ <= 0.0) return x;
    for (int attempt = 1; x < floor && attempt < maxRedraws; ++attempt)
        x = draw(val_);
    return x < floor ? floor : x;
}

double Distribution::ranValue(double m, RandomStream& stream) const {
    const double s = stdDev_;
    if (s <= 0.0) return m;
    if (distribution_.compare(QLatin1String(uniformName), Qt::CaseInsensitive) == 0)
        return m + (stream.uniform() - 0.5) * 2.0 * s * sqrt3;
    if (distribution_.compare(QLatin1String(gaussName), Qt::CaseInsensitive) == 0) return m + stream.gauss() * s;
    if (distribution_.compare(QLatin1String(logNormalName), Qt::CaseInsensitive) == 0) {
        if (m <= 0.0) return m;
        const double r = s / m;
        const double var = std::log1p(r * r);
        return stream.logNormal(std::log(m) - 0.5 * var, std::sqrt(var));
    }
    return m;
}

int Distribution::Seed() { return Random::GetInfo(); }

void Distribution::setSeed(int seed) { Random::Seed(seed); }

} // namespace morvellattice
