#pragma once
// A nominal value with a spread and the name of the distribution to draw it
// from. Draws use the process-wide generator (gorsk Random) and take no
// lock here: one thread draws at a time.
//
// Drawing with base value m (the nominal value, or f(nominal) for the
// function overload) and standard deviation s:
//   s <= 0        -> m, no random number consumed
//   "Uniform"     -> m + (U - 0.5) * 2 s sqrt(3): uniform on m -+ sqrt(3) s
//   "Gauss"       -> m + G s
//   "Log-Normal"  -> log-normal deviate with mean m and standard deviation s
//                    (m <= 0 has no log-normal: m is returned, nothing drawn)
//   any other     -> m
// Names are compared without regard to case.

#include <QString>

class RandomStream;

namespace morvellattice {

class Distribution {
public:
    static constexpr const char* uniformName = "Uniform";
    static constexpr const char* gaussName = "Gauss";
    static constexpr const char* logNormalName = "Log-Normal";

    Distribution() = default;
    Distribution(double value, double stdDev, const QString& distribution)
        : val_(value), stdDev_(stdDev), distribution_(distribution) {}
    // The name as UTF-8; null gives a null name.
    Distribution(double value, double stdDev, const char* distribution)
        : val_(value), stdDev_(stdDev), distribution_(QString::fromUtf8(distribution)) {}

    const double& val() const { return val_; }
    double& val() { return val_; }
    const double& stdDev() const { return stdDev_; }
    const QString& distribution() const { return distribution_; }

    void setValue(const double& value) { val_ = value; }
    void setStdDev(const double& stdDev) { stdDev_ = stdDev; }
    void setDistribution(const QString& name) { distribution_ = name; }
    void setDistribution(const char* name) { distribution_ = QString::fromUtf8(name); }
    // Value and spread 0, the name null.
    void reset();

    double ranValue() const;
    double ranValue(double (*function)(const double&)) const;
    // Draws as ranValue() does with mean and spread both x factor: a
    // description's length or aperture in SI (factor from units::factorFor).
    double ranValueScaled(double factor) const;
    // Draws as ranValue() does from the distribution truncated below at
    // factor * mean (a draw below it is redrawn), so a varied property keeps
    // a floor without its low draws collapsing. A mean not above zero is not
    // truncated; after 1000 draws below the floor the floor is returned.
    double ranValueMin(const double& factor) const;
    // Draws around base as ranValue() does, from stream instead of the
    // process-wide generator (for draws that must not depend on threads).
    double ranValue(double base, RandomStream& stream) const;

    static int Seed();
    static void setSeed(int seed);

    bool operator==(const Distribution& o) const {
        return val_ == o.val_ && stdDev_ == o.stdDev_ && distribution_ == o.distribution_;
    }
    bool operator!=(const Distribution& o) const { return !(*this == o); }

private:
    double draw(double base) const { return draw(base, stdDev_); }
    double draw(double base, double spread) const;

    double val_ = 0.0;
    double stdDev_ = 0.0;
    QString distribution_;
};

} // namespace morvellattice
