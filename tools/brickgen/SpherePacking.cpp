#include "SpherePacking.h"

#include <algorithm>
#include <numeric>
#include <cmath>
#include <random>
#include <cstdlib>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A relaxed state counts as overlap-free below this energy per sphere
// (overlaps of about 1e-8 of a contact distance).
constexpr double kFreeEnergy = 1e-16;
// A state with overlaps counts as relaxed (jammed) once the rms force is
// below this fraction of the rms pair force that its energy implies, or when
// it still holds its overlaps after kMaxIterations steps.
constexpr double kBalance = 1e-4;
static long kMaxIterations = getenv("BG_CAP") ? atol(getenv("BG_CAP")) : 50000;
// Relative width of the bracket on the jamming fraction at which to stop.
constexpr double kPrecision = 1e-5;

// Uniform double in [0, 1) from the top 53 bits of one draw.
double uniform(std::mt19937_64& rng) { return double(rng() >> 11) * 0x1.0p-53; }

double dot(const SpherePacking::Point& a, const SpherePacking::Point& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

SpherePacking::SpherePacking(int count, double edge, double minShape, double maxShape, uint64_t seed)
    : edge_(edge), shape_(size_t(count)), radius_(size_t(count)), centre_(size_t(count)),
      force_(size_t(count)), velocity_(size_t(count)) {
    std::mt19937_64 rng(seed);
    for (int i = 0; i < count; ++i)
        shape_[size_t(i)] = minShape + (maxShape - minShape) * (i + 0.5) / count;
    // Fisher-Yates with our own index draw, so the order is the same everywhere.
    for (int i = count - 1; i > 0; --i) {
        const int j = std::min(i, int(uniform(rng) * (i + 1)));
        std::swap(shape_[size_t(i)], shape_[size_t(j)]);
    }
    for (Point& c : centre_)
        for (double& v : c) v = (uniform(rng) - 0.5) * edge_;
    applyScale(1.0);
}

void SpherePacking::applyScale(double scale) {
    scale_ = scale;
    for (size_t i = 0; i < shape_.size(); ++i) radius_[i] = scale * shape_[i];
}

void SpherePacking::wrap(Point& p) const {
    for (double& v : p) {
        v -= edge_ * std::floor(v / edge_ + 0.5);
        if (v >= 0.5 * edge_) v -= edge_;
    }
}

double SpherePacking::packingFraction() const {
    double volume = 0.0;
    for (double r : radius_) volume += 4.0 / 3.0 * kPi * r * r * r;
    return volume / (edge_ * edge_ * edge_);
}

template <typename F>
void SpherePacking::forPairs(double range, F&& visit) const {
    const int n = count();
    const int m = std::max(1, int(std::floor(edge_ / range)));
    auto minimumImage = [this](Point d) {
        for (double& v : d) v -= edge_ * std::round(v / edge_);
        return d;
    };
    auto check = [&](int i, int j) {
        const Point d = minimumImage({centre_[size_t(i)][0] - centre_[size_t(j)][0],
                                      centre_[size_t(i)][1] - centre_[size_t(j)][1],
                                      centre_[size_t(i)][2] - centre_[size_t(j)][2]});
        const double d2 = dot(d, d);
        if (d2 < range * range) visit(i, j, d, std::sqrt(d2));
    };
    if (m < 3) {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) check(i, j);
        return;
    }
    // Cell list: with at least three cells a side the 27 cells around a cell
    // are distinct, and i < j visits each pair once.
    std::vector<int> head(size_t(m) * m * m, -1), next(size_t(n), -1);
    auto cellOf = [&](const Point& p, int axis) {
        const double u = p[size_t(axis)] / edge_ + 0.5;
        int c = int(std::floor((u - std::floor(u)) * m));
        return std::min(std::max(c, 0), m - 1);
    };
    std::vector<std::array<int, 3>> cell(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        cell[size_t(i)] = {cellOf(centre_[size_t(i)], 0), cellOf(centre_[size_t(i)], 1), cellOf(centre_[size_t(i)], 2)};
        const size_t k = size_t((cell[size_t(i)][0] * m + cell[size_t(i)][1]) * m + cell[size_t(i)][2]);
        next[size_t(i)] = head[k];
        head[k] = i;
    }
    for (int i = 0; i < n; ++i)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const int cx = (cell[size_t(i)][0] + dx + m) % m;
                    const int cy = (cell[size_t(i)][1] + dy + m) % m;
                    const int cz = (cell[size_t(i)][2] + dz + m) % m;
                    for (int j = head[size_t((cx * m + cy) * m + cz)]; j >= 0; j = next[size_t(j)])
                        if (i < j) check(i, j);
                }
}

void SpherePacking::buildNeighbourList() {
    for (Point& c : centre_) wrap(c);
    listOrigin_ = centre_;
    const double maxRadius = *std::max_element(radius_.begin(), radius_.end());
    skin_ = 0.1 * maxRadius;
    pairs_.clear();
    // Each pair keeps the periodic shift of its minimum image, valid while
    // no centre moves more than half the skin.
    forPairs(2.0 * maxRadius + skin_, [&](int i, int j, const Point& d, double) {
        Pair p{i, j, {0.0, 0.0, 0.0}};
        for (int a = 0; a < 3; ++a)
            p.shift[a] = d[size_t(a)] - (centre_[size_t(i)][size_t(a)] - centre_[size_t(j)][size_t(a)]);
        pairs_.push_back(p);
    });
}

double SpherePacking::energyAndForces() {
    const int n = count();
    const Point* x = centre_.data();
    const double* r = radius_.data();
    Point* f = force_.data();
    for (int i = 0; i < n; ++i) f[i] = {0.0, 0.0, 0.0};
    double energy = 0.0;
    for (const Pair& p : pairs_) {
        const int i = p.i, j = p.j;
        const double dx = x[i][0] - x[j][0] + p.shift[0];
        const double dy = x[i][1] - x[j][1] + p.shift[1];
        const double dz = x[i][2] - x[j][2] + p.shift[2];
        const double s = r[i] + r[j];
        const double d2 = dx * dx + dy * dy + dz * dz;
        if (d2 >= s * s) continue;
        // V = 1/2 (1 - d/s)^2, |F| = (1 - d/s) / s along the line of centres
        const double dist = std::sqrt(d2);
        const double overlap = 1.0 - dist / s;
        energy += 0.5 * overlap * overlap;
        const double push = overlap / (s * dist);
        f[i][0] += push * dx;
        f[i][1] += push * dy;
        f[i][2] += push * dz;
        f[j][0] -= push * dx;
        f[j][1] -= push * dy;
        f[j][2] -= push * dz;
    }
    return energy;
}

long SpherePacking::relax() {
    // FIRE (Bitzek et al. 2006) with unit masses.
    const int n = count();
    const double meanContact = 2.0 * scale_ * std::accumulate(shape_.begin(), shape_.end(), 0.0) / n;
    const double dtMax = 0.2 * meanContact;
    double dt = 0.1 * dtMax;
    double alpha = 0.1;
    int sinceDownhill = 0;
    for (Point& v : velocity_) v = {0.0, 0.0, 0.0};
    buildNeighbourList();
    energy_ = energyAndForces();
    long it = 0;
    for (; it < kMaxIterations; ++it) {
        double f2 = 0.0, v2 = 0.0, power = 0.0;
        for (int i = 0; i < n; ++i) {
            f2 += dot(force_[size_t(i)], force_[size_t(i)]);
            v2 += dot(velocity_[size_t(i)], velocity_[size_t(i)]);
            power += dot(force_[size_t(i)], velocity_[size_t(i)]);
        }
        if (energy_ < kFreeEnergy * n) break;
        // rms pair force of overlaps that hold this energy: sqrt(2 V/N) / s
        if (std::sqrt(f2 / n) < kBalance * std::sqrt(2.0 * energy_ / n) / meanContact) break;
        if (power > 0.0) {
            const double mix = f2 > 0.0 ? alpha * std::sqrt(v2 / f2) : 0.0;
            for (int i = 0; i < n; ++i)
                for (int a = 0; a < 3; ++a)
                    velocity_[size_t(i)][size_t(a)] = (1.0 - alpha) * velocity_[size_t(i)][size_t(a)] + mix * force_[size_t(i)][size_t(a)];
            if (++sinceDownhill > 5) {
                dt = std::min(dt * 1.1, dtMax);
                alpha *= 0.99;
            }
        } else {
            for (Point& v : velocity_) v = {0.0, 0.0, 0.0};
            dt *= 0.5;
            alpha = 0.1;
            sinceDownhill = 0;
        }
        double maxShift2 = 0.0;
        for (int i = 0; i < n; ++i) {
            for (int a = 0; a < 3; ++a) {
                velocity_[size_t(i)][size_t(a)] += dt * force_[size_t(i)][size_t(a)];
                centre_[size_t(i)][size_t(a)] += dt * velocity_[size_t(i)][size_t(a)];
            }
            Point d = {centre_[size_t(i)][0] - listOrigin_[size_t(i)][0], centre_[size_t(i)][1] - listOrigin_[size_t(i)][1],
                       centre_[size_t(i)][2] - listOrigin_[size_t(i)][2]};
            maxShift2 = std::max(maxShift2, dot(d, d));
        }
        if (4.0 * maxShift2 > skin_ * skin_) buildNeighbourList();
        energy_ = energyAndForces();
    }
    if (getenv("BG_DEBUG")) { double f2=0; for (auto&f:force_) f2+=dot(f,f); fprintf(stderr, "E/N %.3e  Frms/Fpair %.3e\n", energy_/n, std::sqrt(f2/n)/(std::sqrt(2.0*energy_/n)/meanContact)); }
    for (Point& c : centre_) wrap(c);
    totalIterations_ += it;
    return it;
}

void SpherePacking::jam(void (*report)(const Progress&)) {
    const double unitFraction = packingFraction() / (scale_ * scale_ * scale_);
    auto scaleFor = [&](double fraction) { return std::cbrt(fraction / unitFraction); };
    const double start = getenv("BG_START") ? atof(getenv("BG_START")) : 0.55;
    const double step = getenv("BG_STEP") ? atof(getenv("BG_STEP")) : 0.01;
    const double precision = getenv("BG_PREC") ? atof(getenv("BG_PREC")) : kPrecision;
    const bool fromJammed = getenv("BG_FROMJAMMED") != nullptr;
    double low = 0.0, high = 0.0;
    std::vector<Point> free, jammed;
    int trial = 0;
    auto run = [&](double fraction) {
        applyScale(scaleFor(fraction));
        const long used = relax();
        const bool isJammed = energy_ >= kFreeEnergy * count();
        if (report) report({trial++, fraction, isJammed, used});
        if (isJammed) { high = fraction; jammed = centre_; }
        else { low = fraction; free = centre_; }
    };
    run(start);
    while (low == 0.0 || high == 0.0 || (high - low) > precision * low) {
        double fraction;
        if (low == 0.0) fraction = high - step;
        else if (high == 0.0) fraction = low + step;
        else fraction = 0.5 * (low + high);
        centre_ = (!jammed.empty() && (fromJammed || free.empty())) ? jammed : free;
        run(fraction);
    }
    centre_ = jammed;
    applyScale(scaleFor(high));
    applyScale(scale_ * minContactRatio());
}

double SpherePacking::meanContacts(double relGap) const {
    const double maxRadius = *std::max_element(radius_.begin(), radius_.end());
    long contacts = 0;
    forPairs(2.0 * maxRadius * (1.0 + relGap), [&](int i, int j, const Point&, double d) {
        const double s = radius_[size_t(i)] + radius_[size_t(j)];
        if (d < s * (1.0 + relGap)) ++contacts;
    });
    return 2.0 * double(contacts) / count();
}

double SpherePacking::meanNeighbours(double range) const {
    long pairs = 0;
    forPairs(range, [&](int, int, const Point&, double) { ++pairs; });
    return 2.0 * double(pairs) / count();
}

double SpherePacking::minContactRatio() const {
    const double maxRadius = *std::max_element(radius_.begin(), radius_.end());
    double ratio = 2.0;
    forPairs(2.0 * maxRadius, [&](int i, int j, const Point&, double d) {
        ratio = std::min(ratio, d / (radius_[size_t(i)] + radius_[size_t(j)]));
    });
    return ratio;
}
