#pragma once
// A dense random packing of nearly equal spheres in a periodic cube, made by
// jamming soft spheres.
//
// Spheres i, j with centre distance d and contact distance s = r_i + r_j
// carry the pair energy V = 1/2 (1 - d/s)^2 while they overlap (d < s) and
// none otherwise. All radii are one common scale times fixed shape radii.
// `jam` starts from random centres, then searches the scale at which the
// relaxed packing stops being able to shed its overlaps (the jamming point):
// each trial scale is relaxed by FIRE energy minimisation from the last
// overlap-free state; a trial that relaxes to V/N < 1e-20 moves the lower
// bound up, otherwise the upper bound down, until the bounds agree to 1e-7.
// The packing kept is the last overlap-free one, shrunk so that no pair
// overlaps at all; its spheres barely touch their contacts.
//
// Everything is deterministic for a given seed: the random draws come from
// std::mt19937_64 (whose sequence the standard fixes) turned into doubles
// here, never through the library's distributions.

#include <array>
#include <cstdint>
#include <vector>

class SpherePacking {
public:
    using Point = std::array<double, 3>;

    struct Progress {
        int trial;
        double fraction;
        bool jammed;
        long iterations;
    };

    // count spheres in a cube of the given edge, centred on the origin, with
    // shape radii spread evenly over [minShape, maxShape] (in random order).
    SpherePacking(int count, double edge, double minShape, double maxShape, uint64_t seed);

    // Runs the search; report (may be null) is called after every trial.
    void jam(void (*report)(const Progress&) = nullptr);

    int count() const { return int(radius_.size()); }
    double edge() const { return edge_; }
    // Centres wrapped into [-edge/2, edge/2).
    const std::vector<Point>& centres() const { return centre_; }
    const std::vector<double>& radii() const { return radius_; }
    double packingFraction() const;
    long totalIterations() const { return totalIterations_; }

    // Mean number of partners per sphere with gap d - (r_i + r_j) below
    // relGap * (r_i + r_j).
    double meanContacts(double relGap) const;
    // Mean number of other centres within distance range of a centre.
    double meanNeighbours(double range) const;
    // Smallest d / (r_i + r_j) over all pairs (1 or more: no overlap).
    double minContactRatio() const;

private:
    // Pair visitor over all pairs closer than range (periodic minimum image).
    template <typename F>
    void forPairs(double range, F&& visit) const;
    void buildNeighbourList();
    double energyAndForces();
    // FIRE minimisation at the current scale; returns the iterations used.
    long relax();
    void applyScale(double scale);
    void wrap(Point& p) const;

    double edge_;
    std::vector<double> shape_;
    std::vector<double> radius_;
    std::vector<Point> centre_;
    std::vector<Point> force_;
    std::vector<Point> velocity_;
    std::vector<Point> listOrigin_;
    struct Pair {
        int i, j;
        double shift[3];
    };
    std::vector<Pair> pairs_;
    double skin_ = 0.0;
    double scale_ = 1.0;
    double energy_ = 0.0;
    long totalIterations_ = 0;
};
