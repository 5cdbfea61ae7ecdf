#pragma once
// A dense random packing of nearly equal spheres in a periodic cube, made by
// jamming soft spheres.
//
// Spheres i, j with centre distance d and contact distance s = r_i + r_j
// carry the pair energy V = 1/2 (1 - d/s)^2 while they overlap (d < s) and
// none otherwise; all radii are one common scale times fixed shape radii.
// `jam` places the centres at random and relaxes them (FIRE energy
// minimisation) at the packing fraction `startFraction`, a quench from an
// uncorrelated state. It then brackets and bisects the fraction at which
// the relaxed packing can no longer shed its overlaps (the jamming point):
// every trial rescales the radii of the last jammed state and relaxes it; a
// trial that ends below 1e-16 energy per sphere is free, any other jammed.
// The kept packing is the jammed state nearest the jamming point with its
// radii shrunk by its largest overlap, so no pair overlaps and the contacts
// that held it barely touch.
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

    // Runs the search until the bracket on the jamming fraction is narrower
    // than precision (relative); report (may be null) sees every trial.
    void jam(double startFraction, double precision, void (*report)(const Progress&) = nullptr);

    // Moves every centre by offset and wraps it back into the box: the same
    // periodic packing, cut at another place.
    void translate(const Point& offset);

    int count() const { return int(radius_.size()); }
    double edge() const { return edge_; }
    // Centres wrapped into [-edge/2, edge/2).
    const std::vector<Point>& centres() const { return centre_; }
    const std::vector<double>& radii() const { return radius_; }
    double packingFraction() const;
    long totalIterations() const { return totalIterations_; }
    // Mean number of overlapping partners per sphere in the jammed state
    // before the final shrink: the mean contact coordination.
    double jammedCoordination() const { return jammedCoordination_; }
    // Spheres that had no contact in that state.
    int rattlers() const { return rattlers_; }

    // Mean number of other centres within distance range of a centre.
    double meanNeighbours(double range) const;
    // Smallest d / (r_i + r_j) over all pairs (1 or more: no overlap).
    double minContactRatio() const;

private:
    struct Pair {
        int i, j;
        double shift[3]; // periodic shift of the minimum image of j seen from i
        double inverseContact;
    };

    // Visits every pair closer than range once (periodic minimum image).
    template <typename F> void forPairs(double range, F&& visit) const;
    void buildPairList();
    double energyAndForces();
    // FIRE minimisation at the current scale; returns the steps taken.
    long relax();
    void applyScale(double scale);
    void wrap(Point& p) const;
    void countContacts();

    double edge_;
    std::vector<double> shape_;
    std::vector<double> radius_;
    std::vector<Point> centre_;
    std::vector<Point> force_;
    std::vector<Point> velocity_;
    std::vector<Point> listOrigin_;
    std::vector<Pair> pairs_;
    double skin_ = 0.0;
    double scale_ = 1.0;
    double energy_ = 0.0;
    long totalIterations_ = 0;
    double jammedCoordination_ = 0.0;
    int rattlers_ = 0;
};
