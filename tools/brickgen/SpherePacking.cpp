/*
 * Builds a jammed packing of soft spheres in a periodic cube and measures it. The constructor
 * draws shapes and centres from one generator. The search in jam then alternates two steps,
 * setting the radii for a trial fraction and letting relax move the centres until the overlaps
 * vanish or the forces balance. The energy that relax leaves behind decides which end of the
 * bracket the trial replaces. Relaxation works on a stored pair list, while the measurements walk
 * the pairs afresh through forPairs. At least one sphere is required, since the largest radius is
 * read without a check for an empty list.
 */
#include "SpherePacking.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A relaxed state counts as free below this energy per sphere (overlaps of
// about 1e-8 of a contact distance).
constexpr double kFreeEnergy = 1e-16;
// A state with overlaps counts as relaxed (jammed) once the rms force is
// below this fraction of the rms pair force that its energy implies, or when
// it still holds its overlaps after kMaxIterations steps.
constexpr double kBalance = 1e-3;
constexpr long kMaxIterations = 200000;
// Step of the packing fraction while the jamming point is not bracketed.
constexpr double kBracketStep = 0.01;

// Uniform double in [0, 1) from the top 53 bits of one draw.
double uniform(std::mt19937_64& rng) { return double(rng() >> 11) * 0x1.0p-53; }

double dot(const SpherePacking::Point& a, const SpherePacking::Point& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

// The order of the draws is part of the result: the shuffle takes count - 1 of them, then each
// centre takes three, so swapping the two steps changes the packing that a seed gives.
SpherePacking::SpherePacking(int count, double edge, double minShape, double maxShape, uint64_t seed)
    : edge_(edge), shape_(size_t(count)), radius_(size_t(count)), centre_(size_t(count)), force_(size_t(count)),
      velocity_(size_t(count)) {
    std::mt19937_64 rng(seed);
    // Shapes sit at the middles of count equal slices, so neither limit is itself used: four
    // shapes over [0.1, 0.2] are 0.1125, 0.1375, 0.1625 and 0.1875.
    for (int i = 0; i < count; ++i)
        shape_[size_t(i)] = minShape + (maxShape - minShape) * (i + 0.5) / count;
    // Fisher-Yates with our own index draw, so the order is the same everywhere.
    for (int i = count - 1; i > 0; --i) {
        // The min keeps j in range should the product round up to i + 1.
        const int j = std::min(i, int(uniform(rng) * (i + 1)));
        std::swap(shape_[size_t(i)], shape_[size_t(j)]);
    }
    for (Point& c : centre_)
        for (double& v : c)
            v = (uniform(rng) - 0.5) * edge_;
    applyScale(1.0);
}

// Changes the radii only. The contact distances stored in the pair list keep the old scale until
// buildPairList runs, which relax does before its first step.
void SpherePacking::applyScale(double scale) {
    scale_ = scale;
    for (size_t i = 0; i < shape_.size(); ++i)
        radius_[i] = scale * shape_[i];
}

void SpherePacking::wrap(Point& p) const {
    for (double& v : p) {
        // Shifts by whole edges: with edge 2.5, 1.3 gives floor(1.02) = 1 and becomes -1.2.
        v -= edge_ * std::floor(v / edge_ + 0.5);
        // A value a hair below -edge/2 can round to exactly +edge/2 above, which the half-open
        // range excludes.
        if (v >= 0.5 * edge_) v -= edge_;
    }
}

// Sums whole spheres, so volume shared by overlapping spheres counts twice.
double SpherePacking::packingFraction() const {
    double volume = 0.0;
    for (double r : radius_)
        volume += 4.0 / 3.0 * kPi * r * r * r;
    return volume / (edge_ * edge_ * edge_);
}

// Calls visit(i, j, d, distance) with i < j, where d points from the nearest image of j to i.
// Distances equal to range are left out, and a pair is seen through its nearest image alone.
template <typename F> void SpherePacking::forPairs(double range, F&& visit) const {
    const int n = count();
    // Rounding down makes a cell at least range wide, so partners lie in the same or an adjacent
    // cell: edge 2.5 and range 0.21 give 11 cells of about 0.227.
    const int m = std::max(1, int(std::floor(edge_ / range)));
    auto minimumImage = [this](Point d) {
        for (double& v : d)
            v -= edge_ * std::round(v / edge_);
        return d;
    };
    auto check = [&](int i, int j) {
        const Point d =
            minimumImage({centre_[size_t(i)][0] - centre_[size_t(j)][0], centre_[size_t(i)][1] - centre_[size_t(j)][1],
                          centre_[size_t(i)][2] - centre_[size_t(j)][2]});
        const double d2 = dot(d, d);
        if (d2 < range * range) visit(i, j, d, std::sqrt(d2));
    };
    // With two cells a side, offsets -1 and +1 wrap to the same cell and would visit pairs twice,
    // so small grids test all pairs directly.
    if (m < 3) {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                check(i, j);
        return;
    }
    // Cell list: with at least three cells a side the 27 cells around a cell
    // are distinct, and i < j visits each pair once.
    std::vector<int> head(size_t(m) * m * m, -1), next(size_t(n), -1);
    auto cellOf = [&](const Point& p, int axis) {
        const double u = p[size_t(axis)] / edge_ + 0.5;
        // The fold into [0, 1) can round to 1 for a tiny negative u, giving cell m; the clamp
        // below brings it back to m - 1.
        int c = int(std::floor((u - std::floor(u)) * m));
        return std::min(std::max(c, 0), m - 1);
    };
    std::vector<std::array<int, 3>> cell(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        cell[size_t(i)] = {cellOf(centre_[size_t(i)], 0), cellOf(centre_[size_t(i)], 1), cellOf(centre_[size_t(i)], 2)};
        const size_t k = size_t((cell[size_t(i)][0] * m + cell[size_t(i)][1]) * m + cell[size_t(i)][2]);
        // Each cell is a linked list threaded through next: the newest sphere is the head, and -1
        // ends the chain.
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

void SpherePacking::buildPairList() {
    for (Point& c : centre_)
        wrap(c);
    // Taken after the wrap, so that displacements are measured from the same coordinates the
    // shifts belong to.
    listOrigin_ = centre_;
    const double maxRadius = *std::max_element(radius_.begin(), radius_.end());
    skin_ = 0.1 * maxRadius;
    pairs_.clear();
    // The stored shift stays the minimum image while no centre moves more
    // than half the skin from where the list was built.
    forPairs(2.0 * maxRadius + skin_, [&](int i, int j, const Point& d, double) {
        Pair p{i, j, {0.0, 0.0, 0.0}, 1.0 / (radius_[size_t(i)] + radius_[size_t(j)])};
        // What remains is a whole number of edges per axis. With edge 2.5 and coordinates 1.2 and
        // -1.2, the raw difference is 2.4, the nearest image -0.1 and the shift -2.5.
        for (int a = 0; a < 3; ++a)
            p.shift[a] = d[size_t(a)] - (centre_[size_t(i)][size_t(a)] - centre_[size_t(j)][size_t(a)]);
        pairs_.push_back(p);
    });
}

// Needs a pair list built for the current radii, and centres that have not been wrapped since, as
// the stored shifts would no longer fit.
double SpherePacking::energyAndForces() {
    const int n = count();
    const Point* x = centre_.data();
    Point* f = force_.data();
    for (int i = 0; i < n; ++i)
        f[i] = {0.0, 0.0, 0.0};
    double energy = 0.0;
    for (const Pair& p : pairs_) {
        const int i = p.i, j = p.j;
        const double dx = x[i][0] - x[j][0] + p.shift[0];
        const double dy = x[i][1] - x[j][1] + p.shift[1];
        const double dz = x[i][2] - x[j][2] + p.shift[2];
        const double d2 = (dx * dx + dy * dy + dz * dz) * p.inverseContact * p.inverseContact;
        if (d2 >= 1.0) continue;
        // V = 1/2 (1 - d/s)^2, |F| = (1 - d/s) / s along the line of centres
        const double dist = std::sqrt(d2); // d / s
        const double overlap = 1.0 - dist;
        energy += 0.5 * overlap * overlap;
        // Dividing by the true distance, dist * s, turns (dx, dy, dz) into a unit vector. For s =
        // 0.2 and dx = 0.18, dist is 0.9, overlap 0.1 and push 2.78, so the force is 0.5 = overlap
        // / s.
        const double push = overlap * p.inverseContact * p.inverseContact / dist;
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
    // FIRE (Bitzek et al. 2006) with unit masses: damped dynamics whose
    // velocity is steered towards the force, restarted when it runs uphill.
    const int n = count();
    const double meanContact = 2.0 * scale_ * std::accumulate(shape_.begin(), shape_.end(), 0.0) / n;
    // Pair stiffness is about 1 / s^2, so with unit mass the natural time grows like s, and the
    // step limit scales with it.
    const double dtMax = 0.3 * meanContact;
    double dt = 0.1 * dtMax;
    double alpha = 0.1;
    int sinceUphill = 0;
    for (Point& v : velocity_)
        v = {0.0, 0.0, 0.0};
    buildPairList();
    energy_ = energyAndForces();
    long it = 0;
    for (; it < kMaxIterations; ++it) {
        Point* x = centre_.data();
        Point* v = velocity_.data();
        const Point* f = force_.data();
        const Point* origin = listOrigin_.data();
        double f2 = 0.0, v2 = 0.0, power = 0.0;
        for (int i = 0; i < n; ++i) {
            f2 += dot(f[i], f[i]);
            v2 += dot(v[i], v[i]);
            power += dot(f[i], v[i]);
        }
        // Both tests come before the move, so on leaving the loop energy_ belongs to the current
        // centres; jam relies on this to classify the trial.
        if (energy_ < kFreeEnergy * n) break;
        // rms pair force of overlaps that hold this energy: sqrt(2 V/N) / s
        if (std::sqrt(f2 / n) < kBalance * std::sqrt(2.0 * energy_ / n) / meanContact) break;
        if (power > 0.0) {
            // v = (1 - alpha) v + alpha |v| F / |F|
            const double mix = f2 > 0.0 ? alpha * std::sqrt(v2 / f2) : 0.0;
            for (int i = 0; i < n; ++i)
                for (int a = 0; a < 3; ++a)
                    v[i][size_t(a)] = (1.0 - alpha) * v[i][size_t(a)] + mix * f[i][size_t(a)];
            // The step grows only from the sixth downhill step in a row. The first pass has zero
            // velocity and hence zero power, so it takes the restart branch and halves dt.
            if (++sinceUphill > 5) {
                dt = std::min(dt * 1.1, dtMax);
                alpha *= 0.99;
            }
        } else {
            for (int i = 0; i < n; ++i)
                v[i] = {0.0, 0.0, 0.0};
            dt *= 0.5;
            alpha = 0.1;
            sinceUphill = 0;
        }
        // semi-implicit Euler step
        double maxShift2 = 0.0;
        for (int i = 0; i < n; ++i) {
            for (int a = 0; a < 3; ++a) {
                v[i][size_t(a)] += dt * f[i][size_t(a)];
                x[i][size_t(a)] += dt * v[i][size_t(a)];
            }
            const Point d = {x[i][0] - origin[i][0], x[i][1] - origin[i][1], x[i][2] - origin[i][2]};
            maxShift2 = std::max(maxShift2, dot(d, d));
        }
        // Two centres that each move half the skin can close the gap by one skin at most, so until
        // then no unlisted pair can touch. The factor 4 is that half, squared.
        if (4.0 * maxShift2 > skin_ * skin_) buildPairList();
        energy_ = energyAndForces();
    }
    for (Point& c : centre_)
        wrap(c);
    totalIterations_ += it;
    return it;
}

void SpherePacking::jam(double startFraction, double precision, void (*report)(const Progress&)) {
    // Fraction grows with the cube of the scale, so this is the fraction at scale 1 and a cube
    // root recovers the scale for any target.
    const double unitFraction = packingFraction() / (scale_ * scale_ * scale_);
    auto scaleFor = [&](double fraction) { return std::cbrt(fraction / unitFraction); };
    double low = 0.0, high = 0.0; // bracket; 0 while not found
    std::vector<Point> loose, jammed;
    int trial = 0;
    auto run = [&](double fraction) {
        applyScale(scaleFor(fraction));
        const long used = relax();
        const bool isJammed = energy_ >= kFreeEnergy * count();
        if (report) report({trial++, fraction, isJammed, used});
        if (isJammed) {
            high = fraction;
            jammed = centre_;
        } else {
            low = fraction;
            loose = centre_;
        }
    };
    run(startFraction);
    while (low == 0.0 || high == 0.0 || high - low > precision * low) {
        // Free centres serve as the start only until a first jammed state exists; from then on,
        // jammed holds the state found at high.
        centre_ = jammed.empty() ? loose : jammed;
        // Steps down while nothing was free, up while nothing jammed, then halves the bracket. If
        // 0.64 jams and 0.63 is free, the next trial is 0.635.
        run(low == 0.0 ? high - kBracketStep : high == 0.0 ? low + kBracketStep : 0.5 * (low + high));
    }
    centre_ = jammed;
    // The last trial may have been a free one at another fraction, so the radii are set back to
    // those of the kept state. Contacts must be counted before the shrink, which removes the
    // overlaps that define them.
    applyScale(scaleFor(high));
    countContacts();
    applyScale(scale_ * minContactRatio());
}

void SpherePacking::translate(const Point& offset) {
    for (Point& c : centre_) {
        for (int a = 0; a < 3; ++a)
            c[size_t(a)] += offset[size_t(a)];
        wrap(c);
    }
}

void SpherePacking::countContacts() {
    std::vector<int> contacts(size_t(count()), 0);
    const double maxRadius = *std::max_element(radius_.begin(), radius_.end());
    forPairs(2.0 * maxRadius, [&](int i, int j, const Point&, double d) {
        if (d < radius_[size_t(i)] + radius_[size_t(j)]) {
            ++contacts[size_t(i)];
            ++contacts[size_t(j)];
        }
    });
    // Each contact was added to both of its spheres, so the sum over spheres divided by their
    // number is the mean partner count.
    jammedCoordination_ = double(std::accumulate(contacts.begin(), contacts.end(), 0L)) / count();
    rattlers_ = int(std::count(contacts.begin(), contacts.end(), 0));
}

double SpherePacking::meanNeighbours(double range) const {
    long pairs = 0;
    forPairs(range, [&](int, int, const Point&, double) { ++pairs; });
    // A pair gives both its centres a neighbour: three spheres all within range make 3 pairs and a
    // mean of 2.
    return 2.0 * double(pairs) / count();
}

double SpherePacking::minContactRatio() const {
    const double maxRadius = *std::max_element(radius_.begin(), radius_.end());
    double ratio = 2.0;
    // Pairs at least two largest radii apart cannot overlap and are skipped; if none is closer,
    // the result stays 2.
    forPairs(2.0 * maxRadius, [&](int i, int j, const Point&, double d) {
        ratio = std::min(ratio, d / (radius_[size_t(i)] + radius_[size_t(j)]));
    });
    return ratio;
}
